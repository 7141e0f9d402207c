#pragma once
// The similarity check of two series: the rank U-criterion, and under the normal law the
// F-criterion of variances and the t-criterion of means (independent or paired series).

#include <string>
#include <vector>

#include "core/model/values.h"
#include "core/stats/checktext.h"

namespace statorium {

/// The line shown by both result lists when fewer than two series could be read.
extern const char* const kNeedTwoSeries;

/// The failure of the paired t-criterion when every difference of the pairs is the same.
extern const char* const kEqualDifferences;

/// The exact two-sided p-values of the three verdicts, and their statistics as the lines show
/// them (u, f, t).
struct TwoSeriesPValues {
  long double u = 1, f = 1, t = 1;
  long double uStatistic = 0, fStatistic = 0, tStatistic = 0;
  /// The F- and t-criteria were reached (a failure of the normal law checks leaves them unset).
  bool normalReached = false;
};

/// Appends the U-criterion lines to `uLines`, then the F- and t-criterion lines to
/// `normalLines`; all three are two-sided tests at the level 0.05. The U-criterion's normal u
/// is compared with U(0.025). The F-criterion puts the larger variance on top, so its critical
/// value is the upper 0.025 point f(0.025, top, bottom) (shown under the label "f(0.05,...)").
/// The t-criterion compares t with Student's t(0.025) of its degrees of freedom: n - 1 for
/// paired series, Welch-Satterthwaite's (v1/n1 + v2/n2)^2 / ((v1/n1)^2/(n1-1) +
/// (v2/n2)^2/(n2-1)) for independent ones. A series of fewer than two values, or of equal
/// values, fails with a floating-point error after the U-criterion lines are complete; paired
/// series whose differences are all equal fail with the Error kEqualDifferences after the
/// F-criterion lines.
/// `p`, when given, receives the verdicts' exact p-values and statistics: the U-criterion's as
/// soon as its lines are complete, the other two at the end.
void TwoSeriesCheck(const TValues& first, const TValues& second, bool dependent,
                    std::vector<std::string>& uLines, std::vector<std::string>& normalLines,
                    TwoSeriesPValues* p = nullptr);

/// The hint of the "U-criteria results": "u = <u>, p = <p>".
std::string uCriterionHint(const TwoSeriesPValues& p);

/// The hint of the "Normal law check results": "f = <f>, p = <p>" and "t = <t>, p = <p>" on two
/// lines; "" when the check did not reach them.
std::string normalChecksHint(const TwoSeriesPValues& p);

}  // namespace statorium
