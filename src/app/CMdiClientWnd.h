// The MDI client area: the window behind the child frames, painted with the tiled background.
#pragma once

#include <QMdiArea>
#include <vector>

#include "res/Types.h"

class QPainter;

// Top-left corners of the tiles that cover a client rectangle (0, 0, right, bottom): columns
// x = 0, w, 2w, ... while x <= right as the outer loop, rows y = 0, h, ... while y <= bottom
// inside it.
std::vector<CPoint> BackgroundTilePositions(int right, int bottom, int tileWidth, int tileHeight);

class CMdiClientWnd : public QMdiArea {
  Q_OBJECT

 public:
  CMdiClientWnd() = default;
  ~CMdiClientWnd() override = default;

  // Paints the background tile over the client rectangle; true: the background is erased.
  bool OnEraseBkgnd(QPainter* pDC);

 protected:
  void paintEvent(QPaintEvent* e) override;
};
