#include "core/model/fittedlaws.h"

#include <algorithm>
#include <cmath>

#include "core/base/errors.h"
#include "core/base/fpfault.h"
#include "core/numeric/quantiles.h"

namespace statorium {

namespace {

// The quantiles of the row for N: those of the tabled sizes around it, linearly in 1 / sqrt(N),
// the way sqrt(N) D approaches its limit.
void quantilesAt(FittedLaw law, int32_t N, long double* out) {
  const auto& rows = fittedtables::kQuantiles[static_cast<int>(law)];
  if (N >= kFittedSizes[kFittedSizeCount - 1]) {
    std::copy(rows[kFittedSizeCount - 1], rows[kFittedSizeCount - 1] + kFittedLevelCount, out);
    return;
  }
  size_t i = 1;
  while (kFittedSizes[i] < N) ++i;
  const long double below = 1 / std::sqrt(static_cast<long double>(kFittedSizes[i - 1]));
  const long double above = 1 / std::sqrt(static_cast<long double>(kFittedSizes[i]));
  const long double t = (1 / std::sqrt(static_cast<long double>(N)) - below) / (above - below);
  for (size_t l = 0; l < kFittedLevelCount; ++l)
    out[l] = rows[i - 1][l] + t * (rows[i][l] - rows[i - 1][l]);
}

}  // namespace

long double FittedDistanceProbability(FittedLaw law, long double lambda, int32_t N) {
  if (N < kFittedLeast || !std::isfinite(lambda)) throw FloatError(FloatError::Kind::Invalid);
  long double q[kFittedLevelCount];
  quantilesAt(law, N, q);
  // The normal scores of the levels: the quantiles of sqrt(N) D run nearly linearly in them,
  // as its tail falls like e^(-c lambda^2).
  static const auto scores = [] {
    struct Scores {
      long double z[kFittedLevelCount];
    } s;
    for (size_t l = 0; l < kFittedLevelCount; ++l) s.z[l] = U(kFittedLevels[l]);
    return s;
  }();
  // The piece of the table lambda falls in, the first or last one beyond its ends.
  size_t j = 1;
  while (j + 1 < kFittedLevelCount && q[j] < lambda) ++j;
  FpScope fp;
  const long double width = q[j] - q[j - 1];
  const long double z =
      width > 0 ? scores.z[j - 1] + (lambda - q[j - 1]) / width * (scores.z[j] - scores.z[j - 1])
                : scores.z[j];
  fp.check(z);
  return std::clamp(normalUpper(z), 0.0L, 1.0L);
}

}  // namespace statorium
