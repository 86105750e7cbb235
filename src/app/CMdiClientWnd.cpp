/*
 * Paints the client area by repeating one image from the top-left corner, and falls back to the
 * area's own background brush when the image cannot be loaded.
 */
#include "app/CMdiClientWnd.h"

#include <QImage>
#include <QPainter>

std::vector<CPoint> BackgroundTilePositions(int right, int bottom, int tileWidth, int tileHeight) {
  std::vector<CPoint> tiles;
  // A step of 0 would keep the loops below from ever ending.
  if (tileWidth <= 0 || tileHeight <= 0) return tiles;
  // The bound is included: right = 100 with tiles 50 wide gives columns 0, 50 and 100.
  for (int x = 0; x <= right; x += tileWidth)
    for (int y = 0; y <= bottom; y += tileHeight) tiles.emplace_back(x, y);
  return tiles;
}

bool CMdiClientWnd::OnEraseBkgnd(QPainter* pDC) {
  const QRect client = viewport()->rect();
  // Loaded on every erase; nothing is kept between erases.
  const QImage tile(QStringLiteral(":/res/background.xpm"));
  if (tile.isNull()) return false;
  for (const CPoint& pt : BackgroundTilePositions(client.width(), client.height(), tile.width(),
                                                  tile.height()))
    pDC->drawImage(pt.x, pt.y, tile);
  return true;
}

void CMdiClientWnd::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  if (!OnEraseBkgnd(&painter)) painter.fillRect(viewport()->rect(), background());
}
