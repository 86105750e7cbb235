/*
 * Edits contour levels through the data exchange, and the contour colour through a swatch that is
 * painted and changed apart from it.
 */
#include "dialogs/CContourDlg.h"

#include "dialogs/DataExchange.h"
#include "res/Resource.h"

CContourDlg::CContourDlg() : CDialog(IDD_CONTOUR) {}

void CContourDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, IDC_CONTOUR_MIN, m_dContourMin);
  DDX_Text(pDX, IDC_CONTOUR_MAX, m_dContourMax);
  DDX_Text(pDX, IDC_CONTOUR_PITCH, m_dContourPitch);
  // Only the interval has a range to keep; the two bounds are taken as entered.
  DDV_MinMaxDouble(pDX, m_dContourPitch, 0.0, 1000000.0);
  DDX_Check(pDX, IDC_CONTOUR_COLOR, m_bContourColor);
}

BOOL CContourDlg::OnInitDialog() {
  const BOOL b = CDialog::OnInitDialog();
  // The base call has filled the edit controls but not the swatch.
  OnPaint();
  return b;
}

void CContourDlg::OnPaint() { PaintSwatch(IDC_CONTOUR_SWATCH, m_crContour); }

void CContourDlg::OnCommand(int nID) {
  if (nID == IDC_CONTOUR_SELECT) OnSelect();
}

void CContourDlg::OnSelect() { ChooseSwatchColor(IDC_CONTOUR_SWATCH, m_crContour); }
