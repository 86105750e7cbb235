// The one conversion of a double to an integer, and integer sums that wrap like the
// platform's 32-bit integers.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// Truncates toward zero; NaN gives 0; values beyond the 32-bit range saturate.
constexpr std::int32_t TruncToInt(double v) noexcept {
  if (v != v) return 0;
  if (v >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
  if (v <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(v);
}

// Table index: truncated as above, then clamped to [0, size - 1].
constexpr int TableIndex(double v, int size) noexcept {
  std::int32_t i = TruncToInt(v);
  if (i < 0) return 0;
  if (i > size - 1) return size - 1;
  return i;
}

// 32-bit two's-complement arithmetic without undefined behaviour.
constexpr std::int32_t WrapAdd(std::int32_t a, std::int32_t b) noexcept {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
constexpr std::int32_t WrapSub(std::int32_t a, std::int32_t b) noexcept {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
constexpr std::int32_t WrapMul(std::int32_t a, std::int32_t b) noexcept {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}
constexpr std::int32_t WrapNeg(std::int32_t a) noexcept { return WrapSub(0, a); }
// Integer division truncating toward zero; INT_MIN / -1 wraps to INT_MIN, x / 0 gives 0.
constexpr std::int32_t WrapDiv(std::int32_t a, std::int32_t b) noexcept {
  if (b == 0) return 0;
  if (b == -1) return WrapNeg(a);
  return a / b;
}
