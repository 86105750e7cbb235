// Stub: device context base, back-ends and settings store.
#include "CDC.h"
#include "CQtDC.h"
#include "CRecordDC.h"
#include "WinApp.h"
#include <QSettings>
// Supplies link-time definitions that keep simple state but map, record and persist nothing.
// Scales are fixed at 1 and the origin setters store nothing, so ToDeviceX and ToDeviceY return
// their input unchanged. The context setters swap a field and hand back the old value, without
// calling the On...Changed hooks.
double CMapping::ScaleX() const { return 1.0; }
double CMapping::ScaleY() const { return 1.0; }
// The three pointers are declared before the default objects, so those are not yet constructed
// here; only their addresses may be taken.
CDC::CDC() : m_pPen(&m_defPen), m_pBrush(&m_defBrush), m_pFont(&m_defFont) {}
CDC::~CDC() = default;
int CDC::SetMapMode(int m) { int o = m_map.mode; m_map.mode = m; return o; }
CPoint CDC::SetWindowExt(int, int) { return {}; }
CPoint CDC::SetViewportExt(int, int) { return {}; }
CPoint CDC::SetViewportOrg(int, int) { return {}; }
CPoint CDC::SetWindowOrg(int, int) { return {}; }
int CDC::SetBkMode(int m) { int o = m_nBkMode; m_nBkMode = m; return o; }
CPen* CDC::SelectObject(CPen* p) { CPen* o = m_pPen; m_pPen = p; return o; }
CBrush* CDC::SelectObject(CBrush* p) { CBrush* o = m_pBrush; m_pBrush = p; return o; }
CFont* CDC::SelectObject(CFont* p) { CFont* o = m_pFont; m_pFont = p; return o; }
CPoint CDC::MoveTo(int x, int y) { CPoint o = m_ptCurrent; m_ptCurrent = {x, y}; return o; }
// The start point must be read before m_ptCurrent is overwritten: after MoveTo(2, 3), LineTo(5, 3)
// passes (2, 3, 5, 3) and leaves (5, 3), even if DoLineTo fails.
BOOL CDC::LineTo(int x, int y) { BOOL r = DoLineTo(m_ptCurrent.x, m_ptCurrent.y, x, y); m_ptCurrent = {x, y}; return r; }
COLORREF CDC::SetTextColor(COLORREF c) { COLORREF o = m_crText; m_crText = c; return o; }
int CDC::SetROP2(int m) { int o = m_nRop2; m_nRop2 = m; return o; }
CRecordDC::CRecordDC(std::ostream& out, bool printing, int h, int v) : m_out(out), m_nHorzMm(h), m_nVertMm(v) { m_bPrinting = printing; }
void CRecordDC::Begin(int, int) {}
void CRecordDC::Status(int, const CString&) {}
void CRecordDC::End() {}
int CRecordDC::GetDeviceCaps(int) const { return 0; }
BOOL CRecordDC::Rectangle(int, int, int, int) { return TRUE; }
BOOL CRecordDC::Polyline(const CPoint*, int) { return TRUE; }
BOOL CRecordDC::Polygon(const CPoint*, int) { return TRUE; }
BOOL CRecordDC::TextOut(int, int, const CString&) { return TRUE; }
int CRecordDC::IntersectClipRect(int, int, int, int) { return SIMPLEREGION; }
int CRecordDC::SelectClipRgn(std::nullptr_t) { return SIMPLEREGION; }
BOOL CRecordDC::DoLineTo(int, int, int, int) { return TRUE; }
CSettingsStore::CSettingsStore() = default;
CSettingsStore::~CSettingsStore() = default;
// Returns the caller's default even after a write of the same key, since WriteProfileInt reports
// success but keeps nothing.
int CSettingsStore::GetProfileInt(const char*, const char*, int d) const { return d; }
bool CSettingsStore::WriteProfileInt(const char*, const char*, int) { return true; }
// Constructed on the first call; every caller shares this one instance.
CSettingsStore& AfxGetSettings() { static CSettingsStore s; return s; }
int AfxMessageBox(const CString&, UINT) { return IDOK; }
const char* AfxGetAppName() { return "Vorl"; }
