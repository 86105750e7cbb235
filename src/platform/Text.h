// Text helpers: printf-style formatting in the "C" locale whatever the user's locale, and the
// width of a text in code-page-932 bytes.
#pragma once

#include "res/Types.h"

// vsnprintf under the "C" locale; any length.
CString FormatC(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// strtod under the "C" locale.
double StrtodC(const char* text, char** end);

// Bytes the UTF-8 text takes in code page 932: ASCII and half-width katakana (U+FF61..U+FF9F)
// one byte, every other character two.
int Cp932Length(const CString& utf8);
