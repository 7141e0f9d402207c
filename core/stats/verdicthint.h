#pragma once
// The hints of the windows' verdicts: the statistic behind a verdict and its exact p-value, in
// one form for every window.

#include <optional>
#include <string>
#include <vector>

namespace statorium {

/// One verdict's statistic and the exact p-value of its test.
struct VerdictStatistic {
  std::string name;  // the statistic's name as the result shows it: "u", "F", "X^2", ...
  long double value = 0;
  long double p = 1;
};

/// "name = value, p = 0.1234": the statistic with `decimals` decimals, then pValueText(p).
/// A statistic that is not finite is left out ("p = ..." alone); a p-value outside [0, 1] or NaN
/// fails with an invalid operation.
std::string verdictHint(const VerdictStatistic& verdict, int decimals = 3);

/// The hint of a result that holds several verdicts: one verdictHint per verdict, in order, one
/// per line; "" for none.
std::string verdictsHint(const std::vector<VerdictStatistic>& verdicts, int decimals = 3);

}  // namespace statorium
