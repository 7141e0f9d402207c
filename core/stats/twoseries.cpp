#include "core/stats/twoseries.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/base/errors.h"
#include "core/base/fpfault.h"
#include "core/base/numtext.h"
#include "core/numeric/quantiles.h"
#include "core/stats/checktext.h"
#include "core/stats/ucriteria.h"
#include "core/stats/verdicthint.h"

namespace statorium {

const char* const kNeedTwoSeries = "You need to have two series selected.";
const char* const kEqualDifferences =
    "The differences of the paired series are all equal: they have no spread to test.";

namespace {

// t of the paired series: the differences of the first min(n1, n2) pairs; `df` receives n - 1.
long double pairedT(const TValues& first, const TValues& second, long double& df) {
  const size_t n = std::min(first.data().size(), second.data().size());
  std::vector<long double> d(n);
  long double largest = 0;  // the largest value of the pairs in size
  for (size_t i = 0; i < n; ++i) {
    d[i] = first.data()[i] - second.data()[i];
    largest =
        std::fmax(largest, std::fmax(std::fabs(first.data()[i]), std::fabs(second.data()[i])));
  }
  const TValues differences(std::move(d));
  const long double mean = differences.Average();
  const long double s = differences.AverageQuadratic();
  // Equal differences have no spread, and t would be their mean over zero; a constant added to
  // the spread would make t depend on the unit of the values. A spread within the rounding of
  // the differences themselves (a few units in the last place of the largest value, the same in
  // any unit) counts as none: 1.1 - 1.0 and 2.1 - 2.0 differ only there.
  constexpr long double kRounding = 8 * std::numeric_limits<long double>::epsilon();
  if (n >= 2 && std::isfinite(s) && s <= kRounding * largest) throw Error(kEqualDifferences);
  FpScope fp;
  const long double t = std::sqrt(static_cast<long double>(n)) * mean / s;
  fp.check(t);
  df = static_cast<long double>(n) - 1;
  return t;
}

// Welch's t of independent series and its Welch-Satterthwaite degrees of freedom.
long double independentT(const TValues& first, const TValues& second, long double s1,
                         long double s2, long double& df) {
  const long double m1 = first.Average();
  const long double m2 = second.Average();
  FpScope fp;
  const long double n1 = first.count(), n2 = second.count();
  const long double w1 = s1 * s1 / n1, w2 = s2 * s2 / n2;
  const long double t = (m1 - m2) / std::sqrt(w1 + w2);
  df = (w1 + w2) * (w1 + w2) / (w1 * w1 / (n1 - 1) + w2 * w2 / (n2 - 1));
  fp.check(t, df);
  return t;
}

}  // namespace

void TwoSeriesCheck(const TValues& first, const TValues& second, bool dependent,
                    std::vector<std::string>& uLines, std::vector<std::string>& normalLines,
                    TwoSeriesPValues* p) {
  const long double u = UCriteria(first, second);
  const long double u05 = U(0.025L);  // two-sided: |u| beyond the upper 2.5% point
  uLines.push_back("u = " + checkNumber(u));
  uLines.push_back("u(0.05) = " + checkNumber(u05));
  uLines.push_back(kCheckSeparator);
  uLines.push_back(std::fabs(u) <= u05 ? "Accepted. Series are similar."
                                       : "Rejected. Series are different.");
  if (p) *p = {.u = normalTwoSided(u), .uStatistic = u};

  const long double s1 = first.AverageQuadratic();
  const long double s2 = second.AverageQuadratic();
  // The ratio puts the larger variance on top, so its series gives the numerator's degrees of
  // freedom; taking them in list order would look up the quantile of another ratio.
  const bool firstLarger = s1 >= s2;
  const int dfTop = (firstLarger ? first.count() : second.count()) - 1;
  const int dfBottom = (firstLarger ? second.count() : first.count()) - 1;
  FpScope fp;
  const long double ratio = firstLarger ? s1 / s2 : s2 / s1;
  fp.check(ratio);  // before the quantile, whose own checks start afresh
  // The larger variance on top makes the two-sided test of level 0.05 one upper tail of 0.025.
  const long double f0 = f(0.025L, dfTop, dfBottom);
  const long double fValue = ratio * ratio;
  normalLines.push_back("f = " + checkNumber(fValue));
  normalLines.push_back("f(0.05," + std::to_string(dfTop) + "," + std::to_string(dfBottom) +
                        ") = " + checkNumber(f0));
  normalLines.push_back(kCheckSeparator);
  normalLines.push_back(fValue <= f0 ? "Accepted. D1 = D2." : "Rejected. D1 != D2.");
  normalLines.push_back("");
  long double df = 0;
  const long double t =
      dependent ? pairedT(first, second, df) : independentT(first, second, s1, s2, df);
  const long double t0 = studentT(0.025L, df);
  normalLines.push_back("t = " + checkNumber(t));
  normalLines.push_back("t(0.05/2) = " + checkNumber(t0));
  normalLines.push_back(kCheckSeparator);
  normalLines.push_back(std::fabs(t) <= t0 ? "Accepted. m1 = m2." : "Rejected. m1 != m2.");
  if (p) {
    // Two-sided: twice the smaller tail of the ratio in list order. The larger variance on top
    // puts the ratio above 1, but its upper tail may still exceed one half (a numerator of more
    // degrees of freedom), and twice it would be cut to 1; the other tail is the one to double
    // then. The lower tail of F(d1, d2) at r is the upper tail of F(d2, d1) at 1 / r.
    const long double other = fUpper(1 / fValue, dfBottom, dfTop);
    p->f = std::fmin(1, 2 * std::fmin(fUpper(fValue, dfTop, dfBottom), other));
    p->t = studentTwoSided(t, df);
    p->fStatistic = fValue;
    p->tStatistic = t;
    p->normalReached = true;
  }
}

std::string uCriterionHint(const TwoSeriesPValues& p) {
  return verdictHint({"u", p.uStatistic, p.u});
}

std::string normalChecksHint(const TwoSeriesPValues& p) {
  if (!p.normalReached) return "";
  return verdictsHint({{"f", p.fStatistic, p.f}, {"t", p.tStatistic, p.t}});
}

}  // namespace statorium
