// Contour lines: the level sequence, colours by level, crossing points and the level span of
// a cell.
#include <gtest/gtest.h>

#include <random>

#include "view/ColorRamp.h"
#include "draw_support.h"

using namespace drawtest;

namespace {

TEST(ContourLevels, RepeatedAddition) {
  std::vector<double> levels;
  CVorlView::BuildContourLevels(0, 10, 2.5, &levels);
  EXPECT_EQ(levels, (std::vector<double>{0, 2.5, 5, 7.5, 10}));

  CVorlView::BuildContourLevels(0, 1, 0.1, &levels);
  ASSERT_EQ(levels.size(), 11u);
  EXPECT_EQ(levels.back(), 0.9999999999999999);
  double L = 0;
  for (std::size_t i = 0; i < levels.size(); ++i, L += 0.1) EXPECT_EQ(levels[i], L);

  CVorlView::BuildContourLevels(5, 5, 1, &levels);
  EXPECT_EQ(levels, std::vector<double>{5});
}

TEST(ContourLevels, BoundedLoops) {
  std::vector<double> levels;
  for (double pitch : {0.0, -1.0, std::nan("")}) {
    CVorlView::BuildContourLevels(0, 10, pitch, &levels);
    EXPECT_TRUE(levels.empty()) << pitch;
  }
  // The pitch is lost against the level: one level.
  CVorlView::BuildContourLevels(-1, 1, 1e-300, &levels);
  EXPECT_EQ(levels, std::vector<double>{-1});
  CVorlView::BuildContourLevels(INFINITY, INFINITY, 1, &levels);
  EXPECT_EQ(levels.size(), 1u);
  // Too many levels: capped.
  CVorlView::BuildContourLevels(0, 1e300, 1e-300, &levels);
  EXPECT_EQ(levels.size(), CVorlView::kMaxContourLevels);
  EXPECT_TRUE(std::is_sorted(levels.begin(), levels.end()));
  // No level when the bounds are reversed or not numbers.
  CVorlView::BuildContourLevels(1, 0, 0.1, &levels);
  EXPECT_TRUE(levels.empty());
  CVorlView::BuildContourLevels(std::nan(""), 1, 0.1, &levels);
  EXPECT_TRUE(levels.empty());
}

std::vector<std::string> ContourPens(double zMin, double contourMin, double contourMax,
                                     double pitch) {
  // One cell rising from 0 (column 0) to 12 (column 1); the value bounds cut at zMin .. 10.
  ViewFixture f(MakeDoc(2, 2, std::vector<double>{0, 12, 0, 12}));
  f.view.m_nLayer = 0;
  f.view.m_bMeshBorder = 0;
  f.view.m_dZMin = zMin;
  f.view.m_dZMax = 10;
  f.view.m_dContourMin = contourMin;
  f.view.m_dContourMax = contourMax;
  f.view.m_dContourPitch = pitch;
  std::vector<std::string> pens;
  for (const auto& p : Figures(f.Record(), "polyline")) pens.push_back(p.pen);
  return pens;
}

TEST(DrawCellContours, ColourByLevel) {
  EXPECT_EQ(ContourPens(0, 0, 10, 2.5),
            (std::vector<std::string>{"#0000ff:0", "#00ffff:0", "#00ff00:0", "#ffff00:0",
                                      "#ff0000:0"}));
  // From a higher value bound the index counts from there: 0, 255, 511.
  EXPECT_EQ(ContourPens(5, 0, 10, 2.5),
            (std::vector<std::string>{"#0000ff:0", "#00ffff:0", "#00ff00:0"}));
  // One level when the contour bounds are equal: entry 0.
  EXPECT_EQ(ContourPens(0, 4, 4, 1), std::vector<std::string>{"#0000ff:0"});
  EXPECT_TRUE(ContourPens(0, 0, 10, 0).empty());
  EXPECT_TRUE(ContourPens(0, 0, 10, -2.5).empty());
}

TEST(DrawCellContours, SingleColour) {
  ViewFixture f(MakeDoc(3, 3, [](int c, int r) { return double(c * c + r); }));
  f.view.m_bContourColor = 0;
  f.view.m_crContour = 0x123456;
  const auto lines = f.Record();
  const auto polys = Figures(lines, "polyline");
  int contours = 0;
  for (const auto& p : polys)
    if (p.pen != "#000080:0") {
      EXPECT_EQ(p.pen, "#563412:0");
      ++contours;
    }
  EXPECT_GT(contours, 0);
  // No legend with single-coloured contours: only box labels and the title.
  EXPECT_EQ(Texts(lines).size(), 10u);
}

// The contour step on its own, with a matrix that maps dx to X and dy to Y at 100 units.
struct CellFixture : ::testing::Test {
  CVorlView view;
  COLORREF ramp[kColorRampSize];
  CPen pen{PS_SOLID, 0, 0x000001};
  std::vector<double> levels;

  CellFixture() {
    BuildColorRamp(ramp);
    view.m_dScale = 100;
    const double R[9] = {1, 0, 0, 0, 0, 1, 0, 0, 1};
    std::copy(R, R + 9, view.m_dRot);
    view.m_dCenterZ = 0;
    view.m_dZScale = 1;
    view.m_dYScale = 1;
    view.m_dContourPitch = 1;
    view.m_bContourColor = 0;
  }
  std::vector<std::vector<CPoint>> Run(double va, double vb, double vc, double vd, double level) {
    levels = {level};
    CVorlView::ContourPass pass;
    pass.pRamp = ramp;
    pass.pContourPen = &pen;
    pass.dFirst = level;
    pass.pLevels = levels.data();
    pass.nLevels = levels.size();
    std::ostringstream out;
    {
      CRecordDC dc(out, false);
      view.DrawCellContours(&dc, CVorlView::MeshCell{va, vb, vc, vd, 0.0, 0.0}, pass);
    }
    std::vector<std::string> lines;
    std::istringstream in(out.str());
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    std::vector<std::vector<CPoint>> result;
    for (const auto& fig : Figures(lines, "polyline")) {
      EXPECT_EQ(fig.pen, "#010000:0");
      result.push_back(fig.pts);
    }
    return result;
  }
};

using Pts = std::vector<std::vector<CPoint>>;

TEST_F(CellFixture, Crossings) {
  // A ramp across the columns: one segment down the middle.
  EXPECT_EQ(Run(0, 10, 10, 0, 5), (Pts{{{50, 0}, {50, -100}}}));
  // The saddle: a closed loop of five points in edge order.
  EXPECT_EQ(Run(0, 10, 0, 10, 5), (Pts{{{50, 0}, {100, -50}, {50, -100}, {0, -50}, {50, 0}}}));
  // A level at the highest value touches nothing; at the lowest it runs along edge d-a.
  EXPECT_TRUE(Run(0, 10, 10, 0, 10).empty());
  EXPECT_EQ(Run(0, 10, 10, 0, 0), (Pts{{{0, 0}, {0, -100}}}));
  // Below and above the cell: nothing.
  EXPECT_TRUE(Run(0, 10, 10, 0, -1).empty());
  EXPECT_TRUE(Run(0, 10, 10, 0, 11).empty());
  // The row stretch applies to the crossings on the b-c and d-a edges.
  view.m_dYScale = 2;
  EXPECT_EQ(Run(0, 10, 0, 10, 5), (Pts{{{50, 0}, {100, -100}, {50, -200}, {0, -100}, {50, 0}}}));
}

TEST_F(CellFixture, CornersThatAreNotNumbers) {
  // A corner that is not a number never lies at or below a level.
  const double nan = std::nan("");
  EXPECT_EQ(Run(0, nan, nan, 0, 5).size(), 1u);
  EXPECT_EQ(Run(nan, nan, nan, nan, 5).size(), 0u);
  EXPECT_EQ(Run(0, 10, nan, 0, 20).size(), 1u);  // above every number, still below c
}

// Visiting only the levels of a cell's span draws exactly what visiting every level would.
TEST(DrawCellContours, SpanSkipMatchesEveryLevel) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> u(-5, 5);
  const double oddValues[] = {INFINITY, -INFINITY, std::nan(""), 0.0, 2.5};
  auto doc = MakeDoc(9, 7, [&](int c, int r) {
    const unsigned k = rng() % 12;
    return k < 5 ? oddValues[k] : u(rng);
  });
  ViewFixture f(std::move(doc));
  f.view.m_nLayer = 0;
  f.view.m_nMeshFillStyle = 7;  // contours only
  f.view.m_dZMin = -4;
  f.view.m_dZMax = 4.5;
  f.view.m_dContourMin = -4;
  f.view.m_dContourMax = 4.5;
  f.view.m_dContourPitch = 0.25;
  const auto drawn = Figures(f.Record(), "polyline");

  // Every level against every cell, the crossing rule written out plainly.
  const CVorlView& v = f.view;
  std::vector<double> levels;
  CVorlView::BuildContourLevels(-4, 4.5, 0.25, &levels);
  COLORREF ramp[kColorRampSize];
  BuildColorRamp(ramp);
  std::vector<std::pair<COLORREF, std::vector<CPoint>>> expected;
  const double* g = f.doc->m_pData;
  for (int r = 0; r < 6; ++r)
    for (int c = 0; c < 8; ++c) {
      const double va = g[r * 9 + c], vb = g[r * 9 + c + 1], vc = g[(r + 1) * 9 + c + 1],
                   vd = g[(r + 1) * 9 + c];
      const double x0 = c - v.m_dCenterX, y0 = (v.m_dCenterY - r) * v.m_dYScale;
      const double x1 = x0 + 1, y1 = y0 - v.m_dYScale;
      for (double L : levels) {
        std::vector<CPoint> pts;
        const double dz = (L - v.m_dCenterZ) * v.m_dZScale;
        if ((L >= va) != (L >= vb)) pts.push_back(v.Project(x0 + (L - va) / (vb - va), y0, dz));
        if ((L >= vb) != (L >= vc))
          pts.push_back(v.Project(x1, y0 - (L - vb) / (vc - vb) * v.m_dYScale, dz));
        if ((L >= vc) != (L >= vd)) pts.push_back(v.Project(x1 - (L - vc) / (vd - vc), y1, dz));
        if ((L >= vd) != (L >= va))
          pts.push_back(v.Project(x0, y1 + (L - vd) / (va - vd) * v.m_dYScale, dz));
        if (pts.size() < 2) continue;
        if (pts.size() == 4) pts.push_back(pts[0]);
        expected.emplace_back(ramp[TableIndex((L + 4) * (1023 / 8.5), kColorRampSize)], pts);
      }
    }
  ASSERT_EQ(drawn.size(), expected.size());
  ASSERT_GT(drawn.size(), 20u);
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    const COLORREF cr = expected[i].first;
    EXPECT_EQ(drawn[i].pen, FormatC("#%02x%02x%02x:0", GetRValue(cr), GetGValue(cr), GetBValue(cr)));
    EXPECT_EQ(drawn[i].pts, expected[i].second) << i;
  }
}

}  // namespace
