#pragma once
// The linear regression step of the two-dimensional analysis: the line y = a + b x of the second
// property on the first, its coefficient tests and intervals, its bands and its model check.

#include <string>
#include <vector>

#include "core/model/chartpoints.h"
#include "core/model/values.h"

namespace statorium {

/// The estimates of a pair that the regression steps start from.
struct PairEstimates {
  int N = 0;                   // number of pairs
  long double AX = 0, AY = 0;  // means
  long double SX = 0, SY = 0;  // standard deviations, divisor N - 1
  long double R = 0;           // correlation coefficient
};

/// The fitted line and the points of its chart series (200 abscissas from the smallest x in steps
/// of a two-hundredth of the range; each lower line first, then the upper one).
struct LinearRegression {
  long double a = 0, b = 0;                   // y = a + b x
  long double Sost = 0;                       // residual variance, divisor N - 2
  long double pA = 1, pB = 1;                 // the p-values of a <> 0 and b <> 0
  long double Ta = 0, Tb = 0;                 // their statistics
  long double modelF = 0, pModel = 1;         // "LINEAR MODEL:": f and its p-value
  std::vector<ChartPoint> Series8;            // the line ("Regression", green)
  std::vector<ChartPoint> Series2, Series3;   // -/+ 1.96 Se ("Tolerant intervals", fuchsia)
  std::vector<ChartPoint> Series4, Series5;   // band for a new observation ("Confidence
                                              // intervals", gray)
  std::vector<ChartPoint> Series9, Series10;  // band of the line itself ("Interval evaluation",
                                              // blue)
};

/// Fits the line to the N pairs of x and y (both of N values, N >= 4, |R| < 1, SX > 0) by
/// Householder's QR decomposition of [1, x - AX | y] in extended precision, appends the block
/// from "a=0"/"a<>0" to "Model is good."/"Model is not good." to `lines` and fills `out` as it
/// goes. The model check (see modelCheck) is the analysis of variance of the line: the sum of
/// squares it explains, of 1 degree of freedom, against its residual's, of N - 2. A zero
/// residual, which leaves the coefficient tests without a scale, fails with "Floating point
/// division by zero".
void LinearRegressionStep(const TValues& x, const TValues& y, const PairEstimates& e,
                          std::vector<std::string>& lines, LinearRegression& out);

/// The level of the "LINEAR MODEL:" and "PARABOLIC MODEL:" checks.
constexpr long double kModelLevel = 0.05L;
/// The f written for a curve without residual, where the statistic has no finite value (as the
/// report writes t = 9999 for a correlation of 1).
constexpr long double kExactModelF = 9999;

/// A model check of the two-dimensional report: "fractile=" + fractile, "f=" + f, and "Model is
/// good." when good.
struct ModelCheck {
  long double fractile = 0, f = 0, p = 1;
  bool good = false;
};

/// Whether a fitted curve reduces the variance of y significantly: f = (explained / df1) /
/// (residual / df2), the centred sums of squares the curve explains and leaves, against
/// F = f(0.05, df1, df2); the model is good when f > F (its level is 0.05 when y does not
/// depend on x). p is F's probability beyond f. A residual below the rounding of `scale` (the
/// uncentred sum of squares of y) gives f = kExactModelF, p = 0 and a good model. Faults fail
/// with the FloatError.
ModelCheck modelCheck(long double explained, long double residual, int explainedDf,
                      int residualDf, long double scale);

/// The relative size below which a diagonal entry of a least-squares factor marks a column that
/// is a linear function of the others.
constexpr long double kDependentColumns = 1e-9L;


}  // namespace statorium
