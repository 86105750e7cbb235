// Rounding of mapped device coordinates to whole pixels, shared by the raster back-ends:
// nearest pixel, halves toward +infinity; NaN gives 0 and values beyond 32 bits saturate.
#pragma once

#include "res/Convert.h"

inline int RoundPixel(double v) noexcept {
  const double t = v + 0.5;
  int i = TruncToInt(t);
  // Truncation went up for negative fractions: floor instead (saturated values stay).
  if (double(i) > t && i != std::numeric_limits<int>::min()) --i;
  return i;
}
