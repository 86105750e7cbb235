// Rasters through GDAL: the fixtures (made from the shipped text grids with GDAL's tools by
// make_raster_fixtures.py) read as the text grids they came from, missing cells as holes, the
// text loader kept for plain matrices, large rasters reduced, damaged files refused.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/CAboutDlg.h"
#include "app/CliVerbs.h"
#include "doc/CVorlDoc.h"
#include "doc/DocLoader.h"
#include "doc/GdalGrid.h"
#include "platform/SettingsStore.h"
#include "view/CVorlView.h"
#include "view/Export.h"
#include "view/ExportOptions.h"
#include "view/HeadlessHost.h"

namespace fs = std::filesystem;

namespace {

std::string Fixture(const std::string& name) {
  const char* dir = std::getenv("VORL_RASTER_FIXTURES");
  return (fs::path(dir ? dir : "raster_fixtures") / name).string();
}

std::unique_ptr<CVorlDoc> Load(const std::string& path, bool full = false,
                               LoadStatus* pStatus = nullptr, std::string* pReason = nullptr) {
  LoadOptions opts;
  opts.bFullRaster = full;
  return LoadVorlDocument(path, opts, pStatus, pReason);
}

std::vector<std::string> ReadLines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The trace of one export pass of the file with the given options (title fixed, so that
// traces of one grid from different files compare whole).
std::vector<std::string> Trace(const std::string& file, std::vector<std::string> options = {}) {
  static int n = 0;
  const std::string out = ::testing::TempDir() + "vorl_raster_" + std::to_string(++n) + ".trace";
  std::vector<std::string> args = {out, "--title", "grid"};
  args.insert(args.end(), options.begin(), options.end());
  args.push_back(file);
  ExportOptions o;
  std::string error;
  EXPECT_TRUE(ParseExportArgs(args, &o, &error)) << error;
  std::ostringstream err;
  EXPECT_EQ(RunExport(o, err), EXPORT_OK) << err.str();
  std::vector<std::string> lines = ReadLines(out);
  fs::remove(out);
  return lines;
}

void ExpectSameGrid(const CVorlDoc& a, const CVorlDoc& b) {
  ASSERT_EQ(a.m_nRows, b.m_nRows);
  ASSERT_EQ(a.m_nCols, b.m_nCols);
  ASSERT_NE(a.m_pData, nullptr);
  ASSERT_NE(b.m_pData, nullptr);
  EXPECT_EQ(std::bit_cast<std::uint64_t>(a.m_dMin), std::bit_cast<std::uint64_t>(b.m_dMin));
  EXPECT_EQ(std::bit_cast<std::uint64_t>(a.m_dMax), std::bit_cast<std::uint64_t>(b.m_dMax));
  const std::size_t n = std::size_t(a.m_nRows) * std::size_t(a.m_nCols);
  std::size_t differing = 0, first = n;
  for (std::size_t i = 0; i < n; ++i) {
    if (std::bit_cast<std::uint64_t>(a.m_pData[i]) != std::bit_cast<std::uint64_t>(b.m_pData[i])) {
      if (first == n) first = i;
      ++differing;
    }
  }
  EXPECT_EQ(differing, 0u) << "first at cell " << first << ": " << a.m_pData[first] << " vs "
                           << b.m_pData[first];
}

struct FormatCase {
  const char* file;
  const char* text;  // the text grid it was made from
  const char* driver;
  std::vector<std::string> traceOptions;  // a crop for the large tile
};

const std::vector<FormatCase>& FormatCases() {
  static const std::vector<FormatCase> cases = {
      {"pp.asc", "pp.txt", "AAIGrid", {}},
      {"pp64.tif", "pp.txt", "GTiff", {}},
      {"pp.nc", "pp.txt", "netCDF", {}},
      {"NETCDF:\"%s/pp.nc\":Band1", "pp.txt", "netCDF", {}},
      {"pp_ascii.grd", "pp.txt", "GSAG", {}},
      {"pp_surfer7.grd", "pp.txt", "GS7BG", {}},
      {"ppi16.tif", "ppi.txt", "GTiff", {}},
      {"ppi_binary.grd", "ppi.txt", "GSBG", {}},
      {"N45E006.hgt", "srtm.txt", "SRTMHGT", {"--range", "590,590,640,630"}},
  };
  return cases;
}

std::string FixtureName(const char* pattern) {
  const std::string p = pattern;
  const std::size_t at = p.find("%s");
  if (at == std::string::npos) return Fixture(p);
  return p.substr(0, at) + fs::path(Fixture("")).parent_path().string() + p.substr(at + 2);
}

TEST(GdalGrid, EveryFormatReadsAsTheTextGridItCameFrom) {
  ASSERT_TRUE(GdalAvailable());
  AfxGetSettings().SetReadOnly(true);
  for (const FormatCase& fc : FormatCases()) {
    SCOPED_TRACE(fc.file);
    const std::string file = FixtureName(fc.file);
    std::unique_ptr<CVorlDoc> raster = Load(file);
    std::unique_ptr<CVorlDoc> text = Load(Fixture(fc.text));
    ASSERT_NE(raster, nullptr);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(raster->m_raster.strDriver, fc.driver);
    EXPECT_TRUE(text->m_raster.strDriver.empty());
    EXPECT_FALSE(raster->m_bHasMissing);
    EXPECT_FALSE(raster->m_raster.bReduced);
    ExpectSameGrid(*raster, *text);
    EXPECT_EQ(Trace(file, fc.traceOptions), Trace(Fixture(fc.text), fc.traceOptions));
  }
}

TEST(GdalGrid, RasterFacts) {
  std::unique_ptr<CVorlDoc> hgt = Load(Fixture("N45E006.hgt"));
  ASSERT_NE(hgt, nullptr);
  EXPECT_TRUE(hgt->m_raster.bHasPixelSize);
  EXPECT_DOUBLE_EQ(hgt->m_raster.dPixelX, 1.0 / 1200);
  EXPECT_EQ(hgt->m_raster.strCrs, "WGS 84");
  EXPECT_EQ(hgt->GetTitle(), "N45E006.hgt");
  EXPECT_EQ(hgt->GetFrameTitle(), "N45E006.hgt");
  EXPECT_EQ(hgt->GetPathName(), fs::absolute(Fixture("N45E006.hgt")).lexically_normal().string());

  // A dataset name: the title is the file's name and the variable, the path the name with the
  // file made absolute.
  const std::string rel = fs::relative(Fixture("pp.nc")).string();
  std::unique_ptr<CVorlDoc> nc = Load("NETCDF:\"" + rel + "\":Band1");
  ASSERT_NE(nc, nullptr);
  EXPECT_EQ(nc->GetTitle(), "pp.nc:Band1");
  EXPECT_EQ(nc->GetPathName(),
            "NETCDF:\"" + fs::absolute(rel).lexically_normal().string() + "\":Band1");
}

TEST(GdalGrid, FirstTwoDimensionalVariableOfSeveral) {
  // v is 1-D and w 3-D; z is packed (scale 0.5, offset 100) with a fill value in its last cell.
  std::unique_ptr<CVorlDoc> doc = Load(Fixture("several.nc"));
  ASSERT_NE(doc, nullptr);
  ASSERT_EQ(doc->m_nRows, 4);
  ASSERT_EQ(doc->m_nCols, 5);
  EXPECT_EQ(doc->m_nMissing, 1u);
  // Without a y coordinate GDAL takes the variable's rows as bottom up: its last row is the
  // raster's top, row 0.
  EXPECT_EQ(doc->m_pData[0], 107.5);
  EXPECT_EQ(doc->m_pData[3], 109);
  EXPECT_TRUE(std::isnan(doc->m_pData[4]));
  EXPECT_EQ(doc->m_pData[15], 100);
  EXPECT_EQ(doc->m_dMin, 100);
  EXPECT_EQ(doc->m_dMax, 109);
}

// Trace lines of the mesh pass grouped by cell: each cell's outline (fill 0) and the contour
// segments after it; other lines in `rest`, in order, with a marker where the mesh was.
struct MeshTrace {
  std::vector<std::vector<std::string>> cells;
  std::vector<std::string> rest;
};

MeshTrace GroupByCell(const std::vector<std::string>& lines, const std::string& outlinePen,
                      const std::string& contourPen) {
  MeshTrace t;
  bool inMesh = false;
  for (const std::string& l : lines) {
    if (l.rfind("polyline pen=" + outlinePen + " ", 0) == 0) {
      if (!inMesh) t.rest.push_back("<mesh>");
      inMesh = true;
      t.cells.push_back({l});
    } else if (inMesh && l.rfind("polyline pen=" + contourPen + " ", 0) == 0) {
      t.cells.back().push_back(l);
    } else {
      t.rest.push_back(l);
    }
  }
  return t;
}

TEST(GdalGrid, MissingCellsAreHoles) {
  // Rows 18-27, columns 20-34 are NODATA (the peak lies inside); as NODATA and as NaN.
  std::unique_ptr<CVorlDoc> full = Load(Fixture("pp.txt"));
  ASSERT_NE(full, nullptr);
  const int cols = full->m_nCols, rows = full->m_nRows;
  auto missing = [](int r, int c) { return r >= 18 && r <= 27 && c >= 20 && c <= 34; };
  double lo = INFINITY, hi = -INFINITY;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      if (missing(r, c)) continue;
      lo = std::min(lo, full->m_pData[r * cols + c]);
      hi = std::max(hi, full->m_pData[r * cols + c]);
    }
  ASSERT_LT(hi, full->m_dMax);  // the block holds the maximum

  const std::vector<std::string> options = {
      "--zrange", "-5.4472,7.4371", "--zscale", "2", "--contour", "-5,7,0.5",
      "--contour-type", "0", "--contour-color", "0x00ff00"};
  const MeshTrace whole = GroupByCell(Trace(Fixture("pp.txt"), options), "#000080:0", "#00ff00:0");
  ASSERT_EQ(whole.cells.size(), std::size_t(rows - 1) * std::size_t(cols - 1));

  for (const char* file : {"hole.asc", "hole.tif", "hole_nan.tif", "hole_nan_tagged.tif"}) {
    SCOPED_TRACE(file);
    std::unique_ptr<CVorlDoc> doc = Load(Fixture(file));
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(doc->m_nRows, rows);
    ASSERT_EQ(doc->m_nCols, cols);
    EXPECT_TRUE(doc->m_bHasMissing);
    EXPECT_EQ(doc->m_nMissing, 150u);
    EXPECT_EQ(doc->m_dMin, lo);
    EXPECT_EQ(doc->m_dMax, hi);
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < cols; ++c) {
        const double v = doc->m_pData[r * cols + c];
        if (missing(r, c))
          EXPECT_TRUE(std::isnan(v));
        else
          EXPECT_EQ(v, full->m_pData[r * cols + c]);
      }

    // The view's defaults come from the present cells only: value bounds, contour bounds and
    // pitch, and so the legend's labels.
    CHeadlessHost host(800, 600);
    CVorlView view;
    view.m_pDocument = doc.get();
    view.m_pHost = &host;
    view.OnInitialUpdate();
    EXPECT_EQ(view.m_dZMin, lo);
    EXPECT_EQ(view.m_dZMax, hi);
    EXPECT_EQ(view.m_dContourMin, lo);
    EXPECT_EQ(view.m_dContourMax, hi);
    EXPECT_EQ(view.m_dContourPitch, (hi - lo) * 0.1);
    view.m_pDocument = nullptr;
    view.m_pHost = nullptr;

    // Under the same bounds the trace is the whole grid's without the cells that have a
    // missing corner: neither their outline nor a contour segment.
    const MeshTrace holed = GroupByCell(Trace(Fixture(file), options), "#000080:0", "#00ff00:0");
    std::vector<std::vector<std::string>> expected;
    for (int r = 0; r + 1 < rows; ++r)
      for (int c = 0; c + 1 < cols; ++c)
        if (!missing(r, c) && !missing(r, c + 1) && !missing(r + 1, c) && !missing(r + 1, c + 1))
          expected.push_back(whole.cells[std::size_t(r) * (cols - 1) + c]);
    EXPECT_EQ(holed.cells.size(), expected.size());
    EXPECT_TRUE(holed.cells == expected);
    EXPECT_EQ(holed.rest, whole.rest);
  }
}


TEST(GdalGrid, AllMissingOpensWithoutGrid) {
  std::unique_ptr<CVorlDoc> doc = Load(Fixture("allmissing.asc"));
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->m_pData, nullptr);
  EXPECT_EQ(doc->m_nRows, 0);
  EXPECT_EQ(doc->m_nCols, 0);
  EXPECT_EQ(doc->m_nMissing, 30u);
  // It exports as a window without a grid does: the background and nothing drawn on it.
  for (const std::string& l : Trace(Fixture("allmissing.asc")))
    EXPECT_TRUE(l.rfind("polyline", 0) != 0 && l.rfind("polygon", 0) != 0) << l;
}

TEST(GdalGrid, PlainTextStaysWithTheTextLoader) {
  const std::string dir = ::testing::TempDir() + "vorl_text_dispatch/";
  fs::create_directories(dir);
  struct TextCase {
    const char* name;
    const char* text;
  };
  // Matrices that GDAL's XYZ driver would claim, CSV, a first word, an ESRI-like word that is
  // not a header, three columns as x y z.
  const TextCase cases[] = {
      {"blanks.txt", "1 2 3\n4 5 6\n7 8 9\n"},
      {"commas.csv", "1,2,3\n4,5,6\n7,8,9\n"},
      {"word.txt", "height 1 2 3\n4 5 6 7\n"},
      {"ncols.dat", "ncols 1 2\n3 4 5\n"},
      {"xyz.xyz", "0 0 1\n1 0 2\n0 1 3\n1 1 4\n"},
      {"grid.asc", "1 2\n3 4\n"},
  };
  for (const TextCase& tc : cases) {
    SCOPED_TRACE(tc.name);
    const std::string path = dir + tc.name;
    { std::ofstream(path, std::ios::binary) << tc.text; }
    EXPECT_FALSE(GdalClaims(path));
    std::unique_ptr<CVorlDoc> doc = Load(path);
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(doc->m_raster.strDriver.empty());
    CVorlDoc ref;
    ref.LoadText(tc.text, std::char_traits<char>::length(tc.text));
    ASSERT_EQ(doc->m_nRows, ref.m_nRows);
    ASSERT_EQ(doc->m_nCols, ref.m_nCols);
    for (int i = 0; i < ref.m_nRows * ref.m_nCols; ++i) EXPECT_EQ(doc->m_pData[i], ref.m_pData[i]);
  }
  for (const char* sample : {"saddle.txt", "peak-and-pit.txt", "iceland-10x10.txt"})
    EXPECT_FALSE(GdalClaims(std::string(VORL_SAMPLES) + "/" + sample)) << sample;
  fs::remove_all(dir);
}

// --info / --export as the command line runs them: exit code, one line on stderr.
struct CliResult {
  int rc;
  std::string out, err;
};

CliResult RunCli(std::vector<std::string> args) {
  args.insert(args.begin(), "vorl");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::ostringstream out, err;
  std::streambuf* oldOut = std::cout.rdbuf(out.rdbuf());
  std::streambuf* oldErr = std::cerr.rdbuf(err.rdbuf());
  bool handled = false;
  const int rc = RunCliVerb(int(args.size()), argv.data(), &handled);
  std::cout.rdbuf(oldOut);
  std::cerr.rdbuf(oldErr);
  EXPECT_TRUE(handled);
  return {rc, out.str(), err.str()};
}

TEST(GdalGrid, UnreadableFilesAreRefusedWithGdalsReason) {
  for (const char* file : {"truncated.tif", "one_d.nc"}) {
    SCOPED_TRACE(file);
    LoadStatus status = LoadStatus::ok;
    std::string reason;
    EXPECT_EQ(Load(Fixture(file), false, &status, &reason), nullptr);
    EXPECT_EQ(status, LoadStatus::unreadable);
    EXPECT_FALSE(reason.empty());
    for (const char* verb : {"--info", "--export"}) {
      SCOPED_TRACE(verb);
      std::vector<std::string> args = {verb};
      if (std::string(verb) == "--export")
        args.push_back(::testing::TempDir() + "vorl_unreadable.trace");
      args.push_back(Fixture(file));
      const CliResult r = RunCli(args);
      EXPECT_EQ(r.rc, 1);
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(r.err, reason + "\n");
      EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1);
    }
  }
}

TEST(GdalGrid, InfoFields) {
  EXPECT_EQ(RunCli({"--info", Fixture("hole.asc")}).out,
            "rows=60 cols=80 min=-5.4471999999999996 max=6.0720000000000001 driver=AAIGrid missing=150 "
            "pixel=1x1\n");
  EXPECT_EQ(RunCli({"--info", Fixture("N45E006.hgt")}).out,
            "rows=1201 cols=1201 min=-5447 max=7437 driver=SRTMHGT missing=0 "
            "pixel=0.000833333333333333x0.000833333333333333 crs=\"WGS 84\"\n");
  EXPECT_EQ(RunCli({"--info", Fixture("allmissing.asc")}).out,
            "rows=0 cols=0 driver=AAIGrid missing=30 pixel=1x1\n");
  // Text grids print what they always did.
  EXPECT_EQ(RunCli({"--info", Fixture("ppi.txt")}).out, "rows=60 cols=80 min=-5447 max=7437\n");
}

TEST(GdalGrid, ReducedSize) {
  struct SizeCase {
    std::uint64_t cols, rows, wantCols, wantRows;
  };
  const SizeCase cases[] = {
      {4096, 4096, 4096, 4096},       {21600, 10800, 5792, 2896}, {8000, 6000, 4729, 3547},
      {6000, 8000, 3547, 4729},       {30000, 30000, 4096, 4096}, {4097, 4096, 4096, 4095},
      {16777216, 1, 16777216, 1},     {100000000, 3, 16777216, 1}, {1, 100000000, 1, 16777216},
      {2147483647, 2147483647, 4096, 4096},
  };
  for (const SizeCase& sc : cases) {
    std::uint64_t c = 0, r = 0;
    ReducedRasterSize(sc.cols, sc.rows, kRasterCellBudget, &c, &r);
    EXPECT_EQ(c, sc.wantCols) << sc.cols << "x" << sc.rows;
    EXPECT_EQ(r, sc.wantRows) << sc.cols << "x" << sc.rows;
    EXPECT_LE(c * r, kRasterCellBudget);
  }
}

TEST(GdalGrid, LargeRasterOpensReducedUnlessFull) {
  std::unique_ptr<CVorlDoc> doc = Load(Fixture("large.tif"));
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->m_nCols, 4729);
  EXPECT_EQ(doc->m_nRows, 3547);
  EXPECT_LE(std::uint64_t(doc->m_nCols) * std::uint64_t(doc->m_nRows), kRasterCellBudget);
  EXPECT_TRUE(doc->m_raster.bReduced);
  EXPECT_EQ(doc->GetFrameTitle(), "large.tif (reduced from 8000x6000)");
  EXPECT_EQ(doc->GetTitle(), "large.tif");
  // Averages of the cells stay within the raster's range.
  EXPECT_GE(doc->m_dMin, -5447);
  EXPECT_LE(doc->m_dMax, 7437);
  const CliResult info = RunCli({"--info", Fixture("large.tif")});
  EXPECT_NE(info.out.find(" (reduced from 8000x6000)\n"), std::string::npos) << info.out;
  doc.reset();

  std::unique_ptr<CVorlDoc> whole = Load(Fixture("large.tif"), true);
  ASSERT_NE(whole, nullptr);
  EXPECT_EQ(whole->m_nCols, 8000);
  EXPECT_EQ(whole->m_nRows, 6000);
  EXPECT_FALSE(whole->m_raster.bReduced);
  EXPECT_EQ(whole->GetFrameTitle(), "large.tif");
}

TEST(GdalGrid, CellsBeyondMemoryAreRefused) {
  // 100000 x 100000 doubles asked for whole: refused before anything is read.
  LoadStatus status = LoadStatus::ok;
  EXPECT_EQ(Load(Fixture("huge.tif"), true, &status), nullptr);
  EXPECT_EQ(status, LoadStatus::outOfMemory);
  const CliResult r = RunCli({"--info", "--full", Fixture("huge.tif")});
  EXPECT_EQ(r.rc, 1);
  EXPECT_EQ(r.err, "ﾄﾞｷｭﾒﾝﾄを開くことに失敗しました。\n");
}

// A raster whose bytes read as a text matrix, opened while the reader starts: the text read
// meanwhile gives way to GDAL's reading, for a load and for a PNG export.
TEST(GdalGrid, TextLookingRasterIsTheReadersOnceItAnswers) {
  const std::string path = Fixture("digits.bil");
  const auto checkRaster = [](const CVorlDoc& doc) {
    EXPECT_EQ(doc.m_raster.strDriver, "EHdr");
    ASSERT_EQ(doc.m_nRows, 4);
    ASSERT_EQ(doc.m_nCols, 4);
    EXPECT_EQ(doc.m_pData[0], 49.0);
    EXPECT_EQ(doc.m_pData[3], 10.0);
  };
  GdalStopReader();
  bool provisional = false;
  LoadOptions opts;
  opts.pProvisional = &provisional;
  std::unique_ptr<CVorlDoc> doc = LoadVorlDocument(path, opts, nullptr);
  ASSERT_NE(doc, nullptr);
  if (provisional) {
    EXPECT_TRUE(doc->m_raster.strDriver.empty());  // the text loader's "1 2" rows
    EXPECT_FALSE(TextReadingStands(path));
    doc = Load(path);
    ASSERT_NE(doc, nullptr);
  }
  checkRaster(*doc);
  GdalStopReader();
  checkRaster(*Load(path));  // without pProvisional the load waits for the verdict

  // The PNG exported while the reader starts equals the one exported once it runs.
  const std::string first = ::testing::TempDir() + "vorl_digits_1.png";
  const std::string second = ::testing::TempDir() + "vorl_digits_2.png";
  GdalStopReader();
  ASSERT_EQ(RunCli({"--export", first, path}).rc, 0);
  ASSERT_TRUE(GdalReady());
  ASSERT_EQ(RunCli({"--export", second, path}).rc, 0);
  const auto bytes = [](const std::string& f) {
    std::ifstream in(f, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  EXPECT_EQ(bytes(first), bytes(second));
  EXPECT_FALSE(bytes(first).empty());
  fs::remove(first);
  fs::remove(second);
}

// The reader killed from outside between two opens: the next open starts a new one; one
// killed while it reads makes that open fail with a reason, not the program.
TEST(GdalGrid, AReaderThatEndsIsReplaced) {
  ASSERT_NE(Load(Fixture("hole.asc")), nullptr);
  // The reader is this process's child named vorl-raster.
  const auto killReader = [] {
    int killed = 0;
    for (const auto& e : fs::directory_iterator("/proc")) {
      std::ifstream stat(e.path() / "stat");
      std::string pid, comm, state;
      long ppid = 0;
      if (!(stat >> pid >> comm >> state >> ppid)) continue;
      if (ppid == long(::getpid()) && comm == "(vorl-raster)") {
        ::kill(pid_t(std::stol(pid)), SIGKILL);
        ++killed;
      }
    }
    return killed;
  };
  ASSERT_EQ(killReader(), 1);
  std::unique_ptr<CVorlDoc> doc = Load(Fixture("hole.asc"));
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->m_raster.strDriver, "AAIGrid");
  EXPECT_EQ(killReader(), 1);
}

// `vorl` starts the reader and hands it to the program it becomes; the program run directly, or
// handed something that is not a reader of its own, starts its own.
TEST(GdalGrid, LauncherHandsTheReaderOver) {
  const auto run = [](const std::string& cmd) {
    std::string out;
    if (std::FILE* p = ::popen(cmd.c_str(), "r")) {
      char buf[512];
      while (std::fgets(buf, sizeof buf, p)) out += buf;
      if (::pclose(p) != 0) out += "(failed)";
    }
    return out;
  };
  const std::string file = Fixture("hole.asc");
  const std::string expected = RunCli({"--info", file}).out;
  ASSERT_NE(expected.find("driver=AAIGrid"), std::string::npos);
  EXPECT_EQ(run(std::string("'") + VORL_LAUNCHER + "' --info '" + file + "'"), expected);
  EXPECT_EQ(run(std::string("'") + VORL_PROGRAM + "' --info '" + file + "'"), expected);
  for (const char* bogus : {"0 1", "1 1", "x", "99 99999999", "3 1 2"})
    EXPECT_EQ(run(std::string("VORL_RASTER_READER='") + bogus + "' '" + VORL_PROGRAM +
                  "' --info '" + file + "'"),
              expected)
        << bogus;
  EXPECT_EQ(run(std::string("'") + VORL_LAUNCHER + "' --version"), std::string(kVersionLine) + "\n");
}

// Seeded damage to every raster fixture: cut short, bytes overwritten. Each file either opens
// with a sound grid or is refused; nothing crashes (the sanitizer build watches the reads).
TEST(GdalGrid, DamagedFilesSweep) {
  const std::string dir = ::testing::TempDir() + "vorl_damaged/";
  fs::create_directories(dir);
  std::mt19937 rng(20261220);
  int opened = 0, refused = 0;
  for (const char* file : {"pp64.tif", "ppi16.tif", "pp.nc", "pp_surfer7.grd", "ppi_binary.grd",
                           "pp.asc", "pp_ascii.grd", "hole.tif"}) {
    std::ifstream in(Fixture(file), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty()) << file;
    for (int round = 0; round < 24; ++round) {
      std::string damaged = bytes;
      if (round % 3 != 1) damaged.resize(std::uniform_int_distribution<std::size_t>(0, bytes.size())(rng));
      if (round % 3 != 0)
        for (int k = std::uniform_int_distribution<int>(1, 16)(rng); k > 0 && !damaged.empty(); --k)
          damaged[std::uniform_int_distribution<std::size_t>(0, damaged.size() - 1)(rng)] =
              char(rng());
      const std::string path = dir + std::to_string(round) + "_" + file;
      { std::ofstream(path, std::ios::binary) << damaged; }
      LoadStatus status = LoadStatus::ok;
      std::unique_ptr<CVorlDoc> doc = Load(path, false, &status);
      fs::remove(path);
      if (!doc) {
        ++refused;
        continue;
      }
      ++opened;
      if (!doc->m_pData) continue;
      const std::uint64_t n = std::uint64_t(doc->m_nRows) * std::uint64_t(doc->m_nCols);
      ASSERT_GE(n, 4u);
      std::uint64_t missing = 0;
      for (std::uint64_t i = 0; i < n; ++i) {
        const double v = doc->m_pData[i];
        if (std::isnan(v)) {
          ++missing;
          continue;
        }
        ASSERT_LE(doc->m_dMin, v);
        ASSERT_LE(v, doc->m_dMax);
      }
      EXPECT_EQ(missing, doc->m_nMissing);
      EXPECT_EQ(doc->m_bHasMissing, missing != 0);
    }
  }
  EXPECT_GT(opened, 0);
  EXPECT_GT(refused, 0);
  fs::remove_all(dir);
}

}  // namespace
