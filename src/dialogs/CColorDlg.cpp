#include "CColorDlg.h"

#include "CColorDialog.h"
#include "WinApp.h"

namespace {
enum { IDC_FORE = 1000, IDC_BACK = 1001, IDC_BACK_SWATCH = 1002, IDC_FORE_SWATCH = 1003 };
}

CColorDlg::CColorDlg() : CDialog(IDD_SET_COLOR) {}

BOOL CColorDlg::OnInitDialog() {
  const BOOL b = CDialog::OnInitDialog();
  OnPaint();
  return b;
}

void CColorDlg::OnPaint() {
  PaintSwatch(IDC_BACK_SWATCH, m_crBack);
  PaintSwatch(IDC_FORE_SWATCH, m_crFore);
}


void CColorDlg::OnCommand(int nID) {
  if (nID == IDC_FORE) OnFore();
  if (nID == IDC_BACK) OnBack();
}

void CColorDlg::OnFore() {
  CColorDialog dlg(m_crFore, 0, nullptr);
  if (dlg.DoModal() != IDOK) return;
  m_crFore = dlg.GetColor();
  PaintSwatch(IDC_FORE_SWATCH, m_crFore);
}

void CColorDlg::OnBack() {
  CColorDialog dlg(m_crBack, 0, nullptr);
  if (dlg.DoModal() != IDOK) return;
  m_crBack = dlg.GetColor();
  PaintSwatch(IDC_BACK_SWATCH, m_crBack);
}
