#include "core/base/fixeddigits.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace statorium {

namespace {

// writeFixedExtended for a given number of decimals.
template <int D>
char* writeFixedExtendedDecimals(char* out, long double v, char separator) {
  // Below this bound formatFixed prints "%.*Lf" (ten significant digits reach every decimal).
  constexpr long double kBound = 0.999L * static_cast<long double>(kPow10[10 - D]);
  if constexpr (std::numeric_limits<long double>::digits != 64 ||
                std::numeric_limits<long double>::max_exponent != 16384 ||
                std::endian::native != std::endian::little)
    return nullptr;
  if (!(std::fabs(v) < kBound)) return nullptr;  // NaN too
  unsigned char raw[sizeof(long double)];
  std::memcpy(raw, &v, sizeof raw);
  uint64_t m;
  uint16_t signExp;
  std::memcpy(&m, raw, 8);
  std::memcpy(&signExp, raw + 8, 2);
  const int biased = signExp & 0x7FFF;
  // A pattern without the integer bit that is not a denormal: not a value printf knows alike.
  if (biased != 0 && (m >> 63) == 0) return nullptr;
  // |v| = m * 2^-shift; below the bound shift is above 30.
  const int shift = (biased == 0 ? 16382 : 16383 - biased) + 63;
  return writeScaled<D>(out, scaledRounded<D>(m, shift), std::signbit(v), separator);
}

}  // namespace

char* writeFixedExtended(char* out, long double v, int decimals, char separator) {
  if (decimals < 0 || decimals > 9) return nullptr;
  return withDecimals(decimals, [&](auto d) {
    return writeFixedExtendedDecimals<decltype(d)::value>(out, v, separator);
  });
}

}  // namespace statorium
