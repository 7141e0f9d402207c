#pragma once
// The charts of a statistics' drawing: the box plots of several series side by side, and the
// Q-Q plot of a sample against a law. Each has a builder, which makes the chart's series once
// when its window is built, and a show function, which replaces what the chart shows.

#include <string>
#include <vector>

#include "charts/chartmodel.h"
#include "core/model/values.h"
#include "core/stats/boxstats.h"
#include "core/stats/qqplot.h"

namespace statorium {

/// One box of a box plot chart: the series' name, written under its box, and its statistics.
struct TNamedBox {
  std::string name;
  TBoxStats box;
};

/// The boxes of the series (TBoxRule::Quartiles), each named by its entry of `names`; a series
/// without values has no box. Fails with std::invalid_argument when the counts differ.
std::vector<TNamedBox> namedBoxes(const std::vector<TValues>& series,
                                  const std::vector<std::string>& names);

/// Makes the series of a box plot chart, "Boxes" (a box series) and "Means" (squares), its
/// title "Box plots" and the left axis's title "Value".
void buildBoxPlotChart(TChart& chart);

/// Shows the boxes side by side at 1, 2, ... on the bottom axis, each with its name under it
/// and its mean marked, in place of what the chart showed; an empty list empties the chart. The
/// axes follow the boxes and their outliers. Fails with std::logic_error on a chart not made by
/// buildBoxPlotChart.
void showBoxPlots(TChart& chart, const std::vector<TNamedBox>& boxes);

/// Makes the series of a Q-Q plot chart, "Points" and "Line" (the reference line y = x).
void buildQQChart(TChart& chart);

/// Shows the plot in place of what the chart showed: the title names the law (and, for the
/// normal law of the sample's mean and deviation, says so), the bottom axis its quantiles, the
/// left axis the ordered values. Fails with std::logic_error on a chart not made by
/// buildQQChart.
void showQQPlot(TChart& chart, const QQPlot& plot);

}  // namespace statorium
