// The string table: application texts, status-bar prompts and tooltips.
#pragma once

#include "res/Types.h"

// The string with that number, or null when there is none.
const char* LoadResString(UINT nID);

// A command's prompt (text before the first line feed) and tooltip (text after it); both empty
// for a command without a string.
CString GetCommandPrompt(UINT nID);
CString GetCommandTooltip(UINT nID);
