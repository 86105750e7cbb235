// Logical-to-device mapping of the device context base.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/CRecordDC.h"

namespace {

// Checks how logical coordinates become device pixels, both on a bare CMapping and through the
// setters of a CRecordDC. The setters return the value they replace, and the tests use this to see
// the defaults as well as what a refused call left in place. The last test applies the same rule
// to selected pens, brushes and fonts and to the drawing state.
TEST(Mapping, DefaultIsOnePixelYDown) {
  CMapping m;
  EXPECT_EQ(m.mode, MM_TEXT);
  EXPECT_EQ(m.ScaleX(), 1.0);
  EXPECT_EQ(m.ScaleY(), 1.0);
  EXPECT_EQ(m.ToDeviceX(17), 17.0);
  EXPECT_EQ(m.ToDeviceY(-3), -3.0);
}

TEST(Mapping, AnisotropicScreenSetUp) {
  std::ostringstream out;
  CRecordDC dc(out, false);
  const int cw = 400, ch = 300;
  EXPECT_EQ(dc.SetMapMode(MM_ANISOTROPIC), MM_TEXT);
  EXPECT_EQ(dc.SetWindowExt(cw, ch), CPoint(1, 1));
  // The scale is viewport extent over window extent, so the negative height gives -1 and turns the
  // y axis upward.
  EXPECT_EQ(dc.SetViewportExt(cw, -ch), CPoint(1, 1));
  EXPECT_EQ(dc.SetViewportOrg(cw / 2, ch / 2), CPoint(0, 0));
  const CMapping& m = dc.GetMapping();
  EXPECT_EQ(m.ScaleX(), 1.0);
  EXPECT_EQ(m.ScaleY(), -1.0);
  EXPECT_EQ(m.ToDeviceX(0), 200.0);
  EXPECT_EQ(m.ToDeviceY(0), 150.0);
  // -201 + 200 = -1, one pixel left of the image. With the next three checks this shows that a
  // rectangle from (-201, 151) to (201, -151) reaches past all four edges of 400 x 300 pixels.
  EXPECT_EQ(m.ToDeviceX(-201), -1.0);
  EXPECT_EQ(m.ToDeviceY(151), -1.0);  // y grows upward
  EXPECT_EQ(m.ToDeviceX(201), 401.0);
  EXPECT_EQ(m.ToDeviceY(-151), 301.0);
  // Zero extents are refused; the previous values are returned and kept.
  EXPECT_EQ(dc.SetWindowExt(0, 5), CPoint(cw, ch));
  EXPECT_EQ(dc.GetMapping().windowExt, CPoint(cw, ch));
}

TEST(Mapping, ExtentsIgnoredOutsideAnisotropic) {
  std::ostringstream out;
  CRecordDC dc(out, false);
  // If these extents applied, the scales would be 2 and -2. In MM_TEXT they stay at 1.
  dc.SetWindowExt(10, 10);
  dc.SetViewportExt(20, -20);
  EXPECT_EQ(dc.GetMapping().ScaleX(), 1.0);
  EXPECT_EQ(dc.GetMapping().ScaleY(), 1.0);
  EXPECT_EQ(dc.SetMapMode(12345), 0);  // unknown mode: refused
  EXPECT_EQ(dc.GetMapping().mode, MM_TEXT);
}

// A 600 dpi printer page with the window origin of a 400 x 300 window fitted to 210 x 297 mm.
TEST(Mapping, MetricModesFollowDeviceResolution) {
  struct Case {
    int mode;
    double unitMm;
    CPoint windowOrg;
  };
  // The 400 x 300 window fitted to 210 mm width is 157.5 mm high. Its half sizes, 105 and 78.75
  // mm, are 10500 and 7875 units of 0.01 mm. In units of 0.1 mm the height gives 787.5, cut to
  // 787.
  const Case cases[] = {{MM_HIMETRIC, 0.01, {-10500, 7875}}, {MM_LOMETRIC, 0.1, {-1050, 787}}};
  for (const Case& c : cases) {
    CMapping m;
    m.mode = c.mode;
    m.pxPerMmX = 600 / 25.4;
    m.pxPerMmY = 600 / 25.4;
    m.windowOrg = c.windowOrg;
    m.windowExt = {77, 77};  // extents have no say in the metric modes
    m.viewportExt = {3, 3};
    // Pixels per logical unit, about 0.236 for MM_HIMETRIC.
    const double px = 600 / 25.4 * c.unitMm;
    EXPECT_DOUBLE_EQ(m.ScaleX(), px);
    EXPECT_DOUBLE_EQ(m.ScaleY(), -px);
    EXPECT_EQ(m.ToDeviceX(c.windowOrg.x), 0.0);
    EXPECT_EQ(m.ToDeviceY(c.windowOrg.y), 0.0);
    EXPECT_DOUBLE_EQ(m.ToDeviceX(0), -c.windowOrg.x * px);
    EXPECT_DOUBLE_EQ(m.ToDeviceY(0), c.windowOrg.y * px);
    // 10 mm to the right and 10 mm down the page.
    EXPECT_NEAR(m.ToDeviceX(c.windowOrg.x + 10 / c.unitMm), 10 * 600 / 25.4, 1e-9);
    // Logical y grows upward in the metric modes, so moving down the page means subtracting.
    EXPECT_NEAR(m.ToDeviceY(c.windowOrg.y - 10 / c.unitMm), 10 * 600 / 25.4, 1e-9);
  }
}

TEST(DeviceContext, SelectReturnsPreviousStartingWithDefaults) {
  std::ostringstream out;
  CRecordDC dc(out, false);
  CPen pen(PS_SOLID, 3, RGB(1, 2, 3));
  CPen* def = dc.SelectObject(&pen);
  ASSERT_NE(def, nullptr);
  EXPECT_EQ(def->m_nWidth, 0);
  EXPECT_EQ(def->m_cr, RGB(0, 0, 0));
  // The default pen can be put back like any other, which callers rely on when they restore the
  // old object.
  EXPECT_EQ(dc.SelectObject(def), &pen);
  CBrush brush(RGB(9, 9, 9));
  CBrush* defBrush = dc.SelectObject(&brush);
  EXPECT_EQ(defBrush->m_cr, RGB(255, 255, 255));
  EXPECT_EQ(dc.SelectObject(defBrush), &brush);
  CFont font;
  CFont* defFont = dc.SelectObject(&font);
  ASSERT_NE(defFont, nullptr);
  EXPECT_EQ(dc.SelectObject(defFont), &font);
  // A null pointer is answered with null, although a pen is selected at this point.
  EXPECT_EQ(dc.SelectObject(static_cast<CPen*>(nullptr)), nullptr);
  EXPECT_EQ(dc.SetBkMode(TRANSPARENT), OPAQUE);
  EXPECT_EQ(dc.SetROP2(R2_NOT), R2_COPYPEN);
  EXPECT_EQ(dc.SetTextColor(RGB(1, 1, 1)), RGB(0, 0, 0));
  EXPECT_EQ(dc.MoveTo(5, 6), CPoint(0, 0));
  // LineTo moves the current position to its end point, which the next MoveTo reports.
  dc.LineTo(7, 8);
  EXPECT_EQ(dc.MoveTo(0, 0), CPoint(7, 8));
}

}  // namespace
