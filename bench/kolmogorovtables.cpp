// Writes core/model/fittedlawtables.cpp: the quantiles of sqrt(N) D, D the largest |F - Fn| of a
// sample from the law fitted to it by the program's own estimates, for the exponential, uniform
// and Weibull laws (scripts/kolmogorov-tables). Those estimates move with the scale (and the
// place, and for the Weibull law the power) of the sample, so the law of D depends on N alone:
// it is simulated from samples of one member of each family, with a fixed seed per law and
// size, through the very TValues, TVariants, law and EdfDistance the criterion runs.
//
//   statorium_kolmogorov_tables > core/model/fittedlawtables.cpp
//   statorium_kolmogorov_tables --law weibull [--from N]   (that law's rows alone, from size N
//                                                            on: a run in parts)

#include <strings.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/base/errors.h"
#include "core/base/fpfault.h"
#include "core/model/exponentlaw.h"
#include "core/model/fittedlaws.h"
#include "core/model/uniformlaw.h"
#include "core/model/values.h"
#include "core/model/variants.h"
#include "core/model/weibulllaw.h"
#include "core/stats/fitcriteria.h"

using namespace statorium;

namespace {

constexpr uint64_t kSeed = 20261213;

// A uniform number in (0, 1) from 53 random bits, never 0 or 1.
double open01(std::mt19937_64& e) {
  return (static_cast<double>(e() >> 11) + 0.5) * 0x1p-53;
}

std::unique_ptr<TLaw> lawOf(FittedLaw law) {
  switch (law) {
    case FittedLaw::Exponential:
      return std::make_unique<TExponentLaw>();
    case FittedLaw::Uniform:
      return std::make_unique<TUniformLaw>();
    case FittedLaw::Weibull:
      return std::make_unique<TWeibullsLaw>();
  }
  return nullptr;
}

// One value of the family's member: exponential(1), uniform(0, 1), Weibull of shape 2, scale 1.
double drawOne(FittedLaw law, std::mt19937_64& e) {
  const double u = open01(e);
  switch (law) {
    case FittedLaw::Exponential:
      return -std::log(u);
    case FittedLaw::Uniform:
      return u;
    case FittedLaw::Weibull:
      return std::sqrt(-std::log(u));
  }
  return 0;
}

// The draws per size: the small sizes, cheap, get more.
int drawsFor(int n) {
  return n <= 30 ? 200000 : n <= 100 ? 50000 : 20000;
}

const char* nameOf(FittedLaw law) {
  switch (law) {
    case FittedLaw::Exponential:
      return "exponential";
    case FittedLaw::Uniform:
      return "uniform";
    case FittedLaw::Weibull:
      return "Weibull";
  }
  return "";
}

}  // namespace

int main(int argc, char** argv) {
  const FittedLaw laws[] = {FittedLaw::Exponential, FittedLaw::Uniform, FittedLaw::Weibull};
  // --law NAME [--from N]: the rows of that law alone (from size N on), the same rows a whole
  // run writes for it.
  const char* only = argc >= 3 && std::strcmp(argv[1], "--law") == 0 ? argv[2] : nullptr;
  const int from = argc == 5 && std::strcmp(argv[3], "--from") == 0 ? std::atoi(argv[4]) : 0;
  if (!only)
    std::printf(
        "// Written by bench/kolmogorovtables.cpp (scripts/kolmogorov-tables); do not edit.\n"
        "// The quantiles of sqrt(N) D of the laws fitted by the program's estimates, simulated:\n"
        "// %d samples per size up to 30 values, %d up to 100, %d above, seed %llu.\n\n"
        "#include \"core/model/fittedlaws.h\"\n\n"
        "namespace statorium::fittedtables {\n\n"
        "// kQuantiles[law][size][level]: the value sqrt(N) D exceeds with probability\n"
        "// kFittedLevels[level] at N = kFittedSizes[size].\n"
        "const long double kQuantiles[3][kFittedSizeCount][kFittedLevelCount] = {\n",
        drawsFor(30), drawsFor(100), drawsFor(1000), static_cast<unsigned long long>(kSeed));
  for (const FittedLaw law : laws) {
    if (only && strcasecmp(only, nameOf(law)) != 0) continue;
    std::printf("    {  // %s\n", nameOf(law));
    for (size_t s = 0; s < kFittedSizeCount; ++s) {
      const int n = kFittedSizes[s];
      if (n < from) continue;
      std::mt19937_64 engine(kSeed + 1000003u * static_cast<uint64_t>(law) +
                             static_cast<uint64_t>(n));
      std::vector<double> stats;
      const int draws = drawsFor(n);
      stats.reserve(static_cast<size_t>(draws));
      int failed = 0;
      std::unique_ptr<TLaw> fit = lawOf(law);
      std::vector<long double> x(static_cast<size_t>(n));
      for (int d = 0; d < draws; ++d) {
        for (long double& v : x) v = drawOne(law, engine);
        std::sort(x.begin(), x.end());
        TVariants variants;
        variants.setVariants(TValues(x));
        try {
          fit->evaluateParams(variants);
          stats.push_back(static_cast<double>(std::sqrt(static_cast<long double>(n)) *
                                              EdfDistance(variants, *fit)));
        } catch (const Error&) {
          clearFpFaults();
          ++failed;  // no fit, no distance: left out
        }
      }
      std::sort(stats.begin(), stats.end());
      std::printf("        {  // N = %d%s\n         ", n,
                  failed ? (" (" + std::to_string(failed) + " fits failed)").c_str() : "");
      for (size_t l = 0; l < kFittedLevelCount; ++l) {
        // The upper quantile of level p: the order statistic at 1 - p, interpolated.
        const double at = (1 - static_cast<double>(kFittedLevels[l])) * (stats.size() - 1);
        const size_t i = static_cast<size_t>(at);
        const double t = at - i;
        const double q = i + 1 < stats.size() ? stats[i] + t * (stats[i + 1] - stats[i]) : stats[i];
        std::printf(" %.5fL,%s", q, l % 6 == 5 && l + 1 < kFittedLevelCount ? "\n         " : "");
      }
      std::printf("},\n");
      std::fflush(stdout);
    }
    std::printf("    },\n");
  }
  if (!only) std::printf("};\n\n}  // namespace statorium::fittedtables\n");
  return 0;
}
