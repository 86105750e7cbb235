// "Scale": zoom and the value and row stretch factors, 1e-6 to 1000000.
#pragma once

#include "dialogs/CDialog.h"

class CScaleDlg : public CDialog {
  Q_OBJECT
 public:
  CScaleDlg();

  double m_dZoom = 0.0;
  double m_dZScale = 0.0;
  double m_dYScale = 0.0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
};
