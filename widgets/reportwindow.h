#pragma once
// TfrmReport: the output document of the session. It lists the entries the windows sent with
// "Add to report" and shows them as they will be saved; the user reorders and deletes them,
// gives them a note, saves the report as HTML, PDF, OpenDocument text or the report's own file,
// and opens a saved report to go on with it.

#include <QDialog>

#include "core/session/report.h"
#include "widgets/reportentry.h"

class QListWidget;
class QPushButton;
class QTextBrowser;
class TPrompter;

class TfrmReport : public QDialog, public TReportSink {
  Q_OBJECT
 public:
  TfrmReport(TPrompter& prompter, QWidget* parent);

  const statorium::Report& report() const { return m_report; }
  /// Appends the entry and selects it.
  void addEntry(statorium::ReportEntry entry) override;

  /// The entry selected in the list (from 0), -1 for none.
  int selectedEntry() const;
  void selectEntry(int index);

  void btnMoveUpClick();
  void btnMoveDownClick();
  /// Asks before deleting the selected entry.
  void btnDeleteClick();
  /// Asks for the selected entry's note.
  void btnNoteClick();
  /// Asks for a file and saves the report in the format of its extension.
  void btnSaveAsClick();
  /// Asks for a report file and, after asking whether to replace the entries shown, shows it.
  void btnOpenClick();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  /// Refills the list and the document view, `select` selected.
  void showReport(int select);
  void updateButtons();
  /// Scrolls the document to the entry selected in the list.
  void scrollToSelected();

  TPrompter& m_prompter;
  statorium::Report m_report;

  QListWidget* lbEntries;
  QTextBrowser* reportView;
  QPushButton* btnMoveUp;
  QPushButton* btnMoveDown;
  QPushButton* btnDelete;
  QPushButton* btnNote;
  QPushButton* btnSaveAs;
  QPushButton* btnOpen;
  QPushButton* btnClose;
};
