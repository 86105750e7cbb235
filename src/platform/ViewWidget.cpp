#include "platform/ViewWidget.h"

#include <QCursor>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/CRasterDC.h"
#include "platform/Text.h"
#include "res/Convert.h"
#include "res/Resource.h"

namespace {
// A pass that has run this long shows its progress and the busy cursor.
constexpr int kFeedbackDelayMs = 300;
constexpr int kProgressTickMs = 100;

CDC* NewImageDC(QImage* image) { return new CRasterDC(image); }

std::atomic<int> g_nPassThreads{0};

// A picture of the window's background colour.
QImage BlankPicture(QSize size, qreal dpr) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::white);
  image.setDevicePixelRatio(dpr);
  return image;
}

// The same image at another size: what fits stays at the top left, the rest is background.
QImage Resized(const QImage& image, QSize size, qreal dpr) {
  QImage out = BlankPicture(size, dpr);
  const int w = std::min(image.width(), size.width()), h = std::min(image.height(), size.height());
  for (int y = 0; y < h; ++y)
    std::memcpy(out.scanLine(y), image.constScanLine(y), std::size_t(w) * 4);
  return out;
}
}  // namespace

// One screen pass: a copy of the view draws into an image of its own on a thread of its own.
// The copy's host is the pass: a client area of the pass's size, status panes kept for the
// window, and the cancel flag and progress the widget reads.
class CScreenPass : public CViewHost {
 public:
  CScreenPass(std::unique_ptr<CView> view, QSize size, qreal dpr)
      : m_pView(std::move(view)), m_image(BlankPicture(size, dpr)) {
    m_pView->m_pHost = this;
  }
  ~CScreenPass() override {
    Cancel();
    Join();
    m_pView->m_pHost = nullptr;
  }
  CScreenPass(const CScreenPass&) = delete;
  CScreenPass& operator=(const CScreenPass&) = delete;

  // Runs the pass; onDone is called on the pass's thread when it has ended (finished or not).
  void Start(std::function<void()> onDone) {
    g_nPassThreads.fetch_add(1);
    m_thread = std::thread([this, onDone = std::move(onDone)] {
      try {
        CRasterDC dc(&m_image);
        dc.SetCancelFlag(&m_bCancel);  // also stops the context's own parallel drawing
        m_pView->OnDraw(&dc);
      } catch (...) {
        m_bFailed = true;  // out of memory, say: the picture is dropped
      }
      {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bEnded = true;
      }
      m_ended.notify_all();
      onDone();
      g_nPassThreads.fetch_sub(1);
    });
  }
  // Waits up to ms for the pass to end; true when it has.
  bool WaitFor(int ms) {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_ended.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_bEnded; });
  }
  bool Ended() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_bEnded;
  }
  void Cancel() { m_bCancel.store(true, std::memory_order_relaxed); }
  bool IsCancelled() const { return m_bCancel.load(std::memory_order_relaxed); }
  void Join() {
    if (m_thread.joinable()) m_thread.join();
  }
  int Percent() const { return m_nPercent.load(std::memory_order_relaxed); }
  // Valid once the pass has been joined.
  bool Failed() const { return m_bFailed; }
  const QImage& Image() const { return m_image; }
  const CView& View() const { return *m_pView; }
  const CString& Pane(int n) const { return m_strPanes[n]; }

  // CViewHost, on the pass's thread.
  CRect GetClientRect() const override { return CRect(0, 0, m_image.width(), m_image.height()); }
  void InvalidateRect(BOOL) override {}
  void SetCapture() override {}
  void ReleaseCapture() override {}
  bool HasCapture() const override { return false; }
  CDC* CreateClientDC() override { return nullptr; }
  void SetPaneText(int nPane, const CString& text) override {
    if (nPane >= 0 && nPane < 6) m_strPanes[nPane] = text;
  }
  bool PassCancelled() const override { return IsCancelled(); }
  void PassProgress(std::int64_t done, std::int64_t total) override {
    if (total > 0) m_nPercent.store(int(std::clamp<std::int64_t>(done * 100 / total, 0, 100)),
                                    std::memory_order_relaxed);
  }

 private:
  std::unique_ptr<CView> m_pView;
  QImage m_image;
  CString m_strPanes[6];
  std::atomic<bool> m_bCancel{false};
  std::atomic<int> m_nPercent{0};
  std::mutex m_mutex;
  std::condition_variable m_ended;
  bool m_bEnded = false;
  bool m_bFailed = false;
  std::thread m_thread;
};

int CViewWidget::RunningPassThreads() { return g_nPassThreads.load(); }

const char* const CViewWidget::kCancelledText = "描画を中止しました";

CString CViewWidget::ProgressText(int percent) { return FormatC("描画中 %d%%", percent); }

CViewWidget::CViewWidget(std::unique_ptr<CView> view, QWidget* parent)
    : QWidget(parent), m_pView(std::move(view)) {
  m_pView->m_pHost = this;
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  m_progressTimer.setInterval(kProgressTickMs);
  connect(&m_progressTimer, &QTimer::timeout, this, &CViewWidget::OnProgressTick);
}

// The passes are stopped and joined before anything they read goes.
CViewWidget::~CViewWidget() {
  m_pPass.reset();
  m_retired.clear();
  if (m_bCapture) releaseMouse();
  m_pView->OnDestroy();
  if (m_fnDestroyed) m_fnDestroyed(m_pView.get());
  m_pView->m_pHost = nullptr;
}

QSize CViewWidget::DeviceSize() const {
  const qreal dpr = devicePixelRatioF();
  return QSize(qRound(width() * dpr), qRound(height() * dpr));
}

CRect CViewWidget::GetClientRect() const {
  const QSize sz = DeviceSize();
  return CRect(0, 0, sz.width(), sz.height());
}

// A change that needs a new picture: the running pass is told to stop at once; the next paint
// starts one from the new state. During a drag (the view holds the pointer) the running pass
// is let finish instead, so that pictures keep coming while the pointer moves: the next one
// starts from the latest state when it is shown.
void CViewWidget::InvalidateRect(BOOL) {
  m_bDirty = true;
  if (m_pPass && !m_bCapture) m_pPass->Cancel();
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
  const qreal dpr = devicePixelRatioF();
  if (dpr == 1.0) {
    const QPoint g = mapToGlobal(QPoint(pt.x, pt.y));
    return CPoint(g.x(), g.y());
  }
  const QPointF g = mapToGlobal(QPointF(pt.x / dpr, pt.y / dpr));
  return CPoint(TruncToInt(g.x()), TruncToInt(g.y()));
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

// Keeps picture and backing at the client size; a new size needs a new picture.
void CViewWidget::EnsureBacking() {
  const QSize dev = DeviceSize();
  const QSize sz(std::max(1, dev.width()), std::max(1, dev.height()));
  const qreal dpr = devicePixelRatioF();
  if (m_backing.size() != sz || m_backing.devicePixelRatio() != dpr) {
    m_picture = m_picture.isNull() ? BlankPicture(sz, dpr) : Resized(m_picture, sz, dpr);
    m_backing = m_backing.isNull() ? BlankPicture(sz, dpr) : Resized(m_backing, sz, dpr);
    m_bDirty = true;
    if (m_pPass) m_pPass->Cancel();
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

// Status texts of a pass the view draws itself (on the interface thread, or printing).
void CViewWidget::SetPaneText(int nPane, const CString& text) {
  if (nPane > 0 && nPane < 6) {
    m_strPanes[nPane] = text;
    m_bHavePanes = true;
  }
  if (m_fnPaneText && IsActiveView()) m_fnPaneText(nPane, text);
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
  const bool passRunsOn = m_pPass && m_bCapture && !m_pPass->IsCancelled();
  if (m_bDirty && !passRunsOn) {
    m_bDirty = false;
    StartPass();
  }
  QPainter p(this);
  p.drawImage(QPointF(0, 0), m_backing);
}

// A new pass from the view's state as it is now. The erase is the window colour under the
// view's drawing. A view without a copy for passes is drawn here and now.
void CViewWidget::StartPass() {
  // A pass that replaces one which already showed its progress shows it at once.
  const bool feedback = m_bFeedback && m_pPass;
  StopPass();
  if (!feedback) EndPassFeedback();
  m_bCancelled = false;
  std::unique_ptr<CView> copy = m_pView->CopyForPass();
  const QSize size = m_backing.size();
  const qreal dpr = m_backing.devicePixelRatio();
  if (!copy) {
    QImage picture = BlankPicture(size, dpr);
    {
      std::unique_ptr<CDC> dc(NewImageDC(&picture));
      m_pView->OnDraw(dc.get());
    }
    ShowPicture(std::move(picture));
    return;
  }
  m_pPass = std::make_unique<CScreenPass>(std::move(copy), size, dpr);
  const unsigned serial = ++m_nPassSerial;
  m_pPass->Start([this, serial] {
    // Dropped by Qt when the widget is gone first (it joins the pass before it goes).
    QMetaObject::invokeMethod(this, [this, serial] { OnPassFinished(serial, false); },
                              Qt::QueuedConnection);
  });
  if (m_pPass->WaitFor(m_nInstantWaitMs)) {
    OnPassFinished(serial, true);
    return;
  }
  m_passClock.start();
  m_progressTimer.start();
  if (feedback) OnProgressTick();
}

// Stops the running pass; its picture is dropped. It stops drawing at once, but what it has to
// free can take a while, so it is joined when it has ended rather than waited for here.
void CViewWidget::StopPass() {
  if (!m_pPass) return;
  m_pPass->Cancel();
  m_retired.push_back(std::move(m_pPass));
}

// Joins the stopped passes that have ended.
void CViewWidget::ReapStoppedPasses() {
  std::erase_if(m_retired, [](const std::unique_ptr<CScreenPass>& p) { return p->Ended(); });
}

// A pass has ended: its picture goes on screen unless it was stopped. In a paint the picture is
// shown by that paint.
void CViewWidget::OnPassFinished(unsigned serial, bool inPaint) {
  ReapStoppedPasses();
  if (!m_pPass || serial != m_nPassSerial || !m_pPass->Ended()) return;
  std::unique_ptr<CScreenPass> pass = std::move(m_pPass);
  pass->Join();
  EndPassFeedback();
  if (pass->Failed()) return;  // the old picture stays; the next change tries again
  if (pass->IsCancelled() || pass->Image().size() != m_backing.size()) {
    // Superseded meanwhile: the paint that follows starts the next one.
    m_bDirty = true;
    if (!inPaint) update();
    return;
  }
  m_pView->OnPassShown(pass->View());
  for (int n = 1; n < 6; ++n) m_strPanes[n] = pass->Pane(n);
  m_bHavePanes = true;
  if (IsActiveView()) ShowPanes();
  ShowPicture(pass->Image());
  if (!inPaint) update();
}

// Puts a finished picture on screen. What client DCs inverted over the old picture (a rubber
// band in the middle of a drag) is inverted over the new one too, so that erasing it later
// leaves nothing behind.
void CViewWidget::ShowPicture(QImage picture) {
  QImage backing = picture.copy();
  if (m_picture.size() == picture.size() && m_backing.size() == picture.size()) {
    for (int y = 0; y < picture.height(); ++y) {
      const auto* b = reinterpret_cast<const std::uint32_t*>(m_backing.constScanLine(y));
      const auto* o = reinterpret_cast<const std::uint32_t*>(m_picture.constScanLine(y));
      auto* n = reinterpret_cast<std::uint32_t*>(backing.scanLine(y));
      for (int x = 0; x < picture.width(); ++x) n[x] ^= (b[x] ^ o[x]) & 0x00FFFFFFu;
    }
  }
  m_picture = std::move(picture);
  m_backing = std::move(backing);
  ++m_nDrawCount;
}

// The picture stays as it is until the next change asks for a new one.
void CViewWidget::CancelPass() {
  if (!m_pPass) return;
  StopPass();
  m_bDirty = false;
  EndPassFeedback();
  m_bCancelled = true;
  SetMessage(kCancelledText);
}

// Once a pass has run a while: its progress in the message pane and the busy cursor.
void CViewWidget::OnProgressTick() {
  if (!m_pPass) {
    m_progressTimer.stop();
    return;
  }
  if (!m_bFeedback && m_passClock.elapsed() < kFeedbackDelayMs) return;
  if (!m_bFeedback) {
    m_bFeedback = true;
    setCursor(Qt::BusyCursor);
  }
  SetMessage(ProgressText(m_pPass->Percent()));
}

void CViewWidget::EndPassFeedback() {
  m_progressTimer.stop();
  if (m_bFeedback) {
    m_bFeedback = false;
    unsetCursor();
  }
  if (m_bOwnMessage) {
    m_bOwnMessage = false;
    if (m_fnIdleMessage && IsActiveView()) m_fnIdleMessage();
  }
}

void CViewWidget::SetMessage(const CString& text) {
  m_bOwnMessage = true;
  if (m_fnPaneText && IsActiveView()) m_fnPaneText(0, text);
}

// The value panes of the pass last shown.
void CViewWidget::ShowPanes() {
  if (!m_fnPaneText || !m_bHavePanes) return;
  for (int n = 1; n < 6; ++n) m_fnPaneText(n, m_strPanes[n]);
}

QMdiSubWindow* CViewWidget::Frame() const {
  for (QWidget* p = parentWidget(); p; p = p->parentWidget())
    if (auto* sub = qobject_cast<QMdiSubWindow*>(p)) return sub;
  return nullptr;
}

// The status bar belongs to the active child window; a view outside a frame is always active.
bool CViewWidget::IsActiveView() const {
  QMdiSubWindow* sub = Frame();
  if (!sub || !sub->mdiArea()) return true;
  return sub->mdiArea()->activeSubWindow() == sub;
}

// Activating the child window shows its view's panes at once; leaving it takes the view's
// pass message away.
void CViewWidget::showEvent(QShowEvent* e) {
  QMdiSubWindow* sub = Frame();
  if (sub != m_pWatchedFrame) {
    disconnect(m_frameConnection);
    m_pWatchedFrame = sub;
    if (sub) {
      m_frameConnection = connect(sub, &QMdiSubWindow::windowStateChanged, this,
                                  [this](Qt::WindowStates before, Qt::WindowStates now) {
        const bool was = before & Qt::WindowActive, is = now & Qt::WindowActive;
        if (is && !was) {
          ShowPanes();
          if (m_bFeedback && m_pPass)
            SetMessage(ProgressText(m_pPass->Percent()));
          else if (m_bCancelled)
            SetMessage(kCancelledText);
        } else if (was && !is && m_bOwnMessage) {
          m_bOwnMessage = false;
          if (m_fnIdleMessage) m_fnIdleMessage();
        }
      });
    }
  }
  QWidget::showEvent(e);
}

UINT CViewWidget::VirtualKeyOf(int qtKey) {
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return UINT('A' + (qtKey - Qt::Key_A));
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return UINT('0' + (qtKey - Qt::Key_0));
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return UINT(VK_F1 + (qtKey - Qt::Key_F1));
  switch (qtKey) {
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab: return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_Asterisk: return VK_MULTIPLY;
    case Qt::Key_Plus: return VK_OEM_PLUS;
    case Qt::Key_Minus: return VK_OEM_MINUS;
    case Qt::Key_Slash: return VK_OEM_2;
    default: return 0;
  }
}

// A key gives the view its key-down message, then one character message per character typed.
// Esc also stops the running pass.
void CViewWidget::keyPressEvent(QKeyEvent* e) {
  const UINT nRep = UINT(std::max(1, e->count()));
  const UINT vk = VirtualKeyOf(e->key());
  if (vk == VK_ESCAPE) CancelPass();
  if (vk) m_pView->OnKeyDown(vk, nRep, 0);
  for (char32_t c : e->text().toUcs4()) m_pView->OnChar(UINT(c), nRep, 0);
}

CPoint CViewWidget::DevicePoint(QPointF local) const {
  const qreal dpr = devicePixelRatioF();
  return CPoint(TruncToInt(local.x() * dpr), TruncToInt(local.y() * dpr));
}

CPoint CViewWidget::ClientPoint(const QSinglePointEvent* e) const { return DevicePoint(e->position()); }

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
      pt = DevicePoint(mapFromGlobal(QPointF(cx, cy)));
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
