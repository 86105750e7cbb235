// Device context base: drawing state, selected objects and the logical-to-device mapping.
#include "platform/CDC.h"

double CMapping::ScaleX() const {
  switch (mode) {
    case MM_ANISOTROPIC:
      return windowExt.x != 0 ? double(viewportExt.x) / double(windowExt.x) : 0.0;
    case MM_LOMETRIC:
      return pxPerMmX * 0.1;
    case MM_HIMETRIC:
      return pxPerMmX * 0.01;
    default:
      return 1.0;
  }
}

double CMapping::ScaleY() const {
  switch (mode) {
    case MM_ANISOTROPIC:
      return windowExt.y != 0 ? double(viewportExt.y) / double(windowExt.y) : 0.0;
    case MM_LOMETRIC:
      return -(pxPerMmY * 0.1);
    case MM_HIMETRIC:
      return -(pxPerMmY * 0.01);
    default:
      return 1.0;
  }
}

CDC::CDC() : m_pPen(&m_defPen), m_pBrush(&m_defBrush), m_pFont(&m_defFont) {}
CDC::~CDC() = default;

// The extents of MM_TEXT are 1:1 and those of the metric modes follow from the device, so only
// MM_ANISOTROPIC takes the extents set later. Switching to MM_ANISOTROPIC keeps the stored
// extents (1:1 unless set before).
int CDC::SetMapMode(int mode) {
  if (mode != MM_TEXT && mode != MM_LOMETRIC && mode != MM_HIMETRIC && mode != MM_ANISOTROPIC)
    return 0;
  int old = m_map.mode;
  m_map.mode = mode;
  if (mode == MM_TEXT) {
    m_map.windowExt = {1, 1};
    m_map.viewportExt = {1, 1};
  }
  OnMappingChanged();
  return old;
}

// Extents are taken in MM_ANISOTROPIC only; a zero extent is refused. Both return the extent in
// force before the call.
CPoint CDC::SetWindowExt(int cx, int cy) {
  CPoint old = m_map.windowExt;
  if (m_map.mode != MM_ANISOTROPIC || cx == 0 || cy == 0) return old;
  m_map.windowExt = {cx, cy};
  OnMappingChanged();
  return old;
}

CPoint CDC::SetViewportExt(int cx, int cy) {
  CPoint old = m_map.viewportExt;
  if (m_map.mode != MM_ANISOTROPIC || cx == 0 || cy == 0) return old;
  m_map.viewportExt = {cx, cy};
  OnMappingChanged();
  return old;
}

CPoint CDC::SetViewportOrg(int x, int y) {
  CPoint old = m_map.viewportOrg;
  m_map.viewportOrg = {x, y};
  OnMappingChanged();
  return old;
}

CPoint CDC::SetWindowOrg(int x, int y) {
  CPoint old = m_map.windowOrg;
  m_map.windowOrg = {x, y};
  OnMappingChanged();
  return old;
}

int CDC::SetBkMode(int mode) {
  int old = m_nBkMode;
  if (mode != TRANSPARENT && mode != OPAQUE) return 0;
  m_nBkMode = mode;
  return old;
}

namespace {
// Puts obj in slot and lets the back-end react; returns the object replaced (null, and nothing
// changes, when obj is null).
template <class T, class Changed>
T* Select(T*& slot, T* obj, Changed changed) {
  if (!obj) return nullptr;
  T* old = slot;
  slot = obj;
  changed();
  return old;
}
}  // namespace

CPen* CDC::SelectObject(CPen* pPen) { return Select(m_pPen, pPen, [this] { OnPenChanged(); }); }

CBrush* CDC::SelectObject(CBrush* pBrush) {
  return Select(m_pBrush, pBrush, [this] { OnBrushChanged(); });
}

CFont* CDC::SelectObject(CFont* pFont) {
  return Select(m_pFont, pFont, [this] { OnFontChanged(); });
}

BOOL CDC::FillPolygon(const CPoint* pts, int count, COLORREF cr, bool fillPen) {
  CBrush fillBrush(cr);
  CBrush* pPrevBrush = SelectObject(&fillBrush);
  BOOL r;
  if (!fillPen) {
    r = Polygon(pts, count);
    SelectObject(pPrevBrush);
  } else {
    CPen pen(PS_SOLID, 0, cr);
    CPen* pPrevPen = SelectObject(&pen);
    r = Polygon(pts, count);
    SelectObject(pPrevPen);
    SelectObject(pPrevBrush);
    pen.DeleteObject();
  }
  fillBrush.DeleteObject();
  return r;
}

void CDC::DrawQuads(const CPoint* pts, std::size_t count, bool outline, const COLORREF* colours,
                    bool fillPen) {
  for (std::size_t k = 0; k < count; ++k) {
    const CPoint* q = pts + 4 * k;
    if (outline) {
      const CPoint closed[5] = {q[0], q[1], q[2], q[3], q[0]};
      Polyline(closed, 5);
    } else if (!colours) {
      Polygon(q, 4);
    } else {
      FillPolygon(q, 4, colours[k], fillPen);
    }
  }
}

CPoint CDC::MoveTo(int x, int y) {
  CPoint old = m_ptCurrent;
  m_ptCurrent = {x, y};
  return old;
}

BOOL CDC::LineTo(int x, int y) {
  BOOL r = DoLineTo(m_ptCurrent.x, m_ptCurrent.y, x, y);
  m_ptCurrent = {x, y};
  return r;
}

COLORREF CDC::SetTextColor(COLORREF cr) {
  COLORREF old = m_crText;
  m_crText = cr;
  return old;
}

int CDC::SetROP2(int mode) {
  int old = m_nRop2;
  if (mode != R2_NOT && mode != R2_COPYPEN) return 0;
  m_nRop2 = mode;
  OnRop2Changed();
  return old;
}
