#pragma once
// Quantiles and upper-tail probabilities of the normal, chi-square, F and Student's t laws,
// exact to the precision of long double (Boost.Math's distributions).

#include <cstdint>
#include <string>

namespace statorium {

/// Upper-tail normal quantile: the standard normal variable exceeds U(p) with probability p
/// (U(0.05) = 1.6449, U(0.025) = 1.9600; for p > 0.5 it is negative, U(1 - p) = -U(p)).
/// p = 0 or p = 1 (an infinite quantile) fails with division by zero; p outside [0, 1] or NaN
/// with an invalid operation.
long double U(long double p);

/// Upper-tail chi-square quantile for nyu degrees of freedom: the value a chi-square variable
/// exceeds with probability alpha (XX(0.05, 1) = 3.8415, XX(0.05, 8) = 15.5073). nyu <= 0 or
/// alpha outside (0, 1] fails with an invalid operation, alpha = 0 with division by zero.
long double XX(long double alpha, int32_t nyu);

/// Upper-tail F quantile for n1 (numerator) and n2 (denominator) degrees of freedom: the value
/// an F variable exceeds with probability a (f(0.05, 10, 10) = 2.9782). A zero degree of freedom
/// or a = 0 fails with division by zero, a negative one or a outside [0, 1] with an invalid
/// operation.
long double f(long double a, long double n1, long double n2);

/// Upper-tail quantile of Student's t law with nyu degrees of freedom: the value a t variable
/// exceeds with probability a (studentT(0.025, 10) = 2.2281). The two-sided critical value of
/// level alpha is studentT(alpha / 2, nyu). Fails as f does for its degrees of freedom.
long double studentT(long double a, long double nyu);

/// Probability that a standard normal variable exceeds x (the one-sided p-value of x).
/// A NaN argument fails with an invalid operation.
long double normalUpper(long double x);

/// Probability that a chi-square variable with nyu degrees of freedom exceeds x (0 <= x).
/// nyu <= 0 fails with an invalid operation; x < 0 gives 1.
long double chiSquareUpper(long double x, long double nyu);

/// Probability that a chi-square variable with nyu degrees of freedom stays below x (0 <= x), the
/// complement of chiSquareUpper computed without its cancellation. Fails as chiSquareUpper;
/// x <= 0 gives 0.
long double chiSquareLower(long double x, long double nyu);

/// Probability that an F variable with n1 and n2 degrees of freedom exceeds x; x < 0 gives 1.
/// A degree of freedom <= 0 fails with an invalid operation.
long double fUpper(long double x, long double n1, long double n2);

/// Probability that a Student's t variable with nyu degrees of freedom exceeds x.
/// nyu <= 0 fails with an invalid operation.
long double studentUpper(long double x, long double nyu);

/// Two-sided p-value of a t statistic: the probability that |T| exceeds |x|.
long double studentTwoSided(long double x, long double nyu);

/// Two-sided p-value of a normal statistic: the probability that |Z| exceeds |x|.
long double normalTwoSided(long double x);

/// The standard normal score of a statistic whose law puts probability `lower` below it and
/// `upper` above it (lower + upper = 1, each given without cancellation): the z with the same
/// tail probabilities, negative in the lower half. Probabilities that underflowed to 0 are taken
/// as the least normal long double, so the score stays finite (at most about 150.7 in size).
long double normalScore(long double lower, long double upper);

/// The text of a p-value: "p = 0.1234" with 4 decimals and the user's decimal separator, or
/// "p < 0.0001" below that.
std::string pValueText(long double p);

}  // namespace statorium
