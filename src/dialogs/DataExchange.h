// Dialog data exchange: values between members and controls, with the checks that stop an OK.
#pragma once

#include "res/Types.h"

class CDialog;
class QLineEdit;
class QWidget;

// Thrown by CDataExchange::Fail; UpdateData catches it and returns FALSE.
struct CUserException {};

class CDataExchange {
 public:
  CDataExchange(CDialog* pDlgWnd, BOOL bSaveAndValidate);

  // The control of that id, remembered as the one a later failure goes back to.
  QWidget* PrepareCtrl(int nIDC);
  QLineEdit* PrepareEditCtrl(int nIDC);
  // Puts the focus on the last prepared control (selecting an edit's text) and stops the
  // exchange. The message has been shown before.
  [[noreturn]] void Fail();

  BOOL m_bSaveAndValidate;
  CDialog* m_pDlgWnd;
  QWidget* m_pLastControl = nullptr;
  bool m_bEditLastControl = false;
};

void DDX_Text(CDataExchange* pDX, int nIDC, double& value);
void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
// 0 clear, 1 marked, 2 indeterminate; another stored value is first set to 0.
void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
// Position of the checked button in the group that starts at nIDC, or -1 for none.
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value);
// Both bounds inclusive; only checked when saving.
void DDV_MinMaxDouble(CDataExchange* pDX, double const& value, double minVal, double maxVal);
// Limits the edit to nChars code-page-932 bytes; saving refuses a longer text.
void DDV_MaxChars(CDataExchange* pDX, CString const& value, int nChars);

// Reads a number field: the first 31 characters hold optional blanks or tabs, a decimal
// number (strtod syntax, "C" locale; no hexadecimal, infinity or NaN), optional blanks or
// tabs and nothing else. Zero is accepted only when the first non-blank character is "0".
bool ParseDialogDouble(const CString& text, double& value);
// A double as the edit shows it: "%.*g" with 15 significant digits.
CString FormatDialogDouble(double value);
