/*
 * Holds the machinery shared by the laws: a band around F whose half-width is sqrt|D(x)| times
 * U(0.025), the default batch evaluation and check, and sample statistics for fitting.
 */
#include "core/model/law.h"

#include <cmath>

#include "core/base/fpfault.h"
#include "core/numeric/quantiles.h"

namespace statorium {

namespace {
// Half-width of the band at x: sqrt|D(x)| * U(0.025).
long double bandHalfWidth(const TLaw& law, long double x) {
  const long double d = law.D(x);
  // The quantile is computed once, on first use, and shared by every call.
  static const long double u = U(0.025L);
  FpScope fp;
  return finiteOrThrow(std::sqrt(std::fabs(d)) * u);
}
}  // namespace

void TLaw::Fvalues(const long double* xs, size_t n, long double* out) const {
  for (size_t i = 0; i < n; ++i) out[i] = F(xs[i]);
}

void TLaw::checkValues(const long double* values, size_t n) {
  // Faults already raised during the batch fail first; after that, the first value that is not
  // finite fails.
  checkFpFaults();
  for (size_t i = 0; i < n; ++i) finiteOrThrow(values[i]);
}

std::vector<long double> TLaw::empiricalBeforeLast(const TVariants& variants) {
  const TVariantValues xs = variants.xs();
  // One value fewer than the variants. An empty series gives k = 0 rather than wrapping size() -
  // 1.
  const size_t k = xs.empty() ? 0 : xs.size() - 1;
  std::vector<long double> fn(k);
  for (size_t i = 0; i < k; ++i) fn[i] = variants.Fn(xs[i]);
  return fn;
}

long double TLaw::meanSquaredDeviation(const TVariants& variants, long double mean) {
  const TVariantValues xs = variants.xs();
  const TVariantCounts ns = variants.ns();
  long double sum = 0;
  for (size_t i = 0; i < xs.size(); ++i) sum += ns[i] * (xs[i] - mean) * (xs[i] - mean);
  // The divisor is the total of the frequencies, N rather than N - 1.
  return sum / static_cast<long double>(variants.m_Total);
}

long double TLaw::Fleft(long double x) const {
  const long double fx = F(x);
  const long double h = bandHalfWidth(*this, x);
  FpScope fp;
  return finiteOrThrow(fx - h);
}

long double TLaw::Fright(long double x) const {
  const long double fx = F(x);
  const long double h = bandHalfWidth(*this, x);
  FpScope fp;
  return finiteOrThrow(fx + h);
}

}  // namespace statorium
