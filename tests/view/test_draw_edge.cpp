// Passes over awkward grids and settings: infinite and missing values, flat grids, extreme
// zoom and stretch, enormous numbers of contour levels, ranges beyond the grid.
#include <gtest/gtest.h>

#include <limits>

#include "draw_support.h"

using namespace drawtest;

namespace {

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Every fill style, screen and paper: the pass completes and closes with the clip removed.
void DrawAllWays(ViewFixture& f) {
  for (int fill = 0; fill <= 3; ++fill)
    for (BOOL border : {0, 1})
      for (bool printing : {false, true}) {
        SCOPED_TRACE(testing::Message() << "fill " << fill << " border " << border << " printing "
                                        << printing);
        f.view.m_nMeshFillStyle = fill;
        f.view.m_bMeshBorder = border;
        const auto lines = f.Record(printing, 210, 297);
        ASSERT_FALSE(lines.empty());
        if (printing)
          EXPECT_EQ(lines[lines.size() - 5], "noclip");
        else
          EXPECT_EQ(lines.back(), "noclip");
      }
}

TEST(DrawEdge, InfiniteValues) {
  ViewFixture f(MakeDoc(6, 5, [](int c, int r) {
    if (c == 2 && r == 1) return kInf;
    if (c == 4 && r == 3) return -kInf;
    return double(c - r);
  }));
  EXPECT_EQ(f.view.m_dZMax, kInf);
  EXPECT_EQ(f.view.m_dZMin, -kInf);
  DrawAllWays(f);
  // Finite bounds again: the cells touching an infinity are left out, the others drawn.
  f.view.m_dZMin = -10;
  f.view.m_dZMax = 10;
  f.view.m_dContourMin = -10;
  f.view.m_dContourMax = 10;
  f.view.m_dContourPitch = 0.5;
  f.view.m_nMeshFillStyle = FILL_FULLCOLOR;
  EXPECT_EQ(Figures(f.Record(), "polygon").size(), 20u - 4u - 4u);
  DrawAllWays(f);
}

TEST(DrawEdge, OnlyPositiveInfinity) {
  ViewFixture f(MakeDoc(4, 4, [](int c, int r) { return c == 1 ? kInf : double(r); }));
  EXPECT_EQ(f.view.m_dZScale, 0.0);  // 4 / inf
  DrawAllWays(f);
}

TEST(DrawEdge, ValuesThatAreNotNumbers) {
  ViewFixture f(MakeDoc(5, 5, [](int c, int r) { return (c + r) % 3 == 0 ? kNaN : double(c); }));
  f.view.m_dZMin = 0, f.view.m_dZMax = 4;
  f.view.m_dContourMin = 0, f.view.m_dContourMax = 4, f.view.m_dContourPitch = 0.5;
  DrawAllWays(f);
  f.view.m_dZMin = kNaN;
  f.view.m_dContourMin = kNaN;
  f.view.m_dZScale = kNaN;
  DrawAllWays(f);
}

TEST(DrawEdge, FlatGridHasNoContoursAndNoLegend) {
  ViewFixture f(MakeDoc(5, 4, [](int, int) { return 3.25; }));
  EXPECT_EQ(f.view.m_dContourPitch, 0.0);
  EXPECT_EQ(f.view.m_dZScale, 1.0);
  f.view.m_nMeshFillStyle = FILL_FULLCOLOR;
  const auto lines = f.Record();
  const auto polys = Figures(lines, "polygon");
  ASSERT_EQ(polys.size(), 12u);
  for (const auto& p : polys) EXPECT_EQ(p.brush, "#0000ff");
  EXPECT_TRUE(Figures(lines, "polyline").empty());
  EXPECT_EQ(Texts(lines).size(), 10u);  // box labels and title
  DrawAllWays(f);
}

TEST(DrawEdge, ExtremeZoomAndStretch) {
  for (double zoom : {1e-300, 1e300, 0.0, -1.0, kInf, kNaN}) {
    SCOPED_TRACE(zoom);
    ViewFixture f(MakeDoc(8, 8, [](int c, int r) { return double(c * r); }));
    f.view.m_dZoom = zoom;
    DrawAllWays(f);
  }
  ViewFixture f(MakeDoc(8, 8, [](int c, int r) { return double(c * r); }));
  f.view.m_dZScale = 1e300;
  f.view.m_dYScale = -1e300;
  f.view.m_dAngleX = 1e300;
  DrawAllWays(f);
  EXPECT_EQ(f.host.PaneText(1).substr(0, 4), "X=10");  // %6.2f of 1e300, every digit
}

TEST(DrawEdge, HugeNumberOfContourLevels) {
  // A million levels from 0 in steps of 1e-300: no cell spans them, so the pass stays short.
  ViewFixture f(MakeDoc(40, 40, [](int c, int r) { return 1.0 + c + r; }));
  f.view.m_dZMin = 0;
  f.view.m_dContourMin = 0;
  f.view.m_dContourMax = 1e300;
  f.view.m_dContourPitch = 1e-300;
  const auto lines = f.Record();
  EXPECT_EQ(Figures(lines, "polyline").size(), 39u * 39u);  // the cell outlines only
  // A pitch lost against the first level: one level.
  f.view.m_dZMin = 1;
  f.view.m_dContourMin = 1;
  f.view.m_dContourMax = 100;
  f.view.m_nMeshFillStyle = 7;
  EXPECT_EQ(Figures(f.Record(), "polyline").size(), 1u);  // level 1 crosses only the first cell
}

TEST(DrawEdge, TinyAndHugeClientAreas) {
  for (CPoint size : {CPoint(1, 1), CPoint(0, 0), CPoint(3, 100000), CPoint(2000000000, 1)}) {
    SCOPED_TRACE(testing::Message() << size.x << " x " << size.y);
    ViewFixture f(MakeDoc(6, 6, [](int c, int r) { return double(c + r); }), size.x, size.y);
    DrawAllWays(f);
  }
}

TEST(DrawEdge, RangeBeyondTheGridDrawsOnlyItsCells) {
  ViewFixture f(MakeDoc(4, 4, [](int c, int r) { return double(c + r); }));
  f.view.m_nLayer = 0;
  f.view.m_dContourPitch = 0;
  f.view.m_nColMin = -3, f.view.m_nRowMin = 2, f.view.m_nColMax = 100, f.view.m_nRowMax = 7;
  EXPECT_EQ(Figures(f.Record(), "polyline").size(), 3u);
  f.view.m_nColMin = -1000000000, f.view.m_nColMax = 1000000000;
  DrawAllWays(f);
}

}  // namespace
