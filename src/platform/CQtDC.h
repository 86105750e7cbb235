// Device context over a QPainter: a widget, a QImage, a QPrinter, a QPdfWriter or a
// QSvgGenerator. The painter must be active; the DC leaves it in its original state when done.
#pragma once

#include <QFont>
#include <QPen>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QString>
#include <QTransform>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/CDC.h"

class QPainter;
class QPaintDevice;

// The Qt font a CFont is drawn with: the named face when it is installed, else a fixed-pitch
// Mincho; size aside.
QFont QtFontFor(const CFont& font);

// Starts loading the font database and the drawing face on a thread of its own (once; the
// application object must exist), so that the first text drawn need not wait for the whole
// of the system's font configuration. QtFontFor waits for it to end: no font is used on
// another thread while it loads.
void WarmUpFonts();

// Waits for the fonts loaded ahead by WarmUpFonts (returns at once when none are loading).
void AwaitFontWarmUp();

// One character of a text in its cell (device coordinates), with the glyph's advance in the
// layout's font.
struct CTextCell {
  QString text;
  QRectF box;
  double advance = 0;
};
// A text as TextOut lays it out: font at the cell height and its metrics, cells in order.
struct CTextLayout {
  QFont font;
  double ascent = 0;
  double lineHeight = 0;
  double underlinePos = 0;
  double lineWidth = 0;
  std::vector<CTextCell> cells;
};
// Lays out text at logical (x, y) under the mapping (cells snapped to pixels when raster);
// metrics are taken for device when given. False when the font has no height.
bool LayoutText(const CMapping& map, const CFont& font, bool raster, const QPaintDevice* device,
                int x, int y, const CString& text, CTextLayout* out);

class CQtDC : public CDC {
 public:
  // printing: a printing pass (printer, preview, PDF). horzMm/vertMm, when positive, override
  // the device's printable size in millimetres for GetDeviceCaps(HORZSIZE/VERTSIZE).
  CQtDC(QPainter* painter, bool printing, int horzMm = -1, int vertMm = -1);
  ~CQtDC() override;

  CDC_BACKEND_CALLS

 protected:
  BOOL DoLineTo(int x0, int y0, int x1, int y1) override;
  void OnMappingChanged() override;
  void OnPenChanged() override;
  void OnBrushChanged() override;
  void OnRop2Changed() override;

 private:
  using Figure = std::function<void(QPainter&, const QPen&, const QBrush&)>;
  // Draws a figure with the current pen and brush, or, under R2_NOT on a raster device, inverts
  // exactly the pixels the figure covers (bbox: device pixels it may touch).
  void Emit(const QRect& bbox, const Figure& draw);
  QPointF Dev(int x, int y) const;
  QPoint DevPixel(int x, int y) const;
  QRectF DevRect(int x1, int y1, int x2, int y2) const;
  double PenDeviceWidth() const;
  QRect PointsBox(const CPoint* pts, int count) const;
  QRect DeviceBox(std::int64_t l, std::int64_t t, std::int64_t r, std::int64_t b) const;
  // Vector output: the figure's device points into m_ptsF.
  void VectorFigure(const CPoint* pts, int count);
  // Pixel output: the figure's device pixels into m_pts.
  void RasterFigure(const CPoint* pts, int count);

  QPainter* m_pPainter;
  int m_nHorzMm;
  int m_nVertMm;
  bool m_bRaster = false;  // pixel surface: coordinates snap to pixels, R2_NOT is exact
  bool m_bHadClip = false;
  QRegion m_initialClip;
  bool m_bClip = false;
  QRectF m_clip;  // the clip set through this context, device coordinates
  QPen m_qpen;
  QBrush m_qbrush;
  CTextLayout m_text;
  std::vector<QPoint> m_pts;
  std::vector<QPointF> m_ptsF;
};
