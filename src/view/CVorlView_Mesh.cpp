// The surface mesh, cell by cell in grid order, with the contour lines of every cell.
#include <algorithm>
#include <cmath>

#include "CVorlDoc.h"
#include "CVorlView.h"
#include "ColorRamp.h"
#include "Convert.h"

void CVorlView::BuildContourLevels(double first, double last, double pitch,
                                   std::vector<double>* levels) {
  levels->clear();
  if (!(pitch > 0)) return;
  double L = first;
  while (L <= last && levels->size() < kMaxContourLevels) {
    levels->push_back(L);
    const double next = L + pitch;
    if (next == L) break;  // the pitch is lost against L: every further level would repeat
    L = next;
  }
}

void CVorlView::DrawMesh(CDC* pDC) {
  const double kFill = 1023 / (m_dZMax - m_dZMin);

  CPen meshPen(PS_SOLID, 0, m_bMeshBorder ? m_crFore : m_crBack);
  CPen* pOldPen = pDC->SelectObject(&meshPen);
  CBrush backBrush(m_crBack);
  CBrush* pOldBrush = pDC->SelectObject(&backBrush);
  CPen contourPen(PS_SOLID, 0, m_crContour);

  COLORREF ramp[kColorRampSize];
  COLORREF grey[kGreyRampSize];
  BuildColorRamp(ramp);
  BuildGreyRamp(grey);

  ContourPass pass;
  pass.pRamp = ramp;
  pass.pContourPen = &contourPen;
  pass.dFirst = m_dContourMin;
  if (m_dZMin > pass.dFirst) pass.dFirst = m_dZMin;
  double last = m_dContourMax;
  if (m_dZMax < last) last = m_dZMax;
  pass.dKColor = 1023 / (m_dContourMax - m_dContourMin);
  BuildContourLevels(pass.dFirst, last, m_dContourPitch, &m_vContourLevels);
  pass.dInvPitch = 1 / m_dContourPitch;
  pass.pLevels = m_vContourLevels.data();
  pass.nLevels = m_vContourLevels.size();
  const bool contours = m_dContourPitch > 0;

  // Cells of the visible range; a range reaching beyond the grid is cut to it.
  const CVorlDoc* pDoc = GetDocument();
  const double* data = pDoc ? pDoc->m_pData : nullptr;
  const std::int32_t cols = data ? pDoc->m_nCols : 0;
  const std::int32_t rows = data ? pDoc->m_nRows : 0;
  const std::int32_t rBegin = std::max<std::int32_t>(m_nRowMin, 0);
  const std::int32_t rEnd = std::min<std::int32_t>(m_nRowMax, rows - 1);
  const std::int32_t cBegin = std::max<std::int32_t>(m_nColMin, 0);
  const std::int32_t cEnd = std::min<std::int32_t>(m_nColMax, cols - 1);

  const int style = m_nMeshFillStyle;
  const bool border = m_bMeshBorder != 0;
  const bool drawsCells = (style == FILL_NONE && border) || style == FILL_BACKGROUND ||
                          style == FILL_FULLCOLOR || style == FILL_FLATSHADING;
  // Locals, so that the drawing calls in the loop do not force the members to be re-read.
  double R[9];
  std::copy(m_dRot, m_dRot + 9, R);
  const double zMin = m_dZMin, zMax = m_dZMax;
  const double scale = m_dScale, centerX = m_dCenterX, centerY = m_dCenterY,
               centerZ = m_dCenterZ, yScale = m_dYScale, zScale = m_dZScale;

  // A screen pass may be stopped: asked at each row and every few cells within one.
  constexpr std::int32_t kCancelCells = 16;
  for (std::int32_t r = rBegin; r < rEnd; ++r) {
    PassProgress(std::int64_t(r) - rBegin, std::int64_t(rEnd) - rBegin);
    if (PassCancelled()) break;
    const double* row0 = data + std::size_t(r) * std::size_t(cols);
    const double* row1 = row0 + cols;
    const double y0 = (centerY - r) * yScale;
    const double y1 = y0 - yScale;
    // Corners b and c of a drawn cell are corners a and d of the next one whenever its x0
    // equals this x1 exactly (the same inputs give the same projection): they are kept.
    bool havePrev = false;
    double prevX1 = 0, prevXb = 0, prevYb = 0, prevXc = 0, prevYc = 0;
    CPoint prevPb, prevPc;
    for (std::int32_t c = cBegin; c < cEnd; ++c) {
      if ((c - cBegin) % kCancelCells == kCancelCells - 1 && PassCancelled()) break;
      const double va = row0[c], vb = row0[c + 1], vc = row1[c + 1], vd = row1[c];
      const double x0 = c - centerX;

      if (drawsCells && zMin <= va && va <= zMax && zMin <= vb && vb <= zMax && zMin <= vc &&
          vc <= zMax && zMin <= vd && vd <= zMax) {
        const double x1 = x0 + 1;
        const double za = (va - centerZ) * zScale;
        const double zb = (vb - centerZ) * zScale;
        const double zc = (vc - centerZ) * zScale;
        const double zd = (vd - centerZ) * zScale;
        // Rotated, unscaled X and Y of the corners; the page points are their scaled truncation.
        CPoint pts[5];
        double Xa, Ya, Xd, Yd;
        if (havePrev && x0 == prevX1) {
          Xa = prevXb, Ya = prevYb, pts[0] = prevPb;
          Xd = prevXc, Yd = prevYc, pts[3] = prevPc;
        } else {
          Xa = R[0] * x0 - R[1] * za + R[2] * y0, Ya = R[3] * x0 + R[4] * za + R[5] * y0;
          Xd = R[0] * x0 - R[1] * zd + R[2] * y1, Yd = R[3] * x0 + R[4] * zd + R[5] * y1;
          pts[0] = CPoint(TruncToInt(scale * Xa), TruncToInt(scale * Ya));
          pts[3] = CPoint(TruncToInt(scale * Xd), TruncToInt(scale * Yd));
        }
        const double Xb = R[0] * x1 - R[1] * zb + R[2] * y0, Yb = R[3] * x1 + R[4] * zb + R[5] * y0;
        const double Xc = R[0] * x1 - R[1] * zc + R[2] * y1, Yc = R[3] * x1 + R[4] * zc + R[5] * y1;
        pts[1] = CPoint(TruncToInt(scale * Xb), TruncToInt(scale * Yb));
        pts[2] = CPoint(TruncToInt(scale * Xc), TruncToInt(scale * Yc));
        havePrev = true;
        prevX1 = x1, prevXb = Xb, prevYb = Yb, prevXc = Xc, prevYc = Yc;
        prevPb = pts[1], prevPc = pts[2];

        if (style == FILL_NONE) {
          pts[4] = pts[0];
          pDC->Polyline(pts, 5);
        } else if (style == FILL_BACKGROUND) {
          pDC->Polygon(pts, 4);
        } else {
          bool draw = true;
          COLORREF cr = 0;
          if (style == FILL_FULLCOLOR) {
            const double mean = (va + vb + vc + vd) * 0.25;
            cr = ramp[TableIndex((mean - zMin) * kFill, kColorRampSize)];
          } else {
            // Flat shading from corners a, c and d: the cosine between the cell's normal and
            // the depth axis picks the grey; cells seen from behind are left out.
            const double Da = R[6] * x0 + R[7] * za + R[8] * y0;
            const double Dc = R[6] * x1 + R[7] * zc + R[8] * y1;
            const double Dd = R[6] * x0 + R[7] * zd + R[8] * y1;
            const double e1X = Xa - Xc, e1Y = Ya - Yc, e1D = Da - Dc;
            const double e2X = Xc - Xd, e2Y = Yc - Yd, e2D = Dc - Dd;
            const double nX = e1D * e2Y - e2D * e1Y;
            const double nY = e2D * e1X - e1D * e2X;
            const double nD = e1Y * e2X - e2Y * e1X;
            const double s = nD / std::sqrt(nX * nX + nY * nY + nD * nD);
            if (s < 0 || s != s) {
              draw = false;
            } else {
              cr = grey[TableIndex(255 * s, kGreyRampSize)];
            }
          }
          if (draw) {
            CBrush fillBrush(cr);
            CBrush* pPrevBrush = pDC->SelectObject(&fillBrush);
            if (border) {
              pDC->Polygon(pts, 4);
              pDC->SelectObject(pPrevBrush);
            } else {
              CPen fillPen(PS_SOLID, 0, cr);
              CPen* pPrevPen = pDC->SelectObject(&fillPen);
              pDC->Polygon(pts, 4);
              pDC->SelectObject(pPrevPen);
              pDC->SelectObject(pPrevBrush);
              fillPen.DeleteObject();
            }
            fillBrush.DeleteObject();
          }
        }
      } else {
        havePrev = false;
      }

      if (contours) DrawCellContours(pDC, MeshCell{va, vb, vc, vd, x0, y0}, pass);
    }
  }

  pDC->SelectObject(pOldPen);
  pDC->SelectObject(pOldBrush);
  meshPen.DeleteObject();
  backBrush.DeleteObject();
  contourPen.DeleteObject();
}

void CVorlView::DrawCellContours(CDC* pDC, const MeshCell& cell, const ContourPass& pass) {
  if (!(m_dContourPitch > 0)) return;
  CPen* pPrevPen = nullptr;
  if (!m_bContourColor) pPrevPen = pDC->SelectObject(pass.pContourPen);

  const double va = cell.va, vb = cell.vb, vc = cell.vc, vd = cell.vd;
  // A level crosses an edge of the cell only when it lies at or above the lowest corner and
  // below the highest (a corner that is not a number never counts as at or below a level), so
  // only the levels in that span are visited.
  double lo, hi;
  // A corner that is not a number: no upper end of the span.
  const bool unbounded = (va != va) | (vb != vb) | (vc != vc) | (vd != vd);
  if (!unbounded) {
    const double lo1 = vb < va ? vb : va, lo2 = vd < vc ? vd : vc;
    const double hi1 = vb > va ? vb : va, hi2 = vd > vc ? vd : vc;
    lo = lo2 < lo1 ? lo2 : lo1;
    hi = hi2 > hi1 ? hi2 : hi1;
  } else {
    lo = INFINITY, hi = -INFINITY;
    for (double v : {va, vb, vc, vd}) {
      if (v != v) continue;
      if (v < lo) lo = v;
      if (v > hi) hi = v;
    }
  }
  const double* levels = pass.pLevels;
  const double* end = levels + pass.nLevels;
  const double* it = end;
  if (lo <= hi) {
    // The levels are nearly evenly spaced: start at the estimate of the first level at or
    // above lo and walk a few steps; search the whole sequence when that does not settle.
    const std::size_t n = pass.nLevels;
    std::size_t i = std::size_t(TableIndex((lo - pass.dFirst) * pass.dInvPitch, int(n) + 1));
    int steps = 0;
    while (i > 0 && levels[i - 1] >= lo && ++steps < 8) --i;
    while (i < n && levels[i] < lo && ++steps < 8) ++i;
    if (steps >= 8 || (i > 0 && levels[i - 1] >= lo) || (i < n && levels[i] < lo))
      it = std::lower_bound(levels, end, lo);
    else
      it = levels + i;
  }

  if (it == end || !(unbounded || *it < hi)) {
    if (pPrevPen) pDC->SelectObject(pPrevPen);
    return;
  }

  const double yScale = m_dYScale, centerZ = m_dCenterZ, zScale = m_dZScale;
  const double x0 = cell.x0, y0 = cell.y0;
  const double x1 = x0 + 1;
  const double y1 = y0 - yScale;
  for (; it != end && (unbounded || *it < hi); ++it) {
    const double L = *it;
    const bool ga = L >= va, gb = L >= vb, gc = L >= vc, gd = L >= vd;
    if (ga == gb && gb == gc && gc == gd) continue;
    const double dz = (L - centerZ) * zScale;
    CPoint pts[5];
    int n = 0;
    if (ga != gb) {
      const double t = (L - va) / (vb - va);
      pts[n++] = Project(x0 + t, y0, dz);
    }
    if (gb != gc) {
      const double t = (L - vb) / (vc - vb);
      pts[n++] = Project(x1, y0 - t * yScale, dz);
    }
    if (gc != gd) {
      const double t = (L - vc) / (vd - vc);
      pts[n++] = Project(x1 - t, y1, dz);
    }
    if (gd != ga) {
      const double t = (L - vd) / (va - vd);
      pts[n++] = Project(x0, y1 + t * yScale, dz);
    }
    if (n < 2) continue;
    if (n == 4) pts[n++] = pts[0];
    if (m_bContourColor) {
      CPen pen(PS_SOLID, 0, pass.pRamp[TableIndex((L - pass.dFirst) * pass.dKColor, kColorRampSize)]);
      CPen* pOld = pDC->SelectObject(&pen);
      pDC->Polyline(pts, n);
      pDC->SelectObject(pOld);
      pen.DeleteObject();
    } else {
      pDC->Polyline(pts, n);
    }
  }

  if (pPrevPen) pDC->SelectObject(pPrevPen);
}
