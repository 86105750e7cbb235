// Device context over a QPainter (first cut: state only, drawing follows).
#include "CQtDC.h"

#include <QPainter>

CQtDC::CQtDC(QPainter* painter, bool printing, int horzMm, int vertMm)
    : m_pPainter(painter), m_nHorzMm(horzMm), m_nVertMm(vertMm) {
  m_bPrinting = printing;
}
CQtDC::~CQtDC() = default;
int CQtDC::GetDeviceCaps(int) const { return 0; }
BOOL CQtDC::Rectangle(int, int, int, int) { return TRUE; }
BOOL CQtDC::Polyline(const CPoint*, int) { return TRUE; }
BOOL CQtDC::Polygon(const CPoint*, int) { return TRUE; }
BOOL CQtDC::TextOut(int, int, const CString&) { return TRUE; }
int CQtDC::IntersectClipRect(int, int, int, int) { return SIMPLEREGION; }
int CQtDC::SelectClipRgn(std::nullptr_t) { return SIMPLEREGION; }
BOOL CQtDC::DoLineTo(int, int, int, int) { return TRUE; }
void CQtDC::OnMappingChanged() {}
void CQtDC::OnPenChanged() {}
void CQtDC::OnBrushChanged() {}
void CQtDC::OnFontChanged() {}
void CQtDC::OnRop2Changed() {}
