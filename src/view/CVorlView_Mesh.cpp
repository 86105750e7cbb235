// The surface mesh, cell by cell in grid order, with the contour lines of every cell.
//
// The pass reads top-down:
//   DrawMesh          pens, ramps and contour levels of the pass; its parts in order, which the
//                     raster back-end may draw in parallel
//   VisibleCells      the cells of the visible range, every k-th row and column of it while a
//                     rotation drag draws reduced pictures
//   SplitIntoParts    the cells cut into parts of whole or partial rows
//   DrawMeshPart      the runs of rows of one part, asking at each whether to stop
//   DrawMeshRow       the cells of one row: the figure and fill of a cell, then its contours;
//                     a cell with a missing corner is a hole
//   CornerCache       a cell's projected corners; b and c are kept as the next cell's a and d
//   FillCell          the cell's fill by style: outline, background, colour of the mean, shading
//   DrawCellContours  the contour step: the levels that cross the cell, each by DrawLevelLine
#include <algorithm>
#include <atomic>
#include <cmath>

#include "doc/CVorlDoc.h"
#include "res/Convert.h"
#include "view/CVorlView.h"
#include "view/ColorRamp.h"

using MeshCell = CVorlView::MeshCell;
using ContourPass = CVorlView::ContourPass;

namespace {

// A cell ready to fill: its offsets, stretched heights and projected corners a, b, c, d.
struct CellFigure {
  double x0, x1, y0, y1;
  double za, zb, zc, zd;
  double X[4], Y[4];  // rotated, unscaled X and Y of the corners
  CPoint pts[5];      // their scaled truncation; pts[4] closes an outline
};

// Projection of the corners of the cells of one row. Corners b and c of a drawn cell are
// corners a and d of the next one whenever its x0 equals this x1 exactly (the same inputs give
// the same projection): they are kept rather than projected again.
class CornerCache {
 public:
  CornerCache(const double* R, double scale) : m_scale(scale) { std::copy(R, R + 9, m_R); }
  const double* Rotation() const { return m_R; }
  double Scale() const { return m_scale; }
  // The next cell starts a new chain: a row begins, or a cell was left out.
  void Forget() { m_bHave = false; }
  void Project(CellFigure* f);
  // The four corners of a cell that is not drawn, leaving the kept corners alone.
  void ProjectUncached(CellFigure* f) const {
    Corner(f, 0, f->x0, f->za, f->y0);
    Corner(f, 1, f->x1, f->zb, f->y0);
    Corner(f, 2, f->x1, f->zc, f->y1);
    Corner(f, 3, f->x0, f->zd, f->y1);
  }

 private:
  void Corner(CellFigure* f, int i, double x, double z, double y) const {
    const double* R = m_R;
    f->X[i] = R[0] * x - R[1] * z + R[2] * y;
    f->Y[i] = R[3] * x + R[4] * z + R[5] * y;
    f->pts[i] = CPoint(TruncToInt(m_scale * f->X[i]), TruncToInt(m_scale * f->Y[i]));
  }

  double m_R[9];
  double m_scale;
  bool m_bHave = false;
  double m_x1 = 0, m_Xb = 0, m_Yb = 0, m_Xc = 0, m_Yc = 0;
  CPoint m_pb, m_pc;
};

// What the fill step needs of the whole pass.
struct MeshFill {
  int style;               // FILL_NONE ... FILL_FLATSHADING
  bool border;             // cells outlined in the foreground colour
  double zMin, zMax;       // cells with a corner outside are left out
  double kFill;            // colour factor 1023 / (zMax - zMin)
  const COLORREF* ramp;    // kColorRampSize entries
  const COLORREF* grey;    // kGreyRampSize entries
  bool DrawsCells() const {
    return (style == FILL_NONE && border) || style == FILL_BACKGROUND ||
           style == FILL_FULLCOLOR || style == FILL_FLATSHADING;
  }
  bool Covers(const MeshCell& c) const {
    return zMin <= c.va && c.va <= zMax && zMin <= c.vb && c.vb <= zMax && zMin <= c.vc &&
           c.vc <= zMax && zMin <= c.vd && c.vd <= zMax;
  }
};

// The cells of the visible range; a range reaching beyond the grid is cut to it. A stride k
// above 1 takes every k-th row and column from the first, and the last row and column: the
// last cell of a row or column may then span fewer than k.
struct MeshGrid {
  const double* data;
  std::int32_t cols;
  std::int32_t rBegin, rEnd, cBegin, cEnd;  // cells [rBegin, rEnd) x [cBegin, cEnd)
  std::int32_t stride;
  // The row or column after i (below end) that the pass takes.
  std::int32_t Next(std::int32_t i, std::int32_t end) const {
    return end - i > stride ? i + stride : end;
  }
};

// Everything one row of the pass needs; set up once by DrawMesh.
struct MeshPass {
  MeshGrid grid;
  MeshFill fill;
  ContourPass contours;
  bool drawsCells, drawsContours;
  bool hasHoles;  // the grid has missing cells (NaN); a text grid never has
  double centerX, centerY, centerZ, yScale, zScale;
  // On the raster back-end, where figures that provably draw no pixel are left out.
  bool skipInvisible;
};

// Figures (cells and their contour lines) per part of the pass: enough to outweigh handing a
// part to a thread, few enough to keep a part's recorded figures small. A pass of at least
// kFinerFrom such parts is cut into kMinParts smaller ones instead, so that the threads, taking
// parts one after another, run out of work at nearly the same time.
constexpr double kFiguresPerPart = 16384;
constexpr std::int64_t kMinCellsPerPart = 16;
constexpr std::size_t kFinerFrom = 4;
constexpr std::int64_t kMinParts = 256;

// The pass's cells, every k-th row and column, in grid order, cut into parts of perPart cells:
// runs of whole or partial rows that a part draws as one loop over all cells would.
struct MeshParts {
  std::int64_t k = 1, cols = 0, cells = 0, perPart = 1;
  std::size_t count = 0;
};

MeshGrid VisibleCells(const CVorlView& view);
MeshParts SplitIntoParts(const MeshPass& pass);
void DrawMeshPart(CDC* pDC, CVorlView& view, const MeshPass& pass, const MeshParts& parts,
                  std::size_t part, std::atomic<std::int64_t>* pCellsDone);
template <bool kHoles>
void DrawMeshRow(CDC* pDC, CVorlView& view, const MeshPass& pass, CornerCache& corners,
                 std::int32_t r, std::int32_t rNext, std::int32_t cFrom, std::int32_t cTo);
double LinesPerCell(const MeshPass& pass);
void FillCell(CDC* pDC, const MeshFill& fill, const MeshCell& cell, CellFigure& f,
              const double* R);
bool CellColour(const MeshFill& fill, const MeshCell& cell, const CellFigure& f, const double* R,
                COLORREF* cr);
void PaintCell(CDC* pDC, const CPoint* pts, COLORREF cr, bool border);
bool OnOnePoint(const CPoint* pts, int n);
bool ContoursOnOnePoint(const CellFigure& f, double scale);

bool HasMissingCorner(const MeshCell& c) {
  return (c.va != c.va) | (c.vb != c.vb) | (c.vc != c.vc) | (c.vd != c.vd);
}

}  // namespace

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

int CVorlView::ReducedGridStride(int nCols, int nRows) {
  const long long a = std::max(nCols - 1LL, 0LL), b = std::max(nRows - 1LL, 0LL);
  auto cells = [a, b](long long k) { return ((a + k - 1) / k) * ((b + k - 1) / k); };
  // ceil(a/k) * ceil(b/k) >= a*b / k^2: no k below the root of a*b / limit can do.
  long long k = std::max(1, TruncToInt(std::sqrt(double(a) * double(b) / double(kMaxReducedCells))));
  while (k > 1 && cells(k - 1) <= kMaxReducedCells) --k;
  while (cells(k) > kMaxReducedCells) ++k;
  return int(k);
}

void CVorlView::DrawMesh(CDC* pDC) {
  CPen meshPen(PS_SOLID, 0, m_bMeshBorder ? m_crFore : m_crBack);
  CPen* pOldPen = pDC->SelectObject(&meshPen);
  CBrush backBrush(m_crBack);
  CBrush* pOldBrush = pDC->SelectObject(&backBrush);
  CPen contourPen(PS_SOLID, 0, m_crContour);

  COLORREF ramp[kColorRampSize];
  COLORREF grey[kGreyRampSize];
  BuildColorRamp(ramp);
  BuildGreyRamp(grey);

  // Members are copied into the pass, so that the drawing calls do not force them to be re-read.
  MeshPass pass{VisibleCells(*this),
                MeshFill{m_nMeshFillStyle, m_bMeshBorder != 0, m_dZMin, m_dZMax,
                         1023 / (m_dZMax - m_dZMin), ramp, grey},
                PrepareContours(ramp, &contourPen),
                false, m_dContourPitch > 0,
                GetDocument() && GetDocument()->m_bHasMissing,
                m_dCenterX, m_dCenterY, m_dCenterZ, m_dYScale, m_dZScale, pDC->IsRaster()};
  pass.drawsCells = pass.fill.DrawsCells();
  pass.contours.bSkipDots = pass.skipInvisible;
  const MeshParts parts = SplitIntoParts(pass);
  std::atomic<std::int64_t> cellsDone{0};
  if (parts.count)
    pDC->DrawParts(parts.count, [&](std::size_t part, CDC* pPartDC) {
      DrawMeshPart(pPartDC, *this, pass, parts, part, &cellsDone);
    });

  pDC->SelectObject(pOldPen);
  pDC->SelectObject(pOldBrush);
  meshPen.DeleteObject();
  backBrush.DeleteObject();
  contourPen.DeleteObject();
}

CVorlView::ContourPass CVorlView::PrepareContours(const COLORREF* ramp, CPen* pContourPen) {
  ContourPass pass;
  pass.pRamp = ramp;
  pass.pContourPen = pContourPen;
  pass.dFirst = m_dContourMin;
  if (m_dZMin > pass.dFirst) pass.dFirst = m_dZMin;
  double last = m_dContourMax;
  if (m_dZMax < last) last = m_dZMax;
  pass.dKColor = 1023 / (m_dContourMax - m_dContourMin);
  BuildContourLevels(pass.dFirst, last, m_dContourPitch, &m_vContourLevels);
  pass.dInvPitch = 1 / m_dContourPitch;
  pass.pLevels = m_vContourLevels.data();
  pass.nLevels = m_vContourLevels.size();
  return pass;
}

namespace {

MeshGrid VisibleCells(const CVorlView& view) {
  const CVorlDoc* pDoc = view.GetDocument();
  const double* data = pDoc ? pDoc->m_pData : nullptr;
  const std::int32_t cols = data ? pDoc->m_nCols : 0;
  const std::int32_t rows = data ? pDoc->m_nRows : 0;
  MeshGrid g{data, cols,
             std::max<std::int32_t>(view.m_nRowMin, 0),
             std::min<std::int32_t>(view.m_nRowMax, rows - 1),
             std::max<std::int32_t>(view.m_nColMin, 0),
             std::min<std::int32_t>(view.m_nColMax, cols - 1),
             1};
  if (view.m_bReducedGrid && g.rBegin < g.rEnd && g.cBegin < g.cEnd)
    g.stride = CVorlView::ReducedGridStride(g.cEnd - g.cBegin + 1, g.rEnd - g.rBegin + 1);
  return g;
}

// The more contour lines a cell has, the fewer cells to a part, so that a part's recorded
// figures stay small.
MeshParts SplitIntoParts(const MeshPass& pass) {
  const MeshGrid& g = pass.grid;
  MeshParts p;
  if (g.rEnd <= g.rBegin || g.cEnd <= g.cBegin) return p;
  p.k = g.stride;
  const std::int64_t rows = (std::int64_t(g.rEnd) - g.rBegin + p.k - 1) / p.k;
  p.cols = (std::int64_t(g.cEnd) - g.cBegin + p.k - 1) / p.k;
  p.cells = rows * p.cols;
  p.perPart = std::max<std::int64_t>(kMinCellsPerPart,
                                     std::int64_t(kFiguresPerPart / (1 + LinesPerCell(pass))));
  p.count = std::size_t((p.cells + p.perPart - 1) / p.perPart);
  if (p.count >= kFinerFrom && p.count < std::size_t(kMinParts)) {
    p.perPart = std::max<std::int64_t>(kMinCellsPerPart, (p.cells + kMinParts - 1) / kMinParts);
    p.count = std::size_t((p.cells + p.perPart - 1) / p.perPart);
  }
  return p;
}

// One part: its runs of rows in order, each as DrawMeshRow draws it.
void DrawMeshPart(CDC* pDC, CVorlView& view, const MeshPass& pass, const MeshParts& parts,
                  std::size_t part, std::atomic<std::int64_t>* pCellsDone) {
  const MeshGrid& g = pass.grid;
  const std::int64_t k = parts.k, cols = parts.cols;
  CornerCache corners(view.m_dRot, view.m_dScale);
  const std::int64_t end =
      std::min<std::int64_t>((std::int64_t(part) + 1) * parts.perPart, parts.cells);
  for (std::int64_t i = std::int64_t(part) * parts.perPart, next; i < end; i = next) {
    // A screen pass may be stopped: asked at each run of a row, and within it by DrawMeshRow.
    view.PassProgress(pCellsDone->load(std::memory_order_relaxed), parts.cells);
    if (view.PassCancelled()) break;
    const std::int64_t row = i / cols, j0 = i % cols, j1 = std::min(cols, j0 + (end - i));
    next = i + (j1 - j0);
    const std::int32_t r = std::int32_t(g.rBegin + row * k);
    const std::int32_t rNext = g.Next(r, g.rEnd);
    const std::int32_t c0 = std::int32_t(g.cBegin + j0 * k);
    const std::int32_t c1 = j1 == cols ? g.cEnd : std::int32_t(g.cBegin + j1 * k);
    // Only a grid with missing cells takes the row steps that look for them.
    if (pass.hasHoles)
      DrawMeshRow<true>(pDC, view, pass, corners, r, rNext, c0, c1);
    else
      DrawMeshRow<false>(pDC, view, pass, corners, r, rNext, c0, c1);
    pCellsDone->fetch_add(j1 - j0, std::memory_order_relaxed);
  }
}

// Row r down to row rNext: each cell's corners a (r, c), b (r, c'), c (rNext, c'), d (rNext, c),
// c' the column the pass takes after c. With kHoles a cell with a missing corner is left out.
template <bool kHoles>
void DrawMeshRow(CDC* pDC, CVorlView& view, const MeshPass& pass, CornerCache& corners,
                 std::int32_t r, std::int32_t rNext, std::int32_t cFrom, std::int32_t cTo) {
  const MeshGrid& g = pass.grid;
  const double* row0 = g.data + std::size_t(r) * std::size_t(g.cols);
  const double* row1 = g.data + std::size_t(rNext) * std::size_t(g.cols);
  const double h = rNext - r;
  const double y0 = (pass.centerY - r) * pass.yScale;
  const double y1 = y0 - h * pass.yScale;
  corners.Forget();
  const double zC = pass.centerZ, zS = pass.zScale;
  constexpr std::int32_t kCancelCells = 16;  // cells between two questions whether to stop
  const double* firstLevel = nullptr;  // neighbouring cells mostly share their first level
  for (std::int32_t c = cFrom, cNext; c < cTo; c = cNext) {
    if ((c - g.cBegin) % kCancelCells == kCancelCells - 1 && view.PassCancelled()) return;
    cNext = g.Next(c, g.cEnd);
    const double w = cNext - c;
    const MeshCell cell{row0[c], row0[cNext], row1[cNext], row1[c], c - pass.centerX, y0, w, h};
    // A cell with a missing corner is not drawn at all: no outline, fill or contour segment.
    if (kHoles && HasMissingCorner(cell)) {
      corners.Forget();
      continue;
    }
    // The corners are left unset until projected: every use follows a projection.
    CellFigure f;
    f.x0 = cell.x0, f.x1 = cell.x0 + w, f.y0 = y0, f.y1 = y1;
    f.za = (cell.va - zC) * zS, f.zb = (cell.vb - zC) * zS, f.zc = (cell.vc - zC) * zS;
    f.zd = (cell.vd - zC) * zS;
    bool projected = false;
    if (pass.drawsCells && pass.fill.Covers(cell)) {
      corners.Project(&f);
      projected = true;
      if (!(pass.skipInvisible && OnOnePoint(f.pts, 4)))
        FillCell(pDC, pass.fill, cell, f, corners.Rotation());
    } else {
      corners.Forget();
    }
    if (!pass.drawsContours) continue;
    if (pass.skipInvisible) {
      view.DrawCellContoursUnless(pDC, cell, pass.contours, [&] {
        if (!projected) corners.ProjectUncached(&f);
        return ContoursOnOnePoint(f, corners.Scale());
      }, &firstLevel);
    } else {
      view.DrawCellContours(pDC, cell, pass.contours);
    }
  }
}

bool OnOnePoint(const CPoint* pts, int n) {
  for (int i = 1; i < n; ++i)
    if (pts[i] != pts[0]) return false;
  return true;
}

// Every contour point of a cell lies on one of its edges, at a height between those of the
// edge's ends, so its projection lies between the projections of the corners. When all four
// corners, widened by far more than the rounding of the projection, truncate to one logical
// point, so does every contour point of the cell: its lines draw nothing on the raster
// back-end. A corner that is not a finite number never passes.
bool ContoursOnOnePoint(const CellFigure& f, double scale) {
  double zMax = 0;
  for (double z : {f.za, f.zb, f.zc, f.zd}) zMax = std::max(zMax, std::fabs(z));
  const double margin =
      1e-9 * (1 + std::fabs(scale) * (std::fabs(f.x0) + std::fabs(f.x1) + std::fabs(f.y0) +
                                      std::fabs(f.y1) + zMax));
  for (const double* V : {f.X, f.Y}) {
    double lo = scale * V[0], hi = lo;
    for (int i = 1; i < 4; ++i) {
      const double v = scale * V[i];
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
    if (!(std::isfinite(lo) && std::isfinite(hi) && std::isfinite(margin))) return false;
    if (TruncToInt(lo - margin) != TruncToInt(hi + margin)) return false;
  }
  return true;
}

// The contour lines a cell of the pass crosses, on average over a lattice of sample cells.
double LinesPerCell(const MeshPass& pass) {
  const ContourPass& cp = pass.contours;
  if (!pass.drawsContours || cp.nLevels == 0) return 0;
  const MeshGrid& g = pass.grid;
  constexpr int kSamples = 16;  // a side of the lattice
  double sum = 0;
  int count = 0;
  for (int i = 0; i < kSamples; ++i)
    for (int j = 0; j < kSamples; ++j) {
      const std::int32_t r = g.rBegin + std::int32_t((std::int64_t(g.rEnd) - 1 - g.rBegin) * i / (kSamples - 1));
      const std::int32_t c = g.cBegin + std::int32_t((std::int64_t(g.cEnd) - 1 - g.cBegin) * j / (kSamples - 1));
      const double* row0 = g.data + std::size_t(r) * std::size_t(g.cols);
      const double* row1 = g.data + std::size_t(g.Next(r, g.rEnd)) * std::size_t(g.cols);
      const std::int32_t cNext = g.Next(c, g.cEnd);
      const double v[4] = {row0[c], row0[cNext], row1[cNext], row1[c]};
      const double lo = std::min(std::min(v[0], v[1]), std::min(v[2], v[3]));
      const double hi = std::max(std::max(v[0], v[1]), std::max(v[2], v[3]));
      const double lines = (hi - lo) * cp.dInvPitch;
      if (std::isfinite(lines)) sum += std::min(lines, double(cp.nLevels));
      ++count;
    }
  return sum / count;
}

void CornerCache::Project(CellFigure* f) {
  if (m_bHave && f->x0 == m_x1) {
    f->X[0] = m_Xb, f->Y[0] = m_Yb, f->pts[0] = m_pb;
    f->X[3] = m_Xc, f->Y[3] = m_Yc, f->pts[3] = m_pc;
  } else {
    Corner(f, 0, f->x0, f->za, f->y0);
    Corner(f, 3, f->x0, f->zd, f->y1);
  }
  Corner(f, 1, f->x1, f->zb, f->y0);
  Corner(f, 2, f->x1, f->zc, f->y1);
  m_bHave = true;
  m_x1 = f->x1;
  m_Xb = f->X[1], m_Yb = f->Y[1], m_pb = f->pts[1];
  m_Xc = f->X[2], m_Yc = f->Y[2], m_pc = f->pts[2];
}

void FillCell(CDC* pDC, const MeshFill& fill, const MeshCell& cell, CellFigure& f,
              const double* R) {
  if (fill.style == FILL_NONE) {
    f.pts[4] = f.pts[0];
    pDC->Polyline(f.pts, 5);
  } else if (fill.style == FILL_BACKGROUND) {
    pDC->Polygon(f.pts, 4);
  } else {
    COLORREF cr = 0;
    if (CellColour(fill, cell, f, R, &cr)) PaintCell(pDC, f.pts, cr, fill.border);
  }
}

// The colour of a filled cell; false for a shaded cell seen from behind, which is left out.
bool CellColour(const MeshFill& fill, const MeshCell& cell, const CellFigure& f, const double* R,
                COLORREF* cr) {
  if (fill.style == FILL_FULLCOLOR) {
    const double mean = (cell.va + cell.vb + cell.vc + cell.vd) * 0.25;
    *cr = fill.ramp[TableIndex((mean - fill.zMin) * fill.kFill, kColorRampSize)];
    return true;
  }
  // Flat shading from corners a, c and d: the cosine between the cell's normal and the depth
  // axis picks the grey.
  const double Da = R[6] * f.x0 + R[7] * f.za + R[8] * f.y0;
  const double Dc = R[6] * f.x1 + R[7] * f.zc + R[8] * f.y1;
  const double Dd = R[6] * f.x0 + R[7] * f.zd + R[8] * f.y1;
  const double e1X = f.X[0] - f.X[2], e1Y = f.Y[0] - f.Y[2], e1D = Da - Dc;
  const double e2X = f.X[2] - f.X[3], e2Y = f.Y[2] - f.Y[3], e2D = Dc - Dd;
  const double nX = e1D * e2Y - e2D * e1Y;
  const double nY = e2D * e1X - e1D * e2X;
  const double nD = e1Y * e2X - e2Y * e1X;
  const double s = nD / std::sqrt(nX * nX + nY * nY + nD * nD);
  if (s < 0 || s != s) return false;
  *cr = fill.grey[TableIndex(255 * s, kGreyRampSize)];
  return true;
}

// A cell filled with cr, outlined by the mesh pen with a border and in cr without one.
void PaintCell(CDC* pDC, const CPoint* pts, COLORREF cr, bool border) {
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

}  // namespace

namespace {

// The span of levels that can cross a cell: a level crosses an edge only when it lies at or
// above the lowest corner and below the highest; a corner that is not a number never counts as
// at or below a level, and leaves the span without an upper end.
struct LevelSpan {
  double lo, hi;
  bool unbounded;
};

LevelSpan SpanOf(const MeshCell& cell) {
  const double va = cell.va, vb = cell.vb, vc = cell.vc, vd = cell.vd;
  LevelSpan s;
  s.unbounded = (va != va) | (vb != vb) | (vc != vc) | (vd != vd);
  if (!s.unbounded) {
    const double lo1 = vb < va ? vb : va, lo2 = vd < vc ? vd : vc;
    const double hi1 = vb > va ? vb : va, hi2 = vd > vc ? vd : vc;
    s.lo = lo2 < lo1 ? lo2 : lo1;
    s.hi = hi2 > hi1 ? hi2 : hi1;
  } else {
    s.lo = INFINITY, s.hi = -INFINITY;
    for (double v : {va, vb, vc, vd}) {
      if (v != v) continue;
      if (v < s.lo) s.lo = v;
      if (v > s.hi) s.hi = v;
    }
  }
  return s;
}

// The first level at or above lo, or the end of the levels. hint, when not null, is tried
// first: the levels ascend strictly, so it is the answer when it lies at or above lo and the
// level before it below.
const double* FirstLevelAtOrAbove(const ContourPass& pass, double lo, const double* hint) {
  const double* levels = pass.pLevels;
  const double* end = levels + pass.nLevels;
  if (hint && (hint == end || *hint >= lo) && (hint == levels || hint[-1] < lo)) return hint;
  // The levels are nearly evenly spaced: start at the estimate of the first level at or above
  // lo and walk a few steps; search the whole sequence when that does not settle.
  const std::size_t n = pass.nLevels;
  std::size_t i = std::size_t(TableIndex((lo - pass.dFirst) * pass.dInvPitch, int(n) + 1));
  int steps = 0;
  while (i > 0 && levels[i - 1] >= lo && ++steps < 8) --i;
  while (i < n && levels[i] < lo && ++steps < 8) ++i;
  if (steps >= 8 || (i > 0 && levels[i - 1] >= lo) || (i < n && levels[i] < lo))
    return std::lower_bound(levels, end, lo);
  return levels + i;
}

}  // namespace

template <class AllDots>
void CVorlView::DrawCellContoursUnless(CDC* pDC, const MeshCell& cell, const ContourPass& pass,
                                       AllDots&& allDots, const double** pFirst) {
  if (!(m_dContourPitch > 0)) return;
  const LevelSpan span = SpanOf(cell);
  const double* end = pass.pLevels + pass.nLevels;
  const double* it = end;
  if (span.lo <= span.hi) {
    it = FirstLevelAtOrAbove(pass, span.lo, pFirst ? *pFirst : nullptr);
    if (pFirst) *pFirst = it;
  }
  const bool any = it != end && (span.unbounded || *it < span.hi);
  if (pass.bSkipDots && (!any || allDots())) return;
  CPen* pPrevPen = nullptr;
  if (!m_bContourColor) pPrevPen = pDC->SelectObject(pass.pContourPen);
  for (; it != end && (span.unbounded || *it < span.hi); ++it) DrawLevelLine(pDC, cell, *it, pass);
  if (pPrevPen) pDC->SelectObject(pPrevPen);
}

void CVorlView::DrawCellContours(CDC* pDC, const MeshCell& cell, const ContourPass& pass) {
  DrawCellContoursUnless(pDC, cell, pass, [] { return false; });
}

// The line of level L through the cell: where L crosses its edges a-b, b-c, c-d and d-a, at
// the height of L; four crossings close the figure.
void CVorlView::DrawLevelLine(CDC* pDC, const MeshCell& cell, double L, const ContourPass& pass) {
  const double va = cell.va, vb = cell.vb, vc = cell.vc, vd = cell.vd;
  const bool ga = L >= va, gb = L >= vb, gc = L >= vc, gd = L >= vd;
  if (ga == gb && gb == gc && gc == gd) return;
  // The cell's width and height; for a cell of one step (w = h = 1) the products below are
  // exact, so the points are those of the formula without them.
  const double w = cell.w, dy = cell.h * m_dYScale;
  const double x0 = cell.x0, y0 = cell.y0;
  const double x1 = x0 + w;
  const double y1 = y0 - dy;
  const double dz = (L - m_dCenterZ) * m_dZScale;
  CPoint pts[5];
  int n = 0;
  if (ga != gb) pts[n++] = Project(x0 + (L - va) / (vb - va) * w, y0, dz);
  if (gb != gc) pts[n++] = Project(x1, y0 - (L - vb) / (vc - vb) * dy, dz);
  if (gc != gd) pts[n++] = Project(x1 - (L - vc) / (vd - vc) * w, y1, dz);
  if (gd != ga) pts[n++] = Project(x0, y1 + (L - vd) / (va - vd) * dy, dz);
  if (n < 2) return;
  if (n == 4) pts[n++] = pts[0];
  if (pass.bSkipDots && OnOnePoint(pts, n)) return;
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
