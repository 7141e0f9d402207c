// TSampleAnalysis: the main window's one-dimensional analysis without the window: abnormal-value
// modes, class count, histogram, empirical function, chart scale, characteristics, law
// suggestion and fitting, and the transformations of the working sample.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/base/memorylimits.h"
#include "core/base/numtext.h"
#include "core/model/normallaw.h"
#include "core/numeric/quantiles.h"
#include "core/session/sampleanalysis.h"
#include "core/stats/fitcriteria.h"
#include "tests/core/errortext.h"
#include "tests/support/near.h"

namespace statorium {
namespace {

using test::errorText;
using Xs = std::vector<long double>;

// Loads the values and applies "Do not drop abnormals.", as opening a file does.
void loadInto(TSampleAnalysis& a, const Xs& values) {
  ASSERT_TRUE(a.load(TValues(values)));
  a.applyAbnormalMode(AbnormalMode::DontDrop);
}

// The standard normal quantile by bisection on the exact distribution function.
long double normalQuantile(long double p) {
  long double lo = -40, hi = 40;
  for (int i = 0; i < 200; ++i) {
    const long double mid = (lo + hi) / 2;
    (0.5L * std::erfc(-mid / std::sqrt(2.0L)) < p ? lo : hi) = mid;
  }
  return (lo + hi) / 2;
}

// Evenly spread quantiles of a law: its values at the probabilities (i + 0.5) / n.
Xs quantileSample(int n, const std::function<long double(long double)>& quantile) {
  Xs xs;
  for (int i = 0; i < n; ++i) xs.push_back(quantile((i + 0.5L) / n));
  return xs;
}

Xs normalSample() {
  return quantileSample(200, [](long double p) { return 10 + 2 * normalQuantile(p); });
}

// A small, mildly skewed sample.
const Xs kSixteen = {2, 3, 3, 4, 5, 5, 5, 6, 6, 7, 7, 8, 9, 10, 12, 14};

// ---- Abnormal-value modes ----

struct ModeCase {
  const char* name;
  AbnormalMode mode;
  const char* gamma1;
  const char* gamma2;
  const char* left;
  const char* right;
  Xs expected;
};

Xs range(int from, int to) {
  Xs xs;
  for (int v = from; v <= to; ++v) xs.push_back(v);
  return xs;
}

Xs withLow(Xs xs) {
  xs.insert(xs.begin(), -5);
  return xs;
}

Xs withHigh(Xs xs) {
  xs.push_back(1500);
  return xs;
}

Xs withEnds(const Xs& xs) {
  return withLow(withHigh(xs));
}

class AnalysisModes : public testing::TestWithParam<ModeCase> {};

// The file holds -5, 1 ... 19 and 1500.
TEST_P(AnalysisModes, WorkingSampleAfterTheMode) {
  const ModeCase& c = GetParam();
  TSampleAnalysis a;
  loadInto(a, withEnds(range(1, 19)));
  a.gamma1Text = c.gamma1;
  a.gamma2Text = c.gamma2;
  a.leftText = c.left;
  a.rightText = c.right;
  a.applyAbnormalMode(c.mode);
  EXPECT_EQ(a.sample.data(), c.expected);
  EXPECT_EQ(a.variants.m_Total, static_cast<int32_t>(c.expected.size()));
  // The edits are read, never corrected.
  EXPECT_EQ(a.rightText, c.right);
  EXPECT_EQ(a.gamma1Text, c.gamma1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AnalysisModes,
    testing::Values(ModeCase{"KeepAll", AbnormalMode::DontDrop, "0.3", "0.3", "5", "6",
                             withEnds(range(1, 19))},
                    ModeCase{"ZeroProbabilitiesDropNothing", AbnormalMode::GammaDrop, "0", "0", "0",
                             "1000", withEnds(range(1, 19))},
                    // 0.1 > 1/21 and 2/21 drop -5 and 1, 3/21 keeps 2; of the 19 left,
                    // 0.1 > 1/19 drops 1500 and 2/19 keeps 19.
                    ModeCase{"ProbabilitiesDropRareEnds", AbnormalMode::GammaDrop, "0.1", "0.1",
                             "0", "1000", range(2, 19)},
                    ModeCase{"UnparsableProbabilityIsZero", AbnormalMode::GammaDrop, "abc", "0.1",
                             "0", "1000", withLow(range(1, 18))},
                    ModeCase{"UnparsableRightBoundIs1000", AbnormalMode::IntervalDrop, "0.05",
                             "0.05", "5", "", range(5, 19)},
                    ModeCase{"UnparsableLeftBoundIsZero", AbnormalMode::IntervalDrop, "0.05",
                             "0.05", "x", "10", range(1, 10)},
                    ModeCase{"BoundsBelongToTheInterval", AbnormalMode::IntervalDrop, "0.05",
                             "0.05", "3", "1500", withHigh(range(3, 19))}),
    [](const testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });

TEST(AnalysisModes, ApplyingAModeStartsFromTheLoadedValues) {
  TSampleAnalysis a;
  loadInto(a, kSixteen);
  a.transformLn();
  a.transformPower(2);
  a.sample.Add(100);
  a.applyAbnormalMode(AbnormalMode::DontDrop);  // "Initial"
  EXPECT_EQ(a.sample.data(), kSixteen);
  EXPECT_EQ(a.fileData.data(), kSixteen);
}

TEST(AnalysisModes, DroppingEverythingKeepsTheViews) {
  TSampleAnalysis a;
  loadInto(a, kSixteen);
  const auto histogram = a.histogram.size();
  const std::string params = a.lawParamsText;
  const std::string average = a.characteristicsGrid[1][2];
  a.gamma1Text = "2";
  a.gamma2Text = "0";
  a.applyAbnormalMode(AbnormalMode::GammaDrop);
  EXPECT_TRUE(a.sample.empty());
  EXPECT_EQ(a.variants.m_Total, 0);
  EXPECT_EQ(a.histogram.size(), histogram);
  EXPECT_EQ(a.lawParamsText, params);
  EXPECT_EQ(a.characteristicsGrid[1][2], average);
}

// The summary line: count, extremes and median of the working sample, ties counted, in the
// characteristics' fixed form with 4 decimals rather than up to 15 digits.
TEST(AnalysisSummary, CountExtremesAndMedian) {
  const struct {
    Xs values;
    std::string summary;
  } cases[] = {
      {{5, 1, 3, 8, 2, 9, 4, 7, 6}, "n = 9, min = 1.0000, median = 5.0000, max = 9.0000"},
      {{4, 1, 3, 2, 6, 5, 8, 7}, "n = 8, min = 1.0000, median = 4.5000, max = 8.0000"},
      {{2, 2, 2, 7, 1, 9, 2, 3}, "n = 8, min = 1.0000, median = 2.0000, max = 9.0000"},
      {{0.1L, 0.25L, 1e-7L, 3, 4, 5, 6, 7}, "n = 8, min = 0.0000, median = 3.5000, max = 7.0000"},
      {{1.0L / 3, 2.0L / 3, 1, 4.0L / 3, 5.0L / 3},
       "n = 5, min = 0.3333, median = 1.0000, max = 1.6667"},
  };
  for (const auto& c : cases) {
    TSampleAnalysis a;
    try {
      loadInto(a, c.values);
    } catch (const Error&) {
      // A small sample's analysis may fail after the series; the summary needs only that.
    }
    EXPECT_EQ(a.summaryText(), c.summary);
  }
  DecimalSeparatorScope comma(',');
  TSampleAnalysis a;
  try {
    loadInto(a, {1, 2, 3, 4, 5, 6, 7, 8});
  } catch (const Error&) {
  }
  EXPECT_EQ(a.summaryText(), "n = 8, min = 1,0000, median = 4,5000, max = 8,0000");
  EXPECT_EQ(TSampleAnalysis().summaryText(), "");  // nothing loaded
  // Every value deleted after a load: the line says so rather than going blank.
  a.sample = TValues();
  a.refresh();
  EXPECT_EQ(a.summaryText(), "n = 0, no values");
}

// A sample the analysis cannot take fails with the fault as before, and then its cause and
// what the analysis needs.
TEST(AnalysisFailures, SayWhatInTheSampleCausedThem) {
  const std::string tooFew = "; the characteristics need at least 4.";
  const std::string differ = "; the characteristics and the classes need values that differ.";
  const struct {
    Xs values;
    std::string error;
  } cases[] = {
      {{7}, std::string(test::kInvalidOp) + ": the sample has 1 value" + tooFew},
      {{1, 2}, std::string(test::kInvalidOp) + ": the sample has 2 values" + tooFew},
      {{1, 2, 3}, std::string(test::kDivByZero) + ": the sample has 3 values" + tooFew},
      {{5, 5, 5}, std::string(test::kInvalidOp) + ": the sample has 3 values" + tooFew},
      {{5, 5, 5, 5}, "Class count error: all 4 values are 5" + differ},
      {Xs(1000, 7), "Class count error: all 1000 values are 7" + differ},
      {Xs(50, -0.25L), "Class count error: all 50 values are -0.25" + differ},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    TSampleAnalysis a;
    EXPECT_EQ(errorText([&] { loadInto(a, c.values); }), c.error);
  }
  // Four values that differ are analysed.
  TSampleAnalysis four;
  loadInto(four, {1, 2, 3, 4});
  EXPECT_TRUE(four.characteristicsShown);
}

TEST(AnalysisLoad, AnEmptyReadChangesNothing) {
  TSampleAnalysis a;
  loadInto(a, kSixteen);
  EXPECT_FALSE(a.load(TValues()));
  EXPECT_EQ(a.fileData.data(), kSixteen);
  // A load sorts the values.
  EXPECT_TRUE(a.load(TValues({3, 1, 2})));
  EXPECT_EQ(a.fileData.data(), (Xs{1, 2, 3}));
}

// ---- Class count ----

struct ClassCountCase {
  const char* name;
  bool set;
  const char* text;
  int32_t expected;
};

class AnalysisClassCount : public testing::TestWithParam<ClassCountCase> {};

// 25 values: the automatic count is trunc(sqrt(25)) = 5.
TEST_P(AnalysisClassCount, CountInUseIsWrittenBack) {
  const ClassCountCase& c = GetParam();
  TSampleAnalysis a;
  loadInto(a, range(1, 25));
  a.setClassCount = c.set;
  a.classCountText = c.text;
  a.classCountChanged();
  EXPECT_EQ(a.classes.count(), c.expected);
  EXPECT_EQ(a.classCountText, std::to_string(c.expected));
  EXPECT_EQ(a.histogram.size(), static_cast<size_t>(c.expected) + 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, AnalysisClassCount,
                         testing::Values(ClassCountCase{"NotANumber", true, "abc", 5},
                                         ClassCountCase{"Zero", true, "0", 5},
                                         ClassCountCase{"Negative", true, "-3", 5},
                                         ClassCountCase{"Empty", true, "", 5},
                                         ClassCountCase{"Seven", true, "7", 7},
                                         ClassCountCase{"Two", true, "2", 2},
                                         // Unchecked: the edit's text is ignored and replaced.
                                         ClassCountCase{"Unchecked", false, "7", 5}),
                         [](const testing::TestParamInfo<ClassCountCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(AnalysisClassCount, FourEqualValuesCannotFormTheClasses) {
  TSampleAnalysis a;
  loadInto(a, kSixteen);
  const auto histogram = a.histogram;
  const auto grid = a.characteristicsGrid;
  ASSERT_TRUE(a.load(TValues({7, 7, 7, 7})));
  EXPECT_EQ(errorText([&] { a.applyAbnormalMode(AbnormalMode::DontDrop); }),
            "Class count error: all 4 values are 7; the characteristics and the classes need "
            "values that differ.");
  // The automatic count 3 was written before the classes failed; the views stay as they were.
  EXPECT_EQ(a.classCountText, "3");
  ASSERT_EQ(a.histogram.size(), histogram.size());
  for (size_t i = 0; i < histogram.size(); ++i) EXPECT_EQ(a.histogram[i].y, histogram[i].y);
  EXPECT_EQ(a.characteristicsGrid, grid);
}

// A typed count the values cannot fill, or the memory cannot hold, is refused before any class
// is made; the classes and the views stay as they were.
TEST(AnalysisClassCount, ACountThatCannotWorkIsRefusedAtOnce) {
  const struct {
    const char* text;
    std::optional<long double> available;
    const char* error;  // nullptr: formed
  } cases[] = {
      {"25", std::nullopt, nullptr},  // as many classes as values
      {"26", std::nullopt, "Class count error"},
      {"100000000", std::nullopt, "Class count error"},
      {"2147483647", std::nullopt, "Class count error"},
      {"7", classesBytes(7) / kUsableMemoryShare * 1.01L, nullptr},
      {"7", classesBytes(7),
       "There is not enough memory for this run: try a smaller "
       "input or size."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    TSampleAnalysis a;
    loadInto(a, range(1, 25));
    const Xs before = a.classes.xs();
    const auto histogram = a.histogram;
    a.setClassCount = true;
    a.classCountText = c.text;
    setAvailableMemoryForTesting(c.available);
    std::string error = "<no error>";
    try {
      a.classCountChanged();
    } catch (const std::bad_alloc& e) {
      error = e.what();
    } catch (const Error& e) {
      error = e.what();
    }
    setAvailableMemoryForTesting(std::nullopt);
    if (!c.error) {
      EXPECT_EQ(error, "<no error>");
      EXPECT_EQ(a.classes.count(), std::stoi(c.text));
      continue;
    }
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(a.classes.xs(), before);
    EXPECT_EQ(a.histogram.size(), histogram.size());
  }
}

// ---- Histogram, empirical function and chart scale ----

// 1, 2, 2, 3, 7, 9, 9 in 3 classes of width 8/3: [1, 11/3] holds 1, 2, 2, 3; the middle class
// is empty; the last holds 7, 9, 9.
class AnalysisCharts : public testing::Test {
 protected:
  void SetUp() override {
    a.setClassCount = true;
    a.classCountText = "3";
    loadInto(a, {1, 2, 2, 3, 7, 9, 9});
  }
  TSampleAnalysis a;
  const long double w = 8.0L / 3;
};

// Chart points and arrows are doubles: compared within a few of their roundings.
void expectPoints(const std::vector<ChartPoint>& actual,
                  const std::vector<std::array<long double, 2>>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR_REL(actual[i].x, expected[i][0], 1e-15L) << "point " << i;
    EXPECT_NEAR_REL(actual[i].y, expected[i][1], 1e-15L) << "point " << i;
  }
}

void expectArrows(const std::vector<ChartArrow>& actual,
                  const std::vector<std::array<long double, 4>>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    const ChartArrow& a = actual[i];
    const std::array<long double, 4> got = {a.x0, a.y0, a.x1, a.y1};
    for (int k = 0; k < 4; ++k) EXPECT_NEAR_REL(got[k], expected[i][k], 1e-15L) << i << "," << k;
  }
}

TEST_F(AnalysisCharts, HistogramHoldsRelativeFrequenciesAndAClosingPoint) {
  expectPoints(a.histogram, {{1, 4.0L / 7}, {1 + w, 0}, {1 + 2 * w, 3.0L / 7}, {9, 3.0L / 7}});
}

TEST_F(AnalysisCharts, EmpiricalFunctionOfTheVariants) {
  // The last arrow runs from the largest value over the variation series' width 0.01.
  expectArrows(a.empirical->all(), {{1, 1.0L / 7, 2, 1.0L / 7},
                                    {2, 3.0L / 7, 3, 3.0L / 7},
                                    {3, 4.0L / 7, 7, 4.0L / 7},
                                    {7, 5.0L / 7, 9, 5.0L / 7},
                                    {9, 1, 9.01L, 1}});
}

TEST_F(AnalysisCharts, EmpiricalFunctionOfTheClasses) {
  a.fnByClasses = true;
  a.fnModeChanged();
  expectArrows(a.empirical->all(), {{1, 4.0L / 7, 1 + w, 4.0L / 7},
                                    {1 + w, 4.0L / 7, 1 + 2 * w, 4.0L / 7},
                                    {1 + 2 * w, 1, 9, 1}});
}

TEST_F(AnalysisCharts, AFunctionWhoseLastStepOverflowsFailsWhenDrawnAndKeepsTheOldOne) {
  a.lawIndex = 0;
  a.lawChosen();
  const TLaw* law = a.law.get();
  ASSERT_TRUE(law);
  const std::shared_ptr<const TEmpiricalSteps> before = a.empirical;
  // The last class's end is beyond the extended range.
  a.classes.setAtX(a.classes.count() - 1, std::numeric_limits<long double>::max());
  a.classes.m_Width = std::numeric_limits<long double>::max() / 2;
  a.fnByClasses = true;
  EXPECT_EQ(errorText([&] { a.fnModeChanged(); }), test::kOverflow);
  // The steps before stay, and the law is not refitted.
  EXPECT_EQ(a.empirical, before);
  EXPECT_EQ(a.law.get(), law);
}

TEST_F(AnalysisCharts, ChartMaximumFollowsTheTab) {
  EXPECT_NEAR_REL(a.chartMaximum, 4.0L / 7 + 0.01L, 1e-15L);
  a.histogramTab = false;
  a.setChartScale(a.classes);
  EXPECT_EQ(a.chartMaximum, 1.01L);
  a.histogramTab = true;
  a.setChartScale(TVariants());
  EXPECT_EQ(a.chartMaximum, 1.01L);
}

// The histogram tab's axis reaches the top of the bars and of the law's density curve, whichever
// is higher, plus 0.01, for every law; the normal law's curve over evenly spread normal values
// stands above the bars, which average it over their classes.
class AnalysisChartScale : public testing::TestWithParam<int> {};

TEST_P(AnalysisChartScale, TheHistogramAxisTakesTheDensityPeak) {
  TSampleAnalysis a;
  loadInto(a, normalSample());
  a.lawIndex = GetParam();
  a.lawChosen();
  long double top = 0;
  for (const ChartPoint& p : a.histogram) top = std::max<long double>(top, p.y);
  for (const ChartPoint& p : a.curves.density) top = std::max<long double>(top, p.y);
  EXPECT_NEAR_REL(a.chartMaximum, top + 0.01L, 1e-15L);
  if (GetParam() == 0) {
    EXPECT_GT(top, a.classes.getMax());  // the curve would have been cut off
  }
  if (GetParam() == kLawNotDefined) {
    EXPECT_TRUE(a.curves.density.empty());
  }
  // The function tab keeps 0 ... 1.01.
  a.histogramTab = false;
  a.lawChosen();
  EXPECT_EQ(a.chartMaximum, 1.01L);
}

INSTANTIATE_TEST_SUITE_P(Laws, AnalysisChartScale, testing::Range(0, kLawCount),
                         [](const testing::TestParamInfo<int>& info) {
                           const std::string item = kLawItems[static_cast<size_t>(info.param)];
                           return item == "NOT DEFINED" ? std::string("None") : item;
                         });

// ---- Characteristics grid ----

// The seven characteristics and their standard errors, straight from their definitions over
// the raw values.
struct Characteristic {
  long double value, error;
};

std::vector<Characteristic> referenceCharacteristics(const Xs& x) {
  const long double n = x.size();
  long double sum = 0;
  for (long double v : x) sum += v;
  const long double mean = sum / n;
  long double m2 = 0, m3 = 0, m4 = 0, absolute = 0;
  for (long double v : x) {
    const long double d = v - mean;
    m2 += d * d;
    m3 += d * d * d;
    m4 += d * d * d * d;
    absolute += std::fabs(d);
  }
  const long double s = std::sqrt(m2 / (n - 1));
  const long double skew = m3 * std::sqrt(n * (n - 1)) / ((n - 2) * n * s * s * s);
  const long double g = (m4 / n) / (s * s * s * s);
  const long double e = (n * n - 1) / ((n - 2) * (n - 3)) * (g - 3 + 6 / (n + 1));
  return {
      {mean, s / std::sqrt(n)},
      {s, s / std::sqrt(2 * n)},
      // The standard errors in a normal sample of n: the skewness's and the kurtosis's exact
      // ones, the coefficient of variation's v sqrt(2v^2 + 1) / sqrt(2n).
      {skew, std::sqrt(6 * n * (n - 1) / ((n - 2) * (n + 1) * (n + 3)))},
      {s / mean, (s / mean) * std::sqrt(2 * (s / mean) * (s / mean) + 1) / std::sqrt(2 * n)},
      {e, std::sqrt(24 * n * (n - 1) * (n - 1) / ((n - 3) * (n - 2) * (n + 3) * (n + 5)))},
      {1 / std::sqrt(std::fabs(e)),
       std::sqrt(std::fabs(e) / (29 * n)) * std::pow(std::fabs(e * e - 1), 0.75L)},
      {absolute * std::sqrt(2 / 3.1415926L) * (1 + 2 / (8 * n - 9)) / (s * std::sqrt(n * (n - 1))),
       std::sqrt((0.04507L - 0.079L / n) / n)},
  };
}

const char* const kCaptions[7] = {
    "Average",  "Standard Deviation", "Skewness",           "Coefficient of variation",
    "Kurtosis", "Antikurtosis",       "Absolute digression"};

TEST(AnalysisCharacteristics, GridOfSixteenValues) {
  TSampleAnalysis a;
  loadInto(a, kSixteen);
  const CharacteristicsGrid& g = a.characteristicsGrid;
  EXPECT_EQ(g[0], (std::array<std::string, 5>{"", "Left edge (0.05)", "Value", "Right edge (0.05)",
                                              "Quadratic Average of values"}));
  const std::vector<Characteristic> ref = referenceCharacteristics(kSixteen);
  // The edges of the mean and the deviation, computed apart with mpmath: 6.625 -+ t(0.025, 15)
  // s / 4 with t(0.025, 15) = 2.1314495; s sqrt(15 / X^2) with X^2(0.025, 15) = 27.4883929 and
  // X^2(0.975, 15) = 6.2621378. The others are the value -+ 1.96 of its error.
  const std::string edges[2][2] = {{"4.8537", "8.3963"}, {"2.4556", "5.1448"}};
  for (int r = 0; r < 7; ++r) {
    const Characteristic& c = ref[r];
    const std::string left = r < 2 ? edges[r][0] : formatFixed(c.value - 1.96L * c.error, 4);
    const std::string right = r < 2 ? edges[r][1] : formatFixed(c.value + 1.96L * c.error, 4);
    EXPECT_EQ(g[r + 1], (std::array<std::string, 5>{kCaptions[r], left, formatFixed(c.value, 4),
                                                    right, formatFixed(c.error, 4)}))
        << kCaptions[r];
  }
  // By hand: the mean is 106/16, s = sqrt(162.75/15), and its error s/sqrt(16).
  EXPECT_EQ(g[1][2], "6.6250");
  EXPECT_EQ(g[2][2], "3.3242");
  EXPECT_EQ(g[1][4], "0.8310");
}

TEST(AnalysisCharacteristics, ZeroMeanBlanksTheCoefficientOfVariation) {
  TSampleAnalysis standardized;
  loadInto(standardized, kSixteen);
  standardized.transformStandard();
  standardized.refresh();

  TSampleAnalysis exact;
  loadInto(exact, range(-3, 3));  // mean exactly 0

  for (const TSampleAnalysis* a : {&standardized, &exact}) {
    const CharacteristicsGrid& g = a->characteristicsGrid;
    EXPECT_EQ(g[4], (std::array<std::string, 5>{}));  // caption included
    for (int r : {1, 2, 3, 5, 6, 7}) {
      EXPECT_EQ(g[r][0], kCaptions[r - 1]);
      for (int c = 1; c < 5; ++c) EXPECT_FALSE(g[r][c].empty()) << r << "," << c;
    }
  }
  EXPECT_EQ(exact.characteristicsGrid[1][2], "0.0000");
  EXPECT_EQ(standardized.characteristicsGrid[2][2], "1.0000");
}

// ---- Law suggestion ----

struct SuggestionCase {
  const char* name;
  std::function<Xs()> sample;
  int expected;
};

class AnalysisSuggestion : public testing::TestWithParam<SuggestionCase> {};

TEST_P(AnalysisSuggestion, RefreshSelectsTheSuggestedLaw) {
  const SuggestionCase& c = GetParam();
  TSampleAnalysis a;
  loadInto(a, c.sample());
  EXPECT_EQ(a.lawIndex, c.expected);
  EXPECT_EQ(a.findLaw(), c.expected);
  EXPECT_EQ(a.law != nullptr, c.expected != kLawNotDefined);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AnalysisSuggestion,
    testing::Values(
        SuggestionCase{"Normal", normalSample, 0},
        // Each value three times rarer than the one before: skewness 2.16, kurtosis 5.73.
        SuggestionCase{"Exponential",
                       [] {
                         Xs xs;
                         for (int k = 0, n = 729; k <= 6; ++k, n /= 3) xs.insert(xs.end(), n, k);
                         return xs;
                       },
                       1},
        SuggestionCase{"Uniform",
                       [] { return quantileSample(200, [](long double p) { return p; }); }, 2},
        // Skewness 0 and kurtosis -0.85 pass both the normal and the uniform rule: normal first.
        SuggestionCase{"NormalBeforeUniform",
                       [] { return Xs{1, 2, 2, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 6, 6, 7}; }, 0},
        SuggestionCase{"LognormalIsNotDefined",
                       [] {
                         return quantileSample(
                             200, [](long double p) { return std::exp(normalQuantile(p)); });
                       },
                       kLawNotDefined},
        // Even a Weibull sample is never called Weibull.
        SuggestionCase{"WeibullIsNotDefined",
                       [] {
                         return quantileSample(200, [](long double p) {
                           return std::pow(-std::log(1 - p), 1 / 1.5L);
                         });
                       },
                       kLawNotDefined}),
    [](const testing::TestParamInfo<SuggestionCase>& info) {
      return std::string(info.param.name);
    });

TEST(AnalysisSuggestion, HandChoiceSurvivesTheClassCountButNotARefresh) {
  TSampleAnalysis a;
  loadInto(a, normalSample());
  a.lawIndex = 3;
  a.lawChosen();
  ASSERT_EQ(a.lawParamsText.rfind("Weibull law parameters: alpha=", 0), 0u) << a.lawParamsText;
  a.setClassCount = true;
  a.classCountText = "7";
  a.classCountChanged();
  EXPECT_EQ(a.lawIndex, 3);
  EXPECT_EQ(a.lawParamsText.rfind("Weibull law parameters: ", 0), 0u) << a.lawParamsText;
  a.refresh();  // as after any transformation or edit
  EXPECT_EQ(a.lawIndex, 0);
  EXPECT_EQ(a.lawParamsText.rfind("Normal law parameters: ", 0), 0u) << a.lawParamsText;
}

// ---- Law fitting ----

struct FitCase {
  const char* name;
  std::function<Xs()> sample;
  int law;
  long double level;
  const char* params;
  const char* kolmogorov;
  const char* pearson;
};

class AnalysisFit : public testing::TestWithParam<FitCase> {};

TEST_P(AnalysisFit, LabelTexts) {
  const FitCase& c = GetParam();
  TSampleAnalysis a;
  loadInto(a, c.sample());
  a.level = c.level;
  a.lawIndex = c.law;
  a.lawChosen();
  EXPECT_EQ(a.lawParamsText, c.params);
  EXPECT_EQ(a.criteria1Text, c.kolmogorov);
  EXPECT_EQ(a.criteria2Text, c.pearson);
}

// Two humps, 0 ... 4.9 and 20 ... 24.9 in steps of 0.1.
Xs twoHumps() {
  Xs xs;
  for (int i = 0; i < 50; ++i) xs.push_back(i / 10.0L);
  for (int i = 0; i < 50; ++i) xs.push_back(20 + i / 10.0L);
  return xs;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AnalysisFit,
    testing::Values(
        // The normal quantiles lie within 0.008 of the normal law (lambda 0.11) and fill the
        // classes as expected (chi-square 0.02 on 2 degrees of freedom).
        FitCase{"NormalAcceptedAtPointOne", normalSample, 0, 0.1L,
                "Normal law parameters: m=10.0000, sigma=1.9986",
                "Kolmogorov's criteria: H0: Fn(x)=F(x) is accepted (0.1).",
                "Pearson's criteria: H0: Fn(x)=F(x) is accepted (0.1)."},
        // Half the values lie far on each side of the mean: lambda 2.8, chi-square 225.
        FitCase{"NormalRejectedAtPointZeroFive", twoHumps, 0, 0.05L,
                "Normal law parameters: m=12.4500, sigma=10.1545",
                "Kolmogorov's criteria: H0: Fn(x)=F(x) is rejected, significance level is equal to "
                "0.05.",
                "Pearson's criteria: H0: Fn(x)=F(x) is rejected, significance level is equal to "
                "0.05."},
        // A uniform law on normal values: lambda 0.90 (probability 0.37) passes, the classes
        // (chi-square 33) do not.
        FitCase{"UniformOnNormalValues", normalSample, 2, 0.05L,
                "Uniform law parameters: a=6.5470, b=13.4530",
                "Kolmogorov's criteria: H0: Fn(x)=F(x) is accepted (0.05).",
                "Pearson's criteria: H0: Fn(x)=F(x) is rejected, significance level is equal to "
                "0.05."},
        // Three classes leave no degree of freedom for a two-parameter law: nothing to test,
        // and the line says so rather than accept.
        FitCase{"NoDegreesOfFreedom", [] { return range(-3, 3); }, 2, 0.05L,
                "Uniform law parameters: a=-3.4641, b=3.4641",
                "Kolmogorov's criteria: H0: Fn(x)=F(x) is accepted (0.05).",
                "Pearson's criteria: H0: Fn(x)=F(x) cannot be tested, the classes leave no "
                "degree of freedom."}),
    [](const testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

// From five values on, the normal law fitted to the sample is judged by Lilliefors' law of the
// distance (sqrt(N) times the distance from both sides of each step); below five by Kolmogorov's
// series, as every other law. One value far above the others: Lilliefors' criterion rejects at
// 0.05 where Kolmogorov's would accept, so the line changes with the rule. The figures for 5 and
// 6 values are nortest's lillie.test (its distance from pnorm with the sample's standard
// deviation, its Dallal-Wilkinson probability) evaluated in 40-digit arithmetic; for 4 values,
// which lillie.test refuses, the same distance sup |F - Fn| and Bolshev's four terms
// (KolmogorovsProbability's formula) in R's double precision. The law's distribution function
// is within 1e-7 of pnorm.
TEST(AnalysisFit, TheNormalLawOfFiveValuesOrMoreIsJudgedByLilliefors) {
  const char* const accepted = "Kolmogorov's criteria: H0: Fn(x)=F(x) is accepted (0.05).";
  const char* const rejected =
      "Kolmogorov's criteria: H0: Fn(x)=F(x) is rejected, significance level is equal to 0.05.";
  const struct {
    Xs values;
    long double lambda, p;
    const char* line;
    const char* hint;
  } cases[] = {
      {{10, 11, 12, 23}, 0.758818494126L, 0.468035398729L, accepted, "lambda = 0.7588, p = 0.4680"},
      {{10, 11, 12, 13, 24},
       0.826499668229L,
       0.0243445504072L,
       rejected,
       "lambda = 0.8265, p = 0.0243"},
      {{10, 11, 12, 13, 14, 26},
       0.871790382369L,
       0.016839012203L,
       rejected,
       "lambda = 0.8718, p = 0.0168"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.values.size());
    TSampleAnalysis a;
    loadInto(a, c.values);
    a.level = 0.05L;
    a.lawIndex = 0;
    a.lawChosen();
    EXPECT_EQ(a.criteria1Text, c.line);
    ASSERT_TRUE(a.kolmogorovP.has_value());
    EXPECT_NEAR_ABS(a.kolmogorovLambda, c.lambda, 1e-6L);
    EXPECT_NEAR_ABS(*a.kolmogorovP, c.p, 1e-6L);
    EXPECT_EQ(a.criteria1Hint(), c.hint);
  }
}

TEST(AnalysisFit, CurvesHave201PointsOverTheRange) {
  TSampleAnalysis a;
  loadInto(a, normalSample());
  ASSERT_EQ(a.lawIndex, 0);
  const Xs& x = a.sample.data();
  const long double lo = x.front(), hi = x.back();
  for (const auto* curve :
       {&a.curves.left, &a.curves.function, &a.curves.right, &a.curves.density}) {
    ASSERT_EQ(curve->size(), 201u);
    for (int i = 0; i <= 200; ++i) EXPECT_NEAR_REL((*curve)[i].x, lo + i * (hi - lo) / 200, 1e-15L);
  }
  for (int i = 0; i <= 200; ++i) {
    EXPECT_LE(a.curves.left[i].y, a.curves.function[i].y);
    EXPECT_GE(a.curves.right[i].y, a.curves.function[i].y);
  }
  // The middle point is the mean 10 of the symmetric sample: F = 1/2, and the density times
  // the class width (5 classes) is w / (sigma sqrt(2 pi)), with sigma the standard deviation
  // sqrt((q - m^2) N / (N - 1)).
  long double q = 0;
  for (long double v : x) q += v * v / x.size();
  const long double sigma = std::sqrt((q - 100) * 200 / 199);
  const long double w = (hi - lo) / 5;
  EXPECT_NEAR_REL(a.curves.function[100].y, 0.5L, 1e-7L);
  EXPECT_NEAR_REL(a.curves.density[100].y, w / (sigma * std::sqrt(2 * M_PIl)), 1e-9L);
}

TEST(AnalysisFit, OneDistinctValueDrawsEveryPointAtIt) {
  TSampleAnalysis a;
  a.sample = TValues({3, 3, 3});
  a.variants.setVariants(a.sample);
  a.lawIndex = 1;
  a.classCountChanged();  // one class of width 0
  ASSERT_EQ(a.curves.function.size(), 201u);
  for (int i = 0; i <= 200; ++i) {
    EXPECT_EQ(a.curves.function[i].x, 3);
    EXPECT_NEAR_REL(a.curves.function[i].y, 1 - std::exp(-1.0L), 1e-15L);  // lambda = 1/3
    EXPECT_EQ(a.curves.density[i].y, 0);
  }
  EXPECT_EQ(a.lawParamsText, "Exponential law parameters: lambda=0.3333");
}

// The labels' hints: Kolmogorov's statistic (for the normal law sqrt(N) times Lilliefors'
// distance) and Pearson's sum with the p-values the criteria give; no law, no hint.
TEST(AnalysisFit, CriteriaHintsGiveStatisticAndPValue) {
  TSampleAnalysis a;
  EXPECT_EQ(a.criteria1Hint(), "");
  EXPECT_EQ(a.criteria2Hint(), "");
  loadInto(a, normalSample());
  ASSERT_NE(a.law, nullptr);
  const long double lambda = std::sqrt(200.0L) * EdfDistance(a.variants, *a.law);
  EXPECT_EQ(a.criteria1Hint(), "lambda = " + formatFixed(lambda, 4) + ", " +
                                   pValueText(KolmogorovsPValue(a.variants, *a.law)));
  EXPECT_EQ(a.criteria2Hint(), "X^2 = " + formatFixed(PearsonsStatistic(a.classes, *a.law), 4) +
                                   ", " + pValueText(PearsonsPValue(a.classes, *a.law)));
  EXPECT_EQ(a.successor().criteria1Hint(), a.criteria1Hint());
  a.lawIndex = kLawNotDefined;
  a.lawChosen();
  EXPECT_EQ(a.criteria1Hint(), "");
  EXPECT_EQ(a.criteria2Hint(), "");
}

// Classes that leave no degree of freedom cannot test the law: Pearson's line says so instead of
// accepting it, and has no p-value; its hint says why.
TEST(AnalysisFit, PearsonsHintSaysWhenNoDegreeOfFreedomIsLeft) {
  TSampleAnalysis a;
  loadInto(a, range(-3, 3));
  a.lawIndex = 2;
  a.lawChosen();
  EXPECT_EQ(a.criteria2Text, kPearsonsUntestedText);
  EXPECT_EQ(a.criteria2Text.find("accepted"), std::string::npos);
  EXPECT_EQ(a.successor().criteria2Text, kPearsonsUntestedText);
  EXPECT_FALSE(a.pearsonP.has_value());
  EXPECT_EQ(a.criteria2Hint(), kPearsonsUntestedHint);
  EXPECT_EQ(a.successor().criteria2Hint(), kPearsonsUntestedHint);
  // A sample whose classes keep a degree of freedom has its statistic and p-value again.
  loadInto(a, normalSample());
  EXPECT_FALSE(a.pearsonUntested);
  EXPECT_EQ(a.criteria2Hint().rfind("X^2 = ", 0), 0u) << a.criteria2Hint();
}

TEST(AnalysisFit, NotDefinedKeepsTheCriteriaTexts) {
  TSampleAnalysis a;
  loadInto(a, normalSample());
  const std::string k = a.criteria1Text, p = a.criteria2Text;
  ASSERT_EQ(k, "Kolmogorov's criteria: H0: Fn(x)=F(x) is accepted (0.05).");
  a.lawIndex = kLawNotDefined;
  a.lawChosen();
  EXPECT_EQ(a.law, nullptr);
  EXPECT_EQ(a.lawParamsText, "Law was not selected");
  EXPECT_EQ(a.criteria1Text, k);
  EXPECT_EQ(a.criteria2Text, p);
  EXPECT_TRUE(a.curves.function.empty());
  EXPECT_TRUE(a.curves.density.empty());
}

struct FailureCase {
  const char* name;
  Xs sample;
  int law;
  const char* text;
};

class AnalysisFitFailure : public testing::TestWithParam<FailureCase> {};

TEST_P(AnalysisFitFailure, IsReportedAndResetsTheLaw) {
  const FailureCase& c = GetParam();
  TSampleAnalysis a;
  loadInto(a, c.sample);
  const std::string params = a.lawParamsText;
  ASSERT_NE(params, "Distribution law parameters: ");
  a.lawIndex = c.law;
  a.lawChosen();
  EXPECT_EQ(a.criteria1Text, c.text);
  EXPECT_EQ(a.criteria2Text, "");
  EXPECT_EQ(a.law, nullptr);
  EXPECT_EQ(a.lawIndex, c.law);  // the choice stays, so the next refit tries it again
  EXPECT_EQ(a.lawParamsText, params);
}

INSTANTIATE_TEST_SUITE_P(Cases, AnalysisFitFailure,
                         testing::Values(
                             // The mean 0 gives no lambda.
                             FailureCase{"ExponentialOnZeroMean", range(-3, 3), 1,
                                         "It is imposible to apply Exponential law to this data"},
                             FailureCase{"WeibullOnZero", range(0, 7), 3,
                                         "It is imposible to apply Weibull law to this data"},
                             FailureCase{"WeibullOnNegative", range(-2, 6), 3,
                                         "It is imposible to apply Weibull law to this data"},
                             // The plot's line falls (beta < 0): refused, not tested.
                             FailureCase{"WeibullFalling",
                                         {2, 3, 5, 5, 5, 5, 5, 5, 5, 5},
                                         3,
                                         "It is imposible to apply Weibull law to this data"}),
                         [](const testing::TestParamInfo<FailureCase>& info) {
                           return std::string(info.param.name);
                         });

// A fit that runs out of memory learns nothing of the data: no "imposible" verdict, no law, the
// texts as before any fit, and the failure goes on to its own message. Any other failure of the
// fit stays its verdict.
class FailingNormalLaw : public TNormalLaw {
 public:
  explicit FailingNormalLaw(std::function<void()> fail) : m_fail(std::move(fail)) {}
  void evaluateParams(const TVariants&, const Progress& = {}) override { m_fail(); }

 private:
  std::function<void()> m_fail;
};

TEST(AnalysisFitFailure, MemoryThatRunsOutIsNoVerdictOnTheData) {
  const struct {
    const char* name;
    std::function<void()> fail;
    bool thrown;
    const char* criteria1;
  } cases[] = {
      {"allocation", [] { throw std::bad_alloc(); }, true, "Criterias: "},
      {"container", [] { throw std::length_error("vector"); }, true, "Criterias: "},
      {"data", [] { throw FloatError(FloatError::Kind::Invalid); }, false,
       "It is imposible to apply Normal law to this data"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TSampleAnalysis a;
    loadInto(a, normalSample());
    a.lawIndex = 0;
    a.law = std::make_unique<FailingNormalLaw>(c.fail);
    bool thrown = false;
    try {
      a.updateLaw();
    } catch (const std::exception& e) {
      thrown = true;
      EXPECT_EQ(dynamic_cast<const Error*>(&e), nullptr) << e.what();
    }
    EXPECT_EQ(thrown, c.thrown);
    EXPECT_EQ(a.criteria1Text, c.criteria1);
    EXPECT_EQ(a.law, nullptr);
    EXPECT_FALSE(a.kolmogorovP.has_value());
    EXPECT_TRUE(a.curves.function.empty());
    if (c.thrown) {
      EXPECT_EQ(a.lawParamsText, "Distribution law parameters: ");
      EXPECT_EQ(a.criteria2Text, "Criterias: ");
    }
  }
}

// Pearson's criterion turns a failure of its sum into a rejection, but not a failure to obtain
// memory.
TEST(AnalysisFitFailure, PearsonsCheckLetsMemoryFailuresThrough) {
  class FailingF : public TNormalLaw {
   public:
    long double F(long double) const override { throw std::bad_alloc(); }
  };
  TSampleAnalysis a;
  loadInto(a, normalSample());
  FailingF law;
  law.evaluateParams(a.variants);
  EXPECT_THROW(PearsonsCheck(a.classes, law, 0.05L), std::bad_alloc);
}

// ---- Transformations ----

void expectValues(const TValues& actual, const Xs& expected, long double tolerance = 1e-15L) {
  ASSERT_EQ(actual.count(), static_cast<int>(expected.size()));
  for (size_t i = 0; i < expected.size(); ++i)
    EXPECT_NEAR_REL(actual.data()[i], expected[i], tolerance) << "value " << i;
}

TEST(AnalysisTransform, MoveShiftsTheFirstValueTo0001) {
  TSampleAnalysis a;
  a.sample = TValues({-5, -1, 2});
  EXPECT_TRUE(a.doPositive());
  expectValues(a.sample, {0.001L, 4.001L, 7.001L});
  for (const Xs& unchanged : {Xs{0, 1, 2}, Xs{3, 4}, Xs{}}) {
    a.sample = TValues(unchanged);
    EXPECT_FALSE(a.doPositive());
    EXPECT_EQ(a.sample.data(), unchanged);
  }
}

TEST(AnalysisTransform, LnMovesFirst) {
  TSampleAnalysis a;
  a.sample = TValues({-5, -1, 2});
  a.transformLn();
  expectValues(a.sample, {std::log(0.001L), std::log(4.001L), std::log(7.001L)});
  a.sample = TValues({1, std::exp(2.0L)});
  a.transformLn();
  expectValues(a.sample, {0, 2});
}

struct FailingTransform {
  const char* name;
  Xs sample;
  std::function<void(TSampleAnalysis&)> transform;
  const char* error;
};

class AnalysisTransformFailure : public testing::TestWithParam<FailingTransform> {};

// A failing transformation leaves the working sample exactly as it was.
TEST_P(AnalysisTransformFailure, LeavesTheSampleUnchanged) {
  const FailingTransform& c = GetParam();
  TSampleAnalysis a;
  a.sample = TValues(c.sample);
  EXPECT_EQ(errorText([&] { c.transform(a); }), c.error);
  EXPECT_EQ(a.sample.data(), c.sample);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AnalysisTransformFailure,
    testing::Values(FailingTransform{"LnOfZero",
                                     {0, 1, 2},
                                     [](TSampleAnalysis& a) { a.transformLn(); },
                                     test::kInvalidOp},
                    // Out of order after a power: the first value is positive, a later one is not.
                    FailingTransform{"LnOfALaterNegative",
                                     {3, -1, 2},
                                     [](TSampleAnalysis& a) { a.transformLn(); },
                                     test::kInvalidOp},
                    // The shift to 0.001, -3.999, 3.001 is undone as well.
                    FailingTransform{"LnAfterMove",
                                     {-1, -5, 2},
                                     [](TSampleAnalysis& a) { a.transformLn(); },
                                     test::kInvalidOp},
                    FailingTransform{"ExpOverflow",
                                     {1, 20000},
                                     [](TSampleAnalysis& a) { a.transformExp(); },
                                     test::kOverflow},
                    FailingTransform{"StandardOfEqualValues",
                                     {4, 4, 4},
                                     [](TSampleAnalysis& a) { a.transformStandard(); },
                                     test::kInvalidOp},
                    FailingTransform{"StandardOfOneValue",
                                     {4},
                                     [](TSampleAnalysis& a) { a.transformStandard(); },
                                     test::kInvalidOp},
                    FailingTransform{"HalfPowerOfNegative",
                                     {4, -1, 9},
                                     [](TSampleAnalysis& a) { a.transformPower(0.5L); },
                                     test::kInvalidOp},
                    FailingTransform{"NegativePowerOfZero",
                                     {2, 0},
                                     [](TSampleAnalysis& a) { a.transformPower(-1); },
                                     test::kDivByZero}),
    [](const testing::TestParamInfo<FailingTransform>& info) {
      return std::string(info.param.name);
    });

TEST(AnalysisTransform, ExpAndStandard) {
  TSampleAnalysis a;
  a.sample = TValues({0, 1, -1});
  a.transformExp();
  expectValues(a.sample, {1, std::exp(1.0L), std::exp(-1.0L)});
  // Mean 3 and s = sqrt(10/4).
  a.sample = TValues({1, 2, 3, 4, 5});
  a.transformStandard();
  const long double s = std::sqrt(2.5L);
  expectValues(a.sample, {-2 / s, -1 / s, 0, 1 / s, 2 / s});
  a.sample = TValues();
  a.transformStandard();
  EXPECT_TRUE(a.sample.empty());
}

TEST(AnalysisTransform, PowerKeepsThePositions) {
  TSampleAnalysis a;
  a.sample = TValues({-3, -1, 2});
  a.transformPower(2);
  EXPECT_EQ(a.sample.data(), (Xs{9, 1, 4}));
  a.sample = TValues({1, 2, 4});
  a.transformPower(-1);
  EXPECT_EQ(a.sample.data(), (Xs{1, 0.5L, 0.25L}));
  a.transformPower(0);
  EXPECT_EQ(a.sample.data(), (Xs{1, 1, 1}));
}

struct PowerCase {
  long double x, p, expected;
  const char* error;  // nullptr when it succeeds
  long double tolerance = 1e-15L;
};

TEST(AnalysisTransform, PowerOf) {
  const PowerCase cases[] = {
      {5, 0, 1, nullptr},
      {0, 0, 1, nullptr},
      {-7, 0, 1, nullptr},
      {0, 2.5L, 0, nullptr},
      {0, 3, 0, nullptr},
      {-3, 2, 9, nullptr},
      {-2, 3, -8, nullptr},
      {-2, -3, -0.125L, nullptr},
      {2, 10, 1024, nullptr},
      {2, -2, 0.25L, nullptr},
      {4, 0.5L, 2, nullptr},
      {8, -1.0L / 3, 0.5L, nullptr},
      // The largest integer power is still a product, so a negative base is allowed.
      {-1, 2147483647.0L, -1, nullptr},
      // About 60 roundings, each magnified by the power.
      {1.0000001L, 2147483647.0L, std::exp(2147483647.0L * std::log(1.0000001L)), nullptr, 1e-9L},
      {-1, 0.5L, 0, test::kInvalidOp},
      {0, -0.5L, 0, test::kInvalidOp},
      // Beyond the integer range the power is e^(p ln x), which needs x > 0.
      {-1, 2147483648.0L, 0, test::kInvalidOp},
      {0, -1, 0, test::kDivByZero},
      {0, -2, 0, test::kDivByZero},
      {10, 5000, 0, test::kOverflow},
      {10, 5000.5L, 0, test::kOverflow},
  };
  for (const PowerCase& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "x=" << static_cast<double>(c.x) << " p=" << static_cast<double>(c.p));
    if (c.error) {
      EXPECT_EQ(errorText([&] { powerOf(c.x, c.p); }), c.error);
    } else {
      EXPECT_NEAR_REL(powerOf(c.x, c.p), c.expected, c.tolerance);
    }
  }
}

// ---- Progress of the steps ----

// The steps that report their share done, each on an analysis of a loaded sample.
struct ReportingStep {
  const char* name;
  std::function<void(TSampleAnalysis&, const Progress&)> run;
  bool transformation = false;
};

const std::vector<ReportingStep>& reportingSteps() {
  static const std::vector<ReportingStep> steps = {
      {"class count", [](TSampleAnalysis& a, const Progress& p) { a.classCountChanged(p); }},
      {"function by classes",
       [](TSampleAnalysis& a, const Progress& p) {
         a.fnByClasses = true;
         a.fnModeChanged(p);
       }},
      {"uniform law",
       [](TSampleAnalysis& a, const Progress& p) {
         a.lawIndex = 2;
         a.lawChosen(p);
       }},
      {"refresh", [](TSampleAnalysis& a, const Progress& p) { a.refresh(p); }},
      {"Move", [](TSampleAnalysis& a, const Progress& p) { a.doPositive(p); }, true},
      {"Ln", [](TSampleAnalysis& a, const Progress& p) { a.transformLn(p); }, true},
      {"Exp", [](TSampleAnalysis& a, const Progress& p) { a.transformExp(p); }, true},
      {"Standard", [](TSampleAnalysis& a, const Progress& p) { a.transformStandard(p); }, true},
      {"Power", [](TSampleAnalysis& a, const Progress& p) { a.transformPower(3, p); }, true},
  };
  return steps;
}

// 70000 distinct values from -10 to 10: enough for the transformations to report on the way.
Xs wideSample() {
  Xs xs;
  for (int i = 0; i < 70000; ++i) xs.push_back(-10 + i * (20.0L / 70000));
  return xs;
}

// What a step leaves in the analysis.
std::vector<std::string> stepResults(const TSampleAnalysis& a) {
  std::vector<std::string> r = {a.classCountText, a.lawParamsText, a.criteria1Text, a.criteria2Text,
                                std::to_string(a.lawIndex)};
  for (const auto& row : a.characteristicsGrid)
    for (const std::string& cell : row) r.push_back(cell);
  r.push_back(std::to_string(a.empirical ? a.empirical->count() : 0) + " steps, " +
              std::to_string(a.curves.function.size()) + " law points");
  return r;
}

TEST(AnalysisStepProgress, StepsReportGrowingSharesAndComputeWhatTheyComputeWithout) {
  const Xs values = wideSample();
  for (const ReportingStep& step : reportingSteps()) {
    SCOPED_TRACE(step.name);
    TSampleAnalysis plain, watched;
    loadInto(plain, values);
    loadInto(watched, values);
    std::vector<double> shares;
    step.run(plain, {});
    step.run(watched, [&](double done) {
      shares.push_back(done);
      return true;
    });
    EXPECT_EQ(watched.sample.data(), plain.sample.data());
    EXPECT_EQ(stepResults(watched), stepResults(plain));
    ASSERT_FALSE(shares.empty());
    EXPECT_GE(shares.front(), 0.0);
    EXPECT_LE(shares.back(), 1.0);
    EXPECT_TRUE(std::is_sorted(shares.begin(), shares.end()));
  }
}

TEST(AnalysisStepProgress, AStopThrowsCancelledAndATransformationKeepsTheSample) {
  const Xs values = wideSample();
  for (const ReportingStep& step : reportingSteps()) {
    // Stopped at the first report, and at the last one the step makes.
    for (bool atFirst : {true, false}) {
      SCOPED_TRACE(testing::Message() << step.name << (atFirst ? ", first" : ", last"));
      TSampleAnalysis counted;
      loadInto(counted, values);
      size_t reports = 0;
      step.run(counted, [&](double) { return ++reports, true; });
      TSampleAnalysis a;
      loadInto(a, values);
      const size_t stopAt = atFirst ? 1 : reports;
      size_t made = 0;
      EXPECT_THROW(step.run(a, [&](double) { return ++made < stopAt; }), Cancelled);
      EXPECT_EQ(made, stopAt);
      // A stop is no failure: the law texts tell of none.
      EXPECT_EQ(a.criteria1Text.find("imposible"), std::string::npos);
      if (step.transformation) {
        EXPECT_EQ(a.sample.data(), values);
      }
    }
  }
}

}  // namespace
}  // namespace statorium
