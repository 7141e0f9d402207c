#include "core/datatable.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "core/csvfields.h"
#include "core/errors.h"
#include "core/largearray.h"
#include "core/numtext.h"
#include "core/parallel.h"
#include "core/tableheader.h"
#include "core/textlines.h"

namespace statorium {

namespace {

// The first lines of a delimited file that decide its format.
constexpr size_t kFormatLines = 200;
constexpr size_t kFormatBytes = 1 << 20;
// Only the first token of a sample text file's line counts; no number is longer than this.
constexpr size_t kTokenChars = 64;

// Runs of lines from this many bytes on are read on every core.
constexpr size_t kPartBytes = size_t{1} << 16;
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

// The bytes of fields held at the head of a delimited file while its first rows are judged.
constexpr size_t kHeadBytes = size_t{1} << 20;

// The cells of one delimited file as they arrive, line by line. The first lines with something
// in them are held until they show which of them names the columns (readTableHead).
class DelimitedBuilder {
 public:
  DelimitedBuilder(const std::string& fileName, TTableFormat format)
      : m_fileName(fileName), m_format(format), m_numbers(format.decimal) {}

  void line(std::string_view text) {
    ++m_lineNumber;
    splitCsvFields(text, m_fields, m_format.separator, kMaxTableColumns);
    // A blank line holds no observation, nor does a line of empty fields: the blank row of a
    // sheet saved as text (",,,").
    if (std::all_of(m_fields.begin(), m_fields.end(),
                    [](const std::string& f) { return f.empty(); }))
      return;
    if (m_fields.size() > kMaxTableColumns)
      throw Error("The file \"" + m_fileName + "\" has too many columns: more than " +
                  std::to_string(kMaxTableColumns) + ".");
    if (m_headDecided) {
      addRow(m_fields);
      return;
    }
    for (const std::string& f : m_fields) m_headBytes += f.size() + 1;
    m_head.push_back({m_lineNumber, m_fields});
    if (m_head.size() >= kHeadRows || m_headBytes >= kHeadBytes) decideHead();
  }

  TDataTable finish() {
    if (!m_headDecided) decideHead();
    TDataTable table = m_table.finish(m_fileName, columnNumber);
    table.notes.insert(table.notes.begin(), m_headNotes.begin(), m_headNotes.end());
    table.layout.namesRow = m_namesRead;
    return table;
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
    long double v;
    const bool number = m_format.decimal ? parseNumberWith(field, m_format.decimal, v)
                                         : parseNumberWith(field, '.', v) ||
                                               parseNumberWith(field, ',', v);
    if (number) {
      cell.kind = THeadCell::Kind::Number;
      cell.number = v;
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
    if (reading.namesRow) m_table.setNames(std::move(m_head[*reading.namesRow].fields));
    for (size_t r = firstData; r < m_head.size(); ++r) addRow(m_head[r].fields);
    m_head = {};
  }

  void addRow(const std::vector<std::string>& fields) {
    if (m_table.rowCount() >= INT32_MAX)
      throw Error("The file \"" + m_fileName + "\" has too many rows.");
    const int32_t row = m_table.startRow(fields.size());
    for (size_t j = 0; j < m_table.columnCount(); ++j) {
      long double v;
      if (j < fields.size() && m_numbers.read(fields[j], v))
        m_table.addNumber(j, row, v);
      else
        m_table.addMissing(j, row, j < fields.size() && !fields[j].empty());
    }
  }

  const std::string& m_fileName;
  TTableFormat m_format;
  TNumberReader m_numbers;
  std::vector<std::string> m_fields;
  TTableAssembly m_table;
  long long m_lineNumber = 0;
  std::vector<HeldLine> m_head;
  size_t m_headBytes = 0;
  bool m_headDecided = false;
  bool m_namesRead = false;
  ReadNotes m_headNotes;
};

}  // namespace

int32_t TTableAssembly::startRow(size_t width) {
  const int32_t row = static_cast<int32_t>(m_rows++);
  while (m_columns.size() < width) {
    // A column that starts late misses every row before it.
    TDataColumn column;
    column.missingRows.resize(static_cast<size_t>(row));
    for (int32_t r = 0; r < row; ++r) column.missingRows[static_cast<size_t>(r)] = r;
    m_columns.push_back(std::move(column));
    m_filled.push_back(false);
  }
  return row;
}

void TTableAssembly::addNumber(size_t column, int32_t, long double value) {
  m_columns[column].values.push_back(value);
}

void TTableAssembly::addMissing(size_t column, int32_t row, bool holdsText) {
  m_columns[column].missingRows.push_back(row);
  if (holdsText) m_filled[column] = true;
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
    if (!column.values.empty()) {
      table.columns.push_back(std::move(column));
      continue;
    }
    if (column.name.empty() && !m_filled[j]) continue;  // a trailing separator's column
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

TDataTable readDelimitedFile(const std::string& fileName, const Progress& progress) {
  // The first lines are held until they have shown the file's format; then every line is
  // taken as it comes.
  std::vector<std::string> head;
  size_t headBytes = 0, headLines = 0;
  std::optional<DelimitedBuilder> builder;
  auto decide = [&] {
    builder.emplace(fileName, detectTableFormat(head, decimalSeparator()));
    for (const std::string& l : head) builder->line(l);
    head = {};
  };
  forEachLine(
      fileName,
      [&](std::string_view line) {
        if (builder) {
          builder->line(line);
          return true;
        }
        head.emplace_back(line);
        headBytes += line.size();
        for (char c : line)
          if (static_cast<unsigned char>(c) > 32) {
            ++headLines;
            break;
          }
        if (headLines >= kFormatLines || headBytes >= kFormatBytes) decide();
        return true;
      },
      progress);
  if (!builder) decide();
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
                                : partCount(static_cast<size_t>(end - begin), kPartBytes);
          if (count == 1) return forEachLineOf(begin, end, oneLine);
          // Split at line starts; the first part, on this thread, adds to the values directly.
          std::vector<const char*> starts(static_cast<size_t>(count) + 1, end);
          for (int part = 0; part < count; ++part)
            starts[static_cast<size_t>(part)] = lineStartFrom(
                begin, end, begin + partBegin(static_cast<size_t>(end - begin), part, count));
          parts.resize(static_cast<size_t>(count));
          runParts(count, [&](int part, const std::atomic<bool>&) {
            ParsedLines& out = parts[static_cast<size_t>(part)];
            if (part == 0) {
              parseRun(starts[0], starts[1], numbers.decimal(), values, out);
              return;
            }
            // A vector of this thread's own while it grows.
            std::vector<long double> own;
            own.swap(out.values);
            own.clear();
            parseRun(starts[static_cast<size_t>(part)], starts[static_cast<size_t>(part) + 1],
                     numbers.decimal(), own, out);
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
