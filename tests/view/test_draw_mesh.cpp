// Surface mesh: colour ramps, cell order, fill styles, value test and flat shading.
#include <gtest/gtest.h>

#include <limits>
#include "view/ColorRamp.h"
#include "draw_support.h"

using namespace drawtest;

namespace {

TEST(ColorRamp, TellingRows) {
  COLORREF ramp[kColorRampSize];
  BuildColorRamp(ramp);
  const struct {
    int i;
    COLORREF cr;
  } rows[] = {{0, 0xFF0000},   {255, 0xFFFF00}, {256, 0xFFFF00}, {511, 0x00FF00},
              {512, 0x00FF00}, {767, 0x00FFFF}, {768, 0x00FFFF}, {1023, 0x0000FF},
              {383, 0x80FF00}, {639, 0x00FF7F}, {895, 0x0080FF}};
  for (const auto& r : rows) EXPECT_EQ(ramp[r.i], r.cr) << "entry " << r.i;
}

TEST(ColorRamp, GreysRunFrom96To223EachTwice) {
  COLORREF grey[kGreyRampSize];
  BuildGreyRamp(grey);
  EXPECT_EQ(grey[0], 0x606060u);
  EXPECT_EQ(grey[1], 0x606060u);
  EXPECT_EQ(grey[97], 0x909090u);
  EXPECT_EQ(grey[186], 0xBDBDBDu);
  EXPECT_EQ(grey[255], 0xDFDFDFu);
}

// One cell: va at (0, 0), vb at (1, 0), vc at (1, 1), vd at (0, 1); overlays off.
std::unique_ptr<CVorlDoc> Cell(double va, double vb, double vc, double vd) {
  return MakeDoc(2, 2, std::vector<double>{va, vb, vd, vc});
}

struct MeshFixture : ViewFixture {
  MeshFixture(std::unique_ptr<CVorlDoc> d, int fill) : ViewFixture(std::move(d)) {
    view.m_nLayer = 0;
    view.m_nMeshFillStyle = fill;
    view.m_dContourPitch = 0;
  }
};

TEST(DrawMesh, FullColourTakesTheMeanOfTheCorners) {
  const struct {
    double va, vb, vc, vd;
    const char* brush;
  } cases[] = {
      {2, 4, 6, 8, "#00ff00"},      // mean 5: trunc(511.5) = 511, green
      {10, 10, 10, 10, "#ff0000"},  // entry 1023, red
      {0, 0, 0, 0, "#0000ff"},      // entry 0, blue
  };
  for (const auto& c : cases) {
    MeshFixture f(Cell(c.va, c.vb, c.vc, c.vd), FILL_FULLCOLOR);
    f.view.m_dZMin = 0;
    f.view.m_dZMax = 10;
    const auto polys = Figures(f.Record(), "polygon");
    ASSERT_EQ(polys.size(), 1u);
    EXPECT_EQ(polys[0].brush, c.brush);
    EXPECT_EQ(polys[0].pen, "#000080:0");  // the mesh pen: border on
  }
}

TEST(DrawMesh, EqualValueBoundsGiveEntryZero) {
  MeshFixture f(Cell(5, 5, 5, 5), FILL_FULLCOLOR);
  ASSERT_EQ(f.view.m_dZMin, f.view.m_dZMax);
  const auto polys = Figures(f.Record(), "polygon");
  ASSERT_EQ(polys.size(), 1u);
  EXPECT_EQ(polys[0].brush, "#0000ff");
}

TEST(DrawMesh, WithoutBorderTheFillPenHasTheFillColour) {
  MeshFixture f(Cell(2, 4, 6, 8), FILL_FULLCOLOR);
  f.view.m_dZMin = 0;
  f.view.m_dZMax = 10;
  f.view.m_bMeshBorder = 0;
  const auto polys = Figures(f.Record(), "polygon");
  ASSERT_EQ(polys.size(), 1u);
  EXPECT_EQ(polys[0].pen, "#00ff00:0");
  EXPECT_EQ(polys[0].brush, "#00ff00");
}

TEST(DrawMesh, CornersAndOutlineStyles) {
  // Seen from straight above (angle X 270), a level cell is a square of the page's height.
  const struct {
    int fill;
    BOOL border;
    const char* expected;  // "" for nothing drawn
  } cases[] = {
      {FILL_NONE, 1, "polyline pen=#000080:0 5 -300 300 300 300 300 -300 -300 -300 -300 300"},
      {FILL_NONE, 0, ""},
      {FILL_BACKGROUND, 1, "polygon pen=#000080:0 brush=#ffffff 4 -300 300 300 300 300 -300 -300 -300"},
      {FILL_BACKGROUND, 0, "polygon pen=#ffffff:0 brush=#ffffff 4 -300 300 300 300 300 -300 -300 -300"},
      {7, 1, ""},
      {-1, 1, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "fill " << c.fill << " border " << c.border);
    MeshFixture f(Cell(1, 1, 1, 1), c.fill);
    f.view.m_bMeshBorder = c.border;
    f.view.m_dAngleX = 270;
    f.view.m_dAngleY = 0;
    auto lines = f.Record();
    std::vector<std::string> figures = Only(lines, "poly");
    if (*c.expected) {
      ASSERT_EQ(figures.size(), 1u);
      EXPECT_EQ(figures[0], c.expected);
    } else {
      EXPECT_TRUE(figures.empty());
    }
  }
}

struct ShadeCase {
  double va, vb, vc, vd;
  double angleX, angleY;
  const char* brush;  // nullptr: the cell is not drawn
};

TEST(DrawMesh, FlatShading) {
  const ShadeCase cases[] = {
      {1, 1, 1, 1, 337.5, 45, "#909090"},  // s = 0.382683: index 97, grey 144
      {1, 1, 1, 1, 270, 0, "#dfdfdf"},     // s = 1: grey 223
      {1, 1, 1, 1, 22.5, 45, nullptr},     // seen from behind
      {1, 0, 0, 1, 337.5, 45, "#bdbdbd"},  // s = 0.732538: index 186, grey 189
      {0, 1, 1, 0, 337.5, 45, nullptr},
  };
  for (const ShadeCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.va << c.vb << c.vc << c.vd << " at " << c.angleX << "/"
                                    << c.angleY);
    MeshFixture f(Cell(c.va, c.vb, c.vc, c.vd), FILL_FLATSHADING);
    f.view.m_dAngleX = c.angleX;
    f.view.m_dAngleY = c.angleY;
    ASSERT_EQ(f.view.m_dZScale, 1.0);
    const auto lines = f.Record();
    const auto polys = Figures(lines, "polygon");
    if (c.brush) {
      ASSERT_EQ(polys.size(), 1u);
      EXPECT_EQ(polys[0].brush, c.brush);
    } else {
      EXPECT_TRUE(polys.empty());
      EXPECT_TRUE(Only(lines, "polyline").empty());  // not even an outline
    }
  }
}

TEST(DrawMesh, CellOutsideTheValueBoundsIsLeftEmptyButKeepsItsContours) {
  MeshFixture f(Cell(0, 10, 12, 0), FILL_FULLCOLOR);
  f.view.m_dZMin = 0;
  f.view.m_dZMax = 10;
  f.view.m_dContourMin = 0;
  f.view.m_dContourMax = 10;
  f.view.m_dContourPitch = 5;
  const auto lines = f.Record();
  EXPECT_TRUE(Figures(lines, "polygon").empty());
  EXPECT_EQ(Figures(lines, "polyline").size(), 3u);  // levels 0, 5 and 10 (below corner c)
}

TEST(DrawMesh, CellWithAMissingCornerIsAHole) {
  // 5 x 4 points, a tilted surface; point (row 1, column 2) missing takes the four cells around
  // it out: no outline, fill or contour segment of theirs, every other cell as in the whole grid.
  auto value = [](int c, int r) { return c * 1.5 + r * 0.7 + (c * r % 3) * 0.4; };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (int style : {FILL_NONE, FILL_BACKGROUND, FILL_FULLCOLOR, FILL_FLATSHADING}) {
    for (int border : {0, 1}) {
      SCOPED_TRACE("style " + std::to_string(style) + " border " + std::to_string(border));
      auto setUp = [&](ViewFixture& f) {
        f.view.m_nMeshFillStyle = style;
        f.view.m_bMeshBorder = border;
        f.view.m_nLayer = 0;
        f.view.m_dZMin = 0, f.view.m_dZMax = 10;
        f.view.m_dContourMin = 0, f.view.m_dContourMax = 10, f.view.m_dContourPitch = 0.5;
      };
      ViewFixture whole(MakeDoc(5, 4, value));
      setUp(whole);
      auto holed = MakeDoc(5, 4, [&](int c, int r) { return r == 1 && c == 2 ? nan : value(c, r); });
      holed->m_bHasMissing = true;
      holed->m_nMissing = 1;
      ViewFixture hole(std::move(holed));
      setUp(hole);
      // One whole pass each sets up the same page; then the mesh pass alone, cell by cell for
      // the whole grid, at once for the holed one.
      whole.Record();
      hole.Record();
      auto meshFigures = [](CVorlView& v) {
        std::ostringstream out;
        {
          CRecordDC dc(out, false, 0, 0);
          v.DrawMesh(&dc);
        }
        std::vector<std::string> figures;
        std::istringstream in(out.str());
        for (std::string l; std::getline(in, l);)
          if (StartsWith(l, "polyline") || StartsWith(l, "polygon")) figures.push_back(l);
        return figures;
      };
      std::vector<std::string> expected;
      for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) {
          if ((r == 0 || r == 1) && (c == 1 || c == 2)) continue;
          whole.view.m_nColMin = c, whole.view.m_nColMax = c + 1;
          whole.view.m_nRowMin = r, whole.view.m_nRowMax = r + 1;
          for (const std::string& l : meshFigures(whole.view)) expected.push_back(l);
        }
      const std::vector<std::string> got = meshFigures(hole.view);
      EXPECT_EQ(got, expected);
      EXPECT_FALSE(expected.empty());
    }
  }
}

TEST(DrawMesh, CellsInGridOrder) {
  // 3 columns by 2 rows of points: two cells, the one at (row 0, column 0) first.
  ViewFixture f(MakeDoc(3, 2, std::vector<double>{1, 1, 1, 1, 1, 1}));
  f.view.m_nLayer = 0;
  f.view.m_dAngleX = 270;
  f.view.m_dAngleY = 0;
  const auto polys = Figures(f.Record(), "polyline");
  ASSERT_EQ(polys.size(), 2u);
  // Scale min(800 / 2, 600 / 1) = 400; centre column 1.
  EXPECT_EQ(polys[0].pts[0], CPoint(-400, 200));
  EXPECT_EQ(polys[1].pts[0], CPoint(0, 200));

  // A visible range inside the grid: the cells of that range only.
  ViewFixture g(MakeDoc(6, 5, [](int c, int r) { return double(c * r); }));
  g.view.m_nLayer = 0;
  g.view.m_dContourPitch = 0;
  g.view.m_nColMin = 1, g.view.m_nColMax = 3;
  g.view.m_nRowMin = 2, g.view.m_nRowMax = 4;
  EXPECT_EQ(Figures(g.Record(), "polyline").size(), 4u);
}

TEST(DrawMesh, ProjectionOfEveryCorner) {
  // Default angles, 21 x 11 grid at 400 x 300: each cell's first point is corner a projected.
  ViewFixture f(MakeDoc(21, 11, [](int c, int r) { return double((c * 7 + r * 3) % 5); }), 400,
                300);
  f.view.m_nLayer = 0;
  f.view.m_dContourPitch = 0;
  const auto polys = Figures(f.Record(), "polyline");
  ASSERT_EQ(polys.size(), 200u);
  const CVorlView& v = f.view;
  for (int r = 0; r < 10; ++r)
    for (int c = 0; c < 20; ++c) {
      const double x0 = c - v.m_dCenterX, y0 = (v.m_dCenterY - r) * v.m_dYScale;
      const double* g = f.doc->m_pData;
      const auto& p = polys[std::size_t(r) * 20 + c].pts;
      ASSERT_EQ(p.size(), 5u);
      EXPECT_EQ(p[0], v.Project(x0, y0, (g[r * 21 + c] - v.m_dCenterZ) * v.m_dZScale));
      EXPECT_EQ(p[2], v.Project(x0 + 1, y0 - v.m_dYScale,
                                (g[(r + 1) * 21 + c + 1] - v.m_dCenterZ) * v.m_dZScale));
      EXPECT_EQ(p[4], p[0]);
    }
}

}  // namespace

// ---- the reduced grid of a rotation drag ----

namespace {

// Cells of a cols x rows range at stride k, as the rule counts them.
long long ReducedCells(long long cols, long long rows, long long k) {
  return ((cols - 1 + k - 1) / k) * ((rows - 1 + k - 1) / k);
}

TEST(ReducedGrid, SmallestStrideThatKeepsAtMostAQuarterMillionCells) {
  const struct {
    int cols, rows, k;
  } rows[] = {{1, 1, 1},      {2, 2, 1},        {501, 501, 1},    {502, 501, 2},
              {2000, 2000, 4}, {540, 1081, 2},  {1000001, 2, 4},  {250001, 2, 1},
              {4001, 4001, 8}, {16385, 1025, 9}};
  for (const auto& r : rows)
    EXPECT_EQ(CVorlView::ReducedGridStride(r.cols, r.rows), r.k) << r.cols << " x " << r.rows;
  // Against the search from 1, over sizes around the bound.
  for (int cols = 2; cols < 5000; cols += 97)
    for (int rows = 2; rows < 3000; rows += 131) {
      long long k = 1;
      while (ReducedCells(cols, rows, k) > CVorlView::kMaxReducedCells) ++k;
      ASSERT_EQ(CVorlView::ReducedGridStride(cols, rows), k) << cols << " x " << rows;
    }
}

// 1001 x 502 points (1000 x 501 cells): stride 2, the last row a step of one.
struct ReducedFixture : ViewFixture {
  ReducedFixture(std::function<double(int, int)> value)
      : ViewFixture(MakeDoc(1001, 502, value)) {
    view.m_nLayer = 0;
    view.m_nMeshFillStyle = FILL_NONE;
    view.m_bMeshBorder = 1;
    view.m_dContourPitch = 0;
    view.m_dAngleX = 300.0;
    view.m_dAngleY = 30.0;
    view.m_bReducedGrid = true;
  }
  // The page point of grid point (c, r) as the pass projects it.
  CPoint At(int c, int r) const {
    const double v = doc->m_pData[std::size_t(r) * 1001 + std::size_t(c)];
    return view.Project(c - view.m_dCenterX, (view.m_dCenterY - r) * view.m_dYScale,
                        (v - view.m_dCenterZ) * view.m_dZScale);
  }
};

TEST(ReducedGrid, EveryKthRowAndColumnAndTheLast) {
  ReducedFixture f([](int c, int r) { return std::sin(c * 0.01) * 40 + std::cos(r * 0.02) * 30; });
  const std::vector<FigureRecord> cells = Figures(f.Record(), "polyline");
  ASSERT_EQ(cells.size(), 500u * 251u);
  std::vector<int> rowsTaken, colsTaken;
  for (int r = 0; r < 501; r += 2) rowsTaken.push_back(r);
  rowsTaken.push_back(501);
  for (int c = 0; c <= 1000; c += 2) colsTaken.push_back(c);
  // Cell by cell in grid order: corners a, b, c, d on the rows and columns taken.
  std::size_t i = 0;
  for (std::size_t ri = 0; ri + 1 < rowsTaken.size(); ++ri)
    for (std::size_t ci = 0; ci + 1 < colsTaken.size(); ++ci, ++i) {
      const int r0 = rowsTaken[ri], r1 = rowsTaken[ri + 1];
      const int c0 = colsTaken[ci], c1 = colsTaken[ci + 1];
      const std::vector<CPoint> want{f.At(c0, r0), f.At(c1, r0), f.At(c1, r1), f.At(c0, r1),
                                     f.At(c0, r0)};
      ASSERT_EQ(cells[i].pts, want) << "row " << r0 << " column " << c0;
    }
}

TEST(ReducedGrid, ContoursFollowTheWiderCells) {
  // A plane rising with the column: level 500.5 lies half a step right of column 500 in the
  // full grid, and so in the reduced one, from each row taken to the next.
  ReducedFixture f([](int c, int) { return double(c); });
  f.view.m_bMeshBorder = 0;
  f.view.m_dContourMin = 500.5;
  f.view.m_dContourMax = 500.5;
  f.view.m_dContourPitch = 1;
  f.view.m_bContourColor = 0;
  const std::vector<FigureRecord> lines = Figures(f.Record(), "polyline");
  ASSERT_EQ(lines.size(), 251u);
  const double dz = (500.5 - f.view.m_dCenterZ) * f.view.m_dZScale;
  auto at = [&](int r) {
    return f.view.Project(500.5 - f.view.m_dCenterX, (f.view.m_dCenterY - r) * f.view.m_dYScale, dz);
  };
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int r0 = int(2 * i), r1 = i + 1 < lines.size() ? r0 + 2 : 501;
    ASSERT_EQ(lines[i].pts, (std::vector<CPoint>{at(r0), at(r1)})) << "row " << r0;
  }
  // Without the drag every row has its own.
  f.view.m_bReducedGrid = false;
  EXPECT_EQ(Figures(f.Record(), "polyline").size(), 501u);
}

}  // namespace
