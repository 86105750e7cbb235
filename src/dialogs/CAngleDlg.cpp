/*
 * Moves three angles between members and edit controls; each range check stays directly behind its
 * own field's transfer, as MFC's exchange routines require.
 */
#include "dialogs/CAngleDlg.h"

#include "dialogs/DataExchange.h"
#include "res/Resource.h"

CAngleDlg::CAngleDlg() : CDialog(IDD_ANGLE) {}

void CAngleDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, IDC_ANGLE_X, m_dAngleX);
  DDV_MinMaxDouble(pDX, m_dAngleX, 0.0, 360.0);
  DDX_Text(pDX, IDC_ANGLE_Y, m_dAngleY);
  DDV_MinMaxDouble(pDX, m_dAngleY, 0.0, 360.0);
  DDX_Text(pDX, IDC_ANGLE_Z, m_dAngleZ);
  DDV_MinMaxDouble(pDX, m_dAngleZ, 0.0, 360.0);
}
