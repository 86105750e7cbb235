/*
 * Formats and parses numbers independently of the user's locale, and converts text between UTF-8
 * and code points. DecodeUtf8 is the one place that judges whether bytes are well formed;
 * ValidUtf8 and Cp932Length build on it and so treat broken input alike.
 */
#include "platform/Text.h"

#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <vector>

namespace {
// Made once and kept for the life of the process, as each formatting and parsing call uses it.
locale_t CLocale() {
  static locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return loc;
}
}  // namespace

CString FormatC(const char* fmt, ...) {
  // uselocale affects the calling thread only; the old locale has to be put back before returning.
  locale_t old = uselocale(CLocale());
  va_list ap;
  va_start(ap, fmt);
  char small[256];
  va_list ap2;
  // The first vsnprintf uses up ap, so a second run needs its own copy.
  va_copy(ap2, ap);
  int n = std::vsnprintf(small, sizeof small, fmt, ap);
  va_end(ap);
  CString out;
  // n excludes the terminator: 255 characters still fit in small, 256 take the second run with 257
  // bytes. A negative n, an error, gives an empty string.
  if (n >= 0 && n < int(sizeof small)) {
    out.assign(small, std::size_t(n));
  } else if (n >= 0) {
    std::vector<char> big(std::size_t(n) + 1);
    std::vsnprintf(big.data(), big.size(), fmt, ap2);
    out.assign(big.data(), std::size_t(n));
  }
  va_end(ap2);
  uselocale(old);
  return out;
}

double StrtodC(const char* text, char** end) { return strtod_l(text, end, CLocale()); }

std::u32string DecodeUtf8(const CString& s) {
  std::u32string out;
  out.reserve(s.size());
  const std::size_t n = s.size();
  for (std::size_t i = 0; i < n;) {
    const unsigned char b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
      out.push_back(b);
      ++i;
      continue;
    }
    // Lead byte: the number of continuation bytes and the range the first of them must lie in
    // (which excludes overlong forms, surrogates and code points beyond U+10FFFF).
    int need = 0;
    char32_t cp = 0;
    unsigned char lo = 0x80, hi = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
      need = 1, cp = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
      need = 2, cp = b & 0x0F;
      if (b == 0xE0) lo = 0xA0;
      if (b == 0xED) hi = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      need = 3, cp = b & 0x07;
      if (b == 0xF0) lo = 0x90;
      if (b == 0xF4) hi = 0x8F;
    } else {
      out.push_back(kReplacementChar);
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    bool ok = true;
    for (int k = 0; k < need; ++k, ++j) {
      const unsigned char c = j < n ? static_cast<unsigned char>(s[j]) : 0;
      if (j >= n || c < lo || c > hi) {
        ok = false;
        break;
      }
      // Each continuation byte adds six bits: E3 81 82 goes 0x3, 0xC1, 0x3042.
      cp = (cp << 6) | (c & 0x3F);
      // The narrowed range holds for the first continuation byte only.
      lo = 0x80, hi = 0xBF;
    }
    // A broken sequence gives one replacement for the bytes that began it; the byte that broke
    // it starts afresh.
    out.push_back(ok ? cp : kReplacementChar);
    // j stands on the first byte not accepted, so E3 41 gives one replacement and then "A". It is
    // at least i + 1, so the loop always advances.
    i = j;
  }
  return out;
}

// Nothing is checked here: the input must hold valid code points, as DecodeUtf8 delivers them.
CString EncodeUtf8(const std::u32string& text) {
  CString out;
  out.reserve(text.size());
  for (char32_t c : text) {
    if (c < 0x80) {
      out.push_back(char(c));
    } else if (c < 0x800) {
      out.push_back(char(0xC0 | (c >> 6)));
      out.push_back(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(char(0xE0 | (c >> 12)));
      out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(char(0x80 | (c & 0x3F)));
    } else {
      out.push_back(char(0xF0 | (c >> 18)));
      out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(char(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

CString ValidUtf8(const CString& s) {
  bool ascii = true;
  for (char c : s) ascii &= static_cast<unsigned char>(c) < 0x80;
  if (ascii) return s;
  // Valid text survives the round trip byte for byte, because the decoder accepts only the
  // shortest forms, which the encoder writes.
  return EncodeUtf8(DecodeUtf8(s));
}

int Cp932Length(const CString& s) {
  int n = 0;
  for (char32_t cp : DecodeUtf8(s)) n += Cp932CharLength(cp);
  return n;
}
