// The export is the same file, byte for byte, for any thread count: traces and PNG pictures of
// the samples, of a grid with ties and flat areas, of a printed page, and PNG pictures of a
// 2000 x 2000 grid in every fill style.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/Parallel.h"
#include "platform/SettingsStore.h"
#include "view/Export.h"

namespace {

const int kThreadCounts[] = {1, 2, 7, 0};  // 0: the machine's

struct ExportThreads : ::testing::Test {
  std::string dir;  // a folder of this run's own, removed after
  std::string settings;

  void SetUp() override {
    std::string tmpl = ::testing::TempDir() + "vorl-threads-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir = tmpl + "/";
    settings = dir + "settings.ini";
    EnsureGuiApplication();
    AfxGetSettings().SetFile(settings);
  }
  void TearDown() override {
    SetParallelThreads(0);
    AfxGetSettings().SetReadOnly(true);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  static std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // The export's bytes with the given thread count.
  std::string Export(int threads, const std::string& ext, std::vector<std::string> options,
                     const std::string& grid) {
    SetParallelThreads(threads);
    const std::string out = dir + "out." + ext;
    std::vector<std::string> args{out};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back(grid);
    ExportOptions o;
    std::string error;
    EXPECT_TRUE(ParseExportArgs(args, &o, &error)) << error;
    std::ostringstream msg;
    EXPECT_EQ(RunExport(o, msg), EXPORT_OK) << msg.str();
    return Slurp(out);
  }

  // Every thread count gives the bytes of the sequential export.
  void ExpectSameBytes(const std::string& grid, const std::vector<std::string>& options,
                       std::initializer_list<const char*> exts = {"trace", "png"}) {
    for (const char* ext : exts) {
      const std::string one = Export(1, ext, options, grid);
      ASSERT_GT(one.size(), 8u) << ext;
      for (int threads : kThreadCounts) {
        if (threads == 1) continue;
        EXPECT_TRUE(Export(threads, ext, options, grid) == one)
            << grid << " " << ext << " threads " << threads;
      }
    }
  }

  // A grid of rows x cols in the fixture's folder.
  template <class Value>
  std::string Grid(const std::string& name, int rows, int cols, Value value) {
    const std::string path = dir + name;
    std::ofstream out(path);
    char buf[32];
    for (int r = 0; r < rows; ++r) {
      std::string line;
      for (int c = 0; c < cols; ++c) {
        std::snprintf(buf, sizeof buf, c + 1 < cols ? "%.4f " : "%.4f\n", value(r, c));
        line += buf;
      }
      out << line;
    }
    return path;
  }
};

TEST_F(ExportThreads, SamplesFlatAreasAndAPrintedPage) {
  for (const char* name : {"saddle.txt", "peak-and-pit.txt", "iceland-10x10.txt"}) {
    const std::string grid = std::string(VORL_SAMPLES) + "/" + name;
    ExpectSameBytes(grid, {});
    ExpectSameBytes(grid, {"--fill", "3", "--size", "640x480"});
  }
  // Plateaus, steps and repeated values: equal corners, level cells, contours along edges.
  const std::string ties = Grid("vorl_threads_ties.txt", 90, 70, [](int r, int c) {
    if (r > 20 && r < 50 && c > 10 && c < 40) return 5.0;
    if ((r / 10 + c / 10) % 3 == 0) return 2.0;
    return double((r * 7 + c * 3) % 5);
  });
  for (const char* fill : {"0", "1", "2", "3"})
    ExpectSameBytes(ties, {"--fill", fill, "--contour", "0,5,1"});
  ExpectSameBytes(ties, {"--paper", "210x297", "--fill", "2"});
}

TEST_F(ExportThreads, LargeGridInEveryFillStyle) {
  const std::string grid = Grid("vorl_threads_2000.txt", 2000, 2000, [](int r, int c) {
    return 900.0 * std::sin(r * 0.0071) * std::cos(c * 0.0053) + 0.37 * (r - c);
  });
  for (const char* fill : {"0", "1", "2", "3"})
    ExpectSameBytes(grid, {"--fill", fill, "--border", fill[0] == '1' ? "1" : "0"}, {"png"});
}

}  // namespace
