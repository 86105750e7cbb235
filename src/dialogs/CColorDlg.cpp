#include "dialogs/CColorDlg.h"

#include "dialogs/CColorDialog.h"
#include "res/Resource.h"

CColorDlg::CColorDlg() : CDialog(IDD_SET_COLOR) {}

BOOL CColorDlg::OnInitDialog() {
  const BOOL b = CDialog::OnInitDialog();
  OnPaint();
  return b;
}

void CColorDlg::OnPaint() {
  PaintSwatch(IDC_COLOR_BACK_SWATCH, m_crBack);
  PaintSwatch(IDC_COLOR_FORE_SWATCH, m_crFore);
}

void CColorDlg::OnCommand(int nID) {
  if (nID == IDC_COLOR_FORE) OnFore();
  if (nID == IDC_COLOR_BACK) OnBack();
}

void CColorDlg::OnFore() {
  CColorDialog dlg(m_crFore, 0, nullptr);
  if (dlg.DoModal() != IDOK) return;
  m_crFore = dlg.GetColor();
  PaintSwatch(IDC_COLOR_FORE_SWATCH, m_crFore);
}

void CColorDlg::OnBack() {
  CColorDialog dlg(m_crBack, 0, nullptr);
  if (dlg.DoModal() != IDOK) return;
  m_crBack = dlg.GetColor();
  PaintSwatch(IDC_COLOR_BACK_SWATCH, m_crBack);
}
