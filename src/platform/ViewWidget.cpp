#include "ViewWidget.h"

#include <QCursor>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include "CRasterDC.h"
#include "Convert.h"

namespace {
CDC* NewImageDC(QImage* image) { return new CRasterDC(image); }
}  // namespace

CViewWidget::CViewWidget(std::unique_ptr<CView> view, QWidget* parent)
    : QWidget(parent), m_pView(std::move(view)) {
  m_pView->m_pHost = this;
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
}

CViewWidget::~CViewWidget() {
  if (m_bCapture) releaseMouse();
  m_pView->OnDestroy();
  if (m_fnDestroyed) m_fnDestroyed(m_pView.get());
  m_pView->m_pHost = nullptr;
}

CRect CViewWidget::GetClientRect() const { return CRect(0, 0, width(), height()); }

void CViewWidget::InvalidateRect(BOOL) {
  m_bDirty = true;
  update();
}

void CViewWidget::SetCapture() {
  m_bCapture = true;
  grabMouse();
}

void CViewWidget::ReleaseCapture() {
  if (!m_bCapture) return;
  m_bCapture = false;
  releaseMouse();
}

CPoint CViewWidget::ClientToScreen(CPoint pt) const {
  const QPoint g = mapToGlobal(QPoint(pt.x, pt.y));
  return CPoint(g.x(), g.y());
}

void CViewWidget::ClipCursor(const CRect* pScreenRect) {
  if (pScreenRect)
    m_clip = *pScreenRect;
  else
    m_clip.reset();
}

void CViewWidget::SetForegroundWindow() {
  activateWindow();
  setFocus();
}

void CViewWidget::EnsureBacking() {
  const QSize sz(std::max(1, width()), std::max(1, height()));
  if (m_backing.size() != sz) {
    m_backing = QImage(sz, QImage::Format_RGB32);
    m_backing.fill(Qt::white);
    m_bDirty = true;
  }
}

CDC* CViewWidget::CreateClientDC() {
  EnsureBacking();
  return NewImageDC(&m_backing);
}

void CViewWidget::ReleaseClientDC(CDC* pDC) {
  delete pDC;
  update();  // shows the backing image as drawn, without a new pass
}

void CViewWidget::SetPaneText(int nPane, const CString& text) {
  if (m_fnPaneText) m_fnPaneText(nPane, text);
}

UINT CViewWidget::TrackPopupMenu(const std::vector<CMenuItem>& items, CPoint screenPt) {
  QMenu menu(this);
  for (const CMenuItem& item : items) {
    if (item.nID == 0) {
      menu.addSeparator();
    } else {
      QAction* a = menu.addAction(QString::fromStdString(item.strText));
      a->setData(item.nID);
    }
  }
  m_bInPopup = true;
  QAction* chosen = menu.exec(QPoint(screenPt.x, screenPt.y));
  m_bInPopup = false;
  return chosen ? chosen->data().toUInt() : 0;
}

void CViewWidget::paintEvent(QPaintEvent*) {
  EnsureBacking();
  if (m_bDirty) {
    // The erase: the window colour, then the view's pass over it.
    m_backing.fill(Qt::white);
    m_bDirty = false;
    std::unique_ptr<CDC> dc(NewImageDC(&m_backing));
    m_pView->OnDraw(dc.get());
    ++m_nDrawCount;
  }
  QPainter p(this);
  p.drawImage(0, 0, m_backing);
}

UINT CViewWidget::VirtualKeyOf(int qtKey) {
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return UINT('A' + (qtKey - Qt::Key_A));
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return UINT('0' + (qtKey - Qt::Key_0));
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return UINT(0x70 + (qtKey - Qt::Key_F1));
  switch (qtKey) {
    case Qt::Key_Left: return 0x25;
    case Qt::Key_Up: return 0x26;
    case Qt::Key_Right: return 0x27;
    case Qt::Key_Down: return 0x28;
    case Qt::Key_Backspace: return 0x08;
    case Qt::Key_Tab: return 0x09;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 0x0D;
    case Qt::Key_Shift: return 0x10;
    case Qt::Key_Control: return 0x11;
    case Qt::Key_Alt: return 0x12;
    case Qt::Key_Escape: return 0x1B;
    case Qt::Key_Space: return 0x20;
    case Qt::Key_PageUp: return 0x21;
    case Qt::Key_PageDown: return 0x22;
    case Qt::Key_End: return 0x23;
    case Qt::Key_Home: return 0x24;
    case Qt::Key_Insert: return 0x2D;
    case Qt::Key_Delete: return 0x2E;
    case Qt::Key_Asterisk: return 0x6A;
    case Qt::Key_Plus: return 0xBB;
    case Qt::Key_Minus: return 0xBD;
    case Qt::Key_Slash: return 0xBF;
    default: return 0;
  }
}

// A key gives the view its key-down message, then one character message per character typed.
void CViewWidget::keyPressEvent(QKeyEvent* e) {
  const UINT nRep = UINT(std::max(1, e->count()));
  if (const UINT vk = VirtualKeyOf(e->key())) m_pView->OnKeyDown(vk, nRep, 0);
  for (char32_t c : e->text().toUcs4()) m_pView->OnChar(UINT(c), nRep, 0);
}

CPoint CViewWidget::ClientPoint(const QSinglePointEvent* e) const {
  const QPointF p = e->position();
  return CPoint(TruncToInt(p.x()), TruncToInt(p.y()));
}

UINT CViewWidget::MouseFlags(const QSinglePointEvent* e) {
  UINT n = 0;
  const Qt::MouseButtons b = e->buttons();
  if (b & Qt::LeftButton) n |= MK_LBUTTON;
  if (b & Qt::RightButton) n |= MK_RBUTTON;
  if (b & Qt::MiddleButton) n |= MK_MBUTTON;
  if (e->modifiers() & Qt::ShiftModifier) n |= MK_SHIFT;
  if (e->modifiers() & Qt::ControlModifier) n |= MK_CONTROL;
  return n;
}

void CViewWidget::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton)
    m_pView->OnLButtonDown(MouseFlags(e), ClientPoint(e));
  else if (e->button() == Qt::RightButton)
    m_pView->OnRButtonDown(MouseFlags(e), ClientPoint(e));
  else if (e->button() == Qt::MiddleButton)
    m_pView->OnMButtonDown(MouseFlags(e), ClientPoint(e));
}

void CViewWidget::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton)
    m_pView->OnLButtonUp(MouseFlags(e), ClientPoint(e));
  else if (e->button() == Qt::MiddleButton)
    m_pView->OnMButtonUp(MouseFlags(e), ClientPoint(e));
}

// The vertical turn, in eighths of a degree (120 a notch); kept here so that the MDI area
// does not scroll as well.
void CViewWidget::wheelEvent(QWheelEvent* e) {
  if (const int dy = e->angleDelta().y()) m_pView->OnMouseWheel(MouseFlags(e), dy, ClientPoint(e));
  e->accept();
}

void CViewWidget::mouseDoubleClickEvent(QMouseEvent* e) {
  // The second press of a double-click arrives as the double-click message alone.
  if (e->button() == Qt::LeftButton) m_pView->OnLButtonDblClk(MouseFlags(e), ClientPoint(e));
}

void CViewWidget::mouseMoveEvent(QMouseEvent* e) {
  CPoint pt = ClientPoint(e);
  if (m_bCapture && m_clip) {
    // Keeps the pointer inside the confining rectangle.
    const QPointF g = e->globalPosition();
    const int gx = TruncToInt(g.x()), gy = TruncToInt(g.y());
    const int cx = std::clamp(gx, m_clip->left, std::max(m_clip->left, m_clip->right - 1));
    const int cy = std::clamp(gy, m_clip->top, std::max(m_clip->top, m_clip->bottom - 1));
    if (cx != gx || cy != gy) {
      QCursor::setPos(cx, cy);
      const QPoint local = mapFromGlobal(QPoint(cx, cy));
      pt = CPoint(local.x(), local.y());
    }
  }
  m_pView->OnMouseMove(MouseFlags(e), pt);
}

void CViewWidget::LoseCapture() {
  if (!m_bCapture) return;
  m_bCapture = false;
  releaseMouse();
  m_clip.reset();
  m_pView->OnCaptureChanged();
}

void CViewWidget::focusOutEvent(QFocusEvent* e) {
  if (!m_bInPopup) LoseCapture();
  QWidget::focusOutEvent(e);
}

void CViewWidget::changeEvent(QEvent* e) {
  if (e->type() == QEvent::ActivationChange && !isActiveWindow() && !m_bInPopup) LoseCapture();
  QWidget::changeEvent(e);
}
