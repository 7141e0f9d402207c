#pragma once
// TPrompter: every question a window asks the user goes through this one interface, so that
// the tests can answer with a scripted fake and every window runs offscreen without a person.

#include <QColor>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "core/base/progress.h"

class QDialog;
class QSettings;
class QWidget;

/// What a file dialog shows. The filter uses the toolkit's form:
/// "Data files (*.txt);;Any files (*.*)".
struct TFileDialogOptions {
  QString title;
  QString filter;
  QString directory = QStringLiteral(".");
  QString defaultSuffix;  // without the dot, e.g. "txt"
  QString fileName;       // preset name
};

/// The folder each kind of file dialog was last used in, so that the next dialog of that kind
/// starts there. The kind is the dialog's filter: every dialog that opens data files shares one,
/// the statobjects' saves another, and so on.
class TFolderMemory {
 public:
  /// The folder a dialog with `options` starts in: the caller's own folder when it named one,
  /// else (no folder, or the default ".") the folder last used with its filter while that still
  /// exists, else ".".
  QString startFolder(const TFileDialogOptions& options) const;
  /// Notes the folder of `path`, the file just chosen in a dialog with `filter`; an empty path
  /// (a cancel) notes nothing.
  void chosen(const QString& filter, const QString& path);
  /// Reads the folders kept in `settings` (group "Folders"), adding to those noted.
  void load(QSettings& settings);
  /// Keeps the folders in `settings` (group "Folders").
  void save(QSettings& settings) const;

 private:
  std::map<QString, QString> m_folders;  // filter -> folder
};

/// The answer to the question whether to save changes before they are lost.
enum class SaveAnswer { Save, Discard, Cancel };

/// The filter of the dialogs that open data files: first every file the program reads (text,
/// CSV and statobject files, the generated series, named EXP1, NORM1, WEIB1, ..., the data files
/// of SPSS, Stata and SAS, and spreadsheets), then each kind alone and any file.
QString dataFileFilter();

/// The progress of a long computation, shown once it has run for about a second.
class TProgress {
 public:
  virtual ~TProgress() = default;
  /// Reports `value` steps of the maximum done; false once the user has asked to cancel.
  virtual bool setValue(int value) = 0;
};

class TPrompter {
 public:
  virtual ~TPrompter() = default;

  /// An existing file to open; empty when cancelled.
  virtual QString getOpenFileName(QWidget* parent, const TFileDialogOptions& options) = 0;
  /// Several existing files to open; empty when cancelled.
  virtual QStringList getOpenFileNames(QWidget* parent, const TFileDialogOptions& options) = 0;
  /// A file to save to; empty when cancelled.
  virtual QString getSaveFileName(QWidget* parent, const TFileDialogOptions& options) = 0;
  /// A line of text; `text` holds the initial text and receives the answer. False on cancel.
  virtual bool inputQuery(QWidget* parent, const QString& title, const QString& prompt,
                          QString& text) = 0;
  /// A plain message box with an OK button.
  virtual void showMessage(QWidget* parent, const QString& text) = 0;
  /// An error box with an OK button.
  virtual void showError(QWidget* parent, const QString& text) = 0;
  /// A message box with an information icon, its own caption and an OK button.
  virtual void showInformation(QWidget* parent, const QString& caption, const QString& text) = 0;
  /// A question answered with Yes or No; true for Yes.
  virtual bool askYesNo(QWidget* parent, const QString& text) = 0;
  /// Whether to save changes before they are lost: Save, Discard or Cancel (Cancel also when
  /// the box is closed).
  virtual SaveAnswer askSave(QWidget* parent, const QString& text) = 0;
  /// Shows a window modally and returns its result (QDialog::Accepted or Rejected).
  virtual int execDialog(QDialog* dialog) = 0;
  /// One of several named items, asked in the style of the property selection: a dialog titled
  /// `title` whose group `caption` lists `items`, item `initial` chosen at the start. The chosen
  /// item (from 0); nothing when cancelled.
  virtual std::optional<int> chooseItem(QWidget* parent, const QString& title,
                                        const QString& caption, const QStringList& items,
                                        int initial) = 0;
  /// Several of named items, asked in the same style with check boxes: the items `initial`
  /// checked at the start. The checked items (from 0, ascending, one at least); nothing when
  /// cancelled.
  virtual std::optional<std::vector<int>> chooseItems(QWidget* parent, const QString& title,
                                                      const QString& caption,
                                                      const QStringList& items,
                                                      const std::vector<int>& initial) = 0;
  /// A colour; nothing when cancelled.
  virtual std::optional<QColor> chooseColor(QWidget* parent, const QColor& initial) = 0;
  /// Asks the desktop to open a web address in the user's browser.
  virtual void openUrl(const QUrl& url) = 0;
  /// Starts showing the progress of a computation of `maximum` steps with a Cancel button;
  /// the display ends when the returned object is destroyed.
  virtual std::unique_ptr<TProgress> startProgress(QWidget* parent, const QString& text,
                                                   int maximum) = 0;
};

/// The real dialogs of the toolkit. Whatever it asks first ends every progress display alive,
/// for good (the work goes on without one), so that no display covers the question or takes
/// its keys. Its file dialogs start in the folder last used for their kind of file, kept
/// between runs in the program's settings (programSettings()).
class TQtPrompter : public TPrompter {
 public:
  TQtPrompter();
  QString getOpenFileName(QWidget* parent, const TFileDialogOptions& options) override;
  QStringList getOpenFileNames(QWidget* parent, const TFileDialogOptions& options) override;
  QString getSaveFileName(QWidget* parent, const TFileDialogOptions& options) override;
  bool inputQuery(QWidget* parent, const QString& title, const QString& prompt,
                  QString& text) override;
  void showMessage(QWidget* parent, const QString& text) override;
  void showError(QWidget* parent, const QString& text) override;
  void showInformation(QWidget* parent, const QString& caption, const QString& text) override;
  bool askYesNo(QWidget* parent, const QString& text) override;
  SaveAnswer askSave(QWidget* parent, const QString& text) override;
  int execDialog(QDialog* dialog) override;
  std::optional<int> chooseItem(QWidget* parent, const QString& title, const QString& caption,
                                const QStringList& items, int initial) override;
  std::optional<std::vector<int>> chooseItems(QWidget* parent, const QString& title,
                                              const QString& caption, const QStringList& items,
                                              const std::vector<int>& initial) override;
  std::optional<QColor> chooseColor(QWidget* parent, const QColor& initial) override;
  void openUrl(const QUrl& url) override;
  std::unique_ptr<TProgress> startProgress(QWidget* parent, const QString& text,
                                           int maximum) override;

 private:
  /// Notes the folder of the file chosen and keeps it in the settings.
  void chosen(const QString& filter, const QString& path);

  TFolderMemory m_folders;
};

/// The program's settings, kept between runs (the recent files, the folders of the file
/// dialogs): the user's "Statorium/Statorium" settings in the INI format, so that a test can
/// move them to a scratch folder with QSettings::setPath.
std::unique_ptr<QSettings> programSettings();

/// The text of a progress display while a file is read: "Reading <file name>...".
QString readingText(const QString& fileName);

/// A progress display for the core's computations, which report the share of their work done
/// (core/base/progress.h): the display counts kSteps steps, shown as the prompter shows progress.
class TShareProgress {
 public:
  static constexpr int kSteps = 100;

  TShareProgress(TPrompter& prompter, QWidget* parent, const QString& text);
  TShareProgress(const TShareProgress&) = delete;
  TShareProgress& operator=(const TShareProgress&) = delete;

  /// What the core reports to: a share d sets the display to d * kSteps, and the answer is false
  /// once the user has asked to cancel. After close() it shows nothing and never cancels.
  const statorium::Progress& progress() const { return m_progress; }
  /// Ends the display, before the window asks the user something in the middle of the work.
  void close() { m_display.reset(); }

 private:
  std::unique_ptr<TProgress> m_display;
  statorium::Progress m_progress;
};
