// Box series and the charts of box plots and Q-Q plots: boxes in order of their keys with
// their outliers once each, clamped values, the ranges they span, the names under the boxes,
// and the charts refilled in place of what they showed.

#include <gtest/gtest.h>

#include <cfenv>
#include <cfloat>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "charts/chartmodel.h"
#include "charts/statcharts.h"

namespace statorium {
namespace {

// Builds the statistics of one box from its five values, lowest whisker to highest, with no
// outliers and a mean of 0 unless given.
TBoxStats box(long double low, long double q1, long double median, long double q3,
              long double high, std::vector<long double> outliers = {}, long double mean = 0) {
  TBoxStats b;
  b.lowerWhisker = low;
  b.lowerQuartile = q1;
  b.median = median;
  b.upperQuartile = q3;
  b.upperWhisker = high;
  b.outliers = std::move(outliers);
  b.mean = mean;
  return b;
}

// The box of key 2 is added before the box of key 1, so the series must sort the boxes by key.
TEST(BoxSeries, BoxesStandInOrderOfTheirKeysWithEachOutlierOnce) {
  TChart chart;
  TChartSeries& s = chart.addSeries("Boxes", TSeriesKind::Box, 0);
  s.AddBox(2, box(1, 2, 3, 4, 5, {9, 9, 9, 10}));
  s.AddBox(1, box(0, 1, 2, 3, 4, {-7}));
  // A box with a NaN key is dropped: two boxes are added with real keys, and the count stays 2.
  s.AddBox(std::numeric_limits<long double>::quiet_NaN(), box(0, 0, 0, 0, 0));
  ASSERT_EQ(s.count(), 2);
  EXPECT_EQ(s.boxes()[0].key, 1);
  EXPECT_EQ(s.boxes()[0].outliers, std::vector<double>{-7});
  EXPECT_EQ(s.boxes()[1].key, 2);
  EXPECT_EQ(s.boxes()[1].median, 3);
  // The outliers 9, 9, 9, 10 are kept once each, as 9 and 10, in double precision.
  EXPECT_EQ(s.boxes()[1].outliers, (std::vector<double>{9, 10}));
  s.Clear();
  EXPECT_EQ(s.count(), 0);
}

TEST(BoxSeries, ValuesBeyondTheDoubleRangeAreClampedWithoutAFaultFlag) {
  TChart chart;
  TChartSeries& s = chart.addSeries("Boxes", TSeriesKind::Box, 0);
  // Flags are cleared first, so any overflow flag seen afterwards can only come from AddBox
  // converting long double to double.
  std::feclearexcept(FE_ALL_EXCEPT);
  // 1e4000L lies beyond the double range, so each of these values is clamped to -DBL_MAX or
  // DBL_MAX rather than becoming infinite.
  s.AddBox(1, box(-1e4000L, 0, 1, 2, 1e4000L, {3e4000L}));
  EXPECT_FALSE(std::fetestexcept(FE_OVERFLOW | FE_INVALID));
  EXPECT_EQ(s.boxes()[0].lowerWhisker, -DBL_MAX);
  EXPECT_EQ(s.boxes()[0].upperWhisker, DBL_MAX);
  EXPECT_EQ(s.boxes()[0].outliers, std::vector<double>{DBL_MAX});
}

TEST(BoxSeries, OnlyBoxesGoIntoABoxSeries) {
  TChart chart;
  TChartSeries& boxes = chart.addSeries("Boxes", TSeriesKind::Box, 0);
  TChartSeries& points = chart.addSeries("Points", TSeriesKind::Point, 0);
  EXPECT_THROW(boxes.AddXY(1, 2), std::logic_error);
  EXPECT_THROW(points.AddBox(1, box(0, 1, 2, 3, 4)), std::logic_error);
  EXPECT_THROW(boxes.AddArrow(0, 0, 1, 1, "", 0), std::logic_error);
}

TEST(BoxSeries, RangesSpanTheSlotsWhiskersAndOutliers) {
  TChart chart;
  TChartSeries& s = chart.addSeries("Boxes", TSeriesKind::Box, 0);
  s.AddBox(1, box(2, 3, 4, 5, 6, {-20}));
  s.AddBox(3, box(1, 2, 3, 4, 8, {30, 31}));
  // Each key owns a slot reaching 0.5 to each side, so keys 1 and 3 span 0.5 to 3.5.
  EXPECT_EQ(dataRange(chart, TAxisKind::Bottom), (TAxisRange{0.5, 3.5}));
  // The outliers reach past the whiskers, so the vertical range runs from the lowest outlier, -20,
  // to the highest, 31.
  EXPECT_EQ(dataRange(chart, TAxisKind::Left), (TAxisRange{-20, 31}));
  // Only the second box's slot reaches into the area right of 2.6, and its outliers.
  const double share = drawingShareWithin(chart, {{2.6, 4}, {0, 40}});
  EXPECT_DOUBLE_EQ(share, 3.0 / 5);
}

TEST(BoxPlotChart, ShowsOneNamedBoxPerSeriesWithItsMeanInPlaceOfTheLast) {
  TChart chart;
  buildBoxPlotChart(chart);
  showBoxPlots(chart, {{"north", box(1, 2, 3, 4, 5, {}, 3.5)},
                       {"south", box(0, 2, 2, 2, 9, {20}, 4)},
                       {"east", box(1, 1, 1, 1, 1, {}, 1)}});
  // The second call shows two boxes where the first showed three, so it must replace the earlier
  // boxes rather than add to them.
  showBoxPlots(chart, {{"north", box(1, 2, 3, 4, 5, {}, 3.5)},
                       {"south", box(0, 2, 2, 2, 9, {20}, 4)}});
  // These references are still used after the later empty call, so each refill keeps the same
  // series objects.
  const TChartSeries& boxes = *chart.seriesByName("Boxes");
  const TChartSeries& means = *chart.seriesByName("Means");
  ASSERT_EQ(boxes.count(), 2);
  EXPECT_EQ(boxes.boxes()[1].outliers, std::vector<double>{20});
  ASSERT_EQ(means.count(), 2);
  // Each mean stands at the position of its box, 1 for the first, which is also where that box's
  // bottom label sits.
  EXPECT_EQ(means.points()[0].x, 1);
  EXPECT_EQ(means.points()[0].y, 3.5);
  EXPECT_EQ(means.points()[1].y, 4);
  EXPECT_EQ(chart.bottomAxisLabels(),
            (std::vector<TAxisLabel>{{1, "north"}, {2, "south"}}));
  EXPECT_TRUE(legendShown(chart));
  EXPECT_TRUE(chart.legendBelow());
  // An empty list empties the boxes and their labels.
  showBoxPlots(chart, {});
  EXPECT_EQ(boxes.count(), 0);
  EXPECT_TRUE(chart.bottomAxisLabels().empty());
  // A chart that buildBoxPlotChart never prepared has no such series, so showing boxes on it
  // throws.
  EXPECT_THROW(showBoxPlots(*std::make_unique<TChart>(), {}), std::logic_error);
}

TEST(QQChart, ShowsEveryPointAndTheLineWithTheLawInTheTitle) {
  TChart chart;
  buildQQChart(chart);
  QQPlot plot;
  plot.points = {{-1, 0.5}, {0, 1}, {1, 4}};
  plot.lineFrom = {-1, -1};
  plot.lineTo = {4, 4};
  plot.lawName = "Exponential";
  // A fitted plot gets a one-line title.
  plot.fitted = true;
  showQQPlot(chart, plot);
  EXPECT_EQ(chart.seriesByName("Points")->count(), 3);
  ASSERT_EQ(chart.seriesByName("Line")->count(), 2);
  EXPECT_EQ(chart.seriesByName("Line")->points()[1].y, 4);
  EXPECT_EQ(chart.titleLines(), std::vector<std::string>{"Exponential Q-Q plot"});
  EXPECT_EQ(chart.axisTitle(TAxisKind::Bottom), "Theoretical quantiles (Exponential law)");
  plot.fitted = false;
  plot.lawName = "Normal";
  plot.points.pop_back();
  showQQPlot(chart, plot);
  EXPECT_EQ(chart.seriesByName("Points")->count(), 2);
  // With fitted false the title has two lines, the law's name still leading the first.
  EXPECT_EQ(chart.titleLines().size(), 2u);
  EXPECT_EQ(chart.titleLines()[0], "Normal Q-Q plot");
  // An empty plot leaves the line series with no points.
  showQQPlot(chart, QQPlot{});
  EXPECT_EQ(chart.seriesByName("Line")->count(), 0);
}

}  // namespace
}  // namespace statorium
