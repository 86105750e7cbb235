#include "doc/GridText.h"

#include <bit>
#include <cfloat>
#include <charconv>
#include <cstring>
#include <limits>
#include <system_error>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The shortcut below relies on one IEEE double rounding per operation.
#if !defined(FLT_EVAL_METHOD) || FLT_EVAL_METHOD != 0
#error "double arithmetic must round to double (no extended precision)"
#endif

namespace {

inline bool IsSeparator(unsigned char c) { return c == ',' || c == ' ' || c == '\n'; }
inline bool IsDigit(unsigned char c) { return unsigned(c - '0') < 10u; }
// White space of the "C" locale.
inline bool IsSpace(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Exponent digits saturate here: with at most 127 mantissa digits any larger exponent gives
// the same infinity or zero.
constexpr int kExponentCap = 100000000;

struct Number {
  const char* end = nullptr;        // one past the number; the start when there is none
  const char* mantBegin = nullptr;  // digits and '.'
  const char* mantEnd = nullptr;
  const char* expBegin = nullptr;   // optional sign and digits after the exponent letter
  const char* expEnd = nullptr;     // equal to expBegin when there is no exponent
  bool neg = false;
  bool any = false;                 // at least one mantissa digit
  std::uint64_t w = 0;              // the mantissa digits as an integer, when sig <= 19
  int sig = 0;                      // mantissa digits from the first non-zero one
  int fracDigits = 0;               // digits after the '.'
  int exp = 0;                      // the exponent, saturated at +-kExponentCap
};

// Reads the longest number at [p, end). Within a grid text the range runs on past the value's
// separator, so there the white space skipped before the number leaves out the blank and the
// line feed: a value text never holds them.
template <bool kInGrid>
inline Number Scan(const char* p, const char* end) {
  Number n;
  n.end = p;
  if constexpr (kInGrid) {
    while (p < end && unsigned(static_cast<unsigned char>(*p) - '\t') <= unsigned('\r' - '\t') &&
           *p != '\n')
      ++p;
  } else {
    while (p < end && IsSpace(static_cast<unsigned char>(*p))) ++p;
  }
  if (p < end && (*p == '+' || *p == '-')) {
    n.neg = *p == '-';
    ++p;
  }
  n.mantBegin = p;
  while (p < end && IsDigit(static_cast<unsigned char>(*p))) {
    unsigned d = unsigned(*p - '0');
    if (n.sig != 0 || d != 0) {
      if (n.sig < 19) n.w = n.w * 10 + d;
      ++n.sig;
    }
    n.any = true;
    ++p;
  }
  if (p < end && *p == '.') {
    ++p;
    while (p < end && IsDigit(static_cast<unsigned char>(*p))) {
      unsigned d = unsigned(*p - '0');
      if (n.sig != 0 || d != 0) {
        if (n.sig < 19) n.w = n.w * 10 + d;
        ++n.sig;
      }
      ++n.fracDigits;
      n.any = true;
      ++p;
    }
  }
  if (!n.any) return n;  // no number: end stays at the start
  n.mantEnd = p;
  n.expBegin = n.expEnd = p;
  if (p < end && (*p == 'e' || *p == 'E' || *p == 'd' || *p == 'D')) {
    const char* q = p + 1;
    bool eneg = false;
    if (q < end && (*q == '+' || *q == '-')) {
      eneg = *q == '-';
      ++q;
    }
    if (q < end && IsDigit(static_cast<unsigned char>(*q))) {
      n.expBegin = p + 1;
      int e = 0;
      while (q < end && IsDigit(static_cast<unsigned char>(*q))) {
        if (e < kExponentCap) e = e * 10 + (*q - '0');
        ++q;
      }
      if (e > kExponentCap) e = kExponentCap;
      n.exp = eneg ? -e : e;
      n.expEnd = p = q;
    }
  }
  n.end = p;
  return n;
}

// Through std::from_chars on a normalised copy: '+' dropped, 'e' for the exponent letter.
double ConvertFromChars(const Number& n) {
  char buf[kGridValueTextMax + 8];
  std::size_t k = 0;
  if (n.neg) buf[k++] = '-';
  std::size_t m = std::size_t(n.mantEnd - n.mantBegin);
  std::memcpy(buf + k, n.mantBegin, m);
  k += m;
  if (n.expEnd != n.expBegin) {
    buf[k++] = 'e';
    std::size_t x = std::size_t(n.expEnd - n.expBegin);
    std::memcpy(buf + k, n.expBegin, x);
    k += x;
  }
  double v = 0.0;
  std::from_chars_result r = std::from_chars(buf, buf + k, v, std::chars_format::general);
  if (r.ec == std::errc::result_out_of_range) {
    // The rounded result is an infinity or zero; the decimal magnitude says which.
    long long magnitude = (long long)n.sig + n.exp - n.fracDigits;
    v = magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    if (n.neg) v = -v;
  } else if (r.ec != std::errc()) {
    v = 0.0;
  }
  return v;
}

constexpr double kPow10[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                               1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                               1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

inline double Convert(const Number& n) {
  if (!n.any) return 0.0;
  if (n.sig == 0) return n.neg ? -0.0 : 0.0;
  // Exact shortcut: a mantissa of at most 53 bits and a power of ten that is itself exact give
  // the correctly rounded result in one multiplication or division.
  if (n.sig <= 19 && n.w <= (std::uint64_t(1) << 53)) {
    int e10 = n.exp - n.fracDigits;
    if (e10 >= -22 && e10 <= 22) {
      double d = double(n.w);
      d = e10 < 0 ? d / kPow10[-e10] : d * kPow10[e10];
      return n.neg ? -d : d;
    }
  }
  return ConvertFromChars(n);
}

constexpr std::uint64_t kPow10Int[9] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000,
                                        100000000};

// The value of k digits (0 to 8) in the 8 bytes at s, the first the most significant
// (little-endian byte order).
inline std::uint64_t DigitsValue(const char* s, unsigned k) {
  std::uint64_t word;
  std::memcpy(&word, s, 8);
  if (k == 0) return 0;
  std::uint64_t d = (word - 0x3030303030303030ull) << (8 * (8 - k));
  d = d * 10 + (d >> 8);
  return (((d & 0x000000FF000000FFull) * (100 + (1000000ull << 32))) +
          (((d >> 16) & 0x000000FF000000FFull) * (1 + (10000ull << 32)))) >>
         32;
}

// The usual value of a grid file, converted in one go: optional sign, at most 19 digits with
// an optional '.', followed at once by a separator, and exact by the shortcut's rule. Anything
// else (exponent, white space, trailing text, the 127-byte cut, more digits) returns false
// and is left to Scan and Convert, which give the same result for what is accepted here.
inline bool PlainValueBytewise(const char* p, const char* limit, double* pValue, const char** pEnd) {
  const char* s = p;
  bool neg = false;
  if (s < limit && (*s == '-' || *s == '+')) {
    neg = *s == '-';
    ++s;
  }
  const char* first = s;
  std::uint64_t w = 0;
  while (s < limit && IsDigit(static_cast<unsigned char>(*s))) {
    w = w * 10 + unsigned(*s - '0');
    ++s;
  }
  std::size_t digits = std::size_t(s - first);
  std::size_t frac = 0;
  if (s < limit && *s == '.') {
    const char* f = ++s;
    while (s < limit && IsDigit(static_cast<unsigned char>(*s))) {
      w = w * 10 + unsigned(*s - '0');
      ++s;
    }
    frac = std::size_t(s - f);
    digits += frac;
  }
  if (digits == 0 || digits > 19 || frac > 22 || w > (std::uint64_t(1) << 53)) return false;
  if (s == limit || !IsSeparator(static_cast<unsigned char>(*s))) return false;
  double d = double(w);
  if (frac != 0) d /= kPow10[frac];
  *pValue = neg ? -d : d;
  *pEnd = s;
  return true;
}

// The leading digits among the 8 bytes at s: returns how many there are (8 when all are) and
// stores their value. Eight bytes at s must be readable.
inline unsigned LeadingDigits8(const char* s, std::uint64_t* pValue) {
  std::uint64_t word;
  std::memcpy(&word, s, 8);
  // High bit of each byte that is not a digit; bytes below the first such byte are exact, so
  // the lowest flag marks the first non-digit.
  std::uint64_t flags = ((word + 0x4646464646464646ull) | (word - 0x3030303030303030ull)) &
                        0x8080808080808080ull;
  unsigned k = flags ? unsigned(std::countr_zero(flags)) / 8 : 8;
  *pValue = DigitsValue(s, k);
  return k;
}

// PlainValueBytewise with the digits taken eight bytes at a time, when there is room to read.
inline bool PlainValue(const char* p, const char* limit, double* pValue, const char** pEnd) {
  if (std::endian::native != std::endian::little || limit - p < 18)
    return PlainValueBytewise(p, limit, pValue, pEnd);
  const char* s = p;
  bool neg = *s == '-';
  s += (neg || *s == '+') ? 1 : 0;
  std::uint64_t ip, fp = 0;
  unsigned ki = LeadingDigits8(s, &ip);
  if (ki == 8) return PlainValueBytewise(p, limit, pValue, pEnd);
  s += ki;
  unsigned kf = 0;
  if (*s == '.') {
    ++s;
    kf = LeadingDigits8(s, &fp);
    if (kf == 8) return PlainValueBytewise(p, limit, pValue, pEnd);
    s += kf;
  }
  if (ki + kf == 0 || !IsSeparator(static_cast<unsigned char>(*s))) return false;
  // At most 14 digits: exact in a double.
  double d = double(ip * kPow10Int[kf] + fp);
  if (kf != 0) d /= kPow10[kf];
  *pValue = neg ? -d : d;
  *pEnd = s;
  return true;
}

#if defined(__SSE2__)
// PlainValue for a value whose text and separator lie in the 16 bytes at p, classified all at
// once: the position of the separator, and so of the next value, is known before the digits
// are converted. 24 bytes at p must be readable. Returns false when the text is not of the
// plain form; then PlainValue decides.
inline bool PlainValue16(const char* p, double* pValue, const char** pEnd) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i sep = _mm_or_si128(
      _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(' ')), _mm_cmpeq_epi8(v, _mm_set1_epi8(','))),
      _mm_cmpeq_epi8(v, _mm_set1_epi8('\n')));
  unsigned sepBits = unsigned(_mm_movemask_epi8(sep));
  if (sepBits == 0) return false;
  unsigned end = unsigned(std::countr_zero(sepBits));
  unsigned body = (1u << end) - 1;
  const __m128i digit = _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8('0' - 1)),
                                      _mm_cmplt_epi8(v, _mm_set1_epi8('9' + 1)));
  unsigned digitBits = unsigned(_mm_movemask_epi8(digit)) & body;
  unsigned dotBits = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8('.')))) & body;
  bool neg = *p == '-';
  unsigned signLen = (neg || *p == '+') ? 1 : 0;
  // Sign, digits and at most one '.', nothing else, and at least one digit.
  if ((dotBits & (dotBits - 1)) != 0 || digitBits == 0) return false;
  if ((digitBits | dotBits | signLen) != body) return false;
  unsigned dot = dotBits ? unsigned(std::countr_zero(dotBits)) : end;
  unsigned ki = dot - signLen;
  unsigned kf = dotBits ? end - dot - 1 : 0;
  if (ki > 8 || kf > 8) return false;
  // At most 15 digits: exact in a double.
  std::uint64_t w = DigitsValue(p + signLen, ki) * kPow10Int[kf];
  if (kf != 0) w += DigitsValue(p + dot + 1, kf);
  double d = double(w);
  if (kf != 0) d /= kPow10[kf];
  // The sign bit set without a branch: signs of neighbouring values follow no pattern.
  *pValue = std::bit_cast<double>(std::bit_cast<std::uint64_t>(d) | (std::uint64_t(neg) << 63));
  *pEnd = p + end;
  return true;
}
#endif

// Bits set in x; std::popcount becomes a library call without the POPCNT instruction.
inline std::uint64_t CountBits(std::uint64_t x) {
  x = x - ((x >> 1) & 0x5555555555555555ull);
  x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
  x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Full;
  return (x * 0x0101010101010101ull) >> 56;
}

// Bit masks of the 64 bytes at p: separators, blanks, line feeds.
struct Masks {
  std::uint64_t sep, blank, lf;
};

inline Masks BlockMasks(const char* p) {
  Masks m{0, 0, 0};
#if defined(__SSE2__)
  const __m128i blank = _mm_set1_epi8(' ');
  const __m128i comma = _mm_set1_epi8(',');
  const __m128i lf = _mm_set1_epi8('\n');
  for (int i = 0; i < 4; ++i) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
    __m128i b = _mm_cmpeq_epi8(v, blank);
    __m128i l = _mm_cmpeq_epi8(v, lf);
    __m128i s = _mm_or_si128(_mm_or_si128(b, l), _mm_cmpeq_epi8(v, comma));
    m.sep |= std::uint64_t(std::uint32_t(_mm_movemask_epi8(s))) << (16 * i);
    m.blank |= std::uint64_t(std::uint32_t(_mm_movemask_epi8(b))) << (16 * i);
    m.lf |= std::uint64_t(std::uint32_t(_mm_movemask_epi8(l))) << (16 * i);
  }
#else
  for (int i = 0; i < 64; ++i) {
    unsigned char c = static_cast<unsigned char>(p[i]);
    std::uint64_t bit = std::uint64_t(1) << i;
    if (IsSeparator(c)) m.sep |= bit;
    if (c == ' ') m.blank |= bit;
    if (c == '\n') m.lf |= bit;
  }
#endif
  return m;
}

}  // namespace

std::size_t GridTextLength(const char* text, std::size_t len) noexcept {
  if (len == 0) return 0;
  const void* nul = std::memchr(text, '\0', len);
  return nul ? std::size_t(static_cast<const char*>(nul) - text) : len;
}

GridExtent GridScanExtent(const char* text, std::size_t len) noexcept {
  std::uint64_t rows = 0, cols = 0, cur = 0;
  // A blank ends a value unless the byte before it is a separator; the start of the text
  // counts as one, so that leading blanks are skipped.
  std::uint64_t carry = 1;
  auto block = [&](const Masks& m) {
    std::uint64_t prevSep = (m.sep << 1) | carry;
    carry = m.sep >> 63;
    std::uint64_t ends = (m.sep & ~m.blank) | (m.blank & ~prevSep);
    std::uint64_t lf = m.lf;
    while (lf) {
      std::uint64_t bit = lf & (~lf + 1);
      std::uint64_t upTo = bit | (bit - 1);
      cur += CountBits(ends & upTo);
      ++rows;
      if (cur > cols) cols = cur;
      cur = 0;
      ends &= ~upTo;
      lf &= lf - 1;
    }
    cur += CountBits(ends);
  };
  std::size_t i = 0;
  for (; i + 64 <= len; i += 64) block(BlockMasks(text + i));
  if (i < len) {
    char tail[64] = {};  // NUL bytes are no separators
    std::memcpy(tail, text + i, len - i);
    block(BlockMasks(tail));
  }
  // Values after the last line feed belong to no line.
  return GridExtent{rows, cols};
}

GridExtent GridScanExtentStepwise(const char* text, std::size_t len) noexcept {
  GridExtent ext;
  std::uint64_t cur = 0;
  const char* p = text;
  const char* end = text + len;
  while (true) {
    while (p < end && *p == ' ') ++p;
    const char* q = p;
    while (q < end && !IsSeparator(static_cast<unsigned char>(*q))) ++q;
    if (q == end) break;
    ++cur;
    if (*q == '\n') {
      ++ext.rows;
      if (cur > ext.cols) ext.cols = cur;
      cur = 0;
    }
    p = q + 1;
    if (p == end) break;
  }
  return ext;
}

GridExtent GridFillCells(const char* text, std::size_t len, double* cells, std::uint64_t rows,
                         std::uint64_t cols) noexcept {
  GridExtent walked;
  const char* p = text;
  const char* end = text + len;
  std::uint64_t r = 0, c = 0;
  double* row = cells;
  while (true) {
    while (p < end && *p == ' ') ++p;
    const char* limit = std::size_t(end - p) > kGridValueTextMax ? p + kGridValueTextMax : end;
    double v;
    const char* q;
#if defined(__SSE2__)
    bool plain = limit - p >= 24 ? PlainValue16(p, &v, &q) || PlainValue(p, limit, &v, &q)
                                 : PlainValue(p, limit, &v, &q);
#else
    bool plain = PlainValue(p, limit, &v, &q);
#endif
    if (!plain) {
      Number n = Scan<true>(p, limit);
      // The number never holds a separator, so the separator lies at or after its end.
      q = n.end;
      while (q < end && !IsSeparator(static_cast<unsigned char>(*q))) ++q;
      if (q == end) break;  // no separator: after the last line feed
      v = Convert(n);
    }
    if (r < rows && c < cols) row[c] = v;
    ++c;
    if (*q == '\n') {
      if (r < rows) {
        for (std::uint64_t k = c; k < cols; ++k) row[k] = 0.0;
        row += cols;
      }
      ++r;
      if (c > walked.cols) walked.cols = c;
      c = 0;
    }
    p = q + 1;
    if (p == end) break;
  }
  walked.rows = r;
  // Rows the walk did not reach (none, when rows and cols come from the same text).
  for (; r < rows; ++r) {
    for (std::uint64_t k = c; k < cols; ++k) row[k] = 0.0;
    row += cols;
    c = 0;
  }
  return walked;
}

double GridParseValue(const char* text, std::size_t len, std::size_t* pUsed) noexcept {
  if (len > kGridValueTextMax) len = kGridValueTextMax;
  Number n = Scan<false>(text, text + len);
  if (pUsed) *pUsed = std::size_t(n.end - text);
  return Convert(n);
}

double GridParseValueFromChars(const char* text, std::size_t len) noexcept {
  if (len > kGridValueTextMax) len = kGridValueTextMax;
  Number n = Scan<false>(text, text + len);
  if (!n.any) return 0.0;
  return ConvertFromChars(n);
}
