#pragma once
// The correlation measures of a statobject seen as a data matrix, n observations (rows) of p
// properties (columns): means, deviations, observation rows, standardization, pair, partial and
// multiple correlations. Every correlation shown passes a significance test and is 0 when it is
// not significant; the partial and multiple correlations are computed from the pair
// correlations as they are, before any of them is set to 0.

#include <optional>
#include <vector>

#include "core/base/progress.h"
#include "core/model/statsobject.h"
#include "core/numeric/determinant.h"
#include "core/numeric/matrix.h"

namespace statorium {

/// The number of observations: the common number of values of all properties. A statobject
/// without properties, or one whose properties differ in length, fails with an Error saying so.
int observationCount(const TStatsObject& obj);

/// The failure of the partial and multiple correlations of a correlation matrix that is singular
/// or not positive definite: the correlations of a statobject are so when one property is a
/// linear function of others (up to rounding). A matrix whose non-significant entries were set
/// to 0 can be so too (two properties taken as unrelated while a third is nearly their sum),
/// which is why the partial and multiple correlations are taken from the matrix before that.
/// Partial correlations beyond +-1 and squared multiple correlations beyond 1 would follow.
extern const char* const kNotPositiveDefinite;

/// Fails with an Error saying so when p properties have fewer than p + 2 observations: the
/// partial and multiple correlations then have no degree of freedom left for their tests.
void requireDependenceObservations(int p, int n);

/// Fails with an Error naming the first property whose values are all equal: such a property
/// has no spread, so neither correlations nor standardized values. Every property needs two
/// values at least (otherwise "Invalid floating point operation").
void requireVaryingProperties(const TStatsObject& obj);
/// The same for one property: fails naming property `index` (from 0) when `values` holds two
/// values or more, all equal. Fewer values, and values whose spread is lost to underflow, are
/// left to the analysis's own message.
void requireVaryingProperty(const TValues& values, int index);

/// The mean of property i (TValues::Average).
long double Avg(const TStatsObject& obj, int i);
/// The standard deviation of property i, divisor n - 1 (TValues::AverageQuadratic).
long double D(const TStatsObject& obj, int i);
/// The means of all properties as a 1 x p row, in property order.
TMatrix Avg(const TStatsObject& obj);
/// Observation l as a 1 x p row: element (0, i) is value l of property i. A property without
/// value l fails with "List index out of bounds (l)".
TMatrix X(const TStatsObject& obj, int l);
/// Standardizes every property in place, x := (x - mean) / s. A constant property fails with
/// "Invalid floating point operation" and leaves the whole statobject as it was.
void MakeStandard(TStatsObject& obj);

/// The mean and the standard deviation of every property of m observations into `mean` and
/// `s` (TValues::Average and AverageQuadratic, the same to the last bit), the properties shared
/// between the cores. False when one of them fails or a deviation is 0: the caller then takes
/// the plain way, whose checks say which property and why. Only running out of memory throws.
bool propertyMoments(const TStatsObject& obj, int m, std::vector<long double>& mean,
                     std::vector<long double>& s);

/// PairCorrelation(Prop(i), Prop(j)): 0 when not significant.
long double R(const TStatsObject& obj, int i, int j);
/// The p x p correlation matrix: 1 on the diagonal, R(i, j) at (i, j) and (j, i). Each property's
/// mean and deviation and each pair's cross moment are computed once; the entries equal
/// PairCorrelation's to the last bit. A constant property fails with the Error of
/// requireVaryingProperties, properties of different lengths with that of observationCount.
/// The share of the work done goes to `progress`; a stop it asks for throws Cancelled.
TDeterminant R(const TStatsObject& obj, const Progress& progress = {});

/// The p x p matrix of the pair correlations as they are, none set to 0: what the partial and
/// multiple correlations are computed from. The same sums as R(obj), so each entry that R keeps
/// is equal to it to the last bit. Fails as R(obj).
TDeterminant fullCorrelations(const TStatsObject& obj, const Progress& progress = {});

/// The correlation matrix from the properties' centred cross products and deviations over N
/// observations: 1 on the diagonal, each pair's correlation where significant (as R), else 0;
/// with `significantOnly` false every pair's correlation (clamped to [-1, 1]).
/// The share of the pairs done goes to `progress`; a stop it asks for throws Cancelled.
TDeterminant correlationsFromCrossProducts(const TMatrix& cross, int N,
                                           const std::vector<long double>& s,
                                           const Progress& progress = {},
                                           bool significantOnly = true);

/// The share of the work of a correlation matrix over N observations that is left, once the
/// cross products are done, to turn them into correlations (a test of each, worth about fifty
/// products of extended reals).
inline double correlationsShare(int N) {
  return 50.0 / (50.0 + (N > 0 ? N : 0));
}

/// The partial correlation of properties i and j by the recursive formula, from the correlation
/// matrix r. c lists candidate controls, -1 marking an entry that is not one; nz is the number of
/// controls used. With nz = 1 the first control d gives (r_ij - r_id r_jd) / sqrt(1 - r_id^2) /
/// sqrt(1 - r_jd^2); with nz > 1 the first control d is dropped from c and the three partial
/// correlations (i, j), (i, d), (j, d) on the remaining controls take the places of r_ij, r_id,
/// r_jd. No control left gives 0; nz < 1 gives r_ij. The cost grows as 3^nz: it is kept for small
/// nz and to check the partial correlations that TCorrelations takes from the inverse matrix. A
/// correlation of
/// +-1 in a divisor fails with a FloatError.
long double PR(const TDeterminant& r, int i, int j, std::vector<int> c, int nz);
/// The same with the correlation matrix of the statobject.
long double PR(const TStatsObject& obj, int i, int j, std::vector<int> c, int nz);

/// The pair correlations of all properties of a statobject, computed once, and the partial and
/// multiple correlations built on them, each tested on its own. The statobject is read when the
/// object is made; it is not kept.
class TCorrelations {
 public:
  /// Computes fullCorrelations(obj). Fails as R(obj) fails.
  explicit TCorrelations(const TStatsObject& obj);
  /// Takes a correlation matrix r of properties with `observations` observations each; the
  /// tests below hold their level for the full matrix of the sample (fullCorrelations).
  TCorrelations(TDeterminant r, int observations);

  int properties() const { return m_r.n(); }
  int observations() const { return m_observations; }
  /// The correlation matrix.
  const TDeterminant& R() const { return m_r; }
  long double R(int i, int j) const { return m_r.a(i, j); }

  /// The partial correlation of i and j with all other properties held fixed, or 0 when its
  /// t = sqrt(n - p) r / sqrt(1 - r^2) is within +-t(0.025, n - p), Student's quantile of its
  /// n - p degrees of freedom (n - 2 - k with k = p - 2 properties held; a two-sided test at
  /// 0.05). With p <= 2 it is R(i, j). For more
  /// properties it is -P_ij / sqrt(P_ii P_jj) with P the inverse of the correlation matrix, which
  /// is what the recursive formula PR gives with all other properties as controls, at a cost of
  /// p^3 once for all pairs instead of 3^(p - 2) for each. Fails with the Error of
  /// requireDependenceObservations for n < p + 2, and with kNotPositiveDefinite when the
  /// correlation matrix is singular or not positive definite (see there).
  long double PartialR(int i, int j) const;
  /// The same by the recursion PR, for checking PartialR on small numbers of properties.
  long double PartialRByRecursion(int i, int j) const;

  /// The multiple correlation of property k with all the others, rr = sqrt|1 - det R / det R_kk|
  /// (R_kk: R without row and column k), taken from the inverse matrix as rr^2 = 1 - 1 / P_kk.
  /// Returned when F = (n - p) / (p - 1) rr^2 / (1 - rr^2), the analysis of variance of the
  /// regression of k on the p - 1 others with a constant term, exceeds the F quantile
  /// f(0.05, p - 1, n - p), otherwise 0. Fails as PartialR does.
  long double MultiR(int k) const;
  /// The same with both determinants evaluated separately, for checking MultiR.
  long double MultiRByDeterminants(int k) const;

  /// The significance level of MultiR's F test.
  static constexpr long double kMultiRLevel = 0.05L;

  /// Computes now the inverse matrix that PartialR and MultiR take for more than two properties
  /// (otherwise made at their first call): p^3 operations, minutes for thousands of properties,
  /// whose share done goes to `progress`; a stop it asks for throws Cancelled and leaves the
  /// inverse to be made later. Fails as PartialR does.
  void prepare(const Progress& progress) const;

 private:
  const std::vector<long double>& inverse(const Progress& progress = {}) const;
  long double significantPartial(long double r) const;
  long double significantMultiple(long double rr2) const;

  TDeterminant m_r;
  int m_observations;
  // The inverse of m_r, made on first use.
  mutable std::vector<long double> m_inverse;
  // The critical values of the tests, the same for every pair: looked up on first use.
  mutable std::optional<long double> m_partialCritical, m_multipleQuantile;
};

/// TCorrelations(obj).PartialR(i, j).
long double PartialR(const TStatsObject& obj, int i, int j);
/// TCorrelations(obj).MultiR(k).
long double MultiR(const TStatsObject& obj, int k);

}  // namespace statorium
