#include "core/stats/parabolicregression.h"

#include <algorithm>
#include <cmath>

#include "core/base/errors.h"
#include "core/base/fpfault.h"
#include "core/base/numtext.h"
#include "core/model/correlationtable.h"
#include "core/numeric/leastsquares.h"
#include "core/numeric/quantiles.h"
#include "core/stats/linearregression.h"

namespace statorium {

void ParabolicRegressionStep(const TValues& x, const TValues& y, std::vector<std::string>& lines,
                             ParabolicRegression& out) {
  if (x.count() != y.count()) throw listIndexError(std::min(x.count(), y.count()));
  const int count = x.count();
  const long double N = count;
  const std::vector<long double>& xs = x.data();
  const std::vector<long double>& ys = y.data();
  const long double Ax = x.Average(), Ay = y.Average();

  // Least squares for y = A + B u + c u^2 in u = x - Ax by Householder's QR decomposition of
  // [1, u, u^2 | y - Ay]: in raw powers of x, or in the normal equations of the moments, a sample
  // far from 0 or nearly two-valued loses its digits, while the fitted curve is the same in any
  // coordinate. (Householder's factor is as accurate for columns of any scale.)
  FpScope fp;
  long double s2 = 0, s3 = 0, squares = 0;
  for (int i = 0; i < count; ++i) {
    const long double u = xs[i] - Ax, u2 = u * u;
    s2 += u2;
    s3 += u2 * u;
    squares += ys[i] * ys[i];
  }
  const long double m2 = s2 / N, m3 = s3 / N;
  std::vector<long double> ones(static_cast<size_t>(count), 1.0L), v(static_cast<size_t>(count)),
      v2(static_cast<size_t>(count)), dy(static_cast<size_t>(count));
  long double vv2 = 0;
  for (int i = 0; i < count; ++i) {
    v[i] = xs[i] - Ax;
    v2[i] = v[i] * v[i];
    vv2 += v2[i] * v2[i];
    dy[i] = ys[i] - Ay;
  }
  fp.check(m2, m3, squares, v, v2, vv2, dy);
  const long double lengths[] = {std::sqrt(N), std::sqrt(s2), std::sqrt(vv2)};
  std::vector<long double> factor =
      triangularFactor({ones.data(), v.data(), v2.data(), dy.data()}, count);
  // x taking at most two distinct values makes u^2 a linear function of u on the sample: no
  // parabola is determined, and the straight line is fitted instead.
  out.straight = !(std::fabs(factor[10]) > kDependentColumns * lengths[2]);
  long double A, B, c, explained;
  if (out.straight) {
    const std::vector<const long double*> columns = {ones.data(), v.data(), dy.data()};
    factor = triangularFactor(columns, count);
    std::vector<long double> level =
        solveTriangular(factor, 3, 2, 2, {lengths[0], lengths[1]}, kDependentColumns);
    refineLeastSquares(columns, count, factor, level);
    A = Ay + level[0];
    B = level[1];
    c = 0;
    explained = factor[5] * factor[5];
  } else {
    std::vector<long double> level =
        solveTriangular(factor, 4, 3, 3, {lengths[0], lengths[1], lengths[2]}, kDependentColumns);
    refineLeastSquares({ones.data(), v.data(), v2.data(), dy.data()}, count, factor, level);
    A = Ay + level[0];
    B = level[1];
    c = level[2];
    // The centred sum of squares the curve explains: Q'y's entries beyond the constant's.
    explained = factor[7] * factor[7] + factor[11] * factor[11];
  }
  fp.check(B, c, explained);
  out.c = c;
  out.b = B - 2 * c * Ax;
  out.a = A - B * Ax + c * Ax * Ax;
  // fi2(x) = (x - Ax)^2 - m2 - k (x - Ax): centred and orthogonal to fi1(x) = x - Ax.
  const long double k = m3 / m2;
  long double residual = 0, S2 = 0;
  for (int i = 0; i < count; ++i) {
    const long double u = xs[i] - Ax;
    const long double d = ys[i] - (A + B * u + c * u * u);
    residual += d * d;
    const long double fi2 = u * u - m2 - k * u;
    S2 += fi2 * fi2;
  }
  const long double Sost = std::sqrt(residual / (N - (out.straight ? 2 : 3)));
  fp.check(out.a, out.b, k, Sost, S2);
  out.Sost = Sost;

  const auto [minIt, maxIt] = std::minmax_element(xs.begin(), xs.end());
  const long double Xmin = *minIt, Xmax = *maxIt;
  const long double h = (Xmax - Xmin) / 200;
  constexpr int kPoints = 200;  // the last abscissa is one step short of Xmax
  for (std::vector<ChartPoint>* s : {&out.Series6, &out.Series12, &out.Series13, &out.Series14,
                                     &out.Series15, &out.Series16, &out.Series17})
    s->reserve(kPoints);
  for (int i = 0; i < kPoints; ++i) {
    const long double X = Xmin + i * h;
    const long double u = X - Ax;
    const long double yHat = A + B * u + c * u * u;
    const long double fi2 = u * u - m2 - k * u;
    // Var of the fitted curve at X over sigma^2: the mean, the slope and the curvature are
    // uncorrelated in the orthogonal basis, and each shrinks with the sample.
    const long double q = 1 / N + u * u / s2 + (out.straight ? 0 : fi2 * fi2 / S2);
    const long double curve = Sost * std::sqrt(q);
    const long double observation = Sost * std::sqrt(1 + q);
    const double px = chartCoordinate(X);
    out.Series6.push_back({px, chartCoordinate(yHat)});
    out.Series12.push_back({px, chartCoordinate(yHat - 1.96L * Sost)});
    out.Series13.push_back({px, chartCoordinate(yHat + 1.96L * Sost)});
    out.Series14.push_back({px, chartCoordinate(yHat - 1.96L * observation)});
    out.Series15.push_back({px, chartCoordinate(yHat + 1.96L * observation)});
    out.Series16.push_back({px, chartCoordinate(yHat - 1.96L * curve)});
    out.Series17.push_back({px, chartCoordinate(yHat + 1.96L * curve)});
  }

  // The model check: the analysis of variance of the parabola (of the line when x has two
  // values), its explained sum of squares against its residual's. It was (Se / Sy)^2 from the
  // correlation ratio against f(0.05, N - 1, N - 3), which said "Model is good." for every
  // sample, dependent or not.
  const int explainedDf = out.straight ? 1 : 2;
  const ModelCheck check = modelCheck(explained, residual, explainedDf, count - 1 - explainedDf,
                                      squares);
  lines.push_back("");
  lines.push_back("PARABOLIC MODEL:");
  lines.push_back("fractile=" + reportNumber(check.fractile));
  out.modelF = check.f;
  out.pModel = check.p;
  lines.push_back("f=" + reportNumber(check.f));
  lines.push_back(check.good ? "Model is good." : "Model is not good.");
}

}  // namespace statorium
