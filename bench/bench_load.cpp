// The whole load of a grid file: open, one read, both scans, the conversion and the value range,
// on grids of 1000 x 1000 and 4000 x 4000 "%.6f" values, with 1 thread, 8 threads and all of the
// machine's (the second argument; 0 = all). The document is destroyed outside the timing.
//
// Throughput is reported as bytes of the file per second and as nanoseconds per value. The peak
// memory of a load is measured in a fresh process (this program run with --peak-rss FILE), so
// that the benchmark's own buffers do not count: peak_load_MB is the growth of the peak
// resident set during the load (after a first small load has set up the loader), against the
// file size plus the cell array (budget_ratio).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

#include "doc/DocLoader.h"
#include "platform/Parallel.h"

namespace fs = std::filesystem;

namespace {

long MaxRssKb() {
  struct rusage ru {};
  getrusage(RUSAGE_SELF, &ru);
  return ru.ru_maxrss;
}

struct GridFile {
  std::string path;
  std::uint64_t bytes = 0;
};

fs::path BenchDir() {
  static fs::path dir = [] {
    std::string tmpl = (fs::temp_directory_path() / "vorl-bench-XXXXXX").string();
    return fs::path(::mkdtemp(tmpl.data()));
  }();
  return dir;
}

// Writes (once) a smooth surface of n x n values, blank separated, LF line ends.
const GridFile& Grid(int n) {
  static std::map<int, GridFile> files;
  auto it = files.find(n);
  if (it != files.end()) return it->second;
  GridFile g;
  g.path = (BenchDir() / ("grid-" + std::to_string(n) + ".txt")).string();
  std::FILE* f = std::fopen(g.path.c_str(), "wb");
  std::string line;
  char buf[64];
  for (int r = 0; r < n; ++r) {
    line.clear();
    for (int c = 0; c < n; ++c) {
      double v = 900.0 * std::sin(r * 0.0071) * std::cos(c * 0.0053) + 0.37 * (r - c);
      int k = std::snprintf(buf, sizeof buf, c + 1 < n ? "%.6f " : "%.6f\n", v);
      line.append(buf, std::size_t(k));
    }
    std::fwrite(line.data(), 1, line.size(), f);
    g.bytes += line.size();
  }
  std::fclose(f);
  return files.emplace(n, g).first->second;
}

// Runs this program with --peak-rss on the file; returns {peak KB, peak KB before the load}.
std::pair<long, long> PeakRssOfLoad(const std::string& path, int threads) {
  char self[4096];
  ssize_t k = ::readlink("/proc/self/exe", self, sizeof self - 1);
  if (k <= 0) return {0, 0};
  self[k] = '\0';
  std::string cmd = std::string("'") + self + "' --peak-rss '" + path + "' " +
                    std::to_string(threads);
  std::FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return {0, 0};
  long peak = 0, base = 0;
  if (std::fscanf(p, "%ld %ld", &peak, &base) != 2) peak = base = 0;
  ::pclose(p);
  return {peak, base};
}

void BM_LoadGrid(benchmark::State& state) {
  const int n = int(state.range(0));
  const int threads = int(state.range(1));
  SetParallelThreads(threads);
  state.counters["threads"] = ParallelThreads();
  const GridFile& g = Grid(n);
  for (auto _ : state) {
    std::unique_ptr<CVorlDoc> doc = LoadVorlDocument(g.path);
    if (!doc || doc->m_nRows != n || doc->m_nCols != n) {
      state.SkipWithError("load failed");
      break;
    }
    benchmark::DoNotOptimize(doc->m_dMin);
    state.PauseTiming();  // giving the grid back is no part of the load
    doc.reset();
    state.ResumeTiming();
  }
  const double values = double(n) * n;
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(g.bytes));
  state.counters["ns_per_value"] = benchmark::Counter(
      values * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  auto [peak, base] = PeakRssOfLoad(g.path, threads);
  const double mb = 1024.0 * 1024.0;
  double fileMb = double(g.bytes) / mb;
  double cellsMb = values * 8.0 / mb;
  double loadMb = double(peak - base) / 1024.0;
  state.counters["file_MB"] = fileMb;
  state.counters["cells_MB"] = cellsMb;
  state.counters["peak_rss_MB"] = double(peak) / 1024.0;
  state.counters["peak_load_MB"] = loadMb;
  state.counters["budget_ratio"] = loadMb / (fileMb + cellsMb);
}
BENCHMARK(BM_LoadGrid)
    ->ArgNames({"n", "threads"})
    ->Args({1000, 1})
    ->Args({1000, 0})
    ->Args({4000, 1})
    ->Args({4000, 8})
    ->Args({4000, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--peak-rss") == 0) {
    SetParallelThreads(std::atoi(argv[3]));
    // One small load first, so that what the loader sets up once per process (the raster
    // library's drivers) counts in the base, not in the load.
    const fs::path tiny = fs::path(argv[2]).parent_path() / "tiny.txt";
    std::FILE* f = std::fopen(tiny.c_str(), "wb");
    if (f) {
      std::fputs("1 2\n3 4\n", f);
      std::fclose(f);
      LoadVorlDocument(tiny.string());
    }
    long base = MaxRssKb();
    std::unique_ptr<CVorlDoc> doc = LoadVorlDocument(argv[2]);
    long peak = MaxRssKb();
    std::printf("%ld %ld\n", peak, base);
    return doc ? 0 : 1;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ec;
  fs::remove_all(BenchDir(), ec);
  return 0;
}
