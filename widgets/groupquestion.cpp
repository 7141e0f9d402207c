#include "widgets/groupquestion.h"

#include <QFileInfo>
#include <QStringList>
#include <optional>

#include "core/base/errors.h"
#include "widgets/prompter.h"
#include "widgets/sheetquestion.h"

QString groupQuestionTitle() {
  return QStringLiteral("Open by groups");
}

statorium::TGroupTable readTableForGroups(TPrompter& prompter, QWidget* parent, const QString& path,
                                          TSheetMemory* sheets) {
  TShareProgress display(prompter, parent, readingText(QFileInfo(path).fileName()));
  const statorium::ScopedSheetChooser chooser(sheets ? sheets->chooser(prompter, parent, &display)
                                                     : sheetQuestion(prompter, parent, &display));
  return statorium::readGroupTable(path.toStdString(), display.progress());
}

std::optional<TGroupAnswer> askGroupColumns(TPrompter& prompter, QWidget* parent,
                                            const statorium::TGroupTable& table,
                                            bool severalProperties) {
  QStringList columns;
  for (const std::string& name : statorium::groupColumnNames(table))
    columns << QString::fromStdString(name);
  // A column of names or codes written as text is the likely grouping column.
  int initial = 0;
  for (int j = static_cast<int>(table.table.columns.size()) - 1; j >= 0; --j) {
    bool numbers = false;
    for (int c : table.columnOfProperty) numbers = numbers || c == j;
    if (!numbers) initial = j;
  }
  const std::optional<int> column = prompter.chooseItem(
      parent, groupQuestionTitle(), QStringLiteral("Grouping column"), columns, initial);
  if (!column) return std::nullopt;
  TGroupAnswer answer;
  answer.column = *column;
  std::vector<int> others;
  QStringList names;
  for (int p = 0; p < table.numeric.propCount(); ++p) {
    if (table.columnOfProperty[static_cast<size_t>(p)] == *column) continue;
    others.push_back(p);
    names << columns[table.columnOfProperty[static_cast<size_t>(p)]];
  }
  if (others.empty())
    throw statorium::Error("The file \"" + table.fileName +
                           "\" has no property to measure besides its grouping column.");
  if (severalProperties) {
    // Every property at the start, as a file of the group's own would be read.
    std::vector<int> all(others.size());
    for (size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int>(i);
    const std::optional<std::vector<int>> measured = prompter.chooseItems(
        parent, groupQuestionTitle(), QStringLiteral("Measured properties"), names, all);
    if (!measured || measured->empty()) return std::nullopt;
    for (int i : *measured) answer.measured.push_back(others[static_cast<size_t>(i)]);
    return answer;
  }
  const std::optional<int> measured = prompter.chooseItem(
      parent, groupQuestionTitle(), QStringLiteral("Measured property"), names, 0);
  if (!measured) return std::nullopt;
  answer.measured = {others[static_cast<size_t>(*measured)]};
  return answer;
}

std::optional<bool> askGroupsSorted(TPrompter& prompter, QWidget* parent,
                                    const statorium::TGrouping& grouping) {
  if (grouping.groups.size() < 2) return false;
  const std::optional<int> order = prompter.chooseItem(
      parent, groupQuestionTitle(), QStringLiteral("Order of the groups"),
      {QStringLiteral("As the rows show them"), QStringLiteral("Sorted")}, 0);
  if (!order) return std::nullopt;
  return *order == 1;
}

bool askTwoGroups(TPrompter& prompter, QWidget* parent, statorium::TGrouping& grouping) {
  if (grouping.groups.size() <= 2) return true;
  QStringList names;
  for (const statorium::TGroup& g : grouping.groups) names << QString::fromStdString(g.name);
  const std::optional<int> first =
      prompter.chooseItem(parent, groupQuestionTitle(), QStringLiteral("First group"), names, 0);
  if (!first) return false;
  QStringList rest = names;
  rest.removeAt(*first);
  const std::optional<int> second =
      prompter.chooseItem(parent, groupQuestionTitle(), QStringLiteral("Second group"), rest, 0);
  if (!second) return false;
  const size_t a = static_cast<size_t>(*first);
  const size_t b = static_cast<size_t>(*second >= *first ? *second + 1 : *second);
  std::vector<statorium::TGroup> two = {std::move(grouping.groups[a]),
                                        std::move(grouping.groups[b])};
  grouping.groups = std::move(two);
  return true;
}
