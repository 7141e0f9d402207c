#include "widgets/reportentry.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTableView>
#include <QWidget>

#include "charts/chartview.h"
#include "widgets/copyexport.h"
#include "widgets/pvaluesetting.h"

TReportAction::TReportAction(QWidget* window, Gather gather)
    : QAction(QStringLiteral("&Add to report"), window), m_gather(std::move(gather)) {
  setObjectName(QStringLiteral("Addtoreport1"));
  setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
  // The dialogs have no menu bar: the key works wherever the focus is in the window.
  setShortcutContext(Qt::WindowShortcut);
  connect(this, &QAction::triggered, this, [this] {
    if (!m_sink) return;
    if (std::optional<statorium::ReportEntry> entry = m_gather()) {
      // The texts hold the verdicts' p-values: the command prints them too.
      if (pValuesShown()) entry->command = statorium::withPValuesOption(entry->command);
      m_sink->addEntry(*entry);
    }
  });
}

TReportAction* addReportAction(QWidget* window, TReportAction::Gather gather) {
  auto* action = new TReportAction(window, std::move(gather));
  window->addAction(action);
  return action;
}

void connectReport(QObject* root, TReportSink* sink) {
  for (TReportAction* a : root->findChildren<TReportAction*>()) a->setSink(sink);
}

statorium::ReportEntry reportEntry(const QString& title) {
  statorium::ReportEntry e;
  e.title = title.toStdString();
  e.time =
      QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
  return e;
}

std::string fileSha256(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) return {};
  QCryptographicHash hash(QCryptographicHash::Sha256);
  if (!hash.addData(&file)) return {};
  return hash.result().toHex().toStdString();
}

void setReportFiles(statorium::ReportEntry& entry, const std::vector<std::string>& fileNames) {
  entry.file.clear();
  entry.sha256.clear();
  for (const std::string& name : fileNames) {
    if (!entry.file.empty()) entry.file += '\n';
    entry.file += name;
    const std::string hash = fileSha256(QString::fromStdString(name));
    if (hash.empty()) continue;
    if (!entry.sha256.empty()) entry.sha256 += '\n';
    entry.sha256 += hash + "  " + name;
  }
}

statorium::ReportText reportText(const QString& caption, const QWidget* memo) {
  statorium::ReportText t;
  t.caption = caption.toStdString();
  if (const auto* label = qobject_cast<const QLabel*>(memo)) {
    for (const QString& line : label->text().split(QLatin1Char('\n')))
      t.lines.push_back(line.toStdString());
  } else {
    t.lines = memoLines(memo, true);
  }
  return t;
}

statorium::ReportGrid reportGrid(const QString& caption, const QTableView* grid) {
  statorium::ReportGrid g;
  g.caption = caption.toStdString();
  // The rows and columns shown are counted before any cell is read: the pair table of thousands
  // of checks holds millions, which no document page shows and whose texts alone would keep the
  // window busy for minutes.
  const QAbstractItemModel* model = grid->model();
  const long long rows = model ? model->rowCount() : 0, columns = model ? model->columnCount() : 0;
  if ((rows + 1) * columns > kMaxReportGridCells) {
    g.cells = {{"This grid of " + std::to_string(rows) + " rows and " + std::to_string(columns) +
                 " columns holds more cells than a report takes (" +
                 std::to_string(kMaxReportGridCells) +
                 "): export it from its window, or run the entry's command."}};
    return g;
  }
  const statorium::TableSource table = gridTable(grid, true);
  if (!table.header.empty()) g.cells.push_back(table.header);
  for (int r = 0; r < table.rows; ++r) {
    std::vector<std::string> row;
    for (int c = 0; c < table.columns; ++c) row.push_back(table.cell(r, c));
    g.cells.push_back(std::move(row));
  }
  return g;
}

statorium::ReportPicture reportPicture(const QString& caption, TChartView* chart) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  chart->picture().save(&buffer, "PNG");
  // A chart of hundreds of thousands of markers or steps would be as many drawing commands, which
  // a PDF writer takes minutes over: such a chart stays a picture of its pixels.
  QByteArray vector = chart->vectorPicture();
  if (vector.size() > kMaxVectorPictureBytes) vector.clear();
  return {caption.toStdString(), "png", bytes.toStdString(), vector.toStdString()};
}

void addVerdicts(statorium::ReportEntry& entry, const QString& text, const QString& hint) {
  for (const QString& line : hint.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
    entry.verdicts.push_back({text.toStdString(), line.toStdString()});
}
