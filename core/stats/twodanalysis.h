#pragma once
// The two-dimensional analysis of two properties of a statobject, free of any toolkit: the
// optional rotation to uncorrelated axes, the correlation table, the correlation field, and the
// report with basic estimates, correlation coefficient and ratio, the two-dimensional normal law
// check, the similarity and dependence verdicts, the linear regression (on a regressive
// dependence) and the parabolic regression. The window and the batch program render its result.

#include <optional>
#include <string>
#include <vector>

#include "core/model/chartpoints.h"
#include "core/model/correlationtable.h"
#include "core/model/values.h"
#include "core/stats/linearregression.h"
#include "core/stats/parabolicregression.h"
#include "core/stats/verdicthint.h"

namespace statorium {

/// The chi-square statistic reported when the normal law check meets an arithmetic fault.
constexpr long double kNormalCheckFault = 99999999999999.0L;

/// The exact p-values of the report's verdicts, each present once its verdict is written:
/// R <> 0, Ro <> 0, the normal law check (none when its statistic faulted, as with fewer than
/// kMinNormalCheckPairs pairs), the similarity (the smaller of its two p-values, doubled), the
/// dependence, the regression's a <> 0 and b <> 0, and the two model checks (their f against
/// F of 1 and N - 2, or 2 and N - 3, degrees of freedom: the probability that F exceeds f).
struct TwoDPValues {
  std::optional<long double> R, Ro, normal, similar, dependence, a, b, linearModel, parabolicModel;
};

/// Everything one run produces. Chart series carry the names of the "Correlation field" series
/// they fill; a series the run did not reach stays empty.
struct T2DAnalysis {
  /// The report ("Experiment results"), line by line; an empty line is an empty string.
  std::vector<std::string> lines;
  /// The correlation table of the analysed pair; it keeps the analysed (possibly rotated)
  /// samples as first() and second(). Drawn by classGrid and cellColor.
  std::optional<T2DVariant> table;
  std::vector<ChartPoint> Series7;   // the pairs (x_i, y_i), red circles
  std::vector<ChartPoint> Series11;  // the centre (AX, AY), one yellow rectangle
  /// Present only after "There is linear regressive dependence.".
  std::optional<LinearRegression> linear;
  /// Filled by the last step of every complete run.
  ParabolicRegression parabolic;

  // The estimates of the analysed pair, for the regression steps and for callers.
  PairEstimates estimates;
  /// The statistic of the normal law check (normalLawStatistic; kNormalCheckFault after an
  /// arithmetic fault).
  long double X2 = 0;
  /// The verdicts' p-values.
  TwoDPValues p;
  /// The statistic and p-value of every verdict written, in the report's order: R's t, Ro's F,
  /// the normal law check's X2 (left out when it faulted), the similarity (the statistic of
  /// the smaller p-value, t of the means or f of the variances), the dependence's t, Ta and Tb,
  /// the linear model's f, the parabolic model's f.
  std::vector<VerdictStatistic> verdicts;
};

/// The hint of the report: one "statistic = value, p = ..." line per verdict, in order, with the
/// report's four decimals; "" before the first verdict.
std::string reportHint(const T2DAnalysis& analysis);

/// The least number of pairs the normal law check takes (its kurtosis transform needs n > 7).
constexpr int kMinNormalCheckPairs = 8;

/// Doornik and Hansen's omnibus statistic of the two-dimensional normal law (Doornik & Hansen
/// 2008, "An omnibus test for univariate and multivariate normality"): the pairs standardized
/// and turned by the inverse root of their correlation matrix into two uncorrelated components;
/// the skewness of each taken to a normal z by D'Agostino's transform and its kurtosis by
/// Doornik and Hansen's gamma transform; the sum of the four z^2, chi-square of 4 degrees of
/// freedom when the law is normal. Fewer than kMinNormalCheckPairs pairs, a component without
/// spread or |R| = 1 fail with a FloatError.
long double normalLawStatistic(const std::vector<long double>& xs,
                               const std::vector<long double>& ys);

/// The analysis of X = first and Y = second, paired by position; `independent` is the
/// "Independent properties" check box (rotate the pair to uncorrelated axes first). The inputs
/// are not changed. `out` is cleared and then filled step by step, so after a failure it holds
/// what the run had reached, as the window shows it behind the error box.
///
/// Unsound inputs: properties of different lengths are analysed over their first min(n1, n2)
/// pairs. Fewer than 4 pairs fail with a plain Error saying so (the regressions have N - 3
/// degrees of freedom). A property whose values are all equal fails with "Invalid floating point
/// operation" when the correlation table is built, and so does a pair on a straight line when it
/// is turned (one turned axis keeps no spread). |R| within 0.0001 of 1 writes t = +-9999 (with
/// the sign of R) in its significance line; within 1e-12 of 1 (a line up to rounding, rising or
/// falling) the dependence line writes t = +-9999 and the verdict is functional. Any other
/// arithmetic fault fails with its FloatError. No infinity or NaN reaches a report line or a
/// chart point.
void TwoDimensionalAnalysis(const TValues& first, const TValues& second, bool independent,
                            T2DAnalysis& out);

/// The least number of pairs the analysis takes.
constexpr int kMinPairs = 4;

}  // namespace statorium
