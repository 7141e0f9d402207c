// The chart model: item order, arrows from a source, active flags, axis ranges, zoom, change
// notices, axis titles and the legend, and the number patterns of axis labels.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cfenv>
#include <cfloat>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "charts/chartmodel.h"
#include "charts/empiricalarrows.h"
#include "charts/numberpattern.h"

namespace statorium {
namespace {

// Turns a series' points into (x, y) pairs so a whole series can be checked against a vector
// literal in one EXPECT_EQ.
std::vector<std::pair<double, double>> pointsOf(const TChartSeries& s) {
  std::vector<std::pair<double, double>> out;
  for (const TChartPoint& p : s.points()) out.emplace_back(p.x, p.y);
  return out;
}

// --- Item order -------------------------------------------------------------------------------

struct OrderCase {
  // The case's name; the lambda given to INSTANTIATE_TEST_SUITE_P uses it as the instance's
  // suffix, so a failure names the order that broke.
  const char* name;
  std::vector<double> xs;  // added in this order, with y = 10 * x
};

class ItemOrder : public ::testing::TestWithParam<OrderCase> {};

// Each addition order must end as -2, 0, 1.5, 3, 7 with y = 10 x and a count of 5, so the order of
// the points comes from x, not from the order of AddXY calls.
TEST_P(ItemOrder, PointsEndInAscendingXWhateverTheAdditionOrder) {
  TChartSeries line("line", TSeriesKind::Line, rgb(0, 0, 255));
  for (double x : GetParam().xs) line.AddXY(x, 10 * x);
  const std::vector<std::pair<double, double>> expected = {
      {-2, -20}, {0, 0}, {1.5, 15}, {3, 30}, {7, 70}};
  EXPECT_EQ(pointsOf(line), expected);
  EXPECT_EQ(line.count(), 5);
}

// Three orders: already sorted, reversed, and shuffled. The last catches a sort that only handles
// one of the first two.
INSTANTIATE_TEST_SUITE_P(Orders, ItemOrder,
                         ::testing::Values(OrderCase{"increasing", {-2, 0, 1.5, 3, 7}},
                                           OrderCase{"decreasing", {7, 3, 1.5, 0, -2}},
                                           OrderCase{"mixed", {1.5, 7, -2, 3, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Three points share x = 1 with y 100, 200 and 300. They must follow the point at x = 0 in the
// order they were added, which only a stable ordering gives.
TEST(ItemOrder, EqualXKeepsTheOrderOfAddition) {
  TChartSeries line("line", TSeriesKind::Line, 0);
  line.AddXY(1, 100);
  line.AddXY(0, 0);
  line.AddXY(1, 200);
  line.AddXY(1, 300);
  const std::vector<std::pair<double, double>> expected = {{0, 0}, {1, 100}, {1, 200}, {1, 300}};
  EXPECT_EQ(pointsOf(line), expected);
}

TEST(ItemOrder, ReadsBetweenAdditionsMatchAStableSortOfAllAdditions) {
  // Additions in random order with many equal x, read at random moments: every read shows
  // exactly the stable sort of what was added so far.
  std::mt19937 random(7);
  // Only 51 distinct x over 3000 additions gives about 59 points per x, so ties are the usual case
  // and stability is tested hard.
  std::uniform_int_distribution<int> xOf(0, 50);
  TChartSeries series("s", TSeriesKind::Point, 0);
  std::vector<std::pair<double, double>> added;
  for (int i = 0; i < 3000; ++i) {
    const double x = xOf(random);
    // y is the addition's index, which tags each point. Among equal x the expected order is then
    // the order of the indices.
    series.AddXY(x, i);
    added.emplace_back(x, i);
    // Checks after the 1st addition, every 397th after that, and the last. This shows the order
    // holds while the series grows, not only once filling ends.
    if (i % 397 == 0 || i == 2999) {
      auto expected = added;
      // The comparator looks only at x. std::stable_sort then keeps equal x in addition order,
      // which is the rule the series must match.
      std::stable_sort(expected.begin(), expected.end(),
                       [](const auto& a, const auto& b) { return a.first < b.first; });
      ASSERT_EQ(pointsOf(series), expected) << "after " << i + 1 << " additions";
    }
  }
}

// Arrows added with start x 2, 0 and 3 must read back sorted by x0. Each keeps the colour and
// label it was added with.
TEST(ItemOrder, ArrowsAreOrderedByStartXAndKeepTheirColoursAndLabels) {
  TChartSeries fn("fn", TSeriesKind::Arrow, rgb(0, 128, 0));
  fn.AddArrow(2, 0.5, 3, 0.5, "", rgb(0, 0, 255));
  // This arrow takes the series' colour at this moment (green). After sorting it is arrows[0],
  // whose colour is checked below.
  fn.AddArrow(0, 0.1, 2, 0.1, "first", fn.seriesColor());
  fn.AddArrow(3, 1, 4, 1, "", rgb(0, 0, 255));
  const auto& arrows = fn.arrows();
  ASSERT_EQ(arrows.size(), 3u);
  EXPECT_EQ(arrows[0].x0, 0);
  EXPECT_EQ(arrows[0].x1, 2);
  EXPECT_EQ(arrows[0].color, rgb(0, 128, 0));
  EXPECT_EQ(fn.arrowLabel(arrows[0]), "first");
  EXPECT_EQ(arrows[1].x0, 2);
  EXPECT_EQ(arrows[1].color, rgb(0, 0, 255));
  // An arrow added with an empty label reads back an empty label.
  EXPECT_EQ(fn.arrowLabel(arrows[1]), "");
  EXPECT_EQ(arrows[2].x0, 3);

  // The series colour changes; arrows keep the colour they were added with.
  fn.SetSeriesColor(rgb(255, 0, 0));
  EXPECT_EQ(fn.seriesColor(), rgb(255, 0, 0));
  // After SetSeriesColor the blue arrow is still blue. An arrow's colour is stored with the arrow
  // and does not follow the series colour.
  EXPECT_EQ(fn.arrows()[1].color, rgb(0, 0, 255));
}

// Clear sets the count to zero. The next arrow starts a fresh list and does not inherit the label
// "old" of the arrow that was cleared.
TEST(Items, ClearEmptiesTheSeriesAndAdditionsStartAfresh) {
  TChartSeries fn("fn", TSeriesKind::Arrow, 0);
  fn.AddArrow(5, 0, 6, 0, "old", 0);
  fn.Clear();
  EXPECT_EQ(fn.count(), 0);
  fn.AddArrow(1, 0, 2, 0, "", 0);
  ASSERT_EQ(fn.count(), 1);
  EXPECT_EQ(fn.arrows()[0].x0, 1);
  EXPECT_EQ(fn.arrowLabel(fn.arrows()[0]), "");
}

// An Arrow series rejects AddXY and an AreaStairs series rejects AddArrow with std::logic_error.
// The counts show that neither failed call left an item behind.
TEST(Items, AddingTheWrongKindOfItemIsAProgrammingError) {
  TChartSeries fn("fn", TSeriesKind::Arrow, 0);
  TChartSeries area("area", TSeriesKind::AreaStairs, 0);
  EXPECT_THROW(fn.AddXY(1, 2), std::logic_error);
  EXPECT_THROW(area.AddArrow(0, 0, 1, 1, "", 0), std::logic_error);
  EXPECT_EQ(fn.count(), 0);
  EXPECT_EQ(area.count(), 0);
}

// A NaN x is not stored at all. Values beyond the double range are stored clamped, not as
// infinities.
TEST(Items, AnXThatIsNotANumberIsDroppedAndHugeValuesAreClampedWithoutAFaultFlag) {
  TChartSeries line("line", TSeriesKind::Line, 0);
  line.AddXY(std::numeric_limits<long double>::quiet_NaN(), 1);
  EXPECT_EQ(line.count(), 0);

  // The program reads the overflow flag as a failed computation: storing must not raise it.
  std::feclearexcept(FE_ALL_EXCEPT);
  // 1e4000L fits only in long double. Stored as double it must become DBL_MAX and -DBL_MAX, and
  // the conversion must raise none of the three flags.
  line.AddXY(1e4000L, -1e4000L);
  EXPECT_FALSE(std::fetestexcept(FE_OVERFLOW | FE_INVALID | FE_DIVBYZERO));
  ASSERT_EQ(line.count(), 1);
  EXPECT_EQ(line.points()[0].x, DBL_MAX);
  EXPECT_EQ(line.points()[0].y, -DBL_MAX);
}

TEST(Items, AreaStairsKeepEveryPointForTheSteps) {
  // (0, 0.2), (1, 0.5), (2, 0.5): the view draws steps of 0.2 over [0, 1] and 0.5 over [1, 2].
  TChartSeries area("hist", TSeriesKind::AreaStairs, rgb(255, 128, 128));
  // Points are added out of x order and come back sorted. The repeated height at x = 2 closes the
  // last step, which gives it a right end.
  area.AddXY(2, 0.5);
  area.AddXY(0, 0.2);
  area.AddXY(1, 0.5);
  const std::vector<std::pair<double, double>> expected = {{0, 0.2}, {1, 0.5}, {2, 0.5}};
  EXPECT_EQ(pointsOf(area), expected);
}

// --- Chart: series list, title, change notices ------------------------------------------------

TEST(Chart, SeriesAreFoundByIndexAndByName) {
  TChart chart("Frequency histogram");
  chart.addSeries("Series1", TSeriesKind::AreaStairs, rgb(255, 128, 128));
  // The fourth argument false adds the series inactive, which is why series(1).active() is false.
  chart.addSeries("Series2", TSeriesKind::Arrow, rgb(0, 128, 0), false);
  EXPECT_EQ(chart.seriesCount(), 2);
  EXPECT_EQ(chart.series(1).name(), "Series2");
  EXPECT_FALSE(chart.series(1).active());
  // seriesByName returns the address of the series held by the chart, or nullptr when no series
  // has that name.
  EXPECT_EQ(chart.seriesByName("Series1"), &chart.series(0));
  EXPECT_EQ(chart.seriesByName("Series9"), nullptr);
  // An index one past the end must throw with exactly this text. The try/catch checks the message,
  // which EXPECT_THROW alone could not.
  try {
    chart.series(2);
    FAIL() << "no error for index 2";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "List index out of bounds (2)");
  }
}

// Two title lines exist before setTitle. Afterwards there is exactly one line, the new title.
TEST(Chart, SetTitleReplacesAllLinesByOne) {
  TChart chart;
  chart.setTitleLines({"one", "two"});
  chart.setTitle("Empirical and law function");
  EXPECT_EQ(chart.titleLines(), std::vector<std::string>{"Empirical and law function"});
}

// The series is added, filled with 1000 points and hidden before any draw, and the handler is
// called once in all. Notices are merged until markDrawn.
TEST(Chart, TheChangeHandlerHearsOnceUntilTheChartIsDrawn) {
  TChart chart;
  int calls = 0;
  chart.setChangeHandler([&] { ++calls; });
  TChartSeries& s = chart.addSeries("s", TSeriesKind::FastLine, 0);
  for (int i = 0; i < 1000; ++i) s.AddXY(i, i);
  s.SetActive(false);
  EXPECT_EQ(calls, 1);
  // markDrawn arms the handler again, so the colour change that follows is the second call.
  chart.markDrawn();
  s.SetSeriesColor(rgb(1, 2, 3));
  EXPECT_EQ(calls, 2);
  // Showing and hiding always speak: a hidden view has no paint to notice it by.
  chart.setVisible(false);
  chart.setVisible(true);
  // Two visibility changes with no markDrawn between them still add two calls, bringing the total
  // from 2 to 4.
  EXPECT_EQ(calls, 4);
}

// --- Axis titles and legend ------------------------------------------------------------------

TEST(Chart, AxisTitlesAreKeptPerAxisAndAChangeIsAnnounced) {
  TChart chart;
  // A title never set reads back as an empty string.
  EXPECT_EQ(chart.axisTitle(TAxisKind::Bottom), "");
  int calls = 0;
  chart.setChangeHandler([&] { ++calls; });
  chart.setAxisTitle(TAxisKind::Bottom, "Value");
  chart.setAxisTitle(TAxisKind::Left, "Relative frequency");
  EXPECT_EQ(chart.axisTitle(TAxisKind::Bottom), "Value");
  EXPECT_EQ(chart.axisTitle(TAxisKind::Left), "Relative frequency");
  // Two titles set before any draw produce one notice, the same merging as for series changes.
  EXPECT_EQ(calls, 1);
  chart.markDrawn();
  chart.setAxisTitle(TAxisKind::Left, "Relative frequency");  // the same words: nothing to draw
  EXPECT_EQ(calls, 1);
}

// A chart like the two-dimensional field: observations, a line, and a band of two edges that
// share one legend name; the grid is left out of the legend.
struct LegendCase {
  // Used as the instance's name by the suite's name lambda.
  const char* name;
  std::vector<std::string> hidden;   // series made inactive
  std::vector<std::string> emptied;  // series cleared
  // Each entry pairs a legend name with the index of the series it is listed under.
  std::vector<TLegendEntry> expected;
  // Whether the legend is drawn at all, separate from which entries it lists.
  bool shown;
};

class Legend : public ::testing::TestWithParam<LegendCase> {};

// Five series of one point each. "grid" has an empty legend name and is never listed, and "lower"
// and "upper" share one name.
TEST_P(Legend, ListsTheDrawnSeriesOnceEachByTheirLegendNames) {
  const LegendCase& c = GetParam();
  TChart chart;
  const std::vector<std::pair<const char*, const char*>> series = {{"points", "Observations"},
                                                                   {"grid", ""},
                                                                   {"line", "Regression"},
                                                                   {"lower", "Tolerant intervals"},
                                                                   {"upper", "Tolerant intervals"}};
  for (const auto& [name, legend] : series) {
    TChartSeries& s = chart.addSeries(name, TSeriesKind::Line, 0);
    s.setLegendName(legend);
    s.AddXY(1, 2);
  }
  // Hiding and clearing come after all five series are filled, so every case starts from the same
  // chart.
  for (const std::string& name : c.hidden) chart.seriesByName(name)->SetActive(false);
  for (const std::string& name : c.emptied) chart.seriesByName(name)->Clear();
  // In AllDrawn the band appears once, under index 3, the first of its two edges. Hiding that edge
  // moves the entry to index 4.
  EXPECT_EQ(legendEntries(chart), c.expected);
  EXPECT_EQ(legendShown(chart), c.shown);
}

// LineEmpty expects one entry with shown false, while BandHidden expects two entries with shown
// true. The case data does not test whether the legend is shown for a single entry alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, Legend,
    ::testing::Values(
        LegendCase{"AllDrawn",
                   {},
                   {},
                   {{"Observations", 0}, {"Regression", 2}, {"Tolerant intervals", 3}},
                   true},
        // The band stays listed while one of its edges is drawn, under that edge.
        LegendCase{"OneEdgeHidden",
                   {"lower"},
                   {},
                   {{"Observations", 0}, {"Regression", 2}, {"Tolerant intervals", 4}},
                   true},
        LegendCase{
            "BandHidden", {"lower", "upper"}, {}, {{"Observations", 0}, {"Regression", 2}}, true},
        // A line without items (no dependence found) is not named.
        LegendCase{"LineEmpty", {"lower", "upper"}, {"line"}, {{"Observations", 0}}, false},
        LegendCase{"NothingDrawn", {"points", "line", "lower", "upper"}, {}, {}, false}),
    [](const ::testing::TestParamInfo<LegendCase>& info) { return std::string(info.param.name); });

// A legend name set after markDrawn is stored and produces exactly one notice.
TEST(Legend, ANewLegendNameIsAnnounced) {
  TChart chart;
  TChartSeries& s = chart.addSeries("s", TSeriesKind::Line, 0);
  int calls = 0;
  chart.setChangeHandler([&] { ++calls; });
  chart.markDrawn();
  s.setLegendName("Normal law density");
  EXPECT_EQ(s.legendName(), "Normal law density");
  EXPECT_EQ(calls, 1);
}

// How much of the drawing an area holds: a line of points 0 ... 99 at y = x, and a histogram of
// four steps of heights 1, 3, 2 and 4 from x = 0 to 4.
struct ShareCase {
  const char* name;
  // First the x range, then the y range. In the corners below, {{0, 24}, {75, 99}} is the top
  // left.
  TChartArea area;
  double expected;
};

class DrawingShare : public ::testing::TestWithParam<ShareCase> {};

// For the line alone: points 0 ... 24 are 25 of 100, giving 0.25 in LowerLeft. Points 75 ... 99
// fall in x 50 ... 99 and y 75 ... 99, giving 0.25 in OverTheLineEnd.
TEST_P(DrawingShare, SumsEachSeriesShareOfItemsInTheArea) {
  const ShareCase& c = GetParam();
  TChart chart;
  TChartSeries& line = chart.addSeries("line", TSeriesKind::Line, 0);
  for (int i = 0; i < 100; ++i) line.AddXY(i, i);
  TChartSeries& bars = chart.addSeries("bars", TSeriesKind::AreaStairs, 0);
  // Five points for four steps. The repeated 4 gives the fourth step its right end at x = 4.
  const double heights[] = {1, 3, 2, 4, 4};  // the last point closes the fourth step
  for (int i = 0; i < 5; ++i) bars.AddXY(i, heights[i]);
  EXPECT_DOUBLE_EQ(drawingShareWithin(chart, c.area), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DrawingShare,
    ::testing::Values(
        // The first quarter of the line, and every step: all are filled from 0 into the area.
        ShareCase{"LowerLeft", {{-1, 24.5}, {-1, 24.5}}, 0.25 + 1},
        // From 2.5 up over the bars: the steps of heights 3 and 4, and the points x = 3 and 4.
        ShareCase{"OverTheBars", {{0, 4}, {2.5, 99}}, 0.5 + 0.02},
        ShareCase{"AboveTheBars", {{0, 3.5}, {4.5, 99}}, 0.0},
        ShareCase{"OverTheLineEnd", {{50, 99}, {75, 99}}, 0.25},
        ShareCase{"Empty", {{200, 300}, {200, 300}}, 0.0}),
    [](const ::testing::TestParamInfo<ShareCase>& info) { return std::string(info.param.name); });

// quietestArea returns the index of the area with the smallest share. The corners are listed so
// that the answer, 1, is not the first index.
TEST(DrawingShare, TheQuietestAreaIsTheFirstOfTheLeastShare) {
  TChart chart;
  TChartSeries& line = chart.addSeries("line", TSeriesKind::Line, 0);
  for (int i = 0; i < 100; ++i) line.AddXY(i, i);
  // Top right and bottom left hold a quarter of the line each; top left and bottom right none.
  const std::vector<TChartArea> corners = {
      {{75, 99}, {75, 99}}, {{0, 24}, {75, 99}}, {{75, 99}, {0, 24}}, {{0, 24}, {0, 24}}};
  // The top left corner, x 0 ... 24 and y 75 ... 99, holds no point of y = x and comes before the
  // other empty corner.
  EXPECT_EQ(quietestArea(chart, corners), 1u);
  line.SetActive(false);  // nothing drawn: every corner as good, the first preferred
  EXPECT_EQ(quietestArea(chart, corners), 0u);
}

// --- Arrows from a source ---------------------------------------------------------------------

// The steps of the empirical distribution function of `values` (sorted), in blue.
std::shared_ptr<const TArrowSource> stepsOf(const std::vector<long double>& values) {
  TVariants variants;
  variants.setVariants(TValues(values));
  // The steps are built from the sorted values and wrapped as an arrow source. Every arrow takes
  // the blue given here.
  return std::make_shared<TEmpiricalArrows>(std::make_shared<TEmpiricalSteps>(variants),
                                            rgb(0, 0, 255));
}

// Only the coordinates are kept, so a list of arrows compares in one EXPECT_EQ. Colours and labels
// are checked separately.
std::vector<std::array<double, 4>> coordinatesOf(const std::vector<TChartArrow>& arrows) {
  std::vector<std::array<double, 4>> out;
  for (const TChartArrow& a : arrows) out.push_back({a.x0, a.y0, a.x1, a.y1});
  return out;
}

TEST(ArrowSource, TheSeriesListsTheSourcesArrowsInPlaceOfItsOwn) {
  TChart chart;
  TChartSeries& fn = chart.addSeries("fn", TSeriesKind::Arrow, rgb(0, 128, 0));
  fn.AddArrow(20, 0, 30, 0, "old", 0);
  // The revision is saved before the source is set, so the test can show that setting it raises
  // the revision.
  const std::uint64_t revision = fn.itemsRevision();
  chart.markDrawn();
  bool announced = false;
  chart.setChangeHandler([&] { announced = true; });

  // 1, 2, 2, 3: steps from 1, 2 and 3 at heights 1/4, 3/4 and 1.
  fn.setArrowSource(stepsOf({1, 2, 2, 3}));
  EXPECT_TRUE(announced);
  EXPECT_GT(fn.itemsRevision(), revision);
  ASSERT_EQ(fn.count(), 3);
  // For 1, 2, 2, 3 the heights are 1/4, 2/4 + 1/4 = 3/4 and 1. The last step has no next value and
  // ends 0.01 past 3, at 3.01.
  const std::vector<std::array<double, 4>> expected = {
      {1, 0.25, 2, 0.25}, {2, 0.75, 3, 0.75}, {3, 1, 3.01, 1}};
  EXPECT_EQ(coordinatesOf(fn.arrows()), expected);
  EXPECT_EQ(fn.arrows()[2].color, rgb(0, 0, 255));
  EXPECT_EQ(fn.arrowLabel(fn.arrows()[0]), "");
  // A source is all of the series' arrows.
  EXPECT_THROW(fn.AddArrow(0, 0, 1, 1, "", 0), std::logic_error);
  EXPECT_EQ(fn.count(), 3);

  // Another source replaces the arrows listed.
  fn.setArrowSource(stepsOf({5}));
  EXPECT_EQ(coordinatesOf(fn.arrows()), (std::vector<std::array<double, 4>>{{5, 1, 5.01, 1}}));

  // Clear drops the source as well as the items. Plain arrows can be added again afterwards, which
  // the throw above forbade.
  fn.Clear();
  EXPECT_EQ(fn.arrowSource(), nullptr);
  EXPECT_EQ(fn.count(), 0);
  fn.AddArrow(1, 0, 2, 0, "", 0);
  EXPECT_EQ(fn.count(), 1);

  TChartSeries& line = chart.addSeries("line", TSeriesKind::Line, 0);
  // Only an Arrow series takes a source. A Line series refuses it with std::logic_error.
  EXPECT_THROW(line.setArrowSource(stepsOf({1})), std::logic_error);
}

TEST(ArrowSource, RangesLegendAndDrawingSharesAreThoseOfTheArrowsListed) {
  // A dense function, so that the share is judged by a sample of the arrows: two charts, one
  // with the arrows listed, one with their source.
  std::vector<long double> values;
  // The square roots of 0 ... 29999 are 30000 distinct values, so the source holds 30000 arrows,
  // ending at sqrt(29999) + 0.01.
  for (int i = 0; i < 30000; ++i) values.push_back(std::sqrt(static_cast<long double>(i)));
  const std::shared_ptr<const TArrowSource> source = stepsOf(values);
  TChart listedChart, sourcedChart;
  TChartSeries& listed = listedChart.addSeries("fn", TSeriesKind::Arrow, 0);
  TChartSeries& sourced = sourcedChart.addSeries("fn", TSeriesKind::Arrow, 0);
  // Copies each arrow of the source into the listed series, so both charts draw the same arrows by
  // different means.
  for (std::size_t i = 0; i < source->count(); ++i) {
    const TChartArrow a = source->arrow(i);
    listed.AddArrow(a.x0, a.y0, a.x1, a.y1, "", a.color);
  }
  sourced.setArrowSource(source);
  // Both charts get the same law line from (0, 0) to (1, 0.5). Any difference left can then only
  // come from the arrow series.
  for (TChart* chart : {&listedChart, &sourcedChart}) {
    chart->series(0).setLegendName("Fn(x)");
    chart->addSeries("law", TSeriesKind::Line, 0).setLegendName("F(x)");
    chart->series(1).AddXY(0, 0);
    chart->series(1).AddXY(1, 0.5);
  }

  for (TAxisKind axis : {TAxisKind::Bottom, TAxisKind::Left})
    EXPECT_EQ(dataRange(sourcedChart, axis), dataRange(listedChart, axis));
  // The bottom range runs from 0, where the first value and the law line start, to the last
  // arrow's end at sqrt(29999) + 0.01.
  EXPECT_EQ(dataRange(sourcedChart, TAxisKind::Bottom),
            (TAxisRange{0, static_cast<double>(std::sqrt(29999.0L) + 0.01L)}));
  EXPECT_EQ(legendEntries(sourcedChart), legendEntries(listedChart));
  EXPECT_EQ(legendEntries(sourcedChart).size(), 2u);
  const std::vector<TChartArea> areas = {
      {{0, 60}, {0, 0.2}}, {{100, 200}, {0.5, 1}}, {{150, 170}, {0, 1}}, {{-5, 0}, {0.9, 1}}};
  for (const TChartArea& area : areas)
    EXPECT_EQ(drawingShareWithin(sourcedChart, area), drawingShareWithin(listedChart, area));
  EXPECT_EQ(quietestArea(sourcedChart, areas), quietestArea(listedChart, areas));

  // With the sourced series hidden only the law line counts: bottom range 0 to 1 and a single
  // legend entry.
  sourced.SetActive(false);
  EXPECT_EQ(dataRange(sourcedChart, TAxisKind::Bottom), (TAxisRange{0, 1}));
  EXPECT_EQ(legendEntries(sourcedChart).size(), 1u);
}

// --- Axis ranges ------------------------------------------------------------------------------

TEST(Ranges, OnlyActiveSeriesCountAndAnInactiveSeriesKeepsItsItems) {
  TChart chart;
  // far is added inactive, so its point (-100, 1000) stays out of the ranges until it is
  // activated.
  TChartSeries& near = chart.addSeries("near", TSeriesKind::Line, 0);
  TChartSeries& far = chart.addSeries("far", TSeriesKind::Point, 0, false);
  TChartSeries& fn = chart.addSeries("fn", TSeriesKind::Arrow, 0);
  near.AddXY(1, 5);
  near.AddXY(2, 6);
  far.AddXY(-100, 1000);
  fn.AddArrow(3, 7, 4, -1, "", 0);  // both ends count

  // The arrow counts with both ends, (3, 7) and (4, -1). x runs from 1 to 4 and y from -1 to 7.
  EXPECT_EQ(dataRange(chart, TAxisKind::Bottom), (TAxisRange{1, 4}));
  EXPECT_EQ(dataRange(chart, TAxisKind::Left), (TAxisRange{-1, 7}));
  EXPECT_EQ(far.count(), 1);

  // Activating far brings back the point it kept while hidden, which widens both ranges.
  far.SetActive(true);
  EXPECT_EQ(dataRange(chart, TAxisKind::Bottom), (TAxisRange{-100, 4}));
  EXPECT_EQ(dataRange(chart, TAxisKind::Left), (TAxisRange{-1, 1000}));
}

TEST(Ranges, AutomaticRangeWidensByTheMarginAndHandlesSingleValuesAndNoData) {
  TChart chart;
  // A chart with no data gets the range 0 to 1.
  EXPECT_EQ(automaticRange(chart, TAxisKind::Bottom, 0.1), (TAxisRange{0, 1}));
  TChartSeries& s = chart.addSeries("s", TSeriesKind::Line, 0);
  s.AddXY(10, 0);
  // A single value gets half a unit on each side whatever the margin: 10 becomes 9.5 ... 10.5, and
  // 0 becomes -0.5 ... 0.5.
  EXPECT_EQ(automaticRange(chart, TAxisKind::Bottom, 0.1), (TAxisRange{9.5, 10.5}));
  EXPECT_EQ(automaticRange(chart, TAxisKind::Left, 0.1), (TAxisRange{-0.5, 0.5}));
  s.AddXY(20, 4);
  // 10 ... 20 has width 10. A 0.1 margin adds 1 on each side, giving 9 ... 21, while margin 0
  // leaves y at 0 ... 4.
  EXPECT_EQ(automaticRange(chart, TAxisKind::Bottom, 0.1), (TAxisRange{9, 21}));
  EXPECT_EQ(automaticRange(chart, TAxisKind::Left, 0), (TAxisRange{0, 4}));
}

TEST(Ranges, AWideDataRangeStaysWithinTheDoubleRange) {
  TChart chart;
  TChartSeries& s = chart.addSeries("s", TSeriesKind::Line, 0);
  s.AddXY(-DBL_MAX, 0);
  s.AddXY(DBL_MAX, 0);
  std::feclearexcept(FE_ALL_EXCEPT);
  // Widening -DBL_MAX ... DBL_MAX by a tenth would overflow. The range must stop at the double
  // limits without setting FE_OVERFLOW.
  EXPECT_EQ(automaticRange(chart, TAxisKind::Bottom, 0.1), (TAxisRange{-DBL_MAX, DBL_MAX}));
  EXPECT_FALSE(std::fetestexcept(FE_OVERFLOW));
}

TEST(Ranges, AFixedLeftAxisKeepsItsRangeWhateverTheData) {
  TChart chart;
  TChartSeries& s = chart.addSeries("s", TSeriesKind::AreaStairs, 0);
  s.AddXY(0, 3);
  s.AddXY(1, 7);
  // Fixes the left axis. From here on the data, first 3 ... 7 and then up to 50, no longer moves
  // it.
  chart.setLeftAxisMinMax(0, 1.01);
  EXPECT_FALSE(chart.leftAxisAutomatic());
  EXPECT_EQ(displayRange(chart, TAxisKind::Left, 0.05), (TAxisRange{0, 1.01}));
  s.AddXY(2, 50);
  EXPECT_EQ(displayRange(chart, TAxisKind::Left, 0.05), (TAxisRange{0, 1.01}));
  // The bottom axis still follows the data.
  EXPECT_EQ(displayRange(chart, TAxisKind::Bottom), (TAxisRange{0, 2}));

  // Back to automatic, the left axis follows the data again, 3 ... 50.
  chart.setLeftAxisAutomatic();
  EXPECT_EQ(displayRange(chart, TAxisKind::Left), (TAxisRange{3, 50}));
}

// --- Zoom -------------------------------------------------------------------------------------

TEST(Zoom, UndoingTheZoomOfAChartNeverZoomedChangesNothing) {
  // UndoZoom on a chart with no zoom must leave the revision, the handler count, the zoom and the
  // range exactly as they were.
  TChart chart;
  TChartSeries& s = chart.addSeries("s", TSeriesKind::Line, 0);
  s.AddXY(0, 0);
  s.AddXY(4, 2);
  chart.markDrawn();
  int calls = 0;
  chart.setChangeHandler([&] { ++calls; });
  const auto revision = chart.revision();
  const TAxisRange bottom = displayRange(chart, TAxisKind::Bottom);

  chart.UndoZoom();

  EXPECT_EQ(chart.revision(), revision);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(chart.zoom().has_value());
  EXPECT_EQ(displayRange(chart, TAxisKind::Bottom), bottom);
}

TEST(Zoom, UndoRestoresTheAutomaticAndFixedRanges) {
  TChart chart;
  TChartSeries& s = chart.addSeries("s", TSeriesKind::Line, 0);
  s.AddXY(0, 0.5);
  s.AddXY(4, 0.7);
  chart.setLeftAxisMinMax(0, 1.01);
  const TChartZoom zoom{{1, 2}, {0.2, 0.3}};
  // The zoom overrides both axes, including the left axis that was fixed just before.
  chart.setZoom(zoom);
  EXPECT_EQ(displayRange(chart, TAxisKind::Bottom), zoom.bottom);
  EXPECT_EQ(displayRange(chart, TAxisKind::Left), zoom.left);

  // Undo returns each axis to its own mode: the bottom axis to the data's 0 ... 4, the left axis
  // to its fixed 0 ... 1.01.
  chart.UndoZoom();
  EXPECT_EQ(displayRange(chart, TAxisKind::Bottom), (TAxisRange{0, 4}));
  EXPECT_EQ(displayRange(chart, TAxisKind::Left), (TAxisRange{0, 1.01}));
}

// --- Number patterns --------------------------------------------------------------------------

struct PatternCase {
  double value;
  const char* pattern;
  // The decimal separator is a single char. The group separator below is a string, so a multi-byte
  // separator such as U+00A0 in UTF-8 fits.
  char decimal;
  const char* group;
  const char* expected;
};

class NumberPattern : public ::testing::TestWithParam<PatternCase> {};

TEST_P(NumberPattern, WritesTheValue) {
  const PatternCase& c = GetParam();
  // On failure the streamed message prints the value and the pattern, since the parameter alone
  // shows neither.
  EXPECT_EQ(formatNumberPattern(c.value, c.pattern, c.decimal, c.group), c.expected)
      << c.value << " by " << c.pattern;
}

// 999.99996 rounds to four decimals as 1000.0000 and prints as "1,000" with its optional zeros
// dropped. "#.##" writes no leading zero, quoted text is copied literally, and an empty pattern
// writes the value plainly with the given separator.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumberPattern,
    ::testing::Values(
        // The main chart's pattern: grouped thousands, up to four decimals.
        PatternCase{12345.678912, "#,##0.####", '.', ",", "12,345.6789"},
        PatternCase{1234567.5, "#,##0.####", ',', ".", "1.234.567,5"},
        PatternCase{999.99996, "#,##0.####", '.', ",", "1,000"},
        PatternCase{0.5, "#,##0.####", '.', ",", "0.5"},
        PatternCase{0, "#,##0.####", '.', ",", "0"},
        PatternCase{-1234.5, "#,##0.####", '.', ",", "-1,234.5"},
        PatternCase{-0.00001, "#,##0.####", '.', ",", "0"},  // rounds to zero: no sign
        PatternCase{100, "#,##0.####", '.', "\u00a0", "100"},
        PatternCase{1000, "#,##0.####", ',', "\u00a0", "1\u00a0000"},
        // Required digits, optional digits, literal text.
        PatternCase{3.1, "0.00", '.', ",", "3.10"}, PatternCase{0.25, "#.##", '.', ",", ".25"},
        PatternCase{7, "000", '.', ",", "007"},
        PatternCase{42.5, "'x = '0.0' m'", '.', ",", "x = 42.5 m"},
        // Beyond 1e15 the digits mean nothing on an axis: general form.
        PatternCase{1.5e20, "#,##0.####", ',', ".", "1,5E20"},
        PatternCase{2.5, "", ',', ".", "2,5"}));

}  // namespace
}  // namespace statorium
