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
  switch (decimals) {
    case 0:
      return writeFixedExtendedDecimals<0>(out, v, separator);
    case 1:
      return writeFixedExtendedDecimals<1>(out, v, separator);
    case 2:
      return writeFixedExtendedDecimals<2>(out, v, separator);
    case 3:
      return writeFixedExtendedDecimals<3>(out, v, separator);
    case 4:
      return writeFixedExtendedDecimals<4>(out, v, separator);
    case 5:
      return writeFixedExtendedDecimals<5>(out, v, separator);
    case 6:
      return writeFixedExtendedDecimals<6>(out, v, separator);
    case 7:
      return writeFixedExtendedDecimals<7>(out, v, separator);
    case 8:
      return writeFixedExtendedDecimals<8>(out, v, separator);
    case 9:
      return writeFixedExtendedDecimals<9>(out, v, separator);
    default:
      return nullptr;
  }
}

}  // namespace statorium
