/*
 * Exchanges four texts with their edits, each limited right after its exchange, since DDV_MaxChars
 * acts on the control prepared last.
 */
#include "dialogs/CTitleDlg.h"

#include "dialogs/DataExchange.h"
#include "res/Resource.h"

namespace {
// Counted in code page 932, where a kanji takes two bytes: 64 fit.
constexpr int kMaxTextBytes = 128;
}

CTitleDlg::CTitleDlg() : CDialog(IDD_TITLE) {}

void CTitleDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, IDC_TITLE_TEXT, m_strTitle);
  DDV_MaxChars(pDX, m_strTitle, kMaxTextBytes);
  DDX_Text(pDX, IDC_TITLE_AXIS_X, m_strAxisX);
  DDV_MaxChars(pDX, m_strAxisX, kMaxTextBytes);
  DDX_Text(pDX, IDC_TITLE_AXIS_Y, m_strAxisY);
  DDV_MaxChars(pDX, m_strAxisY, kMaxTextBytes);
  DDX_Text(pDX, IDC_TITLE_AXIS_Z, m_strAxisZ);
  DDV_MaxChars(pDX, m_strAxisZ, kMaxTextBytes);
}
