#pragma once
// The question which sheet of a workbook to read, asked through the prompter by every window
// that reads files: installed around a reading (statorium::ScopedSheetChooser), it is asked
// whenever the file is a workbook of several sheets.

#include <QString>
#include <cstddef>
#include <map>
#include <string>

#include "core/io/packagefiles.h"

class QWidget;
class TPrompter;
class TShareProgress;

/// The title of the question.
QString sheetQuestionTitle();

/// How the question lists a hidden sheet named `name`: "name (hidden)".
QString hiddenSheetItem(const QString& name);

/// Asks through `prompter` which sheet to read (sheetQuestionTitle(), the file's name as the
/// caption of the sheet names, hidden ones marked, the one the workbook opens on chosen at the
/// start); nothing when the user cancels, which cancels the reading.
/// `display`, when given, is closed first: the question is no part of the work in progress.
statorium::SheetChooser sheetQuestion(TPrompter& prompter, QWidget* parent,
                                      TShareProgress* display = nullptr);

/// The sheets a window's user chose, by file, for a window that reads its files again and again
/// (a check window reruns its check at every change of its list): each file's question is asked
/// once, and its answer taken again while the file still has a sheet of that name.
class TSheetMemory {
 public:
  /// Answers from memory, or else asks as sheetQuestion does and remembers the answer.
  statorium::SheetChooser chooser(TPrompter& prompter, QWidget* parent,
                                  TShareProgress* display = nullptr);
  /// Forgets every answer.
  void clear() { m_chosen.clear(); }

 private:
  std::map<std::string, std::string> m_chosen;  // file name -> sheet name
};
