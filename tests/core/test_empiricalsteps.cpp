// TEmpiricalSteps: the steps of the empirical distribution function of variants and classes, the
// steps a window on a number of pixel columns needs, and the fault of the last step's end.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/base/fpfault.h"
#include "core/model/empiricalsteps.h"
#include "tests/core/errortext.h"

namespace statorium {
namespace {

using Xs = std::vector<long double>;
// A step's four coordinates, in extended precision: today's steps are these rounded to double.
using Step = std::array<long double, 4>;

TVariants variantsOf(const Xs& sorted) {
  TVariants v;
  v.setVariants(TValues(sorted));
  return v;
}

TVariants classesOf(const Xs& sorted, int32_t count) {
  TVariants classes;
  classes.setClasses(variantsOf(sorted), count);
  return classes;
}

void expectSteps(const std::vector<ChartArrow>& actual, const std::vector<Step>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    const ChartArrow& a = actual[i];
    EXPECT_EQ(a.x0, static_cast<double>(expected[i][0])) << "step " << i;
    EXPECT_EQ(a.y0, static_cast<double>(expected[i][1])) << "step " << i;
    EXPECT_EQ(a.x1, static_cast<double>(expected[i][2])) << "step " << i;
    EXPECT_EQ(a.y1, static_cast<double>(expected[i][3])) << "step " << i;
  }
}

struct SmallCase {
  const char* name;
  std::function<TVariants()> series;
  std::function<std::vector<Step>(const TVariants&)> steps;
};

const std::vector<SmallCase>& smallCases() {
  static const std::vector<SmallCase> cases = {
      {"distinct values",
       [] {
         return variantsOf({1, 2, 4});
       },
       [](const TVariants&) {
         return std::vector<Step>{
             {1, 1.0L / 3, 2, 1.0L / 3}, {2, 2.0L / 3, 4, 2.0L / 3}, {4, 1, 4 + 0.01L, 1}};
       }},
      {"repeated values",
       [] {
         return variantsOf({1, 2, 2, 3, 7, 9, 9});
       },
       [](const TVariants&) {
         return std::vector<Step>{{1, 1.0L / 7, 2, 1.0L / 7},
                                  {2, 3.0L / 7, 3, 3.0L / 7},
                                  {3, 4.0L / 7, 7, 4.0L / 7},
                                  {7, 5.0L / 7, 9, 5.0L / 7},
                                  {9, 1, 9 + 0.01L, 1}};
       }},
      {"one value",
       [] {
         return variantsOf({-5, -5});
       },
       [](const TVariants&) {
         return std::vector<Step>{{-5, 1, -5 + 0.01L, 1}};
       }},
      {"beyond the double range",
       [] {
         return variantsOf({-1e400L, 0, 1e400L});
       },
       [](const TVariants&) {
         return std::vector<Step>{{-DBL_MAX, 1.0L / 3, 0, 1.0L / 3},
                                  {0, 2.0L / 3, DBL_MAX, 2.0L / 3},
                                  {DBL_MAX, 1, DBL_MAX, 1}};
       }},
      // Classes at 1, 1 + w, 1 + 2w of width w = 8/3 holding 4, 0 and 3 of the values; the last
      // step ends at the last class's end.
      {"classes",
       [] {
         return classesOf({1, 2, 2, 3, 7, 9, 9}, 3);
       },
       [](const TVariants& c) {
         const Xs& x = c.xs();
         return std::vector<Step>{{x[0], 4.0L / 7, x[1], 4.0L / 7},
                                  {x[1], 4.0L / 7, x[2], 4.0L / 7},
                                  {x[2], 1, x[2] + c.m_Width, 1}};
       }},
  };
  return cases;
}

TEST(EmpiricalSteps, SmallSeriesGiveEveryStepWithItsCoordinates) {
  for (const SmallCase& c : smallCases()) {
    SCOPED_TRACE(c.name);
    const TVariants series = c.series();
    const std::vector<Step> expected = c.steps(series);
    const TEmpiricalSteps steps(series);
    ASSERT_EQ(steps.count(), expected.size());
    expectSteps(steps.all(), expected);
    for (size_t i = 0; i < expected.size(); ++i) expectSteps({steps.step(i)}, {expected[i]});
    // The whole extent on many columns: every step, none left out.
    for (int columns : {1, 1000}) {
      const EmpiricalStepsDrawing drawing =
          steps.within(steps.left(), steps.right(), steps.bottom(), steps.top(), columns);
      EXPECT_FALSE(drawing.thinned);
      expectSteps(drawing.steps, expected);
    }
    EXPECT_EQ(steps.left(), static_cast<double>(expected.front()[0]));
    EXPECT_EQ(steps.right(), static_cast<double>(expected.back()[2]));
    EXPECT_EQ(steps.bottom(), static_cast<double>(expected.front()[1]));
    EXPECT_EQ(steps.top(), 1);
  }
}

TEST(EmpiricalSteps, AWindowTakesTheStepsThatReachIntoIt) {
  // 1, 2, 2, 3, 7, 9, 9: steps from 1, 2, 3, 7 and 9 at heights 1/7, 3/7, 4/7, 5/7 and 1.
  const TEmpiricalSteps steps(variantsOf({1, 2, 2, 3, 7, 9, 9}));
  struct Window {
    const char* name;
    double x0, x1, y0, y1;
    std::vector<double> starts;
    // The steps starting from x0 less the longest step's length, 4, up to x1.
    std::size_t nearby;
  };
  const double all = 1e9;
  const Window windows[] = {
      {"within one step", 4, 5, -all, all, {3}, 3},
      {"the edges touch steps", 3, 7, -all, all, {2, 3, 7}, 4},
      {"between steps", 2.5, 7.5, -all, all, {2, 3, 7}, 4},
      {"right of all", 9.5, 10, -all, all, {}, 2},
      {"the end of the last step", 9.01, 10, -all, all, {9}, 2},
      {"heights cut", -all, all, 0.4, 0.75, {2, 3, 7}, 5},
      {"a height between steps", -all, all, 0.6, 0.65, {}, 5},
      {"both cut", 2.5, all, 0, 0.6, {2, 3}, 5},
      {"reversed", 5, 4, -all, all, {}, 0},
      {"not a number", std::nan(""), 5, -all, all, {}, 0},
  };
  for (const Window& w : windows) {
    SCOPED_TRACE(w.name);
    const EmpiricalStepsDrawing drawing = steps.within(w.x0, w.x1, w.y0, w.y1, 100);
    EXPECT_FALSE(drawing.thinned);
    std::vector<double> starts;
    for (const ChartArrow& a : drawing.steps) starts.push_back(a.x0);
    EXPECT_EQ(starts, w.starts);
    EXPECT_EQ(drawing.nearby, w.nearby);
  }
}

// ---- Thinning for a drawing ----

// What a drawing of steps on pixel columns shows when steps narrower than a column merge into
// one vertical stroke per column: each column's lowest and highest merged height, and the
// steps wide enough to be drawn alone. Steps outside the window are not drawn.
struct Picture {
  std::vector<std::pair<double, double>> columns;  // (lowest, highest); (inf, -inf) when empty
  std::vector<std::array<double, 4>> alone;
  bool operator==(const Picture&) const = default;
};

Picture pictureOf(const std::vector<ChartArrow>& steps, double x0, double x1, double y0, double y1,
                  int columns) {
  Picture p;
  p.columns.assign(columns, {HUGE_VAL, -HUGE_VAL});
  const double scale = columns / (x1 - x0);
  for (const ChartArrow& a : steps) {
    if (a.x1 < x0 || a.x0 > x1 || a.y0 < y0 || a.y0 > y1) continue;
    const double c0 = (a.x0 - x0) * scale, c1 = (a.x1 - x0) * scale;
    if (c1 - c0 >= 1) {
      p.alone.push_back({a.x0, a.y0, a.x1, a.y1});
      continue;
    }
    for (double c = std::max(std::floor(c0), 0.0); c <= std::min(std::floor(c1), columns - 1.0);
         ++c) {
      auto& [low, high] = p.columns[static_cast<size_t>(c)];
      low = std::min(low, a.y0);
      high = std::max(high, a.y0);
    }
  }
  return p;
}

// 200000 normal values rounded to 1/20000, sorted: they repeat in the middle and stand alone in
// the tails.
Xs denseSample() {
  std::mt19937_64 gen(7);
  std::normal_distribution<double> d(0, 1);
  Xs xs(200000);
  for (long double& x : xs) x = std::round(d(gen) * 20000) / 20000;
  std::sort(xs.begin(), xs.end());
  return xs;
}

TEST(EmpiricalSteps, ThinnedStepsDrawTheSamePictureWithAFewPerColumn) {
  const Xs sample = denseSample();
  struct Series {
    const char* name;
    TVariants series;
  };
  const Series series[] = {{"variants", variantsOf(sample)}, {"classes", classesOf(sample, 60000)}};
  for (const Series& s : series) {
    const TEmpiricalSteps steps(s.series);
    const std::vector<ChartArrow> every = steps.all();
    ASSERT_EQ(every.size(), static_cast<size_t>(s.series.count()));
    const double l = steps.left(), r = steps.right();
    struct Window {
      const char* name;
      double x0, x1, y0, y1;
      int columns;
    };
    const Window windows[] = {
        {"all on 7 columns", l, r, 0, 1.01, 7},
        {"all on 480 columns", l - 0.1, r + 0.1, -0.01, 1.01, 480},
        {"all on 1920 columns", l, r, 0, 1, 1920},
        {"the middle", -0.5, 0.75, 0, 1, 640},
        {"heights cut", -1, 1, 0.3, 0.6, 500},
        {"the left tail", l - 1, -2, 0, 0.05, 300},
    };
    for (const Window& w : windows) {
      SCOPED_TRACE(std::string(s.name) + ", " + w.name);
      const EmpiricalStepsDrawing drawing = steps.within(w.x0, w.x1, w.y0, w.y1, w.columns);
      EXPECT_TRUE(drawing.thinned);
      EXPECT_LE(drawing.steps.size(), 3 * static_cast<size_t>(w.columns + 2));
      EXPECT_TRUE(
          std::is_sorted(drawing.steps.begin(), drawing.steps.end(),
                         [](const ChartArrow& a, const ChartArrow& b) { return a.x0 < b.x0; }));
      // Every step given is one of the function's, coordinates and all.
      for (const ChartArrow& a : drawing.steps) {
        const auto at = std::lower_bound(every.begin(), every.end(), a.x0,
                                         [](const ChartArrow& e, double x) { return e.x0 < x; });
        ASSERT_NE(at, every.end());
        EXPECT_TRUE(at->x0 == a.x0 && at->y0 == a.y0 && at->x1 == a.x1 && at->y1 == a.y1);
      }
      EXPECT_EQ(pictureOf(drawing.steps, w.x0, w.x1, w.y0, w.y1, w.columns),
                pictureOf(every, w.x0, w.x1, w.y0, w.y1, w.columns));
    }
  }
}

TEST(EmpiricalSteps, UpToAFewStepsPerColumnAllAreGiven) {
  const Xs sample = denseSample();
  const TEmpiricalSteps steps(variantsOf(sample));
  // The window between the 1000th and the 3999th variant: 3000 steps, all given on 1000
  // columns, thinned on 100.
  const double x0 = steps.step(1000).x0, x1 = steps.step(3999).x0;
  const EmpiricalStepsDrawing wide = steps.within(x0, x1, 0, 1, 1000);
  EXPECT_FALSE(wide.thinned);
  EXPECT_EQ(wide.steps.size(), 3001u);  // and the one reaching in from the left
  const EmpiricalStepsDrawing narrow = steps.within(x0, x1, 0, 1, 100);
  EXPECT_TRUE(narrow.thinned);
  EXPECT_LE(narrow.steps.size(), 3 * 102u);
}

// ---- Faults and empty series ----

TEST(EmpiricalSteps, AnEndOfTheLastStepBeyondTheRangeFailsWhenTheStepsAreMade) {
  // The largest value plus the class width is beyond the extended range.
  TVariants series = variantsOf({1, 1e4932L});
  series.m_Width = 1e4932L;
  EXPECT_EQ(test::errorText([&] { TEmpiricalSteps steps(series); }), test::kOverflow);
}

TEST(EmpiricalSteps, StepsFromEndToEndOfTheDoubleRangeLeaveNoFaultFlag) {
  // The step from -DBL_MAX to DBL_MAX is longer than any double: the longest step is taken
  // among the others, and the overflow of its length is no fault of the analysis.
  clearFpFaults();
  const TEmpiricalSteps steps(variantsOf({-1e400L, 1e400L}));
  EXPECT_EQ(test::errorText([] { checkFpFaults(); }), "<no error>");
  EXPECT_EQ(steps.count(), 2u);
  EXPECT_EQ(steps.within(-1, 1, 0, 1, 100).steps.size(), 1u);
}

TEST(EmpiricalSteps, ASeriesWithoutObservationsHasNoSteps) {
  TVariants none = variantsOf({1, 2});
  none.m_Total = 0;
  for (const TEmpiricalSteps& steps : {TEmpiricalSteps(), TEmpiricalSteps(none)}) {
    EXPECT_EQ(steps.count(), 0u);
    EXPECT_TRUE(steps.all().empty());
    EXPECT_TRUE(steps.within(-1e9, 1e9, -1e9, 1e9, 100).steps.empty());
  }
}

}  // namespace
}  // namespace statorium
