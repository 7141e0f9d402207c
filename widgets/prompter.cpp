#include "widgets/prompter.h"

#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QSettings>
#include <memory>
#include <vector>

#include "core/base/fpfault.h"
#include "widgets/choicedialog.h"

namespace {

class TQtProgress;

// The progress displays alive, newest last. Everything the prompter asks ends them first: a
// display left on top of a question would hide it and take its keys (Return would press the
// display's Cancel).
std::vector<TQtProgress*> g_displays;

class TQtProgress : public TProgress {
 public:
  TQtProgress(QWidget* parent, const QString& text, int maximum)
      : m_dialog(
            std::make_unique<QProgressDialog>(text, QStringLiteral("Cancel"), 0, maximum, parent)) {
    m_dialog->setWindowModality(Qt::WindowModal);
    m_dialog->setMinimumDuration(1000);  // short runs show nothing
    m_dialog->setAutoClose(false);
    m_dialog->setAutoReset(false);
    g_displays.push_back(this);
  }
  ~TQtProgress() override { std::erase(g_displays, this); }
  bool setValue(int value) override {
    if (!m_dialog) return !m_canceled;  // ended: the work goes on without a display
    // The work reports from the middle of its arithmetic: the painting and the handlers run
    // here leave its fault flags as they were.
    const statorium::KeepFpFlags keep;
    m_dialog->setValue(value);
    // A window-modal dialog processes events in setValue only while shown: keep the window
    // painted and the Cancel button answering in between as well. Until the dialog shows, the
    // window is not blocked, so the user's clicks and keys wait for the end of the work instead
    // of starting another action in the middle of this one.
    QCoreApplication::processEvents(m_dialog->isVisible() ? QEventLoop::AllEvents
                                                          : QEventLoop::ExcludeUserInputEvents);
    return !m_dialog->wasCanceled();
  }
  /// Closes the display for good, keeping a cancel the user asked for.
  void end() {
    if (!m_dialog) return;
    m_canceled = m_dialog->wasCanceled();
    m_dialog.reset();
  }

 private:
  std::unique_ptr<QProgressDialog> m_dialog;
  bool m_canceled = false;
};

void endProgressDisplays() {
  for (TQtProgress* display : g_displays) display->end();
}

QFileDialog* makeFileDialog(QWidget* parent, const TFileDialogOptions& o) {
  endProgressDisplays();
  auto* d = new QFileDialog(parent, o.title, o.directory, o.filter);
  d->setAttribute(Qt::WA_DeleteOnClose, false);
  if (!o.defaultSuffix.isEmpty()) d->setDefaultSuffix(o.defaultSuffix);
  if (!o.fileName.isEmpty()) d->selectFile(o.fileName);
  return d;
}

}  // namespace

QString TFolderMemory::startFolder(const TFileDialogOptions& options) const {
  if (!options.directory.isEmpty() && options.directory != QLatin1String("."))
    return options.directory;
  const auto at = m_folders.find(options.filter);
  if (at != m_folders.end() && QFileInfo(at->second).isDir()) return at->second;
  return QStringLiteral(".");
}

void TFolderMemory::chosen(const QString& filter, const QString& path) {
  if (path.isEmpty()) return;
  m_folders[filter] = QFileInfo(path).absolutePath();
}

// The filters hold '/' and other characters a settings key cannot: each is kept as a pair of
// entries of an array instead.
void TFolderMemory::load(QSettings& settings) {
  const int n = settings.beginReadArray(QStringLiteral("Folders"));
  for (int i = 0; i < n; ++i) {
    settings.setArrayIndex(i);
    const QString filter = settings.value(QStringLiteral("filter")).toString();
    const QString folder = settings.value(QStringLiteral("folder")).toString();
    if (!folder.isEmpty()) m_folders[filter] = folder;
  }
  settings.endArray();
}

void TFolderMemory::save(QSettings& settings) const {
  settings.remove(QStringLiteral("Folders"));
  settings.beginWriteArray(QStringLiteral("Folders"), static_cast<int>(m_folders.size()));
  int i = 0;
  for (const auto& [filter, folder] : m_folders) {
    settings.setArrayIndex(i++);
    settings.setValue(QStringLiteral("filter"), filter);
    settings.setValue(QStringLiteral("folder"), folder);
  }
  settings.endArray();
}

std::unique_ptr<QSettings> programSettings() {
  return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                     QStringLiteral("Statorium"), QStringLiteral("Statorium"));
}

TQtPrompter::TQtPrompter() {
  m_folders.load(*programSettings());
}

void TQtPrompter::chosen(const QString& filter, const QString& path) {
  if (path.isEmpty()) return;
  m_folders.chosen(filter, path);
  m_folders.save(*programSettings());
}

QString TQtPrompter::getOpenFileName(QWidget* parent, const TFileDialogOptions& options) {
  TFileDialogOptions o = options;
  o.directory = m_folders.startFolder(options);
  std::unique_ptr<QFileDialog> d(makeFileDialog(parent, o));
  d->setFileMode(QFileDialog::ExistingFile);
  d->setAcceptMode(QFileDialog::AcceptOpen);
  if (d->exec() != QDialog::Accepted || d->selectedFiles().isEmpty()) return {};
  chosen(options.filter, d->selectedFiles().first());
  return d->selectedFiles().first();
}

QStringList TQtPrompter::getOpenFileNames(QWidget* parent, const TFileDialogOptions& options) {
  TFileDialogOptions o = options;
  o.directory = m_folders.startFolder(options);
  std::unique_ptr<QFileDialog> d(makeFileDialog(parent, o));
  d->setFileMode(QFileDialog::ExistingFiles);
  d->setAcceptMode(QFileDialog::AcceptOpen);
  if (d->exec() != QDialog::Accepted) return {};
  if (!d->selectedFiles().isEmpty()) chosen(options.filter, d->selectedFiles().first());
  return d->selectedFiles();
}

QString TQtPrompter::getSaveFileName(QWidget* parent, const TFileDialogOptions& options) {
  TFileDialogOptions o = options;
  o.directory = m_folders.startFolder(options);
  std::unique_ptr<QFileDialog> d(makeFileDialog(parent, o));
  d->setFileMode(QFileDialog::AnyFile);
  d->setAcceptMode(QFileDialog::AcceptSave);
  // A name typed without an extension takes the one of the filter chosen, so that choosing
  // "CSV file (*.csv)" writes CSV.
  QFileDialog* dialog = d.get();
  QObject::connect(dialog, &QFileDialog::filterSelected, dialog, [dialog](const QString& filter) {
    static const QRegularExpression extension(QStringLiteral("\\*\\.(\\w+)"));
    const QRegularExpressionMatch m = extension.match(filter);
    if (m.hasMatch()) dialog->setDefaultSuffix(m.captured(1));
  });
  if (d->exec() != QDialog::Accepted || d->selectedFiles().isEmpty()) return {};
  chosen(options.filter, d->selectedFiles().first());
  return d->selectedFiles().first();
}

bool TQtPrompter::inputQuery(QWidget* parent, const QString& title, const QString& prompt,
                             QString& text) {
  endProgressDisplays();
  bool ok = false;
  const QString answer = QInputDialog::getText(parent, title, prompt, QLineEdit::Normal, text, &ok);
  if (ok) text = answer;
  return ok;
}

void TQtPrompter::showMessage(QWidget* parent, const QString& text) {
  endProgressDisplays();
  QMessageBox::information(parent, QApplication::applicationDisplayName(), text);
}

void TQtPrompter::showError(QWidget* parent, const QString& text) {
  endProgressDisplays();
  QMessageBox::critical(parent, QApplication::applicationDisplayName(), text);
}

void TQtPrompter::showInformation(QWidget* parent, const QString& caption, const QString& text) {
  endProgressDisplays();
  QMessageBox::information(parent, caption, text);
}

bool TQtPrompter::askYesNo(QWidget* parent, const QString& text) {
  endProgressDisplays();
  return QMessageBox::question(parent, QApplication::applicationDisplayName(), text,
                               QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

SaveAnswer TQtPrompter::askSave(QWidget* parent, const QString& text) {
  endProgressDisplays();
  const auto answer = QMessageBox::question(
      parent, QApplication::applicationDisplayName(), text,
      QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
  return answer == QMessageBox::Save      ? SaveAnswer::Save
         : answer == QMessageBox::Discard ? SaveAnswer::Discard
                                          : SaveAnswer::Cancel;
}

int TQtPrompter::execDialog(QDialog* dialog) {
  endProgressDisplays();
  return dialog->exec();
}

std::optional<int> TQtPrompter::chooseItem(QWidget* parent, const QString& title,
                                           const QString& caption, const QStringList& items,
                                           int initial) {
  endProgressDisplays();
  TChoiceDialog dialog(title, caption, items, parent);
  dialog.choose(initial);
  if (dialog.exec() != QDialog::Accepted || dialog.chosen() < 0) return std::nullopt;
  return dialog.chosen();
}

std::optional<std::vector<int>> TQtPrompter::chooseItems(QWidget* parent, const QString& title,
                                                         const QString& caption,
                                                         const QStringList& items,
                                                         const std::vector<int>& initial) {
  endProgressDisplays();
  TChoicesDialog dialog(title, caption, items, parent);
  dialog.check(initial);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.checked();
}

std::optional<QColor> TQtPrompter::chooseColor(QWidget* parent, const QColor& initial) {
  endProgressDisplays();
  const QColor c = QColorDialog::getColor(initial, parent);
  if (!c.isValid()) return std::nullopt;
  return c;
}

void TQtPrompter::openUrl(const QUrl& url) {
  QDesktopServices::openUrl(url);
}

std::unique_ptr<TProgress> TQtPrompter::startProgress(QWidget* parent, const QString& text,
                                                      int maximum) {
  return std::make_unique<TQtProgress>(parent, text, maximum);
}

QString readingText(const QString& fileName) {
  return QStringLiteral("Reading %1...").arg(QFileInfo(fileName).fileName());
}

TShareProgress::TShareProgress(TPrompter& prompter, QWidget* parent, const QString& text)
    : m_display(prompter.startProgress(parent, text, kSteps)) {
  m_progress = [this](double done) {
    if (!m_display) return true;
    const double steps = done * kSteps + 0.5;
    return m_display->setValue(steps < 0 ? 0 : steps > kSteps ? kSteps : static_cast<int>(steps));
  };
}

QString dataFileFilter() {
  return QStringLiteral(
      "Data files (*.txt *.csv *.sta EXP* NORM* WEIB* *.sav *.zsav *.por *.dta *.sas7bdat *.xpt "
      "*.xlsx *.xls *.ods);;Text files (*.txt);;CSV files (*.csv);;STA files (*.sta);;"
      "SPSS, Stata and SAS files (*.sav *.zsav *.por *.dta *.sas7bdat *.xpt);;"
      "Spreadsheets (*.xlsx *.xls *.ods);;Any files (*)");
}
