// Simulates the bias of the Weibull law's estimates by the probability plot, for the tables of
// core/session/series.cpp (weibullShapeBias, weibullScaleBias): at each size, series of the program's
// own generator, E(beta^ / beta) and E(beta ln(alpha^ / alpha)). Both depend on N alone: the
// plot's line moves with any power and scale of the values. Prints one line per size.
//
//   statorium_weibull_bias

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/base/errors.h"
#include "core/base/fpfault.h"
#include "core/base/randomsource.h"
#include "core/model/variants.h"
#include "core/model/weibulllaw.h"
#include "core/session/series.h"

using namespace statorium;

int main() {
  const int sizes[] = {10,  15,  20,  30,   50,   70,   100,   150,  200,
                       300, 500, 700, 1000, 2000, 5000, 10000, 30000};
  // The generator's a = 1 and b = 2: alpha = 1, beta = 2.
  const long double beta = 2;
  std::printf("N\tseries\tE(beta^/beta)\tE(beta ln(alpha^/alpha))\tVar(beta ln(alpha^/alpha)) N\n");
  for (const int n : sizes) {
    TRandomSource random(20261213u + static_cast<uint64_t>(n));
    const int series = std::clamp(4000000 / n, 4000, 40000);
    long double shape = 0, scale = 0, scale2 = 0;
    int done = 0;
    for (int s = 0; s < series; ++s) {
      TValues values = generateSeries(SeriesLaw::Weibull, {1, 2}, n, random);
      values.QuickSort();
      TVariants variants;
      variants.setVariants(values);
      TWeibullsLaw fit;
      try {
        fit.evaluateParams(variants);
      } catch (const Error&) {
        clearFpFaults();
        continue;
      }
      const long double w = beta * std::log(fit.alpha);
      shape += fit.beta / beta;
      scale += w;
      scale2 += w * w;
      ++done;
    }
    const long double meanW = scale / done;
    std::printf("%d\t%d\t%.4Lf\t%.5Lf\t%.3Lf\n", n, done, shape / done, meanW,
                (scale2 / done - meanW * meanW) * n);
    std::fflush(stdout);
  }
  return 0;
}
