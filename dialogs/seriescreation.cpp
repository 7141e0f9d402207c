#include "dialogs/seriescreation.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTextBlock>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "core/base/fpfault.h"
#include "core/base/memorylimits.h"
#include "core/base/progress.h"
#include "core/numeric/quantiles.h"
#include "core/session/series.h"
#include "dialogs/lawpanels.h"
#include "widgets/copyexport.h"
#include "widgets/guard.h"
#include "widgets/prompter.h"
#include "widgets/pvaluesetting.h"
#include "widgets/radiogroup.h"
#include "widgets/reportentry.h"

namespace {

QGroupBox* boldBox(const QString& caption, const char* name, QWidget* parent) {
  auto* box = new QGroupBox(caption, parent);
  box->setObjectName(QString::fromLatin1(name));
  QFont f = box->font();
  f.setBold(true);
  box->setFont(f);
  return box;
}

}  // namespace

TfrmSeriesCreation::TfrmSeriesCreation(TPrompter& prompter, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint),
      m_prompter(prompter) {
  setObjectName(QStringLiteral("frmSeriesCreation"));
  setWindowTitle(QStringLiteral("Series creation..."));
  setFont(QFont(QStringLiteral("Verdana"), 8));

  auto* title = new QLabel(QStringLiteral("Law type"), this);
  title->setObjectName(QStringLiteral("StaticText1"));
  QFont bold = title->font();
  bold.setBold(true);
  title->setFont(bold);
  // The bold static text above is the group's caption: the group has none of its own.
  rgType = new TRadioGroup(QString(), this);
  rgType->setObjectName(QStringLiteral("rgType"));
  rgType->setItems(
      {QStringLiteral("Exponential"), QStringLiteral("Normal"), QStringLiteral("Weibull's")});
  rgType->setItemIndex(0);
  Button1 = new QPushButton(QStringLiteral("&Create series"), this);
  Button1->setObjectName(QStringLiteral("Button1"));

  QGroupBox* size = boldBox(QStringLiteral("Series size"), "GroupBox1", this);
  eCount = new QLineEdit(QStringLiteral("100"), size);
  eCount->setObjectName(QStringLiteral("eCount"));
  QFont plain = eCount->font();
  plain.setBold(false);
  eCount->setFont(plain);
  (new QVBoxLayout(size))->addWidget(eCount);

  m_laws = std::make_unique<TLawPanels>(this);

  QGroupBox* results = boldBox(QStringLiteral("Evaluation results"), "GroupBox2", this);
  textResult = new QPlainTextEdit(results);
  textResult->setObjectName(QStringLiteral("textResult"));
  textResult->setReadOnly(true);
  textResult->setFont(plain);
  (new QVBoxLayout(results))->addWidget(textResult);
  addMemoCommands(textResult, m_prompter);
  textResult->viewport()->installEventFilter(this);
  rerenderOnPValueSetting(this, [this] { renderResults(); });

  auto* left = new QVBoxLayout;
  left->addWidget(title);
  left->addWidget(rgType);
  left->addStretch(1);
  left->addWidget(Button1);
  auto* right = new QVBoxLayout;
  right->addWidget(size);
  right->addWidget(m_laws->pE);
  right->addWidget(m_laws->pN);
  right->addWidget(m_laws->pW);
  right->addStretch(1);
  auto* top = new QHBoxLayout;
  top->addLayout(left);
  top->addLayout(right, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(results, 1);
  // A fixed size that holds the largest law panel, so that switching the law never resizes
  // the window.
  ensurePolished();  // the style's fonts and margins, as the window will be shown
  QSize fixed(302, 262);
  for (int law = 0; law < 3; ++law) {
    m_laws->show(law);
    layout->activate();
    fixed = fixed.expandedTo(layout->totalMinimumSize());
  }
  setFixedSize(fixed);
  rgTypeClick();
  // The law, the size and the parameters before the button that creates the series.
  QWidget* const chain[] = {eCount,     m_laws->eL, m_laws->eS, m_laws->eM,
                            m_laws->eA, m_laws->eB, Button1,    textResult};
  for (size_t i = 1; i < std::size(chain); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);

  connect(rgType, &TRadioGroup::itemClicked, this, [this] { rgTypeClick(); });
  addReportAction(this, [this] { return reportEntry(); });
  // Only a series that was created closes the window with OK, for the caller to load it. After
  // a failure or a cancel the window stays open with the user's texts, so that a mistyped
  // parameter can be put right; closing it then loads nothing.
  connect(Button1, &QPushButton::clicked, this, [this] {
    bool created = false;
    runGuarded(m_prompter, this, [&] {
      Button1Click();
      created = true;
    });
    if (created) accept();
  });
}

TfrmSeriesCreation::~TfrmSeriesCreation() = default;

QString TfrmSeriesCreation::dataFolder() const {
  if (!m_dataFolder.isEmpty()) return m_dataFolder;
  const QDir program(m_programFolder.isEmpty() ? QCoreApplication::applicationDirPath()
                                               : m_programFolder);
  statorium::SeriesHome home;
  home.programFolder = program.absolutePath().toStdString();
  // Series go into "data" there: the folder that must take them is that one when it exists.
  const QFileInfo data(program.filePath(QStringLiteral("data")));
  home.programFolderWritable = data.exists() ? data.isDir() && data.isWritable()
                                             : QFileInfo(program.absolutePath()).isWritable();
  // "cmake --install" puts the desktop entry beside the program's bin folder; a build tree
  // has none.
  home.installed = QFileInfo::exists(
      program.filePath(QStringLiteral("../share/applications/statorium.desktop")));
  home.userDataFolder =
      QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).toStdString();
  return QString::fromStdString(statorium::seriesDataFolder(home));
}

QString TfrmSeriesCreation::lineHint(int line) const {
  return m_lineHints.value(line);
}

bool TfrmSeriesCreation::eventFilter(QObject* watched, QEvent* event) {
  if (watched == textResult->viewport() && event->type() == QEvent::ToolTip) {
    const auto* help = static_cast<QHelpEvent*>(event);
    const QTextCursor at = textResult->cursorForPosition(help->pos());
    const QString hint = lineHint(at.blockNumber());
    if (hint.isEmpty())
      QToolTip::hideText();
    else
      QToolTip::showText(help->globalPos(), hint, textResult->viewport());
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TfrmSeriesCreation::rgTypeClick() {
  m_laws->show(rgType->itemIndex());
}

void TfrmSeriesCreation::Button1Click() {
  using namespace statorium;
  TRandomSource random = m_seed ? TRandomSource(*m_seed) : TRandomSource::fromClock();
  const SeriesLaw law = static_cast<SeriesLaw>(std::max(0, rgType->itemIndex()));
  const int n = parseSeriesSize(eCount->text().toStdString());
  requireMemory(seriesCreationBytes(n));  // before anything is generated or written
  const auto [first, second] = m_laws->texts(static_cast<int>(law));
  const SeriesParameters p = parseSeriesParameters(law, first.toStdString(), second.toStdString());
  // A series of millions of values takes seconds, most of them writing its file. It is
  // evaluated first and written last, so that a cancel at any point leaves no new file and the
  // window as it was.
  TShareProgress display(m_prompter, this, QStringLiteral("Creating the series..."));
  // The shares follow the time each stage takes for a long series: drawing, sorting a copy,
  // evaluating, writing.
  const TValues values =
      generateSeries(law, p, n, random, progressPart(display.progress(), 0, 0.3));
  TValues sorted = values.Clone();
  if (!sorted.empty()) sorted.QuickSort();
  reportProgress(display.progress(), 0.35);
  std::vector<std::string> lines, hints, verdictHints;
  std::vector<std::optional<long double>> pValues;
  std::exception_ptr failure;  // a failed evaluation still leaves the series written
  try {
    lines = evaluateSeries(law, p, sorted, &pValues, &verdictHints);
    hints = evaluationHints(law, p);
  } catch (const Cancelled&) {
    throw;
  } catch (...) {
    failure = std::current_exception();
    clearFpFaults();
  }
  reportProgress(display.progress(), 0.45);
  std::vector<std::string> created;  // the folders this creation makes, gone again if unused
  const std::string path =
      newSeriesPath(dataFolder().toStdString(), eCount->text().toStdString(), law, &created);
  try {
    values.SaveToFile(path, progressPart(display.progress(), 0.45, 1));
  } catch (...) {
    removeEmptyFolders(created);  // a cancel or a failed write leaves no empty folder behind
    throw;
  }
  display.close();
  m_lines.clear();
  if (failure) {
    renderResults();
    std::rethrow_exception(failure);
  }
  // A check line's hint: what it compares with (where the window shows it nowhere else), then
  // its statistic and exact p-value.
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string hint = i < hints.size() ? hints[i] : std::string();
    const std::string verdict = i < verdictHints.size() ? verdictHints[i] : std::string();
    if (!hint.empty() && !verdict.empty()) hint += "\n";
    m_lines.push_back({lines[i], hint + verdict, i < pValues.size() ? pValues[i] : std::nullopt});
  }
  renderResults();
  m_fileName = QString::fromStdString(path);
}

void TfrmSeriesCreation::renderResults() {
  textResult->clear();
  m_lineHints.clear();
  const bool withP = pValuesShown();
  for (const ResultLine& line : m_lines) {
    textResult->appendPlainText(QString::fromStdString(line.text));
    m_lineHints << QString::fromStdString(line.hint);
    if (withP && line.p) {
      // The p-value's line hints what its verdict's does.
      textResult->appendPlainText(QString::fromStdString(statorium::pValueText(*line.p)));
      m_lineHints << QString::fromStdString(line.hint);
    }
  }
}

std::optional<statorium::ReportEntry> TfrmSeriesCreation::reportEntry() const {
  if (m_fileName.isEmpty()) return std::nullopt;
  statorium::ReportEntry e = ::reportEntry(QStringLiteral("Series creation"));
  setReportFiles(e, {m_fileName.toStdString()});
  const int law = std::max(0, rgType->itemIndex());
  e.settings.push_back({"Law", rgType->itemText(law).remove(QLatin1Char('&')).toStdString()});
  e.settings.push_back({"Series size", eCount->text().toStdString()});
  const auto options = m_laws->options(law);
  for (const auto& [option, value] : options) e.settings.push_back({option.substr(2), value});
  const statorium::ReportText results =
      reportText(QStringLiteral("Evaluation results"), textResult);
  e.texts.push_back(results);
  for (std::size_t i = 0; i < results.lines.size(); ++i) {
    const QString hint = lineHint(static_cast<int>(i));
    if (!hint.isEmpty()) e.verdicts.push_back({results.lines[i], hint.toStdString()});
  }
  // With the seed the command writes the same file again (the same checksum); without it, a
  // like series goes into the current folder instead of over the one created.
  const std::string out =
      m_seed ? m_fileName.toStdString() : QFileInfo(m_fileName).fileName().toStdString();
  std::vector<std::string> arguments = statorium::generateArguments(
      TLawPanels::lawOption(law), eCount->text().toStdString(), options, out);
  if (m_seed) {
    arguments.insert(arguments.end(), {"--seed", std::to_string(*m_seed)});
    e.command = statorium::cliCommandLine(arguments);
  } else {
    e.command =
        statorium::notRepeatable("the series was drawn from a generator seeded by the clock") +
        " A like series: " + statorium::cliCommandLine(arguments);
  }
  return e;
}
