// Device context over a QPainter: a widget, a QImage, a QPrinter, a QPdfWriter or a
// QSvgGenerator. The painter must be active; the DC leaves it in its original state when done.
#pragma once

#include "CDC.h"

class QPainter;

class CQtDC : public CDC {
 public:
  // printing: a printing pass (printer, preview, PDF). horzMm/vertMm, when positive, override
  // the device's printable size in millimetres for GetDeviceCaps(HORZSIZE/VERTSIZE).
  CQtDC(QPainter* painter, bool printing, int horzMm = -1, int vertMm = -1);
  ~CQtDC() override;

  int GetDeviceCaps(int index) const override;
  BOOL Rectangle(int x1, int y1, int x2, int y2) override;
  BOOL Polyline(const CPoint* pts, int count) override;
  BOOL Polygon(const CPoint* pts, int count) override;
  BOOL TextOut(int x, int y, const CString& text) override;
  int IntersectClipRect(int x1, int y1, int x2, int y2) override;
  int SelectClipRgn(std::nullptr_t) override;
  QPainter* GetPainter() const { return m_pPainter; }

 protected:
  BOOL DoLineTo(int x0, int y0, int x1, int y1) override;
  void OnMappingChanged() override;
  void OnPenChanged() override;
  void OnBrushChanged() override;
  void OnFontChanged() override;
  void OnRop2Changed() override;

 private:
  QPainter* m_pPainter;
  int m_nHorzMm;
  int m_nVertMm;
};
