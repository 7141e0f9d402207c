#pragma once
// The box plots of a similarity check window: a page beside the list of series that shows the
// boxes of the series the check compared, side by side.

#include <string>
#include <vector>

#include "charts/statcharts.h"

class QTabWidget;
class QWidget;
class TChartView;
class TPrompter;

/// The pages of a check window's left side, named "pcSeries": "Series" holds `selected` (the
/// group of the list), "Box plots" the chart "chBoxPlots", made by buildBoxPlotChart, with Copy
/// and Export on its pop-up menu. `chart` receives the chart.
QTabWidget* seriesPages(QWidget* selected, TPrompter& prompter, QWidget* parent,
                        TChartView** chart);

/// The name of a series read from `path` under its box: the file's name without its folder.
std::string boxName(const std::string& path);
