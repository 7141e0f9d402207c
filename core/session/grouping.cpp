/*
 * Groups the rows of one table by a column's values. readGroupTable keeps the table with its text
 * cells beside a statobject of the number columns, and columnOfProperty links the two.
 * groupColumnOf and measuredPropertyOf turn the user's names into positions, and splitByGroups
 * takes those positions. splitByGroups steps one CellWalk per column through the rows together,
 * keeps only complete rows, and gathers them into groups keyed by name. It then orders or picks
 * the groups and builds one statobject per group. groupsLine and splitNameList write and read the
 * group names.
 */
#include "core/session/grouping.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <unordered_map>

#include "core/base/errors.h"
#include "core/base/numtext.h"
#include "core/io/fileformat.h"
#include "core/io/packagefiles.h"
#include "core/model/values.h"

namespace statorium {

namespace {

// The name a message gives column `j`: its name, or "#N" when the file names none.
std::string columnName(const TGroupTable& t, size_t j) {
  const std::string& name = t.table.columns[j].name;
  if (!name.empty()) return name;
  // j counts from 0, so the third column, j = 2, gives "#3".
  std::string numbered = "#";
  numbered += std::to_string(j + 1);
  return numbered;
}

// One cell of a column, row by row: a number, a text, or nothing (missing).
struct Cell {
  // A cell starts out missing, so any cell that next does not fill in, such as one past the
  // column's end, reads as missing.
  bool missing = true;
  bool number = false;
  long double value = 0;
  // Points into the walked texts vector, so it is valid only while the table lives.
  const std::string* text = nullptr;
};

// Walks the cells of a column in row order, from its numbers, its missing rows (ascending) and
// the texts of those of them that hold text. Rows past the column's end are missing.
class CellWalk {
 public:
  // The walk holds references, so its vectors must outlive it. next must be called once per row,
  // in ascending order, because its three cursors only move forward.
  CellWalk(const std::vector<long double>& values, const std::vector<int32_t>& missingRows,
           const std::vector<std::pair<int32_t, std::string>>* texts)
      : m_values(values), m_missing(missingRows), m_texts(texts) {}

  Cell next(int32_t row) {
    Cell cell;
    // Missing rows use up no value, since the numbers hold only present rows. For values {5, 7}
    // and missing {1}, rows 0 to 3 give 5, missing, 7, missing.
    if (m_m < m_missing.size() && m_missing[m_m] == row) {
      ++m_m;
      while (m_texts && m_t < m_texts->size() && (*m_texts)[m_t].first < row) ++m_t;
      if (m_texts && m_t < m_texts->size() && (*m_texts)[m_t].first == row) {
        cell.missing = false;
        cell.text = &(*m_texts)[m_t].second;
      }
      return cell;
    }
    if (m_v < m_values.size()) {
      cell.missing = false;
      cell.number = true;
      cell.value = m_values[m_v++];
    }
    return cell;
  }

 private:
  const std::vector<long double>& m_values;
  const std::vector<int32_t>& m_missing;
  const std::vector<std::pair<int32_t, std::string>>* m_texts;
  size_t m_v = 0, m_m = 0, m_t = 0;
};

// A group while the rows are read.
struct Found {
  std::string name;
  bool number = false;
  long double value = 0;
  std::vector<std::vector<long double>> values;  // by measured property
};

}  // namespace

TGroupTable readGroupTable(const std::string& fileName, const Progress& progress) {
  TGroupTable t;
  t.fileName = fileName;
  if (formatOfFile(fileName) == FileFormat::Statobject) {
    t.numeric.readStaObject(fileName, progress);
    // The statobject's properties may differ in count. The table takes the largest, and shorter
    // properties read as missing past their end.
    long long rows = 0;
    for (int p = 0; p < t.numeric.propCount(); ++p) {
      TDataColumn column;
      column.name = t.numeric.propName(p);
      t.table.columns.push_back(std::move(column));
      t.columnOfProperty.push_back(p);
      rows = std::max<long long>(rows, t.numeric.Prop(p).count());
    }
    t.table.rows = rows;
    return t;
  }
  if (!isObjectFile(fileName))
    throw Error("The file \"" + fileName + "\" is no table: it has no column to group by.");
  {
    // Text cells are kept only while this scope lasts, which covers just this reading.
    const ScopedTextCells texts;
    t.table = readTableFile(fileName, progress);
  }
  // Property p is the p-th column that holds numbers. Columns of texts alone get no property.
  for (size_t j = 0; j < t.table.columns.size(); ++j)
    if (!t.table.columns[j].values.empty()) t.columnOfProperty.push_back(static_cast<int>(j));
  t.numeric.takeTable(t.table, fileName);
  return t;
}

std::vector<std::string> groupColumnNames(const TGroupTable& t) {
  std::vector<std::string> names;
  for (size_t j = 0; j < t.table.columns.size(); ++j) names.push_back(columnName(t, j));
  return names;
}

int groupColumnOf(const TGroupTable& t, const std::string& column) {
  for (size_t j = 0; j < t.table.columns.size(); ++j)
    if (!column.empty() && t.table.columns[j].name == column) return static_cast<int>(j);
  // Fewer than ten digits keeps stoll in range. For example, "3" in a table of five columns gives
  // 2, while "0" or a number past the count falls through to the error.
  if (!column.empty() && column.size() < 10 &&
      column.find_first_not_of("0123456789") == std::string::npos) {
    const long long n = std::stoll(column);
    if (n >= 1 && n <= static_cast<long long>(t.table.columns.size()))
      return static_cast<int>(n - 1);
  }
  throw MissingProperty("The file \"" + t.fileName + "\" has no column \"" + column +
                        "\" to group by.");
}

int measuredPropertyOf(const TGroupTable& t, const PropertySource& source) {
  // A negative number means no property and skips propertyOf. The message counts from 1 or gives
  // the name.
  const int index = source.number < 0 ? -1 : propertyOf(t.numeric, source);
  if (index < 0)
    throw missingProperty(t.fileName,
                          source.name.empty() ? std::to_string(source.number + 1) : source.name);
  return index;
}

TGrouping splitByGroups(const TGroupTable& t, int column, const std::vector<int>& measured,
                        const TGroupChoice& choice) {
  const size_t rows = static_cast<size_t>(t.table.rows);
  const TDataColumn& key = t.table.columns.at(static_cast<size_t>(column));
  const std::string keyName = columnName(t, static_cast<size_t>(column));
  // The grouping column's cells: its numbers are those of its property when it has one.
  int keyProperty = -1;
  // Stays -1 for a column of texts only, which then walks its own table values.
  for (size_t p = 0; p < t.columnOfProperty.size(); ++p)
    if (t.columnOfProperty[p] == column) keyProperty = static_cast<int>(p);
  // A column of texts only keeps its missing rows in the table; numbers went to `numeric`.
  CellWalk keys(keyProperty >= 0 ? t.numeric.Prop(keyProperty).data() : key.values,
                keyProperty >= 0 ? t.numeric.missingRows(keyProperty) : key.missingRows,
                &key.texts);
  std::vector<CellWalk> cells;
  cells.reserve(measured.size());
  for (int p : measured)
    cells.emplace_back(t.numeric.Prop(p).data(), t.numeric.missingRows(p), nullptr);

  std::vector<Found> found;
  std::unordered_map<std::string, size_t> byName;
  TGrouping out;
  out.column = keyName;
  out.notes = t.numeric.notes;
  std::vector<long double> row(measured.size());
  // Every walk advances once per row, even for rows that are left out, so all the walks stay on
  // the same row.
  for (size_t r = 0; r < rows; ++r) {
    const int32_t at = static_cast<int32_t>(r);
    const Cell k = keys.next(at);
    bool complete = !k.missing;
    for (size_t p = 0; p < cells.size(); ++p) {
      const Cell c = cells[p].next(at);
      complete = complete && !c.missing;
      // A missing value leaves 0 here, but such a row is dropped before it is used.
      row[p] = c.value;
    }
    if (!complete) {
      ++out.rowsLeftOut;
      continue;
    }
    std::string name;
    if (k.number) {
      const auto label = std::find_if(key.valueLabels.begin(), key.valueLabels.end(),
                                      [&](const auto& l) { return l.first == k.value; });
      // A value of 2 labelled "female" names the group "female". Without a label, the group takes
      // the number's formatGeneral text.
      name = label != key.valueLabels.end() ? label->second : formatGeneral(k.value);
    } else {
      // A cell that is neither missing nor a number holds a text.
      name = *k.text;
    }
    // Groups are keyed by name alone, so a number and a text that read the same join one group.
    // Its number and value come from whichever row came first.
    auto [it, added] = byName.try_emplace(name, found.size());
    if (added) {
      Found g;
      g.name = name;
      g.number = k.number;
      g.value = k.value;
      g.values.resize(measured.size());
      found.push_back(std::move(g));
    }
    Found& g = found[it->second];
    for (size_t p = 0; p < row.size(); ++p) g.values[p].push_back(row[p]);
  }
  if (found.empty())
    throw Error("No row of \"" + t.fileName + "\" has a group in column \"" + keyName +
                "\" and its values.");

  std::vector<size_t> order(found.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  if (choice.sorted)
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
      const Found &x = found[a], &y = found[b];
      if (x.number != y.number) return x.number;
      return x.number ? x.value < y.value : x.name < y.name;
    });
  // Chosen names replace the order entirely, so the sorting has no effect when names are given.
  if (!choice.names.empty()) {
    std::vector<size_t> chosen;
    for (const std::string& name : choice.names) {
      const auto it = byName.find(name);
      if (it == byName.end())
        throw Error("The column \"" + keyName + "\" of \"" + t.fileName + "\" has no group \"" +
                    name + "\".");
      if (std::find(chosen.begin(), chosen.end(), it->second) != chosen.end())
        throw Error("The group \"" + name + "\" is chosen twice.");
      chosen.push_back(it->second);
    }
    order = std::move(chosen);
  }
  if (order.size() < choice.atLeast && !choice.names.empty())
    throw Error("Only one group of column \"" + keyName + "\" of \"" + t.fileName +
                "\" is chosen: a check compares two at least.");
  // found is not empty, so order has a front here when no names were chosen.
  if (order.size() < choice.atLeast)
    throw Error("The column \"" + keyName + "\" of \"" + t.fileName + "\" has only one group (\"" +
                found[order.front()].name + "\"): a check compares two at least.");
  for (size_t i : order) {
    TGroup g;
    g.name = found[i].name;
    g.object.name = g.name;
    // The values are moved out of found, which is not used afterwards.
    for (std::vector<long double>& v : found[i].values) g.object.addValues(TValues(std::move(v)));
    out.groups.push_back(std::move(g));
  }
  if (out.rowsLeftOut > 0) out.notes.push_back(incompleteRowsNote(t.fileName, out.rowsLeftOut));
  return out;
}

std::string groupsLine(const TGrouping& grouping) {
  std::string line = "Groups: ";
  for (size_t i = 0; i < grouping.groups.size(); ++i) {
    const TGroup& g = grouping.groups[i];
    if (i > 0) line += ", ";
    // Every property of a group gets one value per complete row, so the first property's count is
    // the group's size.
    const int n = g.object.propCount() > 0 ? g.object.Prop(0).count() : 0;
    line += g.name + " (n=" + std::to_string(n) + ")";
  }
  return line;
}

std::vector<std::string> splitNameList(const std::string& list) {
  std::vector<std::string> names;
  size_t from = 0;
  while (true) {
    const size_t comma = list.find(',', from);
    // With no comma, npos takes the rest of the list. So "A, B ,,C" gives "A", "B", "" and "C",
    // and an empty list gives one empty name. Only spaces are trimmed.
    std::string name = list.substr(from, comma == std::string::npos ? comma : comma - from);
    const size_t b = name.find_first_not_of(' ');
    const size_t e = name.find_last_not_of(' ');
    names.push_back(b == std::string::npos ? std::string() : name.substr(b, e - b + 1));
    if (comma == std::string::npos) break;
    from = comma + 1;
  }
  return names;
}

}  // namespace statorium
