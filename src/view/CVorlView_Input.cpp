// Keys, mouse and view commands: rotation, zoom, value stretch, the rubber-band crop and its
// reset, rotation by dragging, the wheel, the view reset, the overlay toggles and the context
// menu.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "doc/CVorlDoc.h"
#include "res/Convert.h"
#include "res/Menus.h"
#include "res/Resource.h"
#include "view/CVorlView.h"

namespace {

constexpr double kAngleStep = 22.5;
constexpr double kUpperWrap = 360.0;
constexpr double kLowerWrap = 0.0;
constexpr double kZoomInFactor = 1.25;
constexpr double kZoomOutFactor = 0.8;
constexpr double kZScaleUpFactor = 1.5;
constexpr double kZScaleDownFactor = 0.6666666666666666;

// A rotation drag turns by this many degrees per pixel: 45 pixels make one key step.
constexpr double kDragDegreesPerPixel = 0.5;

// Position of the "設定(&S)" pop-up in the document menu.
constexpr int kSettingsMenuPos = 2;

// Keys never leave 360 after an increase nor 0 after a decrease.
void KeyStepUp(double& angle) {
  angle += kAngleStep;
  if (angle >= kUpperWrap) angle = kLowerWrap;
}
void KeyStepDown(double& angle) {
  angle -= kAngleStep;
  if (angle <= kLowerWrap) angle = kUpperWrap;
}
// Commands wrap only past the bounds, so they can stop on 360 or 0.
void CommandStepUp(double& angle) {
  angle += kAngleStep;
  if (angle > kUpperWrap) angle = kLowerWrap;
}
void CommandStepDown(double& angle) {
  angle -= kAngleStep;
  if (angle < kLowerWrap) angle = kUpperWrap;
}

// An angle brought into [0, 360): the remainder of the division by 360, exact in doubles.
double WrapAngle(double angle) {
  double a = std::fmod(angle, kUpperWrap);
  if (a < kLowerWrap) a += kUpperWrap;
  if (!(a < kUpperWrap)) a = kLowerWrap;  // a tiny negative remainder rounds up to 360; NaN
  return a;
}

// Set while the view gives up the capture itself, so that a capture-changed notification the
// host sends from inside ReleaseCapture is not taken for a lost drag.
bool g_bReleasingCapture = false;

void ReleaseOwnCapture(CVorlView& view) {
  g_bReleasingCapture = true;
  view.ReleaseCapture();
  g_bReleasingCapture = false;
}

// Inverts the band between the anchor and the corner (a second inversion erases it).
void InvertBand(CDC& dc, const CVorlView& view) {
  dc.Rectangle(view.m_ptDragStart.x, view.m_ptDragStart.y, view.m_ptDragEnd.x,
               view.m_ptDragEnd.y);
}

// A client-area context with R2_NOT selected, handed back to the host when it goes.
class BandDC {
 public:
  explicit BandDC(CViewHost* host) : m_pHost(host), m_pDC(host ? host->CreateClientDC() : nullptr) {
    if (m_pDC) m_pDC->SetROP2(R2_NOT);
  }
  ~BandDC() {
    if (m_pDC) m_pHost->ReleaseClientDC(m_pDC);
  }
  BandDC(const BandDC&) = delete;
  BandDC& operator=(const BandDC&) = delete;
  CDC* get() const { return m_pDC; }

 private:
  CViewHost* m_pHost;
  CDC* m_pDC;
};

}  // namespace

void CVorlView::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
  bool changed = true;
  switch (nChar) {
    case '*': m_dZScale *= kZScaleUpFactor; break;
    case '/': m_dZScale *= kZScaleDownFactor; break;
    case '+': m_dZoom *= kZoomInFactor; break;
    case '-': m_dZoom *= kZoomOutFactor; break;
    case 'X': case 'x': KeyStepUp(m_dAngleX); break;
    case 'Y': case 'y': KeyStepUp(m_dAngleY); break;
    case 'Z': case 'z': KeyStepUp(m_dAngleZ); break;
    default: changed = false; break;
  }
  if (changed) InvalidateRect(TRUE);
  CView::OnChar(nChar, nRepCnt, nFlags);
}

void CVorlView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  bool changed = true;
  switch (nChar) {
    case VK_UP: KeyStepUp(m_dAngleX); break;
    case VK_DOWN: KeyStepDown(m_dAngleX); break;
    case VK_RIGHT: KeyStepUp(m_dAngleY); break;
    case VK_LEFT: KeyStepDown(m_dAngleY); break;
    case VK_HOME: OnViewReset(); changed = false; break;  // repaints itself
    default: changed = false; break;
  }
  if (changed) InvalidateRect(TRUE);
  CView::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CVorlView::OnLButtonDown(UINT nFlags, CPoint point) {
  if (nFlags & MK_SHIFT) {
    // With Shift the left button turns the surface instead of drawing a band.
    if (!HasCapture()) BeginRotate(MK_LBUTTON, point);
    CView::OnLButtonDown(nFlags, point);
    return;
  }
  CRect rc;
  GetClientRect(&rc);
  SetCapture();
  m_ptDragStart = point;
  m_ptDragEnd = point;
  ClientToScreen(&rc);
  ClipCursor(&rc);
  CView::OnLButtonDown(nFlags, point);
}

void CVorlView::OnMouseMove(UINT nFlags, CPoint point) {
  if (HasCapture() && m_nRotateButton) {
    RotateTo(point);
  } else if (HasCapture()) {
    BandDC dc(m_pHost);
    if (dc.get()) InvertBand(*dc.get(), *this);
    m_ptDragEnd = point;
    if (dc.get()) InvertBand(*dc.get(), *this);
  }
  CView::OnMouseMove(nFlags, point);
}

void CVorlView::OnLButtonUp(UINT nFlags, CPoint point) {
  if (HasCapture() && m_nRotateButton) {
    if (m_nRotateButton == MK_LBUTTON) {
      RotateTo(point);
      EndRotate();
    }
  } else if (HasCapture()) {
    {
      BandDC dc(m_pHost);
      ReleaseOwnCapture(*this);
      ClipCursor(nullptr);
      if (dc.get()) InvertBand(*dc.get(), *this);
    }
    m_ptDragEnd = point;
    if (m_ptDragStart.x != m_ptDragEnd.x && m_ptDragStart.y != m_ptDragEnd.y) {
      // The client centre stands for the centre of the current range, one grid step is
      // m_dScreenScale pixels, columns grow to the right and rows downward.
      CRect rc;
      GetClientRect(&rc);
      const WrapInt hw = rc.right / 2;
      const WrapInt hh = rc.bottom / 2;
      const double x1 = m_ptDragStart.x - hw;
      const double x2 = m_ptDragEnd.x - hw;
      const double y1 = m_ptDragStart.y - hh;
      const double y2 = m_ptDragEnd.y - hh;
      const double cx = (WrapInt(m_nColMin) + m_nColMax) * 0.5;
      const double cy = (WrapInt(m_nRowMin) + m_nRowMax) * 0.5;
      const double s = m_dScreenScale;
      SetVisibleRange(TruncToInt(std::min(x1, x2) / s + cx), TruncToInt(std::min(y1, y2) / s + cy),
                      TruncToInt(std::max(x1, x2) / s + cx), TruncToInt(std::max(y1, y2) / s + cy));
    }
  }
  CView::OnLButtonUp(nFlags, point);
}

void CVorlView::OnLButtonDblClk(UINT nFlags, CPoint point) {
  SetVisibleRange(0, 0, 0, 0);
  CView::OnLButtonDblClk(nFlags, point);
}

// The host calls this when the capture the view held was taken away (another window grabbed
// the pointer): the drag ends without a crop, its band is erased and the cursor set free.
void CVorlView::OnCaptureChanged() {
  if (g_bReleasingCapture) return;
  if (m_nRotateButton) {
    // A rotation drag ends where the pointer last was, with the full picture.
    EndRotate();
    CView::OnCaptureChanged();
    return;
  }
  if (HasCapture()) ReleaseOwnCapture(*this);
  ClipCursor(nullptr);
  BandDC dc(m_pHost);
  if (dc.get()) InvertBand(*dc.get(), *this);
  m_ptDragEnd = m_ptDragStart;  // nothing left on screen to erase
  CView::OnCaptureChanged();
}

// ---- rotation by dragging ----

void CVorlView::OnMButtonDown(UINT nFlags, CPoint point) {
  if (!HasCapture()) BeginRotate(MK_MBUTTON, point);
  CView::OnMButtonDown(nFlags, point);
}

void CVorlView::OnMButtonUp(UINT nFlags, CPoint point) {
  if (HasCapture() && m_nRotateButton == MK_MBUTTON) {
    RotateTo(point);
    EndRotate();
  }
  CView::OnMButtonUp(nFlags, point);
}

// The drag keeps the pointer (moves outside the window still turn) but does not confine it.
void CVorlView::BeginRotate(UINT nButton, CPoint point) {
  SetCapture();
  m_nRotateButton = nButton;
  m_ptRotateLast = point;
}

// Each move turns by the way from the previous point, so that keys, commands and dialogs used
// during the drag keep their steps: to the right turns Y up, upward turns X up.
void CVorlView::RotateTo(CPoint point) {
  const double dx = double(std::int64_t(point.x) - m_ptRotateLast.x);
  const double dy = double(std::int64_t(point.y) - m_ptRotateLast.y);
  m_ptRotateLast = point;
  const double ax = WrapAngle(m_dAngleX - kDragDegreesPerPixel * dy);
  const double ay = WrapAngle(m_dAngleY + kDragDegreesPerPixel * dx);
  if (ax == m_dAngleX && ay == m_dAngleY) return;
  m_dAngleX = ax;
  m_dAngleY = ay;
  m_bReducedGrid = true;
  InvalidateRect(TRUE);
}

// Gives the pointer back; when the drag drew reduced pictures, the full one follows.
void CVorlView::EndRotate() {
  m_nRotateButton = 0;
  if (HasCapture()) ReleaseOwnCapture(*this);
  if (m_bReducedGrid) {
    m_bReducedGrid = false;
    InvalidateRect(TRUE);
  }
}

// ---- the wheel ----

// Whole notches zoom (with Ctrl: stretch the values), one command step each; the rest of a
// high-resolution turn waits for the next, and a turn the other way drops it.
void CVorlView::OnMouseWheel(UINT nFlags, int zDelta, CPoint point) {
  if (m_nWheelDelta != 0 && (zDelta > 0) != (m_nWheelDelta > 0)) m_nWheelDelta = 0;
  const std::int64_t total = std::int64_t(m_nWheelDelta) + zDelta;
  const std::int64_t notches = total / WHEEL_DELTA;
  m_nWheelDelta = int(total % WHEEL_DELTA);
  const bool stretch = (nFlags & MK_CONTROL) != 0;
  for (std::int64_t i = 0; i < notches; ++i) {
    if (stretch) m_dZScale *= kZScaleUpFactor;
    else m_dZoom *= kZoomInFactor;
  }
  for (std::int64_t i = 0; i > notches; --i) {
    if (stretch) m_dZScale *= kZScaleDownFactor;
    else m_dZoom *= kZoomOutFactor;
  }
  if (notches != 0) InvalidateRect(TRUE);
  CView::OnMouseWheel(nFlags, zDelta, point);
}

void CVorlView::SetVisibleRange(int colMin, int rowMin, int colMax, int rowMax) {
  if (colMin == 0 && rowMin == 0 && colMax == 0 && rowMax == 0) {
    const CVorlDoc* pDoc = GetDocument();
    const WrapInt cols = pDoc ? pDoc->m_nCols : 0;
    const WrapInt rows = pDoc ? pDoc->m_nRows : 0;
    m_nColMin = 0;
    m_nRowMin = 0;
    m_nColMax = cols - 1;
    m_nRowMax = rows - 1;
  } else {
    // A crop only narrows, and never below two columns and two rows.
    const std::int32_t c0 = std::max<std::int32_t>(colMin, m_nColMin);
    const std::int32_t r0 = std::max<std::int32_t>(rowMin, m_nRowMin);
    const std::int32_t c1 = std::min<std::int32_t>(colMax, m_nColMax);
    const std::int32_t r1 = std::min<std::int32_t>(rowMax, m_nRowMax);
    if (c0 < c1 && r0 < r1) {
      m_nColMin = c0;
      m_nRowMin = r0;
      m_nColMax = c1;
      m_nRowMax = r1;
    }
  }
  InvalidateRect(TRUE);
}

void CVorlView::OnRButtonDown(UINT nFlags, CPoint point) {
  CPoint screen = point;
  ClientToScreen(&screen);
  if (m_pHost) m_pHost->SetForegroundWindow();
  std::vector<CMenuItem> items;
  if (const CMenuResource* menu = LoadMenuResource(IDR_VORLTYPE)) {
    if (const CMenuResource* popup = menu->GetSubMenu(kSettingsMenuPos)) {
      for (const CMenuResource& item : popup->children) {
        items.push_back(CMenuItem{item.nID, item.IsSeparator() ? CString() : CString(item.pszText)});
      }
    }
  }
  const UINT nID = (m_pHost && !items.empty()) ? m_pHost->TrackPopupMenu(items, screen) : 0;
  if (nID != 0) OnCmdMsg(nID, nullptr);
  CView::OnRButtonDown(nFlags, point);
}

void CVorlView::OnRotateXPlus() {
  CommandStepUp(m_dAngleX);
  InvalidateRect(TRUE);
}

void CVorlView::OnRotateXMinus() {
  CommandStepDown(m_dAngleX);
  InvalidateRect(TRUE);
}

void CVorlView::OnRotateYPlus() {
  CommandStepUp(m_dAngleY);
  InvalidateRect(TRUE);
}

void CVorlView::OnRotateYMinus() {
  CommandStepDown(m_dAngleY);
  InvalidateRect(TRUE);
}

void CVorlView::OnZoomIn() {
  m_dZoom *= kZoomInFactor;
  InvalidateRect(TRUE);
}

void CVorlView::OnZoomOut() {
  m_dZoom *= kZoomOutFactor;
  InvalidateRect(TRUE);
}

void CVorlView::OnViewBox() {
  m_nLayer ^= LAYER_BOX;
  InvalidateRect(TRUE);
}

void CVorlView::OnViewTitle() {
  m_nLayer ^= LAYER_TITLE;
  InvalidateRect(TRUE);
}

void CVorlView::OnViewLegend() {
  m_nLayer ^= LAYER_LEGEND;
  InvalidateRect(TRUE);
}

void CVorlView::OnUpdateViewBox(CCmdUI* pCmdUI) { pCmdUI->SetCheck((m_nLayer & LAYER_BOX) ? 1 : 0); }

void CVorlView::OnUpdateViewTitle(CCmdUI* pCmdUI) {
  pCmdUI->SetCheck((m_nLayer & LAYER_TITLE) ? 1 : 0);
}

void CVorlView::OnUpdateViewLegend(CCmdUI* pCmdUI) {
  pCmdUI->SetCheck((m_nLayer & LAYER_LEGEND) ? 1 : 0);
}
