// Rounding of device coordinates to pixels: nearest, halves upward, NaN 0, saturating.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/PixelRound.h"

TEST(RoundPixel, Table) {
  constexpr int kMax = std::numeric_limits<int>::max();
  constexpr int kMin = std::numeric_limits<int>::min();
  const struct {
    double v;
    int want;
  } cases[] = {
      {0.0, 0},      {0.49, 0},       {0.5, 1},          {1.5, 2},        {-0.5, 0},
      {-0.51, -1},   {-1.5, -1},      {-2.7, -3},        {NAN, 0},        {1e300, kMax},
      {-1e300, kMin}, {-3e9, kMin},   {-2147483648.6, kMin}, {INFINITY, kMax}, {-INFINITY, kMin},
  };
  for (const auto& c : cases) EXPECT_EQ(RoundPixel(c.v), c.want) << c.v;
}
