// The groups of one table as entries of a similarity check's list: opened through the group
// questions, kept by the window, read by the runs in place of files.

#include <QFileInfo>
#include <QListWidget>
#include <QSignalBlocker>

#include "checks/boxplotpage.h"
#include "checks/checkwidgets.h"
#include "checks/checkwindow.h"
#include "core/base/errors.h"
#include "core/session/checkseries.h"
#include "core/session/report.h"
#include "core/stats/ndsimilarity.h"
#include "widgets/groupquestion.h"
#include "widgets/prompter.h"
#include "widgets/readnotes.h"

void TSeriesCheckWindow::OpenGroupsClick() {
  guarded([this] {
    TFileDialogOptions o;
    o.title = groupQuestionTitle();
    o.filter = dataFileFilter();
    const QString path = m_prompter.getOpenFileName(this, o);
    if (path.isEmpty()) return;
    statorium::TGroupTable table;
    try {
      table = readTableForGroups(m_prompter, this, path, &m_sheets);
    } catch (const statorium::Cancelled&) {
      return;  // the reading stopped, or its sheet was not chosen: nothing changes
    }
    const std::optional<TGroupAnswer> answer =
        askGroupColumns(m_prompter, this, table, groupsOfObjects());
    if (!answer) return;
    statorium::TGrouping grouping =
        statorium::splitByGroups(table, answer->column, answer->measured);
    if (groupsTaken() == 2 && grouping.groups.size() > 2) {
      // The two chosen come in the order chosen.
      if (!askTwoGroups(m_prompter, this, grouping)) return;
    } else {
      const std::optional<bool> sorted = askGroupsSorted(m_prompter, this, grouping);
      if (!sorted) return;
      if (*sorted) {
        statorium::TGroupChoice choice;
        choice.sorted = true;
        grouping = statorium::splitByGroups(table, answer->column, answer->measured, choice);
      }
    }

    // The groups take the place of the entries checked before, so that the check shows them.
    std::vector<QListWidgetItem*> wereChecked;
    const int before = data->count();
    const size_t groupsBefore = m_groups.size();
    {
      const QSignalBlocker block(data);
      for (int i = 0; i < data->count(); ++i)
        if (data->item(i)->checkState() == Qt::Checked) {
          wereChecked.push_back(data->item(i));
          data->item(i)->setCheckState(Qt::Unchecked);
        }
      const QString source = QString::fromStdString(" (" + grouping.column + " of ") +
                             QFileInfo(path).fileName() + QStringLiteral(")");
      // What the batch program takes to read the same groups: the column by its name (or its
      // number, "#N", for one the file does not name), each property by its name or number.
      GroupSource from{path.toStdString(), grouping.column, {}};
      if (!from.column.empty() && from.column[0] == '#') from.column.erase(0, 1);
      for (int m : answer->measured) {
        const std::string name = table.numeric.propName(m);
        from.properties.push_back(name.empty() ? std::to_string(m + 1) : name);
      }
      for (statorium::TGroup& g : grouping.groups) {
        m_groupSources.push_back(from);
        auto* item = new QListWidgetItem(QString::fromStdString(g.name) + source, data);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
        m_groups.push_back(std::move(g.object));
        item->setData(Qt::UserRole, static_cast<int>(m_groups.size()));
      }
    }
    showReadNotes(m_prompter, this, grouping.notes);
    rerunAfter([this, before, groupsBefore, wereChecked] {
      const QSignalBlocker block(data);
      while (data->count() > before) delete data->takeItem(data->count() - 1);
      m_groups.resize(groupsBefore);
      m_groupSources.resize(groupsBefore);
      for (QListWidgetItem* item : wereChecked) item->setCheckState(Qt::Checked);
    });
  });
}

const statorium::TStatsObject* TSeriesCheckWindow::checkedGroup(std::size_t i) const {
  for (int row = 0; row < data->count(); ++row) {
    const QListWidgetItem* item = data->item(row);
    if (item->checkState() != Qt::Checked) continue;
    if (i-- > 0) continue;
    const int group = item->data(Qt::UserRole).toInt();
    return group > 0 ? &m_groups[static_cast<size_t>(group - 1)] : nullptr;
  }
  return nullptr;
}

std::optional<statorium::TValues> TSeriesCheckWindow::readCheckedSeries(
    std::size_t i, const statorium::Progress& progress, statorium::ReadNotes* notes,
    std::string* failure) const {
  const statorium::TStatsObject* group = checkedGroup(i);
  if (!group) return statorium::readCheckSeries(checkedPaths(data)[i], progress, notes, failure);
  try {
    statorium::requireComparableSeries(group->Prop(0), group->name);
  } catch (const statorium::Error& e) {
    if (failure) *failure = e.what();
    return std::nullopt;
  }
  return group->Prop(0);
}

TSeriesCheckWindow::CheckedSource TSeriesCheckWindow::checkedSource(std::size_t count,
                                                                  GroupsCommand* by) const {
  const std::size_t checked = checkedPaths(data).size();
  if (count == 0 || count > checked) count = checked;
  std::size_t groups = 0;
  const GroupSource* first = nullptr;
  for (std::size_t i = 0; i < count; ++i) {
    const statorium::TStatsObject* group = checkedGroup(i);
    if (!group) continue;
    const GroupSource& from = m_groupSources[static_cast<std::size_t>(group - m_groups.data())];
    if (first && (from.file != first->file || from.column != first->column ||
                  from.properties != first->properties))
      return CheckedSource::Mixed;
    first = &from;
    ++groups;
    if (by) by->groups.push_back(group->name);
  }
  if (groups == 0) return CheckedSource::Files;
  if (groups < count) return CheckedSource::Mixed;
  if (by) {
    by->file = first->file;
    by->column = first->column;
    by->properties = first->properties;
  }
  return CheckedSource::Groups;
}

std::string TSeriesCheckWindow::checkedCommand(
    std::size_t count, const std::function<std::vector<std::string>()>& files,
    const std::string& command, const std::vector<std::string>& options) const {
  GroupsCommand by;
  switch (checkedSource(count, &by)) {
    case CheckedSource::Files:
      return statorium::cliCommandLine(files());
    case CheckedSource::Mixed:
      return statorium::notRepeatable(
          "the checked series are groups of a table together with other files or groups, which "
          "no one command reads");
    case CheckedSource::Groups:
      break;
  }
  // --groups and --properties are lists separated by commas: a name holding one cannot be given.
  for (const std::vector<std::string>* names : {&by.groups, &by.properties})
    for (const std::string& name : *names)
      if (name.find(',') != std::string::npos)
        return statorium::notRepeatable("the name \"" + name +
                                        "\" holds a comma, which the command's lists cannot give");
  std::vector<std::string> arguments = {command, by.file, "--by", by.column};
  if (by.properties.size() == 1 && !groupsOfObjects()) {
    arguments.insert(arguments.end(), {"--property", by.properties[0]});
  } else {
    std::string list;
    for (const std::string& p : by.properties) list += (list.empty() ? "" : ",") + p;
    arguments.insert(arguments.end(), {"--properties", list});
  }
  std::string groups;
  for (const std::string& g : by.groups) groups += (groups.empty() ? "" : ",") + g;
  arguments.insert(arguments.end(), {"--groups", groups});
  arguments.insert(arguments.end(), options.begin(), options.end());
  return statorium::cliCommandLine(arguments);
}

std::string TSeriesCheckWindow::checkedSeriesName(std::size_t i) const {
  const statorium::TStatsObject* group = checkedGroup(i);
  return group ? group->name : boxName(checkedPaths(data)[i]);
}

statorium::TValues TSeriesCheckWindow::loadCheckedSeries(std::size_t i,
                                                         const statorium::Progress& progress,
                                                         statorium::ReadNotes* notes) const {
  const statorium::TStatsObject* group = checkedGroup(i);
  if (!group) return statorium::loadCheckSeries(checkedPaths(data)[i], progress, notes);
  statorium::requireComparableSeries(group->Prop(0), group->name);
  return group->Prop(0);
}

std::optional<statorium::TStatsObject> TSeriesCheckWindow::readCheckedObject(
    std::size_t i, const statorium::Progress& progress, statorium::ReadNotes* notes,
    std::string* failure) const {
  const statorium::TStatsObject* group = checkedGroup(i);
  if (!group) return statorium::readNCheckObject(checkedPaths(data)[i], progress, notes, failure);
  return *group;
}
