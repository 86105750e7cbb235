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
//   RunCorners        the projected corners of a run of cells, a grid row at a time; each
//                     grid point projected once where neighbouring cells share it
//   RunColours        the colours of a run's cells: colour of the mean, or shading
//   CellBatch         the figures of a run's cells by fill style, drawn a batch at a time
//   DrawCellContours  the contour step: the levels that cross the cell, each by DrawLevelLine
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "doc/CVorlDoc.h"
#include "res/Convert.h"
#include "view/CVorlView.h"
#include "view/ColorRamp.h"

using MeshCell = CVorlView::MeshCell;
using ContourPass = CVorlView::ContourPass;

namespace {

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
};

// The lowest and highest corner value of a cell; a corner that is not a number leaves the span
// without an upper end (unbounded), and lo and hi are then those of the other corners.
struct LevelSpan {
  double lo, hi;
  bool unbounded;
};
// The span of levels that can cross a cell: a level crosses an edge only when it lies at or
// above the lowest corner and below the highest; a corner that is not a number never counts as
// at or below a level, and leaves the span without an upper end.
LevelSpan SpanWithNaN(const MeshCell& cell);
inline LevelSpan SpanOf(const MeshCell& cell) {
  const double va = cell.va, vb = cell.vb, vc = cell.vc, vd = cell.vd;
  if ((va != va) | (vb != vb) | (vc != vc) | (vd != vd)) return SpanWithNaN(cell);
  const double lo1 = vb < va ? vb : va, lo2 = vd < vc ? vd : vc;
  const double hi1 = vb > va ? vb : va, hi2 = vd > vc ? vd : vc;
  return LevelSpan{lo2 < lo1 ? lo2 : lo1, hi2 > hi1 ? hi2 : hi1, false};
}

// A cell is drawn when each of its four values lies in zMin .. zMax: when none is NaN and its
// span lies within them.
inline bool Covers(const MeshFill& fill, const LevelSpan& span) {
  return !span.unbounded && fill.zMin <= span.lo && span.hi <= fill.zMax;
}

// The first level at or above lo, or the end of the levels. hint, when not null, is tried
// first: the levels ascend strictly, so it is the answer when it lies at or above lo and the
// level before it below.
const double* SearchLevel(const ContourPass& pass, double lo);
inline const double* FirstLevelAtOrAbove(const ContourPass& pass, double lo, const double* hint) {
  const double* levels = pass.pLevels;
  const double* end = levels + pass.nLevels;
  if (hint && (hint == end || *hint >= lo) && (hint == levels || hint[-1] < lo)) return hint;
  return SearchLevel(pass, lo);
}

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
  std::uint64_t serial = 0;  // tells the passes apart, none 0
};

// The cells of a run waiting to be drawn, in order: handed to the device context in one call
// before anything else is drawn (a cell's contour lines) and at the end of the run.
struct CellBatch {
  std::vector<CPoint> pts;  // four per cell
  std::vector<COLORREF> colours;
  std::size_t count = 0;
  // Room for a run of cells, none waiting (a run stopped part-way leaves its cells undrawn).
  void Reserve(std::size_t cells) {
    count = 0;
    if (pts.size() < 4 * cells) pts.resize(4 * cells);
    if (colours.size() < cells) colours.resize(cells);
  }
  void Add(CPoint a, CPoint b, CPoint c, CPoint d, COLORREF cr) {
    CPoint* p = pts.data() + 4 * count;
    p[0] = a, p[1] = b, p[2] = c, p[3] = d;
    colours[count++] = cr;
  }
  // By fill style: outlines, background polygons, or polygons of the cells' colours, outlined
  // by the mesh pen with a border and in the colour without.
  void Flush(CDC* pDC, const MeshFill& fill, bool coloured) {
    if (count)
      pDC->DrawQuads(pts.data(), count, fill.style == FILL_NONE,
                     coloured ? colours.data() : nullptr, !fill.border);
    count = 0;
  }
};

// Projected points of one grid row at one height, at the corner slots of the pass's columns
// (those of slots s0 .. s1 - 1 set); and what the cells need of each point's value: whether
// it lies within the value bounds, and the number of contour levels below it.
struct RowPoints {
  std::vector<double> X, Y, D;  // rotated and unscaled; D, the depth, for flat shading only
  std::vector<CPoint> pts;      // the scaled truncations of X and Y
  std::vector<std::uint8_t> inside;  // zMin <= v <= zMax (not for NaN)
  // The first level at or above v, as an index: the levels below v; -1 for NaN.
  std::vector<std::int32_t> level;
  std::int32_t row = -1;        // the grid row and height projected; -1: none
  double y = 0;
  std::size_t s0 = 0, s1 = 0;
};

// The corners of the cells of a run of a row, projected a grid row at a time. Cell j of the
// pass's columns has its corners a and d in slot Left(j) and b and c in slot Left(j) + 1 of
// the top and bottom rows. Corners b and c of a cell are corners a and d of the next one
// whenever its x1 equals the next x0 exactly (it does for the offsets of whole and half
// columns): the same inputs give the same projection, so one slot serves both. Otherwise every
// cell has its own two slots. The bottom row of a run is the top row of the next run when its
// y0 equals this y1 exactly: what it holds is kept rather than projected again.
//
// A thread keeps one for all the parts it draws (their arrays and, within a pass, the rows
// projected last); Begin sets it up afresh for every new pass.
class RunCorners {
 public:
  void Begin(const MeshPass& pass, const double* R, double scale);
  // The run of the cells cFrom .. cTo of row r down to row rNext, at heights y0 and y1: the
  // values of its corners classed for the figures and contours, and its corners projected for
  // the figures and, on the raster back-end, for the test whether contour lines draw anything.
  // The cells of the run are then j = First() .. First() + Cells() - 1.
  void Start(std::int32_t r, std::int32_t rNext, double y0, double y1, std::int32_t cFrom,
             std::int32_t cTo);
  std::size_t First() const { return m_first; }
  std::size_t Cells() const { return m_nCells; }
  // The column of cell j; of the last cell's successor, cEnd.
  std::int32_t Col(std::size_t j) const { return m_cols[j]; }
  std::size_t Left(std::size_t j) const { return j * m_slotsPerCell; }
  double SlotX(std::size_t slot) const { return m_xs[slot]; }
  const RowPoints& Top() const { return m_top; }
  const RowPoints& Bottom() const { return m_bottom; }
  double Scale() const { return m_scale; }
  std::vector<COLORREF> colours;  // the run's cell colours, set by RunColours
  CellBatch batch;

 private:
  // Classes and (with m_bProject) projects slots s0 .. s1 - 1 of row at height y.
  void PrepareRow(std::int32_t row, double y, std::size_t s0, std::size_t s1,
                  RowPoints* out) const;
  void ValueClasses(const double* v, std::size_t s0, std::size_t s1, RowPoints* out) const;
  // out set for row at height y, slots s0 .. s1 - 1 included.
  void Ensure(std::int32_t row, double y, std::size_t s0, std::size_t s1, RowPoints* out) const;

  const MeshGrid* m_grid = nullptr;
  const MeshPass* m_pass = nullptr;
  std::uint64_t m_serial = 0;  // of the pass set up
  double m_R[9] = {};
  double m_scale = 0, m_centerX = 0, m_centerZ = 0, m_zScale = 0;
  bool m_bDepth = false, m_bClasses = false, m_bProject = false;
  std::size_t m_first = 0, m_nCells = 0, m_slotsPerCell = 1;
  std::vector<std::int32_t> m_cols;     // the pass's cell columns, then cEnd
  std::vector<double> m_x0, m_x1;       // the cells' offsets x0 and x1
  std::vector<double> m_xs;             // each slot's offset x
  std::vector<double> m_R0x, m_R3x, m_R6x;  // R0 x, R3 x and R6 x of each slot
  std::vector<std::int32_t> m_slotCol;  // each slot's grid column
  RowPoints m_top, m_bottom;
};

// Figures (cells and their contour lines) per part of the pass: enough to outweigh handing a
// part to a thread. A pass of at least kFinerFrom such units is cut instead into about kParts
// parts, so that the threads, taking parts one after another, run out of work at nearly the
// same time; but none shorter than kMinRowsPerPart rows, as a part projects its first row
// afresh, nor longer than kMaxUnitsPerPart units, so that its recorded figures stay small.
constexpr double kFiguresPerPart = 16384;
constexpr std::int64_t kMinCellsPerPart = 16;
constexpr std::size_t kFinerFrom = 4;
constexpr std::int64_t kParts = 256;
constexpr std::int64_t kMinRowsPerPart = 16;
constexpr std::int64_t kMaxUnitsPerPart = 4;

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
void DrawMeshRow(CDC* pDC, CVorlView& view, const MeshPass& pass, RunCorners& corners,
                 std::int32_t r, std::int32_t rNext, std::int32_t cFrom, std::int32_t cTo);
double LinesPerCell(const MeshPass& pass);
// The colour of a cell that is not drawn: a shaded cell seen from behind.
constexpr COLORREF kNotDrawn = 0xFFFFFFFFu;
void RunColours(const MeshFill& fill, const RunCorners& corners, const double* row0,
                const double* row1, std::vector<COLORREF>* colours);
bool OnOnePoint(const CPoint* pts, int n);
bool ContoursOnOnePoint(const MeshCell& cell, const RunCorners& corners, std::size_t left,
                        double zC, double zS);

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
  static std::atomic<std::uint64_t> passes{0};
  pass.serial = passes.fetch_add(1, std::memory_order_relaxed) + 1;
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
  if (p.count >= kFinerFrom) {
    const std::int64_t shared = std::max((p.cells + kParts - 1) / kParts, kMinRowsPerPart * p.cols);
    p.perPart = std::max(kMinCellsPerPart, std::min(shared, kMaxUnitsPerPart * p.perPart));
    p.count = std::size_t((p.cells + p.perPart - 1) / p.perPart);
  }
  return p;
}

// One part: its runs of rows in order, each as DrawMeshRow draws it.
void DrawMeshPart(CDC* pDC, CVorlView& view, const MeshPass& pass, const MeshParts& parts,
                  std::size_t part, std::atomic<std::int64_t>* pCellsDone) {
  const MeshGrid& g = pass.grid;
  const std::int64_t k = parts.k, cols = parts.cols;
  thread_local RunCorners corners;
  corners.Begin(pass, view.m_dRot, view.m_dScale);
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
void DrawMeshRow(CDC* pDC, CVorlView& view, const MeshPass& pass, RunCorners& corners,
                 std::int32_t r, std::int32_t rNext, std::int32_t cFrom, std::int32_t cTo) {
  const MeshGrid& g = pass.grid;
  const double* row0 = g.data + std::size_t(r) * std::size_t(g.cols);
  const double* row1 = g.data + std::size_t(rNext) * std::size_t(g.cols);
  const double h = rNext - r;
  const double y0 = (pass.centerY - r) * pass.yScale;
  const double y1 = y0 - h * pass.yScale;
  // The corners are projected for the figures, and on the raster back-end for the test whether
  // a cell's contour lines draw anything.
  corners.Start(r, rNext, y0, y1, cFrom, cTo);
  const RowPoints& top = corners.Top();
  const RowPoints& bottom = corners.Bottom();
  // The colours of the run's cells, in one loop ahead of them.
  const bool coloured = pass.drawsCells && (pass.fill.style == FILL_FULLCOLOR ||
                                            pass.fill.style == FILL_FLATSHADING);
  if (coloured) RunColours(pass.fill, corners, row0, row1, &corners.colours);
  CellBatch& batch = corners.batch;
  batch.Reserve(corners.Cells());
  const ContourPass& cp = pass.contours;
  constexpr std::size_t kCancelCells = 16;  // cells between two questions whether to stop
  const std::size_t first = corners.First();
  for (std::size_t j = 0, n = corners.Cells(); j < n; ++j) {
    if (j % kCancelCells == kCancelCells - 1 && view.PassCancelled()) return;
    const std::size_t a = corners.Left(first + j), b = a + 1;
    // Drawn when all four values lie within the bounds (none is NaN).
    if (pass.drawsCells && (top.inside[a] & top.inside[b] & bottom.inside[b] & bottom.inside[a])) {
      const CPoint p0 = top.pts[a], p1 = top.pts[b], p2 = bottom.pts[b], p3 = bottom.pts[a];
      const COLORREF cr = coloured ? corners.colours[j] : 0;
      if (cr != kNotDrawn && !(pass.skipInvisible && p1 == p0 && p2 == p0 && p3 == p0))
        batch.Add(p0, p1, p2, p3, cr);
    }
    if (!pass.drawsContours) continue;
    // The levels that cross the cell lie at or above its lowest corner and below its highest:
    // from the lowest corner's first level on, none unless the highest corner has more below it.
    // A NaN corner (level -1) goes the long way.
    const std::int32_t la = top.level[a], lb = top.level[b], lc = bottom.level[b],
                       ld = bottom.level[a];
    if (((la ^ lb) | (la ^ lc) | (la ^ ld)) == 0) continue;
    const std::int32_t lo = std::min(std::min(la, lb), std::min(lc, ld));
    const std::int32_t c = corners.Col(first + j), cNext = corners.Col(first + j + 1);
    const double w = cNext - c;
    const MeshCell cell{row0[c], row0[cNext], row1[cNext], row1[c], c - pass.centerX, y0, w, h};
    // A cell with a missing corner is not drawn at all: no outline, fill or contour segment.
    if (kHoles && HasMissingCorner(cell)) continue;
    const LevelSpan span = SpanOf(cell);
    const double* it = cp.pLevels + cp.nLevels;
    if (lo >= 0)
      it = cp.pLevels + lo;
    else if (span.lo <= span.hi)
      it = SearchLevel(cp, span.lo);
    if (it == cp.pLevels + cp.nLevels || !(span.unbounded || *it < span.hi)) continue;
    if (pass.skipInvisible &&
        ContoursOnOnePoint(cell, corners, a, pass.centerZ, pass.zScale))
      continue;
    batch.Flush(pDC, pass.fill, coloured);
    view.DrawCellLevels(pDC, cell, cp, it, span.hi, span.unbounded);
  }
  batch.Flush(pDC, pass.fill, coloured);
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
bool ContoursOnOnePoint(const MeshCell& cell, const RunCorners& corners, std::size_t left,
                        double zC, double zS) {
  const std::size_t a = left, b = left + 1;
  const RowPoints& top = corners.Top();
  const RowPoints& bottom = corners.Bottom();
  const double X[4] = {top.X[a], top.X[b], bottom.X[b], bottom.X[a]};
  const double Y[4] = {top.Y[a], top.Y[b], bottom.Y[b], bottom.Y[a]};
  const double scale = corners.Scale();
  double zMax = 0;
  for (double v : {cell.va, cell.vb, cell.vc, cell.vd}) zMax = std::max(zMax, std::fabs((v - zC) * zS));
  const double margin =
      1e-9 * (1 + std::fabs(scale) * (std::fabs(cell.x0) + std::fabs(corners.SlotX(b)) +
                                      std::fabs(top.y) + std::fabs(bottom.y) + zMax));
  for (const double* V : {X, Y}) {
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

void RunCorners::Begin(const MeshPass& pass, const double* R, double scale) {
  if (pass.serial == m_serial) return;
  m_serial = pass.serial;
  m_grid = &pass.grid;
  m_pass = &pass;
  std::copy(R, R + 9, m_R);
  m_scale = scale;
  m_centerX = pass.centerX;
  m_centerZ = pass.centerZ;
  m_zScale = pass.zScale;
  m_bDepth = pass.drawsCells && pass.fill.style == FILL_FLATSHADING;
  m_bClasses = pass.drawsCells || pass.drawsContours;
  m_bProject = pass.drawsCells || (pass.drawsContours && pass.skipInvisible);
  // The columns of the pass and the offsets x0 = c - centerX and x1 = x0 + w of every cell,
  // compared bit for bit.
  const MeshGrid& g = pass.grid;
  m_cols.clear();
  for (std::int32_t c = g.cBegin; c < g.cEnd; c = g.Next(c, g.cEnd)) m_cols.push_back(c);
  const std::size_t cells = m_cols.size();
  m_cols.push_back(g.cEnd);
  m_x0.resize(cells);
  m_x1.resize(cells);
  bool shared = true;
  for (std::size_t j = 0; j < cells; ++j) {
    m_x0[j] = m_cols[j] - m_centerX;
    m_x1[j] = m_x0[j] + double(m_cols[j + 1] - m_cols[j]);
    if (j > 0 && std::memcmp(&m_x1[j - 1], &m_x0[j], sizeof(double)) != 0) shared = false;
  }
  m_slotsPerCell = shared ? 1 : 2;
  m_xs.clear();
  m_slotCol.clear();
  for (std::size_t j = 0; j < cells; ++j) {
    m_xs.push_back(m_x0[j]);
    m_slotCol.push_back(m_cols[j]);
    if (!shared || j + 1 == cells) {
      m_xs.push_back(m_x1[j]);
      m_slotCol.push_back(m_cols[j + 1]);
    }
  }
  const std::size_t slots = m_xs.size();
  m_R0x.resize(slots);
  m_R3x.resize(slots);
  m_R6x.resize(slots);
  for (std::size_t i = 0; i < slots; ++i) {
    m_R0x[i] = m_R[0] * m_xs[i];
    m_R3x[i] = m_R[3] * m_xs[i];
    m_R6x[i] = m_R[6] * m_xs[i];
  }
  for (RowPoints* rp : {&m_top, &m_bottom}) {
    rp->row = -1;
    rp->X.resize(slots);
    rp->Y.resize(slots);
    rp->pts.resize(slots);
    rp->inside.resize(slots);
    if (m_bDepth) rp->D.resize(slots);
    if (pass.drawsContours) rp->level.resize(slots);
  }
}

void RunCorners::Start(std::int32_t r, std::int32_t rNext, double y0, double y1,
                       std::int32_t cFrom, std::int32_t cTo) {
  // The run's cells among the pass's: every k-th column from cBegin, the last one ending at cEnd.
  const MeshGrid& g = *m_grid;
  m_first = std::size_t((cFrom - g.cBegin) / g.stride);
  const std::size_t end =
      cTo == g.cEnd ? m_cols.size() - 1 : std::size_t((cTo - g.cBegin) / g.stride);
  m_nCells = end - m_first;
  if (!m_bClasses || m_nCells == 0) return;
  const std::size_t s0 = Left(m_first), s1 = Left(end - 1) + 2;
  auto same = [](double a, double b) { return std::memcmp(&a, &b, sizeof(double)) == 0; };
  if (!(m_top.row == r && same(m_top.y, y0)) && m_bottom.row == r && same(m_bottom.y, y0))
    std::swap(m_top, m_bottom);
  Ensure(r, y0, s0, s1, &m_top);
  Ensure(rNext, y1, s0, s1, &m_bottom);
}

void RunCorners::Ensure(std::int32_t row, double y, std::size_t s0, std::size_t s1,
                        RowPoints* out) const {
  if (out->row == row && std::memcmp(&out->y, &y, sizeof(double)) == 0) {
    // Widened to a range that takes in both.
    if (s0 < out->s0) PrepareRow(row, y, s0, out->s0, out), out->s0 = s0;
    if (s1 > out->s1) PrepareRow(row, y, out->s1, s1, out), out->s1 = s1;
    return;
  }
  PrepareRow(row, y, s0, s1, out);
  out->row = row;
  out->y = y;
  out->s0 = s0;
  out->s1 = s1;
}

// Whether each slot's value lies within the value bounds, and its first contour level at or
// above it: from the level of the slot before when that one still holds (the levels ascend
// strictly), else searched.
void RunCorners::ValueClasses(const double* v, std::size_t s0, std::size_t s1,
                              RowPoints* out) const {
  const std::int32_t* col = m_slotCol.data();
  const double zMin = m_pass->fill.zMin, zMax = m_pass->fill.zMax;
  for (std::size_t i = s0; i < s1; ++i) {
    const double vi = v[col[i]];
    out->inside[i] = zMin <= vi && vi <= zMax;
  }
  if (!m_pass->drawsContours) return;
  const ContourPass& cp = m_pass->contours;
  const double* levels = cp.pLevels;
  const std::int32_t nLevels = std::int32_t(cp.nLevels);
  std::int32_t k = 0;
  for (std::size_t i = s0; i < s1; ++i) {
    const double vi = v[col[i]];
    if (vi != vi) {
      out->level[i] = -1;
      continue;
    }
    if (!((k == nLevels || levels[k] >= vi) && (k == 0 || levels[k - 1] < vi)))
      k = std::int32_t(SearchLevel(cp, vi) - levels);
    out->level[i] = k;
  }
}

// The values of every slot's grid point of the row, classed; and with m_bProject the points at
// height y, by the projection of the page:
// X = R0 x - R1 z + R2 y, Y = R3 x + R4 z + R5 y, truncated after scaling; D = R6 x + R7 z + R8 y.
// The products of x and of y are the same for every point of a slot or of the row.
void RunCorners::PrepareRow(std::int32_t row, double y, std::size_t s0, std::size_t s1,
                            RowPoints* out) const {
  const double* v = m_grid->data + std::size_t(row) * std::size_t(m_grid->cols);
  ValueClasses(v, s0, s1, out);
  if (!m_bProject) return;
  const std::int32_t* col = m_slotCol.data();
  const double *R0x = m_R0x.data(), *R3x = m_R3x.data(), *R6x = m_R6x.data();
  const double R1 = m_R[1], R4 = m_R[4], R7 = m_R[7];
  const double R2y = m_R[2] * y, R5y = m_R[5] * y, R8y = m_R[8] * y;
  const double scale = m_scale, zC = m_centerZ, zS = m_zScale;
  double* X = out->X.data();
  double* Y = out->Y.data();
  CPoint* pts = out->pts.data();
  if (m_bDepth) {
    double* D = out->D.data();
    for (std::size_t i = s0; i < s1; ++i) {
      const double z = (v[col[i]] - zC) * zS;
      const double Xi = R0x[i] - R1 * z + R2y, Yi = R3x[i] + R4 * z + R5y;
      X[i] = Xi;
      Y[i] = Yi;
      D[i] = R6x[i] + R7 * z + R8y;
      pts[i] = CPoint(TruncToInt(scale * Xi), TruncToInt(scale * Yi));
    }
    return;
  }
  for (std::size_t i = s0; i < s1; ++i) {
    const double z = (v[col[i]] - zC) * zS;
    const double Xi = R0x[i] - R1 * z + R2y, Yi = R3x[i] + R4 * z + R5y;
    X[i] = Xi;
    Y[i] = Yi;
    pts[i] = CPoint(TruncToInt(scale * Xi), TruncToInt(scale * Yi));
  }
}

// The colour of every cell of the run, full colour or shaded, whether it is drawn or not: one
// loop without calls, so that the divisions and roots of neighbouring cells overlap.
void RunColours(const MeshFill& fill, const RunCorners& corners, const double* row0,
                const double* row1, std::vector<COLORREF>* colours) {
  const std::size_t n = corners.Cells(), first = corners.First();
  colours->resize(n);
  COLORREF* out = colours->data();
  if (fill.style == FILL_FULLCOLOR) {
    for (std::size_t j = 0; j < n; ++j) {
      const std::int32_t c = corners.Col(first + j), cNext = corners.Col(first + j + 1);
      const double mean = (row0[c] + row0[cNext] + row1[cNext] + row1[c]) * 0.25;
      out[j] = fill.ramp[TableIndex((mean - fill.zMin) * fill.kFill, kColorRampSize)];
    }
    return;
  }
  // Flat shading from corners a, c and d: the cosine between the cell's normal and the depth
  // axis picks the grey; a cell seen from behind is left out.
  const RowPoints& top = corners.Top();
  const RowPoints& bottom = corners.Bottom();
  // The normal's depth component nD and its squared length.
  auto normal = [&](std::size_t j, double* pD, double* pLength2) {
    const std::size_t a = corners.Left(first + j), c = a + 1;
    const double Da = top.D[a], Dc = bottom.D[c], Dd = bottom.D[a];
    const double e1X = top.X[a] - bottom.X[c], e1Y = top.Y[a] - bottom.Y[c], e1D = Da - Dc;
    const double e2X = bottom.X[c] - bottom.X[a], e2Y = bottom.Y[c] - bottom.Y[a], e2D = Dc - Dd;
    const double nX = e1D * e2Y - e2D * e1Y;
    const double nY = e2D * e1X - e1D * e2X;
    const double nD = e1Y * e2X - e2Y * e1X;
    *pD = nD;
    *pLength2 = nX * nX + nY * nY + nD * nD;
  };
  auto grey = [&fill](double s) {
    return (s < 0 || s != s) ? kNotDrawn : fill.grey[TableIndex(255 * s, kGreyRampSize)];
  };
  std::size_t j = 0;
#if defined(__SSE2__)
  // Two cells at a time: the packed root and division give each lane what the scalar ones give.
  for (; j + 1 < n; j += 2) {
    double d0, q0, d1, q1;
    normal(j, &d0, &q0);
    normal(j + 1, &d1, &q1);
    double s[2];
    _mm_storeu_pd(s, _mm_div_pd(_mm_set_pd(d1, d0), _mm_sqrt_pd(_mm_set_pd(q1, q0))));
    out[j] = grey(s[0]);
    out[j + 1] = grey(s[1]);
  }
#endif
  for (; j < n; ++j) {
    double d, q;
    normal(j, &d, &q);
    out[j] = grey(d / std::sqrt(q));
  }
}

LevelSpan SpanWithNaN(const MeshCell& cell) {
  LevelSpan s{INFINITY, -INFINITY, true};
  for (double v : {cell.va, cell.vb, cell.vc, cell.vd}) {
    if (v != v) continue;
    if (v < s.lo) s.lo = v;
    if (v > s.hi) s.hi = v;
  }
  return s;
}

// The levels are nearly evenly spaced: start at the estimate of the first level at or above
// lo and walk a few steps; search the whole sequence when that does not settle.
const double* SearchLevel(const ContourPass& pass, double lo) {
  const double* levels = pass.pLevels;
  const double* end = levels + pass.nLevels;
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

void CVorlView::DrawCellContours(CDC* pDC, const MeshCell& cell, const ContourPass& pass) {
  if (!(m_dContourPitch > 0)) return;
  const LevelSpan span = SpanOf(cell);
  const double* it = pass.pLevels + pass.nLevels;
  if (span.lo <= span.hi) it = FirstLevelAtOrAbove(pass, span.lo, nullptr);
  DrawCellLevels(pDC, cell, pass, it, span.hi, span.unbounded);
}

void CVorlView::DrawCellLevels(CDC* pDC, const MeshCell& cell, const ContourPass& pass,
                               const double* first, double hi, bool unbounded) {
  const double* end = pass.pLevels + pass.nLevels;
  CPen* pPrevPen = nullptr;
  if (!m_bContourColor) pPrevPen = pDC->SelectObject(pass.pContourPen);
  for (const double* it = first; it != end && (unbounded || *it < hi); ++it)
    DrawLevelLine(pDC, cell, *it, pass);
  if (pPrevPen) pDC->SelectObject(pPrevPen);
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
