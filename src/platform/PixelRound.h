// Rounding of mapped device coordinates to whole pixels, shared by the raster back-ends:
// nearest pixel, halves toward +infinity; NaN gives 0 and values beyond 32 bits saturate.
#pragma once

#include "Convert.h"

inline int RoundPixel(double v) noexcept {
  const double t = v + 0.5;
  int i = TruncToInt(t);
  if (double(i) > t) --i;  // truncation went up for negative fractions: floor instead
  return i;
}
