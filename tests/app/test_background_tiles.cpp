// The tiles of the MDI client's background.
#include <gtest/gtest.h>

#include <vector>

#include "app/CMdiClientWnd.h"

namespace {

TEST(BackgroundTiles, ColumnsOutsideRowsInside) {
  // The right and bottom bounds are inclusive: at width 256 a 128-wide tile still starts at x =
  // 256, and an empty area still gets one tile at 0,0.
  const struct {
    const char* name;
    int right, bottom;
    std::vector<int> xs, ys;
  } cases[] = {
      {"300x100", 300, 100, {0, 128, 256}, {0, 64}},
      {"256 wide", 256, 10, {0, 128, 256}, {0}},
      {"128x64", 128, 64, {0, 128}, {0, 64}},
      {"empty", 0, 0, {0}, {0}},
  };
  for (const auto& c : cases) {
    const std::vector<CPoint> got = BackgroundTilePositions(c.right, c.bottom, 128, 64);
    std::vector<CPoint> want;
    for (int x : c.xs)
      for (int y : c.ys) want.emplace_back(x, y);  // columns outside, rows inside
    // Vector equality checks order too: 300x100 must give (0,0), (0,64), (128,0) and so on.
    EXPECT_TRUE(got == want) << c.name;
  }
}

}  // namespace
