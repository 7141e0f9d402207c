// Property dependence: "Evaluate", the interval hint of a partial correlation, and the
// regression of one property on the others, on a noisy sum of two properties; the F test at the
// level its line names; unsound statobjects.

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>

#include "core/base/numtext.h"
#include "core/numeric/quantiles.h"
#include "core/stats/dependence.h"
#include "core/stats/linearregression.h"  // reportNumber
#include "core/stats/objectmeasures.h"
#include "tests/core/errortext.h"
#include "tests/support/near.h"
#include "tests/support/samples.h"

namespace statorium {
namespace {

using test::errorText;
using test::kDivByZero;
using test::objectOf;
using Values = std::vector<long double>;

// n observations of x1, x2 (correlated 0.5) and x3 = x1 + x2 + noise of the given size.
TStatsObject noisySum(long double noise, int n = 20) {
  Values x1, x2, x3;
  for (int l = 0; l < n; ++l) {
    x1.push_back(l % 20 + (l * 37) % 7);
    x2.push_back(0.5L * (l % 20) + 2 * ((l * 53) % 11));
    x3.push_back(x1.back() + x2.back() + noise * ((l * 71) % 11 - 5));
  }
  return objectOf({x1, x2, x3});
}

TEST(Dependence, EvaluateOfANoisySum) {
  const TStatsObject obj = noisySum(0.5L);
  const PropertyDependence d = PartialAndMultipleCorrelations(obj);
  EXPECT_EQ(d.properties, 3);
  EXPECT_EQ(d.observations, 20);
  EXPECT_EQ(d.gPR.title, "Sample partial correlations (click and wait to see 95%-intervals)");
  EXPECT_EQ(d.gMR.title, "Sample correlations (double click shows regression parameters)");
  ASSERT_EQ(d.gPR.rowCount(), 4);
  ASSERT_EQ(d.gPR.columnCount(), 4);
  const TCorrelations c(obj);
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(d.gPR.cell(i, 0), "  #" + std::to_string(i));
    EXPECT_EQ(d.gPR.cell(0, i), "  #" + std::to_string(i));
    EXPECT_EQ(d.gPR.cell(i, i), "");
    EXPECT_EQ(d.gMR.cell(i - 1, 0), "  #" + std::to_string(i));
    EXPECT_EQ(d.gMR.cell(i - 1, 1), reportNumber(c.MultiR(i - 1)));
    for (int j = i + 1; j <= 3; ++j) {
      EXPECT_EQ(d.gPR.cell(i, j), reportNumber(c.PartialR(i - 1, j - 1)));
      EXPECT_EQ(d.gPR.cell(j, i), d.gPR.cell(i, j));
    }
  }
  // x3 is nearly x1 + x2: its multiple correlation is the largest, and x1 and x2 held with x3
  // fixed fall against each other.
  EXPECT_EQ(d.gMR.cells[1], (std::vector<std::string>{"0.9745", "0.9841", "0.9933"}));
  EXPECT_EQ(d.gPR.cell(1, 2), "-0.9139");
  EXPECT_EQ(d.gPR.cell(1, 3), "0.9645");
  EXPECT_EQ(multipleCorrelationText(obj, 2), d.gMR.cell(2, 1));
}

// Fisher's interval tanh(atanh(v) -+ U(0.025) / sqrt(m - (n - 2) - 3)), lower end first: with
// n = 3 properties and m = 20 observations the divisor is sqrt(16) = 4.
TEST(Dependence, IntervalOfAPartialCorrelation) {
  PropertyDependence d;
  d.properties = 3;
  d.observations = 20;
  d.gPR = TextGrid("", 4, 4, 1, 1);
  d.gPR.cell(1, 0) = "  #1";
  d.gPR.cell(2, 1) = d.gPR.cell(1, 2) = "0.5000";
  d.gPR.cell(3, 1) = "0.0000";
  d.gPR.cell(3, 2) = "-0.9000";
  d.gPR.cell(2, 3) = "1.0000";
  auto interval = [](long double v) {
    const long double e = U(0.025L) / 4;
    return "95% in [" + reportNumber(std::tanh(std::atanh(v) - e)) + ";" +
           reportNumber(std::tanh(std::atanh(v) + e)) + "]";
  };
  struct Case {
    int column, row;
    std::string hint;
  };
  const Case cases[] = {
      {1, 0, "*No comments*"},  // header row
      {0, 2, "*No comments*"},  // header column
      {1, 1, "*No comments*"},  // the empty diagonal
      {4, 1, "*No comments*"},  // outside the grid
      {3, 1, "*Not important value*"}, {2, 1, interval(0.5L)},
      {3, 2, interval(-0.9L)},         {2, 3, "95% in [1.0000;1.0000]"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(partialCorrelationHint(d, c.column, c.row), c.hint) << c.column << "," << c.row;
  EXPECT_EQ(interval(0.5L), "95% in [0.0592;0.7776]");  // the lower end first

  const DecimalSeparatorScope comma(',');
  d.gPR.cell(2, 1) = "0,5000";
  EXPECT_EQ(partialCorrelationHint(d, 2, 1), "95% in [0,0592;0,7776]");
}

// A long series shares its observations between the cores: every observation's fitted value is
// the coefficients' sum of products, and its interval's half-width t S2 sqrt(h_ll) with h_ll
// from the inverse of X'X, in both halves.
TEST(Dependence, RegressionOfALongNoisySum) {
  constexpr int kN = 300000;
  const TStatsObject obj = noisySum(0.5L, kN);
  const TRegression r = RegressionOnOtherProperties(obj, 2, multipleCorrelationText(obj, 2));
  const Values& x1 = obj.Prop(0).data();
  const Values& x2 = obj.Prop(1).data();
  const Values& y = obj.Prop(2).data();
  long double s11 = 0, s12 = 0, s22 = 0, residuals = 0;
  for (int l = 0; l < kN; ++l) {
    s11 += x1[l] * x1[l];
    s12 += x1[l] * x2[l];
    s22 += x2[l] * x2[l];
  }
  const long double det = s11 * s22 - s12 * s12;
  const long double c11 = s22 / det, c12 = -s12 / det, c22 = s11 / det;
  ASSERT_EQ(r.g2.fitted.size(), static_cast<size_t>(kN));
  for (int l = 0; l < kN; ++l) {
    const long double fitted = 0 + r.A[0] * x1[l] + r.A[1] * x2[l];
    ASSERT_EQ(r.g2.fitted[l], fitted) << l;
    residuals += (y[l] - fitted) * (y[l] - fitted);
  }
  EXPECT_NEAR_REL(r.S2, std::sqrt(residuals / (kN - 2)), 1e-15L);
  const long double t = studentT(0.025L, kN - 2);
  for (int l = 0; l < kN; l += 997) {
    const long double h = x1[l] * x1[l] * c11 + 2 * x1[l] * x2[l] * c12 + x2[l] * x2[l] * c22;
    EXPECT_NEAR_REL(r.g2.high[l] - r.g2.fitted[l], t * r.S2 * std::sqrt(h), 1e-9L) << l;
    EXPECT_NEAR_REL(r.g2.fitted[l] - r.g2.low[l], t * r.S2 * std::sqrt(h), 1e-9L) << l;
  }
}

// The coefficients against the normal equations solved by hand, the standardized coefficients,
// the intervals of the fitted values and the model check. The model has two coefficients and no
// constant: R's lm(x3 ~ x1 + x2 - 1) gives the coefficients' t 15.5549 and 20.6057, sigma
// 1.6212644, their confint 0.8313..1.0910 and 0.9426..1.1566, and F = 3499.6098 on 2 and 18
// degrees of freedom.
TEST(Dependence, RegressionOfANoisySum) {
  const TStatsObject obj = noisySum(0.5L);
  const std::string shown = multipleCorrelationText(obj, 2);
  const TRegression r = RegressionOnOtherProperties(obj, 2, shown);

  const Values& x1 = obj.Prop(0).data();
  const Values& x2 = obj.Prop(1).data();
  const Values& y = obj.Prop(2).data();
  long double s11 = 0, s12 = 0, s22 = 0, s1y = 0, s2y = 0;
  for (int l = 0; l < 20; ++l) {
    s11 += x1[l] * x1[l];
    s12 += x1[l] * x2[l];
    s22 += x2[l] * x2[l];
    s1y += x1[l] * y[l];
    s2y += x2[l] * y[l];
  }
  const long double det = s11 * s22 - s12 * s12;
  const long double c11 = s22 / det, c12 = -s12 / det, c22 = s11 / det;
  const long double a1 = c11 * s1y + c12 * s2y, a2 = c12 * s1y + c22 * s2y;
  ASSERT_EQ(r.A.size(), 2u);
  EXPECT_NEAR_REL(r.A[0], a1, 1e-15L);
  EXPECT_NEAR_REL(r.A[1], a2, 1e-15L);
  EXPECT_NEAR_ABS(a1, 1, 0.05);
  EXPECT_NEAR_ABS(a2, 1, 0.05);
  long double residuals = 0;
  for (int l = 0; l < 20; ++l) {
    const long double e = y[l] - a1 * x1[l] - a2 * x2[l];
    residuals += e * e;
    EXPECT_NEAR_ABS(r.Series1[l].x, y[l], 1e-12);
    EXPECT_NEAR_ABS(r.Series1[l].y, e, 1e-12);
  }
  const long double S2 = std::sqrt(residuals / (20 - 2));
  EXPECT_NEAR_REL(r.S2, S2, 1e-14L);
  EXPECT_NEAR_REL(r.S2, 1.62126442992365L, 1e-13L);
  // Every interval takes the residual's 18 degrees of freedom: R's qt(0.975, 18) and
  // qchisq(0.975 and 0.025, 18).
  const long double t18 = 2.1009220402410382L;
  const long double chiHigh = 31.526378440386630L, chiLow = 8.230746194756664L;

  EXPECT_EQ(r.gA.title, "Regression parameters");
  ASSERT_EQ(r.gA.columnCount(), 3);
  ASSERT_EQ(r.gA.rowCount(), 5);
  const std::vector<std::string> labels = {" Ak-", " Ak", " Ak+", "", " st. Ak"};
  for (int row = 0; row < 5; ++row) EXPECT_EQ(r.gA.cell(0, row), labels[row]);
  EXPECT_EQ(r.gA.cell(1, 0), reportNumber(a1 - t18 * S2 * std::sqrt(c11)));
  EXPECT_EQ(r.gA.cell(1, 0), "0.8313");
  EXPECT_EQ(r.gA.cell(1, 1), reportNumber(a1));
  EXPECT_EQ(r.gA.cell(2, 2), reportNumber(a2 + t18 * S2 * std::sqrt(c22)));
  EXPECT_EQ(r.gA.cell(2, 2), "1.1566");
  EXPECT_EQ(r.gA.cell(1, 3), "");
  EXPECT_EQ(r.gA.cell(1, 4), reportNumber(D(obj, 0) * a1 / D(obj, 2)));
  EXPECT_EQ(r.gA.cell(2, 4), reportNumber(D(obj, 1) * a2 / D(obj, 2)));
  // A coefficient's value hints its t = a / (S2 sqrt(C_ii)); both are far from 0 here.
  EXPECT_EQ(coefficientHint(r, 1, 1), "t = 15.5549, p < 0.0001");
  EXPECT_EQ(coefficientHint(r, 2, 1), "t = 20.6057, p < 0.0001");
  EXPECT_EQ(reportNumber(a1 / (S2 * std::sqrt(c11))), "15.5549");
  for (const auto& [column, row] : {std::pair{0, 1}, {1, 0}, {2, 2}, {3, 1}, {1, 4}, {-1, 1}})
    EXPECT_EQ(coefficientHint(r, column, row), "") << column << "," << row;

  // Half-width of fitted value l: t S2 sqrt(h_ll) with h_ll = x_l' C x_l the diagonal of the hat
  // matrix X C X'; the variance between 18 S2^2 / 31.53 and 18 S2^2 / 8.231.
  const RegressionIntervals& g = r.g2;
  ASSERT_EQ(g.rowCount(), 23);
  ASSERT_EQ(g.columnCount(), 4);
  EXPECT_EQ(g.cell(0, 0), "");
  EXPECT_EQ(g.cell(1, 0), "value-");
  EXPECT_EQ(g.cell(3, 0), "value+");
  EXPECT_EQ(g.cell(0, 1), "D*D");
  EXPECT_EQ(g.cell(1, 1), reportNumber(18 * S2 * S2 / chiHigh));
  EXPECT_EQ(g.cell(2, 1), reportNumber(S2 * S2));
  EXPECT_EQ(g.cell(3, 1), reportNumber(18 * S2 * S2 / chiLow));
  for (int column = 0; column < 4; ++column) EXPECT_EQ(g.cell(column, 2), "");
  for (int l = 0; l < 20; ++l) {
    const long double fitted = a1 * x1[l] + a2 * x2[l];
    const long double h = x1[l] * (c11 * x1[l] + c12 * x2[l]) + x2[l] * (c12 * x1[l] + c22 * x2[l]);
    ASSERT_GE(h, 0);  // a leverage: 0 for an observation of zeros
    ASSERT_LT(h, 1);
    const long double half = t18 * S2 * std::sqrt(h);
    EXPECT_EQ(g.cell(0, l + 3), "Y" + std::to_string(l + 1));
    EXPECT_EQ(g.cell(1, l + 3), reportNumber(fitted - half));
    EXPECT_EQ(g.cell(2, l + 3), reportNumber(fitted));
    EXPECT_EQ(g.cell(3, l + 3), reportNumber(fitted + half));
  }

  // R's predict(m, interval = "confidence") for observation 2: 20.66550844 .. 23.93545847.
  EXPECT_EQ(g.cell(1, 4), "20.6655");
  EXPECT_EQ(g.cell(3, 4), "23.9355");

  // The model check: the uncentred explained sum of squares over its 2 degrees of freedom
  // against the residual's over 18.
  long double explained = 0;
  for (int l = 0; l < 20; ++l) explained += (a1 * x1[l] + a2 * x2[l]) * (a1 * x1[l] + a2 * x2[l]);
  long double R;
  ASSERT_TRUE(parseLocaleNumber(shown, R));
  EXPECT_EQ(
      r.textResults,
      (std::vector<std::string>{
          "Regression is important (f > F):", "f = " + reportNumber(explained / 2 / (S2 * S2)),
          "F(.05, n1, n2) = " + reportNumber(f(0.05L, 2, 18)), "", "R2 = " + reportNumber(R * R)}));
  EXPECT_EQ(r.textResults[1], "f = 3499.6098");
  EXPECT_EQ(r.textResults[2], "F(.05, n1, n2) = 3.5546");
}

// A weak multiple correlation gives a regression that is not important; a shown 0 gives none.
// The intervals' cells are formatted as the window paints them, when the fault flags hold what
// the drawing code left: every cell reads the same with the flags raised as with them clear,
// and the flags are left as they were.
TEST(Dependence, IntervalCellsIgnoreFlagsLeftByOthers) {
  const TStatsObject obj = noisySum(0.5L);
  const TRegression r = RegressionOnOtherProperties(obj, 2, multipleCorrelationText(obj, 2));
  const RegressionIntervals& g = r.g2;
  for (int row = 0; row < g.rowCount(); ++row)
    for (int column = 0; column < g.columnCount(); ++column) {
      std::feclearexcept(FE_ALL_EXCEPT);
      const std::string clear = g.cell(column, row);
      std::feraiseexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
      std::string raised;
      EXPECT_EQ(errorText([&] { raised = g.cell(column, row); }), "<no error>")
          << column << "," << row;
      EXPECT_EQ(raised, clear) << column << "," << row;
      // The batch program's way: appended to the line, the same text.
      std::string line = "|";
      EXPECT_EQ(errorText([&] { g.appendCell(column, row, line); }), "<no error>");
      EXPECT_EQ(line, "|" + clear) << column << "," << row;
      EXPECT_EQ(std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW),
                FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
    }
  std::feclearexcept(FE_ALL_EXCEPT);
  EXPECT_EQ(g.cell(2, 1), reportNumber(r.S2 * r.S2));
  // A value that is not finite still never reaches a cell.
  RegressionIntervals broken = g;
  broken.fitted[0] = std::numeric_limits<long double>::infinity();
  EXPECT_EQ(errorText([&] { broken.cell(2, 3); }), test::kOverflow);
  std::string line;
  EXPECT_EQ(errorText([&] { broken.appendCell(2, 3, line); }), test::kOverflow);
}

// The model check follows the data, not the multiple correlation the grid shows (which only
// gives the "R2 = " line): a property of mean 0 that the others do not explain is not
// important whatever the grid shows; the noisy sum is important whatever it shows. R's
// lm(y ~ x1 + x2 - 1) on the first gives F = 0.3789 on 2 and 18 degrees of freedom, p = 0.6899.
TEST(Dependence, ImportanceOfTheRegression) {
  Values x1, x2, y;
  for (int l = 0; l < 20; ++l) {
    x1.push_back(10 + l % 7);
    x2.push_back(5 + (l * 3) % 11);
    y.push_back(((l * 71) % 11) - 5 + 0.25L * (l % 3));
  }
  const TStatsObject unexplained = objectOf({x1, x2, y});
  for (const char* shown : {"0.3000", "0.9000"}) {
    const TRegression weak = RegressionOnOtherProperties(unexplained, 2, shown);
    EXPECT_EQ(weak.textResults[0], "Regression is NOT importan (f <= F):") << shown;
    EXPECT_EQ(weak.textResults[1], "f = 0.3789") << shown;
    EXPECT_EQ(regressionHint(weak), "f = 0.3789, p = 0.6899") << shown;
  }
  EXPECT_EQ(RegressionOnOtherProperties(unexplained, 2, "0.3000").textResults[4], "R2 = 0.0900");
  const TStatsObject obj = noisySum(0.5L);
  EXPECT_EQ(RegressionOnOtherProperties(obj, 2, "0.3000").textResults[0],
            "Regression is important (f > F):");
  EXPECT_EQ(regressionHint(TRegression()), "");
  for (const char* shown : {"0.0000", "0,0000", "", "n/a"})
    EXPECT_EQ(errorText([&] { RegressionOnOtherProperties(obj, 2, shown); }), kNotImportant)
        << shown;
}

// A multiple correlation that shows as 1.0000 still gives the model's own finite f; an exact
// fit, without residual, writes f = 9999.
TEST(Dependence, MultipleCorrelationShownAsOne) {
  constexpr int N = 100000;
  const TStatsObject obj = noisySum(1e-6L, N);
  ASSERT_EQ(multipleCorrelationText(obj, 2), "1.0000");
  const TRegression r = RegressionOnOtherProperties(obj, 2, "1.0000");
  EXPECT_EQ(r.textResults[0], "Regression is important (f > F):");
  EXPECT_GT(r.fModel, 1e12L);
  EXPECT_EQ(r.textResults[4], "R2 = 1.0000");
  EXPECT_EQ(r.g2.rowCount(), N + 3);
  EXPECT_EQ(r.Series1.size(), static_cast<size_t>(N));

  const TStatsObject exact = noisySum(0);
  const TRegression e = RegressionOnOtherProperties(exact, 2, "1.0000");
  EXPECT_EQ(e.textResults[0], "Regression is important (f > F):");
  EXPECT_EQ(e.textResults[1], "f = 9999.0000");
  EXPECT_EQ(e.pModel, 0);
}

// NIST's StRD "Longley" problem (public domain, certified values to 15 digits): employment
// on six collinear economic series and a constant, here a property of ones, which the
// regression's model (no constant term of its own) then takes as one more coefficient. Its
// 9 residual degrees of freedom are N - 7 coefficients.
TEST(Dependence, RegressionMeetsTheCertifiedLongleyValues) {
  const long double data[16][7] = {{60323, 83.0L, 234289, 2356, 1590, 107608, 1947},
                                   {61122, 88.5L, 259426, 2325, 1456, 108632, 1948},
                                   {60171, 88.2L, 258054, 3682, 1616, 109773, 1949},
                                   {61187, 89.5L, 284599, 3351, 1650, 110929, 1950},
                                   {63221, 96.2L, 328975, 2099, 3099, 112075, 1951},
                                   {63639, 98.1L, 346999, 1932, 3594, 113270, 1952},
                                   {64989, 99.0L, 365385, 1870, 3547, 115094, 1953},
                                   {63761, 100.0L, 363112, 3578, 3350, 116219, 1954},
                                   {66019, 101.2L, 397469, 2904, 3048, 117388, 1955},
                                   {67857, 104.6L, 419180, 2822, 2857, 118734, 1956},
                                   {68169, 108.4L, 442769, 2936, 2798, 120445, 1957},
                                   {66513, 110.8L, 444546, 4681, 2637, 121950, 1958},
                                   {68655, 112.6L, 482704, 3813, 2552, 123366, 1959},
                                   {69564, 114.2L, 502601, 3931, 2514, 125368, 1960},
                                   {69331, 115.7L, 518173, 4806, 2572, 127852, 1961},
                                   {70551, 116.9L, 554894, 4007, 2827, 130081, 1962}};
  std::vector<Values> props(8);
  for (const auto& row : data) {
    props[0].push_back(1);
    for (int j = 1; j <= 6; ++j) props[j].push_back(row[j]);
    props[7].push_back(row[0]);
  }
  const TRegression r = RegressionOnOtherProperties(objectOf(props), 7, "0.9977");
  const long double certified[7] = {-3482258.63459582L, 15.0618722713733L,  -0.358191792925910E-01L,
                                    -2.02022980381683L, -1.03322686717359L, -0.511041056535807E-01L,
                                    1829.15146461355L};
  ASSERT_EQ(r.A.size(), 7u);
  // All 15 certified digits: the normal equations X'X kept ten of them (2.5e-11).
  for (int i = 0; i < 7; ++i) EXPECT_NEAR_ABS(r.A[i] / certified[i], 1, 1e-14L) << i;
  EXPECT_NEAR_ABS(r.S2 / 304.854073561965L, 1, 1e-14L);
  // The certified standard errors, through the t of each coefficient.
  const long double errors[7] = {890420.383607373L,  84.9149257747669L,  0.334910077722432E-01L,
                                 0.488399681651699L, 0.214274163161675L, 0.226073200069370L,
                                 455.478499142212L};
  for (int i = 0; i < 7; ++i) {
    const std::string t = "t = " + reportNumber(certified[i] / errors[i]) + ", p = ";
    EXPECT_EQ(coefficientHint(r, i + 1, 1).substr(0, t.size()), t) << i;
  }
}

// Two properties a billion from 0 and nearly parallel, x1 = 1e9 + i and x2 = 1e9 + i^2, and
// y = 3 x1 - 2 x2 + e with e made of third differences (-1, 3, -3, 1), orthogonal to 1, i and
// i^2 and so to both: the least-squares solution is 3 and -2 exactly, the residual e, its sum of
// squares 1480 over 10 degrees of freedom. In the normal equations X'X (condition about 1e17)
// every digit of the coefficients was lost.
TEST(Dependence, RegressionFarFromZero) {
  const long double e[12] = {-5, 15, -15, 5, 0, 0, -7, 21, -21, 7, 0, 0};
  Values x1, x2, y;
  for (int i = 0; i < 12; ++i) {
    x1.push_back(1e9L + i);
    x2.push_back(1e9L + i * i);
    y.push_back(3 * x1.back() - 2 * x2.back() + e[i]);
  }
  const TRegression r = RegressionOnOtherProperties(objectOf({x1, x2, y}), 2, "0.9000");
  EXPECT_NEAR_REL(r.A[0], 3, 1e-8L);
  EXPECT_NEAR_REL(r.A[1], -2, 1e-8L);
  EXPECT_NEAR_REL(r.S2 * r.S2, 148, 1e-8L);
  for (int i = 0; i < 12; ++i) {
    EXPECT_NEAR_ABS(r.g2.fitted[i], y[i] - e[i], 1e-6L) << i;
    EXPECT_NEAR_ABS(r.Series1[i].y, e[i], 1e-6) << i;
  }
  EXPECT_EQ(r.g2.cell(2, 1), "148.0000");
}

TEST(Dependence, UnsoundStatobjects) {
  const std::string fewer =
      "The statobject has fewer than two properties: there is no dependence between properties.";
  EXPECT_EQ(errorText([] { PartialAndMultipleCorrelations(objectOf({{1, 2, 3, 4, 5}})); }), fewer);
  EXPECT_EQ(errorText([] {
              RegressionOnOtherProperties(objectOf({{1, 2, 3, 4, 5}}), 0, "0.5000");
            }),
            fewer);
  EXPECT_EQ(errorText([] {
              PartialAndMultipleCorrelations(objectOf({{1, 2, 3, 4, 5}, {1, 2, 3, 4}}));
            }),
            "The properties have different numbers of values: #1 has 5, #2 has 4.");
  const std::string tooFew =
      "Too few observations: the partial and multiple correlations of 3 properties need at "
      "least 5 observations.";
  const TStatsObject four = objectOf({{1, 2, 3, 5}, {2, 1, 4, 3}, {0, 1, 1, 0}});
  EXPECT_EQ(errorText([&] { PartialAndMultipleCorrelations(four); }), tooFew);
  EXPECT_EQ(errorText([&] { RegressionOnOtherProperties(four, 0, "0.5000"); }), tooFew);
  EXPECT_EQ(errorText([] {
              PartialAndMultipleCorrelations(objectOf({{1, 2, 3, 4, 5}, {7, 7, 7, 7, 7}}));
            }),
            "The values of property #2 are all equal: it has no spread to correlate or "
            "standardize.");

  // #1 and #2 not significantly correlated, #3 nearly their sum: with that pair correlation set
  // to 0 the matrix was not positive definite and nothing was shown. From the full matrix, #1
  // and #2 with #3 held fall against each other, as they must.
  Values x1, x2, x3, exact;
  for (int l = 0; l < 20; ++l) {
    x1.push_back(l);
    x2.push_back(3 * ((l * 7) % 10));
    x3.push_back(x1.back() + x2.back() + 0.01L * ((l * 71) % 11 - 5));
    exact.push_back(x1.back() + x2.back());
  }
  const TStatsObject nearlySum = objectOf({x1, x2, x3});
  ASSERT_EQ(R(nearlySum, 0, 1), 0);
  const PropertyDependence d = PartialAndMultipleCorrelations(nearlySum);
  const long double partial12 = TCorrelations(nearlySum).PartialR(0, 1);
  EXPECT_LT(partial12, -0.999L);
  EXPECT_GE(partial12, -1);
  EXPECT_EQ(d.gPR.cell(1, 2), reportNumber(partial12));
  // A property that is exactly the sum of two others has no partial correlations.
  EXPECT_EQ(errorText([&] {
              PartialAndMultipleCorrelations(objectOf({x1, x2, exact}));
            }),
            kNotPositiveDefinite);

  // Two identical properties explain the third: X'X has no inverse.
  const TStatsObject sum = noisySum(0.5L);
  const TStatsObject twice = objectOf({sum.Prop(0).data(), sum.Prop(0).data(), sum.Prop(2).data()});
  EXPECT_EQ(errorText([&] { RegressionOnOtherProperties(twice, 2, "0.9000"); }), kDivByZero);
  // Their correlation matrix is singular too: no multiple correlation is defined.
  EXPECT_EQ(errorText([&] { multipleCorrelationText(twice, 2); }), kNotPositiveDefinite);
  EXPECT_EQ(errorText([&] { RegressionOnOtherProperties(sum, 3, "0.5000"); }),
            "List index out of bounds (3)");
}

}  // namespace
}  // namespace statorium
