// Drawing through the QPainter device context onto an image: pixel checks.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <limits>
#include <memory>

#include "platform/CQtDC.h"
#include "platform/Text.h"
#include "QtTestApp.h"
#include "TestFont.h"

namespace {

constexpr QRgb kBack = 0xFF102030;

class QtDC : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { EnsureGuiApp(); }
  void SetUp() override {
    image = QImage(400, 300, QImage::Format_RGB32);
    image.fill(kBack);
    painter = std::make_unique<QPainter>(&image);
    dc = std::make_unique<CQtDC>(painter.get(), false);
  }
  // The screen set-up of a plot view: origin at the centre, one unit per pixel, y up.
  void ScreenMapping() {
    dc->SetMapMode(MM_ANISOTROPIC);
    dc->SetWindowExt(400, 300);
    dc->SetViewportExt(400, -300);
    dc->SetViewportOrg(200, 150);
  }
  QImage& Finish() {
    dc.reset();
    painter->end();
    return image;
  }
  int Count(QRgb c, const QRect& area) const {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x) n += image.pixel(x, y) == c;
    return n;
  }

  QImage image;
  std::unique_ptr<QPainter> painter;
  std::unique_ptr<CQtDC> dc;
};

TEST_F(QtDC, BackgroundRectangleCoversWholeImage) {
  ScreenMapping();
  CPen pen(PS_SOLID, 0, RGB(0xAA, 0xBB, 0xCC));
  CBrush brush(RGB(0xAA, 0xBB, 0xCC));
  CPen* op = dc->SelectObject(&pen);
  CBrush* ob = dc->SelectObject(&brush);
  dc->Rectangle(-201, 151, 201, -151);
  dc->SelectObject(op);
  dc->SelectObject(ob);
  Finish();
  EXPECT_EQ(Count(0xFFAABBCC, image.rect()), 400 * 300);
}

// Corners in any order; pixels l..r-1 by t..b-1, border in the pen colour, inside in the brush.
TEST_F(QtDC, RectangleExcludesRightAndBottomEdge) {
  ScreenMapping();
  CPen pen(PS_SOLID, 0, RGB(255, 0, 0));
  CBrush brush(RGB(0, 0, 255));
  dc->SelectObject(&pen);
  dc->SelectObject(&brush);
  dc->Rectangle(10, -10, 0, 0);  // device (200,150)-(210,160)
  Finish();
  EXPECT_EQ(Count(0xFFFF0000, image.rect()), 36);
  EXPECT_EQ(Count(0xFF0000FF, image.rect()), 64);
  EXPECT_EQ(image.pixel(200, 150), 0xFFFF0000u);
  EXPECT_EQ(image.pixel(209, 159), 0xFFFF0000u);
  EXPECT_EQ(image.pixel(201, 151), 0xFF0000FFu);
  EXPECT_EQ(image.pixel(210, 155), kBack);
  EXPECT_EQ(image.pixel(205, 160), kBack);
}

// Corners at the ends of the 32-bit range: the parts on the image are drawn as usual.
TEST_F(QtDC, RectangleFarBeyondTheImage) {
  constexpr int kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
  CPen pen(PS_SOLID, 0, RGB(255, 0, 0));
  CBrush brush(RGB(0, 0, 255));
  dc->SelectObject(&pen);
  dc->SelectObject(&brush);
  dc->Rectangle(kMin, kMin, kMax, kMax);  // the border lies off the image
  EXPECT_EQ(Count(0xFF0000FF, image.rect()), 400 * 300);
  dc->Rectangle(kMax, kMax, 5, 10);  // left and top border on the image
  dc->SetROP2(R2_NOT);
  dc->Rectangle(kMin, 290, 100, kMax);  // inverts x 0..99, y 290..299
  Finish();
  EXPECT_EQ(Count(0xFFFF0000, QRect(5, 10, 395, 1)), 395);
  EXPECT_EQ(Count(0xFFFF0000, QRect(5, 11, 1, 279)), 279);
  EXPECT_EQ(image.pixel(6, 11), 0xFF0000FFu);
  EXPECT_EQ(image.pixel(399, 289), 0xFF0000FFu);
  EXPECT_EQ(image.pixel(4, 9), 0xFF0000FFu);
  EXPECT_EQ(Count(0xFFFFFF00, QRect(0, 290, 100, 10)), 990);  // blue inverted
  EXPECT_EQ(Count(0xFF00FFFF, QRect(0, 290, 100, 10)), 10);  // the red border at x = 5
  EXPECT_EQ(image.pixel(100, 295), 0xFF0000FFu);
}

TEST_F(QtDC, WidthZeroLinesAreOnePixel) {
  ScreenMapping();
  CPen pen(PS_SOLID, 0, RGB(255, 255, 255));
  dc->SelectObject(&pen);
  dc->MoveTo(-50, 0);
  dc->LineTo(50, 0);    // row 150
  dc->MoveTo(-100, 100);
  dc->LineTo(-40, 40);  // diagonal from (100,50) toward (160,110)
  Finish();
  EXPECT_EQ(Count(0xFFFFFFFF, QRect(0, 140, 400, 20)), 100);  // the end point is not drawn
  EXPECT_EQ(image.pixel(150, 150), 0xFFFFFFFFu);
  EXPECT_EQ(image.pixel(249, 150), 0xFFFFFFFFu);
  EXPECT_EQ(image.pixel(250, 150), kBack);
  for (int x = 100; x < 160; ++x) EXPECT_EQ(Count(0xFFFFFFFF, QRect(x, 0, 1, 130)), 1) << x;
}

TEST_F(QtDC, WidePenIsInLogicalUnits) {
  dc->SetMapMode(MM_ANISOTROPIC);
  dc->SetWindowExt(100, 100);
  dc->SetViewportExt(200, 200);  // two pixels per unit
  CPen pen(PS_SOLID, 3, RGB(255, 255, 255));
  dc->SelectObject(&pen);
  dc->MoveTo(20, 50);
  dc->LineTo(80, 50);
  Finish();
  EXPECT_EQ(Count(0xFFFFFFFF, QRect(100, 80, 1, 40)), 6);
}

TEST_F(QtDC, NotRopTwiceRestoresPicture) {
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 400; ++x) image.setPixel(x, y, qRgb(x & 255, y & 255, (x * y) & 255));
  const QImage before = image.copy();
  dc->SetROP2(R2_NOT);
  const CPoint star[5] = {{200, 20}, {260, 200}, {110, 90}, {290, 90}, {140, 200}};
  const CPoint zigzag[4] = {{10, 10}, {100, 100}, {10, 100}, {100, 10}};  // crosses itself
  for (int pass = 0; pass < 2; ++pass) {
    dc->Rectangle(50, 40, 30, 10);
    dc->Polygon(star, 5);
    dc->Polyline(zigzag, 4);
    dc->MoveTo(0, 299);
    dc->LineTo(399, 0);
    if (pass == 0) {
      painter->end();  // look at the half-way picture
      EXPECT_EQ(image.pixel(30, 10), ~before.pixel(30, 10) | 0xFF000000u);
      EXPECT_EQ(image.pixel(49, 39), ~before.pixel(49, 39) | 0xFF000000u);
      EXPECT_EQ(image.pixel(40, 25), ~before.pixel(40, 25) | 0xFF000000u);  // inside too
      EXPECT_EQ(image.pixel(50, 25), before.pixel(50, 25));
      EXPECT_EQ(image.pixel(55, 55), ~before.pixel(55, 55) | 0xFF000000u);  // zigzag crossing
      painter->begin(&image);
      dc = std::make_unique<CQtDC>(painter.get(), false);
      dc->SetROP2(R2_NOT);
    }
  }
  Finish();
  EXPECT_EQ(image, before);
}

TEST_F(QtDC, ClipCutsPolygonUntilRemoved) {
  ScreenMapping();
  CBrush brush(RGB(0, 255, 0));
  CPen pen(PS_SOLID, 0, RGB(0, 255, 0));
  dc->SelectObject(&brush);
  dc->SelectObject(&pen);
  const CPoint big[4] = {{-300, 300}, {300, 300}, {300, -300}, {-300, -300}};
  EXPECT_EQ(dc->IntersectClipRect(-100, 100, 100, -100), SIMPLEREGION);
  EXPECT_EQ(dc->IntersectClipRect(20, -20, -20, 20), SIMPLEREGION);  // narrows, any order
  dc->Polygon(big, 4);
  painter->end();
  EXPECT_EQ(Count(0xFF00FF00, image.rect()), 40 * 40);
  EXPECT_EQ(Count(0xFF00FF00, QRect(180, 130, 40, 40)), 40 * 40);
  painter->begin(&image);
  dc = std::make_unique<CQtDC>(painter.get(), false);
  ScreenMapping();
  dc->SelectObject(&brush);
  dc->IntersectClipRect(-10, 10, 10, -10);
  EXPECT_EQ(dc->SelectClipRgn(nullptr), SIMPLEREGION);
  dc->Polygon(big, 4);
  Finish();
  EXPECT_EQ(Count(0xFF00FF00, image.rect()), 400 * 300);
}

TEST_F(QtDC, PolygonFillsAlternate) {
  CBrush brush(RGB(255, 255, 0));
  CPen pen(PS_SOLID, 0, RGB(255, 255, 0));
  dc->SelectObject(&brush);
  dc->SelectObject(&pen);
  const CPoint star[5] = {{200, 20}, {260, 200}, {110, 90}, {290, 90}, {140, 200}};
  dc->Polygon(star, 5);
  Finish();
  EXPECT_EQ(image.pixel(200, 120), kBack);       // the pentagon in the middle is a hole
  EXPECT_EQ(image.pixel(200, 50), 0xFFFFFF00u);  // a point of the star
}

// White text in 20 x 40 cells, drawn on the image with the screen mapping.
void DrawText(CDC* dc, const CString& text) {
  dc->SetBkMode(TRANSPARENT);
  CFont font;
  CreateMinchoFont(font, 40, 20, false);
  CFont* old = dc->SelectObject(&font);
  dc->SetTextColor(RGB(255, 255, 255));
  dc->TextOut(-100, 50, text);  // cell: x 100.., y 100..140 in pixels
  dc->SelectObject(old);
}

// A text that is not UTF-8 draws its broken sequences as U+FFFD, in the cells the layout
// counts for them.
TEST_F(QtDC, BrokenUtf8DrawsReplacementCharacters) {
  const CString broken = "a\xff\xe3\x81z", replaced = "a\xEF\xBF\xBD\xEF\xBF\xBDz";
  EXPECT_EQ(ValidUtf8(broken), replaced);
  EXPECT_EQ(Cp932Length(broken), Cp932Length(replaced));
  ScreenMapping();
  DrawText(dc.get(), broken);
  Finish();
  const QImage first = image.copy();
  image.fill(kBack);
  painter = std::make_unique<QPainter>(&image);
  dc = std::make_unique<CQtDC>(painter.get(), false);
  ScreenMapping();
  DrawText(dc.get(), replaced);
  Finish();
  EXPECT_TRUE(first == image);
  EXPECT_LT(Count(kBack, image.rect()), 400 * 300);
}

TEST_F(QtDC, TextStaysInItsCells) {
  ScreenMapping();
  const CString text = "A日ｱ";
  ASSERT_EQ(Cp932Length(text), 4);
  DrawText(dc.get(), text);  // cell: x 100..180, y 100..140 in pixels
  Finish();
  const QRect cell(100, 100, 4 * 20, 40);
  int inside = 0, outside = 0;
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 400; ++x)
      if (image.pixel(x, y) != kBack) ++(cell.contains(x, y) ? inside : outside);
  EXPECT_EQ(outside, 0);
  // Ink in each character's own cells: "A" 100..120, "日" 120..160, "ｱ" 160..180.
  for (QRect c : {QRect(100, 100, 20, 40), QRect(120, 100, 40, 40), QRect(160, 100, 20, 40)})
    EXPECT_LT(Count(kBack, c), c.width() * c.height()) << c.x();
  EXPECT_GT(inside, 0);
}

TEST_F(QtDC, UnderlineRunsUnderTheWholeText) {
  CFont font;
  CreateMinchoFont(font, 40, 20);
  dc->SelectObject(&font);
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(RGB(255, 255, 255));
  dc->TextOut(100, 100, "  ");  // two blanks: only the underline shows
  Finish();
  const QRect cell(100, 100, 40, 40);
  int rows = 0;
  for (int y = 100; y < 140; ++y) rows += Count(kBack, QRect(100, y, 40, 1)) == 0;
  EXPECT_GE(rows, 1);  // a full row of ink across both cells
  EXPECT_EQ(Count(kBack, image.rect()) + 40 * 40 - Count(kBack, cell), 400 * 300);
}

TEST_F(QtDC, MetricModeOnKnownResolution) {
  Finish();
  image = QImage(600, 600, QImage::Format_RGB32);
  image.setDotsPerMeterX(10000);  // 10 pixels per mm
  image.setDotsPerMeterY(10000);
  image.fill(kBack);
  painter = std::make_unique<QPainter>(&image);
  dc = std::make_unique<CQtDC>(painter.get(), true);
  EXPECT_TRUE(dc->IsPrinting());
  EXPECT_EQ(dc->GetDeviceCaps(HORZSIZE), 60);
  EXPECT_EQ(dc->GetDeviceCaps(VERTSIZE), 60);
  {
    CQtDC sized(painter.get(), true, 210, 297);
    EXPECT_EQ(sized.GetDeviceCaps(HORZSIZE), 210);
    EXPECT_EQ(sized.GetDeviceCaps(VERTSIZE), 297);
  }
  dc->SetMapMode(MM_HIMETRIC);
  dc->SetWindowOrg(-1000, 1000);  // logical (0, 0) is 10 mm right and 10 mm down
  CBrush brush(RGB(255, 0, 255));
  CPen pen(PS_SOLID, 0, RGB(255, 0, 255));
  dc->SelectObject(&brush);
  dc->SelectObject(&pen);
  dc->Rectangle(0, 0, 500, -200);  // 5 mm by 2 mm: pixels 100..149 by 100..119
  Finish();
  EXPECT_EQ(Count(0xFFFF00FF, image.rect()), 50 * 20);
  EXPECT_EQ(image.pixel(100, 100), 0xFFFF00FFu);
  EXPECT_EQ(image.pixel(149, 119), 0xFFFF00FFu);
}

TEST_F(QtDC, PainterStateIsRestored) {
  ScreenMapping();
  dc->IntersectClipRect(0, 0, 10, 10);
  dc->SetROP2(R2_NOT);
  dc.reset();
  EXPECT_FALSE(painter->hasClipping());
  EXPECT_EQ(painter->compositionMode(), QPainter::CompositionMode_SourceOver);
  EXPECT_TRUE(painter->transform().isIdentity());
  painter->end();
}

TEST(Cp932, LengthCountsBytes) {
  const struct {
    const char* text;
    int bytes;
  } cases[] = {{"", 0},        {"abc 1.5", 7}, {"ｱｲｳﾞ", 4}, {"日本語", 6},
               {"A日ｱ", 4},   {"°×", 4},      {"「表示」", 8}, {"\xff", 2}};
  for (const auto& c : cases) EXPECT_EQ(Cp932Length(c.text), c.bytes) << c.text;
}

}  // namespace

namespace {

// A printed page on vector devices: every call goes through without a raster surface.
void DrawPage(CDC& dc) {
  dc.SetMapMode(MM_HIMETRIC);
  dc.SetWindowOrg(-5000, 4000);
  CPen pen(PS_SOLID, 5, RGB(0, 0, 255));
  CBrush brush(RGB(255, 200, 0));
  CPen* op = dc.SelectObject(&pen);
  CBrush* ob = dc.SelectObject(&brush);
  dc.Rectangle(-4000, 3000, 4000, -3000);
  dc.IntersectClipRect(-3000, 2000, 3000, -2000);
  const CPoint q[4] = {{-3500, 0}, {0, 2500}, {3500, 0}, {0, -2500}};
  dc.Polygon(q, 4);
  dc.Polyline(q, 4);
  dc.MoveTo(-3000, -2000);
  dc.LineTo(3000, 2000);
  CFont font;
  CreateMinchoFont(font, 400, 200);
  CFont* of = dc.SelectObject(&font);
  dc.SetBkMode(TRANSPARENT);
  dc.TextOut(-1000, 200, "題名 Title");
  dc.SelectClipRgn(nullptr);
  dc.SetROP2(R2_NOT);  // no raster operations on paper: drawn as is
  dc.Rectangle(0, 0, 100, -100);
  dc.SelectObject(op);
  dc.SelectObject(ob);
  dc.SelectObject(of);
}

TEST_F(QtDC, VectorDevicesTakeThePage) {
  Finish();
  QBuffer svgData;
  {
    QSvgGenerator svg;
    svg.setOutputDevice(&svgData);
    svg.setSize(QSize(1000, 800));
    svg.setResolution(254);  // 10 pixels per mm
    QPainter p(&svg);
    CQtDC dc(&p, true, 100, 80);
    EXPECT_EQ(dc.GetDeviceCaps(HORZSIZE), 100);
    DrawPage(dc);
  }
  const QByteArray svgText = svgData.data();
  EXPECT_TRUE(svgText.contains("<svg"));
  EXPECT_TRUE(svgText.contains("#ffc800"));  // the brush colour
  EXPECT_TRUE(svgText.contains("<text"));

  QBuffer pdfData;
  pdfData.open(QIODevice::WriteOnly);
  {
    QPdfWriter pdf(&pdfData);
    pdf.setResolution(600);
    QPainter p(&pdf);
    CQtDC dc(&p, true);
    EXPECT_GT(dc.GetDeviceCaps(HORZSIZE), 150);  // an A4 page less its margins
    EXPECT_GT(dc.GetDeviceCaps(VERTSIZE), 200);
    DrawPage(dc);
  }
  EXPECT_TRUE(pdfData.data().startsWith("%PDF"));
}

}  // namespace
