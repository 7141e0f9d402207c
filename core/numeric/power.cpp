#include "core/numeric/power.h"

#include <cmath>

#include "core/base/fpfault.h"

namespace statorium {

long double powerOf(long double x, long double p) {
  if (p == 0) return 1;
  if (x == 0 && p > 0) return 0;
  FpScope fp;
  if (p == std::trunc(p) && std::fabs(p) <= 2147483647.0L) {
    // An integer power is a product of factors, so negative x is allowed; squaring keeps the
    // number of multiplications logarithmic.
    unsigned long long k = static_cast<unsigned long long>(std::fabs(p));
    long double result = 1, base = x;
    while (k) {
      if (k & 1) result *= base;
      k >>= 1;
      if (k) base *= base;
    }
    if (p < 0) result = 1 / result;
    fp.check(result);
    return finiteOrThrow(result);
  }
  if (!(x > 0)) throw FloatError(FloatError::Kind::Invalid);
  const long double r = std::exp(p * std::log(x));
  fp.check(r);
  return finiteOrThrow(r);
}

}  // namespace statorium
