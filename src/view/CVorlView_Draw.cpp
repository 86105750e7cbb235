// The drawing sequence of a pass, the page set-up that opens it and the frame that closes it.
#include <algorithm>
#include <cmath>

#include "platform/Text.h"
#include "res/Convert.h"
#include "res/Resource.h"
#include "view/CVorlView.h"

void CVorlView::OnDraw(CDC* pDC) {
  // Fewer than two visible columns or rows: nothing to draw, nothing changes.
  if (ColSpan() < 1 || RowSpan() < 1) return;
  PreparePage(pDC);
  DrawMesh(pDC);
  if (PassCancelled()) return;  // the picture is dropped: the rest is not worth drawing
  if (m_nLayer & LAYER_BOX) DrawBoundingBox(pDC);
  if (m_nLayer & LAYER_TITLE) DrawTitle(pDC);
  if ((m_nLayer & LAYER_LEGEND) && m_bContourColor && m_dContourPitch > 0) DrawLegend(pDC);
  DrawFrame(pDC);
}

// The copy has no host until the pass gives it one, and no levels: the pass builds its own.
std::unique_ptr<CView> CVorlView::CopyForPass() const {
  auto copy = std::make_unique<CVorlView>(*this);
  copy->m_pHost = nullptr;
  copy->m_vContourLevels = {};
  return copy;
}

// What the page set-up of the pass on screen wrote; the crop maps with its scale.
void CVorlView::OnPassShown(const CView& pass) {
  const auto& p = static_cast<const CVorlView&>(pass);
  m_dPageWidth = p.m_dPageWidth;
  m_dPageHeight = p.m_dPageHeight;
  m_dScale = p.m_dScale;
  m_dCenterX = p.m_dCenterX;
  m_dCenterY = p.m_dCenterY;
  m_dCenterZ = p.m_dCenterZ;
  std::copy(p.m_dRot, p.m_dRot + 9, m_dRot);
  m_dScreenScale = p.m_dScreenScale;
}

void CVorlView::PreparePage(CDC* pDC) {
  CRect rc;
  GetClientRect(&rc);
  const WrapInt cw = rc.Width();
  const WrapInt ch = rc.Height();

  if (pDC->IsPrinting()) {
    // The largest rectangle of the window's shape that fits the printable area, origin at its
    // centre, in 0.1 mm units for large paper and 0.01 mm otherwise.
    const int wmm = pDC->GetDeviceCaps(HORZSIZE);
    const int hmm = pDC->GetDeviceCaps(VERTSIZE);
    int f;
    if (wmm >= 327 || hmm >= 327) {
      pDC->SetMapMode(MM_LOMETRIC);
      f = 10;
    } else {
      pDC->SetMapMode(MM_HIMETRIC);
      f = 100;
    }
    const WrapInt PW = WrapInt(wmm) * f;
    const WrapInt PH = WrapInt(hmm) * f;
    const double kx = double(PW) / double(cw);
    const double ky = double(PH) / double(ch);
    const double k = kx < ky ? kx : ky;
    const double pw = cw * k;
    const double ph = ch * k;
    pDC->SetWindowOrg(TruncToInt(-0.5 * pw), TruncToInt(0.5 * ph));
    m_dPageWidth = 0.8 * pw;
    m_dPageHeight = 0.8 * ph;
  } else {
    // One logical unit per pixel, y upward, origin at the client centre.
    pDC->SetMapMode(MM_ANISOTROPIC);
    pDC->SetWindowExt(cw, ch);
    pDC->SetViewportExt(cw, -ch);
    pDC->SetViewportOrg(cw / 2, ch / 2);
    m_dPageWidth = cw;
    m_dPageHeight = ch;
  }

  const double sx = m_dPageWidth / ColSpan();
  const double sy = m_dPageHeight / RowSpan();
  m_dScale = (sx < sy ? sx : sy) * m_dZoom;
  if (!pDC->IsPrinting()) m_dScreenScale = m_dScale;

  const WrapInt hx = Trunc(0.5 * m_dPageWidth);
  const WrapInt hy = Trunc(0.5 * m_dPageHeight);
  const WrapInt left = -(hx + 1);
  const WrapInt top = hy + 1;
  const WrapInt right = hx + 1;
  const WrapInt bottom = -(hy + 1);

  pDC->SetBkMode(TRANSPARENT);

  {
    CPen pen(PS_SOLID, 0, m_crBack);
    CBrush brush(m_crBack);
    CPen* pOldPen = pDC->SelectObject(&pen);
    CBrush* pOldBrush = pDC->SelectObject(&brush);
    pDC->Rectangle(left, top, right, bottom);
    pDC->SelectObject(pOldPen);
    pDC->SelectObject(pOldBrush);
    pen.DeleteObject();
    brush.DeleteObject();
  }

  pDC->IntersectClipRect(left, top, right, bottom);

  if (m_pHost) {
    m_pHost->SetPaneText(PANE_X, FormatC("X=%6.2f", m_dAngleX));
    m_pHost->SetPaneText(PANE_Y, FormatC("Y=%6.2f", m_dAngleY));
    m_pHost->SetPaneText(PANE_Z, FormatC("Z=%6.2f", m_dAngleZ));
    m_pHost->SetPaneText(PANE_V, FormatC("V=%6.3f", m_dZScale));
    m_pHost->SetPaneText(PANE_ZOOM, FormatC("Zoom=%7.4f", m_dZoom));
  }

  m_dCenterX = m_nColMin + ColSpan() * 0.5;
  m_dCenterY = m_nRowMin + RowSpan() * 0.5;
  m_dCenterZ = m_dZMin + (m_dZMax - m_dZMin) * 0.5;

  const double rad = std::atan(1.0) / 45;
  const double sX = std::sin(m_dAngleX * rad), cX = std::cos(m_dAngleX * rad);
  const double sY = std::sin(m_dAngleY * rad), cY = std::cos(m_dAngleY * rad);
  const double sZ = std::sin(m_dAngleZ * rad), cZ = std::cos(m_dAngleZ * rad);
  m_dRot[0] = cY * cZ - sX * sY * sZ;
  m_dRot[1] = cX * sZ;
  m_dRot[2] = sY * cZ + sX * cY * sZ;
  m_dRot[3] = cY * sZ + sX * sY * cZ;
  m_dRot[4] = cX * cZ;
  m_dRot[5] = sY * sZ - sX * cY * cZ;
  m_dRot[6] = -cX * sY;
  m_dRot[7] = sX;
  m_dRot[8] = cX * cY;
}

void CVorlView::DrawFrame(CDC* pDC) {
  pDC->SelectClipRgn(nullptr);
  if (!pDC->IsPrinting()) return;
  CPen pen(PS_SOLID, 5, m_crFore);
  CPen* pOldPen = pDC->SelectObject(&pen);
  const WrapInt a = Trunc(0.5 * m_dPageWidth);
  const WrapInt b = Trunc(0.5 * m_dPageHeight);
  pDC->MoveTo(-a, -b);
  pDC->LineTo(a, -b);
  pDC->LineTo(a, b);
  pDC->LineTo(-a, b);
  pDC->LineTo(-a, -b);
  pDC->SelectObject(pOldPen);
  pen.DeleteObject();
}
