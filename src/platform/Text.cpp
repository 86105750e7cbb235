#include "platform/Text.h"

#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <vector>

namespace {
locale_t CLocale() {
  static locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return loc;
}
}  // namespace

CString FormatC(const char* fmt, ...) {
  locale_t old = uselocale(CLocale());
  va_list ap;
  va_start(ap, fmt);
  char small[256];
  va_list ap2;
  va_copy(ap2, ap);
  int n = std::vsnprintf(small, sizeof small, fmt, ap);
  va_end(ap);
  CString out;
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

int Cp932Length(const CString& s) {
  int n = 0;
  for (std::size_t i = 0; i < s.size();) {
    unsigned char b = static_cast<unsigned char>(s[i]);
    std::size_t len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 1;
    if (i + len > s.size()) len = s.size() - i;
    if (len == 1) {
      n += (b < 0x80) ? 1 : 2;
    } else {
      char32_t cp = b & (0x7F >> len);
      for (std::size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
      n += (cp >= 0xFF61 && cp <= 0xFF9F) ? 1 : 2;
    }
    i += len;
  }
  return n;
}
