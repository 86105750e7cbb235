/*
 * Exchanges the mesh settings with their controls and holds OK back until the bounds are in order.
 */
#include "dialogs/CMeshDlg.h"

#include "dialogs/DataExchange.h"
#include "platform/MessageBox.h"
#include "res/Resource.h"

CMeshDlg::CMeshDlg() : CDialog(IDD_MESH) {}

void CMeshDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Check(pDX, IDC_MESH_BORDER, m_bMeshBorder);
  DDX_Radio(pDX, IDC_MESH_FILL_NONE, m_nMeshFillStyle);
  DDX_Text(pDX, IDC_MESH_ZMIN, m_dZMin);
  DDX_Text(pDX, IDC_MESH_ZMAX, m_dZMax);
}

void CMeshDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  // Strictly less: equal bounds, such as the initial 0 and 0, are refused.
  if (m_dZMin < m_dZMax)
    CDialog::OnOK();
  else
    AfxMessageBox("Failar Z Min or Z Max", MB_OK);
}
