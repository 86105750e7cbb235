// A screen pass of a million sub-pixel cells through the raster and the QPainter device
// contexts on an 800 x 600 image: one polygon (or closed polyline) per cell, with a brush
// and pen created, selected, used, deselected and deleted per cell as the mesh pass does.
// BM_RasterParts draws the same cells in parts of rows through the raster context's parallel
// drawing, with 1, 2, 8 and all threads (0).
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/CQtDC.h"
#include "platform/CRasterDC.h"
#include "platform/Parallel.h"
#include "res/Convert.h"

namespace {

constexpr int kW = 800, kH = 600, kN = 1000;  // kN x kN cells

// Corners of a slightly rotated, tilted grid filling most of the picture (cells < 1 pixel).
const std::vector<CPoint>& Corners() {
  static std::vector<CPoint> c = [] {
    std::vector<CPoint> v(std::size_t(kN + 1) * (kN + 1));
    const double ca = std::cos(0.3), sa = std::sin(0.3);
    for (int j = 0; j <= kN; ++j)
      for (int i = 0; i <= kN; ++i) {
        double x = (i - kN / 2) * 0.62, y = (j - kN / 2) * 0.45;
        double z = 20 * std::sin(i * 0.01) * std::cos(j * 0.013);
        v[std::size_t(j) * (kN + 1) + i] =
            CPoint(TruncToInt(x * ca - y * sa), TruncToInt(x * sa * 0.6 + y * ca * 0.6 + z));
      }
    return v;
  }();
  return c;
}

void Screen(CDC& dc) {
  dc.SetMapMode(MM_ANISOTROPIC);
  dc.SetWindowExt(kW, kH);
  dc.SetViewportExt(kW, -kH);
  dc.SetViewportOrg(kW / 2, kH / 2);
}

enum Style { kOutline, kBackground, kFullColour, kShading };

// Rows j0 .. j1 - 1 of cells.
void DrawRows(CDC& dc, Style style, int j0, int j1) {
  const std::vector<CPoint>& c = Corners();
  for (int j = j0; j < j1; ++j)
    for (int i = 0; i < kN; ++i) {
      const std::size_t k = std::size_t(j) * (kN + 1) + i;
      CPoint q[5] = {c[k], c[k + 1], c[k + kN + 2], c[k + kN + 1], c[k]};
      if (style == kOutline) {
        dc.Polyline(q, 5);
        continue;
      }
      COLORREF cr = style == kBackground ? RGB(0, 0, 64)
                  : style == kFullColour ? RGB((i * 255) / kN, 40, (j * 255) / kN)
                                         : RGB(i & 255, i & 255, i & 255);
      CBrush brush;
      brush.CreateSolidBrush(cr);
      CBrush* oldBrush = dc.SelectObject(&brush);
      CPen pen;
      CPen* cellOld = nullptr;
      if (style != kBackground) {
        pen.CreatePen(PS_SOLID, 0, cr);
        cellOld = dc.SelectObject(&pen);
      }
      dc.Polygon(q, 4);
      if (cellOld) dc.SelectObject(cellOld);
      dc.SelectObject(oldBrush);
      brush.DeleteObject();
      pen.DeleteObject();
    }
}

// draw() under the screen mapping with the white outline pen selected.
template <class Draw>
void OnScreen(CDC& dc, Draw draw) {
  Screen(dc);
  CPen fore(PS_SOLID, 0, RGB(255, 255, 255));
  CPen* oldPen = dc.SelectObject(&fore);
  draw();
  dc.SelectObject(oldPen);
}

void DrawCells(CDC& dc, Style style) {
  OnScreen(dc, [&] { DrawRows(dc, style, 0, kN); });
}

// Times pass(image) on an image cleared to black before each pass.
template <class Pass>
void TimePasses(benchmark::State& state, Pass pass) {
  QImage image(kW, kH, QImage::Format_RGB32);
  Corners();
  for (auto _ : state) {
    image.fill(0xFF000000u);
    pass(image);
    benchmark::DoNotOptimize(image.constBits());
  }
}

void BM_Raster(benchmark::State& state) {
  TimePasses(state, [&](QImage& image) {
    CRasterDC dc(&image);
    DrawCells(dc, Style(state.range(0)));
  });
  state.SetLabel("ms per 1M-cell pass");
}

void BM_RasterParts(benchmark::State& state) {
  const int threads = state.range(1) > 0 ? int(state.range(1)) : HardwareThreads();
  SetParallelThreads(threads);
  constexpr int kRowsPerPart = 16;
  TimePasses(state, [&](QImage& image) {
    CRasterDC dc(&image);
    OnScreen(dc, [&] {
      dc.DrawParts((kN + kRowsPerPart - 1) / kRowsPerPart, [&](std::size_t part, CDC* pDC) {
        const int j0 = int(part) * kRowsPerPart;
        DrawRows(*pDC, Style(state.range(0)), j0, std::min(j0 + kRowsPerPart, kN));
      });
    });
  });
  state.counters["threads"] = threads;
  SetParallelThreads(0);
}

void BM_QPainter(benchmark::State& state) {
  TimePasses(state, [&](QImage& image) {
    QPainter p(&image);
    {
      CQtDC dc(&p, false);
      DrawCells(dc, Style(state.range(0)));
    }
    p.end();
  });
  state.SetLabel("ms per 1M-cell pass");
}

// 0 outline (closed polylines), 1 background, 2 full colour, 3 flat shading (polygons).
BENCHMARK(BM_Raster)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RasterParts)
    ->ArgNames({"style", "threads"})
    ->ArgsProduct({{0, 1, 2, 3}, {1, 2, 8, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_QPainter)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
