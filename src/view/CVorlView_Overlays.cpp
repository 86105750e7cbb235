// Overlays drawn over the mesh: the bounding box with its labels, the title and the legend.
#include "platform/Text.h"
#include "res/Convert.h"
#include "view/CVorlView.h"
#include "view/ColorRamp.h"

namespace {

const char kFontFace[] = "ＭＳ 明朝";

// The fixed-pitch font of the labels and the title; h and w are the character cell.
void CreatePlotFont(CFont* pFont, int h, int w, bool underline) {
  // Fixed pitch matters: the callers never measure text but place it by multiplying a character
  // count by w.
  pFont->CreateFont(h, w, 0, 0, FW_NORMAL, 0, underline ? 1 : 0, 0, SHIFTJIS_CHARSET,
                    OUT_TT_PRECIS, CLIP_LH_ANGLES | CLIP_TT_ALWAYS, PROOF_QUALITY,
                    FF_MODERN | FIXED_PITCH, kFontFace);
}

// Character height of a page width divided by divisor, at least 2 logical units.
WrapInt CharHeight(double pageWidth, double divisor) {
  WrapInt h = Trunc(pageWidth * (1 / divisor));
  // The minimum of 2 keeps the callers' w = h / 2 at 1 or more; CreateFont takes a width of 0 as a
  // request for a default width, which would break the cell arithmetic.
  if (h < 2) h = 2;
  return h;
}

CPoint Mid(CPoint a, CPoint b) {
  return CPoint((WrapInt(a.x) + b.x) / 2, (WrapInt(a.y) + b.y) / 2);
}

}  // namespace

void CVorlView::DrawBoundingBox(CDC* pDC) {
  CPen pen(PS_SOLID, pDC->IsPrinting() ? 3 : 1, 0xFF00FF);
  CPen* pOldPen = pDC->SelectObject(&pen);

  // Rows count against the y axis, so a larger row gives a smaller y before projection.
  auto corner = [this](std::int32_t col, std::int32_t row, double v) {
    return Project(col - m_dCenterX, (m_dCenterY - row) * m_dYScale, (v - m_dCenterZ) * m_dZScale);
  };
  // Corners 0 to 3 lie on the m_nRowMax side and 4 to 7 repeat them in the same order at
  // m_nRowMin, so adding 4 changes just the row. The labels below rely on this order.
  const CPoint P[8] = {
      corner(m_nColMin, m_nRowMax, m_dZMin), corner(m_nColMax, m_nRowMax, m_dZMin),
      corner(m_nColMax, m_nRowMax, m_dZMax), corner(m_nColMin, m_nRowMax, m_dZMax),
      corner(m_nColMin, m_nRowMin, m_dZMin), corner(m_nColMax, m_nRowMin, m_dZMin),
      corner(m_nColMax, m_nRowMin, m_dZMax), corner(m_nColMin, m_nRowMin, m_dZMax),
  };
  // Four side faces are enough: their outlines also contain the edges of the top and bottom, so
  // all 12 edges appear, the four z edges twice.
  static const int kOutlines[4][4] = {{0, 1, 2, 3}, {4, 0, 3, 7}, {1, 5, 6, 2}, {5, 4, 7, 6}};
  for (const auto& o : kOutlines) {
    pDC->MoveTo(P[o[0]].x, P[o[0]].y);
    for (int i = 1; i < 4; ++i) pDC->LineTo(P[o[i]].x, P[o[i]].y);
    pDC->LineTo(P[o[0]].x, P[o[0]].y);
  }
  // A GDI object must be out of the DC before it is deleted, hence the old pen goes back first.
  pDC->SelectObject(pOldPen);
  pen.DeleteObject();

  const WrapInt h = CharHeight(m_dPageWidth, 59.4);
  const WrapInt w = h / 2;
  CFont font;
  CreatePlotFont(&font, h, w, false);
  CFont* pOldFont = pDC->SelectObject(&font);
  pDC->SetTextColor(m_crFore);

  // A text right of a point starts one cell after it; one left of it ends one cell before it.
  auto right = [&](CPoint p, const CString& text, WrapInt dy = 0) {
    pDC->TextOut(p.x + w, p.y + dy, text);
  };
  auto left = [&](CPoint p, const CString& text, WrapInt dy = 0) {
    const WrapInt n = Cp932Length(text);
    // With n = 5 and w = 25 the text starts 150 units left of the point and ends 25 before it.
    pDC->TextOut(p.x - (n + 1) * w, p.y + dy, text);
  };

  const CString colMin = FormatC("%d", m_nColMin);
  const CString colMax = FormatC("%d", m_nColMax);
  const CString rowMax = FormatC("%d", m_nRowMax);
  const CString rowMin = FormatC("%d", m_nRowMin);
  const CString zMin = FormatC("%.3f", m_dZMin);
  const CString zMax = FormatC("%.3f", m_dZMax);
  // The projected slant of edge 0-4 picks the free side for the labels. If its m_nRowMax end is
  // further right, column labels go right and row and z labels left; otherwise, also when equal,
  // the sides swap and edges 1-5 and 5-6 carry the row and z labels.
  if (P[0].x > P[4].x) {
    right(P[0], colMin);
    right(P[1], colMax);
    right(Mid(P[0], P[1]), m_strAxisX);
    left(P[0], rowMax);
    left(P[4], rowMin);
    left(Mid(P[0], P[4]), m_strAxisY);
    // zMin shares its corner with rowMin, so it is shifted by one character height to keep the two
    // apart.
    left(P[4], zMin, h);
    left(P[7], zMax);
    left(Mid(P[4], P[7]), m_strAxisZ, w);
  } else {
    left(P[0], colMin);
    left(P[1], colMax);
    left(Mid(P[0], P[1]), m_strAxisX);
    right(P[1], rowMax);
    right(P[5], rowMin);
    right(Mid(P[1], P[5]), m_strAxisY);
    right(P[5], zMin, h);
    right(P[6], zMax);
    right(Mid(P[5], P[6]), m_strAxisZ, w);
  }

  pDC->SelectObject(pOldFont);
  font.DeleteObject();
}

void CVorlView::DrawTitle(CDC* pDC) {
  const WrapInt h = CharHeight(m_dPageWidth, 29.7);
  const WrapInt w = h / 2;
  CFont font;
  CreatePlotFont(&font, h, w, true);
  CFont* pOldFont = pDC->SelectObject(&font);
  pDC->SetTextColor(m_crFore);
  const WrapInt n = Cp932Length(m_strTitle);
  // Centres the title on x = 0: 20 cells of width 50 start at -500.
  const WrapInt x = -(n * w / 2);
  const WrapInt y = Trunc(m_dPageHeight * 0.5 - h * 0.5);
  pDC->TextOut(x, y, m_strTitle);
  pDC->SelectObject(pOldFont);
  font.DeleteObject();
}

void CVorlView::DrawLegend(CDC* pDC) {
  const WrapInt h = CharHeight(m_dPageWidth, 59.4);
  const WrapInt w = h / 2;

  // The strip is 4 cells wide and its labels start 5 cells from xL, which leaves 10 cells up to
  // the page edge at half the width.
  const WrapInt xL = Trunc(m_dPageWidth * 0.5) - 15 * w;
  const WrapInt xR = xL + 4 * w;
  const WrapInt yB = 2 * h;
  const WrapInt yT = Trunc(m_dPageHeight * 0.5) - 4 * h;
  // L is signed and negative on an ordinary page. With height 2000 and h = 50, yB = 100, yT = 800
  // and L = -700, so subtracting i * s moves from yB towards yT.
  const WrapInt L = yB - yT;
  const double s = L * (1 / 1023.0);

  COLORREF ramp[kColorRampSize];
  BuildColorRamp(ramp);
  for (int i = 0; i < kColorRampSize; ++i) {
    CPen pen(PS_SOLID, 0, ramp[i]);
    CPen* pOldPen = pDC->SelectObject(&pen);
    const WrapInt y = yB - Trunc(i * s);
    pDC->MoveTo(xL, y);
    pDC->LineTo(xR, y);
    pDC->SelectObject(pOldPen);
    pen.DeleteObject();
  }

  CFont font;
  CreatePlotFont(&font, h, w, false);
  CFont* pOldFont = pDC->SelectObject(&font);
  pDC->SetTextColor(m_crFore);
  const WrapInt x = xL + 5 * w;
  const double q = L * 0.25;
  const double d = (m_dContourMax - m_dContourMin) * 0.25;
  for (int k = 0; k <= 4; ++k) {
    // Labels sit at quarters of the strip, offset by w, half a character height. In the same
    // example w = 25 and q = -175, giving y = 125, 300, 475, 650 and 825; a contour range of 0 to
    // 8 labels them 0, 2, 4, 6 and 8.
    const WrapInt y = yB + w - Trunc(k * q);
    pDC->TextOut(x, y, FormatC("%.3f", m_dContourMin + k * d));
  }
  pDC->SelectObject(pOldFont);
  font.DeleteObject();
}
