// Text helpers: printf-style formatting in the "C" locale whatever the user's locale, and the
// width of a text in code-page-932 bytes.
#pragma once

#include <string>

#include "res/Types.h"

// vsnprintf under the "C" locale; any length.
CString FormatC(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// strtod under the "C" locale.
double StrtodC(const char* text, char** end);

// U+FFFD, which stands for every broken sequence of a text that is not valid UTF-8.
inline constexpr char32_t kReplacementChar = 0xFFFD;

// The characters of a UTF-8 text. Every broken sequence (a stray byte, a sequence cut short, an
// overlong form, a surrogate, a code point beyond U+10FFFF) becomes one kReplacementChar: the
// bytes that began it as one, the byte that broke it starting afresh.
std::u32string DecodeUtf8(const CString& utf8);
CString EncodeUtf8(const std::u32string& text);
// The text itself when it is valid UTF-8, else its characters with each broken sequence
// replaced as DecodeUtf8 does.
CString ValidUtf8(const CString& text);

// Bytes one character takes in code page 932: ASCII and half-width katakana one, others two.
inline int Cp932CharLength(char32_t c) { return (c < 0x80 || (c >= 0xFF61 && c <= 0xFF9F)) ? 1 : 2; }

// Bytes the UTF-8 text takes in code page 932: ASCII and half-width katakana (U+FF61..U+FF9F)
// one byte, every other character two; a broken sequence counts as one character, as decoded.
int Cp932Length(const CString& utf8);
