// Window placement arithmetic: stored rectangles fitted to the screens, cascade positions.
#include <gtest/gtest.h>

#include <climits>

#include "platform/WindowPlacement.h"

namespace {

struct FitCase {
  const char* name;
  CStoredRect stored;
  QRect expected;
};

const std::vector<QRect> kOneScreen{QRect(0, 0, 1280, 1024)};
// Two screens side by side, the right one smaller and lower, with a panel above the left one.
const std::vector<QRect> kTwoScreens{QRect(0, 30, 1920, 1050), QRect(1920, 200, 1024, 768)};

TEST(FitWindowRect, OneScreen) {
  const FitCase cases[] = {
      {"wholly on the screen: unchanged", {16, 16, 600, 400}, QRect(16, 16, 600, 400)},
      {"filling it exactly", {0, 0, 1280, 1024}, QRect(0, 0, 1280, 1024)},
      {"a maximised frame one pixel beyond each edge", {-1, -1, 1282, 1030}, QRect(0, 0, 1280, 1024)},
      {"partly off the left edge", {-40, 100, 333, 222}, QRect(0, 100, 333, 222)},
      {"below the screen", {10, 3000, 333, 222}, QRect(10, 802, 333, 222)},
      {"larger than the screen", {0, 0, 100000, 100000}, QRect(0, 0, 1280, 1024)},
      {"at the largest int", {INT_MAX, INT_MAX, 600, 400}, QRect(680, 624, 600, 400)},
      {"at the smallest int", {INT_MIN, INT_MIN, 600, 400}, QRect(0, 0, 600, 400)},
      {"every value the largest int", {INT_MAX, INT_MAX, INT_MAX, INT_MAX}, QRect(0, 0, 1280, 1024)},
      {"no size", {50, 60, 0, -5}, QRect(50, 60, 1, 1)},
  };
  for (const FitCase& c : cases) EXPECT_EQ(FitWindowRect(c.stored, kOneScreen), c.expected) << c.name;
}

TEST(FitWindowRect, TwoScreens) {
  const FitCase cases[] = {
      {"spanning both, wholly visible", {1500, 300, 800, 500}, QRect(1500, 300, 800, 500)},
      {"under the left screen's panel", {100, 0, 600, 400}, QRect(100, 30, 600, 400)},
      {"mostly on the right, partly in the gap above it", {2000, 100, 600, 400}, QRect(2000, 200, 600, 400)},
      {"off every screen to the right: the nearest", {5000, 400, 600, 400}, QRect(2344, 400, 600, 400)},
      {"off every screen above the left one", {300, -2000, 600, 400}, QRect(300, 30, 600, 400)},
      {"too large for the right one it lies on", {1950, 210, 2000, 2000}, QRect(1920, 200, 1024, 768)},
  };
  for (const FitCase& c : cases) EXPECT_EQ(FitWindowRect(c.stored, kTwoScreens), c.expected) << c.name;
}

TEST(FitWindowRect, WithoutScreensOnlyTheIntRange) {
  EXPECT_EQ(FitWindowRect({16, 16, 600, 400}, {}), QRect(16, 16, 600, 400));
  // The far edges of the result stay inside the int range.
  const QRect r = FitWindowRect({INT_MAX, INT_MIN, INT_MAX, INT_MAX}, {});
  EXPECT_GT(r.width(), 0);
  EXPECT_LT(qint64(r.left()) + r.width(), qint64(INT_MAX));
  EXPECT_GT(qint64(r.top()), qint64(INT_MIN));
}

TEST(Cascade, SizeIsThreeQuartersOfTheArea) {
  EXPECT_EQ(CascadeSize(QSize(800, 600)), QSize(600, 450));
  EXPECT_EQ(CascadeSize(QSize(100, 50)), QSize(160, 120));  // never a stub
}

TEST(Cascade, PositionsStepByTheTitleHeightAndWrap) {
  const QSize area(800, 600), window(600, 450);
  // (600 - 450) / 20 = 7 steps down fit: positions 0 ... 7, then the top-left again.
  const int expected[] = {0, 20, 40, 60, 80, 100, 120, 140, 0, 20};
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(CascadePosition(area, window, 20, i), QPoint(expected[i], expected[i])) << i;
  // A window as large as the area, or no step: always the top-left.
  EXPECT_EQ(CascadePosition(area, area, 20, 3), QPoint(0, 0));
  EXPECT_EQ(CascadePosition(area, QSize(900, 700), 20, 3), QPoint(0, 0));
  EXPECT_EQ(CascadePosition(area, window, 0, 3), QPoint(0, 0));
}

}  // namespace
