// Window placement arithmetic: a stored main-window rectangle fitted to the screens, and the
// cascade positions of child windows in an MDI client area. Sums run in 64 bits, so stored
// values anywhere in the int range are safe.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <cstdint>
#include <vector>

// A rectangle as read from the settings: left, top, width and height, any int values.
struct CStoredRect {
  std::int64_t x = 0, y = 0, cx = 0, cy = 0;
};

// The rectangle a window is given for a stored one, with the available area of each screen:
// unchanged when it lies wholly on the screens; otherwise on the screen it overlaps most (or
// the nearest one when it overlaps none), shrunk to that screen's size and moved wholly onto
// it. A width or height below 1 counts as 1. Without screens the rectangle is only brought
// into the int range.
QRect FitWindowRect(const CStoredRect& stored, const std::vector<QRect>& areas);

// The size of a new or cascaded child window: three quarters of the client area.
QSize CascadeSize(QSize area);

// Top-left corner of the index-th cascade position (0 the first) for windows of the given size:
// each one step (a title bar's height) further right and down than the one before, starting
// again at the top-left when the next window would leave the area.
QPoint CascadePosition(QSize area, QSize window, int step, int index);

// The available area of every screen (the screen less its panels), in screen coordinates.
std::vector<QRect> AvailableScreenAreas();
