#pragma once
// A scripted TPrompter for offscreen GUI tests: answers come from queues the test fills, and
// every question asked is recorded. A question with no scripted answer is recorded in
// `unexpected` and answered as if cancelled.

#include <QDialog>
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "widgets/prompter.h"

class TFakePrompter : public TPrompter {
 public:
  /// Runs while a window is shown modally; returns its result (Accepted or Rejected).
  using DialogScript = std::function<int(QDialog*)>;

  std::deque<QString> openFileAnswers;  // "" answers as a cancel
  std::deque<QStringList> openFilesAnswers;
  std::deque<QString> saveFileAnswers;
  std::deque<std::optional<QString>> inputAnswers;  // nullopt answers as a cancel
  std::deque<DialogScript> dialogScripts;
  std::deque<std::optional<QColor>> colorAnswers;
  std::deque<std::optional<int>> choiceAnswers;  // nullopt answers as a cancel
  /// Answers of the questions of several items; nullopt answers as a cancel.
  std::deque<std::optional<std::vector<int>>> choicesAnswers;
  std::deque<bool> yesNoAnswers;                 // an unscripted question is answered No
  std::deque<SaveAnswer> saveAnswers;            // an unscripted question is answered Cancel

  QStringList messages;   // plain and information messages
  QStringList captions;   // the caption of each information message
  QStringList questions;  // every yes/no question asked
  QStringList saveQuestions;  // every question whether to save changes
  QStringList errors;
  QStringList unexpected;
  QList<TFileDialogOptions> fileDialogs;  // options of every file dialog asked
  /// The folder each file dialog started in, as the real prompter chooses it: the folders of
  /// the files answered are remembered by filter.
  QStringList foldersOffered;
  TFolderMemory folders;
  QStringList inputPrompts;               // "title|prompt|initial text" of every input query
  QStringList choicesAsked;               // "title|caption|item;item;..." of every choice asked
  QList<int> choiceInitials;              // the item each choice asked had chosen at its start
  QStringList dialogsShown;               // objectName of every window shown modally
  QList<QUrl> urlsOpened;
  /// Progress displays: "text|maximum" of each started, and every value reported.
  QStringList progressShown;
  QList<int> progressValues;
  /// The progress answers "cancel" once a value reaches this.
  std::optional<int> cancelProgressAt;
  /// Runs while an error box is shown, after the error is recorded: what a real box does to the
  /// window behind it (taking the focus from an edit, for one).
  std::function<void()> whileErrorShown;
  /// The progress displays not yet ended.
  int progressOpen = 0;
  /// Every message, error, question or choice asked while a progress display was open: the
  /// display would cover it.
  QStringList askedUnderProgress;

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
  /// Recorded in choicesAsked as chooseItem is, the initial items' list not.
  std::optional<std::vector<int>> chooseItems(QWidget* parent, const QString& title,
                                              const QString& caption, const QStringList& items,
                                              const std::vector<int>& initial) override;
  std::optional<QColor> chooseColor(QWidget* parent, const QColor& initial) override;
  void openUrl(const QUrl& url) override;
  std::unique_ptr<TProgress> startProgress(QWidget* parent, const QString& text,
                                           int maximum) override;
};
