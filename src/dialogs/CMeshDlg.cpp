#include "CMeshDlg.h"

#include "DataExchange.h"
#include "WinApp.h"

CMeshDlg::CMeshDlg() : CDialog(IDD_MESH) {}

void CMeshDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Check(pDX, 1006, m_bMeshBorder);
  DDX_Radio(pDX, 1007, m_nMeshFillStyle);
  DDX_Text(pDX, 1004, m_dZMin);
  DDX_Text(pDX, 1005, m_dZMax);
}

void CMeshDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  if (m_dZMin < m_dZMax)
    CDialog::OnOK();
  else
    AfxMessageBox("Failar Z Min or Z Max", MB_OK);
}
