#include "core/dependence.h"

#include <algorithm>
#include <atomic>
#include <cfenv>
#include <cmath>
#include <vector>

#include "core/correlationtable.h"  // chartCoordinate
#include "core/errors.h"
#include "core/fpfault.h"
#include "core/linearregression.h"  // reportNumber
#include "core/matrix.h"
#include "core/numtext.h"
#include "core/objectmeasures.h"
#include "core/parallel.h"
#include "core/propertygrid.h"
#include "core/quantiles.h"
#include "core/verdicthint.h"

namespace statorium {

namespace {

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
  // X'X and X'Y in one pass over the observations; no N x N matrix and no copy of the data
  // matrix is made.
  // The shares of the work, in products: the cross products q^2 / 2 per observation, the
  // inverse 4 q^3 / 3, the pass over the observations below q^2 per observation.
  const double square = static_cast<double>(q) * q;
  const double crossWork = 0.5 * square * N, inverseWork = 4.0 / 3 * square * q;
  const double total = crossWork + inverseWork + square * N;
  const double crossEnd = crossWork / total, inverseEnd = (crossWork + inverseWork) / total;
  const TMatrix cross = crossProducts(columns, N, progressPart(progress, 0, crossEnd));
  TMatrix C(q, q), XtY(q, 1);
  for (int i = 0; i < q; ++i) {
    for (int j = 0; j < q; ++j) C.a(i, j) = cross.a(i, j);
    XtY.a(i, 0) = cross.a(i, q);
  }
  C.reverse(progressPart(progress, crossEnd, inverseEnd));  // dependent properties fail here
  TMatrix A = C.Clone();
  A.mul(XtY);
  out.A.resize(q);
  for (int i = 0; i < q; ++i) out.A[i] = A.a(i, 0);

  // Per observation: the fitted value, the residual, and h_ii = x_l' C x_l, the diagonal of the
  // hat matrix H = X C X', by which the fitted value's variance is S2^2 h_ii.
  out.Series1.reserve(N);
  out.g2.fitted.resize(N);
  std::vector<long double> h(static_cast<size_t>(N));
  // The fitted values and h_ii of each observation depend on it alone: the observations are
  // shared between the cores (the first reporting progress for all), and the residuals summed
  // in order afterwards.
  const int parts = partCount(static_cast<size_t>(N) * static_cast<size_t>(q) * q, 1 << 20);
  std::vector<int> faults(static_cast<size_t>(parts), 0);
  // An observation costs q^2 products: with thousands of properties the reports and the looks
  // for a stop come every few observations.
  const int stride =
      static_cast<int>(std::clamp(static_cast<long long>((1 << 24) / std::max(1.0, square)),
                                  1LL, 4096LL));
  runParts(parts, [&](int part, const std::atomic<bool>& stop) {
    clearFpFaults();
    const int first = static_cast<int>(partBegin(N, part, parts));
    const int last = static_cast<int>(partBegin(N, part + 1, parts));
    ProgressCounter counter(part == 0 ? progressPart(progress, inverseEnd, 1) : Progress(), N,
                            stride);
    std::vector<long double> x(static_cast<size_t>(q));
    for (int l = first; l < last; ++l) {
      if ((l - first) % stride == 0 && stop.load(std::memory_order_relaxed)) return;
      counter.at(std::min(N, l * parts));
      long double ey = 0, hl = 0;
      for (int j = 0; j < q; ++j) {
        x[j] = columns[j][l];
        ey += out.A[j] * x[j];
      }
      for (int j = 0; j < q; ++j) {
        long double row = 0;
        for (int m = 0; m < q; ++m) row += C.a(j, m) * x[m];
        hl += x[j] * row;
      }
      out.g2.fitted[l] = ey;
      h[l] = hl;
    }
    fpBarrier(out.g2.fitted, h);
    faults[static_cast<size_t>(part)] = std::fetestexcept(FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW);
  });
  FpScope fp;
  for (int fault : faults) std::feraiseexcept(fault);
  long double residuals = 0;
  for (int l = 0; l < N; ++l) {
    const long double e = y[l] - out.g2.fitted[l];
    residuals += e * e;
    out.Series1.push_back({chartCoordinate(y[l]), chartCoordinate(e)});
  }
  const long double S2 = std::sqrt(residuals / (N - nn));
  fp.check(S2, h);
  out.S2 = S2;
  // The residual's degrees of freedom and Student's quantile of them for every 95% interval.
  const int df = N - nn;
  const long double tq = studentT(0.025L, df);

  const long double Sy = obj.Prop(k).AverageQuadratic();
  out.gA = TextGrid(kRegressionParametersTitle, q + 1, 5, 1, 0);
  out.gA.cell(0, 0) = " Ak-";
  out.gA.cell(0, 1) = " Ak";
  out.gA.cell(0, 2) = " Ak+";
  out.gA.cell(0, 4) = " st. Ak";
  for (int i = 0; i < q; ++i) {
    const long double si = obj.Prop(propertyOf(i)).AverageQuadratic();
    const long double a = out.A[i];
    const long double qi = std::sqrt(C.a(i, i));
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

  // The model check with the multiple correlation as the grid shows it; shown as 1.0000 it
  // leaves 1 - R^2 = 0, and the multiple correlation itself is below 1.
  long double r2 = R * R;
  long double fitR2 = r2;
  if (1 - r2 == 0) {
    const long double exact = TCorrelations(obj).MultiR(k);
    fitR2 = exact * exact;
  }
  const long double quantile = f(kRegressionLevel, nn, N - nn - 1);
  const long double fStat = static_cast<long double>(N - nn - 1) / nn * (1 / (1 - fitR2) - 1);
  fp.check(fStat);
  out.pModel = fUpper(fStat, nn, N - nn - 1);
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
