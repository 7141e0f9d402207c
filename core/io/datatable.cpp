#include "core/io/datatable.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <cstdint>
#include <memory>
#include <optional>

#include "core/base/errors.h"
#include "core/base/largearray.h"
#include "core/base/numtext.h"
#include "core/base/parallel.h"
#include "core/io/csvfields.h"
#include "core/io/tableheader.h"
#include "core/io/textlines.h"

namespace statorium {

namespace {

// The first lines of a delimited file that decide its format.
constexpr size_t kFormatLines = 200;
constexpr size_t kFormatBytes = 1 << 20;
// Only the first token of a sample text file's line counts; no number is longer than this.
constexpr size_t kTokenChars = 64;

// The steps of reading a byte of a number's line (see core/base/parallel.h).
constexpr long double kStepsPerByte = 2;
constexpr size_t kTextLineBytes = 4096;

std::string plural(long long n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

Error noNumbers(const std::string& fileName) {
  return Error("The file \"" + fileName + "\" holds no numbers.");
}

std::string columnNumber(size_t j) {
  return std::to_string(j + 1);
}

// The longest cell that may read both with a group mark and with a decimal sign: "+123,456".
constexpr size_t kLongestGroupedCell = 8;

// What the cells of one column of a delimited file have shown of their number format.
struct ColumnNumbers {
  // A cell such as "12,400" whose reading waits for the evidence of the whole file.
  struct Pending {
    size_t index;  // of its value in the column
    int32_t row;
    char mark;
  };
  char usual = '.';  // the decimal sign of the column's last cell that showed one
  bool shown = false;  // some cell has set `usual`
  long long points = 0, commas = 0;  // cells that show a decimal point, a decimal comma
  long long numbers = 0, texts = 0;
  std::vector<Pending> pending;
  std::string example;  // the first pending cell as the file writes it
};

// The bytes of fields held at the head of a delimited file while its first rows are judged.
constexpr size_t kHeadBytes = size_t{1} << 20;

// The rows of a delimited file after its head, each record's cells read into the table with
// what each column has shown of its number format. The rows of a run of records may be read in
// parts, each into rows of its own (following), which are then appended in order (append).
class DelimitedRows {
 public:
  DelimitedRows(const std::string& fileName, char separator)
      : m_fileName(fileName), m_separator(separator) {}

  // The fields of a record; null for a blank record or one of empty fields only, which holds
  // no observation (the blank row of a sheet saved as text: ",,,"). Fails on too many columns.
  const std::vector<std::string>* split(std::string_view text) {
    splitCsvFields(text, m_fields, m_separator, kMaxTableColumns);
    return checked(m_fields);
  }

  // One record that is no part of the head. A record without quotes, as nearly all are, is read
  // from views of its own text: copying every cell into a string of its own first took a third
  // of the reading.
  void record(std::string_view text) {
    if (!std::memchr(text.data(), '"', text.size())) {
      splitUnquotedCsvFields(text, m_views, m_separator, kMaxTableColumns);
      if (checked(m_views)) addRow(m_views);
      return;
    }
    if (const std::vector<std::string>* fields = split(text)) addRow(*fields);
  }

  // `fields`, or null for a record of empty fields only; fails on too many columns.
  template <class Field>
  const std::vector<Field>* checked(const std::vector<Field>& fields) const {
    if (std::all_of(fields.begin(), fields.end(), [](const Field& f) { return f.empty(); }))
      return nullptr;
    if (fields.size() > kMaxTableColumns)
      throw Error("The file \"" + m_fileName + "\" has too many columns: more than " +
                  std::to_string(kMaxTableColumns) + ".");
    return &fields;
  }

  template <class Field>
  void addRow(const std::vector<Field>& fields) {
    if (m_table.rowCount() >= INT32_MAX)
      throw Error("The file \"" + m_fileName + "\" has too many rows.");
    const int32_t row = m_table.startRow(fields.size());
    if (m_columns.size() < m_table.columnCount()) m_columns.resize(m_table.columnCount());
    for (size_t j = 0; j < m_table.columnCount(); ++j) {
      if (j >= fields.size()) {
        m_table.addMissing(j, row, false);
        continue;
      }
      const std::string_view field = fields[j];
      ColumnNumbers& column = m_columns[j];
      if (field.size() > kLongestGroupedCell) {
        // The common cell, a plain number in the column's usual form, is read here at once: too
        // long for "12,400", it shows its decimal sign if it holds one.
        const char* const begin = field.data();
        const char* const end = begin + field.size();
        const char* stop = nullptr;
        const long double v = scanNumber(begin, end, column.usual, stop);
        if (!std::isnan(v) && stop == end) {
          for (const char* p = begin; p < end; ++p) {
            if (*p == column.usual) {
              ++(column.usual == '.' ? column.points : column.commas);
              break;
            }
          }
          ++column.numbers;
          m_table.addNumber(j, row, v);
          continue;
        }
      }
      const TCellNumber cell = readCellNumber(field, column.usual);
      switch (cell.evidence) {
        case CellEvidence::NoNumber:
          if (!field.empty() && !isMissingMark(field))
            m_table.addText(j, row, field);
          else
            m_table.addMissing(j, row, !field.empty());
          if (!isMissingMark(field)) ++column.texts;
          continue;
        case CellEvidence::Ambiguous:
          if (column.pending.empty()) column.example = std::string(field);
          column.pending.push_back({m_table.valueCount(j), row, cell.mark});
          break;
        case CellEvidence::PointDecimal:
          ++column.points;
          column.usual = '.';
          column.shown = true;
          break;
        case CellEvidence::CommaDecimal:
          ++column.commas;
          column.usual = ',';
          column.shown = true;
          break;
        case CellEvidence::Integer:
          break;
      }
      ++column.numbers;
      m_table.addNumber(j, row, cell.value);
    }
  }

  // Empty rows to follow these: as wide, each column trying its usual decimal sign first.
  std::unique_ptr<DelimitedRows> following() const {
    auto next = std::make_unique<DelimitedRows>(m_fileName, m_separator);
    next->m_table = m_table.following();
    next->m_columns.resize(m_columns.size());
    for (size_t j = 0; j < m_columns.size(); ++j) next->m_columns[j].usual = m_columns[j].usual;
    return next;
  }

  // Appends `next` (from following(), filled since) after these rows, as if its records had
  // been added here, and releases its memory.
  void append(DelimitedRows&& next) {
    const int32_t rowsBefore = static_cast<int32_t>(m_table.rowCount());
    std::vector<size_t> valuesBefore(next.m_columns.size(), 0);
    for (size_t j = 0; j < valuesBefore.size() && j < m_table.columnCount(); ++j)
      valuesBefore[j] = m_table.valueCount(j);
    m_table.append(std::move(next.m_table));
    if (m_columns.size() < m_table.columnCount()) m_columns.resize(m_table.columnCount());
    for (size_t j = 0; j < next.m_columns.size(); ++j) {
      ColumnNumbers& to = m_columns[j];
      ColumnNumbers& from = next.m_columns[j];
      if (from.shown) {
        to.usual = from.usual;
        to.shown = true;
      }
      to.points += from.points;
      to.commas += from.commas;
      to.numbers += from.numbers;
      to.texts += from.texts;
      if (to.pending.empty() && !from.pending.empty()) to.example = std::move(from.example);
      for (const ColumnNumbers::Pending& p : from.pending)
        to.pending.push_back({valuesBefore[j] + p.index, rowsBefore + p.row, p.mark});
    }
    next.m_columns = {};
  }

  // Makes room for `more` rows after these: each column for its share of numbers so far.
  void expect(long long more) {
    const long long rows = m_table.rowCount();
    if (rows <= 0 || more <= 0) return;
    for (size_t j = 0; j < m_table.columnCount(); ++j) {
      const size_t count = m_table.valueCount(j);
      m_table.reserveValues(j, count + static_cast<size_t>(static_cast<long double>(more) *
                                                           static_cast<long double>(count) /
                                                           static_cast<long double>(rows)));
    }
  }

  long long rowCount() const { return m_table.rowCount(); }
  TTableAssembly& table() { return m_table; }
  std::vector<ColumnNumbers>& columns() { return m_columns; }

 private:
  const std::string& m_fileName;
  char m_separator;
  std::vector<std::string> m_fields;
  std::vector<std::string_view> m_views;  // the fields of a record without quotes
  std::vector<ColumnNumbers> m_columns;
  TTableAssembly m_table;
};

// The cells of one delimited file as they arrive, record by record. The first records with
// something in them are held until they show which of them names the columns (readTableHead).
class DelimitedBuilder {
 public:
  DelimitedBuilder(const std::string& fileName, TTableFormat format)
      : m_fileName(fileName), m_format(format), m_rows(fileName, format.separator) {}

  void line(std::string_view text) {
    ++m_lineNumber;
    if (m_headDecided) {
      m_rows.record(text);
      return;
    }
    const std::vector<std::string>* fields = m_rows.split(text);
    if (!fields) return;
    for (const std::string& f : *fields) m_headBytes += f.size() + 1;
    m_head.push_back({m_lineNumber, *fields});
    if (m_head.size() >= kHeadRows || m_headBytes >= kHeadBytes) decideHead();
  }

  char separator() const { return m_format.separator; }
  // Whether every record from now on is a row (line) or may be had as one (rows).
  bool headDecided() const { return m_headDecided; }
  DelimitedRows& rows() { return m_rows; }

  TDataTable finish() {
    if (!m_headDecided) decideHead();
    ReadNotes notes = decidePending();
    try {
      TDataTable table = m_rows.table().finish(m_fileName, columnNumber);
      table.notes.insert(table.notes.begin(), notes.begin(), notes.end());
      table.notes.insert(table.notes.begin(), m_headNotes.begin(), m_headNotes.end());
      table.layout.namesRow = m_namesRead;
      return table;
    } catch (const Error& e) {
      if (notes.empty()) throw;
      std::string text = e.what();
      for (const std::string& note : notes) text += " " + note;
      throw Error(text);
    }
  }

 private:
  struct HeldLine {
    long long number;
    std::vector<std::string> fields;
  };

  // A field as the judging of the head sees it. The decimal sign, while the file has not shown
  // it, may be either: the judging must not decide it for the values.
  THeadCell headCell(size_t column, const std::string& field) const {
    THeadCell cell;
    cell.column = column;
    cell.text = field;
    const TCellNumber read = readCellNumber(field);
    if (read.evidence != CellEvidence::NoNumber) {
      cell.kind = THeadCell::Kind::Number;
      cell.number = read.value;
    } else {
      cell.kind = isMissingMark(field) ? THeadCell::Kind::Mark : THeadCell::Kind::Text;
    }
    return cell;
  }

  void decideHead() {
    m_headDecided = true;
    std::vector<THeadRow> rows;
    rows.reserve(m_head.size());
    for (const HeldLine& held : m_head) {
      THeadRow row;
      row.fileRow = held.number;
      for (size_t j = 0; j < held.fields.size(); ++j)
        if (!held.fields[j].empty()) row.cells.push_back(headCell(j, held.fields[j]));
      rows.push_back(std::move(row));
    }
    const HeaderChoice choice = headerChoice();
    THeadReading reading = readTableHead(rows, choice, m_fileName);
    m_headNotes = std::move(reading.notes);
    m_namesRead = reading.namesRow.has_value();
    const size_t firstData = reading.namesRow ? *reading.namesRow + 1 : 0;
    if (reading.namesRow) m_rows.table().setNames(std::move(m_head[*reading.namesRow].fields));
    for (size_t r = firstData; r < m_head.size(); ++r) m_rows.addRow(m_head[r].fields);
    m_head = {};
  }

  // Cells such as "12,400" read with the decimal sign of their column, or, where the column
  // shows none, with that of the file's numeric columns (a text column tells nothing); where
  // neither decides, or the column writes decimals both ways, they are missing with a note.
  ReadNotes decidePending() {
    bool filePoints = false, fileCommas = false;
    std::vector<ColumnNumbers>& columns = m_rows.columns();
    TTableAssembly& table = m_rows.table();
    for (const ColumnNumbers& c : columns) {
      if (c.texts > c.numbers) continue;
      filePoints = filePoints || c.points > 0;
      fileCommas = fileCommas || c.commas > 0;
    }
    ReadNotes notes;
    for (size_t j = 0; j < columns.size(); ++j) {
      ColumnNumbers& c = columns[j];
      if (c.pending.empty()) continue;
      const bool mixed = c.points > 0 && c.commas > 0;
      char decimal = c.points > 0 ? '.' : c.commas > 0 ? ',' : 0;
      if (decimal == 0) decimal = filePoints == fileCommas ? 0 : filePoints ? '.' : ',';
      if (!mixed && decimal != 0) {
        // The decimal sign before three digits makes thousandths; any other mark groups.
        for (const ColumnNumbers::Pending& p : c.pending)
          if (p.mark == decimal) table.valueAt(j, p.index) /= 1000;
        continue;
      }
      const ColumnNumbers::Pending& first = c.pending.front();
      const long double grouped = table.valueAt(j, first.index);
      std::vector<std::pair<size_t, int32_t>> cells;
      cells.reserve(c.pending.size());
      for (const ColumnNumbers::Pending& p : c.pending) cells.emplace_back(p.index, p.row);
      table.dropValues(j, cells);
      std::string note = "Column " + columnNumber(j);
      const std::string name = table.nameOf(j);
      if (!name.empty()) note += " (\"" + name + "\")";
      const std::string sign = first.mark == ',' ? "comma" : "point";
      note += " of \"" + m_fileName + "\" holds " +
              plural(static_cast<long long>(c.pending.size()), "value", "values") +
              " such as \"" + c.example + "\", which may be " + formatGeneral(grouped / 1000) +
              " or " + formatGeneral(grouped) + ": " +
              (mixed ? "the column writes decimals with points and with commas alike"
                     : "nothing in the file shows whether the " + sign +
                           " is a decimal sign or groups digits") +
              ". They were left out as missing values.";
      notes.push_back(std::move(note));
    }
    return notes;
  }

  const std::string& m_fileName;
  TTableFormat m_format;
  DelimitedRows m_rows;
  long long m_lineNumber = 0;
  std::vector<HeldLine> m_head;
  size_t m_headBytes = 0;
  bool m_headDecided = false;
  bool m_namesRead = false;
  ReadNotes m_headNotes;
};

thread_local bool t_keepTexts = false;

}  // namespace

ScopedTextCells::ScopedTextCells() : m_previous(t_keepTexts) {
  t_keepTexts = true;
}

ScopedTextCells::~ScopedTextCells() {
  t_keepTexts = m_previous;
}

bool keepingTextCells() {
  return t_keepTexts;
}

int32_t TTableAssembly::startRow(size_t width) {
  widen(width);
  return static_cast<int32_t>(m_rows++);
}

void TTableAssembly::widen(size_t width) {
  const int32_t row = static_cast<int32_t>(m_rows);
  while (m_columns.size() < width) {
    // A column that starts late misses every row before it.
    TDataColumn column;
    column.missingRows.resize(static_cast<size_t>(row));
    for (int32_t r = 0; r < row; ++r) column.missingRows[static_cast<size_t>(r)] = r;
    m_columns.push_back(std::move(column));
    m_filled.push_back(false);
  }
}

void TTableAssembly::addNumber(size_t column, int32_t, long double value) {
  m_columns[column].values.push_back(value);
}

void TTableAssembly::addMissing(size_t column, int32_t row, bool holdsText) {
  m_columns[column].missingRows.push_back(row);
  if (holdsText) m_filled[column] = true;
}

void TTableAssembly::addText(size_t column, int32_t row, std::string_view text) {
  addMissing(column, row, true);
  if (keepTexts()) m_columns[column].texts.emplace_back(row, std::string(text));
}

void TTableAssembly::reserveValues(size_t column, size_t count) {
  reserveLarge(m_columns[column].values, count);
}

bool TTableAssembly::keepTexts() const {
  return m_keepTexts < 0 ? t_keepTexts : m_keepTexts != 0;
}

TTableAssembly TTableAssembly::following() const {
  TTableAssembly next;
  next.m_keepTexts = keepTexts() ? 1 : 0;
  next.m_columns.resize(m_columns.size());
  next.m_filled.resize(m_columns.size(), false);
  return next;
}

void TTableAssembly::append(TTableAssembly&& next) {
  const int32_t offset = static_cast<int32_t>(m_rows);
  const int32_t added = static_cast<int32_t>(next.m_rows);
  widen(next.m_columns.size());
  for (size_t j = 0; j < m_columns.size(); ++j) {
    TDataColumn& to = m_columns[j];
    if (j >= next.m_columns.size()) {
      // No row of `next` reaches this column.
      for (int32_t r = 0; r < added; ++r) to.missingRows.push_back(offset + r);
      continue;
    }
    TDataColumn& from = next.m_columns[j];
    to.values.insert(to.values.end(), from.values.begin(), from.values.end());
    for (const int32_t r : from.missingRows) to.missingRows.push_back(offset + r);
    for (auto& [row, text] : from.texts) to.texts.emplace_back(offset + row, std::move(text));
    if (next.m_filled[j]) m_filled[j] = true;
    from = TDataColumn();
  }
  m_rows += next.m_rows;
  next = TTableAssembly();
}

void TTableAssembly::dropValues(size_t column,
                                const std::vector<std::pair<size_t, int32_t>>& cells) {
  if (cells.empty()) return;
  TDataColumn& c = m_columns[column];
  size_t kept = 0, next = 0;
  for (size_t i = 0; i < c.values.size(); ++i) {
    if (next < cells.size() && cells[next].first == i) {
      ++next;
      continue;
    }
    c.values[kept++] = c.values[i];
  }
  c.values.resize(kept);
  std::vector<int32_t> rows;
  rows.reserve(cells.size());
  for (const auto& cell : cells) rows.push_back(cell.second);
  std::vector<int32_t> merged(c.missingRows.size() + rows.size());
  std::merge(c.missingRows.begin(), c.missingRows.end(), rows.begin(), rows.end(), merged.begin());
  c.missingRows = std::move(merged);
  m_filled[column] = true;
}

TDataTable TTableAssembly::finish(const std::string& fileName, std::string (*columnLabel)(size_t)) {
  TDataTable table;
  table.rows = m_rows;
  // A header may name more columns than any row fills.
  while (m_columns.size() < m_names.size()) {
    m_columns.emplace_back();
    m_filled.push_back(false);
  }
  for (size_t j = 0; j < m_columns.size(); ++j) {
    TDataColumn& column = m_columns[j];
    if (j < m_names.size()) column.name = m_names[j];
    // A grouping names its column even when every cell of it is missing.
    if (!column.values.empty() || !column.texts.empty() || (t_keepTexts && !column.name.empty())) {
      table.columns.push_back(std::move(column));
      continue;
    }
    if (column.name.empty() && !m_filled[j]) continue;  // a trailing separator's column
    if (!column.name.empty() && m_filled[j]) table.textColumns.push_back(column.name);
    std::string note = "Column " + columnLabel(j);
    if (!column.name.empty()) note += " (\"" + column.name + "\")";
    note += " of \"" + fileName + "\" holds no numbers and was left out.";
    table.notes.push_back(std::move(note));
  }
  if (table.columns.empty()) throw noNumbers(fileName);
  return table;
}

std::string missingValuesNote(const std::string& fileName, long long count) {
  return "Left out " + plural(count, "missing value", "missing values") + " of \"" + fileName +
         "\".";
}

std::string incompleteRowsNote(const std::string& fileName, long long count) {
  return "Left out " + plural(count, "row", "rows") + " of \"" + fileName +
         "\" with missing values.";
}

namespace {

// ".tsv" and ".tab" in any case.
bool namedTabSeparated(const std::string& fileName) {
  const size_t dot = fileName.rfind('.');
  if (dot == std::string::npos || fileName.find('/', dot) != std::string::npos) return false;
  std::string ext = fileName.substr(dot);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".tsv" || ext == ".tab";
}

// Reads the records of a run of whole lines, one record a line, into `rows` in `count` parts
// split at line starts: the first part on this thread straight into `rows`, each other into rows
// of its own, appended in order and released one by one. Returns the number of lines. A failure
// is that of the first part that failed, the one a single pass would have met first.
long long readRecordsInParts(const char* begin, const char* end, int count, DelimitedRows& rows) {
  const size_t bytes = static_cast<size_t>(end - begin);
  std::vector<const char*> starts(static_cast<size_t>(count) + 1, end);
  for (int part = 0; part < count; ++part)
    starts[static_cast<size_t>(part)] =
        lineStartFrom(begin, end, begin + partBegin(bytes, part, count));
  std::vector<std::unique_ptr<DelimitedRows>> parts(static_cast<size_t>(count));
  for (size_t part = 1; part < parts.size(); ++part) parts[part] = rows.following();
  std::vector<long long> lines(static_cast<size_t>(count), 0);
  runParts(count, [&](const Part& part) {
    const size_t i = static_cast<size_t>(part.index);
    DelimitedRows& into = i == 0 ? rows : *parts[i];
    lines[i] = forEachLineOf(starts[i], starts[i + 1], [&into](std::string_view line) {
      into.record(line);
      return true;
    });
  });
  long long taken = lines[0];
  for (size_t part = 1; part < parts.size(); ++part) {
    rows.append(std::move(*parts[part]));
    parts[part].reset();
    taken += lines[part];
  }
  return taken;
}

}  // namespace

TDataTable readDelimitedFile(const std::string& fileName, const Progress& progress) {
  // The first lines are held until they have shown the file's format; then every line is
  // taken as it comes. Records, not lines, are the unit: a quoted field may hold line breaks.
  std::vector<std::string> headLines, headRecords;
  size_t headBytes = 0, headCount = 0;
  bool headQuoted = false;  // the held records end inside a quote (every quote counted)
  std::optional<DelimitedBuilder> builder;
  std::optional<TRecordScanner> scanner;
  std::string record;  // the lines of a record that spans several
  long long lineNumber = 0, recordLine = 0;
  const auto take = [&](std::string_view line) {
    ++lineNumber;
    if (record.empty() && !scanner->open()) {
      if (scanner->lineEndsRecord(line)) {
        builder->line(line);
        return;
      }
      record.assign(line);
      recordLine = lineNumber;
      return;
    }
    record.push_back('\n');
    record.append(line);
    if (record.size() > kMaxLineBytes)
      throw Error("A quote opened in line " + std::to_string(recordLine) + " of \"" + fileName +
                  "\" is not closed within " + std::to_string(kMaxLineBytes) + " bytes.");
    if (scanner->lineEndsRecord(line)) {
      builder->line(record);
      record.clear();
    }
  };
  const auto decide = [&] {
    TTableFormat format = detectTableFormat(headRecords, decimalSeparator());
    // A file named tab-separated is so wherever it holds a tab, even with short rows among them.
    if (format.separator != '\t' && namedTabSeparated(fileName)) {
      for (const std::string& r : headRecords)
        if (r.find('\t') != std::string::npos) format.separator = '\t';
    }
    builder.emplace(fileName, format);
    scanner.emplace(builder->separator());
    for (const std::string& l : headLines) take(l);
    headLines = {};
    headRecords = {};
  };
  const auto oneLine = [&](std::string_view line) {
    if (builder) {
      take(line);
      return true;
    }
    headLines.emplace_back(line);
    // For judging the format, a record goes on while it holds an odd number of quotes.
    if (headQuoted) {
      headRecords.back().push_back('\n');
      headRecords.back().append(line);
    } else {
      headRecords.emplace_back(line);
    }
    if (std::count(line.begin(), line.end(), '"') % 2 != 0) headQuoted = !headQuoted;
    headBytes += line.size();
    if (!headQuoted) {
      for (char c : headRecords.back())
        if (static_cast<unsigned char>(c) > 32) {
          ++headCount;
          break;
        }
    }
    if ((headCount >= kFormatLines && !headQuoted) || headBytes >= kFormatBytes) decide();
    return true;
  };
  // Growing the columns by doubling copies them again and again for a large file; once the head
  // is decided and some rows are read, the file's size tells about how many follow, and the
  // columns are sized once.
  const long long fileSize = regularFileSize(fileName);
  long long bytesSeen = 0;
  bool sized = false;
  constexpr long long kSampleRows = 1024;
  forEachLineRun(
      fileName,
      [&](const char* begin, const char* end) -> long long {
        const size_t bytes = static_cast<size_t>(end - begin);
        if (!sized && builder && builder->headDecided() &&
            builder->rows().rowCount() >= kSampleRows && fileSize > bytesSeen) {
          sized = true;
          const long double perRow = static_cast<long double>(bytesSeen) /
                                     static_cast<long double>(builder->rows().rowCount());
          builder->rows().expect(
              static_cast<long long>((fileSize - bytesSeen) / perRow * 1.05L) + kSampleRows);
        }
        bytesSeen += static_cast<long long>(bytes);
        // Once the head is decided, a run of lines without a quote is a run of whole records,
        // one a line: it is split at line starts and each part reads its records into rows of
        // its own, which are appended in order. A quote may open a field that spans lines, so
        // such a run is read in one pass, as is a run that might take the rows past the most a
        // table may have (a row takes a byte at least): the failure must come at the row where
        // a single pass fails.
        const int count =
            !builder || !builder->headDecided() || !record.empty() || scanner->open() ||
                    builder->rows().rowCount() + static_cast<long long>(bytes) >= INT32_MAX ||
                    std::memchr(begin, '"', bytes) != nullptr
                ? 1
                : partsFor(ParallelSite::DelimitedReader,
                           kStepsPerByte * static_cast<long double>(bytes));
        if (count == 1) return forEachLineOf(begin, end, oneLine);
        const long long taken = readRecordsInParts(begin, end, count, builder->rows());
        lineNumber += taken;
        return taken;
      },
      progress);
  if (!builder) decide();
  if (scanner->open())
    throw Error("A quote opened in line " + std::to_string(recordLine) + " of \"" + fileName +
                "\" is never closed.");
  return builder->finish();
}

namespace {

// The first token of a line of a sample text file: "" for a blank line.
std::string_view firstToken(std::string_view line, size_t& begin) {
  size_t b = 0;
  while (b < line.size() && static_cast<unsigned char>(line[b]) <= 32) ++b;
  size_t e = b;
  while (e < line.size() && static_cast<unsigned char>(line[e]) > 32) ++e;
  begin = b;
  return line.substr(b, e - b);
}

// The numbers of a run of whole lines, up to the first line that holds none. Aligned to a cache
// line of its own: the parts of a run are filled on different cores.
struct alignas(64) ParsedLines {
  std::vector<long double> values;
  long long lines = 0;         // the lines read, that one included
  std::string_view stoppedAt;  // that line
  bool stopped = false;
};

// Each number is read straight from the line, as the first token would be read (the token is a
// number when the number read ends where the token ends), and goes to `values` without a store
// and a load in between. The counts are kept in locals until the end, away from the memory
// other cores write.
void parseRun(const char* begin, const char* end, char decimal, std::vector<long double>& values,
              ParsedLines& out) {
  long long lines = 0;
  std::string_view stoppedAt;
  bool stopped = false;
  forEachLineOf(begin, end, [&](std::string_view line) {
    ++lines;
    const char* p = line.data();
    const char* const lineEnd = p + line.size();
    while (p < lineEnd && static_cast<unsigned char>(*p) <= 32) ++p;
    if (p == lineEnd) return true;  // blank line: no number is due here
    const char* stop = p;
    const long double v = scanNumber(p, lineEnd, decimal, stop);
    const bool tokenGoesOn = stop != lineEnd && static_cast<unsigned char>(*stop) > 32;
    if (std::isnan(v) || tokenGoesOn || static_cast<size_t>(stop - p) > kTokenChars) {
      stoppedAt = line;
      stopped = true;
      return false;
    }
    values.push_back(v);
    return true;
  });
  out.lines = lines;
  out.stoppedAt = stoppedAt;
  out.stopped = stopped;
}

}  // namespace

TDataTable readSampleTextFile(const std::string& fileName, const Progress& progress) {
  TDataTable table;
  table.columns.resize(1);
  TDataColumn& column = table.columns.front();
  std::vector<long double>& values = column.values;
  TNumberReader numbers(0);
  // Growing the array by doubling copies it again and again for a large file; after the first
  // lines the file's size tells about how many values follow, so the array is sized once.
  const long long fileSize = regularFileSize(fileName);
  long long bytesSeen = 0, lineNumber = 0;
  constexpr size_t kSampleLines = 1024;
  bool sized = false;
  bool first = true;
  // Once the first number has decided the decimal sign, the lines of a run are split and read on
  // every core, each part up to its first line without a number; the parts are then taken in
  // order up to the first such line of all, which gives the values and the note of a single pass.
  std::vector<ParsedLines> parts;
  TPagesInAdvance pagesInAdvance;
  const auto stopNote = [&](std::string_view line) {
    size_t b;
    const std::string_view token = firstToken(line, b);
    std::string shown(token.substr(0, 40));
    if (token.size() > 40) shown += "...";
    table.notes.push_back(
        "The reading of \"" + fileName + "\" stopped at line " + std::to_string(lineNumber) +
        " (\"" + shown +
        "\"): " + plural(static_cast<long long>(values.size()), "value", "values") + " read.");
  };
  // One line, the header rule included; false when the reading stops there.
  const auto oneLine = [&](std::string_view line) {
    ++lineNumber;
    size_t b;
    const std::string_view token = firstToken(line, b);
    if (token.empty()) return true;
    long double v;
    if (token.size() <= kTokenChars && numbers.read(token, v)) {
      first = false;
      values.push_back(v);
      return true;
    }
    if (first) {
      // A first line of words names the sample.
      first = false;
      size_t end = line.size();
      while (end > b && static_cast<unsigned char>(line[end - 1]) <= 32) --end;
      column.name = std::string(line.substr(b, std::min(end - b, size_t{200})));
      return true;
    }
    stopNote(line);
    return false;
  };
  try {
    forEachLineRun(
        fileName,
        [&](const char* begin, const char* end) -> long long {
          bytesSeen += end - begin;
          if (!sized && values.size() >= kSampleLines && fileSize > bytesSeen) {
            sized = true;
            const long double perValue = static_cast<long double>(bytesSeen) / values.size();
            reserveLarge(values, static_cast<size_t>(fileSize / perValue * 1.05L) + kSampleLines);
            pagesInAdvance.start(values.data() + values.size(),
                                 (values.capacity() - values.size()) * sizeof(long double));
          }
          const int count = first || numbers.decimal() == 0
                                ? 1
                                : partsFor(ParallelSite::TableReader,
                                           kStepsPerByte * static_cast<long double>(end - begin));
          if (count == 1) return forEachLineOf(begin, end, oneLine);
          // Split at line starts; the first part, on this thread, adds to the values directly.
          std::vector<const char*> starts(static_cast<size_t>(count) + 1, end);
          for (int part = 0; part < count; ++part)
            starts[static_cast<size_t>(part)] = lineStartFrom(
                begin, end, begin + partBegin(static_cast<size_t>(end - begin), part, count));
          parts.resize(static_cast<size_t>(count));
          runParts(count, [&](const Part& part) {
            ParsedLines& out = parts[static_cast<size_t>(part.index)];
            if (part.index == 0) {
              parseRun(starts[0], starts[1], numbers.decimal(), values, out);
              return;
            }
            // A vector of this thread's own while it grows.
            std::vector<long double> own;
            own.swap(out.values);
            own.clear();
            parseRun(starts[static_cast<size_t>(part.index)],
                     starts[static_cast<size_t>(part.index) + 1], numbers.decimal(), own, out);
            own.swap(out.values);
          });
          long long taken = 0;
          for (int part = 0; part < count; ++part) {
            const ParsedLines& out = parts[static_cast<size_t>(part)];
            if (part > 0) values.insert(values.end(), out.values.begin(), out.values.end());
            taken += out.lines;
            if (out.stopped) {
              lineNumber += taken;
              stopNote(out.stoppedAt);
              return -1;
            }
          }
          lineNumber += taken;
          return taken;
        },
        progress, kTextLineBytes, LongLines::Cut);
  } catch (const Cancelled&) {
    values = {};  // none of the memory reserved for the values stays taken
    throw;
  }
  if (values.empty()) throw noNumbers(fileName);
  table.rows = static_cast<long long>(values.size());
  return table;
}

}  // namespace statorium
