#include "core/stats/linearregression.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "core/base/errors.h"
#include "core/base/fpfault.h"
#include "core/base/numtext.h"
#include "core/model/correlationtable.h"
#include "core/numeric/leastsquares.h"
#include "core/numeric/quantiles.h"

namespace statorium {

void LinearRegressionStep(const TValues& x, const TValues& y, const PairEstimates& e,
                          std::vector<std::string>& lines, LinearRegression& out) {
  if (x.count() < e.N) throw listIndexError(x.count());
  if (y.count() < e.N) throw listIndexError(y.count());
  const std::vector<long double>& xs = x.data();
  const std::vector<long double>& ys = y.data();
  const long double N = e.N;
  const long double R = e.R, SX = e.SX, SY = e.SY;

  // Least squares by Householder's QR decomposition of [1, x - AX | y - AY]: the line's level at
  // the mean of x and its slope, whose digits do not depend on how far x and y are from 0.
  std::vector<long double> ones(static_cast<size_t>(e.N), 1.0L), u(static_cast<size_t>(e.N)),
      dy(static_cast<size_t>(e.N));
  long double uu = 0;
  {
    FpScope fpCentre;
    for (int i = 0; i < e.N; ++i) {
      u[i] = xs[i] - e.AX;
      uu += u[i] * u[i];
      dy[i] = ys[i] - e.AY;
    }
    fpCentre.check(u, uu, dy);
  }
  const std::vector<const long double*> columns = {ones.data(), u.data(), dy.data()};
  const std::vector<long double> factor = triangularFactor(columns, e.N);
  std::vector<long double> level =
      solveTriangular(factor, 3, 2, 2, {std::sqrt(N), std::sqrt(uu)}, kDependentColumns);
  refineLeastSquares(columns, e.N, factor, level);
  // The centred sum of squares the line explains: the square of Q'y's slope entry (Q's column
  // of the constant takes the mean).
  const long double explained = factor[5] * factor[5];
  FpScope fp;
  const long double b = level[1];
  const long double a = e.AY + level[0] - b * e.AX;
  long double residual = 0, squares = 0;
  for (int i = 0; i < e.N; ++i) {
    const long double d = dy[i] - (level[0] + b * u[i]);
    residual += d * d;
    squares += ys[i] * ys[i];
  }
  const long double Sost = residual / (N - 2);
  // The intercept's standard error is sqrt(Sost * (1/N + AX^2 / Sxx)) with Sxx = (N - 1) SX^2:
  // sqrt(Sost / N) alone holds only for x centred on 0 and made the interval of a far too
  // narrow (and Ta far too large) wherever the mean of x is away from 0.
  const long double Sa = std::sqrt(Sost * (1 / N + e.AX * e.AX / ((N - 1) * SX * SX)));
  // The slope's standard error sqrt(Sost / Sxx), Sxx = (N - 1) SX^2.
  const long double SbHat = std::sqrt(Sost) / (SX * std::sqrt(N - 1));
  const long double Ta = a / Sa;
  const long double Tb = b / SbHat;
  fp.check(a, b, Sost, Sa, SbHat, Ta, Tb);
  out.a = a;
  out.b = b;
  out.Sost = Sost;
  // Ta and Tb follow Student's law of N - 2 degrees of freedom; so do the intervals.
  const long double q = studentT(0.025L, N - 2);
  out.pA = studentTwoSided(Ta, N - 2);
  out.pB = studentTwoSided(Tb, N - 2);
  out.Ta = Ta;
  out.Tb = Tb;

  lines.push_back(std::fabs(Ta) <= q ? "a=0" : "a<>0");
  lines.push_back("Ta=" + reportNumber(Ta));
  lines.push_back(std::fabs(Tb) <= q ? "b=0" : "b<>0");
  lines.push_back("Tb=" + reportNumber(Tb));
  lines.push_back("Sresidual=" + reportNumber(Sost));  // the variance, not its root

  const long double al = a - q * Sa, ar = a + q * Sa;
  const long double margin = q * SbHat;
  const long double bl = b - margin, br = b + margin;
  lines.push_back("a=" + reportNumber(a) + " in [" + reportNumber(al) + ";" + reportNumber(ar) +
                  "]");
  lines.push_back("b=" + reportNumber(b) + " in [" + reportNumber(bl) + ";" + reportNumber(br) +
                  "]");
  lines.push_back("R2=" + reportNumber(100 * R * R) + "%");

  const auto [minIt, maxIt] = std::minmax_element(xs.begin(), xs.begin() + e.N);
  const long double Xmin = *minIt, Xmax = *maxIt;
  const long double h = (Xmax - Xmin) / 200;
  const long double Se = SY * std::sqrt((1 - R * R) * (N - 1) / (N - 2));
  const long double Sb = std::sqrt(Sost) / (SX * std::sqrt(N - 1));
  fp.check(h, Se, Sb);

  constexpr int kPoints = 200;  // the last abscissa is one step short of Xmax
  for (std::vector<ChartPoint>* s : {&out.Series8, &out.Series2, &out.Series3, &out.Series4,
                                     &out.Series5, &out.Series9, &out.Series10})
    s->reserve(kPoints);
  for (int i = 0; i < kPoints; ++i) {
    const long double X = Xmin + i * h;
    const long double yHat = a + b * X;
    // The band for a new observation adds the scatter of that observation to the uncertainty of
    // the line, so the evaluation band of the line always lies inside it.
    const long double C0 = std::sqrt(Se * Se * (1 + 1 / N) + (e.AX - X) * (e.AX - X) * Sb * Sb);
    const long double C = std::sqrt(Se * Se / N + (X - e.AX) * (X - e.AX) * Sb * Sb);
    const double px = chartCoordinate(X);
    out.Series8.push_back({px, chartCoordinate(yHat)});
    out.Series2.push_back({px, chartCoordinate(yHat - q * Se)});
    out.Series3.push_back({px, chartCoordinate(yHat + q * Se)});
    out.Series4.push_back({px, chartCoordinate(yHat - q * C0)});
    out.Series5.push_back({px, chartCoordinate(yHat + q * C0)});
    out.Series9.push_back({px, chartCoordinate(yHat - q * C)});
    out.Series10.push_back({px, chartCoordinate(yHat + q * C)});
  }

  lines.push_back("");
  lines.push_back("LINEAR MODEL:");
  const ModelCheck check = modelCheck(explained, residual, 1, e.N - 2, squares);
  lines.push_back("fractile=" + reportNumber(check.fractile));
  out.modelF = check.f;
  out.pModel = check.p;
  lines.push_back("f=" + reportNumber(check.f));
  lines.push_back(check.good ? "Model is good." : "Model is not good.");
}

ModelCheck modelCheck(long double explained, long double residual, int explainedDf,
                      int residualDf, long double scale) {
  ModelCheck out;
  out.fractile = f(kModelLevel, explainedDf, residualDf);
  // A residual within the rounding of the values leaves no scale: the curve explains all.
  const long double rounding = 256 * LDBL_EPSILON;
  if (residual <= rounding * rounding * scale) {
    out.f = kExactModelF;
    out.p = 0;
    out.good = true;
    return out;
  }
  FpScope fp;
  out.f = std::fmax(explained, 0.0L) / explainedDf / (residual / residualDf);
  fp.check(out.f);
  out.p = fUpper(out.f, explainedDf, residualDf);
  out.good = out.f > out.fractile;
  return out;
}

}  // namespace statorium
