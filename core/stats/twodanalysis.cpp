#include "core/stats/twodanalysis.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/base/errors.h"
#include "core/base/fpfault.h"
#include "core/base/largearray.h"
#include "core/base/numtext.h"
#include "core/numeric/quantiles.h"

namespace statorium {

namespace {

// The t written for a correlation of +-1, where the statistic has no finite value.
constexpr long double kInfiniteT = 9999;
// Within this of 1, |R| is taken as 1 in the coefficient's significance line.
constexpr long double kUnitR = 0.0001L;
// Within this of 1, |R| is 1 up to rounding: y is a linear function of x.
constexpr long double kFunctionalR = 1e-12L;
// Within this of 1, the correlation ratio is taken as 1 in its significance line.
constexpr long double kUnitRo = 0.01L;
// A turned axis whose deviation is below this share of the largest value holds rounding only.
constexpr long double kTurnNoise = 1e-15L;

// "E{x}=" + value + " in [" + low + ";" + high + "]" with the 95% edges value -+ q error.
std::string estimateLine(const char* begin, long double value, long double error, long double q) {
  return begin + reportNumber(value) + " in [" + reportNumber(value - q * error) + ";" +
         reportNumber(value + q * error) + "]";
}

// "R<>0 (t=5.1234) - important" or "R=0 (t=0.8000) - not important": |T| against `critical`,
// the statistic named `statistic` ("t", or "F" for the correlation ratio's F).
std::string significanceLine(const char* name, long double T, long double critical,
                             const char* statistic = "t") {
  const bool zero = std::fabs(T) <= critical;
  return name + std::string(zero ? "=0" : "<>0") + " (" + statistic + "=" + reportNumber(T) + ")" +
         (zero ? " - not important" : " - important");
}

// The correlation coefficient from centred products: the same quantity as
// N/(N-1) (mean(xy) - mean(x) mean(y)) / SX / SY, without the cancellation that costs the
// product form its digits when the means are large against the spreads (and that would keep an
// exact line from giving R = 1).
long double correlation(const std::vector<long double>& xs, const std::vector<long double>& ys,
                        long double AX, long double AY, long double SX, long double SY) {
  FpScope fp;
  long double s = 0;
  for (size_t i = 0; i < xs.size(); ++i) s += (xs[i] - AX) * (ys[i] - AY);
  const long double R = s / static_cast<long double>(xs.size() - 1) / SX / SY;
  fp.check(R);
  return R;
}

// Turns the pair to uncorrelated axes: tan(2 phi) = 2 R SX SY / (SX^2 - SY^2), phi in
// [-pi/4, pi/4]. The two-argument arc tangent also settles SX = SY, where the quotient has no
// value (phi = +-pi/4, or 0 when R = 0 as well).
void rotateToIndependent(TValues& X, TValues& Y) {
  const long double AX = X.Average(), AY = Y.Average();
  const long double SX = X.AverageQuadratic(), SY = Y.AverageQuadratic();
  const std::vector<long double>& xs = X.data();
  const std::vector<long double>& ys = Y.data();
  const long double R = correlation(xs, ys, AX, AY, SX, SY);
  constexpr long double kQuarter = std::numbers::pi_v<long double> / 4;
  long double phi = std::atan2(2 * R * SX * SY, SX * SX - SY * SY) / 2;
  // atan2 reaches past +-pi/4 when SX < SY; a quarter turn more or less gives the same axes,
  // and this keeps the new X axis the one closer to the old one, as the arc tangent of the
  // quotient does.
  if (phi > kQuarter)
    phi -= 2 * kQuarter;
  else if (phi < -kQuarter)
    phi += 2 * kQuarter;
  const long double c = std::cos(phi), s = std::sin(phi);
  std::vector<long double> rx, ry;
  resizeLarge(rx, xs.size());
  resizeLarge(ry, ys.size());
  long double largest = 0;
  for (size_t i = 0; i < xs.size(); ++i) {
    rx[i] = xs[i] * c + ys[i] * s;
    ry[i] = -xs[i] * s + ys[i] * c;
    largest = std::max({largest, std::fabs(xs[i]), std::fabs(ys[i])});
  }
  X = TValues(std::move(rx));
  Y = TValues(std::move(ry));
  // A pair on a straight line leaves one turned axis without spread, and what the rounding of
  // the turn leaves there (some 1e-19 of the values) is no data: such an axis is a constant
  // property, which has no classes.
  const long double noise = kTurnNoise * largest;
  if (X.AverageQuadratic() <= noise || Y.AverageQuadratic() <= noise)
    throw FloatError(FloatError::Kind::Invalid,
                     "the pairs lie on a straight line, so one of the uncorrelated axes has no "
                     "spread; analyse the pair without \"Independent properties\".");
}

// The upper 2.5% point of Student's t for the significance lines of n pairs: n - 2 degrees of
// freedom, the law of R sqrt(n - 2) / sqrt(1 - R^2) when the true correlation is 0.
long double correlationCritical(long double n) {
  return studentT(0.025L, n - 2);
}

// D'Agostino's normal transform of the skewness sqrt(b1) of n values (D'Agostino, Belanger &
// D'Agostino 1990, used by Doornik & Hansen 2008, eq. 2).
long double skewnessZ(long double rootB1, long double n) {
  const long double beta =
      3 * (n * n + 27 * n - 70) * (n + 1) * (n + 3) / ((n - 2) * (n + 5) * (n + 7) * (n + 9));
  const long double w2 = -1 + std::sqrt(2 * (beta - 1));
  const long double delta = 1 / std::sqrt(std::log(std::sqrt(w2)));
  const long double y = rootB1 * std::sqrt((w2 - 1) / 2 * (n + 1) * (n + 3) / (6 * (n - 2)));
  return delta * std::log(y + std::sqrt(y * y + 1));
}

// Doornik & Hansen's normal transform of the kurtosis b2 (a gamma law with the skewness b1,
// taken to the normal by the Wilson-Hilferty cube root; Doornik & Hansen 2008, eq. 3).
long double kurtosisZ(long double b1, long double b2, long double n) {
  const long double d = (n - 3) * (n + 1) * (n * n + 15 * n - 4);
  const long double a = (n - 2) * (n + 5) * (n + 7) * (n * n + 27 * n - 70) / (6 * d);
  const long double c = (n - 7) * (n + 5) * (n + 7) * (n * n + 2 * n - 5) / (6 * d);
  const long double k = (n + 5) * (n + 7) * (n * n * n + 37 * n * n + 11 * n - 313) / (12 * d);
  const long double alpha = a + b1 * c;
  const long double chi = (b2 - 1 - b1) * 2 * k;
  return (std::cbrt(chi / (2 * alpha)) - 1 + 1 / (9 * alpha)) * std::sqrt(9 * alpha);
}

}  // namespace

long double normalLawStatistic(const std::vector<long double>& xs,
                               const std::vector<long double>& ys) {
  const size_t count = std::min(xs.size(), ys.size());
  if (count < static_cast<size_t>(kMinNormalCheckPairs))
    throw FloatError(FloatError::Kind::Invalid);
  const long double n = static_cast<long double>(count);
  FpScope fp;
  // Two passes: the means, then the centred moments.
  long double mx = 0, my = 0;
  for (size_t i = 0; i < count; ++i) {
    mx += xs[i];
    my += ys[i];
  }
  mx /= n;
  my /= n;
  // The corrected two-pass mean: equal values give their value back, and no spread is left.
  long double cx = 0, cy = 0;
  for (size_t i = 0; i < count; ++i) {
    cx += xs[i] - mx;
    cy += ys[i] - my;
  }
  mx += cx / n;
  my += cy / n;
  long double sxx = 0, syy = 0, sxy = 0;
  for (size_t i = 0; i < count; ++i) {
    const long double dx = xs[i] - mx, dy = ys[i] - my;
    sxx += dx * dx;
    syy += dy * dy;
    sxy += dx * dy;
  }
  const long double sx = std::sqrt(sxx / n), sy = std::sqrt(syy / n);
  const long double r = std::clamp(sxy / std::sqrt(sxx * syy), -1.0L, 1.0L);
  // The correlation matrix [[1, r], [r, 1]] has the eigenvectors (1, 1) and (1, -1) / sqrt 2
  // with the eigenvalues 1 + r and 1 - r: its inverse root turns the standardized pair into
  // two uncorrelated components of unit variance.
  const long double plus = 1 / std::sqrt(2 * (1 + r)), minus = 1 / std::sqrt(2 * (1 - r));
  fp.check(sx, sy, plus, minus);
  long double m[2][3] = {};  // per component: the sums of the powers 2, 3 and 4
  for (size_t i = 0; i < count; ++i) {
    const long double u = (xs[i] - mx) / sx, v = (ys[i] - my) / sy;
    const long double a = (u + v) * plus, b = (u - v) * minus;
    const long double z[2] = {(a + b) / std::numbers::sqrt2_v<long double>,
                              (a - b) / std::numbers::sqrt2_v<long double>};
    for (int j = 0; j < 2; ++j) {
      const long double z2 = z[j] * z[j];
      m[j][0] += z2;
      m[j][1] += z2 * z[j];
      m[j][2] += z2 * z2;
    }
  }
  long double E = 0;
  for (int j = 0; j < 2; ++j) {
    const long double m2 = m[j][0] / n, m3 = m[j][1] / n, m4 = m[j][2] / n;
    const long double rootB1 = m3 / std::sqrt(m2 * m2 * m2), b2 = m4 / (m2 * m2);
    const long double z1 = skewnessZ(rootB1, n), z2 = kurtosisZ(rootB1 * rootB1, b2, n);
    E += z1 * z1 + z2 * z2;
  }
  return finiteOrThrow(E);
}

void TwoDimensionalAnalysis(const TValues& first, const TValues& second, bool independent,
                            T2DAnalysis& out) {
  out = T2DAnalysis();
  // Properties of different lengths: the pairs that exist on both sides.
  const int N = std::min(first.count(), second.count());
  if (N < kMinPairs)
    throw Error("The two-dimensional analysis needs at least " + std::to_string(kMinPairs) +
                " pairs of values.");
  // A property of that length is shared as it stands (a copy of its values costs the first
  // touch of fresh memory); a longer one gives its first N values.
  const auto pairsOf = [N](const TValues& v) {
    if (v.count() == N) return v;
    std::vector<long double> values;
    reserveLarge(values, static_cast<size_t>(N));
    values.assign(v.data().begin(), v.data().begin() + N);
    return TValues(std::move(values));
  };
  TValues X = pairsOf(first), Y = pairsOf(second);

  // "Independent properties": the pair turned to uncorrelated axes.
  if (independent) rotateToIndependent(X, Y);

  // The table, which keeps the pair that the rest of the run reads, and the field.
  out.table.emplace(std::move(X), std::move(Y));
  const T2DVariant& table = *out.table;
  const TValues& x = table.first();
  const TValues& y = table.second();
  const std::vector<long double>& xv = x.data();
  const std::vector<long double>& yv = y.data();
  reserveLarge(out.Series7, static_cast<size_t>(N));
  for (int i = 0; i < N; ++i)
    out.Series7.push_back({chartCoordinate(xv[i]), chartCoordinate(yv[i])});

  // Means and deviations with their standard errors. Those of the variation series are the
  // sample's own, so they are taken from the samples without building the series.
  PairEstimates& e = out.estimates;
  e.N = N;
  e.AX = x.Average();
  e.AY = y.Average();
  out.Series11.push_back({chartCoordinate(e.AX), chartCoordinate(e.AY)});
  e.SX = x.AverageQuadratic();
  e.SY = y.AverageQuadratic();
  const long double n = N;
  FpScope fp;
  const long double Dax = e.SX / std::sqrt(n), Day = e.SY / std::sqrt(n);
  fp.check(Dax, Day);

  // Basic estimates: the means with Student's t of n - 1 degrees of freedom, the deviations
  // with chi-square's of n - 1, s sqrt((n - 1) / X^2), as the main window's: the normal error
  // s / sqrt(2n) with 1.96 covered 92 % at 20 pairs.
  const long double tMean = studentT(0.025L, n - 1);
  const long double upper = XX(0.025L, static_cast<int32_t>(n - 1));
  const long double lower = XX(0.975L, static_cast<int32_t>(n - 1));
  const long double u = U(0.025L);
  const auto deviationLine = [&](const char* begin, long double s) {
    FpScope fpS;
    const long double low = s * std::sqrt((n - 1) / upper), high = s * std::sqrt((n - 1) / lower);
    fpS.check(low, high);
    return begin + reportNumber(s) + " in [" + reportNumber(low) + ";" + reportNumber(high) + "]";
  };
  std::vector<std::string>& lines = out.lines;
  lines.push_back("BASIC:");
  lines.push_back(estimateLine("E{x}=", e.AX, Dax, tMean));
  lines.push_back(deviationLine("S{x}=", e.SX));
  lines.push_back(estimateLine("E{y}=", e.AY, Day, tMean));
  lines.push_back(deviationLine("S{y}=", e.SY));

  // Correlation coefficient: the interval by Fisher's z = atanh R, normal with the deviation
  // 1 / sqrt(n - 3), taken back by tanh, so that it stays inside (-1, 1); n = 4 leaves z one
  // degree of freedom. The significance by t = R sqrt(n - 2) / sqrt(1 - R^2), Student's law of
  // n - 2 degrees of freedom.
  const long double R = correlation(xv, yv, e.AX, e.AY, e.SX, e.SY);
  e.R = R;
  const long double absR = std::fabs(R);
  const long double tR = correlationCritical(n);
  FpScope fpR;
  long double low = R, high = R;  // |R| = 1 up to rounding: z has no finite value
  if (1 - absR > kFunctionalR) {
    const long double z = std::atanh(R), dz = u / std::sqrt(n - 3);
    low = std::tanh(z - dz);
    high = std::tanh(z + dz);
  }
  // At |R| = 1 the statistic has no finite value; -1 is written like +1, with its sign.
  const long double TR =
      1 - absR <= kUnitR ? std::copysign(kInfiniteT, R) : R * std::sqrt((n - 2) / (1 - R * R));
  fpR.check(low, high, TR);
  out.p.R = 1 - absR <= kUnitR ? 0 : studentTwoSided(TR, n - 2);
  lines.push_back("R=" + reportNumber(R) + " in [" + reportNumber(low) + ";" + reportNumber(high) +
                  "]");
  lines.push_back(significanceLine("R", TR, tR));
  out.verdicts.push_back({"t", TR, *out.p.R});

  // Correlation ratio of x over the k non-empty classes of y: the analysis of variance's
  // F = Ro^2 / (k - 1) / ((1 - Ro^2) / (n - k)), of k - 1 and n - k degrees of freedom, is
  // written after "F=" (it is no t) and compared with f(0.05, k - 1, n - k).
  const long double Ro = table.Ro;
  int k = 0;
  for (int row = 0; row < table.n; ++row)
    for (int column = 0; column < table.n; ++column)
      if (table.getN(column, row) > 0) {
        ++k;
        break;
      }
  const bool unitRo = std::fabs(1 - Ro) <= kUnitRo || k >= N || k < 2;
  const long double fRo = unitRo ? kInfiniteT : f(0.05L, k - 1, n - k);
  FpScope fpRo;
  const long double FRo = unitRo ? kInfiniteT : Ro * Ro / (k - 1) / ((1 - Ro * Ro) / (n - k));
  fpRo.check(FRo);
  out.p.Ro = unitRo ? 0 : fUpper(FRo, k - 1, n - k);
  lines.push_back("Ro=" + reportNumber(Ro));
  lines.push_back(significanceLine("Ro", FRo, unitRo ? 0 : fRo, "F"));
  out.verdicts.push_back({"F", FRo, *out.p.Ro});
  lines.push_back("");

  // Two-dimensional normal law check: Doornik and Hansen's omnibus statistic, chi-square of
  // 4 degrees of freedom, against its 5% point.
  lines.push_back("2D NORMAL LAW CHECK:");
  const long double fractile = XX(0.05L, 4);
  try {
    out.X2 = normalLawStatistic(xv, yv);
    out.p.normal = chiSquareUpper(out.X2, 4);
  } catch (const FloatError&) {
    out.X2 = kNormalCheckFault;
    out.p.normal.reset();  // no statistic: no p-value
  }
  lines.push_back("X2=" + reportNumber(out.X2));
  lines.push_back("fractile=" + reportNumber(fractile));
  lines.push_back(out.X2 > fractile ? "It is not normal law." : "It is normal law.");
  if (out.p.normal) out.verdicts.push_back({"X2", out.X2, *out.p.normal});
  lines.push_back("");

  // Similarity of the two properties, which are paired: the paired t of the differences
  // (n - 1 degrees of freedom) for the means, and the variance ratio for the variances, judged by
  // Pitman and Morgan's t = (SX^2 - SY^2) sqrt(n - 2) / (2 SX SY sqrt(1 - R^2)) of n - 2 degrees
  // of freedom. Both two-sided, each at 0.025, so that "similar" holds the level 0.05.
  lines.push_back("SIMILARITY: ");
  long double meanD = 0;
  for (int i = 0; i < N; ++i) meanD += xv[i] - yv[i];
  FpScope fpSimilar;
  meanD /= n;
  long double correction = 0;  // equal differences give their value back exactly
  for (int i = 0; i < N; ++i) correction += xv[i] - yv[i] - meanD;
  meanD += correction / n;
  long double ssD = 0;
  for (int i = 0; i < N; ++i) ssD += (xv[i] - yv[i] - meanD) * (xv[i] - yv[i] - meanD);
  const long double sD = std::sqrt(ssD / (n - 1));
  // Differences that are all equal: t is 0 when they are 0, unbounded otherwise.
  const long double TS =
      sD > 0 ? meanD / (sD / std::sqrt(n)) : (meanD == 0 ? 0 : std::copysign(kInfiniteT, meanD));
  const long double fS =
      e.SY >= e.SX ? (e.SY / e.SX) * (e.SY / e.SX) : (e.SX / e.SY) * (e.SX / e.SY);
  const bool functional = 1 - absR <= kFunctionalR;
  const long double TPM = functional ? (fS == 1 ? 0 : kInfiniteT)
                                     : (e.SX * e.SX - e.SY * e.SY) * std::sqrt(n - 2) /
                                           (2 * e.SX * e.SY * std::sqrt(1 - R * R));
  fpSimilar.check(TS, fS, TPM);
  const long double pMeans = std::fabs(TS) == kInfiniteT ? 0 : studentTwoSided(TS, n - 1);
  const long double pVariances = std::fabs(TPM) == kInfiniteT ? 0 : studentTwoSided(TPM, n - 2);
  out.p.similar = std::fmin(1, 2 * std::fmin(pMeans, pVariances));
  lines.push_back("t=" + reportNumber(TS));
  // The variance ratio, and after it the statistic that judges it.
  lines.push_back("f=" + reportNumber(fS) + " (t=" + reportNumber(TPM) + ")");
  const bool similar =
      std::fabs(TS) <= studentT(0.0125L, n - 1) && std::fabs(TPM) <= studentT(0.0125L, n - 2);
  lines.push_back(similar ? "Facts are similar." : "Facts are not similar.");
  out.verdicts.push_back(pMeans <= pVariances ? VerdictStatistic{"t", TS, *out.p.similar}
                                              : VerdictStatistic{"t", TPM, *out.p.similar});
  if (!similar) {
    lines.push_back("");
    // Dependence. A decreasing line is as functional as an increasing one.
    FpScope fpDependence;
    const long double TD =
        functional ? std::copysign(kInfiniteT, R) : std::sqrt(n - 2) * R / std::sqrt(1 - R * R);
    fpDependence.check(TD);
    out.p.dependence = functional ? 0 : studentTwoSided(TD, n - 2);
    lines.push_back("t=" + reportNumber(TD));
    out.verdicts.push_back({"t", TD, *out.p.dependence});
    if (std::fabs(TD) <= tR) {
      lines.push_back("Facts are independent.");
    } else if (functional) {
      lines.push_back("There is linear functional dependence.");
    } else {
      lines.push_back("There is linear regressive dependence.");
      LinearRegressionStep(x, y, e, lines, out.linear.emplace());
      out.p.a = out.linear->pA;
      out.p.b = out.linear->pB;
      out.verdicts.push_back({"Ta", out.linear->Ta, out.linear->pA});
      out.verdicts.push_back({"Tb", out.linear->Tb, out.linear->pB});
      out.p.linearModel = out.linear->pModel;
      out.verdicts.push_back({"f", out.linear->modelF, out.linear->pModel});
    }
  }

  // The parabola, whatever the verdicts.
  ParabolicRegressionStep(x, y, lines, out.parabolic);
  out.p.parabolicModel = out.parabolic.pModel;
  out.verdicts.push_back({"f", out.parabolic.modelF, out.parabolic.pModel});
}

std::string reportHint(const T2DAnalysis& analysis) {
  return verdictsHint(analysis.verdicts, 4);
}

}  // namespace statorium
