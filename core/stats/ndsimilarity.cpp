#include "core/stats/ndsimilarity.h"

#include <algorithm>
#include <cmath>

#include "core/base/errors.h"
#include "core/base/fpfault.h"
#include "core/base/numtext.h"
#include "core/io/packagefiles.h"
#include "core/numeric/matrix.h"
#include "core/numeric/quantiles.h"
#include "core/stats/manyseries.h"  // kNeedTwoSeriesAtLeast
#include "core/stats/objectmeasures.h"
#include "core/stats/verdicthint.h"

namespace statorium {

namespace {

const char* const kSeparator = "-----------------------------";

// A number of the check's lines: three decimals.
std::string number(long double v) {
  return formatFixed(finiteOrThrow(v), 3);
}

// One statobject as a sample of observations: its size, mean row and scatter matrix.
struct Sample {
  int n = 0;
  TMatrix mean;     // 1 x p
  TMatrix scatter;  // p x p: sum over the observations of (x - mean)' (x - mean)
};

Sample sampleOf(const TStatsObject& obj, int index, const Progress& progress) {
  Sample s;
  try {
    s.n = observationCount(obj);
  } catch (const Error& e) {
    throw Error("Statobject " + std::to_string(index + 1) + ": " + e.what());
  }
  const int p = obj.propCount();
  // No more observations than properties leave the scatter matrix without full rank, whatever
  // rounding makes of its determinant.
  if (s.n <= p)
    throw Error("Statobject " + std::to_string(index + 1) + " has " + std::to_string(s.n) +
                " observations of " + std::to_string(p) +
                " properties: its covariance matrix is singular.");
  try {
    requireVaryingProperties(obj);
  } catch (const Error& e) {
    throw Error("Statobject " + std::to_string(index + 1) + ": " + e.what());
  }
  s.mean = Avg(obj);
  // Centred copies of the properties, so that the scatter matrix is the cross products of the
  // centred data, each sum added in the order of the observations; the blocked products run
  // several times faster than accumulating one observation's p (p + 1) / 2 products at a time.
  std::vector<std::vector<long double>> centred(p);
  std::vector<const long double*> columns(p);
  FpScope fp;
  for (int a = 0; a < p; ++a) {
    const std::vector<long double>& x = obj.Prop(a).data();
    const long double mean = s.mean.a(0, a);
    centred[a].resize(static_cast<size_t>(s.n));
    for (int l = 0; l < s.n; ++l) centred[a][l] = x[l] - mean;
    columns[a] = centred[a].data();
  }
  fp.check(centred);
  s.scatter = crossProducts(columns, s.n, progress);
  return s;
}

// The check's stages one after another, each given its share of the progress by its work.
class Stages {
 public:
  Stages(const Progress& progress, double total) : m_progress(progress), m_total(total) {}
  /// The progress of the next stage, of `work` out of the total.
  Progress next(double work) {
    const double from = m_done / m_total;
    m_done += work;
    return progressPart(m_progress, from, std::min(1.0, m_done / m_total));
  }

 private:
  const Progress& m_progress;
  double m_total;
  double m_done = 0;
};

// The 1 x 1 product row M row'.
long double quadraticForm(const TMatrix& row, const TMatrix& M) {
  TMatrix x = row.Clone();
  x.mul(M);
  TMatrix column = row.Clone();
  column.transp();
  x.mul(column);
  return x.a(0, 0);
}

}  // namespace

TStatsObject loadNCheckObject(const std::string& fileName, const Progress& progress,
                              ReadNotes* notes) {
  if (!isObjectFile(fileName))
    throw Error("The file \"" + fileName + "\" is not a statobject file.");
  TStatsObject obj;
  readObjectOfCompleteRows(obj, fileName, progress, notes);
  return obj;
}

std::optional<TStatsObject> readNCheckObject(const std::string& fileName, const Progress& progress,
                                             ReadNotes* notes, std::string* failure) {
  try {
    return loadNCheckObject(fileName, progress, notes);
  } catch (const Error& e) {
    if (failure) *failure = e.what();
    return std::nullopt;
  }
}

void NSimilarityCheck(const std::vector<TStatsObject>& objects, NSimilarityResults& out,
                      const std::vector<int>& numbers, const Progress& progress) {
  out = NSimilarityResults();
  const int k = static_cast<int>(objects.size());
  // The number a message gives a statobject: its entry in the list, or its place among those
  // checked.
  const auto numberOf = [&](int i) {
    return static_cast<size_t>(i) < numbers.size() ? numbers[static_cast<size_t>(i)] : i + 1;
  };
  if (k < 2) {
    out.textResults.push_back(kNeedTwoSeriesAtLeast);
    out.normalResults.push_back(kNeedTwoSeriesAtLeast);
    return;
  }
  const int p = objects.back().propCount();
  for (int i = 0; i < k; ++i) {
    if (objects[i].propCount() != p) {
      std::string counts;
      for (int j = 0; j < k; ++j)
        counts += (j ? ", " : "") + std::string("#") + std::to_string(numberOf(j)) + " has " +
                  std::to_string(objects[j].propCount());
      throw Error("The statobjects have different numbers of properties: " + counts + ".");
    }
  }
  if (p == 0) throw Error("The statobjects have no properties.");

  // The work of the stages in products: each scatter matrix p^2 / 2 per observation, each
  // determinant p^3 / 3, each inverse 4 p^3 / 3, each product of two p x p matrices p^3. With
  // thousands of properties they are minutes of work.
  const double cube = static_cast<double>(p) * p * p, square = static_cast<double>(p) * p;
  double total = (8.0 * k + 7.0) / 3 * cube;
  for (const TStatsObject& obj : objects) total += square / 2 * obj.Prop(0).count();
  Stages stages(progress, total);

  std::vector<Sample> samples;
  samples.reserve(k);
  for (int i = 0; i < k; ++i)
    samples.push_back(sampleOf(objects[i], numberOf(i) - 1,
                               stages.next(square / 2 * objects[i].Prop(0).count())));

  // Equality of the covariance matrices.
  int N = 0;
  TMatrix pooled(p, p);
  std::vector<TMatrix> inverse(k);
  std::vector<long double> det(k);
  for (int i = 0; i < k; ++i) {
    const Sample& s = samples[i];
    N += s.n;
    pooled.add(s.scatter);
    TMatrix S = s.scatter.Clone();
    S.mul(1.0L / (s.n - 1));
    det[i] = S.mydetEval(stages.next(cube / 3));
    inverse[i] = S.Clone();
    inverse[i].reverse(stages.next(4 * cube / 3));  // a singular covariance matrix fails here
  }
  pooled.mul(1.0L / (N - k));
  const long double pooledDet = pooled.mydetEval(stages.next(cube / 3));
  FpScope fp;
  long double V1 = 0;
  for (int i = 0; i < k; ++i) V1 += (samples[i].n - 1) * std::log(pooledDet / det[i]);
  fp.check(V1);
  const int d1 = p * (p + 1) * (k - 1) / 2;
  // V1 is Box's M. Its chi-square law holds for large samples only: (1 - c1) M follows it
  // closely from a few observations per property on (G. E. P. Box, "A general distribution
  // theory for a class of likelihood criteria", Biometrika 36, 1949). c1 < 1 whenever every
  // statobject has more observations than properties.
  long double inverseDegrees = 0;
  for (const Sample& s : samples) inverseDegrees += 1.0L / (s.n - 1);
  const long double c1 = (inverseDegrees - 1.0L / (N - k)) * (2.0L * p * p + 3.0L * p - 1) /
                         (6.0L * (p + 1) * (k - 1));

  // Equality of the mean vectors: their mean weighted by the matrices n_i S_i^-1.
  TMatrix weights(p, p), weighted(p, 1);
  std::vector<TMatrix> weight(k);
  for (int i = 0; i < k; ++i) {
    TMatrix w = inverse[i].Clone();
    w.mul(static_cast<long double>(samples[i].n));
    weights.add(w);
    weight[i] = w.Clone();
    TMatrix column = samples[i].mean.Clone();
    column.transp();
    w.mul(column);
    weighted.add(w);
  }
  TMatrix common = weights.Clone();
  common.reverse(stages.next(4 * cube / 3));
  TMatrix inverseWeights = common.Clone();
  common.mul(weighted);
  common.transp();  // m* as a row
  long double V2 = 0;
  for (int i = 0; i < k; ++i) {
    TMatrix d = samples[i].mean.Clone();
    d.sub(common);
    V2 += samples[i].n * quadraticForm(d, inverse[i]);
  }
  fp.check(V2);
  const int d2 = (k - 1) * p;
  // V2 weighs each statobject by its own covariance matrix, so its law depends on theirs; its
  // chi-square law is the limit. James' second-order critical value corrects it for the
  // estimated weights: V2 is compared with c (A + B c), c the chi-square quantile, where with
  // B_i = I - W^-1 W_i, W_i = n_i S_i^-1, W = sum W_i and f = (k - 1) p degrees of freedom
  //   A = 1 + sum (tr B_i)^2 / (n_i - 1) / (2 f),
  //   B = sum (tr B_i^2 + (tr B_i)^2 / 2) / (n_i - 1) / (f (f + 2))
  // (G. S. James, "Tests of linear hypotheses in univariate and multivariate analysis when the
  // ratios of the population variances are unknown", Biometrika 41, 1954).
  long double A = 0, B = 0;
  for (int i = 0; i < k; ++i) {
    TMatrix b = inverseWeights.Clone();
    b.mul(weight[i], stages.next(cube));
    b.mul(-1.0L);
    for (int a = 0; a < p; ++a) b.a(a, a) += 1;
    long double trace = 0, traceOfSquare = 0;
    for (int a = 0; a < p; ++a) {
      trace += b.a(a, a);
      for (int c = 0; c < p; ++c) traceOfSquare += b.a(a, c) * b.a(c, a);
    }
    const long double degrees = samples[i].n - 1;
    A += trace * trace / degrees;
    B += (traceOfSquare + trace * trace / 2) / degrees;
  }
  A = 1 + A / (2.0L * d2);
  B /= static_cast<long double>(d2) * (d2 + 2);
  fp.check(c1, A, B);

  const long double chi1 = XX(0.05L, d1), chi2 = XX(0.05L, d2);
  const long double X1 = chi1 / (1 - c1), X2 = chi2 * (A + B * chi2);
  out.pCovariances = chiSquareUpper((1 - c1) * V1, d1);
  // The chi-square value whose James' critical value V2 is: the root of B c^2 + A c = V2.
  const long double c2 = 2 * V2 / (A + std::sqrt(A * A + 4 * B * V2));
  fp.check(X1, X2, c2);
  out.pMeans = chiSquareUpper(c2, d2);
  out.VCovariances = V1;
  out.VMeans = V2;
  out.textResults = {"V = " + number(V1),
                     "X^2(0.05," + std::to_string(d1) + ") = " + number(X1),
                     kSeparator,
                     V1 > X1 ? "Rejected. There is some Di != Dj."
                             : "Accepted. DC1 = DC2 = ... = DC" + std::to_string(k),
                     "",
                     "V = " + number(V2),
                     "X^2(0.05," + std::to_string(d2) + ") = " + number(X2),
                     kSeparator,
                     V2 > X2 ? "Rejected. There is some Ei != Ej."
                             : "Accepted. E1 = E2 = ... = E" + std::to_string(k),
                     ""};

  // The first two statobjects under a common covariance matrix: the within-sample covariance W
  // against the covariance T about the common mean, which adds the spread between the means.
  // Both come from the scatter matrices, free of the cancellation of raw sums of products.
  const Sample& s1 = samples[0];
  const Sample& s2 = samples[1];
  const int N2 = s1.n + s2.n;
  TMatrix W = s1.scatter.Clone();
  W.add(s2.scatter);
  TMatrix between = s1.mean.Clone();
  between.sub(s2.mean);
  TMatrix outer = between.Clone();
  outer.transp();
  outer.mul(between);
  outer.mul(static_cast<long double>(s1.n) * s2.n / N2);
  TMatrix T = W.Clone();
  T.add(outer);
  W.mul(1.0L / (N2 - 2));
  T.mul(1.0L / (N2 - 2));
  const long double detW = W.mydetEval(stages.next(cube / 3));
  const long double detT = T.mydetEval(stages.next(cube / 3));
  const long double ratio = std::fabs(detW / detT);
  const long double V3 = -(N2 - 2.5L) * std::log(ratio);
  fp.check(V3);
  // |W| / |T| is Wilks' lambda of the two samples, 1 / (1 + T^2 / (N2 - 2)) with Hotelling's
  // T^2, and (1 / lambda - 1) (N2 - p - 1) / p follows exactly F of p and N2 - p - 1 degrees of
  // freedom under normal laws. V3 is compared with its value at F's critical value.
  const long double d3 = N2 - p - 1;
  const long double F3 = (1 / ratio - 1) * d3 / p;
  const long double X3 = (N2 - 2.5L) * std::log1p(p * f(0.05L, p, d3) / d3);
  fp.check(F3, X3);
  out.pNormal = fUpper(F3, p, d3);
  out.VNormal = V3;
  out.normalResults = {"V = " + number(V3), "X^2(0.05," + std::to_string(p) + ") = " + number(X3),
                       kSeparator,
                       V3 > X3 ? "Rejected. There is some E1 != E2." : "Accepted. E1 = E2"};
}

std::string textResultsHint(const NSimilarityResults& r) {
  if (r.textResults.size() < 2) return "";
  return verdictsHint({{"V", r.VCovariances, r.pCovariances}, {"V", r.VMeans, r.pMeans}});
}

std::string normalResultsHint(const NSimilarityResults& r) {
  if (r.normalResults.size() < 2) return "";
  return verdictHint({"V", r.VNormal, r.pNormal});
}

}  // namespace statorium
