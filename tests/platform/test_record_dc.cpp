// The trace written by the recording device context.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "platform/CRecordDC.h"
#include "TestFont.h"

namespace {

// Runs draw between Begin and End on a 400 by 300 page and returns the text written. The inner
// scope destroys the context before the stream is read, because the destructor may still write out
// buffered records. As draw is a plain function pointer, only lambdas without captures can be
// passed.
std::string Trace(bool printing, void (*draw)(CRecordDC&)) {
  std::ostringstream out;
  {
    CRecordDC dc(out, printing, 210, 297);
    dc.Begin(400, 300);
    draw(dc);
    dc.End();
  }
  return out.str();
}

TEST(RecordDC, EveryRecordInDrawingOrder) {
  std::string t = Trace(false, [](CRecordDC& dc) {
    dc.Status(1, "X=22.5");
    dc.SetMapMode(MM_ANISOTROPIC);  // mapping, bk mode and selection are not recorded
    dc.SetBkMode(TRANSPARENT);
    // A COLORREF keeps red in its low byte, so this value is 0x563412 in memory terms; the trace
    // must still print it red first, as #123456.
    CPen pen(PS_SOLID, 0, RGB(0x12, 0x34, 0x56));
    CBrush brush(RGB(0xAB, 0xCD, 0xEF));
    CPen* oldPen = dc.SelectObject(&pen);
    CBrush* oldBrush = dc.SelectObject(&brush);
    dc.Rectangle(-201, 151, 201, -151);
    dc.IntersectClipRect(-201, 151, 201, -151);
    // With the brush put back and the pen still selected, the polygon below must show pen #123456
    // beside the default brush #ffffff.
    dc.SelectObject(oldBrush);
    CPoint pts[3] = {{0, 0}, {10, -5}, {-3, 7}};
    dc.Polygon(pts, 3);
    dc.Polyline(pts, 2);
    dc.SelectObject(oldPen);
    dc.MoveTo(1, 2);
    dc.LineTo(3, 4);
    dc.LineTo(-5, 6);  // starts where the previous segment ended
    CFont font;
    CreateMinchoFont(font, 12, 6);
    CFont* oldFont = dc.SelectObject(&font);
    dc.SetTextColor(RGB(255, 0, 0));
    dc.TextOut(-30, 40, "題名");
    dc.SelectObject(oldFont);
    dc.SelectClipRgn(nullptr);
  });
  EXPECT_EQ(t,
            "vorl-trace 1\n"
            "page 400 300 printing=0\n"
            "status 1 \"X=22.5\"\n"
            "rect -201 151 201 -151 pen=#123456:0 brush=#abcdef\n"
            "clip -201 151 201 -151\n"
            "polygon pen=#123456:0 brush=#ffffff 3 0 0 10 -5 -3 7\n"
            "polyline pen=#123456:0 2 0 0 10 -5\n"
            "line 1 2 3 4 pen=#000000:0\n"
            "line 3 4 -5 6 pen=#000000:0\n"
            "text -30 40 color=#ff0000 font=12:6:1 \"題名\"\n"
            "noclip\n"
            "end\n");
}

// FillPolygon records what selecting a brush (and a pen) of the colour around Polygon records.
TEST(RecordDC, FillPolygonAsSelectedObjects) {
  auto draw = [](CRecordDC& dc, bool direct) {
    CPen pen(PS_SOLID, 0, RGB(1, 2, 3));
    CPen* oldPen = dc.SelectObject(&pen);
    const CPoint pts[4] = {{0, 0}, {4, -1}, {5, 3}, {-1, 2}};
    // The first pass replaces only the brush, so the outline stays #010203; the second draws the
    // outline in the fill colour too.
    for (bool fillPen : {false, true}) {
      if (direct) {
        dc.FillPolygon(pts, 4, RGB(200, 100, 50), fillPen);
      } else {
        CBrush brush(RGB(200, 100, 50));
        CPen own(PS_SOLID, 0, RGB(200, 100, 50));
        CBrush* oldBrush = dc.SelectObject(&brush);
        CPen* before = fillPen ? dc.SelectObject(&own) : nullptr;
        dc.Polygon(pts, 4);
        if (before) dc.SelectObject(before);
        dc.SelectObject(oldBrush);
      }
      // If the fill colour's pen stayed selected after the second pass, this record would read
      // #c86432 instead of #010203.
      dc.Polyline(pts, 3);  // the objects selected before are current again
    }
    dc.SelectObject(oldPen);
  };
  std::ostringstream a, b;
  {
    CRecordDC dc(a, false, 210, 297);
    draw(dc, true);
  }
  {
    CRecordDC dc(b, false, 210, 297);
    draw(dc, false);
  }
  // Equal traces could still be wrong in the same way, so the searches below pin the text itself:
  // 200, 100, 50 is c8, 64, 32 in hex.
  EXPECT_EQ(a.str(), b.str());
  EXPECT_NE(a.str().find("polygon pen=#010203:0 brush=#c86432 4"), std::string::npos) << a.str();
  EXPECT_NE(a.str().find("polygon pen=#c86432:0 brush=#c86432 4"), std::string::npos) << a.str();
}

TEST(RecordDC, EscapesAndDefaults) {
  std::string t = Trace(true, [](CRecordDC& dc) {
    dc.Status(0, "a\"b\\c");
    dc.TextOut(0, 0, "say \"hi\" \\ bye");  // default font, black text
    CPen wide(PS_SOLID, 5, 0x00FF8000);     // 0x00BBGGRR: blue ff, green 80, red 00
    dc.SelectObject(&wide);
    // A null pointer with a count of 0 still gives a record, ending in the count with no
    // coordinates after it.
    dc.Polyline(nullptr, 0);
    dc.Rectangle(0, 0, 0, 0);
  });
  EXPECT_EQ(t,
            "vorl-trace 1\n"
            "page 400 300 printing=1\n"
            "status 0 \"a\\\"b\\\\c\"\n"
            "text 0 0 color=#000000 font=12:6:0 \"say \\\"hi\\\" \\\\ bye\"\n"
            "polyline pen=#0080ff:5 0\n"
            "rect 0 0 0 0 pen=#0080ff:5 brush=#ffffff\n"
            "end\n");
}

TEST(RecordDC, DeviceCapsAndLargeTraces) {
  std::ostringstream out;
  {
    CRecordDC dc(out, true, 210, 297);
    EXPECT_EQ(dc.GetDeviceCaps(HORZSIZE), 210);
    EXPECT_EQ(dc.GetDeviceCaps(VERTSIZE), 297);
    EXPECT_TRUE(dc.IsPrinting());
    // More than one buffer's worth; the destructor writes the rest without End().
    for (int i = 0; i < 20000; ++i) dc.Rectangle(i, -i, 2147483647, -2147483647 - 1);
  }
  std::string s = out.str();
  // Begin was not called, so the first rectangle opens the trace; rfind from position 0 matches
  // only at the very start.
  EXPECT_EQ(s.rfind("rect 0 0 2147483647 -2147483648 pen=#000000:0 brush=#ffffff\n", 0), 0u);
  // Each record ends in one newline, so this count shows that none was lost or doubled where the
  // buffer was emptied.
  EXPECT_EQ(std::count(s.begin(), s.end(), '\n'), 20000);
  EXPECT_NE(s.find("\nrect 19999 -19999 2147483647 -2147483648 pen=#000000:0 brush=#ffffff\n"),
            std::string::npos);
}

}  // namespace
