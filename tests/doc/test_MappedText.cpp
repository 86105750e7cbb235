// Large files are mapped instead of read: the same grid as from the bytes themselves, and a file
// cut short under the mapping gives no grid instead of a crash.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>

#include "doc/CVorlDoc.h"
#include "doc/DocLoader.h"
#include "doc/MappedText.h"

namespace fs = std::filesystem;

namespace {

fs::path WriteTemp(const std::string& name, const std::string& bytes) {
  fs::path p = fs::temp_directory_path() / ("vorl_mapped_" + std::to_string(::getpid()) + "_" + name);
  std::ofstream(p, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
  return p;
}

// A grid text of at least minBytes: random values, blanks and commas, line ends as given.
std::string GridText(std::size_t minBytes, const char* eol, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> v(-1e4, 1e4);
  std::string s;
  char buf[64];
  while (s.size() < minBytes) {
    for (int c = 0; c < 37; ++c) {
      std::snprintf(buf, sizeof buf, "%.6f%s", v(rng), c % 5 == 4 ? "," : " ");
      s += buf;
    }
    s += eol;
  }
  return s;
}

void ExpectSameGrid(const CVorlDoc& a, const CVorlDoc& b) {
  ASSERT_EQ(a.m_nRows, b.m_nRows);
  ASSERT_EQ(a.m_nCols, b.m_nCols);
  ASSERT_EQ(a.m_pData == nullptr, b.m_pData == nullptr);
  if (!a.m_pData) return;
  EXPECT_EQ(a.m_dMin, b.m_dMin);
  EXPECT_EQ(a.m_dMax, b.m_dMax);
  const std::size_t n = std::size_t(a.m_nRows) * std::size_t(a.m_nCols);
  for (std::size_t i = 0; i < n; ++i) ASSERT_EQ(a.m_pData[i], b.m_pData[i]) << "cell " << i;
}

}  // namespace

TEST(MappedText, LargeFilesLoadAsTheirBytes) {
  std::string exactPages = GridText(kMapThreshold, "\n", 3);
  exactPages.resize(std::size_t(kMapThreshold));  // ends mid-value on a page boundary
  std::string withNul = GridText(kMapThreshold + 5000, "\n", 4);
  withNul[withNul.size() / 2] = '\0';
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"lf", GridText(kMapThreshold + 1, "\n", 1)},
      {"crlf", GridText(kMapThreshold + 1, "\r\n", 2)},
      {"exact pages, no final line feed", exactPages},
      {"nul in the middle", withNul},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_GE(c.text.size(), kMapThreshold);
    fs::path p = WriteTemp("grid.txt", c.text);
    std::unique_ptr<CVorlDoc> fromFile = LoadVorlDocument(p.string());
    fs::remove(p);
    ASSERT_TRUE(fromFile);
    CVorlDoc fromBytes;
    fromBytes.LoadText(c.text.data(), c.text.size());
    ASSERT_NE(fromBytes.m_pData, nullptr);
    ExpectSameGrid(*fromFile, fromBytes);
  }
}

// The text length and extent of a text, as one guarded part.
static bool GuardedScan(const char* text, std::size_t size, std::size_t* pLen, GridExtent* pExt) {
  return GuardedParallelRun(1, [&](std::size_t) {
    *pLen = GridTextLength(text, size);
    *pExt = GridScanExtent(text, *pLen);
  });
}

TEST(MappedText, FileCutShortUnderTheMappingFailsThePass) {
  const std::string text = GridText(2 * kMapThreshold, "\n", 5);
  fs::path p = WriteTemp("cut.txt", text);
  int fd = ::open(p.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  MappedText map;
  ASSERT_TRUE(map.Map(fd, text.size()));
  ASSERT_EQ(::truncate(p.c_str(), 0), 0);

  std::size_t len = 0;
  GridExtent ext;
  EXPECT_FALSE(GuardedScan(map.Data(), map.Length(), &len, &ext));
  std::vector<double> cells(16);
  EXPECT_FALSE(GuardedParallelRun(
      1, [&](std::size_t) { GridFillCells(map.Data(), map.Length(), cells.data(), 4, 4); }));

  CVorlDoc doc;
  doc.LoadText(map.Data(), map.Length(), true);
  EXPECT_EQ(doc.m_pData, nullptr);
  EXPECT_EQ(doc.m_nRows, 0);
  EXPECT_EQ(doc.m_nCols, 0);
  ::close(fd);
  fs::remove(p);

  // The guard is gone after the passes: a guarded pass over good text succeeds.
  const std::string small = "1 2\n3 4\n";
  EXPECT_TRUE(GuardedScan(small.data(), small.size(), &len, &ext));
  EXPECT_EQ(ext.rows, 2u);
  EXPECT_EQ(ext.cols, 2u);
}
