#include "widgets/reportwindow.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>

#include "widgets/guard.h"
#include "widgets/naming.h"
#include "widgets/prompter.h"
#include "widgets/reportdocument.h"

TfrmReport::TfrmReport(TPrompter& prompter, QWidget* parent)
    : QDialog(parent), m_prompter(prompter) {
  setObjectName(QStringLiteral("frmReport"));
  setWindowTitle(QStringLiteral("Report"));
  lbEntries = named(new QListWidget(this), "lbEntries");
  reportView = named(new QTextBrowser(this), "reportView");
  reportView->setOpenLinks(false);
  auto button = [this](const QString& caption, const char* name, void (TfrmReport::*handler)()) {
    QPushButton* b = named(new QPushButton(caption, this), name);
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, [this, handler] {
      runGuarded(m_prompter, this, [this, handler] { (this->*handler)(); });
    });
    return b;
  };
  btnMoveUp = button(QStringLiteral("Move &up"), "btnMoveUp", &TfrmReport::btnMoveUpClick);
  btnMoveDown = button(QStringLiteral("Move do&wn"), "btnMoveDown", &TfrmReport::btnMoveDownClick);
  btnDelete = button(QStringLiteral("&Delete"), "btnDelete", &TfrmReport::btnDeleteClick);
  btnNote = button(QStringLiteral("&Note..."), "btnNote", &TfrmReport::btnNoteClick);
  btnSaveAs = button(QStringLiteral("&Save as..."), "btnSaveAs", &TfrmReport::btnSaveAsClick);
  btnOpen = button(QStringLiteral("&Open report..."), "btnOpen", &TfrmReport::btnOpenClick);
  btnClose = named(new QPushButton(QStringLiteral("&Close"), this), "btnClose");
  connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);

  auto* buttons = new QVBoxLayout;
  for (QPushButton* b : {btnMoveUp, btnMoveDown, btnDelete, btnNote}) buttons->addWidget(b);
  buttons->addSpacing(12);
  for (QPushButton* b : {btnSaveAs, btnOpen}) buttons->addWidget(b);
  buttons->addStretch(1);
  buttons->addWidget(btnClose);
  auto* left = new QVBoxLayout;
  left->addWidget(lbEntries, 1);
  left->addLayout(buttons, 0);
  auto* layout = new QHBoxLayout(this);
  auto* leftColumn = new QWidget(this);
  leftColumn->setLayout(left);
  leftColumn->setFixedWidth(280);
  layout->addWidget(leftColumn);
  layout->addWidget(reportView, 1);
  connect(lbEntries, &QListWidget::currentRowChanged, this, [this] {
    updateButtons();
    scrollToSelected();
  });
  resize(900, 620);
  showReport(-1);
}

int TfrmReport::selectedEntry() const {
  return lbEntries->currentRow();
}

void TfrmReport::selectEntry(int index) {
  lbEntries->setCurrentRow(index);
}

void TfrmReport::addEntry(statorium::ReportEntry entry) {
  m_report.add(std::move(entry));
  showReport(static_cast<int>(m_report.size()) - 1);
}

void TfrmReport::showReport(int select) {
  QSignalBlocker block(lbEntries);
  lbEntries->clear();
  for (std::size_t i = 0; i < m_report.size(); ++i) {
    const statorium::ReportEntry& e = m_report.entries()[i];
    QString text = QStringLiteral("%1. %2").arg(i + 1).arg(QString::fromStdString(e.title));
    // The files' names without their folders, "line-a.txt, line-b.txt".
    QStringList names;
    for (const QString& path :
         QString::fromStdString(e.file).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
      names << path.section(QLatin1Char('/'), -1);
    if (!names.isEmpty()) text += QStringLiteral(" - ") + names.join(QStringLiteral(", "));
    lbEntries->addItem(text);
    lbEntries->item(lbEntries->count() - 1)->setToolTip(text);
  }
  // The view keeps its pictures as resources of its own document; the anchors let the list
  // scroll it to an entry.
  std::unique_ptr<QTextDocument> doc = reportDocument(m_report);
  // The view deletes a document of its own when given another; one of ours (a child of the
  // view) goes here, asked before the view lets go of it.
  QTextDocument* old = reportView->document();
  const bool ours = old && old->parent() == reportView;
  QTextDocument* shown = doc.release();
  shown->setParent(reportView);
  reportView->setDocument(shown);
  if (ours) delete old;
  if (select >= 0 && select < lbEntries->count()) lbEntries->setCurrentRow(select);
  updateButtons();
  scrollToSelected();
}

void TfrmReport::updateButtons() {
  const int row = selectedEntry();
  const int count = static_cast<int>(m_report.size());
  btnMoveUp->setEnabled(row > 0);
  btnMoveDown->setEnabled(row >= 0 && row + 1 < count);
  btnDelete->setEnabled(row >= 0);
  btnNote->setEnabled(row >= 0);
  btnSaveAs->setEnabled(count > 0);
}

void TfrmReport::btnMoveUpClick() {
  const int row = selectedEntry();
  if (row >= 0 && m_report.moveUp(static_cast<std::size_t>(row))) showReport(row - 1);
}

void TfrmReport::btnMoveDownClick() {
  const int row = selectedEntry();
  if (row >= 0 && m_report.moveDown(static_cast<std::size_t>(row))) showReport(row + 1);
}

void TfrmReport::btnDeleteClick() {
  const int row = selectedEntry();
  if (row < 0) return;
  const QString title = QString::fromStdString(m_report.entries()[std::size_t(row)].title);
  if (!m_prompter.askYesNo(this,
                           QStringLiteral("Delete entry %1, \"%2\"?").arg(row + 1).arg(title)))
    return;
  m_report.remove(static_cast<std::size_t>(row));
  showReport(std::min(row, static_cast<int>(m_report.size()) - 1));
}

void TfrmReport::btnNoteClick() {
  const int row = selectedEntry();
  if (row < 0) return;
  QString note = QString::fromStdString(m_report.entries()[std::size_t(row)].note);
  if (!m_prompter.inputQuery(this, QStringLiteral("Note"),
                             QStringLiteral("Note of entry %1:").arg(row + 1), note))
    return;
  m_report.setNote(static_cast<std::size_t>(row), note.toStdString());
  showReport(row);
}

void TfrmReport::btnSaveAsClick() {
  TFileDialogOptions options;
  options.title = QStringLiteral("Save report as");
  options.filter = reportSaveFilter();
  options.defaultSuffix = QStringLiteral("html");
  options.fileName = QStringLiteral("report.html");
  const QString fileName = m_prompter.getSaveFileName(this, options);
  if (fileName.isEmpty()) return;
  writeReport(m_report, fileName);
}

void TfrmReport::btnOpenClick() {
  TFileDialogOptions options;
  options.title = QStringLiteral("Open report");
  options.filter = QStringLiteral("Statorium report (*.json);;Any files (*)");
  const QString fileName = m_prompter.getOpenFileName(this, options);
  if (fileName.isEmpty()) return;
  // Read first, so that a damaged file leaves the entries shown as they are.
  statorium::Report opened = statorium::loadReport(fileName.toStdString());
  if (!m_report.empty() &&
      !m_prompter.askYesNo(this, QStringLiteral("Replace the %1 entries shown by those of \"%2\"?")
                                     .arg(m_report.size())
                                     .arg(fileName)))
    return;
  m_report = std::move(opened);
  showReport(m_report.empty() ? -1 : 0);
}

void TfrmReport::scrollToSelected() {
  const int row = selectedEntry();
  if (row >= 0) reportView->scrollToAnchor(QStringLiteral("entry%1").arg(row));
}

void TfrmReport::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The view lays its document out as it is shown: only then can it scroll to the entry.
  scrollToSelected();
}
