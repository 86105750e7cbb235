// The loader's passes cut into chunks of lines and spread over threads: for every cut and every
// thread count, the extent, the cells and the value range are those of the sequential passes,
// bit for bit.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "doc/CVorlDoc.h"
#include "doc/GridChunks.h"
#include "doc/GridText.h"
#include "platform/Parallel.h"

namespace {

using namespace std::string_literals;

struct ThreadCountGuard {
  ~ThreadCountGuard() { SetParallelThreads(0); }
};

struct Sequential {
  std::size_t len = 0;
  GridExtent ext;
  std::vector<double> cells;
  double dMin = 0.0, dMax = 0.0;
};

// The passes as one sweep over the whole text: the reference.
Sequential SequentialLoad(const std::string& text) {
  Sequential s;
  s.len = GridTextLength(text.data(), text.size());
  s.ext = GridScanExtent(text.data(), s.len);
  s.cells.assign(s.ext.rows * s.ext.cols, -1.0);
  GridFillCells(text.data(), s.len, s.cells.data(), s.ext.rows, s.ext.cols);
  if (!s.cells.empty()) {
    s.dMin = s.dMax = s.cells[0];
    for (double v : s.cells) {
      if (v < s.dMin)
        s.dMin = v;
      else if (v > s.dMax)
        s.dMax = v;
    }
  }
  return s;
}

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool SameCells(const std::vector<double>& a, const std::vector<double>& b) {
  // memcmp is not given the null data of an empty vector.
  return a.size() == b.size() &&
         (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
}

// Texts where a cut between chunks could change something: line ends of every kind, short and
// empty lines, value texts beyond 127 bytes, a NUL, text after the last line feed, lines
// longer than the spacing of the cuts, and ties of the value range (0 and -0).
std::vector<std::string> EdgeTexts() {
  const std::string longValue = "1." + std::string(200, '3') + "e2";
  const std::string longZeros = std::string(150, '0') + "7";
  return {
      "1 2 3\n4 5 6\n",
      "5,-1\n3,9\n",
      "1 2\r\n3 4\r\n",
      "1 2 \n3 4 \n",
      "1,,2\n3,4,5\n",
      "  1 2\n  3 4\n   5 6\n",
      "1 2\n\n3 4\n\n\n5\n",
      "1 2\n3 4\n5 6",
      "1 2\n3 4\n5 6 7 8 9",
      "1\t2\n3\t4\n5\t6\n7\t8\n",
      "1e3 2D2 -.5 +7\n0 0 0 0\n",
      "1 abc\nxyz 4\n",
      "   \n \n\n    \n",
      "1 2 3 4\n5 6\0 7 8\n9 9 9 9\n"s,
      "1 2\n3 4\n5\0\n6 7\n"s,
      "\0 1 2\n3 4\n"s,
      "1e999 1\n-1e999 2\n",
      "\n\n\n\n",
      "-0 0\n0 -0\n",
      "0 -0\n-0 0\n",
      "3 1 1\n1 3 3\n1 1 3\n",
      longValue + " 1\n2 " + longValue + "\n" + longZeros + " " + longZeros + "\n",
      "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20\n1\n2 3\n",
  };
}

TEST(GridChunks, EveryCutGivesTheSequentialResult) {
  ThreadCountGuard guard;
  for (const std::string& text : EdgeTexts()) {
    const Sequential ref = SequentialLoad(text);
    for (int threads : {1, 2, 7}) {
      SetParallelThreads(threads);
      for (std::size_t parts = 1; parts <= text.size() + 1; ++parts) {
        SCOPED_TRACE(testing::Message() << "text " << testing::PrintToString(text) << " threads "
                                        << threads << " parts " << parts);
        GridLayout layout;
        ASSERT_TRUE(GridScanLayout(text.data(), text.size(), parts, false, &layout));
        ASSERT_EQ(layout.len, ref.len);
        ASSERT_EQ(layout.ext, ref.ext);
        // The chunks tile the text and their rows follow on.
        std::size_t at = 0;
        std::uint64_t row = 0;
        for (const GridChunk& c : layout.chunks) {
          ASSERT_EQ(c.begin, at);
          ASSERT_EQ(c.row0, row);
          at = c.end;
          row += c.ext.rows;
        }
        ASSERT_EQ(at, ref.len);
        std::vector<double> cells(ref.cells.size(), -1.0);
        double dMin = 1.5, dMax = 2.5;
        ASSERT_TRUE(GridFillLayout(text.data(), layout, cells.data(), false, &dMin, &dMax));
        EXPECT_TRUE(SameCells(cells, ref.cells));
        if (!cells.empty()) {
          EXPECT_TRUE(SameBits(dMin, ref.dMin)) << dMin << " " << ref.dMin;
          EXPECT_TRUE(SameBits(dMax, ref.dMax)) << dMax << " " << ref.dMax;
        }
      }
    }
  }
}

// A text of many megabytes built from the edge texts' kinds of lines, so that the document's
// own chunk count splits it for real.
std::string LargeText(std::uint32_t seed, bool nulNearTheEnd) {
  std::mt19937 rng(seed);
  const std::vector<std::string> pieces = {
      "1 2 3 4 5 6\n",  "-0,0,,7\n",         "  8.25 -3e2 1d1\r\n", "\n",
      "9 9 9 9 9 9 9 9 9\n", "x y 4\n",       "1." + std::string(180, '9') + " 5\n",
      "0 -0 0 -0\n",    "123456789012345678901234 1e-400 -1e999\n",
  };
  std::string text;
  while (text.size() < (std::size_t(9) << 20)) text += pieces[rng() % pieces.size()];
  if (nulNearTheEnd) text.insert(text.size() - 1000, 1, '\0');
  text += "7 7 7";  // after the last line feed
  return text;
}

TEST(GridChunks, DocumentLoadsTheSameForAnyThreadCount) {
  ThreadCountGuard guard;
  for (bool nul : {false, true}) {
    const std::string text = LargeText(nul ? 11 : 7, nul);
    SetParallelThreads(1);
    CVorlDoc one;
    one.LoadText(text.data(), text.size());
    ASSERT_NE(one.m_pData, nullptr);
    const std::size_t n = std::size_t(one.m_nRows) * std::size_t(one.m_nCols);
    const Sequential ref = SequentialLoad(text);
    ASSERT_EQ(std::uint64_t(one.m_nRows), ref.ext.rows);
    ASSERT_EQ(std::uint64_t(one.m_nCols), ref.ext.cols);
    EXPECT_EQ(std::memcmp(one.m_pData, ref.cells.data(), n * sizeof(double)), 0);
    for (int threads : {2, 7, 0}) {
      SetParallelThreads(threads);
      ASSERT_GT(GridChunkCount(text.size()), threads == 0 && HardwareThreads() == 1 ? 0u : 1u);
      for (bool mapped : {false, true}) {
        SCOPED_TRACE(testing::Message() << "nul " << nul << " threads " << threads << " mapped "
                                        << mapped);
        CVorlDoc doc;
        doc.LoadText(text.data(), text.size(), mapped);
        ASSERT_EQ(doc.m_nRows, one.m_nRows);
        ASSERT_EQ(doc.m_nCols, one.m_nCols);
        EXPECT_EQ(std::memcmp(doc.m_pData, one.m_pData, n * sizeof(double)), 0);
        EXPECT_TRUE(SameBits(doc.m_dMin, one.m_dMin));
        EXPECT_TRUE(SameBits(doc.m_dMax, one.m_dMax));
      }
    }
  }
}

}  // namespace
