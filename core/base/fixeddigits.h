#pragma once
// The digits of fixed-point texts written without printf: what the texts of numbers for people
// (numtext) and the exact texts of files (exactformat) share, free of either.

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace statorium {

using u128 = unsigned __int128;

/// The longest fixed-point text written here: a double or an extended real below the bounds
/// below, with 0 to 9 decimals.
constexpr size_t kFixedLength = 24;

/// 10^k for k = 0..38, all exact in 128 bits.
inline constexpr std::array<u128, 39> kPow10 = [] {
  std::array<u128, 39> t{};
  t[0] = 1;
  for (size_t k = 1; k < t.size(); ++k) t[k] = t[k - 1] * 10;
  return t;
}();

/// Writes the last `count` decimal digits of v before `end`, leading zeros included.
inline void writeDigits(char* end, uint64_t v, int count) {
  for (int k = 0; k < count; ++k) {
    *--end = static_cast<char>('0' + v % 10);
    v /= 10;
  }
}

/// m * 10^D / 2^shift (shift >= 1, D <= 9) rounded to the nearest integer, ties to even, as
/// printf rounds the exact binary value; 0 where less than half a unit is left.
template <int D>
inline uint64_t scaledRounded(uint64_t m, int shift) {
  if (m == 0 || shift >= 128) return 0;
  // m * 10^D < 2^94, so the product and its rounding stay in 128 bits.
  const u128 n = static_cast<u128>(m) * static_cast<uint64_t>(kPow10[D]);
  u128 q = n >> shift;
  const u128 rest = n & ((static_cast<u128>(1) << shift) - 1);
  const u128 half = static_cast<u128>(1) << (shift - 1);
  if (rest > half || (rest == half && (q & 1) != 0)) ++q;
  return static_cast<uint64_t>(q);
}

/// Writes scaled / 10^D with D decimals after `separator` to `out`, a minus sign first when
/// `negative` and the text is not all zeros; returns the end of the text.
template <int D>
inline char* writeScaled(char* out, uint64_t scaled, bool negative, char separator) {
  constexpr uint64_t kUnit = static_cast<uint64_t>(kPow10[D]);
  if (negative && scaled != 0) *out++ = '-';
  const uint64_t whole = scaled / kUnit;
  int digits = 1;
  for (uint64_t w = whole; w >= 10; w /= 10) ++digits;
  writeDigits(out + digits, whole, digits);
  out += digits;
  if constexpr (D > 0) {
    *out++ = separator;
    writeDigits(out + D, scaled % kUnit, D);
    out += D;
  }
  return out;
}

/// Calls f(std::integral_constant<int, D>()) with D = decimals for 0 <= decimals <= 8 and D = 9
/// for any other count, so that a writer made for each count divides by a constant 10^D.
template <class F>
inline auto withDecimals(int decimals, F f) {
  switch (decimals) {
    case 0:
      return f(std::integral_constant<int, 0>());
    case 1:
      return f(std::integral_constant<int, 1>());
    case 2:
      return f(std::integral_constant<int, 2>());
    case 3:
      return f(std::integral_constant<int, 3>());
    case 4:
      return f(std::integral_constant<int, 4>());
    case 5:
      return f(std::integral_constant<int, 5>());
    case 6:
      return f(std::integral_constant<int, 6>());
    case 7:
      return f(std::integral_constant<int, 7>());
    case 8:
      return f(std::integral_constant<int, 8>());
    default:
      return f(std::integral_constant<int, 9>());
  }
}

/// Writes v with `decimals` decimals (0 to 9) and `separator` before them to `out`, at most
/// kFixedLength characters, and returns the end of the text: the text printf's "%.*Lf" gives,
/// rounded half to even on the exact binary value. Only for |v| below 0.999 * 10^(10 - decimals)
/// and an x87 extended real; returns nullptr and writes nothing for any other value (larger,
/// infinite, NaN), count of decimals or format of long double.
char* writeFixedExtended(char* out, long double v, int decimals, char separator);

}  // namespace statorium
