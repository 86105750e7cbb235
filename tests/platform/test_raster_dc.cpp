// The raster device context against the QPainter one, and its own pixel rules.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <random>

#include "platform/CQtDC.h"
#include "platform/CRasterDC.h"
#include "platform/Parallel.h"
#include "res/Convert.h"
#include "QtTestApp.h"
#include "TestFont.h"

namespace {

constexpr QRgb kBack = 0xFF102030;
using Drawing = std::function<void(CDC&)>;

void Screen(CDC& dc, int cw, int ch) {
  dc.SetMapMode(MM_ANISOTROPIC);
  dc.SetWindowExt(cw, ch);
  dc.SetViewportExt(cw, -ch);
  dc.SetViewportOrg(cw / 2, ch / 2);
}

QImage WithQt(const Drawing& draw, QImage image) {
  QPainter p(&image);
  {
    CQtDC dc(&p, false);
    draw(dc);
  }
  p.end();
  return image;
}

QImage WithRaster(const Drawing& draw, QImage image) {
  CRasterDC dc(&image);
  draw(dc);
  return image;
}

QImage Blank(int w = 400, int h = 300) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(kBack);
  return image;
}

int DiffCount(const QImage& a, const QImage& b) {
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
  return n;
}

// Pixels of a that have no pixel of the same colour in b within one pixel.
int FarCount(const QImage& a, const QImage& b) {
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      bool near = false;
      for (int dy = -1; dy <= 1 && !near; ++dy)
        for (int dx = -1; dx <= 1 && !near; ++dx)
          near = b.valid(x + dx, y + dy) && b.pixel(x + dx, y + dy) == a.pixel(x, y);
      n += !near;
    }
  return n;
}

class RasterDC : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { EnsureGuiApp(); }
};

struct Figure {
  const char* name;
  Drawing draw;
  bool exact;  // same pixels expected, not only the same picture within a pixel
};

void PenBrush(CDC& dc, COLORREF pen, COLORREF brush, int width = 0) {
  static CPen p;
  static CBrush b;
  p.CreatePen(PS_SOLID, width, pen);
  b.CreateSolidBrush(brush);
  dc.SelectObject(&p);
  dc.SelectObject(&b);
}

const Figure kFigures[] = {
    {"background rectangle",
     [](CDC& dc) {
       Screen(dc, 400, 300);
       PenBrush(dc, RGB(200, 10, 10), RGB(10, 200, 10));
       dc.Rectangle(-201, 151, 201, -151);
       dc.Rectangle(30, 40, -50, -60);
     },
     true},
    {"clipped rectangles",
     [](CDC& dc) {
       Screen(dc, 400, 300);
       dc.IntersectClipRect(-100, 100, 120, -90);
       PenBrush(dc, RGB(200, 10, 10), RGB(10, 200, 10), 4);
       dc.Rectangle(-150, 50, 0, -120);
       dc.Rectangle(10, 10, 13, 13);
     },
     true},
    {"quadrilaterals",
     [](CDC& dc) {
       Screen(dc, 400, 300);
       PenBrush(dc, RGB(255, 255, 255), RGB(0, 0, 255));
       const CPoint q1[4] = {{-180, 120}, {-60, 140}, {-20, 30}, {-170, 10}};
       const CPoint q2[4] = {{10, 10}, {150, -30}, {100, -140}, {-30, -60}};
       const CPoint tri[3] = {{-190, -140}, {-100, -20}, {-60, -130}};
       dc.Polygon(q1, 4);
       dc.Polygon(q2, 4);
       dc.Polygon(tri, 3);
     },
     false},
    {"star, clipped",
     [](CDC& dc) {
       dc.IntersectClipRect(100, 50, 300, 250);
       PenBrush(dc, RGB(255, 255, 0), RGB(0, 128, 0));
       const CPoint star[5] = {{200, 20}, {260, 200}, {110, 90}, {290, 90}, {140, 200}};
       dc.Polygon(star, 5);
     },
     false},
    {"polylines and lines",
     [](CDC& dc) {
       Screen(dc, 400, 300);
       PenBrush(dc, RGB(255, 255, 255), 0);
       const CPoint zig[6] = {{-190, 100}, {-120, -100}, {-50, 90}, {0, -140}, {60, 130}, {190, 0}};
       dc.Polyline(zig, 6);
       for (int a = 0; a < 360; a += 15) {
         double r = a * 3.14159265358979 / 180;
         dc.MoveTo(100, -50);
         dc.LineTo(100 + TruncToInt(90 * std::cos(r)), -50 + TruncToInt(90 * std::sin(r)));
       }
     },
     false},
    {"far-away end points",
     [](CDC& dc) {
       Screen(dc, 400, 300);
       PenBrush(dc, RGB(255, 0, 255), 0);
       dc.MoveTo(-2000000000, -1500000000);
       dc.LineTo(2000000000, 1500000000);
       dc.MoveTo(-1000000, 20);
       dc.LineTo(1000000, 21);
       const CPoint huge[4] = {{-900000000, 900000000}, {5, 900000000}, {5, -900000000},
                               {-900000000, -900000000}};
       dc.Polygon(huge, 4);
     },
     false},
    {"wide pens",
     [](CDC& dc) {
       Screen(dc, 400, 300);
       PenBrush(dc, RGB(0, 255, 255), RGB(90, 0, 0), 5);
       dc.MoveTo(-150, -100);
       dc.LineTo(150, 100);
       const CPoint q[4] = {{-100, 100}, {0, 120}, {20, 20}, {-90, 30}};
       dc.Polygon(q, 4);
     },
     false},
    {"scaled mapping",
     [](CDC& dc) {
       dc.SetMapMode(MM_ANISOTROPIC);
       dc.SetWindowExt(1000, 1000);
       dc.SetViewportExt(333, -333);
       dc.SetViewportOrg(200, 150);
       PenBrush(dc, RGB(255, 255, 255), RGB(0, 90, 200));
       const CPoint q[4] = {{-400, 300}, {350, 420}, {500, -380}, {-280, -400}};
       dc.Polygon(q, 4);
       dc.Rectangle(-590, 440, -420, 300);
     },
     false},
};

TEST_F(RasterDC, SamePictureAsQPainter) {
  for (const Figure& f : kFigures) {
    QImage a = WithQt(f.draw, Blank()), b = WithRaster(f.draw, Blank());
    const int diff = DiffCount(a, b);
    std::cout << "[ raster vs qt ] " << f.name << ": " << diff << " pixels differ\n";
    if (f.exact) {
      EXPECT_EQ(diff, 0) << f.name;
    } else {
      EXPECT_EQ(FarCount(a, b), 0) << f.name;
      EXPECT_EQ(FarCount(b, a), 0) << f.name;
    }
  }
}

// A tiled surface of quadrilaterals drawn without a pen colour of their own shows no seams.
TEST_F(RasterDC, TiledCellsLeaveNoGaps) {
  QImage image = Blank();
  CRasterDC dc(&image);
  Screen(dc, 400, 300);
  const int n = 37;
  auto corner = [&](int i, int j) {
    return CPoint(-150 + i * 300 / n + (j * 7) % 5, -100 + j * 200 / n + (i * 3) % 4);
  };
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      CBrush brush(RGB(0, 100 + (i + j) % 2 * 100, 0));
      CPen pen(PS_SOLID, 0, brush.m_cr);
      CBrush* ob = dc.SelectObject(&brush);
      CPen* op = dc.SelectObject(&pen);
      const CPoint q[4] = {corner(i, j), corner(i + 1, j), corner(i + 1, j + 1), corner(i, j + 1)};
      dc.Polygon(q, 4);
      dc.SelectObject(ob);
      dc.SelectObject(op);
    }
  int gaps = 0;
  for (int y = 60; y < 240; ++y)
    for (int x = 60; x < 340; ++x) gaps += image.pixel(x, y) == kBack;
  EXPECT_EQ(gaps, 0);
}

TEST_F(RasterDC, PixelRules) {
  QImage image = Blank();
  CRasterDC dc(&image);
  Screen(dc, 400, 300);
  CPen pen(PS_SOLID, 0, RGB(255, 255, 255));
  CBrush brush(RGB(0, 0, 255));
  dc.SelectObject(&pen);
  dc.SelectObject(&brush);
  dc.Rectangle(10, -10, 0, 0);  // pixels 200..209 by 150..159
  EXPECT_EQ(image.pixel(200, 150), 0xFFFFFFFFu);
  EXPECT_EQ(image.pixel(209, 159), 0xFFFFFFFFu);
  EXPECT_EQ(image.pixel(205, 155), 0xFF0000FFu);
  EXPECT_EQ(image.pixel(210, 155), kBack);
  EXPECT_EQ(image.pixel(205, 160), kBack);
  dc.MoveTo(-100, 100);
  dc.LineTo(-40, 40);  // diagonal (100,50) to (160,110), end excluded
  EXPECT_EQ(image.pixel(100, 50), 0xFFFFFFFFu);
  EXPECT_EQ(image.pixel(159, 109), 0xFFFFFFFFu);
  EXPECT_EQ(image.pixel(160, 110), kBack);
  EXPECT_EQ(dc.GetDeviceCaps(HORZRES), 400);
  EXPECT_EQ(dc.GetDeviceCaps(VERTRES), 300);
}

TEST_F(RasterDC, NotRopTwiceRestoresPicture) {
  QImage image = Blank();
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 400; ++x) image.setPixel(x, y, qRgb(x & 255, y & 255, (x * y) & 255));
  const QImage before = image.copy();
  CRasterDC dc(&image);
  dc.SetROP2(R2_NOT);
  const CPoint star[5] = {{200, 20}, {260, 200}, {110, 90}, {290, 90}, {140, 200}};
  const CPoint zigzag[4] = {{10, 10}, {100, 100}, {10, 100}, {100, 10}};
  CPen wide(PS_SOLID, 6, 0);
  for (int pass = 0; pass < 2; ++pass) {
    dc.Rectangle(50, 40, 30, 10);
    dc.Polygon(star, 5);
    dc.Polyline(zigzag, 4);
    dc.MoveTo(0, 299);
    dc.LineTo(399, 0);
    CPen* old = dc.SelectObject(&wide);
    dc.Polyline(zigzag, 4);
    dc.SelectObject(old);
    if (pass == 0) {
      EXPECT_EQ(image.pixel(40, 25), ~before.pixel(40, 25) | 0xFF000000u);
      EXPECT_EQ(image.pixel(200, 50), ~before.pixel(200, 50) | 0xFF000000u);
      EXPECT_EQ(image.pixel(200, 120), before.pixel(200, 120));  // the star's hole
      // Same inversion as the QPainter context.
      QImage viaQt = before.copy();
      QPainter p(&viaQt);
      {
        CQtDC q(&p, false);
        q.SetROP2(R2_NOT);
        q.Rectangle(50, 40, 30, 10);
        q.Polygon(star, 5);
        q.Polyline(zigzag, 4);
        q.MoveTo(0, 299);
        q.LineTo(399, 0);
        q.SelectObject(&wide);
        q.Polyline(zigzag, 4);
      }
      p.end();
      std::cout << "[ raster vs qt ] R2_NOT figures: " << DiffCount(image, viaQt)
                << " pixels differ\n";
    }
  }
  EXPECT_EQ(image, before);
}

TEST_F(RasterDC, ClipNarrowsAndIsRemoved) {
  QImage image = Blank();
  CRasterDC dc(&image);
  Screen(dc, 400, 300);
  CBrush brush(RGB(0, 255, 0));
  CPen pen(PS_SOLID, 0, RGB(0, 255, 0));
  dc.SelectObject(&brush);
  dc.SelectObject(&pen);
  const CPoint big[4] = {{-300, 300}, {300, 300}, {300, -300}, {-300, -300}};
  EXPECT_EQ(dc.IntersectClipRect(-100, 100, 100, -100), SIMPLEREGION);
  EXPECT_EQ(dc.IntersectClipRect(20, -20, -20, 20), SIMPLEREGION);
  dc.Polygon(big, 4);
  int n = 0;
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 400; ++x) n += image.pixel(x, y) == 0xFF00FF00u;
  EXPECT_EQ(n, 40 * 40);
  EXPECT_EQ(image.pixel(180, 130), 0xFF00FF00u);
  EXPECT_EQ(image.pixel(219, 169), 0xFF00FF00u);
  EXPECT_EQ(dc.IntersectClipRect(200, 0, 300, 10), NULLREGION);
  dc.SelectClipRgn(nullptr);
  dc.Polygon(big, 4);
  EXPECT_EQ(image.pixel(0, 0), 0xFF00FF00u);
  EXPECT_EQ(image.pixel(399, 299), 0xFF00FF00u);
}

TEST_F(RasterDC, TextMatchesQPainterContext) {
  auto draw = [](CDC& dc) {
    Screen(dc, 400, 300);
    PenBrush(dc, RGB(255, 0, 0), RGB(40, 40, 40));
    dc.Rectangle(-100, 100, 100, -100);
    dc.IntersectClipRect(-100, 100, 100, -100);
    dc.SetBkMode(TRANSPARENT);
    CFont font;
    CreateMinchoFont(font, 20, 10);
    CFont* old = dc.SelectObject(&font);
    dc.SetTextColor(RGB(255, 255, 0));
    dc.TextOut(-60, 10, "Z軸 -1.250");
    dc.TextOut(60, -90, "clipped at the right");
    dc.SelectObject(old);
    dc.Rectangle(-10, -20, 10, -40);  // drawing goes on after text
  };
  QImage a = WithQt(draw, Blank()), b = WithRaster(draw, Blank());
  EXPECT_EQ(DiffCount(a, b), 0);
}

// Clipped drawing takes exactly the pixels of unclipped drawing: the same lines and polygons
// on a small image (end points far outside) and on a large one that holds them whole.
TEST_F(RasterDC, ClippingKeepsThePixels) {
  QImage small = Blank(400, 300), large = Blank(3400, 3400);
  CRasterDC a(&small), b(&large);
  b.SetViewportOrg(1500, 1500);
  a.IntersectClipRect(7, 300, 393, 5);  // b is clipped by nothing but its size
  std::srand(7);
  auto coord = [] { return std::rand() % 3400 - 1500; };
  for (int i = 0; i < 300; ++i) {
    CPen pen(PS_SOLID, 0, RGB(i & 255, 255 - (i & 255), 128));
    CBrush brush(RGB(255 - (i & 255), 0, i & 255));
    for (CDC* dc : {static_cast<CDC*>(&a), static_cast<CDC*>(&b)}) {
      dc->SelectObject(&pen);
      dc->SelectObject(&brush);
    }
    if (i % 3 == 0) {
      const CPoint q[4] = {{coord(), coord()}, {coord(), coord()}, {coord(), coord()},
                           {coord(), coord()}};
      a.Polygon(q, 4);
      b.Polygon(q, 4);
    } else {
      // Short lines near the picture and long ones across it.
      int x0 = i % 3 == 1 ? std::rand() % 500 - 50 : coord(), y0 = i % 3 == 1 ? std::rand() % 400 - 50 : coord();
      int x1 = coord(), y1 = coord();
      a.MoveTo(x0, y0);
      a.LineTo(x1, y1);
      b.MoveTo(x0, y0);
      b.LineTo(x1, y1);
    }
  }
  EXPECT_EQ(small.copy(7, 5, 386, 295), large.copy(1507, 1505, 386, 295));
  int outside = 0;
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 400; ++x)
      outside += !QRect(7, 5, 386, 295).contains(x, y) && small.pixel(x, y) != kBack;
  EXPECT_EQ(outside, 0);
}

// Figures of a few pixels take the block tables; they must give the pixels of the general scan
// conversion: random polygons and polylines spanning 0 to 9 pixels (so some do not fit a block),
// anywhere on and off the picture, under a clip, copied and inverted.
TEST_F(RasterDC, BlockTablesMatchGeneralScanConversion) {
  std::srand(11);
  auto rnd = [](int n) { return std::rand() % n; };
  for (int round = 0; round < 40; ++round) {
    QImage fast = Blank(64, 48), general = Blank(64, 48);
    CRasterDC a(&fast), b(&general);
    b.UseBlockTables(false);
    if (round % 2) {
      const int l = rnd(20), t = rnd(20), r = l + 10 + rnd(40), bottom = t + 5 + rnd(30);
      a.IntersectClipRect(l, t, r, bottom);
      b.IntersectClipRect(l, t, r, bottom);
    }
    for (int i = 0; i < 2000; ++i) {
      const int span = 1 + rnd(10), x = rnd(80) - 8, y = rnd(64) - 8, n = 2 + rnd(5);
      CPoint q[6];
      for (int k = 0; k < n; ++k) q[k] = CPoint(x + rnd(span), y + rnd(span));
      CPen pen(PS_SOLID, 0, RGB(rnd(256), rnd(256), rnd(256)));
      CBrush brush(RGB(rnd(256), rnd(256), rnd(256)));
      const int kind = rnd(8);
      if (kind >= 4 && rnd(3) == 0) q[n - 1] = q[0];  // a polyline back to its start
      for (CRasterDC* dc : {&a, &b}) {
        dc->SelectObject(&pen);
        dc->SelectObject(&brush);
        dc->SetROP2(kind == 7 ? R2_NOT : R2_COPYPEN);
        if (kind < 4)
          dc->Polygon(q, n);
        else
          dc->Polyline(q, n);
      }
    }
    ASSERT_EQ(DiffCount(fast, general), 0) << "round " << round;
  }
}

// A cell's quadrilateral in a 2 x 2 block takes a shorter way (Polygon and FillPolygon of 4
// points, Polyline of 5 back to the start, DrawQuads): random quadrilaterals spanning up to 3
// pixels, so that many fit a block and some do not, against the general scan conversion and
// the selection of a brush and pen that the base FillPolygon makes (the context without tables
// takes both), under mappings of scale 1, -1 and 2, next to and across a clip's edges, copied
// and inverted.
TEST_F(RasterDC, CellQuadrilateralsMatchGeneralScanConversion) {
  struct Mapping {
    const char* name;
    int windowExtX, windowExtY, viewportExtX, viewportExtY, originX, originY;
  };
  const Mapping kMappings[] = {
      {"screen", 64, 48, 64, -48, 32, 24},
      {"mirrored", 64, 48, -64, 48, 31, 23},
      {"doubled", 32, 24, 64, -48, 33, 24},
      {"shrunk", 128, 96, 64, -48, 32, 24},  // not whole-number: the general path throughout
  };
  std::minstd_rand gen(23);
  auto rnd = [&gen](int n) { return int(gen() % unsigned(n)); };
  for (const Mapping& m : kMappings)
    for (int round = 0; round < 8; ++round) {
      QImage fast = Blank(64, 48), general = Blank(64, 48);
      CRasterDC a(&fast), b(&general);
      b.UseBlockTables(false);
      for (CRasterDC* dc : {&a, &b}) {
        dc->SetMapMode(MM_ANISOTROPIC);
        dc->SetWindowExt(m.windowExtX, m.windowExtY);
        dc->SetViewportExt(m.viewportExtX, m.viewportExtY);
        dc->SetViewportOrg(m.originX, m.originY);
        if (round % 2) dc->IntersectClipRect(-20, 15, 21, -14);
      }
      for (int i = 0; i < 3000; ++i) {
        // Up to three quadrilaterals near one another; the first alone for the single calls.
        const int span = 1 + rnd(3), x = rnd(72) - 36, y = rnd(56) - 28;
        CPoint q[12];
        for (CPoint& p : q) p = CPoint(x + rnd(span), y + rnd(span));
        const CPoint outline[5] = {q[0], q[1], q[2], q[3],
                                   rnd(8) ? q[0] : CPoint(x + rnd(span), y + rnd(span))};
        CPen pen(PS_SOLID, 0, RGB(rnd(256), rnd(256), rnd(256)));
        CBrush brush(RGB(rnd(256), rnd(256), rnd(256)));
        COLORREF fills[3];
        for (COLORREF& cr : fills) cr = RGB(rnd(256), rnd(256), rnd(256));
        const int kind = rnd(8);
        const std::size_t count = 1 + std::size_t(rnd(3));
        const bool invert = rnd(6) == 0;
        for (CRasterDC* dc : {&a, &b}) {
          CPen* oldPen = dc->SelectObject(&pen);
          CBrush* oldBrush = dc->SelectObject(&brush);
          dc->SetROP2(invert ? R2_NOT : R2_COPYPEN);
          switch (kind) {
            case 0: dc->Polygon(q, 4); break;
            case 1: dc->Polyline(outline, 5); break;
            case 2: case 3: dc->FillPolygon(q, 4, fills[0], kind == 3); break;
            case 4: dc->DrawQuads(q, count, true, nullptr, false); break;
            case 5: dc->DrawQuads(q, count, false, nullptr, false); break;
            default: dc->DrawQuads(q, count, false, fills, kind == 7); break;
          }
          dc->SelectObject(oldPen);
          dc->SelectObject(oldBrush);
        }
        if (rnd(5) == 0) {  // the filling calls leave selected what was selected before
          a.Polygon(q, 4);
          b.Polygon(q, 4);
        }
      }
      ASSERT_EQ(DiffCount(fast, general), 0) << m.name << ", round " << round;
    }
}

// Drawing in parts gives the pixels of drawing the parts one after another, for any thread
// count: overlapping figures of every kind and size (block-sized, large, clipped, wide pens,
// inverted), crowded into a few bands and spread over many parts. Drawn in layers, from
// recordings, and in layers given up for recordings when a part inverts.
TEST_F(RasterDC, PartsInParallelKeepTheOrder) {
  constexpr std::size_t kParts = 37;
  enum Mode { kLayers, kRecorded, kLayersThenInverting };
  Mode mode = kLayers;
  auto drawPart = [&mode](std::size_t part, CDC* dc) {
    std::minstd_rand gen(unsigned(part) * 7919u + 1);  // parts run on several threads
    auto rnd = [&gen](int n) { return int(gen() % unsigned(n)); };
    CPen wide(PS_SOLID, 3 + rnd(4), RGB(rnd(256), 0, 255));
    for (int i = 0; i < 300; ++i) {
      const int span = i % 5 == 0 ? 1 + rnd(300) : 1 + rnd(6);
      const int x = rnd(440) - 220, y = rnd(200) - 100 + int(part % 3) * 40 - 40;
      const int n = 2 + rnd(5);
      CPoint q[6];
      for (int k = 0; k < n; ++k) q[k] = CPoint(x + rnd(span), y + rnd(span));
      CPen pen(PS_SOLID, 0, RGB(rnd(256), rnd(256), rnd(256)));
      CBrush brush(RGB(rnd(256), rnd(256), rnd(256)));
      const int kind = rnd(20);
      CPen* oldPen = dc->SelectObject(kind == 19 ? &wide : &pen);
      CBrush* oldBrush = dc->SelectObject(&brush);
      // Inverting figures in every part; in only a late one where the layers would be given up.
      const bool invert = kind == 18 && (mode != kLayers) &&
                          (mode == kRecorded || (part == kParts - 3 && i > 200));
      if (invert) dc->SetROP2(R2_NOT);
      if (kind < 7) {
        dc->Polygon(q, n);
      } else if (kind < 9 && n >= 4) {  // a mesh's cells: filled with a colour, or a batch
        const COLORREF fill[1] = {RGB(rnd(256), rnd(256), rnd(256))};
        const bool flag = rnd(2) == 0, outline = rnd(3) == 0;
        if (kind == 7)
          dc->FillPolygon(q, 4, fill[0], flag);
        else
          dc->DrawQuads(q, 1, outline, outline ? nullptr : fill, flag);
      } else if (kind < 16) {
        dc->Polyline(q, n);
      } else {
        dc->MoveTo(q[0].x, q[0].y);
        dc->LineTo(q[1].x, q[1].y);
      }
      if (invert) dc->SetROP2(R2_COPYPEN);
      dc->SelectObject(oldPen);
      dc->SelectObject(oldBrush);
    }
  };
  auto picture = [&](int threads) {
    QImage image = Blank();
    CRasterDC dc(&image);
    Screen(dc, 400, 300);
    dc.IntersectClipRect(-190, 140, 195, -130);
    CPen pen(PS_SOLID, 0, RGB(255, 255, 255));
    dc.SelectObject(&pen);
    dc.UseLayers(mode != kRecorded);
    if (threads == 0) {
      for (std::size_t k = 0; k < kParts; ++k) drawPart(k, &dc);
    } else {
      SetParallelThreads(threads);
      dc.DrawParts(kParts, drawPart);
      SetParallelThreads(0);
    }
    return image;
  };
  for (Mode m : {kLayers, kRecorded, kLayersThenInverting}) {
    mode = m;
    const QImage sequential = picture(0);
    for (int threads : {1, 2, 7, 16})
      EXPECT_EQ(DiffCount(picture(threads), sequential), 0) << "mode " << m << ", " << threads;
  }
}

TEST_F(RasterDC, CancelStopsDrawingInParts) {
  QImage image = Blank();
  CRasterDC dc(&image);
  std::atomic<bool> cancel{false};
  dc.SetCancelFlag(&cancel);
  std::atomic<int> drawn{0};
  for (int threads : {1, 4}) {
    SetParallelThreads(threads);
    cancel = false;
    drawn = 0;
    dc.DrawParts(1000, [&](std::size_t part, CDC* pDC) {
      if (part == 3) cancel = true;
      ++drawn;
      const CPoint q[3] = {{0, 0}, {100, 0}, {0, 100}};
      pDC->Polygon(q, 3);
    });
    EXPECT_LT(drawn.load(), 100) << threads;
  }
  SetParallelThreads(0);
}

TEST_F(RasterDC, OtherFormatsAreConverted) {
  QImage image(20, 10, QImage::Format_RGB888);
  image.fill(Qt::black);
  CRasterDC dc(&image, true, 210, 297);
  EXPECT_EQ(image.format(), QImage::Format_RGB32);
  EXPECT_TRUE(dc.IsPrinting());
  EXPECT_EQ(dc.GetDeviceCaps(HORZSIZE), 210);
  dc.Rectangle(0, 0, 20, 10);
  EXPECT_EQ(image.pixel(0, 0), 0xFF000000u);  // default pen
  EXPECT_EQ(image.pixel(5, 5), 0xFFFFFFFFu);  // default brush
}

}  // namespace
