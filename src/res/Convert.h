// The one conversion of a double to an integer, and an integer type whose sums wrap like the
// platform's 32-bit integers.
#pragma once

#include <cmath>
#include <concepts>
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

// A 32-bit integer whose +, - and * wrap like the platform's 32-bit integers (two's
// complement, without undefined behaviour) and whose / truncates toward zero, x / 0 giving 0
// and INT_MIN / -1 wrapping to INT_MIN. It mixes with int; with a double it is its value.
class WrapInt;
template <class T>
concept WrapOperand = std::same_as<T, WrapInt> || std::same_as<T, std::int32_t>;
template <class A, class B>
concept WrapOperands = WrapOperand<A> && WrapOperand<B> &&
                       (std::same_as<A, WrapInt> || std::same_as<B, WrapInt>);

class WrapInt {
 public:
  constexpr WrapInt() = default;
  template <std::same_as<std::int32_t> T>
  constexpr WrapInt(T v) noexcept : m_v(v) {}
  constexpr operator std::int32_t() const noexcept { return m_v; }

  friend constexpr WrapInt operator-(WrapInt a) noexcept { return WrapInt(0) - a; }
  template <class A, class B>
    requires WrapOperands<A, B>
  friend constexpr WrapInt operator+(A a, B b) noexcept {
    return From(U(a) + U(b));
  }
  template <class A, class B>
    requires WrapOperands<A, B>
  friend constexpr WrapInt operator-(A a, B b) noexcept {
    return From(U(a) - U(b));
  }
  template <class A, class B>
    requires WrapOperands<A, B>
  friend constexpr WrapInt operator*(A a, B b) noexcept {
    return From(U(a) * U(b));
  }
  template <class A, class B>
    requires WrapOperands<A, B>
  friend constexpr WrapInt operator/(A a, B b) noexcept {
    const std::int32_t x = a, y = b;
    if (y == 0) return WrapInt(0);
    if (y == -1) return -WrapInt(x);
    return WrapInt(x / y);
  }

 private:
  static constexpr std::uint32_t U(std::int32_t v) noexcept { return std::uint32_t(v); }
  static constexpr WrapInt From(std::uint32_t v) noexcept { return WrapInt(std::int32_t(v)); }

  std::int32_t m_v = 0;
};

// TruncToInt as a wrapping integer, for the page arithmetic of the view.
constexpr WrapInt Trunc(double v) noexcept { return WrapInt(TruncToInt(v)); }
