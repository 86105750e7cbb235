// "Set Color": foreground and background colours, shown as swatches and changed with the
// colour chooser.
#pragma once

#include "dialogs/CDialog.h"

class CColorDlg : public CDialog {
  Q_OBJECT
 public:
  CColorDlg();

  COLORREF m_crBack = 0;
  COLORREF m_crFore = 0;

  // The "Fore" and "Back" buttons: the colour chooser, then the new colour in its swatch.
  void OnFore();
  void OnBack();

 protected:
  BOOL OnInitDialog() override;
  void OnCommand(int nID) override;
  void OnPaint();
};
