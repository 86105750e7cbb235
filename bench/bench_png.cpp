// PNG encoding of export pictures: the program's writer against the image library's default
// writer, on the 800 x 600 and 1600 x 1200 pictures of a 1000 x 1000 grid in full colour and
// flat shading (cell outlines off, so that the picture has colour to compress). Reported with
// the bytes written.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <cmath>
#include <map>
#include <memory>
#include <utility>

#include "doc/CVorlDoc.h"
#include "view/CVorlView.h"
#include "view/Export.h"
#include "view/HeadlessHost.h"
#include "view/PngWriter.h"

namespace {

const QImage& Picture(int width, int fill) {
  static std::map<std::pair<int, int>, QImage> pictures;
  QImage& img = pictures[{width, fill}];
  if (!img.isNull()) return img;
  const int n = 1000;
  static CVorlDoc doc;
  if (!doc.m_pData) {
    doc.m_nCols = doc.m_nRows = n;
    doc.m_pData = new double[std::size_t(n) * n];
    for (int r = 0; r < n; ++r)
      for (int c = 0; c < n; ++c)
        doc.m_pData[std::size_t(r) * n + c] =
            900.0 * std::sin(r * 0.0071) * std::cos(c * 0.0053) + 0.37 * (r - c);
    doc.m_dMin = doc.m_dMax = doc.m_pData[0];
    for (std::size_t i = 1; i < std::size_t(n) * n; ++i) {
      if (doc.m_pData[i] < doc.m_dMin) doc.m_dMin = doc.m_pData[i];
      if (doc.m_pData[i] > doc.m_dMax) doc.m_dMax = doc.m_pData[i];
    }
    doc.SetTitle("bench-grid.txt");
  }
  const int height = width * 3 / 4;
  CHeadlessHost host(width, height);
  CVorlView view;
  view.m_pDocument = &doc;
  view.m_pHost = &host;
  view.OnInitialUpdate();
  view.m_nMeshFillStyle = fill;
  view.m_bMeshBorder = 0;
  img = RenderViewImage(&view, width, height);
  return img;
}

template <bool kOwnWriter>
void Encode(benchmark::State& state) {
  const QImage& img = Picture(int(state.range(0)), int(state.range(1)));
  qint64 bytes = 0;
  for (auto _ : state) {
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    const bool ok = kOwnWriter ? WritePngImage(img, &buf) : img.save(&buf, "PNG");
    if (!ok) {
      state.SkipWithError("encoding failed");
      break;
    }
    bytes = out.size();
  }
  state.counters["png_KB"] = double(bytes) / 1024.0;
}

void BM_PngWriter(benchmark::State& state) { Encode<true>(state); }
void BM_QtDefaultPng(benchmark::State& state) { Encode<false>(state); }

void Sizes(benchmark::internal::Benchmark* b) {
  b->ArgNames({"width", "fill"});
  for (int width : {800, 1600})
    for (int fill : {2, 3}) b->Args({width, fill});
  b->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_PngWriter)->Apply(Sizes);
BENCHMARK(BM_QtDefaultPng)->Apply(Sizes);

}  // namespace
