#pragma once
// "Add to report" (Ctrl+R) in the analysis windows: each window gathers what it shows into one
// entry of the output document (core/session/report.h) and hands it to the report that the program
// connects (connectReport). The helpers below take a window's memos, grids and charts as they
// are shown, so that a window's own code names only what it has.

#include <QAction>
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/session/report.h"

class QTableView;
class TChartView;

/// Where the entries go: the report window of the program, or a test's own.
class TReportSink {
 public:
  virtual ~TReportSink() = default;
  /// Takes the entry made from a window.
  virtual void addEntry(statorium::ReportEntry entry) = 0;
};

/// The action "Add to report" of one window: when triggered, it gathers the window's entry and
/// hands it to its sink; no sink, or nothing gathered (the window has no result yet), does
/// nothing.
class TReportAction : public QAction {
  Q_OBJECT
 public:
  using Gather = std::function<std::optional<statorium::ReportEntry>()>;

  TReportAction(QWidget* window, Gather gather);
  void setSink(TReportSink* sink) { m_sink = sink; }
  TReportSink* sink() const { return m_sink; }

 private:
  Gather m_gather;
  TReportSink* m_sink = nullptr;
};

/// Gives `window` the action "Add to report" with Ctrl+R (named "Addtoreport1"), active wherever
/// the focus is in the window; returns it, so that a menu can show it too.
TReportAction* addReportAction(QWidget* window, TReportAction::Gather gather);

/// Sends the entries of the report actions of `root` and of every window below it to `sink`.
void connectReport(QObject* root, TReportSink* sink);

/// A new entry titled `title`, made now (the time as "2026-12-13 22:40:05").
statorium::ReportEntry reportEntry(const QString& title);

/// The files an entry analysed: their paths, one per line, and their checksums as sha256sum
/// prints them ("HASH  PATH", one line each; a file that cannot be read is left out).
void setReportFiles(statorium::ReportEntry& entry, const std::vector<std::string>& fileNames);

/// The SHA-256 of a file's bytes in lower-case hexadecimal; "" when it cannot be read.
std::string fileSha256(const QString& fileName);

/// A memo's (QPlainTextEdit, QTextEdit) or a label's lines, captioned.
statorium::ReportText reportText(const QString& caption, const QWidget* memo);
/// A grid's cells as shown, the visible header row and column included.
statorium::ReportGrid reportGrid(const QString& caption, const QTableView* grid);

/// A grid of more cells than this (its header row counted) goes into a report as one cell that
/// says so, instead of its cells.
inline constexpr long long kMaxReportGridCells = 100000;

/// A chart whose drawing commands take more bytes than this is kept as its pixels only.
inline constexpr qsizetype kMaxVectorPictureBytes = 1 << 20;
/// A chart as it stands, as a PNG picture and as drawing commands (for the PDF).
statorium::ReportPicture reportPicture(const QString& caption, TChartView* chart);
/// The verdicts of a hint ("u = 1.234, p = 0.0123" one per line), each after `text`; nothing for
/// an empty hint.
void addVerdicts(statorium::ReportEntry& entry, const QString& text, const QString& hint);
