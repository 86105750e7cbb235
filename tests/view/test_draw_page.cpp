// Page set-up, projection, rotation matrix, status texts and the printed frame.
#include <gtest/gtest.h>

#include "draw_support.h"

using namespace drawtest;

namespace {

// Values rise from 0 at the first cell to cols + rows - 2 at the last, so the grid is not flat
// once it has more than one cell.
std::unique_ptr<CVorlDoc> Ramp(int cols, int rows) {
  return MakeDoc(cols, rows, [](int c, int r) { return double(c + r); });
}

TEST(DrawPage, DefaultMatrixToSixDecimals) {
  ViewFixture f(Ramp(5, 5));
  // The pass computes the matrix, so m_dRot is read only after a Record.
  f.Record();
  const double expected[9] = {0.707107,  0.0,       0.707107, -0.270598, 0.923880,
                              0.270598, -0.653281, -0.382683, 0.653281};
  // The tolerance is half a unit of the sixth decimal. With the default angles 337.5, 45 and 0, R7
  // is the sine of 337.5 degrees, -0.382683.
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(f.view.m_dRot[i], expected[i], 5e-7) << "R" << i;
}

TEST(DrawPage, AngleZ90TurnsValuesIntoX) {
  ViewFixture f(Ramp(5, 5));
  f.view.m_dAngleX = 0;
  f.view.m_dAngleY = 0;
  f.view.m_dAngleZ = 90;
  f.Record();
  const double* R = f.view.m_dRot;
  EXPECT_DOUBLE_EQ(R[1], 1.0);
  // The cosine of 90 degrees comes out near 6e-17 in double precision, not as 0, hence a tolerance
  // here and an exact comparison for the ones.
  EXPECT_NEAR(R[0], 0.0, 1e-15);
  EXPECT_DOUBLE_EQ(R[3], 1.0);
  EXPECT_NEAR(R[4], 0.0, 1e-15);
  // X = -scale * dz and Y = scale * dx.
  const CPoint p = f.view.Project(1.0, 0.0, 2.0);
  // The expected point is cut with TruncToInt because Project returns whole units. m_dScale comes
  // from the Record above.
  EXPECT_EQ(p, CPoint(TruncToInt(-2.0 * f.view.m_dScale), TruncToInt(1.0 * f.view.m_dScale)));
}

// The matrix exactly as the formulas give it, in double precision.
TEST(DrawPage, MatrixBitExactForOddAngles) {
  ViewFixture f(Ramp(5, 5));
  // None of the three angles is a multiple of 90, so no sine or cosine vanishes and every term of
  // the formulas counts.
  f.view.m_dAngleX = 12.345;
  f.view.m_dAngleY = 291.0;
  f.view.m_dAngleZ = 77.7;
  f.Record();
  // atan(1) is a quarter of pi, so this is pi / 180. Another way of forming the constant may
  // differ in the last bit and fail the exact comparison below.
  const double rad = std::atan(1.0) / 45;
  const double sX = std::sin(12.345 * rad), cX = std::cos(12.345 * rad);
  const double sY = std::sin(291.0 * rad), cY = std::cos(291.0 * rad);
  const double sZ = std::sin(77.7 * rad), cZ = std::cos(77.7 * rad);
  // The order of factors and terms matters, since regrouping them can change the rounding.
  const double R[9] = {cY * cZ - sX * sY * sZ, cX * sZ, sY * cZ + sX * cY * sZ,
                       cY * sZ + sX * sY * cZ, cX * cZ, sY * sZ - sX * cY * cZ,
                       -cX * sY,               sX,      cX * cY};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(f.view.m_dRot[i], R[i]) << "R" << i;
}

struct ScreenCase {
  int cw, ch;
  CPoint viewportOrg;
  const char* rect;
  const char* clip;
};

TEST(DrawPage, ScreenSetUp) {
  // The background reaches one unit past the halved page on each side: 400 / 2 + 1 = 201 and 300 /
  // 2 + 1 = 151. Integer halving gives the odd size 401 x 301 the same figures.
  const ScreenCase cases[] = {
      {400, 300, {200, 150}, "rect -201 151 201 -151 pen=#ffffff:0 brush=#ffffff",
       "clip -201 151 201 -151"},
      {401, 301, {200, 150}, "rect -201 151 201 -151 pen=#ffffff:0 brush=#ffffff",
       "clip -201 151 201 -151"},
  };
  for (const ScreenCase& c : cases) {
    ViewFixture f(Ramp(21, 11), c.cw, c.ch);
    const auto lines = f.Record();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], c.rect);
    EXPECT_EQ(lines[1], c.clip);
    EXPECT_EQ(f.lastMapping.mode, MM_ANISOTROPIC);
    EXPECT_EQ(f.lastMapping.windowExt, CPoint(c.cw, c.ch));
    // The negative height makes y grow upward, and window origin (0, 0) falls on the viewport
    // origin in the middle of the page.
    EXPECT_EQ(f.lastMapping.viewportExt, CPoint(c.cw, -c.ch));
    EXPECT_EQ(f.lastMapping.viewportOrg, c.viewportOrg);
    EXPECT_EQ(f.lastMapping.windowOrg, CPoint(0, 0));
    EXPECT_EQ(f.view.m_dPageWidth, c.cw);
    EXPECT_EQ(f.view.m_dPageHeight, c.ch);
    // The middle of columns 0 to 20 and, below, of rows 0 to 10.
    EXPECT_EQ(f.view.m_dCenterX, 10.0);
    EXPECT_EQ(f.view.m_dCenterY, 5.0);
  }
  ViewFixture f(Ramp(21, 11), 400, 300);
  f.Record();
  // 400 units over 20 column steps. The zoom then multiplies this: 20 * 2.5 = 50.
  EXPECT_EQ(f.view.m_dScale, 20.0);
  EXPECT_EQ(f.view.m_dScreenScale, 20.0);
  f.view.m_dZoom = 2.5;
  f.Record();
  EXPECT_EQ(f.view.m_dScale, 50.0);
}

// Paper size in millimetres with the expected mapping. MM_HIMETRIC counts 0.01 mm and MM_LOMETRIC
// 0.1 mm, so the same length has ten times fewer units in the latter.
struct PrintCase {
  int wmm, hmm;
  int mode;
  CPoint windowOrg;
  double pageW, pageH;
};

TEST(DrawPage, PrintingSetUp) {
  // The 400 x 300 view is fitted to the sheet and the page takes 0.8 of the result. For 210 x 297,
  // k = min(21000 / 400, 29700 / 300) = 52.5, the fitted size is 21000 x 15750, its half gives the
  // origin (-10500, 7875) and 0.8 of it gives 16800 x 12600.
  const PrintCase cases[] = {
      {210, 297, MM_HIMETRIC, {-10500, 7875}, 16800, 12600},
      // 297 x 420: PW 2970, PH 4200, k = min(7.425, 14).
      {297, 420, MM_LOMETRIC, {-1485, 1113}, 0.8 * 2970.0, 0.8 * (300 * (2970.0 / 400))},
      // A side of exactly 327 mm takes the coarser units.
      {327, 400, MM_LOMETRIC, {-1635, 1226}, 0.8 * 3270.0, 0.8 * (300 * (3270.0 / 400))},
      {200, 327, MM_LOMETRIC, {-1000, 750}, 1600, 1200},
      {326, 326, MM_HIMETRIC, {-16300, 12225}, 0.8 * 32600.0, 0.8 * (300 * (32600.0 / 400))},
  };
  for (const PrintCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.wmm << " x " << c.hmm);
    ViewFixture f(Ramp(21, 11), 400, 300);
    const auto lines = f.Record(true, c.wmm, c.hmm);
    EXPECT_EQ(f.lastMapping.mode, c.mode);
    EXPECT_EQ(f.lastMapping.windowOrg, c.windowOrg);
    EXPECT_DOUBLE_EQ(f.view.m_dPageWidth, c.pageW);
    EXPECT_DOUBLE_EQ(f.view.m_dPageHeight, c.pageH);
  }
}

TEST(DrawPage, PrintedFrameRunsInsideThePlotArea) {
  ViewFixture f(Ramp(21, 11), 400, 300);
  const auto lines = f.Record(true, 210, 297);
  // Guards the iterator arithmetic below, which needs six records.
  ASSERT_GE(lines.size(), 6u);
  const std::vector<std::string> tail(lines.end() - 6, lines.end());
  const std::vector<std::string> expected = {
      "noclip",
      "line -8400 -6300 8400 -6300 pen=#000080:5",
      "line 8400 -6300 8400 6300 pen=#000080:5",
      "line 8400 6300 -8400 6300 pen=#000080:5",
      "line -8400 6300 -8400 -6300 pen=#000080:5",
  };
  // The first of the six records precedes "noclip" and is skipped. The frame comes after the clip
  // is removed and lies at half the page size, 16800 / 2 = 8400 and 12600 / 2 = 6300.
  EXPECT_EQ(std::vector<std::string>(tail.begin() + 1, tail.end()), expected);
  // On screen the pass ends with the clip removed and nothing more.
  const auto screen = f.Record();
  EXPECT_EQ(screen.back(), "noclip");
}

TEST(DrawPage, StatusTextsOfTheDefaults) {
  ViewFixture f(MakeDoc(10, 10, [](int c, int r) { return 0.5 * (c + r) / 9; }));
  ASSERT_EQ(f.view.m_dZScale, 1.0);
  const auto status = Only(f.Record(), "status ");
  // Numbers are padded to six characters, so "45.00" gets one leading blank and "0.00" two.
  const std::vector<std::string> expected = {
      "status 1 \"X=337.50\"", "status 2 \"Y= 45.00\"", "status 3 \"Z=  0.00\"",
      "status 4 \"V= 1.000\"", "status 5 \"Zoom= 1.0000\"",
  };
  EXPECT_EQ(status, expected);
  EXPECT_EQ(f.host.PaneText(5), "Zoom= 1.0000");
  // The texts follow the clip: they are part of the page set-up.
  const auto lines = f.Record();
  // Index 2 because the background and the clip take the first two records.
  EXPECT_TRUE(StartsWith(lines[2], "status 1 "));
}

TEST(DrawPage, NothingDrawnWithOneColumnOrRow) {
  struct Range {
    int c0, r0, c1, r1;
  };
  // One column, one row and a single cell. One column leaves no column step to divide the page
  // width by.
  for (Range rg : {Range{3, 0, 3, 9}, Range{0, 4, 9, 4}, Range{5, 5, 5, 5}}) {
    ViewFixture f(Ramp(10, 10));
    f.view.m_nColMin = rg.c0, f.view.m_nRowMin = rg.r0;
    f.view.m_nColMax = rg.c1, f.view.m_nRowMax = rg.r1;
    // A marker value: it survives only if the pass returns before the page set-up computes a
    // scale. The empty pane text shows the same for the status texts.
    f.view.m_dScale = 123.0;
    EXPECT_TRUE(f.Record().empty());
    EXPECT_EQ(f.view.m_dScale, 123.0);
    EXPECT_EQ(f.host.PaneText(1), "");
  }
}

TEST(DrawPage, DocumentWithoutGridDrawsNothing) {
  auto doc = std::make_unique<CVorlDoc>();
  ViewFixture f(std::move(doc));
  // The last column lies before column 0, so the range holds no columns and the pass ends without
  // output.
  EXPECT_EQ(f.view.m_nColMax, -1);
  EXPECT_TRUE(f.Record().empty());
}

TEST(DrawPage, PassSequence) {
  ViewFixture f(Ramp(4, 3));
  const auto lines = f.Record();
  // Background, clip, status, mesh, box (16 magenta lines, 9 labels), title, legend, noclip.
  ASSERT_FALSE(lines.empty());
  EXPECT_TRUE(StartsWith(lines[0], "rect "));
  EXPECT_EQ(lines.back(), "noclip");
  const auto texts = Texts(lines);
  // Nine box labels, one title and five legend labels, in this order, so index 9 is the title and
  // 14 the last legend label, which shows the upper contour bound.
  ASSERT_EQ(texts.size(), 9u + 1u + 5u);
  EXPECT_EQ(texts[9].text, "grid.txt");
  EXPECT_EQ(texts[9].font, "26:13:1");
  EXPECT_EQ(texts[14].text, FormatC("%.3f", f.view.m_dContourMax));
}

}  // namespace
