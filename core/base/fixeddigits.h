#pragma once
// The digits of fixed-point texts written without printf: what the texts of numbers for people
// (numtext) and the exact texts of files (exactformat) share, free of either.

#include <array>
#include <cstddef>
#include <cstdint>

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

/// Writes v with `decimals` decimals (0 to 9) and `separator` before them to `out`, at most
/// kFixedLength characters, and returns the end of the text: the text printf's "%.*Lf" gives,
/// rounded half to even on the exact binary value. Only for |v| below 0.999 * 10^(10 - decimals)
/// and an x87 extended real; returns nullptr and writes nothing for any other value (larger,
/// infinite, NaN), count of decimals or format of long double.
char* writeFixedExtended(char* out, long double v, int decimals, char separator);

}  // namespace statorium
