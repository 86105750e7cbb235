// "Mesh": cell border, fill style and the value bounds of the drawn mesh.
#pragma once

#include "dialogs/CDialog.h"

class CMeshDlg : public CDialog {
  Q_OBJECT
 public:
  CMeshDlg();

  int m_bMeshBorder = 0;
  int m_nMeshFillStyle = -1;
  double m_dZMin = 0.0;
  double m_dZMax = 0.0;

  // Closes only when Z Min is less than Z Max.
  void OnOK() override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
};
