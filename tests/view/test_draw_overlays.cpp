// Bounding box with its labels, title and legend.
#include <gtest/gtest.h>

#include <set>

#include "view/ColorRamp.h"
#include "draw_support.h"

using namespace drawtest;

namespace {

// The value is 0 along column 0 and row 0 and peaks at column 49, row 29 with 100.0 * 1421 / 1421
// = 100, which fixes the texts "49", "29", "0.000" and "100.000" that the label tests expect.
std::unique_ptr<CVorlDoc> Grid50x30() {
  // Values 0 to 100.
  return MakeDoc(50, 30, [](int c, int r) { return 100.0 * (c * r) / (49 * 29); });
}

// The eight box corners read back from the sixteen magenta lines.
struct Box {
  // P0 to P3 outline the face at the last row and P4 to P7 the face at row 0, with P[k + 4] behind
  // P[k]. P0, P1, P4 and P5 lie at the lowest value, the others at the highest.
  CPoint P[8];
  std::vector<LineRecord> lines;
};
// Picks the box lines by pen alone, so the pen must match the output: width 1 on screen, 3 on
// paper. The corners are filled only when exactly sixteen lines were found.
Box BoxOf(const std::vector<std::string>& trace, const char* pen = "#ff00ff:1") {
  Box b;
  for (const auto& l : Lines(trace))
    if (l.pen == pen) b.lines.push_back(l);
  EXPECT_EQ(b.lines.size(), 16u);
  // EXPECT_EQ does not stop the function, so this return keeps the reads below, up to index 10,
  // inside the vector.
  if (b.lines.size() != 16) return b;
  const int from[8] = {0, 1, 2, 3, 4, 9, 10, 7};  // the line that starts at each corner
  for (int k = 0; k < 8; ++k) b.P[k] = CPoint(b.lines[from[k]].x1, b.lines[from[k]].y1);
  // Four closed outlines: P0 P1 P2 P3, P4 P0 P3 P7, P1 P5 P6 P2, P5 P4 P7 P6.
  const int order[4][4] = {{0, 1, 2, 3}, {4, 0, 3, 7}, {1, 5, 6, 2}, {5, 4, 7, 6}};
  for (int o = 0; o < 4; ++o)
    for (int i = 0; i < 4; ++i) {
      const LineRecord& l = b.lines[std::size_t(o * 4 + i)];
      EXPECT_EQ(CPoint(l.x1, l.y1), b.P[order[o][i]]);
      EXPECT_EQ(CPoint(l.x2, l.y2), b.P[order[o][(i + 1) % 4]]);
    }
  return b;
}

// Integer division cuts toward zero, so an odd negative sum such as -3 gives -1; the label
// positions are compared exactly and depend on this.
CPoint Mid(CPoint a, CPoint b) { return CPoint((a.x + b.x) / 2, (a.y + b.y) / 2); }

struct Label {
  const char* text;
  CPoint at;
};

// Compares by drawing order, not by position. Further texts may follow, since the title and legend
// come after the box labels. The font check ties it to a page 800 wide: trunc(800 / 59.4) = 13.
void ExpectLabels(const std::vector<TextRecord>& texts, const std::vector<Label>& labels) {
  ASSERT_GE(texts.size(), labels.size());
  for (std::size_t i = 0; i < labels.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "label " << i + 1);
    EXPECT_EQ(texts[i].text, labels[i].text);
    EXPECT_EQ(CPoint(texts[i].x, texts[i].y), labels[i].at);
    EXPECT_EQ(texts[i].font, "13:6:0");
    EXPECT_EQ(texts[i].color, "#000080");
  }
}

TEST(DrawBoundingBox, LayoutBAtTheStartingAngles) {
  ViewFixture f(Grid50x30());
  // The value offset of -15 used below rests on this scale: (0 - 50) * 0.3.
  ASSERT_EQ(f.view.m_dZScale, 0.3);
  const auto trace = f.Record();
  const Box b = BoxOf(trace);
  const CPoint* P = b.P;
  // P0 = (column 0, row 29, value 0): offsets (-24.5, -14.5, -15) at scale 800 / 49.
  EXPECT_NEAR(P[0].x, (800.0 / 49) * (0.707107 * -24.5 + 0.707107 * -14.5), 1.0);
  // Works out to about -182.1, and the x above to about -450.2. The tolerance of 1 covers the cut
  // to whole units and the rounded matrix factors.
  EXPECT_NEAR(P[0].y, (800.0 / 49) * (-0.270598 * -24.5 + 0.923880 * -15 + 0.270598 * -14.5),
              1.0);
  ASSERT_LE(P[0].x, P[4].x);
  const int w = 6, h = 13;
  // A label left of its point moves by its length plus one character, so "49" goes (2 + 1) * 6 =
  // 18 units left; a label on the right keeps a gap of one w. "0.000" shares corner P5 with the
  // row index "0" and is shifted by h to keep them apart.
  ExpectLabels(Texts(trace),
               {{"0", {P[0].x - 2 * w, P[0].y}},
                {"49", {P[1].x - 3 * w, P[1].y}},
                {"X", {Mid(P[0], P[1]).x - 2 * w, Mid(P[0], P[1]).y}},
                {"29", {P[1].x + w, P[1].y}},
                {"0", {P[5].x + w, P[5].y}},
                {"Y", {Mid(P[1], P[5]).x + w, Mid(P[1], P[5]).y}},
                {"0.000", {P[5].x + w, P[5].y + h}},
                {"100.000", {P[6].x + w, P[6].y}},
                {"Z", {Mid(P[5], P[6]).x + w, Mid(P[5], P[6]).y + w}}});
}

TEST(DrawBoundingBox, LayoutAAtAngleY225) {
  ViewFixture f(Grid50x30());
  // The sine of 225 degrees is -0.707107, so the last row now lands right of row 0 and P0 lies
  // about 29 * 0.707107 * 800 / 49 = 334 units right of P4. That order selects the mirrored
  // layout.
  f.view.m_dAngleY = 225;
  const auto trace = f.Record();
  const Box b = BoxOf(trace);
  const CPoint* P = b.P;
  ASSERT_GT(P[0].x, P[4].x);
  const int w = 6, h = 13;
  // Sides are swapped against layout B: column labels stand right, row labels left, and the value
  // axis moves from edge P5-P6 to P4-P7. "100.000" has 7 characters and so moves 8 * w left.
  ExpectLabels(Texts(trace),
               {{"0", {P[0].x + w, P[0].y}},
                {"49", {P[1].x + w, P[1].y}},
                {"X", {Mid(P[0], P[1]).x + w, Mid(P[0], P[1]).y}},
                {"29", {P[0].x - 3 * w, P[0].y}},
                {"0", {P[4].x - 2 * w, P[4].y}},
                {"Y", {Mid(P[0], P[4]).x - 2 * w, Mid(P[0], P[4]).y}},
                {"0.000", {P[4].x - 6 * w, P[4].y + h}},
                {"100.000", {P[7].x - 8 * w, P[7].y}},
                {"Z", {Mid(P[4], P[7]).x - 2 * w, Mid(P[4], P[7]).y + w}}});
}

TEST(DrawBoundingBox, NegativeBoundAndThreeDigitIndex) {
  ViewFixture f(MakeDoc(121, 3, [](int c, int r) { return c * 0.01 - 1.5; }));
  ASSERT_EQ(f.view.m_dZMin, -1.5);
  const auto trace = f.Record();
  const Box b = BoxOf(trace);
  const auto texts = Texts(trace);
  ASSERT_LE(b.P[0].x, b.P[4].x);  // layout B: the column indices stand left of their corners
  EXPECT_EQ(texts[1].text, "120");
  // Three digits plus the gap of one character, each 6 units wide.
  EXPECT_EQ(texts[1].x, b.P[1].x - 4 * 6);
  EXPECT_EQ(texts[6].text, "-1.500");
}

TEST(DrawBoundingBox, MetricsPensAndLayerBit) {
  // Page width 100: h = trunc(100 / 59.4) = 1, raised to 2; w = 1.
  ViewFixture small(Grid50x30(), 100, 80);
  auto texts = Texts(small.Record());
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts[0].font, "2:1:0");

  // Paper: lines three units wide.
  ViewFixture paper(Grid50x30(), 400, 300);
  // The returned box is not needed; BoxOf itself checks that sixteen lines carry the wider pen and
  // join up.
  BoxOf(paper.Record(true, 210, 297), "#ff00ff:3");

  ViewFixture off(Grid50x30());
  off.view.m_nLayer = LAYER_TITLE;
  const auto trace = off.Record();
  for (const auto& l : Lines(trace)) EXPECT_NE(l.pen, "#ff00ff:1");
  ASSERT_EQ(Texts(trace).size(), 1u);  // the title only
}

TEST(DrawBoundingBox, EmptyAxisNameDrawsAnEmptyText) {
  ViewFixture f(Grid50x30());
  f.view.m_strAxisY = "";
  f.view.m_strAxisZ = "値";  // two bytes in the page's code: n = 2 (layout B: right of its edge)
  const auto texts = Texts(f.Record());
  // The empty name still produces a text record, so the Z name keeps index 8.
  EXPECT_EQ(texts[5].text, "");
  EXPECT_EQ(texts[8].text, "値");
}

// The title is centred by bytes, x = -(n * w / 2), and its y is half the page height less w: 300 -
// 13 = 287, or 20 - 1 = 19 on the small page.
TEST(DrawTitle, Geometry) {
  const struct {
    int cw, ch;
    const char* title;
    CPoint at;
    const char* font;
  } cases[] = {
      {800, 600, "grid.txt", {-52, 287}, "26:13:1"},  // 8 bytes
      {800, 600, "abcdefg", {-45, 287}, "26:13:1"},   // 7 bytes: -(91 / 2)
      {800, 600, "", {0, 287}, "26:13:1"},
      {800, 600, "ｸﾞﾘｯﾄﾞ値", {-52, 287}, "26:13:1"},  // six half-width bytes, one character of two
      {50, 40, "ab", {-1, 19}, "2:1:1"},              // page width below 59.4
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    ViewFixture f(Grid50x30(), c.cw, c.ch);
    f.view.m_nLayer = LAYER_TITLE;
    f.view.m_strTitle = c.title;
    const auto texts = Texts(f.Record());
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, c.title);
    EXPECT_EQ(CPoint(texts[0].x, texts[0].y), c.at);
    EXPECT_EQ(texts[0].font, c.font);
    EXPECT_EQ(texts[0].color, "#000080");
  }
}

// Drops only the box lines. An exact legend count therefore needs the legend layer on its own.
std::vector<LineRecord> LegendLines(const std::vector<std::string>& trace) {
  std::vector<LineRecord> out;
  for (const auto& l : Lines(trace))
    if (l.pen != "#ff00ff:1") out.push_back(l);
  return out;
}

TEST(DrawLegend, BarAndLabelsAt800x600) {
  ViewFixture f(MakeDoc(11, 11, [](int c, int r) { return 100.0 * (c + r); }));
  ASSERT_EQ(f.view.m_dContourMax, 2000);
  // Halves the upper contour bound below the grid's maximum of 2000, so the labels can reach 1000
  // only by following the contour bounds, not the data.
  f.view.m_dContourMax = 1000;
  f.view.m_nLayer = LAYER_LEGEND;
  const auto trace = f.Record();
  const auto bar = LegendLines(trace);
  ASSERT_EQ(bar.size(), 1024u);
  COLORREF ramp[kColorRampSize];
  BuildColorRamp(ramp);
  std::set<int> ys;
  for (int i = 0; i < 1024; ++i) {
    const LineRecord& l = bar[std::size_t(i)];
    EXPECT_EQ(l.x1, 310);
    EXPECT_EQ(l.x2, 334);
    EXPECT_EQ(l.y1, l.y2);
    const COLORREF cr = ramp[i];
    EXPECT_EQ(l.pen, FormatC("#%02x%02x%02x:0", GetRValue(cr), GetGValue(cr), GetBValue(cr)));
    ys.insert(l.y1);
  }
  EXPECT_EQ(bar.front().y1, 26);
  EXPECT_EQ(bar.back().y1, 248);
  // 248 - 26 + 1 = 223 rows, so the 1024 lines share rows but leave no gap in the bar.
  EXPECT_EQ(ys.size(), 223u);

  const auto texts = Texts(trace);
  ASSERT_EQ(texts.size(), 5u);
  const char* values[] = {"0.000", "250.000", "500.000", "750.000", "1000.000"};
  // Steps of 222 / 4 = 55.5 from 32, cut to integers: 87.5 becomes 87 and 198.5 becomes 198.
  const int y[] = {32, 87, 143, 198, 254};
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(texts[std::size_t(k)].text, values[k]);
    EXPECT_EQ(CPoint(texts[std::size_t(k)].x, texts[std::size_t(k)].y), CPoint(340, y[k]));
    EXPECT_EQ(texts[std::size_t(k)].font, "13:6:0");
  }
}

TEST(DrawLegend, LowPlotAreaRunsDownward) {
  // 800 x 156: yB = 26 = yT, every line on 26, the red one last.
  ViewFixture flat(Grid50x30(), 800, 156);
  flat.view.m_nLayer = LAYER_LEGEND;
  const auto bar = LegendLines(flat.Record());
  ASSERT_EQ(bar.size(), 1024u);
  for (const auto& l : bar) EXPECT_EQ(l.y1, 26);
  // With all lines on one row the last one drawn covers the rest, so the order decides the visible
  // colour.
  EXPECT_EQ(bar.back().pen, "#ff0000:0");

  // 800 x 100: yT = 50 - 52 = -2, L = 28: entry 0 on top at 26, going down.
  ViewFixture low(Grid50x30(), 800, 100);
  low.view.m_nLayer = LAYER_LEGEND;
  const auto bar2 = LegendLines(low.Record());
  ASSERT_EQ(bar2.size(), 1024u);
  EXPECT_EQ(bar2.front().y1, 26);
  EXPECT_EQ(bar2.back().y1, -2);
}

// The legend needs its layer bit, coloured contours and a pitch above zero; each false case breaks
// one of these.
TEST(DrawLegend, ShownOnlyWithColouredContours) {
  const struct {
    int layer;
    BOOL colour;
    double pitch;
    bool legend;
  } cases[] = {
      {7, 1, 10, true}, {LAYER_LEGEND, 1, 10, true}, {3, 1, 10, false},
      {7, 0, 10, false}, {7, 1, 0, false},           {7, 1, -1, false},
  };
  for (const auto& c : cases) {
    ViewFixture f(Grid50x30());
    f.view.m_nLayer = c.layer;
    f.view.m_bContourColor = c.colour;
    f.view.m_dContourPitch = c.pitch;
    // At least 1024 rather than exactly, because layer 7 does not isolate the legend and other
    // lines may be counted too.
    EXPECT_EQ(LegendLines(f.Record()).size() >= 1024, c.legend)
        << c.layer << " " << c.colour << " " << c.pitch;
  }
}

TEST(DrawLegend, DecreasingLabelsWhenTheBoundsAreReversed) {
  ViewFixture f(Grid50x30());
  f.view.m_nLayer = LAYER_LEGEND;
  // The labels run from m_dContourMin to m_dContourMax without sorting them, so the first text
  // shows 100.
  f.view.m_dContourMin = 100;
  f.view.m_dContourMax = 0;
  const auto texts = Texts(f.Record());
  ASSERT_EQ(texts.size(), 5u);
  EXPECT_EQ(texts[0].text, "100.000");
  EXPECT_EQ(texts[4].text, "0.000");
}

}  // namespace
