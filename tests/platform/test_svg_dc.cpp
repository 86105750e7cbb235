// The streaming SVG device context: the clip it writes.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "platform/CSvgDC.h"

namespace {

// Figures drawn under a clip stand in a group clipped by its rectangle (device coordinates);
// one wholly outside the clip is left out, and after the clip is removed figures stand outside
// the group again.
TEST(SvgDC, ClipGroupHoldsTheClippedFigures) {
  std::ostringstream out;
  {
    CSvgDC dc(out, 100, 100, "clip");
    CBrush brush(RGB(0, 0, 255));
    CPen pen(PS_SOLID, 0, RGB(0, 0, 255));
    dc.SelectObject(&brush);
    dc.SelectObject(&pen);
    dc.IntersectClipRect(20, 20, 60, 60);
    const CPoint big[3] = {{-50, -50}, {200, -50}, {-50, 200}};
    dc.Polygon(big, 3);
    dc.Rectangle(70, 70, 90, 90);  // outside the clip
    dc.SelectClipRgn(nullptr);
    dc.MoveTo(0, 90);
    dc.LineTo(90, 0);
    ASSERT_TRUE(dc.Finish());
  }
  const std::string svg = out.str();
  const auto clip = svg.find("<clipPath id=\"clip1\"><rect x=\"20\" y=\"20\" width=\"40\" height=\"40\"/>");
  const auto group = svg.find("<g clip-path=\"url(#clip1)\">");
  const auto polygon = svg.find("d=\"M-50 -50L200 -50 -50 200Z\"");
  const auto line = svg.find("d=\"M0 90L90 0\"");
  ASSERT_NE(clip, std::string::npos) << svg;
  ASSERT_NE(group, std::string::npos) << svg;
  ASSERT_NE(polygon, std::string::npos) << svg;
  ASSERT_NE(line, std::string::npos) << svg;
  EXPECT_LT(group, polygon);
  EXPECT_EQ(svg.find("<rect x=\"70\""), std::string::npos) << svg;
  // The clip group closes between the polygon and the line.
  const auto close = svg.find("</g>\n</g>", polygon);
  EXPECT_LT(close, line) << svg;
}

}  // namespace
