#pragma once
// Effect sizes beside the similarity verdicts: how large the difference of two or more series is,
// not only whether it is there.

#include <string>
#include <vector>

#include "core/model/values.h"

namespace statorium {

/// An estimate with the edges of its 95 % interval.
struct IntervalEstimate {
  long double value = 0, low = 0, high = 0;
};

/// The failure of Hedges' g for paired series of only two pairs: its correction for bias is 0
/// at one degree of freedom, so there is no estimate to give.
extern const char* const kHedgesNeedsThreePairs;

/// The difference of means m1 - m2 with its 95 % interval. Independent series: Welch's interval
/// D +- t(0.025, df) sqrt(v1/n1 + v2/n2), df by Welch-Satterthwaite (as R's t.test(x, y)).
/// Dependent series: the first min(n1, n2) pairs by position, as the paired t-criterion takes
/// them, and mean(d) +- t(0.025, n - 1) sd(d) / sqrt(n) (as t.test(x, y, paired = TRUE)).
/// A series of fewer than two values fails with a floating-point error; paired differences that
/// are all equal fail with the Error kEqualDifferences.
IntervalEstimate differenceOfMeans(const TValues& first, const TValues& second, bool dependent);

/// Hedges' g with its 95 % interval. Independent series: g = J (m1 - m2) / sp with the pooled
/// deviation sp = sqrt(((n1-1) v1 + (n2-1) v2) / (n1 + n2 - 2)), df = n1 + n2 - 2. Dependent
/// series: g = J mean(d) / sd(d) over the pairs, df = n - 1. J is the exact correction for bias
/// Gamma(df/2) / (sqrt(df/2) Gamma((df-1)/2)). The interval is the normal one, g +- 1.96 sqrt(V),
/// with Hedges and Olkin's large-sample variance V = J^2 (1/n1 + 1/n2 + d^2 / (2 (n1 + n2)))
/// (paired: J^2 (1/n + d^2 / (2n))), d the uncorrected difference. Fails as differenceOfMeans,
/// and paired series of two pairs with the Error kHedgesNeedsThreePairs.
IntervalEstimate hedgesG(const TValues& first, const TValues& second, bool dependent);

/// The ratio of variances v1 / v2 in list order with its 95 % interval
/// [R / F(0.025; n1-1, n2-1), R F(0.025; n2-1, n1-1)], F the upper quantile (as R's
/// var.test(x, y)$conf.int). A series of fewer than two values or of equal values fails with a
/// floating-point error.
IntervalEstimate varianceRatio(const TValues& first, const TValues& second);

/// The one-way analysis of variance's shares of the spread explained by the series:
/// eta^2 = SSb / SSt and omega^2 = (SSb - (k-1) MSw) / (SSt + MSw), SSt = SSb + SSw,
/// MSw = SSw / (N - k). omega^2 is given as computed, negative when the series differ less than
/// chance makes them. Fewer than two series fail with the Error kNeedTwoSeriesAtLeast, a series
/// of fewer than two values or a total spread of zero with a floating-point error.
struct VarianceShares {
  long double eta2 = 0, omega2 = 0;
};
VarianceShares varianceShares(const std::vector<TValues>& series);

/// The lines "Difference of means = D in [L;H]", "Hedges' g = G in [L;H]" and "Ratio of
/// variances = R in [L;H]", numbers as the check windows write them. The lines computed before a
/// failure are in `lines` when it propagates.
void twoSeriesEffectLines(const TValues& first, const TValues& second, bool dependent,
                          std::vector<std::string>& lines);

/// The lines "Eta^2 = E" and "Omega^2 = W". Fails as varianceShares.
std::vector<std::string> manySeriesEffectLines(const std::vector<TValues>& series);

}  // namespace statorium
