// The quantiles and tail probabilities of the normal, chi-square, F and t laws, and the t-type
// comparison of an estimate with a reference value.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>

#include "core/base/numtext.h"
#include "core/numeric/quantiles.h"
#include "core/stats/ttest.h"
#include "tests/core/errortext.h"
#include "tests/support/near.h"

namespace statorium {
namespace {

using test::errorText;
using test::kDivByZero;
using test::kInvalidOp;

// The exact upper-tail normal quantile: the z with erfc(z / sqrt 2) / 2 = p, by bisection.
long double exactUpperQuantile(long double p) {
  long double lo = -40, hi = 40;
  for (int i = 0; i < 200; ++i) {
    const long double mid = (lo + hi) / 2;
    (std::erfc(mid / std::numbers::sqrt2_v<long double>) / 2 > p ? lo : hi) = mid;
  }
  return (lo + hi) / 2;
}

TEST(NormalQuantile, AgreesWithTheComplementaryErrorFunction) {
  // Published points first (1.959963984540054, 1.644853626951472), then the bisection of erfc.
  EXPECT_NEAR_REL(U(0.025L), 1.959963984540054L, 1e-15L);
  EXPECT_NEAR_REL(U(0.05L), 1.644853626951472L, 1e-15L);
  EXPECT_EQ(U(0.5L), 0);
  for (const long double p : {1e-300L, 1e-12L, 1e-6L, 1e-3L, 0.01L, 0.025L, 0.05L, 0.1L, 0.2L, 0.3L,
                              0.4L, 0.45L, 0.55L, 0.9L, 0.999L}) {
    EXPECT_NEAR_REL(U(p), exactUpperQuantile(p), 1e-16L) << "p=" << p;
  }
  // The lower half mirrors the upper one.
  EXPECT_NEAR_REL(U(0.975L), -U(0.025L), 1e-17L);
}

// Laws whose quantiles have closed forms check the library at full precision: chi-square of two
// degrees of freedom, -2 ln a; Cauchy (t of 1), cot(pi a); t of 2, (1 - 2a) / sqrt(2a(1-a));
// F(2, 2), (1 - a) / a; and t^2 of nyu equals F(1, nyu) at the doubled tail.
TEST(Quantiles, ClosedForms) {
  const long double pi = std::numbers::pi_v<long double>;
  for (const long double a : {1e-8L, 0.001L, 0.01L, 0.025L, 0.05L, 0.1L, 0.3L, 0.5L, 0.8L}) {
    EXPECT_NEAR_REL(XX(a, 2), -2 * std::log(a), 1e-17L) << "a=" << a;
    EXPECT_NEAR_REL(studentT(a, 1), 1 / std::tan(pi * a), 1e-16L) << "a=" << a;
    EXPECT_NEAR_REL(studentT(a, 2), (1 - 2 * a) / std::sqrt(2 * a * (1 - a)), 1e-16L) << "a=" << a;
    // The F quantile is found by iterating on the incomplete beta function: 12 digits far out.
    EXPECT_NEAR_REL(f(a, 2, 2), (1 - a) / a, 1e-12L) << "a=" << a;
  }
  for (const long double nyu : {1.0L, 3.0L, 8.0L, 38.0L, 1000.0L}) {
    const long double t = studentT(0.025L, nyu);
    EXPECT_NEAR_REL(t * t, f(0.05L, 1, nyu), 1e-16L) << "nyu=" << nyu;
  }
}

TEST(Quantiles, PublishedTables) {
  // The values R 4.2 prints with 17 digits (qchisq, qf, qt), which agree with the printed tables.
  const struct {
    const char* what;
    long double value, table;
  } cases[] = {
      {"X^2(0.05,1)", XX(0.05L, 1), 3.841458820694124L},
      {"X^2(0.01,1)", XX(0.01L, 1), 6.634896601021214L},
      {"X^2(0.05,8)", XX(0.05L, 8), 15.50731305586545L},
      {"X^2(0.05,10)", XX(0.05L, 10), 18.30703805327515L},
      {"X^2(0.05,30)", XX(0.05L, 30), 43.77297182574219L},
      {"f(0.05,10,10)", f(0.05L, 10, 10), 2.978237016082321L},
      {"f(0.05,1,38)", f(0.05L, 1, 38), 4.098171730880845L},
      {"f(0.01,10,10)", f(0.01L, 10, 10), 4.849146802080025L},
      {"t(0.025,7)", studentT(0.025L, 7), 2.364624251592785L},
      {"t(0.025,10)", studentT(0.025L, 10), 2.228138851986274L},
      {"t(0.025,18)", studentT(0.025L, 18), 2.100922040241038L},
  };
  for (const auto& c : cases) EXPECT_NEAR_REL(c.value, c.table, 1e-14L) << c.what;
}

TEST(Quantiles, TailProbabilitiesInvertTheQuantiles) {
  for (const long double a : {1e-10L, 1e-4L, 0.01L, 0.05L, 0.5L, 0.9L}) {
    EXPECT_NEAR_REL(normalUpper(U(a)), a, 1e-15L) << a;
    EXPECT_NEAR_REL(chiSquareUpper(XX(a, 7), 7), a, 1e-15L) << a;
    EXPECT_NEAR_REL(fUpper(f(a, 3, 17), 3, 17), a, 1e-15L) << a;
    EXPECT_NEAR_REL(studentUpper(studentT(a, 5), 5), a, 1e-15L) << a;
  }
  EXPECT_NEAR_REL(normalTwoSided(-1.959963984540054L), 0.05L, 1e-15L);
  EXPECT_NEAR_REL(studentTwoSided(-2.228138851986274L, 10), 0.05L, 1e-14L);
  EXPECT_EQ(normalTwoSided(0), 1);
  EXPECT_EQ(chiSquareUpper(0, 3), 1);
  EXPECT_EQ(fUpper(-1, 3, 4), 1);
}

// The lower chi-square tail without the cancellation of 1 - upper (R's pchisq), and the normal
// score of a pair of tails: the quantile of the smaller one, finite when it underflowed.
TEST(Quantiles, LowerChiSquareTailAndNormalScore) {
  EXPECT_NEAR_REL(chiSquareLower(3, 5), 0.3000141641213725L, 1e-15L);
  EXPECT_NEAR_REL(chiSquareLower(0.01L, 10), 2.5933391898395401e-14L, 1e-14L);
  EXPECT_EQ(chiSquareLower(0, 3), 0);
  EXPECT_NEAR_REL(normalScore(0.025L, 0.975L), -1.959963984540054L, 1e-15L);
  EXPECT_NEAR_REL(normalScore(0.975L, 0.025L), 1.959963984540054L, 1e-15L);
  EXPECT_NEAR_REL(normalScore(1e-300L, 1), -37.047096299361201L, 1e-14L);
  const long double floor = normalScore(0, 1);
  EXPECT_TRUE(std::isfinite(floor));
  EXPECT_EQ(normalScore(1, 0), -floor);
  EXPECT_THROW(normalScore(-0.1L, 1), FloatError);
}

TEST(Quantiles, ArgumentsOutsideTheDomainFail) {
  const struct {
    const char* what;
    std::function<long double()> call;
    const char* error;
  } cases[] = {
      {"U(0): an infinite quantile", [] { return U(0); }, kDivByZero},
      {"U(1)", [] { return U(1); }, kDivByZero},
      {"U(1.5)", [] { return U(1.5L); }, kInvalidOp},
      {"U(-0.1)", [] { return U(-0.1L); }, kInvalidOp},
      {"U(NaN)", [] { return U(std::nanl("")); }, kInvalidOp},
      {"XX with 0 degrees", [] { return XX(0.05L, 0); }, kInvalidOp},
      {"XX with -3 degrees", [] { return XX(0.05L, -3); }, kInvalidOp},
      {"XX at 0", [] { return XX(0, 3); }, kDivByZero},
      {"f with n1 = 0", [] { return f(0.05L, 0, 10); }, kDivByZero},
      {"f with n2 = -1", [] { return f(0.05L, 3, -1); }, kInvalidOp},
      {"t with 0 degrees", [] { return studentT(0.05L, 0); }, kDivByZero},
      {"t at 1.2", [] { return studentT(1.2L, 4); }, kInvalidOp},
      {"chi-square tail of 0 degrees", [] { return chiSquareUpper(1, 0); }, kInvalidOp},
      {"F tail of a NaN", [] { return fUpper(std::nanl(""), 1, 2); }, kInvalidOp},
  };
  for (const auto& c : cases) EXPECT_EQ(errorText(c.call), c.error) << c.what;
}

TEST(TTest, VerdictAndText) {
  const struct {
    long double T, T0, DT;
    bool same;
    const char* text;
  } cases[] = {
      {2.5L, 2, 0.0625L, false, "2.000"},  // |0.5| / 0.25 = 2 > 1.96
      {1.5L, 2, 0.0625L, false, "-2.000"},
      {2.4L, 2, 0.0625L, true, "1.600"},
      {2, 2, 1, true, "0.000"},
      {1.96L, 0, 1, true, "1.960"},  // the edge itself is accepted
      {-1.97L, 0, 1, false, "-1.970"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(tTest(c.T, c.T0, c.DT), c.same) << c.T << " vs " << c.T0;
    EXPECT_EQ(tTestStr(c.T, c.T0, c.DT), c.text) << c.T << " vs " << c.T0;
  }
  DecimalSeparatorScope comma(',');
  EXPECT_EQ(tTestStr(2.5L, 2, 0.0625L), "2,000");
}

TEST(TTest, PValue) {
  // |0.5| / 0.25 = 2: R's 2 * pnorm(-2).
  EXPECT_NEAR_REL(tTestPValue(2.5L, 2, 0.0625L), 0.0455002638964L, 1e-11L);
  EXPECT_EQ(tTestPValue(2, 2, 1), 1);
  EXPECT_EQ(errorText([] { tTestPValue(2.5L, 2, 0); }), kDivByZero);
  // The hint: the statistic of the verdict's text and this p-value.
  EXPECT_EQ(tTestHint(2.5L, 2, 0.0625L), "t = 2.000, p = 0.0455");
  EXPECT_EQ(tTestHint(1.5L, 2, 0.0625L), "t = -2.000, p = 0.0455");
  EXPECT_EQ(tTestHint(2, 2, 1), "t = 0.000, p = 1.0000");
  EXPECT_EQ(errorText([] { tTestHint(2.5L, 2, 0); }), kDivByZero);
}

TEST(TTest, ZeroOrNegativeVarianceFails) {
  EXPECT_EQ(errorText([] { tTest(2.5L, 2, 0); }), kDivByZero);
  EXPECT_EQ(errorText([] { tTest(2, 2, 0); }), kInvalidOp);
  EXPECT_EQ(errorText([] { tTest(2.5L, 2, -1); }), kInvalidOp);
  EXPECT_EQ(errorText([] { tTestStr(2.5L, 2, 0); }), kDivByZero);
  EXPECT_EQ(errorText([] { tTestStr(2.5L, 2, -1); }), kInvalidOp);
}

}  // namespace
}  // namespace statorium
