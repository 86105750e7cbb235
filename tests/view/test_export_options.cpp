// The export's argument parser and its range check.
#include <gtest/gtest.h>

#include "view/CVorlView.h"
#include "view/ExportOptions.h"

namespace {

// Checks how command line words become ExportOptions, how those options reach a view, and when a
// cell range is refused. Args turns literals into the vector that ParseExportArgs takes; the
// parser returns false and leaves a message naming the option at fault. The parser knows nothing
// of the grid, so the range is tested separately by CheckExportRange against a column and row
// count. The token parsers that read single numbers are tested on their own at the limits of their
// types.
std::vector<std::string> Args(std::initializer_list<const char*> a) {
  return std::vector<std::string>(a.begin(), a.end());
}

TEST(ExportOptions, DefaultsAndFormats) {
  ExportOptions o;
  std::string err;
  ASSERT_TRUE(ParseExportArgs(Args({"pic.png", "grid.txt"}), &o, &err)) << err;
  EXPECT_EQ(o.out, "pic.png");
  EXPECT_FALSE(o.threads);
  EXPECT_EQ(o.file, "grid.txt");
  EXPECT_EQ(o.width, 800);
  EXPECT_EQ(o.height, 600);
  EXPECT_FALSE(o.hasPaper);
  EXPECT_EQ(o.paperW, 210);
  EXPECT_EQ(o.paperH, 297);
  // An option that was not given stays empty, which keeps it distinct from one given with a
  // default-looking value.
  EXPECT_FALSE(o.zoom.has_value());
  // The format comes from the ending after the last dot, in either case: a dot in the folder name
  // or a second one in the file name does not mislead it.
  const struct {
    const char* out;
    ExportOptions::Format f;
  } formats[] = {{"a.png", ExportOptions::Format::png},
                 {"dir.x/a.SVG", ExportOptions::Format::svg},
                 {"a.pdf", ExportOptions::Format::pdf},
                 {"a.b.trace", ExportOptions::Format::trace}};
  for (const auto& f : formats) {
    ASSERT_TRUE(ParseExportArgs(Args({f.out, "g"}), &o, &err)) << f.out;
    EXPECT_EQ(o.format, f.f) << f.out;
  }
}

TEST(ExportOptions, EveryOption) {
  ExportOptions o;
  std::string err;
  // The values are chosen for their awkward forms. A word after an option is its value even when
  // it starts with dashes, as with -1, -5,5 and the title. Sizes may be split by a capital X, 3e1
  // reads as 30, 0x3 and 0x10 read as 3 and 16, and 16777215 is 0xFFFFFF. The empty middle name in
  // a,,c is kept as an empty Y axis name.
  ASSERT_TRUE(ParseExportArgs(
      Args({"o.trace", "--size", "640x480", "--paper", "297X420", "--angles", "10,-20.5,3e1",
            "--zoom", "2", "--zscale", "0.5", "--yscale", "-1", "--range", "1,2,0x3,4",
            "--zrange", "-5,5", "--contour", "-5,5,1", "--contour-type", "0", "--fill", "7",
            "--border", "0", "--layer", "0x10", "--title", "--looks-like-an-option",
            "--axes", "a,,c", "--fore", "0x0000FF", "--back", "16777215", "--contour-color",
            "0", "--threads", "7", "grid.txt"}),
      &o, &err))
      << err;
  EXPECT_EQ(o.width, 640);
  EXPECT_EQ(o.height, 480);
  EXPECT_TRUE(o.hasPaper);
  EXPECT_EQ(o.paperW, 297);
  EXPECT_EQ(o.paperH, 420);
  EXPECT_EQ(*o.angleX, 10);
  EXPECT_EQ(*o.angleY, -20.5);
  EXPECT_EQ(*o.angleZ, 30);
  EXPECT_EQ(*o.zoom, 2);
  EXPECT_EQ(*o.zScale, 0.5);
  EXPECT_EQ(*o.yScale, -1);
  EXPECT_TRUE(o.hasRange);
  EXPECT_EQ(o.colMin, 1);
  EXPECT_EQ(o.rowMin, 2);
  EXPECT_EQ(o.colMax, 3);
  EXPECT_EQ(o.rowMax, 4);
  EXPECT_EQ(*o.zMin, -5);
  EXPECT_EQ(*o.zMax, 5);
  EXPECT_EQ(*o.contourMin, -5);
  EXPECT_EQ(*o.contourMax, 5);
  EXPECT_EQ(*o.contourPitch, 1);
  EXPECT_EQ(*o.contourType, 0);
  EXPECT_EQ(*o.fill, 7);
  EXPECT_EQ(*o.border, 0);
  EXPECT_EQ(*o.layer, 16);
  EXPECT_EQ(*o.title, "--looks-like-an-option");
  EXPECT_EQ(*o.axisX, "a");
  EXPECT_EQ(*o.axisY, "");
  EXPECT_EQ(*o.axisZ, "c");
  EXPECT_EQ(*o.fore, 0x0000FFu);
  EXPECT_EQ(*o.back, 0xFFFFFFu);
  EXPECT_EQ(*o.contourColor, 0u);
  EXPECT_EQ(*o.threads, 7);
  EXPECT_EQ(o.file, "grid.txt");

  // Applied to a view: the members named after the initial update.
  CVorlView v;
  // The view has no document and was never initialised, so the values read below come from the
  // options or from the constructor.
  ApplyExportOptions(o, &v);
  EXPECT_EQ(v.m_dAngleY, -20.5);
  EXPECT_EQ(v.m_dZScale, 0.5);
  EXPECT_EQ(v.m_nColMax, 3);
  EXPECT_EQ(v.m_dContourMin, -5);
  EXPECT_EQ(v.m_nMeshFillStyle, 7);
  EXPECT_EQ(v.m_nLayer, 16);
  EXPECT_EQ(v.m_strAxisZ, "c");
  EXPECT_EQ(v.m_crFore, 0x0000FFu);
  EXPECT_EQ(v.m_bContourColor, 0);
}

// Each row has one fault. Note 0x297 for the paper: it is read as a width of 0 by 297, not as a
// hexadecimal number, and a zero side is refused. An empty part is refused in --contour although
// --axes accepts one, and 99999999999 does not fit an int.
TEST(ExportOptions, Refusals) {
  const struct {
    std::vector<std::string> args;
    const char* named;  // the option the message must name
  } cases[] = {
      {Args({}), "--export"},
      {Args({"pic.jpg", "g"}), "--export"},
      {Args({"pic", "g"}), "--export"},
      {Args({"pic.png"}), "--export"},
      {Args({"pic.png", "a", "b"}), "--export"},
      {Args({"pic.png", "g", "--zoom"}), "--zoom"},
      {Args({"pic.png", "--zoom", "abc", "g"}), "--zoom"},
      {Args({"pic.png", "--zoom", "1.5x", "g"}), "--zoom"},
      {Args({"pic.png", "--zoom", "", "g"}), "--zoom"},
      {Args({"pic.png", "--zoom", " 1", "g"}), "--zoom"},
      {Args({"pic.png", "--size", "640", "g"}), "--size"},
      {Args({"pic.png", "--size", "-1x5", "g"}), "--size"},
      {Args({"pic.png", "--size", "1x", "g"}), "--size"},
      {Args({"pic.png", "--paper", "0x297", "g"}), "--paper"},
      {Args({"pic.png", "--angles", "1,2", "g"}), "--angles"},
      {Args({"pic.png", "--range", "1,2,3", "g"}), "--range"},
      {Args({"pic.png", "--range", "1,2,3,99999999999", "g"}), "--range"},
      {Args({"pic.png", "--contour", "1,,2", "g"}), "--contour"},
      {Args({"pic.png", "--contour-type", "2", "g"}), "--contour-type"},
      {Args({"pic.png", "--fill", "1.5", "g"}), "--fill"},
      {Args({"pic.png", "--border", "yes", "g"}), "--border"},
      {Args({"pic.png", "--layer", "0x", "g"}), "--layer"},
      {Args({"pic.png", "--axes", "x,y", "g"}), "--axes"},
      {Args({"pic.png", "--fore", "-1", "g"}), "--fore"},
      {Args({"pic.png", "--back", "0x100000000", "g"}), "--back"},
      {Args({"pic.png", "--contour-color", "red", "g"}), "--contour-color"},
      {Args({"pic.png", "--threads", "-1", "g"}), "--threads"},
      {Args({"pic.png", "--threads", "1025", "g"}), "--threads"},
      {Args({"pic.png", "--threads", "2x", "g"}), "--threads"},
      {Args({"pic.png", "--bogus", "1", "g"}), "--bogus"},
  };
  for (const auto& c : cases) {
    // Options and message are new for each row, so text left by an earlier refusal cannot satisfy
    // the check on the name.
    ExportOptions o;
    std::string err;
    std::string joined;
    for (const auto& a : c.args) joined += a + " ";
    EXPECT_FALSE(ParseExportArgs(c.args, &o, &err)) << joined;
    EXPECT_NE(err.find(c.named), std::string::npos) << joined << ": " << err;
  }
}

TEST(ExportOptions, NumberTokens) {
  int n = 0;
  EXPECT_TRUE(ParseIntToken("-2147483648", &n));
  EXPECT_EQ(n, INT32_MIN);
  // One past the largest int is refused rather than wrapped or clamped.
  EXPECT_FALSE(ParseIntToken("2147483648", &n));
  EXPECT_TRUE(ParseIntToken("0x7fffffff", &n));
  EXPECT_EQ(n, INT32_MAX);
  EXPECT_TRUE(ParseIntToken("010", &n));
  EXPECT_EQ(n, 10);  // decimal, not octal
  COLORREF cr = 0;
  // All 32 bits are accepted here; one more, 0x100000000, is among the refusals above.
  EXPECT_TRUE(ParseColorToken("0xFFFFFFFF", &cr));
  EXPECT_EQ(cr, 0xFFFFFFFFu);
  double d = 0;
  // A number too large for a double is accepted and becomes infinity.
  EXPECT_TRUE(ParseDoubleToken("1e999", &d));
  EXPECT_EQ(d, INFINITY);
  EXPECT_TRUE(ParseDoubleToken("-0.5", &d));
  EXPECT_EQ(d, -0.5);
  // A comma separates the parts of an option's value, so it cannot serve as a decimal point.
  EXPECT_FALSE(ParseDoubleToken("0,5", &d));
}

TEST(ExportOptions, RangeWithinTheGrid) {
  const struct {
    int c0, r0, c1, r1;
    bool ok;
  } cases[] = {
      {0, 0, 9, 4, true},  {2, 1, 2, 1, true},   {-1, 0, 9, 4, false}, {0, -1, 9, 4, false},
      {0, 0, 10, 4, false}, {0, 0, 9, 5, false}, {5, 0, 4, 4, false},  {0, 3, 9, 2, false},
  };
  // The grid is 10 by 5, so the last valid indices are 9 and 4, both ends included. A single point
  // such as 2,1,2,1 passes, while a first index beyond the last, such as 5 to 4, fails.
  for (const auto& c : cases) {
    ExportOptions o;
    o.hasRange = true;
    o.colMin = c.c0, o.rowMin = c.r0, o.colMax = c.c1, o.rowMax = c.r1;
    std::string err;
    EXPECT_EQ(CheckExportRange(o, 10, 5, &err), c.ok) << c.c0 << "," << c.r0 << "," << c.c1
                                                      << "," << c.r1;
    if (!c.ok) {
      EXPECT_NE(err.find("--range"), std::string::npos);
    }
  }
  ExportOptions none;
  std::string err;
  // With no range asked for, the check passes even on a grid of no columns and rows.
  EXPECT_TRUE(CheckExportRange(none, 0, 0, &err));
  none.hasRange = true;
  EXPECT_FALSE(CheckExportRange(none, 0, 0, &err));  // a document without a grid
}

}  // namespace
