// The two-dimensional analysis: a whole report against an independent computation, the edge
// cases of the verdicts, the rotation, both regressions with their bands, the two-dimensional
// normal law check, and unsound inputs.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>

#include "core/base/numtext.h"
#include "core/numeric/quantiles.h"
#include "core/stats/twodanalysis.h"
#include "tests/core/errortext.h"
#include "tests/support/near.h"

namespace statorium {
namespace {

using Lines = std::vector<std::string>;
using test::errorText;

T2DAnalysis analyse(std::vector<long double> x, std::vector<long double> y,
                    bool independent = false) {
  T2DAnalysis a;
  TwoDimensionalAnalysis(TValues(std::move(x)), TValues(std::move(y)), independent, a);
  return a;
}

// Standard normal numbers from 32-bit Mersenne twister words by the Box-Muller transform, the
// same on every platform.
class Normal {
 public:
  explicit Normal(unsigned seed) : m_gen(seed) {}
  long double operator()() {
    if (m_haveSpare) {
      m_haveSpare = false;
      return m_spare;
    }
    const long double u1 = (m_gen() + 0.5L) / 4294967296.0L;
    const long double u2 = (m_gen() + 0.5L) / 4294967296.0L;
    const long double r = std::sqrt(-2 * std::log(u1));
    const long double a = 2 * std::numbers::pi_v<long double> * u2;
    m_spare = r * std::sin(a);
    m_haveSpare = true;
    return r * std::cos(a);
  }
  long double uniform() { return (m_gen() + 0.5L) / 4294967296.0L; }

 private:
  std::mt19937 m_gen;
  bool m_haveSpare = false;
  long double m_spare = 0;
};

struct Pairs {
  std::vector<long double> x, y;
};

// N pairs of the two-dimensional normal law with means mx, my, deviations sx, sy and
// correlation rho.
Pairs normalPairs(unsigned seed, int N, long double rho, long double mx = 0, long double my = 0,
                  long double sx = 1, long double sy = 1) {
  Normal z(seed);
  Pairs p;
  for (int i = 0; i < N; ++i) {
    const long double a = z(), b = z();
    p.x.push_back(mx + sx * a);
    p.y.push_back(my + sy * (rho * a + std::sqrt(1 - rho * rho) * b));
  }
  return p;
}

// No infinity or NaN in a line or a point of a series.
void expectAllFinite(const T2DAnalysis& a) {
  for (const std::string& line : a.lines) {
    EXPECT_EQ(line.find("NAN"), std::string::npos) << line;
    EXPECT_EQ(line.find("INF"), std::string::npos) << line;
  }
  const auto check = [](const std::vector<ChartPoint>& s) {
    for (const ChartPoint& p : s) ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
  };
  check(a.Series7);
  check(a.Series11);
  const ParabolicRegression& p = a.parabolic;
  for (const auto* s :
       {&p.Series6, &p.Series12, &p.Series13, &p.Series14, &p.Series15, &p.Series16, &p.Series17})
    check(*s);
  if (a.linear) {
    const LinearRegression& l = *a.linear;
    for (const auto* s :
         {&l.Series8, &l.Series2, &l.Series3, &l.Series4, &l.Series5, &l.Series9, &l.Series10})
      check(*s);
  }
}

// The index of the first line equal to `text`, or lines.size().
size_t find(const Lines& lines, const std::string& text) {
  size_t i = 0;
  while (i < lines.size() && lines[i] != text) ++i;
  return i;
}

// "12.3456" -> "12,3456": the decimal points of the numbers, not the full stops of the texts.
std::string withComma(std::string line) {
  for (size_t i = 0; i + 1 < line.size(); ++i)
    if (line[i] == '.' && std::isdigit(static_cast<unsigned char>(line[i + 1]))) line[i] = ',';
  return line;
}

// Twenty pairs falling with x. Every number below agrees with R 4.2: the mean intervals with
// qt(0.975, 19); R's interval, t and its dependence t are cor.test's (Fisher's z, n - 2 degrees
// of freedom); Ro's F = 38.0214 is aov's of x over the 5 classes of y (sqrt(20) made odd); the
// normal law check is Doornik and Hansen's statistic against qchisq(0.95, 4); the similarity t is
// t.test(x, y, paired = TRUE)'s, the t after the variance ratio Pitman and Morgan's,
// cor.test(x + y, x - y)'s; Ta, Tb and the intervals of a and b are lm's with confint; the
// model checks are the F of lm(y ~ x) and lm(y ~ x + I(x^2)) against qf(0.95, 1, 18) and
// qf(0.95, 2, 17).
const std::vector<long double> kX = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10,
                                     11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
const std::vector<long double> kY = {31, 27, 29, 24, 26, 22, 25, 20, 23, 18,
                                     21, 17, 19, 14, 16, 15, 12, 13, 9,  11};
const Lines kReport = {
    "BASIC:",
    "E{x}=10.5000 in [7.7312;13.2688]",
    "S{x}=5.9161 in [4.4991;8.6409]",
    "E{y}=19.6000 in [16.6698;22.5302]",
    "S{y}=6.2610 in [4.7614;9.1446]",
    "R=-0.9620 in [-0.9851;-0.9045]",
    "R<>0 (t=-14.9397) - important",
    "Ro=0.9541",
    "Ro<>0 (F=38.0214) - important",
    "",
    "2D NORMAL LAW CHECK:",
    "X2=1.5841",
    "fractile=9.4877",
    "It is normal law.",
    "",
    "SIMILARITY: ",
    "t=-3.3743",
    "f=1.1200 (t=-0.8805)",
    "Facts are not similar.",
    "",
    "t=-14.9397",
    "There is linear regressive dependence.",
    "a<>0",
    "Ta=37.1057",
    "b<>0",
    "Tb=-14.9397",
    "Sresidual=3.0880",
    "a=30.2895 in [28.5745;32.0045]",
    "b=-1.0180 in [-1.1612;-0.8749]",
    "R2=92.5371%",
    "",
    "LINEAR MODEL:",
    "fractile=4.4139",
    "f=223.1941",
    "Model is good.",
    "",
    "PARABOLIC MODEL:",
    "fractile=3.5915",
    "f=106.0055",
    "Model is good.",
};

TEST(TwoDAnalysis, WholeReportOfAFallingPair) {
  for (const char separator : {'.', ','}) {
    DecimalSeparatorScope scope(separator);
    const T2DAnalysis a = analyse(kX, kY);
    Lines expected = kReport;
    if (separator == ',')
      for (std::string& line : expected) line = withComma(line);
    EXPECT_EQ(a.lines, expected) << "separator " << separator;
  }
  const T2DAnalysis a = analyse(kX, kY);
  ASSERT_EQ(a.Series7.size(), 20u);
  EXPECT_EQ(a.Series7[3].x, 4);
  EXPECT_EQ(a.Series7[3].y, 24);
  ASSERT_EQ(a.Series11.size(), 1u);
  EXPECT_DOUBLE_EQ(a.Series11[0].x, 10.5);
  EXPECT_DOUBLE_EQ(a.Series11[0].y, 19.6);
  ASSERT_TRUE(a.table);
  EXPECT_EQ(a.table->n, 5);
  expectAllFinite(a);
}

// The report's hint: each verdict's statistic as its line shows it and its exact p-value, in the
// report's order. R 4.2 on the same pairs: cor.test's p 1.4e-11; pf(38.0214, 4, 15, FALSE) =
// 1.1e-7; pchisq(1.584083185, 4, FALSE) = 0.811649998; the similarity's smaller p-value is the
// paired t.test's 0.003184 (Pitman and Morgan's is 0.39), doubled; lm's Ta and Tb; the two
// model checks' F and p-values of lm(y ~ x), 1.378905e-11, and lm(y ~ x + I(x^2)), 2.5121e-10.
TEST(TwoDAnalysis, ReportHintListsEveryVerdict) {
  EXPECT_EQ(reportHint(T2DAnalysis()), "");
  const T2DAnalysis a = analyse(kX, kY);
  EXPECT_EQ(reportHint(a),
            "t = -14.9397, p < 0.0001\n"
            "F = 38.0214, p < 0.0001\n"
            "X2 = 1.5841, p = 0.8116\n"
            "t = -3.3743, p = 0.0064\n"
            "t = -14.9397, p < 0.0001\n"
            "Ta = 37.1057, p < 0.0001\n"
            "Tb = -14.9397, p < 0.0001\n"
            "f = 223.1941, p < 0.0001\n"
            "f = 106.0055, p < 0.0001");
  ASSERT_TRUE(a.p.linearModel && a.p.parabolicModel);
  EXPECT_NEAR_ABS(*a.p.linearModel / 1.378905e-11L, 1, 1e-6L);
  EXPECT_NEAR_ABS(*a.p.parabolicModel / 2.5121e-10L, 1, 1e-4L);
  // Fewer than 8 pairs: the normal law check has no statistic, so no line of its own.
  const T2DAnalysis few = analyse({1, 2, 3, 4, 5}, {2, 1, 4, 3, 6});
  const std::string hint = reportHint(few);
  EXPECT_EQ(hint.find("X2 = "), std::string::npos);
  EXPECT_EQ(hint.rfind("t = ", 0), 0u);
  EXPECT_EQ(few.verdicts.size(), few.linear ? 8u : few.p.dependence ? 5u : 4u);
}

// The intercept's t and interval follow its textbook standard error sqrt(S^2 (1/N + AX^2/Sxx)),
// so moving x away from 0 widens them while the slope's lines stay put. Expected values were
// computed separately in double precision.
TEST(TwoDAnalysis, InterceptIntervalWidensWithTheMeanOfX) {
  const struct {
    long double shift;
    const char* Ta;
    const char* a;
  } cases[] = {
      // lm's intercept with confint after shifting x.
      {0, "Ta=37.1057", "a=30.2895 in [28.5745;32.0045]"},
      {1000, "Ta=15.2241", "a=1048.3346 in [903.6644;1193.0048]"},
      {-50, "Ta=-7.5777", "a=-20.6128 in [-26.3277;-14.8978]"},
  };
  for (const auto& c : cases) {
    std::vector<long double> x = kX;
    for (long double& v : x) v += c.shift;
    const T2DAnalysis a = analyse(x, kY);
    const size_t t = find(a.lines, c.Ta);
    EXPECT_LT(t, a.lines.size()) << "shift " << static_cast<double>(c.shift);
    EXPECT_LT(find(a.lines, c.a), a.lines.size()) << "shift " << static_cast<double>(c.shift);
    EXPECT_LT(find(a.lines, "b=-1.0180 in [-1.1612;-0.8749]"), a.lines.size());
  }
}

// "Model is good." says that the curve explains a significant share of the variance of y: the
// analysis of variance of lm(y ~ x) and lm(y ~ x + I(x^2)), F against qf(0.95, 1, N - 2) and
// qf(0.95, 2, N - 3) (R 4.2 on the same pairs). Pairs without dependence give "Model is not
// good." for both; a parabola without linear correlation gives it for the line's check alone.
TEST(TwoDAnalysis, ModelChecksTestTheVarianceExplained) {
  std::vector<long double> x, y = {7, 3, 10, 6, 2, 9, 5, 1, 8, 4, 0, 7};
  for (int i = 1; i <= 12; ++i) x.push_back(i);
  const T2DAnalysis unrelated = analyse(x, y);
  const size_t n = unrelated.lines.size();
  EXPECT_EQ(Lines(unrelated.lines.begin() + n - 4, unrelated.lines.end()),
            (Lines{"PARABOLIC MODEL:", "fractile=4.2565", "f=0.3305", "Model is not good."}));
  // The line's block follows a dependence only; its check on the same pairs, run apart.
  Lines lines;
  LinearRegression line;
  LinearRegressionStep(TValues(x), TValues(y), unrelated.estimates, lines, line);
  EXPECT_EQ(Lines(lines.end() - 4, lines.end()),
            (Lines{"LINEAR MODEL:", "fractile=4.9646", "f=0.7181", "Model is not good."}));
  EXPECT_NEAR_REL(line.modelF, line.Tb * line.Tb, 1e-15L);  // one degree of freedom: Tb^2

  std::vector<long double> u, curve;
  const long double noise[] = {1, -1, 0, 2, -2, 1, 0, -1, 2, 1, -1};
  for (int i = -5; i <= 5; ++i) {
    u.push_back(i);
    curve.push_back(i * i + noise[i + 5]);
  }
  const T2DAnalysis parabola = analyse(u, curve);
  EXPECT_EQ(parabola.lines[6].rfind("R=0 (t=", 0), 0u) << parabola.lines[6];
  EXPECT_EQ(Lines(parabola.lines.end() - 3, parabola.lines.end()),
            (Lines{"fractile=4.4590", "f=194.5979", "Model is good."}));
  EXPECT_LT(*parabola.p.parabolicModel, 1e-6L);
}

// Both regressions a billion from 0: x = 1e9 + i and y = 1e9 + 3 i - 2 i^2 + e, e made of third
// differences (-1, 3, -3, 1), orthogonal to 1, i and i^2, so that the parabola is found exactly
// and its residual is e (sum of squares 1480 over 12 - 3 degrees of freedom); the line, which
// leaves e and the curvature, has the slope -19 and the residual variance 681.8667 of lm(y ~ i)
// on the same values without the billion (10 degrees of freedom; with it R's double precision
// loses the fourth decimal).
TEST(TwoDAnalysis, RegressionsFarFromZero) {
  const long double e[12] = {-5, 15, -15, 5, 0, 0, -7, 21, -21, 7, 0, 0};
  std::vector<long double> x, y;
  for (int i = 0; i < 12; ++i) {
    x.push_back(1e9L + i);
    y.push_back(1e9L + 3 * i - 2 * i * i + e[i]);
  }
  const T2DAnalysis a = analyse(x, y);
  const ParabolicRegression& p = a.parabolic;
  EXPECT_NEAR_REL(p.c, -2, 1e-15L);
  EXPECT_NEAR_REL(p.Sost * p.Sost, 1480.0L / 9, 1e-15L);
  for (const ChartPoint& point : p.Series6) {
    const long double i = point.x - 1e9L;
    EXPECT_NEAR_ABS(point.y, 1e9L + 3 * i - 2 * i * i, 1e-6 * 1e9) << i;
  }
  Lines lines;
  LinearRegression line;
  LinearRegressionStep(TValues(x), TValues(y), a.estimates, lines, line);
  EXPECT_NEAR_REL(line.b, -19, 1e-15L);
  EXPECT_EQ(lines[4], "Sresidual=681.8667");
  EXPECT_NEAR_REL(line.Sost, 681.866666666666666667L, 1e-15L);
}

// Data near 10^12: the report's means and their edges keep their digits, where ten significant
// digits wrote them all as "1E12"; the spreads, R and the tests are those of the falling pair.
TEST(TwoDAnalysis, NumbersFarFromZeroKeepTheirDigits) {
  std::vector<long double> x = kX, y = kY;
  for (long double& v : x) v += 1e12L;
  for (long double& v : y) v += 1e12L;
  const T2DAnalysis a = analyse(x, y);
  ASSERT_GE(a.lines.size(), 7u);
  EXPECT_EQ(a.lines[1], "E{x}=1000000000010.5000 in [1000000000007.7312;1000000000013.2688]");
  EXPECT_EQ(a.lines[2], kReport[2]);
  EXPECT_EQ(a.lines[3], "E{y}=1000000000019.6000 in [1000000000016.6698;1000000000022.5302]");
  EXPECT_EQ(a.lines[5], kReport[5]);
  EXPECT_EQ(a.lines[6], kReport[6]);
  for (const std::string& line : a.lines) EXPECT_EQ(line.find("E12"), std::string::npos) << line;
}

// Equal means and a threefold spread: the similarity is judged by the variances, and the line
// after the variance ratio and the hint show the statistic that judged them, Pitman and
// Morgan's t (R: cor.test(x + y, x - y) gives t = -31.9349 of 10 degrees of freedom), not the
// ratio f = var(y) / var(x) = 8.8601.
TEST(TwoDAnalysis, SimilarityShowsTheTestOfTheVariances) {
  std::vector<long double> x, y;
  const int e[] = {1, -1, 2, -2, 0, 1, -1, 0, 2, -2, 1, -1};
  for (int i = 1; i <= 12; ++i) {
    x.push_back(i);
    y.push_back(3 * i - 13 + e[i - 1]);
  }
  const T2DAnalysis a = analyse(x, y);
  const size_t s = find(a.lines, "SIMILARITY: ");
  ASSERT_LT(s + 3, a.lines.size());
  EXPECT_EQ(a.lines[s + 1], "t=0.0000");
  EXPECT_EQ(a.lines[s + 2], "f=8.8601 (t=-31.9349)");
  EXPECT_EQ(a.lines[s + 3], "Facts are not similar.");
  EXPECT_NE(reportHint(a).find("\nt = -31.9349, p < 0.0001\n"), std::string::npos) << reportHint(a);
}

TEST(TwoDAnalysis, IdenticalPropertiesAreSimilarAndGoStraightToTheParabola) {
  const std::vector<long double> x = {3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5, 8};
  const T2DAnalysis a = analyse(x, x);
  EXPECT_EQ(a.lines[6], "R<>0 (t=9999.0000) - important");
  const size_t s = find(a.lines, "SIMILARITY: ");
  ASSERT_LT(s + 5, a.lines.size());
  EXPECT_EQ(a.lines[s + 1], "t=0.0000");
  EXPECT_EQ(a.lines[s + 2], "f=1.0000 (t=0.0000)");
  EXPECT_EQ(a.lines[s + 3], "Facts are similar.");
  EXPECT_EQ(a.lines[s + 4], "");
  EXPECT_EQ(a.lines[s + 5], "PARABOLIC MODEL:");
  EXPECT_EQ(a.lines.size(), s + 9);
  EXPECT_EQ(find(a.lines, "It is not normal law."), 13u);  // no density on a line
  EXPECT_FALSE(a.linear);
  EXPECT_NEAR_REL(a.parabolic.b, 1, 1e-15L);
  EXPECT_NEAR_REL(a.parabolic.c, 0, 1e-15L);
  expectAllFinite(a);
}

// Pairs on a straight line: R = +-1, t = +-9999 and the functional verdict whichever way the line
// runs; the parabola degenerates to the line. On x = -3, -3, 0 (6 times), 3, 3 the deviation is 2
// exactly and R = -1 exactly, where the statistic itself would divide by zero.
TEST(TwoDAnalysis, ExactLinesAreFunctionalDependences) {
  std::vector<long double> oneToTen, threeValues = {-3, -3, 0, 0, 0, 0, 0, 0, 3, 3};
  for (int i = 1; i <= 10; ++i) oneToTen.push_back(i);
  struct Case {
    const char* name;
    std::vector<long double> x;
    long double a, b;  // y = a + b x
    const char* t;
  } cases[] = {
      {"rising", oneToTen, 1, 2, "9999.0000"},
      {"falling", oneToTen, 50, -2, "-9999.0000"},
      {"R = -1 exactly", threeValues, 10, -1, "-9999.0000"},
  };
  for (const Case& c : cases) {
    std::vector<long double> y;
    for (long double x : c.x) y.push_back(c.a + c.b * x);
    const T2DAnalysis r = analyse(c.x, y);
    EXPECT_EQ(r.lines[6], std::string("R<>0 (t=") + c.t + ") - important") << c.name;
    const size_t verdict = find(r.lines, "There is linear functional dependence.");
    ASSERT_LT(verdict, r.lines.size()) << c.name;
    EXPECT_EQ(r.lines[verdict - 1], std::string("t=") + c.t) << c.name;
    EXPECT_EQ(r.lines[verdict + 2], "PARABOLIC MODEL:") << c.name;
    EXPECT_EQ(r.lines[13], "It is not normal law.") << c.name;
    EXPECT_FALSE(r.linear) << c.name;
    EXPECT_NEAR_REL(r.parabolic.c, 0, 1e-15L) << c.name;
    EXPECT_NEAR_REL(r.parabolic.b, c.b, 1e-15L) << c.name;
    EXPECT_NEAR_REL(r.parabolic.a, c.a, 1e-15L) << c.name;
    for (const ChartPoint& p : r.parabolic.Series6)
      EXPECT_NEAR_ABS(p.y, c.a + c.b * p.x, 1e-12) << c.name;
    expectAllFinite(r);
  }
  // At R = 1 exactly the normal law check has no density and falls back to its fault value.
  const T2DAnalysis same = analyse(threeValues, threeValues);
  EXPECT_EQ(same.X2, kNormalCheckFault);
  EXPECT_EQ(same.lines[11], "X2=99999999999999.0000");
  EXPECT_EQ(same.lines[13], "It is not normal law.");
}

// y = 1 + 2x + 3x^2 is found again exactly, on x symmetric about 0 and off it; the residual is 0
// and every band collapses onto the curve, which passes through the points.
TEST(TwoDAnalysis, ExactParabola) {
  for (const int first : {-4, 0, 1000}) {
    std::vector<long double> x, y;
    for (int i = first; i <= first + 8; ++i) {
      x.push_back(i);
      y.push_back(1 + 2.0L * i + 3.0L * i * i);
    }
    const T2DAnalysis a = analyse(x, y);
    const ParabolicRegression& p = a.parabolic;
    // Taking c (x^2 about 1e6) off the mean curve costs a some of its digits far from 0.
    const long double scale = first == 1000 ? 1e-11L : 1e-15L;
    EXPECT_NEAR_REL(p.a, 1, scale) << first;
    EXPECT_NEAR_REL(p.b, 2, scale) << first;
    EXPECT_NEAR_REL(p.c, 3, 1e-14L) << first;
    EXPECT_FALSE(p.straight);
    EXPECT_LT(p.Sost, 1e-12L * (1 + 3.0L * first * first)) << first;
    ASSERT_EQ(p.Series6.size(), 200u);
    EXPECT_EQ(p.Series6.front().x, first);
    EXPECT_NEAR(p.Series6.back().x, first + 199 * 8.0 / 200, 1e-12);
    for (size_t i = 0; i < p.Series6.size(); ++i) {
      const double X = p.Series6[i].x, yHat = p.Series6[i].y;
      EXPECT_NEAR(yHat, 1 + 2 * X + 3 * X * X, 1e-9 * std::fabs(yHat));
      for (const auto* band :
           {&p.Series12, &p.Series13, &p.Series14, &p.Series15, &p.Series16, &p.Series17})
        EXPECT_NEAR((*band)[i].y, yHat, 1e-9 * std::fabs(yHat));
    }
    EXPECT_EQ(a.lines[a.lines.size() - 4], "PARABOLIC MODEL:");
    expectAllFinite(a);
  }
}

// R's significance takes n - 2 degrees of freedom, for few pairs as for many: each t below lies
// between the 2.5% points of Student's law of n - 2 and of n - 1 degrees of freedom (4.3027 and
// 3.1824 for 4 pairs, 3.1824 and 2.7764 for 5, 2.0484 and 2.0452 for 30), so that only n - 2
// leaves R unimportant. The expected t and p are cor.test's, t = sqrt(n - 2) r / sqrt(1 - r^2)
// and p = 2 pt(-|t|, n - 2), evaluated in 40-digit arithmetic.
TEST(TwoDAnalysis, TheSignificanceOfRTakesNMinusTwoDegreesOfFreedom) {
  const struct {
    std::vector<long double> x, y;
    long double t, p;
    const char* line;
  } cases[] = {
      {{1, 2, 3, 4},
       {1, 2, 6, 14},
       3.87717942906996L,
       0.0605440054837809L,
       "R=0 (t=3.8772) - not important"},
      {{1, 2, 3, 4, 5},
       {1, 2, 3, 8, 6},
       3.02371578407382L,
       0.0565920879662717L,
       "R=0 (t=3.0237) - not important"},
      {{1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
        16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30},
       {11, 2,  15, 11, 11, 3,  8,  37, 25, 18, 19, 26, 28, 24, 20,
        11, 17, 34, 3,  12, 24, 12, 24, 35, 10, 5,  33, 32, 13, 40},
       2.04745622026673L,
       0.0500993706385526L,
       "R=0 (t=2.0475) - not important"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x.size());
    const T2DAnalysis a = analyse(c.x, c.y);
    ASSERT_GT(a.lines.size(), 6u);
    EXPECT_EQ(a.lines[6], c.line);
    ASSERT_TRUE(a.p.R.has_value());
    EXPECT_NEAR_REL(*a.p.R, c.p, 1e-12L);
    ASSERT_FALSE(a.verdicts.empty());
    EXPECT_EQ(a.verdicts[0].name, "t");
    EXPECT_NEAR_REL(a.verdicts[0].value, c.t, 1e-13L);
    EXPECT_NEAR_REL(a.verdicts[0].p, c.p, 1e-12L);
  }
}

// One T2DAnalysis for all the runs: each run replaces the report and the series of the last.
TEST(TwoDAnalysis, EachVerdict) {
  struct Case {
    const char* name;
    Pairs pairs;
    const char* verdict;  // after "Facts are not similar.", "" and "t=..."; or the similarity
    bool linear;
  } cases[] = {
      {"similar", normalPairs(1, 50, 0.3L), "Facts are similar.", false},
      {"independent", normalPairs(2, 50, 0, 0, 10), "Facts are independent.", false},
      {"regressive", normalPairs(3, 50, -0.9L, 0, 10), "There is linear regressive dependence.",
       true},
      {"independent again", normalPairs(6, 50, 0, 0, 10), "Facts are independent.", false},
  };
  T2DAnalysis a;
  for (const Case& c : cases) {
    TwoDimensionalAnalysis(TValues(c.pairs.x), TValues(c.pairs.y), false, a);
    const size_t v = find(a.lines, c.verdict);
    ASSERT_LT(v, a.lines.size()) << c.name;
    if (std::string(c.verdict) != "Facts are similar.") {
      EXPECT_EQ(a.lines[v - 3], "Facts are not similar.") << c.name;
      EXPECT_EQ(a.lines[v - 2], "") << c.name;
      EXPECT_EQ(a.lines[v - 1].rfind("t=", 0), 0u) << c.name;
    }
    EXPECT_EQ(a.linear.has_value(), c.linear) << c.name;
    EXPECT_EQ(a.lines.front(), "BASIC:") << c.name;
    EXPECT_EQ(a.lines[a.lines.size() - 4], "PARABOLIC MODEL:") << c.name;
    EXPECT_EQ(a.Series7.size(), 50u) << c.name;
    EXPECT_EQ(a.parabolic.Series6.size(), 200u) << c.name;
    expectAllFinite(a);
  }
}

bool startsWith(const std::string& s, const std::string& prefix) {
  return s.rfind(prefix, 0) == 0;
}

// A falling pair with R near -0.9, N = 50: the block of the linear step in its order, a falling
// line, and bands symmetric about it with the evaluation band inside the confidence band,
// narrowest at the mean of x.
TEST(TwoDAnalysis, LinearRegressionBlockAndBands) {
  const Pairs p = normalPairs(3, 50, -0.9L, 0, 10);
  const T2DAnalysis a = analyse(p.x, p.y);
  ASSERT_TRUE(a.linear);
  const size_t v = find(a.lines, "There is linear regressive dependence.");
  const std::vector<std::string> prefixes = {
      "a",   "Ta=", "b<>0",          "Tb=",       "Sresidual=", "a=",       "b=-",
      "R2=", "",    "LINEAR MODEL:", "fractile=", "f=",         "Model is "};
  ASSERT_GE(a.lines.size(), v + 1 + prefixes.size());
  for (size_t k = 0; k < prefixes.size(); ++k)
    EXPECT_TRUE(startsWith(a.lines[v + 1 + k], prefixes[k])) << a.lines[v + 1 + k];
  EXPECT_TRUE(a.lines[v + 1] == "a=0" || a.lines[v + 1] == "a<>0");
  EXPECT_EQ(a.lines[v + 8], "R2=" + formatFixed(100 * a.estimates.R * a.estimates.R, 4) + "%");
  EXPECT_EQ(a.lines[v + 14], "");
  EXPECT_EQ(a.lines[v + 15], "PARABOLIC MODEL:");

  const LinearRegression& l = *a.linear;
  EXPECT_LT(l.b, 0);
  ASSERT_EQ(l.Series8.size(), 200u);
  EXPECT_GT(l.Series8.front().y, l.Series8.back().y);
  double narrowest = 1e300, xNarrowest = 0;
  for (size_t i = 0; i < 200; ++i) {
    const double yHat = l.Series8[i].y;
    EXPECT_NEAR(yHat - l.Series2[i].y, l.Series3[i].y - yHat, 1e-12);
    EXPECT_NEAR(yHat - l.Series4[i].y, l.Series5[i].y - yHat, 1e-12);
    EXPECT_NEAR(yHat - l.Series9[i].y, l.Series10[i].y - yHat, 1e-12);
    EXPECT_NEAR(l.Series3[i].y - l.Series2[i].y, l.Series3[0].y - l.Series2[0].y, 1e-12);
    EXPECT_LT(l.Series10[i].y, l.Series5[i].y);
    EXPECT_GT(l.Series9[i].y, l.Series4[i].y);
    if (l.Series10[i].y - yHat < narrowest) {
      narrowest = l.Series10[i].y - yHat;
      xNarrowest = l.Series8[i].x;
    }
  }
  const double step = l.Series8[1].x - l.Series8[0].x;
  EXPECT_NEAR_ABS(xNarrowest, a.estimates.AX, step);
}

// "Independent properties": the pair is turned to uncorrelated axes, the field shows the turned
// points (distances from the origin kept), and R vanishes. Equal spreads (SX = SY) turn by a
// quarter of a right angle, where the quotient of the angle's tangent has no value.
TEST(TwoDAnalysis, IndependentPropertiesTurnThePair) {
  const Pairs p = normalPairs(5, 60, 0.8L, 0, 10, 2, 1);
  const T2DAnalysis a = analyse(p.x, p.y, true);
  EXPECT_LT(std::fabs(a.estimates.R), 1e-15L);
  EXPECT_EQ(a.lines[6], "R=0 (t=0.0000) - not important");
  EXPECT_EQ(find(a.lines, "Facts are not similar."), 18u);
  EXPECT_EQ(a.lines[21], "Facts are independent.");
  ASSERT_EQ(a.Series7.size(), 60u);
  for (size_t i = 0; i < 60; ++i) {
    EXPECT_NEAR_ABS(std::hypot(a.Series7[i].x, a.Series7[i].y), std::hypot(p.x[i], p.y[i]), 1e-12);
  }
  // The turn is by less than a quarter of a right angle: x stays the axis closer to x.
  EXPECT_GT(a.estimates.SX, a.estimates.SY);

  const T2DAnalysis equal = analyse({1, 2, 3, 4, 5, 6}, {2, 1, 4, 3, 6, 5}, true);
  EXPECT_LT(std::fabs(equal.estimates.R), 1e-15L);
  expectAllFinite(equal);
}

// The variance of the fitted parabola at X over sigma^2, z' (Z'Z)^-1 z with z = (1, X, X^2),
// solved directly in the centred coordinate.
long double fittedVariance(const std::vector<long double>& x, long double X) {
  long double mean = 0;
  for (long double v : x) mean += v / x.size();
  long double m[3][3] = {};
  for (long double v : x) {
    const long double z[3] = {1, v - mean, (v - mean) * (v - mean)};
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) m[r][c] += z[r] * z[c];
  }
  const long double z[3] = {1, X - mean, (X - mean) * (X - mean)};
  // Cramer's rule for m w = z, then z' w.
  const auto det = [](const long double a[3][3]) {
    return a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
           a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
           a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
  };
  const long double d = det(m);
  long double q = 0;
  for (int k = 0; k < 3; ++k) {
    long double mk[3][3];
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) mk[r][c] = c == k ? z[r] : m[r][c];
    q += z[k] * det(mk) / d;
  }
  return q;
}

// The bands of the parabola: the band of the curve is 1.96 Sost sqrt(z'(Z'Z)^-1 z), the band of a
// new observation has 1 more under the root, and with sixteen times the pairs the curve's band
// is about a quarter as wide while the observation's band closes in on the tolerance band.
TEST(TwoDAnalysis, ParabolaBandsNarrowWithTheSample) {
  const auto curveWidth = [](const T2DAnalysis& a, size_t i) {
    return a.parabolic.Series17[i].y - a.parabolic.Series16[i].y;
  };
  T2DAnalysis small, large;
  for (auto [N, out] : {std::pair{50, &small}, std::pair{800, &large}}) {
    Normal z(10 + N);
    std::vector<long double> x, y;
    for (int i = 0; i < N; ++i) {
      x.push_back(z());
      y.push_back(x.back() * x.back() + z());
    }
    TwoDimensionalAnalysis(TValues(x), TValues(y), false, *out);
    const ParabolicRegression& p = out->parabolic;
    EXPECT_NEAR_ABS(p.c, 1, 0.5);
    for (size_t i = 0; i < 200; i += 20) {
      const double X = p.Series6[i].x, yHat = p.Series6[i].y;
      const long double q = fittedVariance(x, X);
      EXPECT_NEAR_REL(p.Series17[i].y - yHat, 1.96L * p.Sost * std::sqrt(q), 1e-9L) << N;
      EXPECT_NEAR_REL(yHat - p.Series16[i].y, 1.96L * p.Sost * std::sqrt(q), 1e-9L) << N;
      EXPECT_NEAR_REL(p.Series15[i].y - yHat, 1.96L * p.Sost * std::sqrt(1 + q), 1e-9L) << N;
      EXPECT_NEAR_REL(yHat - p.Series14[i].y, 1.96L * p.Sost * std::sqrt(1 + q), 1e-9L) << N;
      EXPECT_NEAR_REL(p.Series13[i].y - yHat, 1.96L * p.Sost, 1e-9L) << N;
    }
  }
  const size_t middle = 100;
  EXPECT_GT(curveWidth(small, middle) / curveWidth(large, middle), 2.5);
  const ParabolicRegression& p = large.parabolic;
  const double observation = p.Series15[middle].y - p.Series14[middle].y;
  const double tolerance = p.Series13[middle].y - p.Series12[middle].y;
  EXPECT_GT(observation, tolerance);
  EXPECT_LT(observation, 1.01 * tolerance);
}

// The normal law check in counts: of 50 samples of 300 pairs from a two-dimensional normal law
// nearly all are called normal, and none of 50 samples spread evenly over a ring.
// Doornik and Hansen's statistic: an independent computation in R (the correlation matrix's
// inverse root by a general eigen decomposition) gives 1.584083185 for the falling pair.
TEST(TwoDAnalysis, NormalLawStatistic) {
  EXPECT_NEAR_REL(normalLawStatistic(kX, kY), 1.584083185L, 1e-9L);
  // Shifting and scaling either property leaves the statistic as it is, a large offset too.
  std::vector<long double> u, v;
  for (size_t i = 0; i < kX.size(); ++i) {
    u.push_back(1e7L + 3 * kX[i]);
    v.push_back(-0.5L * kY[i]);
  }
  EXPECT_NEAR_REL(normalLawStatistic(u, v), 1.584083185L, 1e-9L);
  // In the report, fewer than 8 pairs give the fault's statistic, its verdict and no p-value.
  const T2DAnalysis few = analyse({1, 2, 3, 4, 5}, {2, 1, 4, 3, 6});
  EXPECT_EQ(few.X2, kNormalCheckFault);
  EXPECT_EQ(few.lines[13], "It is not normal law.");
  EXPECT_FALSE(few.p.normal);
  EXPECT_TRUE(few.p.R);
  // Too few pairs for the kurtosis transform, or no spread: no statistic.
  const std::vector<long double> seven(kX.begin(), kX.begin() + 7);
  EXPECT_EQ(errorText([&] { normalLawStatistic(seven, seven); }), test::kInvalidOp);
  EXPECT_NE(errorText([&] { normalLawStatistic(kX, kX); }), "");
  EXPECT_NE(errorText([&] { normalLawStatistic(kX, std::vector<long double>(20, 4)); }), "");
}

// The level and the power of the check. Among 200 normal samples about 10 are rejected; the
// number rejected is binomial(200, 0.05), above 30 with probability below 1e-7. Uniform x
// uniform and exponential x exponential samples of 100 pairs are rejected in 99.8% and 100% of
// 2000 runs in R; 180 of 200 is far below either.
TEST(TwoDAnalysis, NormalLawCheck) {
  int rejected = 0;
  for (unsigned seed = 100; seed < 300; ++seed) {
    const Pairs p = normalPairs(seed, 300, 0.6L, 5, -3, 2, 0.5L);
    const T2DAnalysis a = analyse(p.x, p.y);
    ASSERT_EQ(a.lines[10], "2D NORMAL LAW CHECK:");
    EXPECT_EQ(a.lines[12], "fractile=9.4877");
    rejected += a.lines[13] == "It is not normal law.";
    ASSERT_TRUE(a.p.normal);
    EXPECT_EQ(*a.p.normal <= 0.05L, a.lines[13] == "It is not normal law.");
  }
  EXPECT_LE(rejected, 30);

  int uniform = 0, exponential = 0, ring = 0;
  for (unsigned seed = 200; seed < 400; ++seed) {
    Normal u(seed);
    std::vector<long double> x, y, ex, ey, rx, ry;
    for (int i = 0; i < 100; ++i) {
      x.push_back(u.uniform());
      y.push_back(u.uniform());
      ex.push_back(-std::log(1 - u.uniform()));
      ey.push_back(-std::log(1 - u.uniform()));
      const long double angle = 2 * std::numbers::pi_v<long double> * u.uniform();
      const long double radius = 0.9L + 0.1L * u.uniform();
      rx.push_back(radius * std::cos(angle));
      ry.push_back(radius * std::sin(angle));
    }
    uniform += analyse(x, y).lines[13] == "It is not normal law.";
    exponential += analyse(ex, ey).lines[13] == "It is not normal law.";
    ring += analyse(rx, ry).lines[13] == "It is not normal law.";
  }
  EXPECT_GE(uniform, 180);
  EXPECT_GE(exponential, 180);
  EXPECT_GE(ring, 180);
}

TEST(TwoDAnalysis, UnsoundInputs) {
  const char* const kTooFew = "The two-dimensional analysis needs at least 4 pairs of values.";
  const std::string kOnALine =
      std::string(test::kInvalidOp) +
      ": the pairs lie on a straight line, so one of the uncorrelated axes has no spread; "
      "analyse the pair without \"Independent properties\".";
  struct Case {
    const char* name;
    std::vector<long double> x, y;
    bool independent;
    std::string error;
  } cases[] = {
      {"no pairs", {}, {}, false, kTooFew},
      {"three pairs", {1, 2, 3}, {3, 1, 2}, false, kTooFew},
      {"three common pairs", {1, 2, 3, 4, 5}, {3, 1, 2}, false, kTooFew},
      {"constant x", {2, 2, 2, 2, 2}, {1, 2, 3, 4, 5}, false, test::kInvalidOp},
      {"constant y", {1, 2, 3, 4, 5}, {7, 7, 7, 7, 7}, false, test::kInvalidOp},
      {"constant x turned", {2, 2, 2, 2, 2}, {1, 2, 3, 4, 5}, true, test::kInvalidOp},
      // Turned by a quarter of a right angle, one axis of a pair on a line keeps no spread: the
      // error says so and what to do.
      {"identical turned", {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}, true, kOnALine},
      {"on a line turned", {1, 2, 3, 4, 5}, {7, 5, 3, 1, -1}, true, kOnALine},
  };
  for (const Case& c : cases) {
    T2DAnalysis a;
    EXPECT_EQ(
        errorText([&] { TwoDimensionalAnalysis(TValues(c.x), TValues(c.y), c.independent, a); }),
        c.error)
        << c.name;
    EXPECT_TRUE(a.lines.empty()) << c.name;
  }

  // Different lengths: the pairs both properties have.
  std::vector<long double> longer = kX;
  longer.insert(longer.end(), {500, -70});
  EXPECT_EQ(analyse(longer, kY).lines, kReport);
  EXPECT_EQ(analyse(kY, longer).lines, analyse(kY, kX).lines);

  // x of two values fixes no parabola: the straight line stands in.
  std::vector<long double> twoValued, y;
  Normal z(7);
  for (int i = 0; i < 30; ++i) {
    twoValued.push_back(i % 2);
    y.push_back(3 + 2 * (i % 2) + z());
  }
  const T2DAnalysis two = analyse(twoValued, y);
  EXPECT_TRUE(two.parabolic.straight);
  EXPECT_EQ(two.parabolic.c, 0);
  EXPECT_EQ(two.lines[two.lines.size() - 4], "PARABOLIC MODEL:");
  expectAllFinite(two);

  // Values beyond the range of doubles cannot be drawn: the run stops with an overflow once the
  // table is built, before any line is written.
  T2DAnalysis huge;
  EXPECT_EQ(errorText([&] {
              TwoDimensionalAnalysis(TValues({1e400L, 2e400L, 3e400L, 5e400L}),
                                     TValues({1, 3, 2, 4}), false, huge);
            }),
            test::kOverflow);
  EXPECT_TRUE(huge.table);
  EXPECT_TRUE(huge.lines.empty());
}

}  // namespace
}  // namespace statorium
