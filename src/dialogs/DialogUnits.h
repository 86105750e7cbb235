// Dialog units: the layout unit of dialogs, a quarter of a font's average character width
// horizontally and an eighth of its character height vertically.
#pragma once

#include <QRect>

class QFont;

struct CDialogUnits {
  // Base units: the average width of the Latin letters, halved with rounding up, and the
  // character height; at least one pixel each.
  static CDialogUnits OfFont(const QFont& font);

  int ToPixelsX(int du) const { return du * nBaseX / 4; }
  int ToPixelsY(int du) const { return du * nBaseY / 8; }
  // A rectangle given by its corner and size in dialog units.
  QRect ToPixels(int x, int y, int cx, int cy) const {
    return QRect(ToPixelsX(x), ToPixelsY(y), ToPixelsX(cx), ToPixelsY(cy));
  }

  int nBaseX = 4;
  int nBaseY = 8;
};
