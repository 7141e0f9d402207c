#pragma once
// A similarity check window on its own, with what its tests read and do: the memos and their
// hints, the list of files, files chosen through "Select" and the check marks.

#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QString>
#include <QStringList>

#include "tests/support/windowfixture.h"

template <class Window>
struct TCheckWindowFixture : TWindowFixture<Window> {
  QPlainTextEdit* memoEdit(const char* name) {
    return this->window->template findChild<QPlainTextEdit*>(name);
  }
  QString memo(const char* name) { return memoEdit(name)->toPlainText(); }
  QString hint(const char* name) { return memoEdit(name)->toolTip(); }
  QListWidget* list() { return this->window->template findChild<QListWidget*>("data"); }

  /// "Select", with `files` as the answer of its file dialog.
  void select(const QStringList& files) {
    this->prompter->openFilesAnswers.push_back(files);
    this->window->template findChild<QPushButton*>("Select")->click();
  }
  void check(int row) { list()->item(row)->setCheckState(Qt::Checked); }

  /// A text file in the scratch folder.
  QString file(const char* name, const char* content) {
    return QString::fromStdString(this->dir->write(name, content));
  }
};
