// One screen pass of a view at 800 x 600 on an image, for generated grids of 500 x 500 to
// 4000 x 4000 points, every fill style, contours at the initial pitch, all overlays on; with
// 1, 2 and 8 threads and all of the machine's (threads 0), so that ratios come from one run;
// and the reduced pass a rotation drag draws; and the view's own work with the row steps that
// look for missing cells (a raster's), against the same grid through the text grid's steps.
#include <benchmark/benchmark.h>

#include <QImage>
#include <chrono>
#include <cmath>
#include <map>
#include <memory>

#include "doc/CVorlDoc.h"
#include "platform/CNullDC.h"
#include "platform/CRasterDC.h"
#include "platform/Parallel.h"
#include "view/CVorlView.h"
#include "view/HeadlessHost.h"

namespace {

// Hills and valleys: a smooth surface with many contour crossings.
const CVorlDoc& Grid(int n) {
  static std::map<int, std::unique_ptr<CVorlDoc>> grids;
  auto& doc = grids[n];
  if (!doc) {
    doc = std::make_unique<CVorlDoc>();
    doc->m_nCols = doc->m_nRows = n;
    doc->m_pData = new double[std::size_t(n) * std::size_t(n)];
    doc->m_dMin = doc->m_dMax = 0;
    for (int r = 0; r < n; ++r)
      for (int c = 0; c < n; ++c) {
        const double x = 6.0 * c / n, y = 6.0 * r / n;
        const double v = 100.0 * std::sin(x) * std::cos(y) + 20.0 * x;
        doc->m_pData[std::size_t(r) * n + c] = v;
        if (v < doc->m_dMin || (r == 0 && c == 0)) doc->m_dMin = v;
        if (v > doc->m_dMax || (r == 0 && c == 0)) doc->m_dMax = v;
      }
    doc->SetTitle("bench-grid.txt");
  }
  return *doc;
}

// A context that draws nothing but keeps the points handed to it: what the view's own work
// costs.
class CSinkDC : public CNullDC {
 public:
  BOOL Polyline(const CPoint* p, int n) override { return Sink(p, n); }
  BOOL Polygon(const CPoint* p, int n) override { return Sink(p, n); }

 private:
  BOOL Sink(const CPoint* p, int n) {
    benchmark::DoNotOptimize(p[n - 1]);
    return TRUE;
  }
};

template <bool kNull>
void Pass(benchmark::State& state, bool reduced = false, bool holeSteps = false) {
  const int n = int(state.range(0));
  const int fill = int(state.range(1));
  const int threads = state.range(2) > 0 ? int(state.range(2)) : HardwareThreads();
  SetParallelThreads(threads);
  state.counters["threads"] = threads;
  CVorlDoc& doc = const_cast<CVorlDoc&>(Grid(n));
  doc.m_bHasMissing = holeSteps;  // no cell is missing: only the cost of looking
  CHeadlessHost host(800, 600);
  CVorlView view;
  view.m_pDocument = &doc;
  view.m_pHost = &host;
  view.OnInitialUpdate();
  // Stored preferences aside: border on, contours coloured by level.
  view.m_nMeshFillStyle = fill;
  view.m_bMeshBorder = 1;
  view.m_bContourColor = 1;
  view.m_crFore = 0x800000;
  view.m_crBack = 0xFFFFFF;
  view.m_nLayer = LAYER_BOX | LAYER_TITLE | LAYER_LEGEND;
  view.m_bReducedGrid = reduced;  // the pictures of a rotation drag
  QImage image(800, 600, QImage::Format_RGB32);
  double ns = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    if constexpr (kNull) {
      CSinkDC dc;
      view.OnDraw(&dc);
    } else {
      CRasterDC dc(&image);
      view.OnDraw(&dc);
      benchmark::DoNotOptimize(image.constBits());
    }
    ns += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
  }
  const double cells = double(n - 1) * double(n - 1);
  state.counters["ns_per_cell"] = ns / (double(state.iterations()) * cells);
  view.m_pHost = nullptr;
  view.m_pDocument = nullptr;
  doc.m_bHasMissing = false;
  SetParallelThreads(0);
}

void BM_ScreenPass(benchmark::State& state) { Pass<false>(state); }
void BM_ViewOnly(benchmark::State& state) { Pass<true>(state); }
void BM_RotateDragPass(benchmark::State& state) { Pass<false>(state, true); }
void BM_ViewOnlyHoleSteps(benchmark::State& state) { Pass<true>(state, false, true); }

BENCHMARK(BM_ScreenPass)
    ->ArgNames({"n", "fill", "threads"})
    ->ArgsProduct({{1000, 4000}, {0, 1, 2, 3}, {1, 2, 8, 0}})
    ->ArgsProduct({{500, 2000}, {0, 1, 2, 3}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_RotateDragPass)
    ->ArgNames({"n", "fill", "threads"})
    ->ArgsProduct({{1000, 2000, 4000}, {0, 2}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_ViewOnly)
    ->ArgNames({"n", "fill", "threads"})
    ->ArgsProduct({{1000}, {0, 1, 2, 3}, {1}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ViewOnlyHoleSteps)
    ->ArgNames({"n", "fill", "threads"})
    ->ArgsProduct({{1000}, {0, 1, 2, 3}, {1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
