#pragma once
// Goodness of fit of a law: Kolmogorov's criterion on the variation series and Pearson's
// chi-square criterion on the classified series.

#include <cstdint>
#include <optional>

#include "core/model/fittedlaws.h"
#include "core/model/law.h"
#include "core/model/variants.h"

namespace statorium {

/// Kolmogorov's distance of the series from the law, sup |F - Fn|: the largest |F(x_k) - Fn(x_k)|
/// and |F(x_k) - Fn(x_(k-1))| over the variants (Fn(x_(-1)) = 0), the law at each variant
/// against both sides of the step of Fn there. A failure of F passes through. The share of the
/// variants done goes to `progress`; a stop it asks for throws Cancelled.
long double KolmogorovsDistance(const TVariants& variants, const TLaw& law,
                                const Progress& progress = {});

/// The same distance as KolmogorovsDistance, by the name of Smirnov's and Lilliefors' tables.
/// A failure of F passes through, as does the stop that `progress` asks for.
long double EdfDistance(const TVariants& variants, const TLaw& law, const Progress& progress = {});

/// The probability that the scaled distance sqrt(N) Dmax of N observations reaches lambda:
/// -2 sum over k = 1..4 of (-1)^k e^(-2 k^2 lambda^2) B_k, the first four terms of the limiting
/// Kolmogorov series, each with the small-sample factor B_k of Bolshev's expansion in powers of
/// 1 / sqrt(N). Few terms make it too small for lambda below about 0.3. N = 0 fails with a
/// FloatError.
long double KolmogorovsProbability(long double lambda, int32_t N);

/// The lambda below which Kolmogorov's criterion accepts without the series.
constexpr long double kKolmogorovSeriesFloor = 0.3L;

/// The probability that the distance EdfDistance of N >= 5 observations from the normal law with
/// their own mean and deviation reaches the one seen (Lilliefors' criterion): up to 0.1 the
/// analytic approximation of G. E. Dallal, L. Wilkinson, "An analytic approximation to the
/// distribution of Lilliefors's test statistic for normality", The American Statistician 40, 1986
/// (for N > 100 the distance scaled by (N / 100)^0.49 at N = 100); above 0.1 a polynomial in
/// Stephens' modified distance Dmax (sqrt N - 0.01 + 0.85 / sqrt N) through the points of
/// M. A. Stephens, "EDF statistics for goodness of fit and some comparisons", JASA 69, 1974.
/// Kept within [0, 1]; N < 5 fails with a FloatError.
long double LillieforsProbability(long double dMax, int32_t N);

/// The p-value of Kolmogorov's criterion, by the law of the distance of a sample from a law
/// fitted to it, whose estimates bring the law close to the sample: for the normal law fitted
/// to five or more values LillieforsProbability(D, N); for the exponential, uniform and Weibull
/// laws fitted to kFittedLeast or more FittedDistanceProbability(sqrt(N) D, N); for fewer values
/// and any other law Kolmogorov's law of a law given in advance (conservative there),
/// KolmogorovsProbability(sqrt(N) D, N), or 1 below kKolmogorovSeriesFloor, kept within
/// [0, 1]. D is KolmogorovsDistance. Failures pass through, as does the stop that `progress`
/// asks for.
long double KolmogorovsPValue(const TVariants& variants, const TLaw& law,
                              const Progress& progress = {});

/// The statistic behind KolmogorovsPValue: sqrt(N) KolmogorovsDistance. Failures pass through,
/// as does the stop that `progress` asks for.
long double KolmogorovsStatistic(const TVariants& variants, const TLaw& law,
                                 const Progress& progress = {});

/// The law whose fitted distance FittedDistanceProbability tables: the exponential, uniform and
/// Weibull laws; none for another.
std::optional<FittedLaw> fittedLawOf(const TLaw& law);

/// True when the hypothesis that the series follows the law is accepted at the level alpha:
/// KolmogorovsPValue and KolmogorovsStatistic from one pass over the variants; fails as they do.
struct KolmogorovsResult {
  long double pValue = 0, statistic = 0;
};
KolmogorovsResult KolmogorovsTest(const TVariants& variants, const TLaw& law,
                                  const Progress& progress = {});

/// alpha <= KolmogorovsPValue. Failures pass through, as does the stop that `progress` asks for.
bool KolmogorovsCheck(const TVariants& variants, const TLaw& law, long double alpha,
                      const Progress& progress = {});

/// Pearson's classes as the criterion sums them: the classified series with open outer ends
/// (the first class from -infinity, the last to +infinity), adjacent classes merged from the
/// left until each expects at least kPearsonsLeastExpected observations, and a short remainder
/// at the right end joined to the class before it (Cochran's rule: W. G. Cochran, "Some methods
/// for strengthening the common chi-square tests", Biometrics 10, 1954). When that leaves no
/// degree of freedom (a small sample, a law of two parameters) the classes are merged until each
/// expects kPearsonsLeastExpectedOfFew instead: with no expected frequency below 1 the sum still
/// follows its chi-square law closely (Cochran's relaxed rule; K. J. Koehler, K. Larntz, J. Amer.
/// Statist. Assoc. 75, 1980), at the real levels 3-5.8% from 20 values on.
struct PearsonsSum {
  long double statistic = 0;  ///< sum of (n - e)^2 / e over the merged classes
  int32_t classes = 0;        ///< the number of merged classes
  int32_t degrees = 0;        ///< classes - 1 - the law's paramCount
};

/// The least expected frequency of a class of Pearson's criterion.
constexpr long double kPearsonsLeastExpected = 5;
/// The least expected frequency when classes expecting kPearsonsLeastExpected leave no degree of
/// freedom.
constexpr long double kPearsonsLeastExpectedOfFew = 1;

/// Pearson's chi-square sum over the merged classes (see PearsonsSum), e = (F(b) - F(a)) N for a
/// class from a to b. The classes are merged by the law as given; the sum is then the least
/// over the law's family (normal, exponential, uniform, Weibull: the parameters estimated from
/// the merged classes by R. A. Fisher's minimum chi-square, J. Roy. Statist. Soc. 87, 1924),
/// which is what follows chi-square of classes - 1 - paramCount degrees of freedom; another law
/// is taken as given. A failure of F at the law as given passes through as a FloatError.
PearsonsSum PearsonsMergedSum(const TVariants& classes, const TLaw& law);

/// PearsonsMergedSum(classes, law).statistic.
long double PearsonsStatistic(const TVariants& classes, const TLaw& law);

/// True when the statistic is at most XX(alpha, classes - 1 - paramCount) of the merged classes
/// (H. Cramér, "Mathematical Methods of Statistics", 1946, 30.3). Merged classes that leave no
/// degree of freedom give True: they leave the law nothing to disagree with, so the criterion
/// cannot reject it (and PearsonsPValue has no p-value). Every failure of the law gives False.
bool PearsonsCheck(const TVariants& classes, const TLaw& law, long double alpha);

/// The p-value of Pearson's criterion: the probability that chi-square of the merged classes'
/// degrees of freedom exceeds the statistic. Fewer than 1 degree of freedom fails with a
/// FloatError (an invalid operation), as does a failure of the law.
long double PearsonsPValue(const TVariants& classes, const TLaw& law);

}  // namespace statorium
