#include "charts/statcharts.h"

#include <stdexcept>

namespace statorium {

namespace {

TChartSeries& seriesOf(TChart& chart, const char* name) {
  TChartSeries* series = chart.seriesByName(name);
  if (!series) throw std::logic_error(std::string("The chart has no series ") + name);
  return *series;
}

}  // namespace

std::vector<TNamedBox> namedBoxes(const std::vector<TValues>& series,
                                  const std::vector<std::string>& names) {
  if (series.size() != names.size())
    throw std::invalid_argument("namedBoxes: a name for every series");
  std::vector<TNamedBox> boxes;
  for (std::size_t i = 0; i < series.size(); ++i)
    if (!series[i].empty()) boxes.push_back({names[i], boxStats(series[i].data())});
  return boxes;
}

void buildBoxPlotChart(TChart& chart) {
  chart.setTitle("Box plots");
  chart.setAxisTitle(TAxisKind::Left, "Value");
  // The whiskers reach the top and the bottom of the plot: no corner is free for the legend.
  chart.setLegendBelow(true);
  TChartSeries& boxes = chart.addSeries("Boxes", TSeriesKind::Box, rgb(100, 149, 237));
  boxes.setLegendName("Median, quartiles, whiskers at 1.5 IQR, outliers");
  TChartSeries& means = chart.addSeries("Means", TSeriesKind::Point, rgb(200, 0, 0));
  means.setPointStyle(TPointStyle::Square);
  means.setMarkerSize(7);
  means.setLegendName("Mean");
}

void showBoxPlots(TChart& chart, const std::vector<TNamedBox>& boxes) {
  TChartSeries& boxSeries = seriesOf(chart, "Boxes");
  TChartSeries& means = seriesOf(chart, "Means");
  boxSeries.Clear();
  means.Clear();
  std::vector<TAxisLabel> labels;
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    const long double key = static_cast<long double>(i + 1);
    boxSeries.AddBox(key, boxes[i].box);
    means.AddXY(key, boxes[i].box.mean);
    labels.push_back({static_cast<double>(key), boxes[i].name});
  }
  chart.setBottomAxisLabels(std::move(labels));
  chart.UndoZoom();
}

void buildQQChart(TChart& chart) {
  chart.setTitle("Q-Q plot");
  chart.setAxisTitle(TAxisKind::Left, "Ordered values");
  TChartSeries& points = chart.addSeries("Points", TSeriesKind::Point, rgb(0, 0, 255));
  points.setMarkerSize(5);
  points.setLegendName("Ordered values");
  chart.addSeries("Line", TSeriesKind::Line, rgb(255, 128, 0)).setLegendName("y = x");
}

void showQQPlot(TChart& chart, const QQPlot& plot) {
  TChartSeries& points = seriesOf(chart, "Points");
  TChartSeries& line = seriesOf(chart, "Line");
  points.Clear();
  line.Clear();
  points.reserve(plot.points.size());
  for (const ChartPoint& p : plot.points) points.AddXY(p.x, p.y);
  if (!plot.points.empty()) {
    line.AddXY(plot.lineFrom.x, plot.lineFrom.y);
    line.AddXY(plot.lineTo.x, plot.lineTo.y);
  }
  std::vector<std::string> title{plot.lawName + " Q-Q plot"};
  if (!plot.fitted) title.push_back("against the normal law of the sample's mean and deviation");
  chart.setTitleLines(std::move(title));
  chart.setAxisTitle(TAxisKind::Bottom, "Theoretical quantiles (" + plot.lawName + " law)");
  chart.UndoZoom();
}

}  // namespace statorium
