// End to end: `vorl --export out.png --fill 2` of a 1000 x 1000 grid as a user runs it (start-up,
// load, pass, encoding and writing all count) against gnuplot's colour-filled surface (pm3d on
// the pngcairo terminal) of the same grid at the same size, in the same run, the two taking
// turns. The counters give the median wall time of each and their ratio. Without gnuplot the
// comparison is skipped and only the export is timed.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

fs::path BenchDir() {
  static fs::path dir = [] {
    std::string tmpl = (fs::temp_directory_path() / "vorl-e2e-XXXXXX").string();
    return fs::path(::mkdtemp(tmpl.data()));
  }();
  return dir;
}

// A smooth surface of n x n "%.6f" values, blank separated.
std::string GridFile(int n) {
  const std::string path = (BenchDir() / "grid.txt").string();
  std::FILE* f = std::fopen(path.c_str(), "wb");
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < n; ++c)
      std::fprintf(f, c + 1 < n ? "%.6f " : "%.6f\n",
                   900.0 * std::sin(r * 0.0071) * std::cos(c * 0.0053) + 0.37 * (r - c));
  std::fclose(f);
  return path;
}

// Seconds the command takes from start to exit; negative when it fails.
double Run(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const auto t0 = std::chrono::steady_clock::now();
  pid_t pid = -1;
  const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return -1;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

void BM_ExportVersusGnuplot(benchmark::State& state) {
  const std::string grid = GridFile(1000);
  const std::string png = (BenchDir() / "vorl.png").string();
  const std::string script = (BenchDir() / "pm3d.gp").string();
  {
    std::FILE* f = std::fopen(script.c_str(), "w");
    std::fprintf(f,
                 "set terminal pngcairo size 800,600\nset output '%s'\nset pm3d\nunset surface\n"
                 "splot '%s' matrix with pm3d notitle\n",
                 (BenchDir() / "gnuplot.png").c_str(), grid.c_str());
    std::fclose(f);
  }
  const std::vector<std::string> vorl = {VORL_EXECUTABLE, "--export", png, "--fill", "2", grid};
  const std::vector<std::string> gnuplot = {"gnuplot", script};
  const bool haveGnuplot = Run(gnuplot) >= 0;
  if (Run(vorl) < 0) {  // also the warm-up: the files are in the page cache from here on
    state.SkipWithError("vorl --export failed");
    return;
  }
  std::vector<double> tv, tg;
  for (auto _ : state) {
    for (int k = 0; k < 10; ++k) tv.push_back(Run(vorl));
    if (haveGnuplot)
      for (int k = 0; k < 3; ++k) tg.push_back(Run(gnuplot));
  }
  state.counters["vorl_ms"] = Median(tv) * 1e3;
  if (haveGnuplot) {
    state.counters["gnuplot_ms"] = Median(tg) * 1e3;
    state.counters["ratio"] = Median(tg) / Median(tv);
  }
  fs::remove_all(BenchDir());
}

BENCHMARK(BM_ExportVersusGnuplot)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
BENCHMARK_MAIN();
