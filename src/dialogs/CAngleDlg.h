// "Angle": the three rotation angles, 0 to 360 degrees.
#pragma once

#include "dialogs/CDialog.h"

class CAngleDlg : public CDialog {
  Q_OBJECT
 public:
  CAngleDlg();

  double m_dAngleX = 0.0;
  double m_dAngleY = 0.0;
  double m_dAngleZ = 0.0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
};
