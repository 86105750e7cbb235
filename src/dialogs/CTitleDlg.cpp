#include "CTitleDlg.h"

#include "DataExchange.h"

namespace {
constexpr int kMaxTextBytes = 128;
}

CTitleDlg::CTitleDlg() : CDialog(IDD_TITLE) {}

void CTitleDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, 1004, m_strTitle);
  DDV_MaxChars(pDX, m_strTitle, kMaxTextBytes);
  DDX_Text(pDX, 1005, m_strAxisX);
  DDV_MaxChars(pDX, m_strAxisX, kMaxTextBytes);
  DDX_Text(pDX, 1006, m_strAxisY);
  DDV_MaxChars(pDX, m_strAxisY, kMaxTextBytes);
  DDX_Text(pDX, 1007, m_strAxisZ);
  DDV_MaxChars(pDX, m_strAxisZ, kMaxTextBytes);
}
