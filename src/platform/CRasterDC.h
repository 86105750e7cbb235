// Device context drawing straight into a 32-bit QImage with its own integer scan conversion:
// the fast back-end for screen passes. Same picture as CQtDC on an image: coordinates rounded
// to pixels the same way, Rectangle covering l..r-1 by t..b-1, width-0 lines one pixel wide
// without their end point, polygons filled odd-even at pixel centres with a one-pixel outline,
// R2_NOT inverting every covered pixel once. Wide pens and text are drawn through a QPainter
// on the same image.
#pragma once

#include <cstdint>
#include <vector>

#include "CDC.h"

class QImage;

class CRasterDC : public CDC {
 public:
  // image: the target; a format other than RGB32/ARGB32 is converted to RGB32 first. It must
  // not be painted on by anyone else while this context lives. horzMm/vertMm, when positive,
  // override the image's size in millimetres for GetDeviceCaps(HORZSIZE/VERTSIZE).
  explicit CRasterDC(QImage* image, bool printing = false, int horzMm = -1, int vertMm = -1);
  ~CRasterDC() override;

  int GetDeviceCaps(int index) const override;
  BOOL Rectangle(int x1, int y1, int x2, int y2) override;
  BOOL Polyline(const CPoint* pts, int count) override;
  BOOL Polygon(const CPoint* pts, int count) override;
  BOOL TextOut(int x, int y, const CString& text) override;
  int IntersectClipRect(int x1, int y1, int x2, int y2) override;
  int SelectClipRgn(std::nullptr_t) override;

  // Figures that fit an 8 x 8 block of pixels are drawn through tables (the default); off, every
  // figure takes the general scan conversion. The pixels are the same either way.
  void UseBlockTables(bool on) { m_bBlockTables = on; }

 protected:
  BOOL DoLineTo(int x0, int y0, int x1, int y1) override;
  void OnMappingChanged() override;
  void OnPenChanged() override;
  void OnBrushChanged() override;

 private:
  struct Pt {
    int x, y;
  };
  struct Box {
    int l, t, r, b;  // [l, r) x [t, b)
    bool Empty() const { return l >= r || t >= b; }
  };
  template <class Op>
  static void Line(Op& op, Pt a, Pt b, const Box& clip);
  template <class Op>
  void Fill(Op& op, const Pt* p, int n);
  template <class Op>
  void Outline(Op& op, const Pt* p, int n, bool closed);
  bool SmallFigure(const Pt* p, int n, bool closed, bool fill);
  struct SmallTables;
  static const SmallTables& Small();
  template <class Op>
  void Frame(Op& op, const Box& r, int w);
  void Figure(const Pt* p, int n, bool closed, bool fill);
  void WideStroke(const Pt* p, int n, bool closed, const Box& clipBox);
  Box Bounds(const Pt* p, int n, int grow) const;
  void InvertMasked(const Box& box);
  int PenPixels() const { return m_penPixels; }  // width of a wide pen; 0: one pixel
  inline void MapPt(int x, int y, int* px, int* py) const;
  Pt* MapPoints(const CPoint* pts, int count, Pt* local);

  QImage* m_pImage;
  std::uint32_t* m_bits = nullptr;
  int m_stride = 0;  // pixels per row
  int m_w = 0, m_h = 0;
  int m_nHorzMm, m_nVertMm;
  Box m_clip{0, 0, 0, 0};  // image bounds narrowed by IntersectClipRect
  bool m_bClip = false;
  // Cached mapping: integer scale factors map without rounding.
  double m_sx = 1, m_sy = 1;
  bool m_bIntMap = true;
  std::int64_t m_isx = 1, m_isy = 1;
  std::uint32_t m_penPx = 0xFF000000u, m_brushPx = 0xFFFFFFFFu;
  int m_penPixels = 0;
  bool m_bBlockTables = true;
  std::vector<Pt> m_dev;         // mapped points of the current figure
  std::vector<double> m_xs;      // crossings of one scanline
  std::vector<std::uint8_t> m_mask;  // R2_NOT coverage of one figure
  Box m_maskBox{0, 0, 0, 0};
};
