// The grid text parser: value conversion against its grammar and against the C library, and
// the block scan against the step-by-step walk.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <locale.h>
#include <random>
#include <stdlib.h>
#include <string>
#include <vector>

#include "doc/GridText.h"
#include "GridWalk.h"

namespace {

// Checks the grid text functions against fixed tables and against independent answers: strtod_l
// for single values, a stepwise walk for extents and ReferenceCells for whole fills. Values are
// compared as bit patterns, because a plain comparison would take -0.0 for 0.0. The fill tests
// scan first, since the extent found sizes the cell buffer, and they preset that buffer to NaN so
// that a skipped cell shows. Random tests use fixed seeds, so a failing text comes up again on the
// next run.
std::uint64_t Bits(double v) { return std::bit_cast<std::uint64_t>(v); }

double Parse(const std::string& s) { return GridParseValue(s.data(), s.size()); }

// strtod in the "C" locale on the text with the exponent letters d and D written as e.
double Reference(std::string s) {
  // The parser reads a bounded prefix only, so the reference is cut at the same place. Without the
  // cut a long run of digits would give a larger number here.
  if (s.size() > kGridValueTextMax) s.resize(kGridValueTextMax);
  for (char& c : s)
    if (c == 'd' || c == 'D') c = 'e';
  // Made on the first call and kept for later ones. strtod_l would also read hex, inf and nan,
  // which the grid grammar does not, so callers must not pass such texts.
  static locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
  return strtod_l(s.c_str(), nullptr, c);
}

constexpr double kInf = std::numeric_limits<double>::infinity();

struct ValueCase {
  const char* text;
  double expected;
};

TEST(GridParseValue, Grammar) {
  // A sign or point without digits gives 0, and an exponent without digits is dropped, leaving the
  // number before it. Out of range values become infinity or zero and keep their sign. The pair
  // 2.4703282292062328e-324 and ...27e-324 lies just above and just below half the smallest
  // denormal, so one rounds up to it and the other down to 0.
  const ValueCase cases[] = {
      {"", 0.0},
      {"abc", 0.0},
      {"1", 1.0},
      {"-1", -1.0},
      {"+7", 7.0},
      {"-.5", -0.5},
      {".5", 0.5},
      {"5.", 5.0},
      {".", 0.0},
      {"-", 0.0},
      {"+", 0.0},
      {"--1", 0.0},
      {"+-1", 0.0},
      {"1e3", 1000.0},
      {"2D2", 200.0},
      {"1d-2", 0.01},
      {"1E+2", 100.0},
      {"1e", 1.0},
      {"1e+", 1.0},
      {"1e-x", 1.0},
      {"1ex", 1.0},
      {"1e5e3", 1e5},
      {"1.5.6", 1.5},
      {"1,5", 1.0},  // a comma is never a decimal mark
      {"0x1A", 0.0},
      {"inf", 0.0},
      {"-inf", 0.0},
      {"nan", 0.0},
      {"infinity", 0.0},
      {" \t\v\f\r\n12", 12.0},
      {"12\r", 12.0},
      {"\r", 0.0},
      {"3;4", 3.0},
      {"0.1", 0.1},
      {"-734.123456", -734.123456},
      {"9007199254740993", 9007199254740992.0},  // halfway: to even
      {"123456789012345678901234567890", 1.2345678901234568e29},
      {"1e22", 1e22},
      {"1e23", 1e23},
      {"1.7976931348623157e308", std::numeric_limits<double>::max()},
      {"1.7976931348623159e308", kInf},
      {"1e400", kInf},
      {"-1e400", -kInf},
      {"1e99999999999999999999", kInf},
      {"1e-400", 0.0},
      {"-1e-400", -0.0},
      {"1e-99999999999999999999", 0.0},
      {"4.9e-324", std::numeric_limits<double>::denorm_min()},
      {"2.4703282292062328e-324", std::numeric_limits<double>::denorm_min()},
      {"2.4703282292062327e-324", 0.0},
      {"2.2250738585072011e-308", 2.2250738585072009e-308},
      {"-0", -0.0},
      {"-0.000000", -0.0},
      {"0e999999", 0.0},
      {"000000000000000000000000000000001.5", 1.5},
      {"1e0000000000000000000000000000005", 1e5},
      {"0.10000000000000000000000000000000000001", 0.1},
      {"-12.5e-1junk", -1.25},
  };
  for (const ValueCase& c : cases) {
    std::string s = c.text;
    EXPECT_EQ(Bits(Parse(s)), Bits(c.expected)) << '"' << s << "\" gave " << Parse(s);
    // The from_chars route has to meet the same table, so the two routes cannot drift apart.
    EXPECT_EQ(Bits(GridParseValueFromChars(s.data(), s.size())), Bits(c.expected)) << s;
  }
}

TEST(GridParseValue, ReportsTheNumbersExtent) {
  // Leading blanks count toward the extent, as " 12" uses 3 bytes, but trailing ones do not. Where
  // no number is found the extent is 0, even after a sign.
  const std::pair<const char*, std::size_t> cases[] = {
      {"", 0}, {"x", 0}, {"-", 0}, {" 12", 3}, {"1e", 1}, {"1e+5x", 4}, {"2D2 ", 3}, {".5.", 2},
  };
  for (auto [text, used] : cases) {
    // No case expects 99, so a call that leaves the output unwritten fails for the zero cases too.
    std::size_t got = 99;
    GridParseValue(text, std::char_traits<char>::length(text), &got);
    EXPECT_EQ(got, used) << text;
  }
}

TEST(GridParseValue, OnlyTheFirst127BytesCount) {
  std::string digits127 = "1" + std::string(126, '0');
  EXPECT_EQ(Parse(digits127), 1e126);
  // The text has 200 bytes. The first 127 are a 1 and 126 zeros, hence 1e126 and not 1e199.
  EXPECT_EQ(Parse("1" + std::string(199, '0')), 1e126);
  // The exponent's digit is byte 128: the letter alone is no exponent.
  std::string cut = std::string(124, '0') + "1e5";
  // 124 zeros and "1e5" make exactly 127 bytes, so the exponent digit is the last byte that
  // counts.
  EXPECT_EQ(Parse(cut), 1e5);
  EXPECT_EQ(Parse(std::string(125, '0') + "1e5"), 1.0);
  // "0." and 125 zeros fill the 127 bytes, so the 5 is not seen.
  EXPECT_EQ(Parse("0." + std::string(125, '0') + "5"), 0.0);
}

// Random texts of the grammar, long and short, with and without the shortcut, against strtod.
TEST(GridParseValue, RandomSweepMatchesFromCharsAndStrtod) {
  std::mt19937_64 rng(20261220);
  auto digits = [&](int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += char('0' + rng() % 10);
    return s;
  };
  const char* letters = "eEdD";
  for (int i = 0; i < 300000; ++i) {
    std::string s;
    if (rng() % 8 == 0) s += "\t\r "[rng() % 3];
    if (rng() % 3 == 0) s += (rng() % 2) ? '-' : '+';
    int shape = int(rng() % 4);
    // Shape 3 allows up to 39 digits on each side of the point, far more than a double can hold.
    // The other shapes stay below 10, and no digits at all is possible too.
    int intDigits = shape == 3 ? int(rng() % 40) : int(rng() % 10);
    int fracDigits = shape == 3 ? int(rng() % 40) : int(rng() % 10);
    s += digits(intDigits);
    if (rng() % 4 != 0) s += '.';
    s += digits(fracDigits);
    if (rng() % 3 == 0) {
      s += letters[rng() % 4];
      if (rng() % 2) s += (rng() % 2) ? '-' : '+';
      int e = int(rng() % 4);
      // Shape 2 takes exponents up to 699, past the range of a double in both directions.
      // Otherwise 0 to 3 digits follow, and with 0 the exponent is incomplete.
      s += shape == 2 ? std::to_string(rng() % 700) : digits(e);
    }
    if (rng() % 6 == 0) s += "x,;e."[rng() % 5];
    double v = Parse(s);
    ASSERT_EQ(Bits(v), Bits(GridParseValueFromChars(s.data(), s.size()))) << s;
    ASSERT_EQ(Bits(v), Bits(Reference(s))) << s;
  }
}

// Doubles written the usual ways read back as the C library reads them.
TEST(GridParseValue, RandomDoublesRoundTrip) {
  std::mt19937_64 rng(7);
  char buf[64];
  for (int i = 0; i < 200000; ++i) {
    double d = std::bit_cast<double>(rng());
    // Random bits can form infinities and NaNs. Their printed names read as 0, so they cannot
    // round trip.
    if (!std::isfinite(d)) continue;
    // 17 significant digits are enough to identify any double, so the very same bits must come
    // back.
    std::snprintf(buf, sizeof buf, "%.17g", d);
    ASSERT_EQ(Bits(Parse(buf)), Bits(d)) << buf;
    // The shift leaves 53 bits, which a double holds exactly. Scaling by up to 2^-39 brings the
    // value below 16384, so taking off 5000 also yields negative numbers.
    double m = std::ldexp(double(rng() >> 11), -int(rng() % 40)) - 5000.0;
    const char* formats[] = {"%.6f", "%.4f", "%.3e", "%g", "%.15g"};
    std::snprintf(buf, sizeof buf, formats[i % 5], m);
    // These formats may drop digits, so the result is compared with the reference reading of the
    // text, not with m.
    ASSERT_EQ(Bits(Parse(buf)), Bits(Reference(buf))) << buf;
  }
}

TEST(GridScanExtent, Examples) {
  struct Case {
    const char* text;
    GridExtent ext;
  };
  // Rows count at line feeds only, so an unfinished last line adds neither rows nor columns.
  // Leading blanks and blanks after a comma open no cell: "1, 2" has 2 columns. A comma after a
  // blank does: "1 ,2" has 3. A carriage return after a blank is a cell of its own, and a tab
  // separates nothing.
  const Case cases[] = {
      {"", {0, 0}},
      {"1 2 3 4", {0, 0}},
      {"1 2 3\n4 5 6\n", {2, 3}},
      {"  1 2\n3 4\n", {2, 2}},
      {"1 ,2\n", {1, 3}},
      {"1, 2\n", {1, 2}},
      {"1 2 \r\n", {1, 3}},
      {"1\t2\n3\t4\n", {2, 1}},
      {"\n\n   \n", {3, 1}},
      {"1 2\n3 4\n5 6 7 8", {2, 2}},
      {"1,,,,\n", {1, 5}},
  };
  for (const Case& c : cases) {
    std::size_t len = std::char_traits<char>::length(c.text);
    EXPECT_EQ(GridScanExtent(c.text, len), c.ext) << c.text;
    EXPECT_EQ(GridScanExtentStepwise(c.text, len), c.ext) << c.text;
  }
}

// The block scan, the step-by-step walk and the cell fill agree on every text, across block
// boundaries and with separators in every combination.
TEST(GridScanExtent, RandomTextsAgreeWithTheWalkAndTheFill) {
  std::mt19937_64 rng(99);
  const char alphabet[] = " ,\n1.\t\re-";
  std::vector<double> cells;
  for (int i = 0; i < 30000; ++i) {
    std::size_t len = rng() % 300;
    std::string s;
    int bias = int(rng() % 3);  // some texts mostly blanks, some mostly line feeds
    for (std::size_t k = 0; k < len; ++k) {
      unsigned r = unsigned(rng() % 16);
      // The alphabet has 9 characters before its terminating NUL, so r must stay below 9. The
      // other 7 of 16 draws follow the bias and build long runs of one character.
      if (r < 9)
        s += alphabet[r];
      else
        s += bias == 0 ? ' ' : bias == 1 ? '\n' : '7';
    }
    GridExtent ext = GridScanExtent(s.data(), s.size());
    ASSERT_EQ(ext, GridScanExtentStepwise(s.data(), s.size())) << s;
    cells.assign(ext.rows * ext.cols, std::numeric_limits<double>::quiet_NaN());
    ASSERT_EQ(GridFillCells(s.data(), s.size(), cells.data(), ext.rows, ext.cols), ext) << s;
    // Text never converts to NaN, as even "nan" reads as 0, so a NaN here can only be the preset
    // value.
    for (double v : cells) ASSERT_FALSE(std::isnan(v)) << "unwritten cell in " << s;
  }
}

// Cells of the fill against each value text converted on its own, on texts of number-like
// values of every length with all kinds of separators and stray bytes between them.
TEST(GridFillCells, MatchesValuesConvertedOneByOne) {
  std::mt19937_64 rng(1234);
  const char* formats[] = {"%.6f", "%.4f", "%.0f", "%.17g", "%.3e", "%g", "%.12f", "%.1f"};
  const char* separators[] = {" ", ",", "\n", "  ", ", ", " ,", "\r\n", "\t"};
  // The empty entries leave 5 of 14 values clean. The rest put stray bytes directly behind the
  // number, where they may look like the start of an exponent or another sign.
  const char* noise[] = {"", "", "", "", "", "x", "e", "d+", ".", "-", "+", "\r", "1e", "0x1"};
  char buf[64];
  std::vector<double> cells;
  for (int i = 0; i < 3000; ++i) {
    std::string s;
    int values = int(rng() % 200);
    for (int k = 0; k < values; ++k) {
      double m = std::ldexp(double(rng() >> 11), -int(rng() % 60)) * ((rng() & 1) ? -1 : 1);
      // The longest output fits well: "%.12f" of a value near 9e15 takes a sign, 16 digits, a
      // point and 12 decimals.
      std::snprintf(buf, sizeof buf, formats[rng() % 8], m);
      s += buf;
      s += noise[rng() % 14];
      s += separators[rng() % 8];
    }
    GridExtent ext = GridScanExtent(s.data(), s.size());
    cells.assign(ext.rows * ext.cols, std::numeric_limits<double>::quiet_NaN());
    GridFillCells(s.data(), s.size(), cells.data(), ext.rows, ext.cols);
    // The walk of the steps, each value converted by GridParseValue.
    const std::vector<double> ref = ReferenceCells(s.data(), s.size(), ext.rows, ext.cols);
    // Comparing bits also catches a preset NaN left in a cell and a lost sign of zero.
    for (std::size_t k = 0; k < ref.size(); ++k)
      ASSERT_EQ(Bits(cells[k]), Bits(ref[k])) << "cell " << k << " of " << s;
  }
}

TEST(GridTextLength, EndsAtTheFirstNul) {
  // An octal escape takes at most three digits, so this is a NUL at index 4 followed by the
  // character 3.
  const char text[] = "1 2\n\0003 4\n";
  // The literal's own terminator is left out of the size, so the NUL found is the one inside the
  // text.
  EXPECT_EQ(GridTextLength(text, sizeof text - 1), 4u);
  // With no NUL in range the given size is the answer.
  EXPECT_EQ(GridTextLength("abc", 3), 3u);
  EXPECT_EQ(GridTextLength(nullptr, 0), 0u);
}

}  // namespace
