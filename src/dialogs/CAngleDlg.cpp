#include "CAngleDlg.h"

#include "DataExchange.h"

CAngleDlg::CAngleDlg() : CDialog(IDD_ANGLE) {}

void CAngleDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, 1004, m_dAngleX);
  DDV_MinMaxDouble(pDX, m_dAngleX, 0.0, 360.0);
  DDX_Text(pDX, 1005, m_dAngleY);
  DDV_MinMaxDouble(pDX, m_dAngleY, 0.0, 360.0);
  DDX_Text(pDX, 1006, m_dAngleZ);
  DDV_MinMaxDouble(pDX, m_dAngleZ, 0.0, 360.0);
}
