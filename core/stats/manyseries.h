#pragma once
// The similarity check of any number of series: Bartlett's criterion of equal variances, the
// one-way analysis of variance of equal means and the Kruskal-Wallis H-criterion.

#include <string>
#include <vector>

#include "core/model/values.h"

namespace statorium {

/// The line shown by all three result lists when fewer than two series are checked.
extern const char* const kNeedTwoSeriesAtLeast;

/// The lines of the three result lists of one check.
struct ManySeriesLines {
  std::vector<std::string> bartlett;
  std::vector<std::string> variance;
  std::vector<std::string> rank;
  /// The exact p-values of the three verdicts (1 when no check ran): Bartlett's X^2 and the
  /// H-criterion against chi-square of k - 1 degrees of freedom, F against F(k - 1, N - k).
  long double pBartlett = 1, pVariance = 1, pRank = 1;
  /// The three statistics (Bartlett's X^2, F, H), set with `checked` when the check ran.
  long double X2 = 0, F = 0, H = 0;
  bool checked = false;
};

/// Checks k >= 2 series at once. Every statistic is computed before any line is written, so a
/// series of fewer than two values or of equal values fails with a floating-point error and
/// gives no line at all. Fewer than two series give the "You need ..." line in each list.
ManySeriesLines ManySeriesCheck(const std::vector<TValues>& series);

/// The Kruskal-Wallis statistic 12 / (N (N + 1)) sum n_i (R_i / n_i - (N + 1) / 2)^2, where a run
/// of equal pooled values shares the mean of its positions as rank, divided by the tie
/// correction 1 - sum(t^3 - t) / (N^3 - N) over the sizes t of those runs. Pooled values that are
/// all equal give 0. Computed from sorted copies in O(N log N). An empty series list or an empty
/// series fails with an invalid operation.
long double HCriterion(const std::vector<TValues>& series);

/// The hint of each result list: its statistic and exact p-value ("X^2 = 1.234, p = 0.5678",
/// "F = ...", "H = ..."); "" when no check ran.
std::string bartlettHint(const ManySeriesLines& lines);
std::string varianceHint(const ManySeriesLines& lines);
std::string rankHint(const ManySeriesLines& lines);

}  // namespace statorium
