#include "CContourDlg.h"

#include "CColorDialog.h"
#include "DataExchange.h"
#include "WinApp.h"

namespace {
enum {
  IDC_MIN = 1004,
  IDC_MAX = 1005,
  IDC_PITCH = 1006,
  IDC_COLOR = 1007,
  IDC_SELECT = 1008,
  IDC_SWATCH = 1009
};
}

CContourDlg::CContourDlg() : CDialog(IDD_CONTOUR) {}

void CContourDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, IDC_MIN, m_dContourMin);
  DDX_Text(pDX, IDC_MAX, m_dContourMax);
  DDX_Text(pDX, IDC_PITCH, m_dContourPitch);
  DDV_MinMaxDouble(pDX, m_dContourPitch, 0.0, 1000000.0);
  DDX_Check(pDX, IDC_COLOR, m_bContourColor);
}

BOOL CContourDlg::OnInitDialog() {
  const BOOL b = CDialog::OnInitDialog();
  OnPaint();
  return b;
}

void CContourDlg::OnPaint() { PaintSwatch(IDC_SWATCH, m_crContour); }


void CContourDlg::OnCommand(int nID) {
  if (nID == IDC_SELECT) OnSelect();
}

void CContourDlg::OnSelect() {
  CColorDialog dlg(m_crContour, 0, nullptr);
  if (dlg.DoModal() != IDOK) return;
  m_crContour = dlg.GetColor();
  PaintSwatch(IDC_SWATCH, m_crContour);
}
