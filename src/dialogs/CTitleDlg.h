// "Title": the plot title and the three axis names, up to 128 bytes each.
#pragma once

#include "dialogs/CDialog.h"

class CTitleDlg : public CDialog {
  Q_OBJECT
 public:
  CTitleDlg();

  CString m_strTitle;
  CString m_strAxisX;
  CString m_strAxisY;
  CString m_strAxisZ;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
};
