#pragma once
// TSeriesCheckWindow: what the similarity check windows have in common. On the left the list
// of chosen files with check marks, and on a page beside it the box plots of the series; on the
// right, at a fixed width, the "Options" group with "Select series" and "Clear list", then the
// result memos each window adds. Every change of a check mark reruns the check, under a
// progress display with a Cancel button.

#include <QDialog>
#include <QStringList>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/base/progress.h"
#include "core/io/packagefiles.h"
#include "core/model/statsobject.h"
#include "core/model/values.h"
#include "widgets/sheetquestion.h"

class QListWidget;
class TChartView;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;
class TPrompter;
class TShareProgress;

/// The progress of one run of a check over the checked files: reading the files takes the first
/// kReadShare of the display, an equal part each, and the check itself the rest. A run over no
/// file is short: it shows nothing and cannot be stopped. Every report may throw
/// statorium::Cancelled when the user asks to stop. While it lives, a workbook of several sheets
/// read asks which sheet to read, once per file for the answers `sheets` remembers; a cancel of
/// that question throws statorium::Cancelled as well.
class TCheckProgress {
 public:
  static constexpr double kReadShare = 0.8;

  TCheckProgress(TPrompter& prompter, QWidget* parent, std::size_t files,
                 TSheetMemory* sheets = nullptr);
  TCheckProgress(const TCheckProgress&) = delete;
  TCheckProgress& operator=(const TCheckProgress&) = delete;
  ~TCheckProgress();

  /// Reports the start of reading file `i` (from 0) and returns what its reader reports to.
  statorium::Progress file(std::size_t i) const;
  /// Reports the files read; the check is computed next, and may report its own progress to
  /// what this returns (the rest of the display).
  statorium::Progress computing() const;
  /// Reports the check computed, before its lines are shown: the last point to stop at.
  void done() const;
  /// Ends the display before the window shows what the run found, so that it covers no
  /// message; the run cannot be stopped afterwards.
  void end() const;

 private:
  std::unique_ptr<TShareProgress> m_display;
  statorium::Progress m_progress;
  std::size_t m_files;
  std::optional<statorium::ScopedSheetChooser> m_sheetChooser;
};

class TSeriesCheckWindow : public QDialog {
  Q_OBJECT
 public:
  /// Reruns the check from the checked files and refills the memos. The files are read and the
  /// check computed before any memo changes, so that a cancel (statorium::Cancelled) leaves the
  /// memos as they were.
  virtual void goCheckClick() = 0;
  /// Appends the files the user chooses, unchecked; the check is not rerun.
  void SelectClick();
  /// Empties the list and reruns the check.
  void ClearListClick();
  /// Appends files dropped on the window, unchecked, as "Select series" does.
  void FilesDropped(const QStringList& files);
  /// "Open by groups": asks for a table, its grouping column and its measured property (the
  /// properties for statobjects), and appends each group as an entry named after it,
  /// checked in place of the entries checked before; then reruns the check. A cancelled
  /// question, or rerun, leaves the list as it was.
  void OpenGroupsClick();

 protected:
  TSeriesCheckWindow(TPrompter& prompter, QWidget* parent, const char* objectName);

  /// Adds a captioned result memo named `name` below the others in the right column, with
  /// Copy and Export.
  QPlainTextEdit* addResultMemo(const QString& caption, const char* name, int stretch);
  /// The layout of the "Options" group, below its two buttons.
  QVBoxLayout* optionsLayout() const { return m_optionsLayout; }
  /// Runs a handler as an event handler: an error becomes one error box.
  void guarded(const std::function<void()>& handler);
  /// Reruns the check as an event handler after a change the user made; when the user cancels
  /// the rerun, `undo` takes the change back, so that the window shows what it showed before.
  void rerunAfter(const std::function<void()>& undo);

  /// The groups of a table one run takes: 2 for a check of two series (which asks which two of
  /// more), 0 for all of them.
  virtual std::size_t groupsTaken() const { return 0; }
  /// Whether a group is a statobject of the properties chosen (the check of multi-dimensional
  /// samples) rather than a series of one measured property.
  virtual bool groupsOfObjects() const { return false; }

  /// The series of checked entry `i` (from 0, top to bottom among the checked ones): a group's
  /// own values, or the file's as statorium::readCheckSeries reads it; nothing, with the reason
  /// in `failure`, for a file that cannot be read or a series without spread.
  std::optional<statorium::TValues> readCheckedSeries(std::size_t i,
                                                      const statorium::Progress& progress,
                                                      statorium::ReadNotes* notes,
                                                      std::string* failure) const;
  /// The name of checked entry `i` on the box plots: a group's own name, or the file's name.
  std::string checkedSeriesName(std::size_t i) const;
  /// What the batch program needs to repeat a run on groups of one table: the table, its grouping
  /// column, the measured properties and the groups, as --by, --property(ies) and --groups give
  /// them.
  struct GroupsCommand {
    std::string file, column;
    std::vector<std::string> properties, groups;
  };
  /// Where the first `count` checked entries (all when 0) come from: files only, groups of one
  /// table read with one grouping and one measured choice (`by` then says which), or a mix that
  /// no one command of the batch program reads.
  enum class CheckedSource { Files, Groups, Mixed };
  CheckedSource checkedSource(std::size_t count, GroupsCommand* by) const;
  /// The report's command for the first `count` checked entries (all when 0): `files` made of
  /// the checked files, or `command` FILE --by ... of their groups (`options` after them), or
  /// the sentence that it cannot be repeated.
  std::string checkedCommand(std::size_t count,
                             const std::function<std::vector<std::string>()>& files,
                             const std::string& command,
                             const std::vector<std::string>& options) const;
  /// readCheckedSeries that fails as statorium::loadCheckSeries does.
  statorium::TValues loadCheckedSeries(std::size_t i, const statorium::Progress& progress,
                                       statorium::ReadNotes* notes) const;
  /// The statobject of checked entry `i`: a group's own, or the file's as
  /// statorium::readNCheckObject reads it.
  std::optional<statorium::TStatsObject> readCheckedObject(std::size_t i,
                                                           const statorium::Progress& progress,
                                                           statorium::ReadNotes* notes,
                                                           std::string* failure) const;

  TPrompter& m_prompter;
  QListWidget* data;
  /// The box plots of the series last compared, on the page beside the list.
  TChartView* chBoxPlots;
  /// The sheets chosen of the workbooks in the list, asked once each until the list is cleared.
  TSheetMemory m_sheets;

 private:
  QPushButton* Select;
  QPushButton* ClearList;
  QPushButton* OpenGroups;
  /// The groups in the list, by the number their entries keep (Qt::UserRole, from 1).
  std::vector<statorium::TStatsObject> m_groups;
  /// Where each group of m_groups comes from, by the same number.
  struct GroupSource {
    std::string file, column;
    std::vector<std::string> properties;
  };
  std::vector<GroupSource> m_groupSources;

  /// The group of checked entry `i`; null for a file.
  const statorium::TStatsObject* checkedGroup(std::size_t i) const;
  QVBoxLayout* m_optionsLayout;
  QVBoxLayout* m_right;
};
