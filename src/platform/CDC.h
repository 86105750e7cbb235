// Device context: the drawing calls the views use, with the logical coordinate mapping of the
// platform's mapping modes. Back-ends: CQtDC (any QPaintDevice) and CRecordDC (text trace).
#pragma once

#include <cstddef>
#include <functional>

#include "platform/Gdi.h"
#include "res/Types.h"

enum { MM_TEXT = 1, MM_LOMETRIC = 2, MM_HIMETRIC = 3, MM_ANISOTROPIC = 8 };
enum { HORZSIZE = 4, VERTSIZE = 6, HORZRES = 8, VERTRES = 10 };
enum { TRANSPARENT = 1, OPAQUE = 2 };
enum { R2_NOT = 6, R2_COPYPEN = 13 };
enum { ERROR_REGION = 0, NULLREGION = 1, SIMPLEREGION = 2, COMPLEXREGION = 3 };

// Logical-to-device mapping: device = (logical - windowOrg) * viewportExt / windowExt + viewportOrg.
// In the metric modes the extents follow from the device's pixels per millimetre, y upward.
struct CMapping {
  int mode = MM_TEXT;
  CPoint windowOrg{0, 0};
  CPoint windowExt{1, 1};
  CPoint viewportOrg{0, 0};
  CPoint viewportExt{1, 1};
  double pxPerMmX = 1.0;  // device pixels per millimetre, for the metric modes
  double pxPerMmY = 1.0;

  // Device pixels per logical unit along x and y (negative y: logical y grows upward).
  double ScaleX() const;
  double ScaleY() const;
  double ToDeviceX(double x) const { return (x - windowOrg.x) * ScaleX() + viewportOrg.x; }
  double ToDeviceY(double y) const { return (y - windowOrg.y) * ScaleY() + viewportOrg.y; }
};

// The drawing calls every back-end implements (the pure virtual ones of CDC below but
// DoLineTo), declared in the public part of a back-end's class by this one line.
#define CDC_BACKEND_CALLS                                            \
  int GetDeviceCaps(int index) const override;                      \
  BOOL Rectangle(int x1, int y1, int x2, int y2) override;          \
  BOOL Polyline(const CPoint* pts, int count) override;             \
  BOOL Polygon(const CPoint* pts, int count) override;              \
  BOOL TextOut(int x, int y, const CString& text) override;         \
  int IntersectClipRect(int x1, int y1, int x2, int y2) override;   \
  int SelectClipRgn(std::nullptr_t) override;

class CDC {
 public:
  CDC();
  virtual ~CDC();
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;

  // Coordinates.
  int SetMapMode(int mode);
  CPoint SetWindowExt(int cx, int cy);
  CPoint SetViewportExt(int cx, int cy);
  CPoint SetViewportOrg(int x, int y);
  CPoint SetWindowOrg(int x, int y);
  const CMapping& GetMapping() const { return m_map; }

  virtual int GetDeviceCaps(int index) const = 0;
  int SetBkMode(int mode);
  int GetBkMode() const { return m_nBkMode; }

  // Selecting returns the object replaced (initially the context's own default object).
  CPen* SelectObject(CPen* pPen);
  CBrush* SelectObject(CBrush* pBrush);
  CFont* SelectObject(CFont* pFont);

  // Figures, in logical coordinates, with the current pen and brush.
  virtual BOOL Rectangle(int x1, int y1, int x2, int y2) = 0;
  virtual BOOL Polyline(const CPoint* pts, int count) = 0;
  virtual BOOL Polygon(const CPoint* pts, int count) = 0;  // alternate fill
  // Polygon filled with a new solid brush of colour cr, outlined with the current pen, or with
  // a new one-pixel pen of cr when fillPen: the objects created, selected for this one figure,
  // the previous ones selected again and deleted. A back-end may draw the same pixels without
  // going through the objects.
  virtual BOOL FillPolygon(const CPoint* pts, int count, COLORREF cr, bool fillPen);
  // Quadrilaterals of four points each, pts[4k] to pts[4k + 3], in order: with outline as
  // Polyline of the four points and the first again, else as Polygon with the current brush
  // when colours is null, else as FillPolygon with colours[k] and fillPen. The cells of a mesh;
  // a back-end may draw them in one loop.
  virtual void DrawQuads(const CPoint* pts, std::size_t count, bool outline,
                         const COLORREF* colours, bool fillPen);
  CPoint MoveTo(int x, int y);
  BOOL LineTo(int x, int y);

  // Text: the text cell's top-left corner at (x, y).
  COLORREF SetTextColor(COLORREF cr);
  virtual BOOL TextOut(int x, int y, const CString& text) = 0;

  // Clip.
  virtual int IntersectClipRect(int x1, int y1, int x2, int y2) = 0;
  virtual int SelectClipRgn(std::nullptr_t) = 0;

  int SetROP2(int mode);
  BOOL IsPrinting() const { return m_bPrinting; }

  // True for the back-end that sets pixels by its own scan conversion: there a width-0 figure
  // whose points all fall on one device pixel draws nothing, so a caller may leave out figures
  // it can show to draw nothing. False where every call counts (the recorder, vector output).
  virtual bool IsRaster() const { return false; }
  // Runs draw(part, dc) for the parts 0 .. parts - 1, with the result of running them one after
  // another on this context. A part draws figures only (Polyline, Polygon, MoveTo/LineTo) and
  // leaves pen, brush, raster operation, mapping and clip as it found them. The base runs the
  // parts in order on this context; a back-end may draw them in parallel.
  virtual void DrawParts(std::size_t parts, const std::function<void(std::size_t, CDC*)>& draw) {
    for (std::size_t k = 0; k < parts; ++k) draw(k, this);
  }

 protected:
  // Back-ends react to changes of state here; the base has already stored the new value.
  virtual void OnMappingChanged() {}
  virtual void OnPenChanged() {}
  virtual void OnBrushChanged() {}
  virtual void OnFontChanged() {}
  virtual void OnRop2Changed() {}
  // One straight segment from the current position, with the current pen.
  virtual BOOL DoLineTo(int x0, int y0, int x1, int y1) = 0;

  CMapping m_map;
  BOOL m_bPrinting = FALSE;
  int m_nBkMode = OPAQUE;
  int m_nRop2 = R2_COPYPEN;
  COLORREF m_crText = 0;
  CPoint m_ptCurrent{0, 0};
  CPen* m_pPen;
  CBrush* m_pBrush;
  CFont* m_pFont;

 private:
  CPen m_defPen{PS_SOLID, 0, 0x000000};  // black, one pixel
  CBrush m_defBrush{0xFFFFFF};           // white
  CFont m_defFont;
};
