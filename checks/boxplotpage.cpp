#include "checks/boxplotpage.h"

#include <QTabWidget>
#include <QVBoxLayout>
#include <filesystem>

#include "charts/chartview.h"
#include "widgets/copyexport.h"

QTabWidget* seriesPages(QWidget* selected, TPrompter& prompter, QWidget* parent,
                        TChartView** chart) {
  auto* pages = new QTabWidget(parent);
  pages->setObjectName(QStringLiteral("pcSeries"));
  // The tabs below the pages, as the main window has them under its charts.
  pages->setTabPosition(QTabWidget::South);
  pages->addTab(selected, QStringLiteral("Series"));
  auto* plots = new QWidget(pages);
  plots->setObjectName(QStringLiteral("tsBoxPlots"));
  auto* layout = new QVBoxLayout(plots);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* view = new TChartView(plots);
  view->setObjectName(QStringLiteral("chBoxPlots"));
  statorium::buildBoxPlotChart(view->chart());
  addChartCommands(view, prompter);
  layout->addWidget(view);
  pages->addTab(plots, QStringLiteral("Box plots"));
  *chart = view;
  return pages;
}

std::string boxName(const std::string& path) {
  const std::string name = std::filesystem::path(path).filename().string();
  return name.empty() ? path : name;
}
