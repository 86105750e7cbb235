#include "CScaleDlg.h"

#include "DataExchange.h"

CScaleDlg::CScaleDlg() : CDialog(IDD_SCALE) {}

void CScaleDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, 1004, m_dZoom);
  DDV_MinMaxDouble(pDX, m_dZoom, 1e-6, 1000000.0);
  DDX_Text(pDX, 1005, m_dZScale);
  DDV_MinMaxDouble(pDX, m_dZScale, 1e-6, 1000000.0);
  DDX_Text(pDX, 1006, m_dYScale);
  DDV_MinMaxDouble(pDX, m_dYScale, 1e-6, 1000000.0);
}
