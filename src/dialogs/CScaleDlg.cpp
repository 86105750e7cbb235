/*
 * Exchanges three factors with their edits; each range check directly follows its field's
 * exchange, because a failure returns the focus to the control prepared last.
 */
#include "dialogs/CScaleDlg.h"

#include "dialogs/DataExchange.h"
#include "res/Resource.h"

CScaleDlg::CScaleDlg() : CDialog(IDD_SCALE) {}

void CScaleDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, IDC_SCALE_ZOOM, m_dZoom);
  DDV_MinMaxDouble(pDX, m_dZoom, 1e-6, 1000000.0);
  DDX_Text(pDX, IDC_SCALE_ZSCALE, m_dZScale);
  DDV_MinMaxDouble(pDX, m_dZScale, 1e-6, 1000000.0);
  DDX_Text(pDX, IDC_SCALE_YSCALE, m_dYScale);
  DDV_MinMaxDouble(pDX, m_dYScale, 1e-6, 1000000.0);
}
