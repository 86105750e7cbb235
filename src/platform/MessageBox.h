// Message boxes of the application.
#pragma once

#include <functional>

#include "res/Types.h"

enum { MB_OK = 0x0, MB_ICONWARNING = 0x30, MB_ICONINFORMATION = 0x40 };

// Message boxes go through one seam: by default a modal QMessageBox captioned "Vorl" when a
// QApplication with widgets runs, else a line on stderr. Tests replace it.
using MessageBoxHook = std::function<int(const CString& text, UINT type)>;
void AfxSetMessageBoxHook(MessageBoxHook hook);
int AfxMessageBox(const CString& text, UINT nType = MB_OK);
const char* AfxGetAppName();  // "Vorl"
