#include "core/session/samplegrid.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include "core/base/numtext.h"
#include "core/base/parallel.h"

namespace statorium {

SampleGridLayout SampleGridLayout::forWidth(int count, int gridWidth, int columnWidth) {
  SampleGridLayout l;
  l.valueCount = std::max(count, 0);
  // A column is at least the one pixel of its grid line, so no width can divide by zero.
  l.columns = std::max(1, gridWidth / (std::max(columnWidth, 0) + 1));
  const int full = l.valueCount / l.columns;
  const int rest = l.valueCount % l.columns;
  l.rows = std::max(1, full + (rest > 0 ? 1 : 0));
  return l;
}

long long SampleGridLayout::valueIndex(int row, int column) const {
  if (row < 0 || column < 0 || column >= columns) return -1;
  const long long index = static_cast<long long>(row) * columns + column;
  return index < valueCount ? index : -1;
}

std::string sampleCellText(const TValues& sample, const SampleGridLayout& layout, int row,
                           int column) {
  const long long i = layout.valueIndex(row, column);
  if (i < 0 || i >= sample.count()) return "";
  return formatGeneral(sample.data()[static_cast<size_t>(i)]);
}

namespace {

// The significant digits formatGeneral writes at most, and the exponents it writes in plain
// form: [kLowestPlain, kDigits).
constexpr int kDigits = 15;
constexpr int kLowestPlain = -5;

int decimalLength(int n) {
  int length = n < 0 ? 2 : 1;
  for (int a = std::abs(n); a >= 10; a /= 10) ++length;
  return length;
}

// The length of the text of a value with `significant` digits (trailing zeros dropped) and
// decimal exponent `exponent`, laid out as formatGeneral lays it out.
int laidOutLength(bool negative, int exponent, int significant) {
  const int sign = negative ? 1 : 0;
  if (exponent >= kDigits || exponent < kLowestPlain)
    return sign + (significant > 1 ? significant + 1 : 1) + 1 + decimalLength(exponent);
  if (exponent >= 0) return sign + (significant <= exponent + 1 ? exponent + 1 : significant + 1);
  return sign + 2 + (-exponent - 1) + significant;
}

// 10^k, exactly for 0 <= k <= 27 (5^27 < 2^63), within a unit of the last place beyond.
long double power10(int k) {
  static const std::array<long double, 28> exact = [] {
    std::array<long double, 28> t{};
    t[0] = 1.0L;
    for (size_t i = 1; i < t.size(); ++i) t[i] = t[i - 1] * 10.0L;
    return t;
  }();
  if (k >= 0 && k < static_cast<int>(exact.size())) return exact[static_cast<size_t>(k)];
  return std::pow(10.0L, static_cast<long double>(k));
}

// The significant digits of the 15-digit integer n (10^14 <= n < 10^15), trailing zeros dropped.
int significantDigits(std::int64_t n) {
  int digits = kDigits;
  while (digits > 1 && n % 10 == 0) {
    n /= 10;
    --digits;
  }
  return digits;
}

// A key whose unsigned order is the order of the values, for every long double but a NaN, with
// -0 just below +0: the x87 extended layout keeps the sign and the exponent in the top 16 of its
// 80 bits and the significand, its integer bit explicit, below them. A negative value's bits are
// flipped, so that a larger magnitude gives a smaller key. Integer comparisons of these keys run
// several times faster than the x87 comparisons of the values themselves.
unsigned __int128 orderKey(const long double& v) {
  static_assert(std::numeric_limits<long double>::digits == 64, "x87 extended long double");
  std::uint64_t significand = 0;
  std::uint16_t signExponent = 0;
  std::memcpy(&significand, &v, sizeof significand);
  std::memcpy(&signExponent, reinterpret_cast<const char*>(&v) + sizeof significand,
              sizeof signExponent);
  const unsigned __int128 bits = (static_cast<unsigned __int128>(signExponent) << 64) | significand;
  constexpr unsigned __int128 kTop = static_cast<unsigned __int128>(1) << 79;
  constexpr unsigned __int128 kAll = (kTop << 1) - 1;
  return (signExponent & 0x8000U) != 0 ? ~bits & kAll : bits | kTop;
}

// The values whose text cannot be longer than `length` characters, whatever their digits, by
// their magnitude alone: the longest text of a magnitude has fifteen digits in its layout (a
// value in [1, 10^15) 16 characters, in [0.1, 1) 17, one more for each further zero after the
// point down to 10^-5, 22 in exponent form, and one more with a sign). They are kept as a range
// of each sign, so that a scan of millions of values tests each with two comparisons: the
// positive ones in [positiveLow, positiveHigh), the negative ones in (negativeLow, negativeHigh],
// compared as their order keys. Empty ranges where no value is that short; no range holds a NaN
// or an infinity. A zero is counted as the longest (its text "0" is never longer than any).
struct ShortMagnitudes {
  unsigned __int128 positiveLow = 1, positiveHigh = 0, negativeLow = 0, negativeHigh = 0;

  explicit ShortMagnitudes(int length) {
    const auto [low, high] = range(length);
    if (low < high) {
      positiveLow = orderKey(low);
      positiveHigh = orderKey(high);
    }
    const auto [negLow, negHigh] = range(length - 1);  // the sign takes a character
    if (negLow < negHigh) {
      negativeLow = orderKey(-negHigh);
      negativeHigh = orderKey(-negLow);
    }
  }
  bool covers(const long double& v) const {
    const unsigned __int128 k = orderKey(v);
    return (k >= positiveLow && k < positiveHigh) || (k > negativeLow && k <= negativeHigh);
  }

 private:
  // The magnitudes [low, high) whose unsigned texts have at most `length` characters; low > high
  // when there are none.
  static std::pair<long double, long double> range(int length) {
    if (length >= kDigits + 1 + 6) return {0, std::numeric_limits<long double>::infinity()};
    if (length < kDigits + 1) return {1, 0};
    long double from = 1;
    for (int e = -1; e >= kLowestPlain && 2 + (-e - 1) + kDigits <= length; --e)
      from = e == -1 ? 0.1L : from / 10;
    return {from, power10(kDigits)};
  }
};

}  // namespace

int generalTextLength(long double v) {
  if (std::isnan(v)) return 3;  // "NAN"
  if (std::isinf(v)) return v < 0 ? 4 : 3;
  if (v == 0) return 1;
  const bool negative = std::signbit(v);
  const long double a = std::fabs(v);
  // A whole number below 10^15 is written with all its digits.
  if (a < power10(kDigits) && a == std::floor(a)) {
    int digits = 1;
    while (digits < kDigits && a >= power10(digits)) ++digits;
    return (negative ? 1 : 0) + digits;
  }
  // The exponent from a logarithm, which may be one off near a power of ten: the scaling below
  // corrects it. A double's logarithm is quicker where the value fits a double.
  const bool fitsDouble = a >= DBL_MIN && a <= DBL_MAX;
  const long double logarithm = fitsDouble ? std::log10(static_cast<double>(a)) : std::log10(a);
  int exponent = static_cast<int>(std::floor(logarithm));
  long double scaled = 0;
  for (int step = 0; step < 8; ++step) {
    // Scaled in two steps, so that neither factor overflows for the extreme exponents.
    const int shift = kDigits - 1 - exponent;
    scaled = a * power10(shift / 2) * power10(shift - shift / 2);
    if (scaled >= power10(kDigits)) {
      ++exponent;
    } else if (scaled < power10(kDigits - 1)) {
      --exponent;
    } else {
      break;
    }
  }
  // The scaled value is within a few units of its 19th digit of the exact one, so its rounding
  // to an integer is known unless its fraction is within this of a half.
  constexpr long double kDoubt = 1e-3L;
  const long double whole = std::floor(scaled);
  const long double fraction = scaled - whole;
  const auto lower = static_cast<std::int64_t>(whole);
  auto lengthOf = [&](std::int64_t n) {
    int e = exponent;
    if (n >= 1000000000000000LL) {  // rounded up to the next power of ten
      n /= 10;
      ++e;
    }
    return laidOutLength(negative, e, significantDigits(n));
  };
  if (std::fabs(fraction - 0.5L) <= kDoubt) return std::max(lengthOf(lower), lengthOf(lower + 1));
  return lengthOf(fraction < 0.5L ? lower : lower + 1);
}

WidestSampleText widestSampleText(const TValues& sample) {
  const std::vector<long double>& x = sample.data();
  // A value's magnitude is a few steps (see core/base/parallel.h); most values need no more.
  const int parts = partsFor(ParallelSite::WidestText, 4.0L * static_cast<long double>(x.size()));
  std::vector<WidestSampleText> found(static_cast<size_t>(parts));
  runParts(parts, [&](const Part& part) {
    WidestSampleText widest;
    ShortMagnitudes notLonger(-1);
    const size_t end = part.end(x.size());
    for (size_t i = part.begin(x.size()); i < end; ++i) {
      // Most values of a sample cannot be longer than the longest found so far: their
      // magnitude alone tells, without counting their digits.
      if (notLonger.covers(x[i])) continue;
      const int length = generalTextLength(x[i]);
      if (widest.index < 0 || length > widest.length) {
        widest = {length, static_cast<long long>(i)};
        notLonger = ShortMagnitudes(length);
      }
    }
    found[static_cast<size_t>(part.index)] = widest;
  });
  // The first of the longest, as one pass over the sample would find it.
  WidestSampleText widest;
  for (const WidestSampleText& w : found)
    if (w.index >= 0 && (widest.index < 0 || w.length > widest.length)) widest = w;
  return widest;
}

}  // namespace statorium
