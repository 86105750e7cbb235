// The mesh pass on the raster back-end: the same pixels for any thread count, and the same
// pixels with the figures it leaves out (those that provably draw nothing) as with every figure
// drawn; the trace is the same for any thread count.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <cmath>
#include <random>
#include <string>

#include "doc/DocLoader.h"
#include "platform/CRasterDC.h"
#include "platform/Parallel.h"
#include "view/Export.h"
#include "draw_support.h"

using drawtest::MakeDoc;
using drawtest::ViewFixture;

namespace {

// The raster back-end posing as another one: the view then draws every figure.
class CFullPassDC : public CRasterDC {
 public:
  using CRasterDC::CRasterDC;
  bool IsRaster() const override { return false; }
};

class ParallelDraw : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { EnsureGuiApplication(); }
  void TearDown() override { SetParallelThreads(0); }
};

// threads 0: the machine's default. full: every figure drawn, one thread.
QImage Picture(CVorlView& view, int threads, bool full = false, int w = 800, int h = 600) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(Qt::white);
  SetParallelThreads(full ? 1 : threads);
  if (full) {
    CFullPassDC dc(&image);
    view.OnDraw(&dc);
  } else {
    CRasterDC dc(&image);
    view.OnDraw(&dc);
  }
  SetParallelThreads(0);
  return image;
}

// The pass with every figure drawn, then the raster pass with 1, 2, 7 and the default number
// of threads: all the same pixels.
void ExpectSamePictures(CVorlView& view, const std::string& what) {
  const QImage full = Picture(view, 1, true);
  for (int threads : {1, 2, 7, 0})
    EXPECT_TRUE(Picture(view, threads) == full) << what << ", threads " << threads;
}

void Style(CVorlView& v, int fill, int border, int contourColor) {
  v.m_nMeshFillStyle = fill;
  v.m_bMeshBorder = border;
  v.m_bContourColor = contourColor;
}

// Values in steps, with broad flat terraces, ridges of equal values and a few cells that are
// not numbers.
std::unique_ptr<CVorlDoc> TerraceDoc(int n) {
  return MakeDoc(n, n, [n](int c, int r) {
    if (c == n / 3 && r % 17 == 5) return std::nan("");
    return std::floor(4 * std::sin(6.0 * c / n) * std::cos(5.0 * r / n)) + ((c + r) % 9 == 0);
  });
}

TEST_F(ParallelDraw, SamplesSamePixelsForAnyThreadCount) {
  for (const char* file : {"peak-and-pit.txt", "saddle.txt", "iceland-10x10.txt"}) {
    ViewFixture f(LoadVorlDocument(std::string(VORL_SAMPLES) + "/" + file));
    for (int fill = 0; fill < 4; ++fill) {
      Style(f.view, fill, 1, 1);
      ExpectSamePictures(f.view, std::string(file) + " fill " + std::to_string(fill));
    }
  }
}

TEST_F(ParallelDraw, TiesAndFlatAreas) {
  ViewFixture f(TerraceDoc(300));
  for (int fill = 0; fill < 4; ++fill)
    for (int border = 0; border < 2; ++border) {
      Style(f.view, fill, border, fill % 2);
      f.view.m_dContourPitch = 0.5;  // levels on the terraces themselves
      ExpectSamePictures(f.view, "terraces fill " + std::to_string(fill));
    }
}

TEST_F(ParallelDraw, LargeGridEveryFillStyle) {
  ViewFixture f(MakeDoc(2000, 2000, [](int c, int r) {
    const double x = 6.0 * c / 2000, y = 6.0 * r / 2000;
    return 100.0 * std::sin(x) * std::cos(y) + 20.0 * x;
  }));
  for (int fill = 0; fill < 4; ++fill) {
    Style(f.view, fill, fill == 0 ? 1 : 0, 1);
    ExpectSamePictures(f.view, "2000 x 2000 fill " + std::to_string(fill));
  }
}

// Dense random grids, tiny pitches, cells from a small fraction of a pixel to many pixels:
// what is left out changes no pixel.
TEST_F(ParallelDraw, SkippingMatchesTheFullPassOnDenseGridsAndTinyPitches) {
  std::minstd_rand gen(5);
  std::uniform_real_distribution<double> noise(-1, 1);
  for (int round = 0; round < 12; ++round) {
    const int cols = 150 + int(gen() % 350), rows = 100 + int(gen() % 350);
    const double slope = noise(gen) * 50;
    std::vector<double> values(std::size_t(cols) * rows);
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < cols; ++c)
        values[std::size_t(r) * cols + c] = slope * c / cols + std::sin(r * 0.05) + 0.05 * noise(gen);
    const int w = 100 + int(gen() % 300), h = 80 + int(gen() % 200);
    ViewFixture f(MakeDoc(cols, rows, values), w, h);
    CVorlView& v = f.view;
    v.m_dAngleX = 22.5 * double(gen() % 16);
    v.m_dAngleY = 22.5 * double(gen() % 16);
    v.m_dZoom = std::pow(2.0, double(int(gen() % 6)) - 2);  // 0.25 ... 8
    v.m_dZScale = 0.5 + noise(gen) * 0.4;
    v.m_dContourPitch = (v.m_dContourMax - v.m_dContourMin) / (200 + double(gen() % 5000));
    Style(v, round % 4, int(gen() % 2), int(gen() % 2));
    const QImage full = Picture(v, 1, true, w, h);
    for (int threads : {1, 7})
      EXPECT_TRUE(Picture(v, threads, false, w, h) == full)
          << "round " << round << ", threads " << threads;
  }
}

TEST_F(ParallelDraw, TraceSameForAnyThreadCount) {
  ViewFixture f(TerraceDoc(120));
  for (bool printing : {false, true}) {
    SetParallelThreads(1);
    const auto one = f.Record(printing, 210, 297);
    for (int threads : {2, 7, 0}) {
      SetParallelThreads(threads);
      EXPECT_EQ(f.Record(printing, 210, 297), one) << threads;
    }
  }
}

}  // namespace
