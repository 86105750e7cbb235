// The grid document: the file format's examples through LoadText and through opening files,
// refusals, and the samples shipped with the program.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "doc/CVorlDoc.h"
#include "doc/DocLoader.h"
#include "platform/File.h"

namespace fs = std::filesystem;

namespace {

// A value too large for a double is expected to become infinity with the sign of its text, as in
// the 1e999 and -1e999 case.
constexpr double kInf = std::numeric_limits<double>::infinity();

// One text and the grid it must give. With rows 0 the cells and the range are not looked at,
// because ExpectGrid returns early.
struct GridCase {
  const char* name;
  std::string text;
  int rows;  // 0: no grid
  int cols;
  std::vector<double> cells;
  double dMin;
  double dMax;
};

using namespace std::string_literals;

// Shared by the LoadText test and the file test, so both routes must agree on every text. A grid
// needs at least four cells: "1 2 3\n" gives none, and two lines with tabs give none either, since
// a tab does not separate and each line is one cell. A blank just before the line feed opens one
// more, empty cell, so "1 2 \n" has three columns. Texts with a NUL inside need the s suffix, as a
// plain literal would be cut at the NUL when it becomes a std::string.
const std::vector<GridCase>& Cases() {
  static const std::vector<GridCase> cases = {
      {"blank separated", "1 2 3\n4 5 6\n", 2, 3, {1, 2, 3, 4, 5, 6}, 1, 6},
      {"comma separated", "5,-1\n3,9\n", 2, 2, {5, -1, 3, 9}, -1, 9},
      {"CR-LF", "1 2\r\n3 4\r\n", 2, 2, {1, 2, 3, 4}, 1, 4},
      {"trailing blank", "1 2 \n3 4 \n", 2, 3, {1, 2, 0, 3, 4, 0}, 0, 4},
      {"trailing blank CR-LF", "1 2 \r\n3 4 \r\n", 2, 3, {1, 2, 0, 3, 4, 0}, 0, 4},
      {"two commas", "1,,2\n3,4,5\n", 2, 3, {1, 0, 2, 3, 4, 5}, 0, 5},
      {"blank before comma", "1 ,2\n3 4 5\n", 2, 3, {1, 0, 2, 3, 4, 5}, 0, 5},
      {"blank after comma", "1, 2\n3, 4\n", 2, 2, {1, 2, 3, 4}, 1, 4},
      {"leading blanks", "  1 2\n3 4\n", 2, 2, {1, 2, 3, 4}, 1, 4},
      {"empty line", "1 2\n\n3 4\n", 3, 2, {1, 2, 0, 0, 3, 4}, 0, 4},
      {"no final line feed", "1 2\n3 4\n5 6", 2, 2, {1, 2, 3, 4}, 1, 4},
      {"one line without line feed", "1 2 3 4", 0, 0, {}, 0, 0},
      {"three cells", "1 2 3\n", 0, 0, {}, 0, 0},
      {"one row", "1 2 3 4\n", 1, 4, {1, 2, 3, 4}, 1, 4},
      {"one column", "1\n2\n3\n4\n", 4, 1, {1, 2, 3, 4}, 1, 4},
      {"tabs", "1\t2\n3\t4\n", 0, 0, {}, 0, 0},
      {"tabs, four lines", "1\t2\n3\t4\n5\t6\n7\t8\n", 4, 1, {1, 3, 5, 7}, 1, 7},
      {"exponents and signs", "1e3 2D2 -.5 +7\n0 0 0 0\n", 2, 4,
       {1000, 200, -0.5, 7, 0, 0, 0, 0}, -0.5, 1000},
      {"letters", "1 abc\nxyz 4\n", 2, 2, {1, 0, 0, 4}, 0, 4},
      {"blank lines only", "   \n \n\n    \n", 4, 1, {0, 0, 0, 0}, 0, 0},
      {"NUL ends the text", "1 2 3 4\n5 6\0 7 8\n"s, 1, 4, {1, 2, 3, 4}, 1, 4},
      {"NUL before the second line feed", "1 2\n3 4\0\n"s, 0, 0, {}, 0, 0},
      {"infinities", "1e999 1\n-1e999 2\n", 2, 2, {kInf, 1, -kInf, 2}, -kInf, kInf},
      {"empty", "", 0, 0, {}, 0, 0},
      {"line feeds only", "\n\n\n\n", 4, 1, {0, 0, 0, 0}, 0, 0},
  };
  return cases;
}

// The asserts on the extent come first because the cell count read below is built from it. A
// failed assert leaves only this helper, so the calling loop goes on with its next case.
void ExpectGrid(const CVorlDoc& doc, const GridCase& c) {
  SCOPED_TRACE(c.name);
  ASSERT_EQ(doc.m_nRows, c.rows);
  ASSERT_EQ(doc.m_nCols, c.cols);
  if (c.rows == 0) {
    EXPECT_EQ(doc.m_pData, nullptr);
    return;
  }
  // Stops here on null, before the pointer is used as the start of a range.
  ASSERT_NE(doc.m_pData, nullptr);
  std::vector<double> cells(doc.m_pData, doc.m_pData + c.rows * c.cols);
  // Compares by value, so -0 and 0 count as equal and a NaN would fail.
  EXPECT_EQ(cells, c.cells);
  EXPECT_EQ(doc.m_dMin, c.dMin);
  EXPECT_EQ(doc.m_dMax, c.dMax);
}

// A scratch folder for the test's files, removed afterwards.
class TempDir {
 public:
  TempDir() {
    // mkdtemp replaces the six X in place, so it needs a writable buffer that ends in them.
    std::string tmpl = (fs::temp_directory_path() / "vorl-doc-XXXXXX").string();
    m_path = ::mkdtemp(tmpl.data());
  }
  ~TempDir() {
    // With the error code a failed removal is not thrown as a filesystem error out of the
    // destructor.
    std::error_code ec;
    fs::remove_all(m_path, ec);
  }
  fs::path Write(const std::string& name, const std::string& bytes) const {
    fs::path p = m_path / name;
    // Binary mode keeps CR-LF as it stands, and the explicit size writes bytes after a NUL too.
    // The temporary stream closes at the end of the statement, so the file is complete when the
    // path is returned.
    std::ofstream(p, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    return p;
  }
  const fs::path& Path() const { return m_path; }

 private:
  fs::path m_path;
};

TEST(CVorlDoc, NewDocumentHasNoGrid) {
  CVorlDoc doc;
  EXPECT_EQ(doc.m_nRows, 0);
  EXPECT_EQ(doc.m_nCols, 0);
  EXPECT_EQ(doc.m_pData, nullptr);
  EXPECT_TRUE(doc.OnNewDocument());
  EXPECT_EQ(doc.m_pData, nullptr);
}

TEST(CVorlDoc, LoadTextExamples) {
  for (const GridCase& c : Cases()) {
    CVorlDoc doc;
    doc.LoadText(c.text.data(), c.text.size());
    ExpectGrid(doc, c);
  }
}

TEST(LoadVorlDocument, FileExamples) {
  TempDir dir;
  int i = 0;
  for (const GridCase& c : Cases()) {
    // Numbered names keep the files apart, and the name is compared with the title below.
    std::string name = "case" + std::to_string(i++) + ".txt";
    fs::path file = dir.Write(name, c.text);
    // Starts as a failure, so that ok can only come from the loader.
    LoadStatus status = LoadStatus::cannotOpen;
    std::unique_ptr<CVorlDoc> doc = LoadVorlDocument(file.string(), &status);
    ASSERT_NE(doc, nullptr) << c.name;
    EXPECT_EQ(status, LoadStatus::ok);
    ExpectGrid(*doc, c);
    EXPECT_EQ(doc->GetTitle(), name);
    EXPECT_EQ(doc->GetPathName(), fs::absolute(file).lexically_normal().string());
    EXPECT_FALSE(doc->IsModified());
  }
}

TEST(LoadVorlDocument, RelativePathBecomesAbsolute) {
  TempDir dir;
  dir.Write("rel.txt", "1 2\n3 4\n");
  fs::path old = fs::current_path();
  fs::current_path(dir.Path());
  std::unique_ptr<CVorlDoc> doc = LoadVorlDocument("./rel.txt");
  // The current folder belongs to the whole process, so it is put back before the first assert can
  // leave the test, and before the scratch folder is removed.
  fs::current_path(old);
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->GetPathName(), (fs::absolute(dir.Path()) / "rel.txt").lexically_normal().string());
  EXPECT_EQ(doc->GetTitle(), "rel.txt");
  EXPECT_EQ(doc->m_nRows, 2);
}

TEST(LoadVorlDocument, CannotOpen) {
  TempDir dir;
  LoadStatus status = LoadStatus::ok;
  EXPECT_EQ(LoadVorlDocument((dir.Path() / "missing.txt").string(), &status), nullptr);
  EXPECT_EQ(status, LoadStatus::cannotOpen);
  EXPECT_EQ(LoadVorlDocument(dir.Path().string(), &status), nullptr);  // a folder
  EXPECT_EQ(status, LoadStatus::cannotOpen);
}

// A few hundred kilobytes of commas and line feeds describe 10^10 cells (80 GB): refused with
// the memory exception, leaving no half-made document.
TEST(CVorlDoc, RefusesMoreCellsThanMemory) {
  // The 99999 commas and the first line feed end 100000 cells in row one, and the 100000 line
  // feeds make as many rows.
  std::string text(99999, ',');
  text += std::string(100000, '\n');
  CVorlDoc doc;
  EXPECT_THROW(doc.LoadText(text.data(), text.size()), CMemoryException);
  EXPECT_EQ(doc.m_pData, nullptr);
  EXPECT_EQ(doc.m_nRows, 0);
  EXPECT_EQ(doc.m_nCols, 0);

  TempDir dir;
  LoadStatus status = LoadStatus::ok;
  // The same text through the file route: the caller gets null and a status here, not the
  // exception.
  EXPECT_EQ(LoadVorlDocument(dir.Write("huge.txt", text).string(), &status), nullptr);
  EXPECT_EQ(status, LoadStatus::outOfMemory);
}

// The refusal compares with the memory available now, not with the machine's whole memory.
TEST(CVorlDoc, RefusalLooksAtTheMemoryAvailableNow) {
  const char meminfo[] =
      "MemTotal:       24000000 kB\nMemFree:         1000000 kB\n"
      "MemAvailable:    2000000 kB\nBuffers:          100000 kB\n";
  // The three other amounts differ from the expected one, so taking the wrong line would show. The
  // value is in kB, hence the 1024.
  EXPECT_EQ(ParseMemAvailable(meminfo), 2000000ull * 1024);
  EXPECT_EQ(ParseMemAvailable("MemTotal: 5 kB\n"), 0u);
  EXPECT_EQ(ParseMemAvailable("MemAvailable: lots\n"), 0u);
  EXPECT_EQ(ParseMemAvailable(""), 0u);
  const std::uint64_t avail = 2000000ull * 1024;
  // Fits means that bytes and held together are at most avail, equality included. With held at
  // avail + 1 even 0 bytes must be refused, which a plain unsigned avail - held would miss by
  // wrapping around.
  const struct {
    std::uint64_t bytes, held;
    bool fits;
  } cases[] = {{avail, 0, true},          {avail + 1, 0, false}, {avail / 2, avail / 2, true},
               {avail / 2, avail / 2 + 1, false}, {0, avail + 1, false},
               {std::numeric_limits<std::uint64_t>::max(), 0, false}};
  for (const auto& c : cases)
    EXPECT_EQ(FitsAvailableMemory(c.bytes, c.held, avail), c.fits) << c.bytes << " " << c.held;
  EXPECT_TRUE(FitsAvailableMemory(std::uint64_t(1) << 60, 0, 0));  // unknown: not refused here
  // On this machine: some memory is available, no more than it has.
  const std::uint64_t now = AvailableMemory();
  EXPECT_GT(now, 0u);
  EXPECT_LE(now, std::uint64_t(::sysconf(_SC_PHYS_PAGES)) * std::uint64_t(::sysconf(_SC_PAGESIZE)));
}

// A refused load also clears a grid the document had before.
TEST(CVorlDoc, RefusalLeavesNoGrid) {
  CVorlDoc doc;
  std::string good = "1 2\n3 4\n";
  doc.LoadText(good.data(), good.size());
  // Makes sure there is a grid to clear; without it the checks after the refusal would prove
  // nothing.
  ASSERT_EQ(doc.m_nRows, 2);
  std::string huge = std::string(99999, ',') + std::string(100000, '\n');
  EXPECT_THROW(doc.LoadText(huge.data(), huge.size()), CMemoryException);
  EXPECT_EQ(doc.m_pData, nullptr);
  EXPECT_EQ(doc.m_nRows, 0);
  EXPECT_EQ(doc.m_nCols, 0);
}

TEST(CVorlDoc, LongValueTexts) {
  std::string v127 = "1" + std::string(126, '0');       // 127 bytes: converted whole
  // The first 127 bytes are a 2 and 126 zeros, hence 2e126 below and not 2e199.
  std::string v200 = "2" + std::string(199, '0');       // converted from its first 127 bytes
  // 125 zeros, the 1 and the e fill 127 bytes. What is left ends in "1e", an exponent without
  // digits, and reads as 1 instead of 1e5.
  std::string cut = std::string(125, '0') + "1e5";      // the exponent's digit is byte 128
  std::string text = v127 + " " + v200 + "\n" + cut + ",4\n";
  CVorlDoc doc;
  doc.LoadText(text.data(), text.size());
  ASSERT_EQ(doc.m_nRows, 2);
  ASSERT_EQ(doc.m_nCols, 2);
  EXPECT_EQ(doc.m_pData[0], 1e126);
  EXPECT_EQ(doc.m_pData[1], 2e126);
  EXPECT_EQ(doc.m_pData[2], 1.0);
  EXPECT_EQ(doc.m_pData[3], 4.0);
}

// A single line of 100 MB: one row of 50 million cells.
TEST(CVorlDoc, HundredMegabyteLine) {
  std::string text;
  text.reserve(100000001);
  // 49999999 pairs of two bytes and the closing "9\n" make 100000000 bytes. The 9 stands only in
  // the last cell, so a maximum of 9 shows that the range took in the end of the line.
  for (int i = 0; i < 50000000 - 1; ++i) text += "1 ";
  text += "9\n";
  CVorlDoc doc;
  doc.LoadText(text.data(), text.size());
  EXPECT_EQ(doc.m_nRows, 1);
  EXPECT_EQ(doc.m_nCols, 50000000);
  EXPECT_EQ(doc.m_dMin, 1.0);
  EXPECT_EQ(doc.m_dMax, 9.0);
  text.pop_back();  // without the line feed: no row at all
  CVorlDoc none;
  none.LoadText(text.data(), text.size());
  EXPECT_EQ(none.m_pData, nullptr);
  EXPECT_EQ(none.m_nRows, 0);
}

// Bytes of every value: whatever the grid, the document is whole and consistent.
TEST(CVorlDoc, BinaryGarbage) {
  // The fixed seed gives the same texts on every run, so a failure can be repeated.
  std::mt19937_64 rng(5);
  for (int round = 0; round < 20; ++round) {
    std::string text(1 << 16, '\0');
    for (char& c : text) {
      unsigned r = unsigned(rng() % 64);
      // About one byte in 64 is a line feed, three are blanks and two are commas, which gives
      // roughly a thousand lines per text. A NUL would end the text early and leave the rest
      // untested.
      c = r == 0 ? '\n' : r < 4 ? ' ' : r < 6 ? ',' : char(1 + rng() % 255);  // no NUL
    }
    CVorlDoc doc;
    doc.LoadText(text.data(), text.size());
    ASSERT_NE(doc.m_pData, nullptr);
    // Each factor is widened before the product, so it is not computed in int.
    std::size_t n = std::size_t(doc.m_nRows) * std::size_t(doc.m_nCols);
    for (std::size_t i = 0; i < n; ++i) {
      ASSERT_FALSE(std::isnan(doc.m_pData[i]));
      ASSERT_LE(doc.m_dMin, doc.m_pData[i]);
      ASSERT_GE(doc.m_dMax, doc.m_pData[i]);
    }
  }
}

TEST(CVorlDoc, StoringWritesNothing) {
  TempDir dir;
  const std::string bytes = "1 2\n3 4\n";
  fs::path file = dir.Write("keep.txt", bytes);
  // The word struct is needed because the function stat has the same name and hides the type.
  struct stat before {};
  ASSERT_EQ(::stat(file.c_str(), &before), 0);
  std::unique_ptr<CVorlDoc> doc = LoadVorlDocument(file.string());
  ASSERT_NE(doc, nullptr);
  CFile f;
  ASSERT_TRUE(f.OpenForRead(file.string()));
  // The archive is set to store over a file opened for reading; Serialize must then leave both the
  // document and the file as they were.
  CArchive ar(&f, CArchive::store);
  doc->Serialize(ar);
  EXPECT_EQ(doc->m_nRows, 2);
  struct stat after {};
  ASSERT_EQ(::stat(file.c_str(), &after), 0);
  EXPECT_EQ(after.st_size, before.st_size);
  EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
  // The nanoseconds catch a rewrite within the same second, which the seconds alone would miss.
  EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
  std::ifstream in(file, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), bytes);
}

TEST(LoadVorlDocument, Samples) {
  struct Sample {
    const char* file;
    int rows;
    int cols;
  };
  const Sample samples[] = {
      {"peak-and-pit.txt", 60, 80}, {"saddle.txt", 40, 40}, {"iceland-10x10.txt", 10, 10}};
  for (const Sample& s : samples) {
    std::unique_ptr<CVorlDoc> doc = LoadVorlDocument(std::string(VORL_SAMPLES) + "/" + s.file);
    ASSERT_NE(doc, nullptr) << s.file;
    EXPECT_EQ(doc->m_nRows, s.rows) << s.file;
    EXPECT_EQ(doc->m_nCols, s.cols) << s.file;
    EXPECT_EQ(doc->GetTitle(), s.file);
  }
  std::unique_ptr<CVorlDoc> iceland =
      LoadVorlDocument(std::string(VORL_SAMPLES) + "/iceland-10x10.txt");
  ASSERT_NE(iceland, nullptr);
  // Exact equality on purpose: the loader's conversion must give the very double the compiler
  // makes from the same decimal digits.
  EXPECT_EQ(iceland->m_dMin, -2601.7847);
  EXPECT_EQ(iceland->m_dMax, 1124.3472);
  EXPECT_EQ(iceland->m_pData[0], 893.30554);
}

}  // namespace
