/*
 * Fits a stored window rectangle onto the current screens and works out sizes and offsets for
 * cascaded windows. FitWindowRect takes the areas as a parameter, in the form AvailableScreenAreas
 * returns them, and computes in 64-bit boxes with exclusive far edges, so sums and products of
 * stored int values do not overflow. It narrows to int only when building the result. The
 * functions keep no state between calls.
 */
#include "platform/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <limits>

namespace {
using i64 = std::int64_t;

struct Box {
  i64 left, top, right, bottom;  // right and bottom exclusive
  i64 Width() const { return right - left; }
  i64 Height() const { return bottom - top; }
};

// Uses left plus width because QRect::right() is left + width - 1, while a Box edge is exclusive.
Box ToBox(const QRect& r) {
  return {r.left(), r.top(), i64(r.left()) + r.width(), i64(r.top()) + r.height()};
}

i64 Overlap(const Box& a, const Box& b) {
  const i64 w = std::min(a.right, b.right) - std::max(a.left, b.left);
  const i64 h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
  return w > 0 && h > 0 ? w * h : 0;
}

// Distance between two boxes along each axis, 0 where they overlap on it.
i64 Gap(i64 aLo, i64 aHi, i64 bLo, i64 bHi) { return std::max<i64>({0, bLo - aHi, aLo - bHi}); }

i64 Distance2(const Box& a, const Box& b) {
  // The gaps are below 2^33 for any stored int values, so the squares fit.
  const i64 dx = Gap(a.left, a.right, b.left, b.right), dy = Gap(a.top, a.bottom, b.top, b.bottom);
  return dx * dx + dy * dy;
}

int ToInt(i64 v) {
  return int(std::clamp<i64>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
}  // namespace

QRect FitWindowRect(const CStoredRect& stored, const std::vector<QRect>& areas) {
  Box box{stored.x, stored.y, 0, 0};
  const i64 cx = std::max<i64>(1, stored.cx), cy = std::max<i64>(1, stored.cy);
  box.right = box.left + cx;
  box.bottom = box.top + cy;

  const Box* target = nullptr;
  // Filled completely before target points into it, since growing the vector would invalidate that
  // pointer.
  std::vector<Box> boxes;
  for (const QRect& a : areas)
    if (a.width() > 0 && a.height() > 0) boxes.push_back(ToBox(a));
  i64 visible = 0, best = -1, nearest = std::numeric_limits<i64>::max();
  for (const Box& a : boxes) {
    const i64 o = Overlap(box, a);
    visible += o;
    // The strict comparison keeps the earlier area when two overlap equally.
    if (o > best) {
      best = o;
      if (o > 0) target = &a;
    }
  }
  if (!target) {
    for (const Box& a : boxes) {
      const i64 d = Distance2(box, a);
      if (d < nearest) {
        nearest = d;
        target = &a;
      }
    }
  }
  // Screens do not overlap: when the parts on them add up to the whole, all of it is visible.
  if (target && visible != cx * cy) {
    // Shrinking comes first so that each clamp's upper bound is not below its lower one. With an
    // area spanning 0 to 1920, a box at 1800 of width 400 moves to 1520.
    const i64 w = std::min(cx, target->Width()), h = std::min(cy, target->Height());
    box.left = std::clamp(box.left, target->left, target->right - w);
    box.top = std::clamp(box.top, target->top, target->bottom - h);
    box.right = box.left + w;
    box.bottom = box.top + h;
  }
  // Without screens: a rectangle QRect can hold, its far edges inside the int range too.
  const int w = ToInt(std::min<i64>(box.Width(), std::numeric_limits<int>::max() / 2));
  const int h = ToInt(std::min<i64>(box.Height(), std::numeric_limits<int>::max() / 2));
  const int x = ToInt(std::clamp<i64>(box.left, std::numeric_limits<int>::min() / 2,
                                      std::numeric_limits<int>::max() / 2));
  const int y = ToInt(std::clamp<i64>(box.top, std::numeric_limits<int>::min() / 2,
                                      std::numeric_limits<int>::max() / 2));
  return QRect(x, y, w, h);
}

QSize CascadeSize(QSize area) {
  return QSize(std::max(160, area.width() * 3 / 4), std::max(120, area.height() * 3 / 4));
}

// Steps diagonally and wraps before a window would leave the area. Area 1000x800, window 750x600
// and step 30 give across 8, down 6 and count 7, so index 6 lands at 180 and index 7 returns to 0.
QPoint CascadePosition(QSize area, QSize window, int step, int index) {
  if (step <= 0 || index <= 0) return QPoint(0, 0);
  const int across = (area.width() - window.width()) / step;
  const int down = (area.height() - window.height()) / step;
  const int count = std::max(1, std::min(across, down) + 1);
  const int k = index % count;
  return QPoint(k * step, k * step);
}

std::vector<QRect> AvailableScreenAreas() {
  std::vector<QRect> areas;
  // Without a GUI application the list stays empty, and FitWindowRect then only limits the
  // numbers.
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    for (const QScreen* screen : QGuiApplication::screens()) areas.push_back(screen->availableGeometry());
  return areas;
}
