// Box plot statistics and Q-Q plot positions against R (tests/data/exports/boxplots/make.sh):
// quantile(type = 7), boxplot.stats, mean and qqnorm on series drawn in R with ties, an offset
// of 1e9, one to five values, a box of length 0 and two thousand values; the quantiles of the
// fitted laws; the failures of empty series and probabilities outside (0, 1).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/base/errors.h"
#include "core/model/exponentlaw.h"
#include "core/model/normallaw.h"
#include "core/model/uniformlaw.h"
#include "core/model/variants.h"
#include "core/model/weibulllaw.h"
#include "core/stats/boxstats.h"
#include "core/stats/qqplot.h"
#include "tests/core/errortext.h"
#include "tests/support/near.h"

namespace statorium {
namespace {

using test::errorText;
using test::kDivByZero;
using test::kInvalidOp;

std::string fixture(const char* name) {
  return std::string(STATORIUM_SOURCE_DIR) + "/tests/data/exports/boxplots/" + name;
}

// The numbers of a line as R wrote them: doubles, widened exactly.
std::vector<long double> numbers(const std::string& text) {
  std::vector<long double> values;
  std::istringstream in(text);
  std::string word;
  while (in >> word) values.push_back(static_cast<long double>(std::strtod(word.c_str(), nullptr)));
  return values;
}

std::vector<std::string> fields(const std::string& line) {
  std::vector<std::string> parts;
  std::string::size_type start = 0, tab;
  while ((tab = line.find('\t', start)) != std::string::npos) {
    parts.push_back(line.substr(start, tab - start));
    start = tab + 1;
  }
  parts.push_back(line.substr(start));
  return parts;
}

struct RCase {
  std::string name;
  std::vector<long double> values;
  std::map<std::string, std::vector<long double>> expected;  // by key of expected.txt
};

std::vector<RCase> readCases() {
  std::vector<RCase> cases;
  std::ifstream in(fixture("cases.txt"));
  std::string line;
  while (std::getline(in, line)) {
    const std::vector<std::string> f = fields(line);
    cases.push_back({f.at(0), numbers(f.at(1)), {}});
  }
  std::ifstream results(fixture("expected.txt"));
  while (std::getline(results, line)) {
    const std::vector<std::string> f = fields(line);
    const auto c = std::find_if(cases.begin(), cases.end(),
                                [&](const RCase& r) { return r.name == f.at(0); });
    if (c != cases.end()) c->expected[f.at(1)] = numbers(f.size() > 2 ? f[2] : "");
  }
  return cases;
}

// R computes in doubles: its results are within a few units of the last place of the double
// nearest the exact one, relative to the size of the values (1e9 for the offset series), and its
// quantile rounds the index 1 + (n - 1) p, which moves the 0.9 quantile of twenty values by
// 1.4e-15 of their gap. A wrong order statistic or weight is off by a good part of a gap.
void expectNear(const std::vector<long double>& actual, const std::vector<long double>& expected,
                long double scale, const std::string& what, long double tolerance = 2e-15L) {
  ASSERT_EQ(actual.size(), expected.size()) << what;
  for (size_t i = 0; i < actual.size(); ++i)
    EXPECT_NEAR_ABS(actual[i], expected[i], tolerance * scale) << what << " [" << i << "]";
}

long double magnitude(const std::vector<long double>& values) {
  long double m = 1;
  for (long double v : values) m = std::max(m, std::fabs(v));
  return m;
}

TEST(BoxStats, FixtureCoversTheCases) {
  const std::vector<RCase> cases = readCases();
  ASSERT_EQ(cases.size(), 13u);
  for (const RCase& c : cases) EXPECT_EQ(c.expected.size(), 8u) << c.name;
  EXPECT_EQ(cases.back().values.size(), 2000u);
}

TEST(BoxStats, QuantilesOfType7AsR) {
  for (const RCase& c : readCases()) {
    std::vector<long double> q;
    for (long double p : {0.1L, 0.25L, 0.5L, 0.75L, 0.9L}) q.push_back(quantileType7(c.values, p));
    expectNear(q, c.expected.at("quantile7"), magnitude(c.values), c.name);
  }
}

TEST(BoxStats, BoxOfQuartilesAsRsQuantileWithWhiskersWithinTheFences) {
  for (const RCase& c : readCases()) {
    const TBoxStats box = boxStats(c.values);
    const long double scale = magnitude(c.values);
    EXPECT_EQ(box.count, c.values.size());
    expectNear({box.lowerWhisker, box.lowerQuartile, box.median, box.upperQuartile,
                box.upperWhisker},
               c.expected.at("box7"), scale, c.name + " box");
    expectNear(box.outliers, c.expected.at("out7"), scale, c.name + " outliers");
    expectNear({box.mean}, c.expected.at("mean"), scale, c.name + " mean");
  }
}

TEST(BoxStats, TukeyHingesAsBoxplotStats) {
  for (const RCase& c : readCases()) {
    const TBoxStats box = boxStats(c.values, TBoxRule::TukeyHinges);
    const long double scale = magnitude(c.values);
    expectNear({box.lowerWhisker, box.lowerQuartile, box.median, box.upperQuartile,
                box.upperWhisker},
               c.expected.at("tukey"), scale, c.name + " stats");
    expectNear(box.outliers, c.expected.at("tukeyout"), scale, c.name + " out");
  }
}

TEST(BoxStats, TheTwoRulesDrawDifferentBoxesOfTheSameValues) {
  // 1 1 2 3 3 3 8 9: the hinges 1.5 and 5.5 reach to 11.5, the quartiles 1.75 and 4.25 to 8.
  const std::vector<long double> x{1, 9, 3, 1, 3, 2, 8, 3};
  EXPECT_EQ(boxStats(x).outliers, std::vector<long double>{9});
  EXPECT_EQ(boxStats(x, TBoxRule::TukeyHinges).upperWhisker, 9);
  EXPECT_TRUE(boxStats(x, TBoxRule::TukeyHinges).outliers.empty());
}

TEST(BoxStats, MeanKeepsTheDigitsOfAnOffsetAndNeverOverflows) {
  const TBoxStats offset = boxStats({1e15L + 0.25L, 1e15L + 0.5L, 1e15L + 0.75L, 1e15L + 2});
  EXPECT_EQ(offset.mean, 1e15L + 0.875L);
  const long double huge = 0.75L * std::numeric_limits<long double>::max();
  const TBoxStats far = boxStats({-huge, huge, huge});
  EXPECT_NEAR_REL(far.mean, huge / 3, 1e-15L);
}

TEST(BoxStats, EmptySeriesAndProbabilitiesOutsideFail) {
  EXPECT_EQ(errorText([] { boxStats({}); }), kInvalidOp);
  EXPECT_EQ(errorText([] { quantileType7({}, 0.5L); }), kInvalidOp);
  EXPECT_EQ(errorText([] { quantileType7({1, 2}, 1.5L); }), kInvalidOp);
  EXPECT_EQ(quantileType7({4, 1, 2}, 1), 4);
  EXPECT_EQ(quantileType7({4, 1, 2}, 0), 1);
}

// ---- Q-Q plot ----

TEST(QQPlot, PlottingPositionsAsPpoints) {
  // ppoints: (i - 3/8) / (n + 1/4) up to ten values, (i - 1/2) / n above.
  EXPECT_EQ(plottingPosition(1, 1), 0.5L);
  EXPECT_EQ(plottingPosition(1, 10), 0.625L / 10.25L);
  EXPECT_EQ(plottingPosition(10, 10), 9.625L / 10.25L);
  EXPECT_EQ(plottingPosition(1, 11), 0.5L / 11);
  EXPECT_EQ(plottingPosition(2000, 2000), 1999.5L / 2000);
}

TEST(QQPlot, NormalScoresAsQqnorm) {
  for (const RCase& c : readCases()) {
    const std::vector<long double>& r = c.expected.at("qq");
    const std::int64_t n = static_cast<std::int64_t>(r.size());
    std::vector<long double> scores;
    for (std::int64_t i = 1; i <= n; ++i) scores.push_back(normalQuantile(plottingPosition(i, n)));
    // R rounds each position to a double before its quantile, which the ends of two thousand
    // values magnify by 1 / density, some 230: 3e-14 there.
    expectNear(scores, r, 1, c.name, 1e-13L);
  }
}

TEST(QQPlot, WithoutALawThePointsStandAgainstTheNormalLawOfMeanAndDeviation) {
  for (const RCase& c : readCases()) {
    std::vector<long double> sorted = c.values;
    std::sort(sorted.begin(), sorted.end());
    TVariants variants;
    variants.setVariants(TValues(sorted));
    const QQPlot plot = qqPlot(variants, nullptr, "ignored");
    EXPECT_EQ(plot.lawName, "Normal");
    EXPECT_FALSE(plot.fitted);
    ASSERT_EQ(plot.points.size(), sorted.size()) << c.name;
    const long double mean = c.expected.at("mean")[0], sd = c.expected.at("sd")[0];
    const std::vector<long double>& z = c.expected.at("qq");
    for (size_t i = 0; i < sorted.size(); ++i) {
      EXPECT_EQ(plot.points[i].y, static_cast<double>(sorted[i])) << c.name;
      // Drawn as doubles: within the rounding of a double of the plot's size.
      EXPECT_NEAR_ABS(plot.points[i].x, mean + sd * z[i], 1e-15L * magnitude(c.values) * 8)
          << c.name << " [" << i << "]";
    }
    const double low = std::min(plot.points.front().x, plot.points.front().y);
    const double high = std::max(plot.points.back().x, plot.points.back().y);
    EXPECT_EQ(plot.lineFrom.x, low);
    EXPECT_EQ(plot.lineFrom.y, low);
    EXPECT_EQ(plot.lineTo.x, high);
    EXPECT_EQ(plot.lineTo.y, high);
  }
}

TEST(QQPlot, AgainstAFittedLawItsQuantilesAtThePositions) {
  TVariants variants;
  variants.setVariants(TValues({0.5L, 1, 1, 2, 4.5L}));
  TExponentLaw law;
  law.evaluateParams(variants);  // lambda = 1 / 1.8
  const QQPlot plot = qqPlot(variants, &law, "Exponential");
  EXPECT_EQ(plot.lawName, "Exponential");
  EXPECT_TRUE(plot.fitted);
  ASSERT_EQ(plot.points.size(), 5u);
  const double ys[] = {0.5, 1, 1, 2, 4.5};
  for (int i = 1; i <= 5; ++i) {
    // qexp(ppoints(5), 1 / 1.8)
    const long double p = (i - 0.375L) / 5.25L;
    EXPECT_NEAR_ABS(plot.points[i - 1].x, -std::log1p(-p) * 1.8L, 1e-15L);
    EXPECT_EQ(plot.points[i - 1].y, ys[i - 1]);
  }
}

// F(quantile(p)) gives p back for every law the main window fits.
TEST(QQPlot, LawQuantilesInvertTheDistributionFunctions) {
  TNormalLaw normal;
  normal.m = 170;
  normal.Sigma = 9;
  TExponentLaw exponential;
  exponential.Lambda = 0.25L;
  TUniformLaw uniform;
  uniform.a = -2;
  uniform.b = 6;
  TWeibullsLaw weibull;
  weibull.alpha = 10.5L;
  weibull.beta = 4.2L;
  struct Law {
    const TLaw* law;
    long double tolerance;  // the normal law's F is an approximation within 7.5e-8
  };
  for (const Law& l : {Law{&normal, 1e-7L}, Law{&exponential, 1e-17L}, Law{&uniform, 1e-17L},
                       Law{&weibull, 1e-17L}})
    for (long double p : {1e-6L, 0.01L, 0.3L, 0.5L, 0.77L, 0.999999L})
      EXPECT_NEAR_ABS(l.law->F(lawQuantile(*l.law, p)), p, l.tolerance) << p;
  EXPECT_EQ(lawQuantile(normal, 0.5L), 170);
  EXPECT_EQ(errorText([&] { lawQuantile(normal, 0); }), kDivByZero);
  EXPECT_EQ(errorText([&] { lawQuantile(weibull, 1); }), kDivByZero);
  EXPECT_EQ(errorText([&] { lawQuantile(uniform, -0.5L); }), kInvalidOp);
}

TEST(QQPlot, ASingleValueOrEqualValuesStandAtTheirMean) {
  for (const std::vector<long double>& values :
       {std::vector<long double>{7.25L}, std::vector<long double>{3, 3, 3, 3}}) {
    TVariants variants;
    variants.setVariants(TValues(values));
    const QQPlot plot = qqPlot(variants, nullptr, "");
    ASSERT_EQ(plot.points.size(), values.size());
    for (const ChartPoint& p : plot.points) {
      EXPECT_EQ(p.x, static_cast<double>(values[0]));
      EXPECT_EQ(p.y, static_cast<double>(values[0]));
    }
  }
  EXPECT_TRUE(qqPlot(TVariants(), nullptr, "").points.empty());
}

}  // namespace
}  // namespace statorium
