/*
 * Every function recomputes the one statistic through tStatistic. So each fails in the same way
 * when DT is not positive, before any text or p-value is made.
 */
#include "core/stats/ttest.h"

#include <cmath>

#include "core/base/fpfault.h"
#include "core/base/numtext.h"
#include "core/numeric/quantiles.h"
#include "core/stats/verdicthint.h"

namespace statorium {

namespace {
long double tStatistic(long double T, long double T0, long double DT) {
  FpScope fp;
  return finiteOrThrow((T - T0) / std::sqrt(DT));
}
}  // namespace

bool tTest(long double T, long double T0, long double DT) {
  // A statistic of exactly 1.96 is accepted.
  return std::fabs(tStatistic(T, T0, DT)) <= 1.96L;
}

std::string tTestStr(long double T, long double T0, long double DT) {
  return formatFixed(tStatistic(T, T0, DT), 3);
}

long double tTestPValue(long double T, long double T0, long double DT) {
  return normalTwoSided(tStatistic(T, T0, DT));
}

std::string tTestHint(long double T, long double T0, long double DT) {
  return verdictHint({"t", tStatistic(T, T0, DT), tTestPValue(T, T0, DT)});
}

std::string tTestVerdict(long double T, long double T0, long double DT) {
  // For example, T = 1, T0 = 0.5 and DT = 0.25 give (1 - 0.5) / 0.5 = 1, which is "accepted
  // 1.000".
  return std::string(tTest(T, T0, DT) ? "accepted" : "rejected") + " " + tTestStr(T, T0, DT);
}

}  // namespace statorium
