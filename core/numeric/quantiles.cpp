#include "core/numeric/quantiles.h"

#include <algorithm>
#include <boost/math/distributions/chi_squared.hpp>
#include <boost/math/distributions/fisher_f.hpp>
#include <boost/math/distributions/normal.hpp>
#include <boost/math/distributions/students_t.hpp>
#include <cmath>
#include <limits>

#include "core/base/errors.h"
#include "core/base/fpfault.h"
#include "core/base/memorylimits.h"
#include "core/base/numtext.h"

namespace statorium {

namespace {

namespace bm = boost::math;

// Boost reports its own domain errors by exceptions and may leave status flags of its internal
// series behind; arguments are checked here first, so the flags it raises are cleared and only
// the result is judged.
template <class F>
long double guarded(F compute) {
  long double r;
  try {
    r = compute();
  } catch (const std::overflow_error&) {
    clearFpFaults();
    throw FloatError(FloatError::Kind::Overflow);
  } catch (const std::domain_error&) {
    clearFpFaults();
    throw FloatError(FloatError::Kind::Invalid);
  } catch (const std::exception&) {  // evaluation_error and the like: no trustworthy value
    clearFpFaults();
    rethrowIfOutOfMemory();
    throw FloatError(FloatError::Kind::Invalid);
  }
  clearFpFaults();
  return finiteOrThrow(r);
}

// A probability for an upper-tail quantile: NaN or outside [0, 1] is invalid, 0 is the
// infinite quantile (division by zero, as the logarithm of 0 would be).
void checkUpperProbability(long double p) {
  if (!(p >= 0 && p <= 1)) throw FloatError(FloatError::Kind::Invalid);
  if (p == 0) throw FloatError(FloatError::Kind::DivideByZero);
}

// A degree of freedom: zero is a division by zero, negative or NaN invalid.
void checkDegrees(long double n) {
  if (n == 0) throw FloatError(FloatError::Kind::DivideByZero);
  if (!(n > 0)) throw FloatError(FloatError::Kind::Invalid);
}

void checkPositive(long double n) {
  if (!(n > 0)) throw FloatError(FloatError::Kind::Invalid);
}

}  // namespace

long double U(long double p) {
  checkUpperProbability(p);
  if (p == 1) throw FloatError(FloatError::Kind::DivideByZero);
  return guarded(
      [&] { return bm::quantile(bm::complement(bm::normal_distribution<long double>(), p)); });
}

long double XX(long double alpha, int32_t nyu) {
  if (nyu <= 0) throw FloatError(FloatError::Kind::Invalid);
  checkUpperProbability(alpha);
  if (alpha == 1) return 0;
  return guarded([&] {
    return bm::quantile(bm::complement(
        bm::chi_squared_distribution<long double>(static_cast<long double>(nyu)), alpha));
  });
}

long double f(long double a, long double n1, long double n2) {
  checkDegrees(n1);
  checkDegrees(n2);
  checkUpperProbability(a);
  if (a == 1) return 0;
  return guarded([&] {
    return bm::quantile(bm::complement(bm::fisher_f_distribution<long double>(n1, n2), a));
  });
}

long double studentT(long double a, long double nyu) {
  checkDegrees(nyu);
  checkUpperProbability(a);
  if (a == 1) throw FloatError(FloatError::Kind::DivideByZero);
  return guarded([&] {
    return bm::quantile(bm::complement(bm::students_t_distribution<long double>(nyu), a));
  });
}

long double normalUpper(long double x) {
  if (std::isnan(x)) throw FloatError(FloatError::Kind::Invalid);
  if (std::isinf(x)) return x > 0 ? 0 : 1;
  return guarded(
      [&] { return bm::cdf(bm::complement(bm::normal_distribution<long double>(), x)); });
}

long double chiSquareUpper(long double x, long double nyu) {
  checkPositive(nyu);
  if (std::isnan(x)) throw FloatError(FloatError::Kind::Invalid);
  if (x <= 0) return 1;
  if (std::isinf(x)) return 0;
  return guarded(
      [&] { return bm::cdf(bm::complement(bm::chi_squared_distribution<long double>(nyu), x)); });
}

long double chiSquareLower(long double x, long double nyu) {
  checkPositive(nyu);
  if (std::isnan(x)) throw FloatError(FloatError::Kind::Invalid);
  if (x <= 0) return 0;
  if (std::isinf(x)) return 1;
  return guarded([&] { return bm::cdf(bm::chi_squared_distribution<long double>(nyu), x); });
}

long double fUpper(long double x, long double n1, long double n2) {
  checkPositive(n1);
  checkPositive(n2);
  if (std::isnan(x)) throw FloatError(FloatError::Kind::Invalid);
  if (x <= 0) return 1;
  if (std::isinf(x)) return 0;
  return guarded(
      [&] { return bm::cdf(bm::complement(bm::fisher_f_distribution<long double>(n1, n2), x)); });
}

long double studentUpper(long double x, long double nyu) {
  checkPositive(nyu);
  if (std::isnan(x)) throw FloatError(FloatError::Kind::Invalid);
  if (std::isinf(x)) return x > 0 ? 0 : 1;
  return guarded(
      [&] { return bm::cdf(bm::complement(bm::students_t_distribution<long double>(nyu), x)); });
}

long double studentTwoSided(long double x, long double nyu) {
  const long double p = 2 * studentUpper(std::fabs(x), nyu);
  return p > 1 ? 1 : p;
}

long double normalTwoSided(long double x) {
  const long double p = 2 * normalUpper(std::fabs(x));
  return p > 1 ? 1 : p;
}

long double normalScore(long double lower, long double upper) {
  if (!(lower >= 0 && lower <= 1 && upper >= 0 && upper <= 1))
    throw FloatError(FloatError::Kind::Invalid);
  constexpr long double kLeast = std::numeric_limits<long double>::min();
  // The smaller tail is the accurate one.
  if (lower <= upper) return -U(std::max(lower, kLeast));
  return U(std::max(upper, kLeast));
}

std::string pValueText(long double p) {
  if (p < 0.00005L) return "p < " + formatFixed(0.0001L, 4);
  return "p = " + formatFixed(p, 4);
}

}  // namespace statorium
