// A device context that draws nothing: it keeps the state every context keeps (mapping, pen,
// brush, font, raster operation) and accepts every figure. For drawing that goes nowhere, and
// as the base of contexts that look at only some calls.
#pragma once

#include "platform/CDC.h"

class CNullDC : public CDC {
 public:
  CNullDC() = default;
  ~CNullDC() override = default;

  int GetDeviceCaps(int) const override { return 0; }
  BOOL Rectangle(int, int, int, int) override { return TRUE; }
  BOOL Polyline(const CPoint*, int) override { return TRUE; }
  BOOL Polygon(const CPoint*, int) override { return TRUE; }
  BOOL TextOut(int, int, const CString&) override { return TRUE; }
  int IntersectClipRect(int, int, int, int) override { return SIMPLEREGION; }
  int SelectClipRgn(std::nullptr_t) override { return SIMPLEREGION; }

 protected:
  BOOL DoLineTo(int, int, int, int) override { return TRUE; }
};
