#include "checks/checkwindow.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "checks/boxplotpage.h"
#include "checks/checkwidgets.h"
#include "widgets/copyexport.h"
#include "widgets/filedrop.h"
#include "widgets/guard.h"
#include "widgets/prompter.h"

TCheckProgress::TCheckProgress(TPrompter& prompter, QWidget* parent, std::size_t files,
                               TSheetMemory* sheets)
    : m_files(files) {
  if (files == 0) return;
  m_display =
      std::make_unique<TShareProgress>(prompter, parent, QStringLiteral("Checking the series..."));
  m_progress = m_display->progress();
  m_sheetChooser.emplace(sheets ? sheets->chooser(prompter, parent, m_display.get())
                                : sheetQuestion(prompter, parent, m_display.get()));
}

TCheckProgress::~TCheckProgress() = default;

statorium::Progress TCheckProgress::file(std::size_t i) const {
  const double from = kReadShare * static_cast<double>(i) / static_cast<double>(m_files);
  const double to = kReadShare * static_cast<double>(i + 1) / static_cast<double>(m_files);
  // Reported before the reading, so that the display moves on from file to file even when the
  // files are too small for their readers to report.
  statorium::reportProgress(m_progress, from);
  return statorium::progressPart(m_progress, from, to);
}

statorium::Progress TCheckProgress::computing() const {
  statorium::reportProgress(m_progress, kReadShare);
  return statorium::progressPart(m_progress, kReadShare, 1);
}

void TCheckProgress::done() const {
  statorium::reportProgress(m_progress, 1);
}

void TCheckProgress::end() const {
  if (m_display) m_display->close();
}

TSeriesCheckWindow::TSeriesCheckWindow(TPrompter& prompter, QWidget* parent, const char* objectName)
    : QDialog(parent, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                          Qt::WindowCloseButtonHint),
      m_prompter(prompter) {
  setObjectName(QString::fromLatin1(objectName));
  setWindowTitle(QStringLiteral("Similarity check"));

  QGroupBox* selected = boldGroup(QStringLiteral("Selected series:"), this);
  data = seriesList(selected);
  (new QVBoxLayout(selected))->addWidget(data);

  QGroupBox* options = boldGroup(QStringLiteral("Options"), this);
  Select = new QPushButton(QStringLiteral("&Select series"), options);
  Select->setObjectName(QStringLiteral("Select"));
  ClearList = new QPushButton(QStringLiteral("&Clear list"), options);
  ClearList->setObjectName(QStringLiteral("ClearList"));
  OpenGroups = new QPushButton(QStringLiteral("Open by &groups..."), options);
  OpenGroups->setObjectName(QStringLiteral("OpenGroups"));
  m_optionsLayout = new QVBoxLayout(options);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {Select, ClearList, OpenGroups}) {
    QFont f = b->font();
    f.setBold(false);
    b->setFont(f);
    // Below the two, the one that opens a table of several groups at once.
    if (b != OpenGroups) buttons->addWidget(b);
  }
  m_optionsLayout->addLayout(buttons);
  m_optionsLayout->addWidget(OpenGroups);

  auto* right = new QWidget(this);
  right->setFixedWidth(300);
  m_right = new QVBoxLayout(right);
  m_right->setContentsMargins(0, 0, 0, 0);
  m_right->addWidget(options);
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(seriesPages(selected, m_prompter, this, &chBoxPlots), 1);
  layout->addWidget(right);

  connect(Select, &QPushButton::clicked, this, [this] { guarded([this] { SelectClick(); }); });
  connect(ClearList, &QPushButton::clicked, this,
          [this] { guarded([this] { ClearListClick(); }); });
  connect(OpenGroups, &QPushButton::clicked, this, [this] { OpenGroupsClick(); });
  connect(data, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    // The entries are not editable: a change is a check mark set or taken off.
    const Qt::CheckState before = item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked;
    rerunAfter([this, item, before] {
      const QSignalBlocker block(data);  // putting the mark back reruns nothing
      item->setCheckState(before);
    });
  });
  acceptFileDrops(this, m_prompter, [this](const QStringList& files) { FilesDropped(files); });
}

QPlainTextEdit* TSeriesCheckWindow::addResultMemo(const QString& caption, const char* name,
                                                  int stretch) {
  QGroupBox* box = boldGroup(caption, m_right->parentWidget());
  QPlainTextEdit* memo = resultMemo(name, box);
  addMemoCommands(memo, m_prompter);
  (new QVBoxLayout(box))->addWidget(memo);
  m_right->addWidget(box, stretch);
  return memo;
}

void TSeriesCheckWindow::guarded(const std::function<void()>& handler) {
  runGuarded(m_prompter, this, handler);
}

void TSeriesCheckWindow::rerunAfter(const std::function<void()>& undo) {
  guarded([&] {
    try {
      goCheckClick();
    } catch (const statorium::Cancelled&) {
      undo();
      throw;  // a stop the user asked for shows no error box
    }
  });
}

void TSeriesCheckWindow::SelectClick() {
  selectSeriesFiles(m_prompter, this, data);
}

void TSeriesCheckWindow::FilesDropped(const QStringList& files) {
  appendSeriesFiles(data, files);
}

void TSeriesCheckWindow::ClearListClick() {
  data->clear();
  m_sheets.clear();
  m_groups.clear();
  m_groupSources.clear();
  goCheckClick();
}
