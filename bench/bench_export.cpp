// Vector export of a pass with very many contour segments: the world relief grid at 800 x 600
// with a level every 0.05 m (about 250 million segments), written as SVG to a file. The SVG is
// streamed, so the run must stay within 20 s and the process within 500 MB; the counters show
// the time, the file's size and the peak resident memory.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <QTemporaryDir>
#include <chrono>
#include <filesystem>
#include <sstream>

#include "platform/SettingsStore.h"
#include "view/Export.h"

namespace {

double PeakRssMb() {
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  return double(ru.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void BM_SvgManyContours(benchmark::State& state) {
  EnsureGuiApplication();
  QTemporaryDir tmp;
  AfxGetSettings().SetFile((tmp.path() + "/settings.ini").toStdString());
  AfxGetSettings().SetReadOnly(true);
  const std::string out = (tmp.path() + "/world.svg").toStdString();
  ExportOptions o;
  std::string error;
  const std::vector<std::string> args = {out, "--contour", "-7000,6000,0.05",
                                         VORL_BENCH_DATA "/world-90x180.txt"};
  if (!ParseExportArgs(args, &o, &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  double seconds = 0;
  for (auto _ : state) {
    std::ostringstream err;
    const auto t0 = std::chrono::steady_clock::now();
    const int rc = RunExport(o, err);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (rc != EXPORT_OK) {
      state.SkipWithError(err.str().c_str());
      return;
    }
  }
  const double perRun = seconds / double(state.iterations());
  const double peak = PeakRssMb();
  state.counters["seconds"] = perRun;
  state.counters["svg_mb"] = double(std::filesystem::file_size(out)) / 1e6;
  state.counters["peak_rss_mb"] = peak;
  if (perRun > 20.0 || peak > 500.0) state.SkipWithError("beyond 20 s or 500 MB");
}

BENCHMARK(BM_SvgManyContours)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
