/*
 * Edits two colours, each with its own button and swatch. An accepted choice goes into the member
 * at once, before this dialog's own OK.
 */
#include "dialogs/CColorDlg.h"

#include "res/Resource.h"

CColorDlg::CColorDlg() : CDialog(IDD_SET_COLOR) {}

BOOL CColorDlg::OnInitDialog() {
  // The swatches take no part in the data exchange, so they are painted separately afterwards.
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

void CColorDlg::OnFore() { ChooseSwatchColor(IDC_COLOR_FORE_SWATCH, m_crFore); }

void CColorDlg::OnBack() { ChooseSwatchColor(IDC_COLOR_BACK_SWATCH, m_crBack); }
