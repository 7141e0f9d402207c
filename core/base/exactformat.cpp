#include "core/base/exactformat.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "core/base/fixeddigits.h"
#include "core/base/numtext.h"

namespace statorium {

namespace {


// An unsigned integer of up to 192 bits as three 64-bit limbs, low first, with two zero limbs
// above so that a window of 64 bits may start anywhere below bit 192.
struct Wide {
  uint64_t limb[5] = {0, 0, 0, 0, 0};

  // m * p.
  Wide(uint64_t m, u128 p) {
    const u128 low = static_cast<u128>(m) * static_cast<uint64_t>(p);
    const u128 high = static_cast<u128>(m) * static_cast<uint64_t>(p >> 64) + (low >> 64);
    limb[0] = static_cast<uint64_t>(low);
    limb[1] = static_cast<uint64_t>(high);
    limb[2] = static_cast<uint64_t>(high >> 64);
  }

  // Bits [pos, pos + 64).
  uint64_t bits64(int pos) const {
    const int i = pos / 64, off = pos % 64;
    if (i >= 4) return 0;
    return off == 0 ? limb[i] : (limb[i] >> off) | (limb[i + 1] << (64 - off));
  }
  bool bit(int pos) const { return pos < 256 && ((limb[pos / 64] >> (pos % 64)) & 1) != 0; }
  // Whether any bit at or above pos is set.
  bool anyFrom(int pos) const {
    const int i = pos / 64, off = pos % 64;
    if (i >= 5) return false;
    if ((limb[i] >> off) != 0) return true;
    for (int k = i + 1; k < 5; ++k)
      if (limb[k] != 0) return true;
    return false;
  }
  // Whether any bit below pos is set.
  bool anyBelow(int pos) const {
    const int i = pos / 64, off = pos % 64;
    for (int k = 0; k < i && k < 5; ++k)
      if (limb[k] != 0) return true;
    return i < 5 && off > 0 && (limb[i] & ((uint64_t{1} << off) - 1)) != 0;
  }
};

// Writes the `count` decimal digits of v (leading zeros included) ending before `end`.

// The digits of |v| rounded to 15 significant digits as q (10^14 <= q < 10^15) and the decimal
// exponent of the first, as printf's "%.14Le" finds them; false outside 1e-24 <= |v| < 1e15 or
// for a value that is not a normal extended real.
bool fileFieldDigits(long double v, uint64_t& q, int& exponent) {
  // The bits are read as the x87 80-bit format; another long double takes the printf way.
  if constexpr (std::numeric_limits<long double>::digits != 64 ||
                std::numeric_limits<long double>::max_exponent != 16384 ||
                std::endian::native != std::endian::little)
    return false;
  unsigned char raw[sizeof(long double)];
  std::memcpy(raw, &v, sizeof raw);
  uint64_t m;
  uint16_t signExp;
  std::memcpy(&m, raw, 8);
  std::memcpy(&signExp, raw + 8, 2);
  const int biased = signExp & 0x7FFF;
  if (biased == 0 || biased == 0x7FFF || (m >> 63) == 0) return false;
  // |v| = m * 2^e2, 2^k <= |v| < 2^(k + 1).
  const int e2 = biased - 16383 - 63;
  const int k = e2 + 63;
  if (e2 >= 0) return false;
  const int shift = -e2;
  int e10 = static_cast<int>(std::floor(k * 0.30102999566398119521));
  for (int attempt = 0; attempt < 4; ++attempt) {
    const int s = 14 - e10;
    if (s < 0 || s >= static_cast<int>(kPow10.size())) return false;
    // |v| * 10^s = m * 10^s / 2^shift: its integer part must have 15 digits.
    if (s <= 19 && shift < 128) {
      // The common case: the product fits in 128 bits.
      const u128 n = static_cast<u128>(m) * static_cast<uint64_t>(kPow10[static_cast<size_t>(s)]);
      const u128 whole = n >> shift;
      if (whole >= 1000000000000000ULL) {
        ++e10;
        continue;
      }
      uint64_t digits = static_cast<uint64_t>(whole);
      if (digits < 100000000000000ULL) {
        --e10;
        continue;
      }
      const u128 rest = n & ((static_cast<u128>(1) << shift) - 1);
      const u128 half = static_cast<u128>(1) << (shift - 1);
      if (rest > half || (rest == half && (digits & 1) != 0)) ++digits;
      if (digits == 1000000000000000ULL) {
        digits = 100000000000000ULL;
        ++e10;
      }
      q = digits;
      exponent = e10;
      return true;
    }
    const Wide n(m, kPow10[static_cast<size_t>(s)]);
    if (n.anyFrom(shift + 64)) {
      ++e10;
      continue;
    }
    uint64_t digits = n.bits64(shift);
    if (digits >= 1000000000000000ULL) {
      ++e10;
      continue;
    }
    if (digits < 100000000000000ULL) {
      --e10;
      continue;
    }
    // Round to nearest, a tie to the even neighbour.
    if (n.bit(shift - 1) && ((digits & 1) != 0 || n.anyBelow(shift - 1))) ++digits;
    if (digits == 1000000000000000ULL) {
      digits = 100000000000000ULL;
      ++e10;
    }
    q = digits;
    exponent = e10;
    return true;
  }
  return false;
}

}  // namespace

void writeFileField(long double v, char* out) {
  if (v == 0) {
    std::memcpy(out, " 0.00000000000000E+0000", kFileFieldLength);
    return;
  }
  uint64_t q;
  int e;
  if (!fileFieldDigits(v, q, e)) {
    const std::string s = formatFileField(v);
    std::memcpy(out, s.data(), kFileFieldLength);
    return;
  }
  out[0] = std::signbit(v) ? '-' : ' ';
  writeDigits(out + 17, q % 100000000000000ULL, 14);
  out[1] = static_cast<char>('0' + q / 100000000000000ULL);
  out[2] = '.';
  out[17] = 'E';
  out[18] = e < 0 ? '-' : '+';
  writeDigits(out + 23, static_cast<uint64_t>(e < 0 ? -e : e), 4);
}

namespace {

// writeFixed for a given number of decimals, so that the divisions by 10^D are by a constant.
template <int D>
char* writeFixedDecimals(char* out, double v) {
  // formatFixed prints "%.*Lf" when the value rounded to ten significant digits has at most
  // 10 - D integer digits; this bound keeps clear of that limit.
  constexpr double kBound = 0.999 * static_cast<double>(kPow10[10 - D]);
  uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  const int biased = static_cast<int>((bits >> 52) & 0x7FF);
  if (biased == 0x7FF || !(std::fabs(v) < kBound)) {
    const std::string text = formatFixed(v, D);
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
  }
  constexpr uint64_t kFraction = (uint64_t{1} << 52) - 1;
  const uint64_t m = biased == 0 ? bits & kFraction : (bits & kFraction) | (uint64_t{1} << 52);
  // |v| = m * 2^-shift; below the bound shift is at least 1 (or m is 0).
  const int shift = biased == 0 ? 1074 : 1075 - biased;
  return writeScaled<D>(out, scaledRounded<D>(m, shift), std::signbit(v), decimalSeparator());
}

}  // namespace

char* writeFixed(char* out, double v, int decimals) {
  return withDecimals(decimals,
                      [&](auto d) { return writeFixedDecimals<decltype(d)::value>(out, v); });
}

void appendFixed(std::string& out, double v, int decimals) {
  if (decimals < 0 || decimals > 9) {
    out += formatFixed(v, decimals);
    return;
  }
  char text[kFixedLength];
  out.append(text, writeFixed(text, v, decimals));
}

}  // namespace statorium
