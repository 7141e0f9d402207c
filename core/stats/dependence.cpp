#include "core/stats/dependence.h"

#include <algorithm>
#include <atomic>
#include <cfenv>
#include <cfloat>
#include <cmath>
#include <vector>

#include "core/base/errors.h"
#include "core/base/fpfault.h"
#include "core/base/numtext.h"
#include "core/base/parallel.h"
#include "core/model/correlationtable.h"  // chartCoordinate
#include "core/model/propertygrid.h"
#include "core/numeric/leastsquares.h"
#include "core/numeric/matrix.h"
#include "core/numeric/quantiles.h"
#include "core/stats/objectmeasures.h"
#include "core/stats/verdicthint.h"

namespace statorium {

namespace {

// The f written for a regression without residual, where the statistic has no finite value (as
// the two-dimensional report writes t = 9999 for a correlation of 1).
constexpr long double kExactFitF = 9999;

// The checks shared by the correlations and the regression: two properties at least, of one length,
// with enough observations for the significance tests. Returns the number of observations.
int checkedObservations(const TStatsObject& obj) {
  if (obj.propCount() < 2)
    throw Error(
        "The statobject has fewer than two properties: there is no dependence between "
        "properties.");
  const int m = observationCount(obj);
  requireDependenceObservations(obj.propCount(), m);
  return m;
}

}  // namespace

PropertyDependence PartialAndMultipleCorrelations(const TStatsObject& obj,
                                                  const Progress& progress) {
  PropertyDependence out;
  const int n = obj.propCount();
  out.observations = checkedObservations(obj);
  out.properties = n;
  // The shares of the work, in products: the pair correlations n^2 / 2 per observation; the
  // inverse matrix behind the partial and multiple correlations some 3 n^3 / 2, little beside
  // them for few properties, but minutes of work for thousands; the n^2 / 2 texts of the
  // partial correlations about 400 each.
  const double pairs = 0.5 * n * n;
  const double correlationsWork = pairs * out.observations;
  const double inverseWork = n > 2 ? 1.5 * n * pairs * 2 : 0;
  const double textsWork = 400 * pairs;
  const double total = correlationsWork + inverseWork + textsWork;
  const double rEnd = correlationsWork / total, iEnd = (correlationsWork + inverseWork) / total;
  // The partial and multiple correlations come from the pair correlations as they are: with the
  // non-significant ones set to 0 first, a partial correlation that is 0 showed as far from 0
  // in up to a third of the samples.
  const TCorrelations correlations(fullCorrelations(obj, progressPart(progress, 0, rEnd)),
                                   out.observations);
  if (n > 2) correlations.prepare(progressPart(progress, rEnd, iEnd));
  reportProgress(progress, iEnd);
  out.gPR = TextGrid(kPartialCorrelationsTitle, n + 1, n + 1, 1, 1);
  out.gMR = TextGrid(kMultipleCorrelationsTitle, n, 2, 0, 1);
  const long long texts = static_cast<long long>(n) * (n + 1) / 2;
  ProgressCounter written(progressPart(progress, iEnd, 1), texts, std::max(1LL, texts / 100));
  long long done = 0;
  for (int i = 0; i < n; ++i) {
    out.gPR.cell(i + 1, 0) = out.gPR.cell(0, i + 1) = propertyHeader(i);
    out.gMR.cell(i, 0) = propertyHeader(i);
    out.gMR.cell(i, 1) = reportNumber(correlations.MultiR(i));
    for (int j = i + 1; j < n; ++j)
      out.gPR.cell(i + 1, j + 1) = out.gPR.cell(j + 1, i + 1) =
          reportNumber(correlations.PartialR(i, j));
    written.at(done += n - i);
  }
  reportProgress(progress, 1);
  return out;
}

std::string multipleCorrelationText(const TStatsObject& obj, int k) {
  checkedObservations(obj);
  if (k < 0 || k >= obj.propCount()) throw listIndexError(k);
  return reportNumber(TCorrelations(obj).MultiR(k));
}

std::string partialCorrelationHint(const PropertyDependence& dependence, int column, int row) {
  const TextGrid& g = dependence.gPR;
  const char* const kNoComments = "*No comments*";
  if (row < 1 || row >= g.rowCount() || column < 1 || column >= g.columnCount()) return kNoComments;
  const std::string& text = g.cell(column, row);
  long double v;
  if (text.empty() || !parseLocaleNumber(text, v)) return kNoComments;
  if (v == 0) return "*Not important value*";
  const int n = dependence.properties, m = dependence.observations;
  requireDependenceObservations(n, m);
  long double low = v, high = v;
  if (std::fabs(v) < 1) {
    // Fisher's z of a partial correlation with n - 2 controls over m observations has the
    // standard deviation 1 / sqrt(m - (n - 2) - 3).
    FpScope fp;
    const long double z = std::atanh(v);
    const long double e = U(0.025L) / std::sqrt(static_cast<long double>(m - (n - 2) - 3));
    low = std::tanh(z - e);
    high = std::tanh(z + e);
    fp.check(low, high);
  }
  return "95% in [" + reportNumber(low) + ";" + reportNumber(high) + "]";
}

std::string RegressionIntervals::cell(int column, int row) const {
  if (row < 0 || row >= rowCount()) throw listIndexError(row);
  if (column < 0 || column >= columnCount()) throw listIndexError(column);
  // The cells are formatted as the grid paints them, when the flags hold what the drawing left;
  // every value was checked when the regression computed it.
  static const char* const kHeaders[] = {"", "value-", "value", "value+"};
  if (row == 0) return kHeaders[column];
  if (row == 1) {
    switch (column) {
      case 0:
        return "D*D";
      case 1:
        return reportCheckedNumber(varianceLow);
      case 2:
        return reportCheckedNumber(variance);
      default:
        return reportCheckedNumber(varianceHigh);
    }
  }
  if (row == 2) return "";
  const size_t i = static_cast<size_t>(row) - 3;
  switch (column) {
    case 0: {
      std::string header = "Y";  // appended, not concatenated: g++ 12 warns falsely on the latter
      header += std::to_string(i + 1);
      return header;
    }
    case 1:
      return reportCheckedNumber(low[i]);
    case 2:
      return reportCheckedNumber(fitted[i]);
    default:
      return reportCheckedNumber(high[i]);
  }
}

void RegressionIntervals::appendCell(int column, int row, std::string& text) const {
  // The observations' rows, nearly all of the grid, straight into the text.
  if (row >= 3 && row < rowCount() && column >= 1 && column < columnCount()) {
    const size_t i = static_cast<size_t>(row) - 3;
    appendReportCheckedNumber(text, column == 1 ? low[i] : column == 2 ? fitted[i] : high[i]);
    return;
  }
  text += cell(column, row);
}

TRegression RegressionOnOtherProperties(const TStatsObject& obj, int k, const std::string& shownR,
                                        const Progress& progress) {
  long double R;
  if (shownR.empty() || shownR == "0.0000" || shownR == "0,0000" || !parseLocaleNumber(shownR, R) ||
      R == 0)
    throw Error(kNotImportant);
  const int nn = obj.propCount();
  const int N = checkedObservations(obj);
  if (k < 0 || k >= nn) throw listIndexError(k);

  TRegression out;
  out.k = k;
  const int q = nn - 1;  // coefficients
  // The property that coefficient i belongs to.
  auto propertyOf = [k](int i) { return i < k ? i : i + 1; };
  // The columns of X (every property but k), then Y.
  std::vector<const long double*> columns(q + 1);
  for (int i = 0; i < q; ++i) columns[i] = obj.Prop(propertyOf(i)).data().data();
  const long double* y = obj.Prop(k).data().data();
  columns[q] = y;
  // Householder's QR decomposition of [X | Y] over blocks of observations: no N x N matrix and
  // no copy of the data matrix is made, and no X'X, whose condition is the square of X's (data
  // far from 0 lost all their digits in it: at an offset of 1e7 the residual variance came out
  // 6024 where it is 0.52). The shares of the work, in products: the factor 2 (q + 1)^2 per
  // observation, its inverse q^3 / 3, the pass over the observations below q^2 per observation.
  const double square = static_cast<double>(q) * q;
  const double factorWork = 2.0 * (q + 1) * (q + 1) * N, inverseWork = square * q / 3;
  const double total = factorWork + inverseWork + square * N;
  const double factorEnd = factorWork / total, inverseEnd = (factorWork + inverseWork) / total;
  const std::vector<long double> factor =
      triangularFactor(columns, N, progressPart(progress, 0, factorEnd));
  // A diagonal entry of the factor that is rounding noise beside its column's length marks
  // properties that are linear functions of one another.
  std::vector<long double> norms(static_cast<size_t>(q));
  {
    FpScope fpNorms;
    for (int j = 0; j < q; ++j) {
      long double sum = 0;
      for (int l = 0; l < N; ++l) sum += columns[j][l] * columns[j][l];
      norms[static_cast<size_t>(j)] = std::sqrt(sum);
    }
    fpNorms.check(norms);
  }
  const long double kDependent = 64 * (q + 1) * LDBL_EPSILON;
  out.A = solveTriangular(factor, q + 1, q, q, norms, kDependent);
  refineLeastSquares(columns, N, factor, out.A);
  // C = (X'X)^-1 = Rinv Rinv': C_ii is the sum of squares of row i of Rinv, and h_ll = x_l' C x_l
  // the sum of squares of Rinv' x_l.
  const std::vector<long double> Rinv = triangularInverse(factor, q + 1, q);
  reportProgress(progress, inverseEnd);
  // The explained (uncentred) sum of squares of the model: the squares of Q1'Y.
  long double explained = 0;
  {
    FpScope fpExplained;
    for (int i = 0; i < q; ++i)
      explained += factor[static_cast<size_t>(i) * (q + 1) + q] *
                   factor[static_cast<size_t>(i) * (q + 1) + q];
    fpExplained.check(explained);
  }

  // Per observation: the fitted value, the residual, and h_ii = x_l' C x_l, the diagonal of the
  // hat matrix H = X C X', by which the fitted value's variance is S2^2 h_ii.
  out.Series1.reserve(N);
  out.g2.fitted.resize(N);
  std::vector<long double> h(static_cast<size_t>(N));
  // The fitted values and h_ii of each observation depend on it alone: the observations are
  // shared between the cores (the first reporting progress for all), and the residuals summed
  // in order afterwards.
  // An observation is about q^2 steps (see core/base/parallel.h).
  const int parts = partsFor(ParallelSite::FittedValues, static_cast<long double>(N) * q * q);
  // An observation costs q^2 products: with thousands of properties the reports and the looks
  // for a stop come every few observations.
  const int stride = static_cast<int>(
      std::clamp(static_cast<long long>((1 << 24) / std::max(1.0, square)), 1LL, 4096LL));
  const int faults = runParts(parts, [&](const Part& part) {
    const int first = static_cast<int>(part.begin(N));
    const int last = static_cast<int>(part.end(N));
    ProgressCounter counter(part.progress(progressPart(progress, inverseEnd, 1)), N, stride);
    std::vector<long double> x(static_cast<size_t>(q));
    for (int l = first; l < last; ++l) {
      if ((l - first) % stride == 0 && part.stopped()) return;
      counter.at(std::min(N, l * parts));
      long double ey = 0, hl = 0;
      for (int j = 0; j < q; ++j) {
        x[j] = columns[j][l];
        ey += out.A[j] * x[j];
      }
      // z_j = (Rinv' x)_j, Rinv upper triangular, each a sum over m <= j in order; four of them
      // side by side, so that their additions do not wait on one another.
      int j = 0;
      for (; j + 4 <= q; j += 4) {
        long double z0 = 0, z1 = 0, z2 = 0, z3 = 0;
        for (int m = 0; m <= j; ++m) {
          const long double* row = &Rinv[static_cast<size_t>(m) * q + j];
          const long double xm = x[m];
          z0 += row[0] * xm;
          z1 += row[1] * xm;
          z2 += row[2] * xm;
          z3 += row[3] * xm;
        }
        const long double* row = &Rinv[static_cast<size_t>(j + 1) * q + j];
        z1 += row[1] * x[j + 1];
        z2 += row[2] * x[j + 1];
        z3 += row[3] * x[j + 1];
        row += q;
        z2 += row[2] * x[j + 2];
        z3 += row[3] * x[j + 2];
        row += q;
        z3 += row[3] * x[j + 3];
        hl += z0 * z0;
        hl += z1 * z1;
        hl += z2 * z2;
        hl += z3 * z3;
      }
      for (; j < q; ++j) {
        long double z = 0;
        for (int m = 0; m <= j; ++m) z += Rinv[static_cast<size_t>(m) * q + j] * x[m];
        hl += z * z;
      }
      out.g2.fitted[l] = ey;
      h[l] = hl;
    }
    fpBarrier(out.g2.fitted, h);
  });
  FpScope fp;
  std::feraiseexcept(faults);
  long double residuals = 0;
  for (int l = 0; l < N; ++l) {
    const long double e = y[l] - out.g2.fitted[l];
    residuals += e * e;
    out.Series1.push_back({chartCoordinate(y[l]), chartCoordinate(e)});
  }
  // The model has q = nn - 1 coefficients and no constant term: N - q degrees of freedom are
  // left to the residual (lm(y ~ ... - 1)'s), not N - nn.
  const int df = N - q;
  const long double S2 = std::sqrt(residuals / df);
  fp.check(S2, h);
  out.S2 = S2;
  // Student's quantile of the residual's degrees of freedom for every 95% interval.
  const long double tq = studentT(0.025L, df);

  // The deviations of all properties at once, on the cores; the plain way when one fails, so
  // that it fails as it always did.
  std::vector<long double> means, deviations;
  const bool moments = propertyMoments(obj, N, means, deviations);
  const auto deviation = [&](int property) {
    return moments ? deviations[static_cast<size_t>(property)]
                   : obj.Prop(property).AverageQuadratic();
  };
  const long double Sy = deviation(k);
  out.gA = TextGrid(kRegressionParametersTitle, q + 1, 5, 1, 0);
  out.gA.cell(0, 0) = " Ak-";
  out.gA.cell(0, 1) = " Ak";
  out.gA.cell(0, 2) = " Ak+";
  out.gA.cell(0, 4) = " st. Ak";
  for (int i = 0; i < q; ++i) {
    const long double si = deviation(propertyOf(i));
    const long double a = out.A[i];
    long double cii = 0;
    for (int j = i; j < q; ++j)
      cii += Rinv[static_cast<size_t>(i) * q + j] * Rinv[static_cast<size_t>(i) * q + j];
    const long double qi = std::sqrt(cii);
    const long double margin = tq * S2 * qi;
    // A zero residual leaves no scale for the t of a coefficient: each is then exact.
    const bool zero = S2 > 0 && std::fabs(a / S2 / qi) <= tq;
    const long double standardized = si * a / Sy;
    fp.check(qi, margin, standardized);
    out.gA.cell(i + 1, 0) = reportNumber(a - margin);
    out.gA.cell(i + 1, 1) = zero ? "0.0000" : reportNumber(a);
    out.gA.cell(i + 1, 2) = reportNumber(a + margin);
    out.gA.cell(i + 1, 4) = reportNumber(standardized);
    if (S2 > 0) {
      const long double t = a / S2 / qi;
      out.coefficientHints.push_back(verdictHint({"t", t, studentTwoSided(t, df)}, 4));
    } else {
      out.coefficientHints.emplace_back();
    }
  }

  // The half-widths t S2 sqrt(h_ii); rounding can leave h_ii a hair below 0 where it is 0.
  out.g2.low.resize(N);
  out.g2.high.resize(N);
  for (int l = 0; l < N; ++l) {
    const long double XCX = tq * S2 * std::sqrt(std::fmax(h[l], 0.0L));
    out.g2.low[l] = out.g2.fitted[l] - XCX;
    out.g2.high[l] = out.g2.fitted[l] + XCX;
  }
  // nu S2^2 / sigma^2 is chi-square of nu degrees of freedom.
  const long double upper = XX(0.025L, df), lower = XX(0.975L, df);
  out.g2.variance = S2 * S2;
  out.g2.varianceLow = df * out.g2.variance / upper;
  out.g2.varianceHigh = df * out.g2.variance / lower;
  fp.check(out.g2.low, out.g2.high, out.g2.variance, out.g2.varianceLow, out.g2.varianceHigh);
  for (int l = 0; l < N; ++l)
    if (!std::isfinite(out.g2.low[l]) || !std::isfinite(out.g2.high[l]))
      throw FloatError(FloatError::Kind::Overflow);

  // The model check: the model's own explained and residual sums of squares, each over its
  // degrees of freedom, against F of q and N - q (without a constant term the sums are
  // uncentred, as lm(y ~ ... - 1) takes them). It was f = (N - nn - 1) / nn R^2 / (1 - R^2)
  // with the multiple correlation shown in the grid, a statistic of another model, against F
  // of nn and N - nn - 1: 1% where it claims 5%, and its f did not follow the data at all.
  const long double r2 = R * R;
  const long double quantile = f(kRegressionLevel, q, df);
  // A residual within the rounding of the fitted values leaves no scale: the fit explains
  // everything (the squared relative rounding of a sum of q products is some (q eps)^2).
  const long double rounding = 64 * (q + 1) * LDBL_EPSILON;
  const bool exact = residuals <= rounding * rounding * explained;
  const long double fStat =
      exact ? kExactFitF : explained / q / (residuals / static_cast<long double>(df));
  fp.check(fStat);
  out.pModel = exact ? 0 : fUpper(fStat, q, df);
  out.fModel = fStat;
  out.textResults.push_back(fStat > quantile ? "Regression is important (f > F):"
                                             : "Regression is NOT importan (f <= F):");
  out.textResults.push_back("f = " + reportNumber(fStat));
  // The label names the level the quantile is taken at.
  out.textResults.push_back("F(.05, n1, n2) = " + reportNumber(quantile));
  out.textResults.push_back("");
  out.textResults.push_back("R2 = " + reportNumber(r2));
  return out;
}

std::string coefficientHint(const TRegression& regression, int column, int row) {
  if (row != 1 || column < 1 || column > static_cast<int>(regression.coefficientHints.size()))
    return "";
  return regression.coefficientHints[static_cast<size_t>(column - 1)];
}

std::string regressionHint(const TRegression& regression) {
  if (regression.textResults.empty()) return "";
  return verdictHint({"f", regression.fModel, regression.pModel}, 4);
}

}  // namespace statorium
