// The spreadsheet readers: an Office Open XML workbook and an OpenDocument spreadsheet are both zip
// archives of XML parts; one sheet of either (the first, unless a chooser or the caller names
// another) becomes a table as a CSV file does.

#include <freexl.h>
#include <zip.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <pugixml.hpp>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "core/base/errors.h"
#include "core/base/memorylimits.h"
#include "core/base/numtext.h"
#include "core/io/csvfields.h"
#include "core/io/fileformat.h"
#include "core/io/packagefiles.h"
#include "core/io/tableheader.h"
#include "core/io/textlines.h"
#include "core/io/xmlquick.h"
#include "core/io/xmlstream.h"

namespace statorium {

namespace {

// Both formats allow at most this many columns.
constexpr long long kMaxColumns = 16384;

Error cannotRead(const std::string& fileName, const std::string& why) {
  return Error("Cannot read \"" + fileName + "\": " + why);
}

// The name of column `index` (from 0) as a spreadsheet shows it: A, B, ..., Z, AA, ...
std::string columnLetters(long long index) {
  std::string letters;
  for (long long n = index + 1; n > 0; n = (n - 1) / 26)
    letters.insert(letters.begin(), static_cast<char>('A' + (n - 1) % 26));
  return letters;
}

struct SheetCell {
  long long column;
  bool isNumber;
  long double number;
  std::string text;
};

std::string columnLabel(size_t j) {
  return columnLetters(static_cast<long long>(j));
}

// The text a number cell shows as the name of a column: a whole number as its digits.
std::string numberName(long double v) {
  if (v == std::floor(v) && std::fabs(v) < 1e15L)
    return std::to_string(static_cast<long long>(v));
  return formatGeneral(v);
}

// The cells of the rows held at the head of a sheet while they are judged.
constexpr size_t kHeadCells = size_t{1} << 16;

// The rows of a sheet as they arrive, each with its cells in ascending columns (empty ones
// absent), into a table as the delimited reader builds one from lines. The first rows with
// something in them are held until they show which of them names the columns (readTableHead).
class SheetBuilder {
 public:
  SheetBuilder(const std::string& fileName, const SheetLimits& limits)
      : m_fileName(fileName), m_limits(limits) {}

  // The row `cells`, numbered `fileRow` in the sheet, `repeat` times over.
  void row(const std::vector<SheetCell>& cells, long long fileRow, long long repeat = 1) {
    if (cells.empty()) return;  // a row with nothing in it is no observation
    if (!m_headDecided) {
      m_headCells += cells.size();
      m_head.push_back({cells, fileRow, repeat});
      if (m_head.size() >= kHeadRows || m_headCells >= kHeadCells) decideHead();
      return;
    }
    take(cells, repeat);
  }

  TDataTable finish() {
    if (!m_headDecided) decideHead();
    TDataTable table = m_table.finish(m_fileName, columnLabel);
    table.notes.insert(table.notes.begin(), m_headNotes.begin(), m_headNotes.end());
    table.layout.namesRow = m_namesRead;
    return table;
  }

 private:
  struct HeldRow {
    std::vector<SheetCell> cells;
    long long fileRow;
    long long repeat;
  };

  void decideHead() {
    m_headDecided = true;
    std::vector<THeadRow> rows;
    rows.reserve(m_head.size());
    for (const HeldRow& held : m_head) {
      THeadRow row;
      row.fileRow = held.fileRow;
      for (const SheetCell& c : held.cells) {
        THeadCell cell;
        cell.column = static_cast<size_t>(c.column);
        if (c.isNumber) {
          cell.kind = THeadCell::Kind::Number;
          cell.number = c.number;
          cell.text = numberName(c.number);
        } else {
          cell.kind = isMissingMark(c.text) ? THeadCell::Kind::Mark : THeadCell::Kind::Text;
          cell.text = c.text;
        }
        row.cells.push_back(std::move(cell));
      }
      rows.push_back(std::move(row));
    }
    THeadReading reading = readTableHead(rows, headerChoice(), m_fileName);
    m_headNotes = std::move(reading.notes);
    m_namesRead = reading.namesRow.has_value();
    size_t firstData = 0;
    if (reading.namesRow) {
      const size_t at = *reading.namesRow;
      m_table.setNames(headNames(rows[at]));
      // A row of names repeated is names once, then data.
      --m_head[at].repeat;
      firstData = m_head[at].repeat > 0 ? at : at + 1;
    }
    for (size_t r = firstData; r < m_head.size(); ++r) take(m_head[r].cells, m_head[r].repeat);
    m_head = {};
  }

  void take(const std::vector<SheetCell>& cells, long long repeat) {
    const size_t width = static_cast<size_t>(cells.back().column) + 1;
    // Checked before anything is taken, so that a repeated row cannot fill the memory first.
    const long long columns = static_cast<long long>(std::max(m_table.columnCount(), width));
    if (repeat > m_limits.cells || (m_table.rowCount() + repeat) * columns > m_limits.cells)
      throw cannotRead(m_fileName,
                       "its sheet has more than " + std::to_string(m_limits.cells) + " cells.");
    for (; repeat > 0; --repeat) add(cells, width);
  }

  void add(const std::vector<SheetCell>& cells, size_t width) {
    const int32_t row = m_table.startRow(width);
    auto cell = cells.begin();
    for (size_t j = 0; j < m_table.columnCount(); ++j) {
      if (cell != cells.end() && static_cast<size_t>(cell->column) == j) {
        if (cell->isNumber)
          m_table.addNumber(j, row, cell->number);
        else if (!cell->text.empty() && !isMissingMark(cell->text))
          m_table.addText(j, row, cell->text);
        else
          m_table.addMissing(j, row, true);
        ++cell;
      } else {
        m_table.addMissing(j, row, false);
      }
    }
  }

  const std::string& m_fileName;
  SheetLimits m_limits;
  TTableAssembly m_table;
  std::vector<HeldRow> m_head;
  size_t m_headCells = 0;
  bool m_headDecided = false;
  bool m_namesRead = false;
  ReadNotes m_headNotes;
};

// The parts read whole into a tree, the workbook and its relations, list the sheets and little
// else (10000 sheets take about 1 MB); a tree costs up to some 17 times its part, so they are
// bounded far below the sheets' parts.
constexpr size_t kSmallPartBytes = size_t{8} << 20;

// The archive, closed without writing anything back.
class ZipArchive {
 public:
  ZipArchive(const std::string& fileName, const SheetLimits& limits)
      : m_fileName(fileName), m_limits(limits) {
    int error = 0;
    m_zip = zip_open(fileName.c_str(), ZIP_RDONLY, &error);
    if (!m_zip) {
      if (error == ZIP_ER_NOZIP || error == ZIP_ER_INCONS)
        throw cannotRead(fileName,
                         "it is no spreadsheet archive (damaged, or protected by a password).");
      zip_error_t ze;
      zip_error_init_with_code(&ze, error);
      const std::string why = zip_error_strerror(&ze);
      zip_error_fini(&ze);
      throw cannotRead(fileName, why + ".");
    }
  }
  ~ZipArchive() { zip_discard(m_zip); }
  ZipArchive(const ZipArchive&) = delete;
  ZipArchive& operator=(const ZipArchive&) = delete;

  // What receives a part's bytes block by block, with the share of the part read so far (0 when
  // the archive does not say its size); it returns false to read no further.
  using Sink = std::function<bool(const char* data, size_t size, double done)>;
  // Where the next block of at most the given size is to be written; null to read no further.
  using Room = std::function<char*(size_t size)>;
  // Told how many bytes the block written at the last Room holds, and the share as for a Sink.
  using Filled = std::function<bool(size_t size, double done)>;

  // Passes the bytes of the part `name` to `sink`; false when the archive has no such part. A
  // part that expands beyond `bound` bytes (at most the limits' partBytes) is refused as soon as
  // it does, whatever its header claims.
  bool read(const std::string& name, const Sink& sink, size_t bound = SIZE_MAX) const {
    std::vector<char> block;
    return readInto(
        name,
        [&](size_t size) {
          block.resize(size);
          return block.data();
        },
        [&](size_t size, double done) { return sink(block.data(), size, done); }, bound);
  }

  // As read, but each block of up to `blockBytes` is expanded straight into the room its reader
  // gives (a parser's own buffer), not into a block of its own to be copied from.
  bool readInto(const std::string& name, const Room& room, const Filled& filled,
                size_t bound = SIZE_MAX, size_t blockBytes = size_t{1} << 16) const {
    bound = std::min(bound, m_limits.partBytes);
    const zip_int64_t index = zip_name_locate(m_zip, name.c_str(), ZIP_FL_NOCASE);
    if (index < 0) return false;
    const auto beyond = [&] {
      return cannotRead(m_fileName, "its part \"" + name + "\" expands beyond " +
                                        std::to_string(bound >> 20) + " MB.");
    };
    zip_stat_t st;
    zip_stat_init(&st);
    double size = 0;
    if (zip_stat_index(m_zip, static_cast<zip_uint64_t>(index), 0, &st) == 0) {
      if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
        throw cannotRead(m_fileName, "it is protected by a password.");
      if ((st.valid & ZIP_STAT_SIZE) && st.size > bound) throw beyond();
      if (st.valid & ZIP_STAT_SIZE) size = static_cast<double>(st.size);
    }
    const std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> file(
        zip_fopen_index(m_zip, static_cast<zip_uint64_t>(index), 0), &zip_fclose);
    if (!file)
      throw cannotRead(m_fileName, "its part \"" + name + "\": " + zip_strerror(m_zip) + ".");
    size_t total = 0;
    for (;;) {
      char* const block = room(blockBytes);
      if (!block) break;
      const zip_int64_t n = zip_fread(file.get(), block, blockBytes);
      if (n < 0)
        throw cannotRead(m_fileName, "its part \"" + name +
                                         "\" is damaged: " + zip_file_strerror(file.get()) + ".");
      if (n == 0) break;
      total += static_cast<size_t>(n);
      if (total > bound) throw beyond();
      if (!filled(static_cast<size_t>(n),
                  size > 0 ? std::min(1.0, static_cast<double>(total) / size) : 0))
        break;
    }
    return true;
  }

  // The bytes of the part `name`, of at most `bound` bytes; nothing when there is no such part.
  std::optional<std::string> part(const std::string& name, size_t bound) const {
    std::string bytes;
    const bool found = read(
        name,
        [&](const char* data, size_t size, double) {
          bytes.append(data, size);
          return true;
        },
        bound);
    if (!found) return std::nullopt;
    return bytes;
  }

  const SheetLimits& limits() const { return m_limits; }

  std::string requiredPart(const std::string& name, size_t bound) const {
    std::optional<std::string> bytes = part(name, bound);
    if (!bytes) throw cannotRead(m_fileName, "it has no part \"" + name + "\".");
    return std::move(*bytes);
  }

  // Whether the part `name` holds `text`, looked for block by block.
  bool partHolds(const std::string& name, std::string_view text) const {
    std::string window;
    bool holds = false;
    read(name, [&](const char* data, size_t size, double) {
      window.append(data, size);
      holds = window.find(text) != std::string::npos;
      // Only the tail that could begin a match spanning into the next block is kept.
      if (window.size() >= text.size()) window.erase(0, window.size() - text.size() + 1);
      return !holds;
    });
    return holds;
  }

 private:
  const std::string& m_fileName;
  SheetLimits m_limits;
  zip_t* m_zip = nullptr;
};

// Reads the part `partName` through `reader` as it expands: false when the archive has no such
// part. Fails with the part "is damaged (...)" for a document XmlStream finds damaged, and with
// what the reader throws. `progress` receives the share of the part read.
bool readPart(const ZipArchive& zip, const std::string& fileName, const std::string& partName,
              XmlReader& reader, const std::function<void(double)>& progress = {}) {
  XmlStream stream(reader);
  const bool found = zip.readInto(
      partName, [&](size_t size) { return stream.buffer(size); },
      [&](size_t size, double done) {
        if (!stream.parseBuffer(size)) return false;
        if (progress) progress(done);
        return true;
      },
      SIZE_MAX, zip.limits().blockBytes);
  if (!found) return false;
  const std::string why = stream.end();
  if (!why.empty())
    throw cannotRead(fileName, "its part \"" + partName + "\" is damaged (" + why + ").");
  return true;
}

// Reads a sheet part as readPart does, through the reader `fresh` makes (with whatever it fills
// made anew), first by the quick reader of sheets; when that gives up, the part is read again
// from its start by the general parser, whose reading and complaints count.
bool readSheetPart(const ZipArchive& zip, const std::string& fileName, const std::string& partName,
                   const std::function<XmlReader&()>& fresh,
                   const std::function<void(double)>& progress = {}) {
  double reached = 0;
  if (zip.limits().quickSheets) {
    XmlQuickStream stream(fresh());
    const bool found = zip.readInto(
        partName, [&](size_t size) { return stream.buffer(size); },
        [&](size_t size, double done) {
          if (!stream.parseBuffer(size)) return false;
          reached = done;
          if (progress) progress(done);
          return true;
        },
        SIZE_MAX, zip.limits().blockBytes);
    if (!found) return false;
    if (stream.end()) return true;
  }
  // The share read goes on from where the quick reading left it.
  return readPart(zip, fileName, partName, fresh(), [&](double done) {
    if (progress && done > reached) progress(done);
  });
}

// A small part parsed whole, in place: the document points into the bytes it keeps. Only the
// workbook and its relations are read so; code that walks it goes by loops, never by recursion.
struct XmlPart {
  std::string bytes;
  pugi::xml_document document;
};

void parseXml(XmlPart& part, const std::string& fileName, const std::string& name) {
  const pugi::xml_parse_result result =
      part.document.load_buffer_inplace(part.bytes.data(), part.bytes.size());
  if (!result)
    throw cannotRead(fileName,
                     "its part \"" + name + "\" is damaged (" + result.description() + ").");
}

pugi::xml_node child(pugi::xml_node node, std::string_view local) {
  for (pugi::xml_node c : node.children())
    if (xmlLocalName(c.name()) == local) return c;
  return {};
}

const char* attribute(pugi::xml_node node, std::string_view local) {
  for (pugi::xml_attribute a : node.attributes())
    if (xmlLocalName(a.name()) == local) return a.value();
  return "";
}

bool parseCount(std::string_view text, long long& out) {
  if (text.empty() || text.size() > 12) return false;
  out = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    out = out * 10 + (c - '0');
  }
  return true;
}

// Days from 1970-01-01 to the civil date (proleptic Gregorian).
long long daysFromCivil(long long y, long long m, long long d) {
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const long long yoe = y - era * 400;
  const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// "2024-03-01" or "2024-03-01T12:30:00(.5)" as the spreadsheets' day number (days since
// 1899-12-30, the time of day as its fraction).
bool parseDate(std::string_view text, long double& out) {
  long long y, m, d;
  if (text.size() < 10 || text[4] != '-' || text[7] != '-' || !parseCount(text.substr(0, 4), y) ||
      !parseCount(text.substr(5, 2), m) || !parseCount(text.substr(8, 2), d) || m < 1 || m > 12 ||
      d < 1 || d > 31)
    return false;
  long double day = static_cast<long double>(daysFromCivil(y, m, d) - daysFromCivil(1899, 12, 30));
  if (text.size() > 10) {
    long long h, mi;
    long double s = 0;
    if (text.size() < 16 || text[10] != 'T' || text[13] != ':' ||
        !parseCount(text.substr(11, 2), h) || !parseCount(text.substr(14, 2), mi))
      return false;
    if (text.size() > 16) {
      size_t end = 17;
      while (end < text.size() &&
             (std::isdigit(static_cast<unsigned char>(text[end])) || text[end] == '.'))
        ++end;
      if (text[16] != ':' || !parsePointNumber(text.substr(17, end - 17), s)) return false;
    }
    day += (h * 3600 + mi * 60 + s) / 86400;
  }
  out = day;
  return true;
}

// "PT12H30M15.5S" (a duration, as OpenDocument keeps a time) in days.
bool parseDuration(std::string_view text, long double& out) {
  if (text.size() < 3 || text.substr(0, 2) != "PT") return false;
  long double seconds = 0;
  size_t i = 2;
  while (i < text.size()) {
    size_t end = i;
    while (end < text.size() &&
           (std::isdigit(static_cast<unsigned char>(text[end])) || text[end] == '.'))
      ++end;
    long double v;
    if (end == i || end == text.size() || !parsePointNumber(text.substr(i, end - i), v))
      return false;
    const char unit = text[end];
    if (unit == 'H')
      seconds += v * 3600;
    else if (unit == 'M')
      seconds += v * 60;
    else if (unit == 'S')
      seconds += v;
    else
      return false;
    i = end + 1;
  }
  out = seconds / 86400;
  return true;
}

SheetCell textCell(long long column, std::string text) {
  return {column, false, 0, std::move(text)};
}

SheetCell numberCell(long long column, long double v) {
  return {column, true, v, {}};
}

// A cell whose value reads as a finite number, or else its text.
SheetCell numberOrText(long long column, std::string_view value) {
  long double v;
  if (parsePointNumber(value, v) && std::isfinite(v)) return numberCell(column, v);
  return textCell(column, std::string(value));
}

// Adds `cell` unless it holds nothing.
void keep(std::vector<SheetCell>& cells, SheetCell cell) {
  if (cell.isNumber || !cell.text.empty()) cells.push_back(std::move(cell));
}

std::string sheetsNote(const std::string& fileName, const SheetList& list, size_t chosen) {
  const std::string count = std::to_string(list.names.size());
  const std::string name = " (\"" + list.names[chosen] + "\")";
  if (chosen == 0)
    return "Read the first of " + count + " sheets of \"" + fileName + "\"" + name + ".";
  return "Read sheet " + std::to_string(chosen + 1) + " of " + count + " sheets of \"" + fileName +
         "\"" + name + ", the one it opens on.";
}

// The sheet a workbook opens on: its active one (`active`, from 0, as the workbook gives it)
// when that is a visible sheet, else the first visible one. A workbook whose sheets are all
// hidden (which no spreadsheet program saves) opens on its active one.
size_t shownSheet(const std::vector<bool>& hidden, long long active) {
  if (active >= 0 && static_cast<size_t>(active) < hidden.size() &&
      !hidden[static_cast<size_t>(active)])
    return static_cast<size_t>(active);
  const auto visible = std::find(hidden.begin(), hidden.end(), false);
  if (visible != hidden.end()) return static_cast<size_t>(visible - hidden.begin());
  return active >= 0 && static_cast<size_t>(active) < hidden.size() ? static_cast<size_t>(active)
                                                                    : 0;
}

// The chooser the windows install around a reading (ScopedSheetChooser). Per thread, so that a
// reading on any other thread never asks anything and reads the first sheet.
thread_local const SheetChooser* t_sheetChooser = nullptr;

bool sheetChooserInstalled() {
  return t_sheetChooser && *t_sheetChooser;
}

// The sheet (from 0) of a workbook whose sheets are `list` (one at least) that a reading takes:
// `sheet` when the caller names one; else, of several, the one the installed chooser answers
// (its cancel cancels the reading); else the one the workbook opens on, and then `note` says so.
size_t pickSheet(const std::string& fileName, const SheetList& list, std::optional<size_t> sheet,
                 std::string& note) {
  const std::vector<std::string>& names = list.names;
  const auto none = [&](size_t k) {
    return cannotRead(fileName, "it has only " + std::to_string(names.size()) +
                                    (names.size() == 1 ? " sheet" : " sheets") + ", no sheet " +
                                    std::to_string(k + 1) + ".");
  };
  if (sheet) {
    if (*sheet >= names.size()) throw none(*sheet);
    return *sheet;
  }
  if (names.size() == 1) return 0;
  if (sheetChooserInstalled()) {
    const std::optional<size_t> chosen = (*t_sheetChooser)(fileName, list);
    if (!chosen) throw Cancelled();
    if (*chosen >= names.size()) throw none(*chosen);
    return *chosen;  // chosen knowingly: no note
  }
  note = sheetsNote(fileName, list, list.shown);
  return list.shown;
}

// The table of sheet `chosen` of a workbook whose sheets are `names`. A sheet without a number
// is named, with what to do: another sheet may hold the numbers.
TDataTable finishSheet(SheetBuilder& builder, const std::string& fileName,
                       const std::vector<std::string>& names, size_t chosen) {
  try {
    TDataTable table = builder.finish();
    table.layout.sheet = chosen;
    return table;
  } catch (const Error& e) {
    if (std::string(e.what()) != "The file \"" + fileName + "\" holds no numbers.") throw;
    throw Error("The file \"" + fileName + "\" holds no numbers in its sheet \"" + names[chosen] +
                "\": " +
                (names.size() == 1 ? std::string("put the numbers in that sheet, one column each.")
                                   : "open it again and choose one of its " +
                                         std::to_string(names.size()) +
                                         " sheets that holds numbers."));
  }
}

// ---- Office Open XML ----

// The text of a shared string or an inline string as its elements stream by: its runs, without
// their phonetic hints. Levels count from the item's children (1).
class StringItemText {
 public:
  void reset() {
    m_text.clear();
    m_taking = 0;
    m_inRun = false;
    m_holdsText = false;
  }
  void start(std::string_view name, int level) {
    if (m_taking) return;
    const std::string_view n = xmlLocalName(name);
    if (level == 1 && n == "t")
      m_taking = 1;
    else if (level == 1 && n == "r")
      m_inRun = true;
    else if (level == 2 && m_inRun && n == "t")
      m_taking = 2;
  }
  void end(int level) {
    if (level == m_taking) m_taking = 0;
    if (level == 1) m_inRun = false;
  }
  // A run of text at `level`; kept only when `keep`, else only noted.
  void text(std::string_view run, bool keep) {
    if (!m_taking) return;
    m_holdsText = m_holdsText || !run.empty();
    if (keep) appendXmlText(m_text, run);
  }
  bool holdsText() const { return m_holdsText; }
  bool taking() const { return m_taking != 0; }
  std::string& text() { return m_text; }

 private:
  std::string m_text;
  int m_taking = 0;  // the level of the text element being taken, 0 outside one
  bool m_inRun = false;
  bool m_holdsText = false;
};

// What the reading keeps of the shared strings: whether each holds any text, and the text of
// those the head of the sheet shows (its header and any titles above it). The text of the others
// never matters, since a text cell below the head is only a missing one; so a part of millions
// of strings costs a bit each, not its size many times over.
struct SharedStrings {
  std::vector<bool> holdsText;
  std::unordered_map<size_t, std::string> texts;
};

// A workbook writes its strings in the order they first appear, so the head's come first:
// the texts of the first strings are kept up to this many bytes, so that their part is read
// once, not twice, for an ordinary header.
constexpr size_t kEarlyStringBytes = size_t{1} << 20;

// Reads xl/sharedStrings.xml into `shared`, keeping the texts of the strings `wanted` and, when
// `early`, of the first ones up to kEarlyStringBytes.
class SharedStringsReader : public XmlReader {
 public:
  SharedStringsReader(SharedStrings& shared, const std::unordered_set<size_t>& wanted, bool early)
      : m_shared(shared), m_wanted(wanted), m_early(early) {}

  void start(std::string_view name, const char**) override {
    const int d = depth();
    if (d == 1) {
      m_inTable = !m_tableSeen && xmlLocalName(name) == "sst";
      m_tableSeen = true;
    } else if (d == 2 && m_inTable && xmlLocalName(name) == "si") {
      m_inItem = true;
      // A grouping column needs the texts of every row, not only of the head.
      m_keep =
          keepingTextCells() || m_wanted.count(m_index) > 0 ||
          (m_early && m_index < static_cast<size_t>(kMaxColumns) && m_kept < kEarlyStringBytes);
      m_item.reset();
    } else if (d > 2 && m_inItem) {
      m_item.start(name, d - 2);
    }
  }
  void end() override {
    const int d = depth();
    if (d > 2 && m_inItem) {
      m_item.end(d - 2);
    } else if (d == 2 && m_inItem) {
      m_inItem = false;
      if (m_index == m_shared.holdsText.size()) m_shared.holdsText.push_back(m_item.holdsText());
      if (m_keep) {
        m_kept += m_item.text().size();
        m_shared.texts[m_index] = std::move(m_item.text());
      }
      ++m_index;
    } else if (d == 1) {
      m_inTable = false;
    }
  }
  void text(std::string_view run) override { m_item.text(run, m_keep); }
  bool wantsText() const override { return m_inItem && m_item.taking(); }

 private:
  SharedStrings& m_shared;
  const std::unordered_set<size_t>& m_wanted;
  StringItemText m_item;
  bool m_early;
  size_t m_index = 0, m_kept = 0;
  bool m_tableSeen = false, m_inTable = false, m_inItem = false, m_keep = false;
};

void readSharedStrings(const ZipArchive& zip, const std::string& fileName, SharedStrings& shared,
                       const std::unordered_set<size_t>& wanted, bool early) {
  const std::string name = "xl/sharedStrings.xml";
  SharedStringsReader reader(shared, wanted, early);
  readPart(zip, fileName, name, reader);
}

// A workbook of the 1904 date system (Excel for Mac's, kept by the programs that open such a
// workbook) counts its days from 1904-01-01, 1462 days after the 1900 system's day 0: its date
// cells are moved by that much, so that a date reads as the same day number in either system.
constexpr long double kDays1904 = 1462;

// Whether the number format `code` shows a date (a day, a month or a year), not only a time
// or a number: quoted text, escaped characters and bracketed colours and conditions say nothing
// of it; an "m" is a month unless the format shows hours or seconds (elapsed ones too).
bool isDateFormat(std::string_view code) {
  bool day = false, month = false, clock = false;
  for (size_t i = 0; i < code.size(); ++i) {
    const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(code[i])));
    if (c == '"') {
      const size_t close = code.find('"', i + 1);
      if (close == std::string_view::npos) break;
      i = close;
    } else if (c == '\\' || c == '_' || c == '*') {
      ++i;  // the next character is shown, or fills, as it is
    } else if (c == '[') {
      const size_t close = code.find(']', i + 1);
      if (close == std::string_view::npos) break;
      // [h], [mm], [ss]: an elapsed time, a duration
      const std::string_view inside = code.substr(i + 1, close - i - 1);
      clock = clock || (!inside.empty() && inside.find_first_not_of("hHmMsS") == inside.npos);
      i = close;
    } else if (c == 'y' || c == 'd') {
      day = true;
    } else if (c == 'm') {
      month = true;
    } else if (c == 'h' || c == 's') {
      clock = true;
    }
  }
  return day || (month && !clock);
}

// The built-in number formats that show dates: 14-17 and 22, and the East Asian ones.
bool isBuiltInDateFormat(long long id) {
  return (id >= 14 && id <= 17) || id == 22 || (id >= 27 && id <= 31) || id == 36 ||
         (id >= 50 && id <= 58);
}

// No workbook has more cell formats than this (a spreadsheet program allows some 64000); the
// formats of a damaged part beyond it count as no date's.
constexpr size_t kMaxCellFormats = size_t{1} << 20;

// Reads of xl/styles.xml which cell formats (the "s" of a cell, from 0) show dates.
class DateStylesReader : public XmlReader {
 public:
  std::vector<bool> dates;

  void start(std::string_view name, const char** attributes) override {
    const std::string_view n = xmlLocalName(name);
    const int d = depth();
    if (d == 1) {
      m_inSheet = n == "styleSheet";
    } else if (d == 2) {
      m_in = !m_inSheet       ? In::None
             : n == "numFmts" ? In::Formats
             : n == "cellXfs" ? In::Cells
                              : In::None;
    } else if (d == 3 && m_in == In::Formats && n == "numFmt") {
      long long id;
      if (parseCount(xmlLocalAttribute(attributes, "numFmtId"), id) &&
          isDateFormat(xmlLocalAttribute(attributes, "formatCode")) &&
          m_custom.size() < kMaxCellFormats)
        m_custom.insert(id);
    } else if (d == 3 && m_in == In::Cells && n == "xf" && dates.size() < kMaxCellFormats) {
      long long id = 0;
      parseCount(xmlLocalAttribute(attributes, "numFmtId"), id);
      dates.push_back(isBuiltInDateFormat(id) || m_custom.count(id) > 0);
    }
  }
  void end() override {
    if (depth() == 2) m_in = In::None;
  }
  void text(std::string_view) override {}
  bool wantsText() const override { return false; }

 private:
  enum class In { None, Formats, Cells };
  bool m_inSheet = false;
  In m_in = In::None;
  std::unordered_set<long long> m_custom;
};

// Whether the attribute name `name` without its namespace prefix is `local`, as
// xmlLocalName(name) == local, compared in place: a sheet's millions of attributes are not
// measured first.
bool isLocal(const char* name, std::string_view local) {
  const char* p = name;
  while (*p && *p != ':') ++p;
  if (*p == ':') name = p + 1;
  size_t i = 0;
  for (; i < local.size(); ++i)
    if (name[i] != local[i]) return false;  // a shorter name stops at its terminating zero
  return name[i] == '\0';
}

// Whether the name `name` is `local`, compared in place: the library's comparison is a call of
// its own, paid for each of a sheet's millions of elements.
bool isName(std::string_view name, std::string_view local) {
  if (name.size() != local.size()) return false;
  for (size_t i = 0; i < name.size(); ++i)
    if (name[i] != local[i]) return false;
  return true;
}

// "BC12" into the column (from 0) and the row (from 1); false for anything else.
bool parseReference(std::string_view ref, long long& column, long long& row) {
  size_t i = 0;
  column = 0;
  // The letters are ASCII's, of either case, told without the locale's tables.
  while (i < ref.size()) {
    const unsigned letter = (static_cast<unsigned char>(ref[i]) | 0x20u) - 'a';
    if (letter >= 26) break;
    column = column * 26 + letter + 1;
    if (column > kMaxColumns || ++i > 3) return false;
  }
  if (i == 0) return false;
  --column;
  return parseCount(ref.substr(i), row) && row >= 1;
}

// Reads the rows of a worksheet part as they stream by, into the builder; or, when `builder` is
// null, only through the head of the table (the rows with something in them up to the first
// that holds a number), to learn which shared strings it shows (headStrings). `dates1904`, given
// for a workbook of the 1904 date system, says which cell formats show dates: the numbers of
// those cells are moved into the 1900 system.
class WorksheetReader : public XmlReader {
 public:
  WorksheetReader(const std::string& fileName, const SharedStrings& shared, SheetBuilder* builder,
                  const std::vector<bool>* dates1904 = nullptr)
      : m_fileName(fileName), m_shared(shared), m_builder(builder), m_dates1904(dates1904) {}

  const std::unordered_set<size_t>& headStrings() const { return m_rowStrings; }

  void start(std::string_view name, const char** attributes) override {
    const std::string_view n = xmlLocalName(name);
    switch (depth()) {
      case 1:
        m_inSheet = isName(n, "worksheet");
        break;
      case 2:
        m_inData = m_inSheet && !m_dataSeen && isName(n, "sheetData");
        m_dataSeen = m_dataSeen || m_inData;
        break;
      case 3:
        m_inRow = m_inData && isName(n, "row");
        if (m_inRow) startRow(attributes);
        break;
      case 4:
        m_inCell = m_inRow && isName(n, "c");
        if (m_inCell) startCell(attributes);
        break;
      case 5:
        // A cell's first value and first inline string count, as its only ones should.
        m_inValue = m_inCell && !m_hasValue && isName(n, "v");
        m_hasValue = m_hasValue || m_inValue;
        m_inInline = m_inCell && !m_hasInline && isName(n, "is");
        m_hasInline = m_hasInline || m_inInline;
        break;
      default:
        if (m_inInline) m_item.start(name, depth() - 5);
    }
  }

  void end() override {
    switch (depth()) {
      case 1:
        m_inSheet = false;
        break;
      case 2:
        m_inData = false;
        break;
      case 3:
        if (m_inRow) endRow();
        m_inRow = false;
        break;
      case 4:
        if (m_inCell) endCell();
        m_inCell = false;
        break;
      case 5:
        m_inValue = m_inInline = false;
        break;
      default:
        if (m_inInline) m_item.end(depth() - 5);
    }
  }

  bool wantsText() const override {
    return (m_inValue && depth() == 5 && !m_hasValueText) || (m_inInline && m_item.taking());
  }

  void text(std::string_view run) override {
    // A value is its first run of text.
    if (m_inValue && depth() == 5 && !m_hasValueText) {
      m_value.assign(run);
      m_hasValueText = true;
    } else if (m_inInline && depth() > 5) {
      m_item.text(run, true);
    }
  }

 private:
  Error damaged(const std::string& what) const {
    return cannotRead(m_fileName, "its sheet is damaged (" + what + ").");
  }

  // A cell's type attribute (t), decided once as the cell opens; any other is a number's.
  enum class Type : unsigned char { Number, InlineString, Shared, Boolean, Date, Text };

  static Type cellType(const char* t) {
    const std::string_view type(t);
    if (type == "inlineStr") return Type::InlineString;
    if (type == "s") return Type::Shared;
    if (type == "b") return Type::Boolean;
    if (type == "d") return Type::Date;
    if (type == "str" || type == "e") return Type::Text;
    return Type::Number;
  }

  void startRow(const char** attributes) {
    long long number = m_lastRow + 1;
    const char* r = "";
    for (const char** a = attributes; *a; a += 2)
      if (isLocal(a[0], "r")) {
        r = a[1];
        break;
      }
    if (*r && (!parseCount(r, number) || number <= m_lastRow))
      throw damaged("row " + std::string(r));
    m_lastRow = number;
    m_cells.clear();
    m_column = -1;
  }

  void startCell(const char** attributes) {
    // The first attribute of each name counts, in one pass over them.
    const char *ref = nullptr, *type = nullptr, *styleIndex = nullptr;
    for (const char** a = attributes; *a; a += 2) {
      const char** slot = isLocal(a[0], "r")   ? &ref
                          : isLocal(a[0], "t") ? &type
                          : isLocal(a[0], "s") ? &styleIndex
                                               : nullptr;
      if (slot && !*slot) *slot = a[1];
    }
    long long at = m_column + 1, cellRow = m_lastRow;
    if (ref && *ref &&
        (!parseReference(ref, at, cellRow) || at <= m_column || cellRow != m_lastRow))
      throw damaged("cell " + std::string(ref));
    if (at >= kMaxColumns) throw damaged("a cell beyond the last column");
    m_column = at;
    m_type = type && *type ? cellType(type) : Type::Number;
    long long style = 0;
    m_isDate1904 = m_dates1904 && styleIndex && parseCount(styleIndex, style) &&
                   static_cast<size_t>(style) < m_dates1904->size() &&
                   (*m_dates1904)[static_cast<size_t>(style)];
    m_hasValue = m_hasInline = m_hasValueText = false;
    m_value.clear();
    m_item.reset();
  }

  void endCell() {
    const long long at = m_column;
    const std::string_view v = m_value;
    if (m_type == Type::InlineString) {
      keep(m_cells, textCell(at, std::move(m_item.text())));
    } else if (!m_hasValue) {
      return;  // an empty cell, perhaps with a style
    } else if (m_type == Type::Shared) {
      long long index;
      if (!parseCount(v, index) || index >= static_cast<long long>(m_shared.holdsText.size()))
        throw damaged("a shared string that is none");
      const size_t i = static_cast<size_t>(index);
      const auto text = m_shared.texts.find(i);
      if (text != m_shared.texts.end())
        keep(m_cells, textCell(at, text->second));
      else if (m_shared.holdsText[i])
        // Below the head a text cell is a missing one, whatever it says.
        keep(m_cells, textCell(at, "text"));
      if (!m_builder && m_shared.holdsText[i]) m_rowStrings.insert(i);
    } else if (m_type == Type::Boolean) {
      keep(m_cells, numberCell(at, m_value == "1" ? 1 : 0));
    } else if (m_type == Type::Date) {
      long double day;
      keep(m_cells, parseDate(m_value, day) ? numberCell(at, day) : textCell(at, m_value));
    } else if (m_type == Type::Text) {
      keep(m_cells, textCell(at, m_value));
    } else {
      SheetCell cell = numberOrText(at, v);
      if (cell.isNumber && m_isDate1904) cell.number += kDays1904;
      keep(m_cells, std::move(cell));
    }
  }

  void endRow() {
    if (m_builder) {
      m_builder->row(m_cells, m_lastRow);
      return;
    }
    if (m_cells.empty()) return;
    // The names may stand below titles: the strings of the rows up to the first that holds a
    // number are wanted, as far as the head of the table goes.
    ++m_headRows;
    const bool number = std::any_of(m_cells.begin(), m_cells.end(),
                                    [](const SheetCell& c) { return c.isNumber; });
    if (number || m_headRows >= kHeadRows) finish();
  }

  const std::string& m_fileName;
  const SharedStrings& m_shared;
  SheetBuilder* m_builder;
  const std::vector<bool>* m_dates1904;
  bool m_isDate1904 = false;
  std::unordered_set<size_t> m_rowStrings;
  std::vector<SheetCell> m_cells;
  StringItemText m_item;
  Type m_type = Type::Number;
  std::string m_value;
  long long m_lastRow = 0, m_column = -1;
  size_t m_headRows = 0;
  bool m_inSheet = false, m_inData = false, m_dataSeen = false, m_inRow = false, m_inCell = false;
  bool m_inValue = false, m_inInline = false, m_hasValue = false, m_hasInline = false;
  bool m_hasValueText = false;
};

std::string partTarget(const std::string& target) {
  if (!target.empty() && target[0] == '/') return target.substr(1);
  return "xl/" + target;
}

// A sheet of a workbook: its name, the relation that leads to its part, and whether it is
// hidden ("hidden", or "veryHidden": shown by no menu of the program).
struct WorkbookSheet {
  std::string name;
  std::string relation;
  bool hidden = false;
};

// What the workbook part says of its sheets and dates.
struct WorkbookFacts {
  std::vector<WorkbookSheet> sheets;
  long long active = 0;  // the sheet its first view shows, as the part gives it
  bool date1904 = false;
};

bool isTrue(std::string_view value) {
  return value == "1" || value == "true";
}

Error tooManySheets(const std::string& fileName, const SheetLimits& limits) {
  return cannotRead(fileName, "it has more than " + std::to_string(limits.sheets) + " sheets.");
}

// The sheets of the workbook in its order, its active sheet and its date system; fails when it
// has no sheet or too many.
WorkbookFacts workbookFacts(const ZipArchive& zip, const std::string& fileName,
                            const SheetLimits& limits) {
  XmlPart workbook;
  workbook.bytes = zip.requiredPart("xl/workbook.xml", kSmallPartBytes);
  parseXml(workbook, fileName, "xl/workbook.xml");
  const pugi::xml_node root = child(workbook.document, "workbook");
  WorkbookFacts facts;
  for (pugi::xml_node s : child(root, "sheets").children())
    if (xmlLocalName(s.name()) == "sheet") {
      if (facts.sheets.size() == limits.sheets) throw tooManySheets(fileName, limits);
      const std::string_view state = attribute(s, "state");
      facts.sheets.push_back(
          {attribute(s, "name"), attribute(s, "id"), state == "hidden" || state == "veryHidden"});
    }
  if (facts.sheets.empty()) throw cannotRead(fileName, "its workbook has no sheet.");
  long long active = 0;
  if (parseCount(attribute(child(child(root, "bookViews"), "workbookView"), "activeTab"), active))
    facts.active = active;
  facts.date1904 = isTrue(attribute(child(root, "workbookPr"), "date1904"));
  return facts;
}

SheetList sheetList(const std::vector<WorkbookSheet>& sheets, long long active) {
  SheetList list;
  list.names.reserve(sheets.size());
  for (const WorkbookSheet& s : sheets) {
    list.names.push_back(s.name);
    list.hidden.push_back(s.hidden);
  }
  list.shown = shownSheet(list.hidden, active);
  return list;
}

TDataTable readWorkbook(const std::string& fileName, std::optional<size_t> sheetIndex,
                        const Progress& progress, const SheetLimits& limits) {
  const ZipArchive zip(fileName, limits);
  reportProgress(progress, 0.05);
  const WorkbookFacts facts = workbookFacts(zip, fileName, limits);
  const std::vector<WorkbookSheet>& sheets = facts.sheets;
  std::string sheetNote;
  const SheetList list = sheetList(sheets, facts.active);
  const std::vector<std::string>& names = list.names;
  const size_t chosen = pickSheet(fileName, list, sheetIndex, sheetNote);
  const std::string& relation = sheets[chosen].relation;

  std::string sheetPart;
  XmlPart relations;
  relations.bytes = zip.requiredPart("xl/_rels/workbook.xml.rels", kSmallPartBytes);
  parseXml(relations, fileName, "xl/_rels/workbook.xml.rels");
  for (pugi::xml_node r : child(relations.document, "Relationships").children())
    if (attribute(r, "Id") == relation) sheetPart = partTarget(attribute(r, "Target"));
  if (sheetPart.empty())
    throw cannotRead(fileName, chosen == 0
                                   ? std::string("its first sheet has no part.")
                                   : "its sheet " + std::to_string(chosen + 1) + " has no part.");

  // Which shared strings hold text, with the texts of the first ones; then, from the sheet's
  // head (its rows up to the first with a number), the ones whose text counts; then their texts,
  // unless kept.
  SharedStrings shared;
  readSharedStrings(zip, fileName, shared, {}, true);
  if (!shared.holdsText.empty()) {
    std::optional<WorksheetReader> firstRow;
    if (!readSheetPart(zip, fileName, sheetPart,
                       [&]() -> XmlReader& { return firstRow.emplace(fileName, shared, nullptr); }))
      throw cannotRead(fileName, "it has no part \"" + sheetPart + "\".");
    const std::unordered_set<size_t>& wanted = firstRow->headStrings();
    if (std::any_of(wanted.begin(), wanted.end(),
                    [&](size_t i) { return !shared.texts.count(i); })) {
      SharedStrings again;
      readSharedStrings(zip, fileName, again, wanted, false);
      shared.texts = std::move(again.texts);
    }
  }
  std::optional<DateStylesReader> styles;
  if (facts.date1904) {
    styles.emplace();
    readPart(zip, fileName, "xl/styles.xml", *styles);
  }
  reportProgress(progress, 0.1);

  std::optional<SheetBuilder> builder;
  std::optional<WorksheetReader> rows;
  const auto fresh = [&]() -> XmlReader& {
    rows.reset();
    builder.emplace(fileName, limits);
    return rows.emplace(fileName, shared, &*builder, styles ? &styles->dates : nullptr);
  };
  if (!readSheetPart(zip, fileName, sheetPart, fresh,
                     [&](double done) { reportProgress(progress, 0.1 + 0.85 * done); }))
    throw cannotRead(fileName, "it has no part \"" + sheetPart + "\".");
  TDataTable table = finishSheet(*builder, fileName, names, chosen);
  if (!sheetNote.empty()) table.notes.push_back(std::move(sheetNote));
  return table;
}

// ---- OpenDocument ----

long long repeatCount(const char* text) {
  long long n = 1;
  if (*text && (!parseCount(text, n) || n < 1)) return 1;
  return n;
}

// The path of a spreadsheet's tables in its content: the root, the body, the spreadsheet.
bool onTablePath(int depth, std::string_view name) {
  switch (depth) {
    case 1:
      return name == "office:document-content";
    case 2:
      return name == "office:body";
    case 3:
      return name == "office:spreadsheet";
    default:
      return false;
  }
}

// Follows the first element of each level on the path to the tables, and counts the tables
// (table:table) below it as they open. Of each level only the first element of the path's name
// counts, as a document has only one body and one spreadsheet.
class OdfTables : public XmlReader {
 public:
  // The table (from 0) that opens now at depth 4, or -1 for any other element.
  long long tableStarting(std::string_view name) {
    const int d = depth();
    if (d <= 3) {
      m_onPath[d] = m_onPath[d - 1] && !m_seen[d] && onTablePath(d, name);
      m_seen[d] = m_seen[d] || m_onPath[d];
      return -1;
    }
    if (d == 4 && m_onPath[3] && name == "table:table") return m_tables++;
    return -1;
  }
  void pathEnds() {
    if (depth() <= 3) m_onPath[depth()] = false;
  }
  long long tables() const { return m_tables; }

 private:
  bool m_onPath[4] = {true, false, false, false};
  bool m_seen[4] = {};
  long long m_tables = 0;
};

// No document has more table styles than this; the styles of a damaged part beyond it count as
// no hidden table's.
constexpr size_t kMaxTableStyles = size_t{1} << 16;

// Reads the names of the tables of content.xml in order, and which of them are hidden (their
// style says table:display="false"), and, with a builder, the rows of table `table` (or, for a
// table of -1, of the first table named `tableName`) into it as they stream by: the rows
// directly in the table or in its groups of rows (nested to any depth the part allows), each
// cell's value, or the text of its paragraphs. With `allNames` false the reading ends with
// that table.
class OdfSheetReader : public OdfTables {
 public:
  OdfSheetReader(const std::string& fileName, const SheetLimits& limits, long long table,
                 SheetBuilder* builder, bool allNames, std::string tableName = {})
      : m_fileName(fileName),
        m_limits(limits),
        m_table(builder ? table : -1),
        m_tableName(builder ? std::move(tableName) : std::string()),
        m_builder(builder),
        m_allNames(allNames) {
    m_kinds.reserve(kMaxXmlDepth + 1);
  }

  std::vector<std::string> names;
  std::vector<bool> hidden;
  long long readTable = -1;  // the table whose rows were read, -1 for none

  void start(std::string_view name, const char** attributes) override {
    const long long table = tableStarting(name);
    bool target = false;
    if (table >= 0) {
      if (names.size() == m_limits.sheets) throw tooManySheets(m_fileName, m_limits);
      names.emplace_back(xmlAttribute(attributes, "table:name"));
      hidden.push_back(m_hiddenStyles.count(xmlAttribute(attributes, "table:style-name")) > 0);
      target = m_builder && readTable < 0 &&
               (table == m_table ||
                (m_table < 0 && !m_tableName.empty() && names.back() == m_tableName));
      if (target) readTable = table;
    }
    noteStyle(name, attributes);
    const size_t d = static_cast<size_t>(depth());
    m_kinds.resize(d + 1, Kind::Other);
    Kind kind = Kind::Other;
    if (d == 4) {
      if (target) kind = Kind::Table;
    } else if (d > 4) {
      kind = childKind(m_kinds[d - 1], name);
    }
    m_kinds[d] = kind;
    if (kind == Kind::Row) {
      m_cells.clear();
      m_column = 0;
      m_rowRepeat = repeatCount(xmlAttribute(attributes, "table:number-rows-repeated"));
    } else if (kind == Kind::Cell) {
      m_type = xmlAttribute(attributes, "office:value-type");
      m_value = xmlAttribute(attributes, "office:value");
      m_boolean = xmlAttribute(attributes, "office:boolean-value");
      m_date = xmlAttribute(attributes, "office:date-value");
      m_time = xmlAttribute(attributes, "office:time-value");
      m_columnRepeat = repeatCount(xmlAttribute(attributes, "table:number-columns-repeated"));
      m_text.clear();
    } else if (kind == Kind::Paragraph && !m_text.empty()) {
      appendXmlText(m_text, "\n");
    }
  }

  void end() override {
    pathEnds();
    if (depth() == 2) m_inStyles = false;
    if (depth() == 3) m_style.clear();
    const Kind kind = m_kinds[static_cast<size_t>(depth())];
    if (kind == Kind::Cell)
      endCell();
    else if (kind == Kind::Row)
      endRow();
    else if (kind == Kind::Table && !m_allNames)
      finish();  // the rest of the part is other tables
  }

  bool wantsText() const override {
    const size_t d = static_cast<size_t>(depth());
    return d < m_kinds.size() && (m_kinds[d] == Kind::Paragraph || m_kinds[d] == Kind::InParagraph);
  }

  void text(std::string_view run) override { appendXmlText(m_text, run); }

 private:
  enum class Kind : unsigned char { Other, Table, Group, Row, Cell, Paragraph, InParagraph };

  // The automatic styles come before the body: a table style that does not display its table
  // is noted, to mark the tables of that style hidden.
  void noteStyle(std::string_view name, const char** attributes) {
    const int d = depth();
    if (d == 2) {
      m_inStyles = name == "office:automatic-styles";
    } else if (d == 3 && m_inStyles && name == "style:style" &&
               std::string_view(xmlAttribute(attributes, "style:family")) == "table") {
      m_style = xmlAttribute(attributes, "style:name");
    } else if (d == 4 && !m_style.empty() && name == "style:table-properties" &&
               std::string_view(xmlAttribute(attributes, "table:display")) == "false" &&
               m_hiddenStyles.size() < kMaxTableStyles) {
      m_hiddenStyles.insert(m_style);
    }
  }

  static Kind childKind(Kind parent, std::string_view name) {
    switch (parent) {
      case Kind::Table:
      case Kind::Group:
        if (name == "table:table-row") return Kind::Row;
        if (name == "table:table-row-group" || name == "table:table-header-rows" ||
            name == "table:table-rows")
          return Kind::Group;
        return Kind::Other;
      case Kind::Row:
        return name == "table:table-cell" || name == "table:covered-table-cell" ? Kind::Cell
                                                                                : Kind::Other;
      case Kind::Cell:
        return name == "text:p" ? Kind::Paragraph : Kind::Other;
      case Kind::Paragraph:
      case Kind::InParagraph:
        return Kind::InParagraph;
      default:
        return Kind::Other;
    }
  }

  SheetCell cellValue() {
    const long long column = m_column;
    long double v;
    if (m_type == "float" || m_type == "percentage" || m_type == "currency")
      return numberOrText(column, m_value.c_str());
    if (m_type == "boolean") return numberCell(column, m_boolean == "true" ? 1 : 0);
    if (m_type == "date" && parseDate(m_date, v)) return numberCell(column, v);
    if (m_type == "time" && parseDuration(m_time, v)) return numberCell(column, v);
    if (m_type.empty()) return textCell(column, "");
    return textCell(column, std::move(m_text));
  }

  void endCell() {
    const long long repeat = m_columnRepeat;
    SheetCell value = cellValue();
    if (value.isNumber || !value.text.empty()) {
      // A repeated cell is written once for all its columns.
      if (m_column + repeat > kMaxColumns)
        throw cannotRead(m_fileName,
                         "its sheet has more than " + std::to_string(kMaxColumns) + " columns.");
      for (long long k = 0; k < repeat; ++k) {
        value.column = m_column + k;
        m_cells.push_back(value);
      }
    }
    m_column = std::min(m_column + repeat, kMaxColumns);
  }

  void endRow() {
    const long long first = m_rowNumber + 1;
    m_rowNumber += m_rowRepeat;
    if (m_cells.empty()) return;  // however often an empty row repeats, it holds nothing
    m_builder->row(m_cells, first, m_rowRepeat);
  }

  const std::string& m_fileName;
  const SheetLimits& m_limits;
  long long m_table;  // -1 when no table's rows are read, or the table is named
  std::string m_tableName;
  SheetBuilder* m_builder;
  bool m_inStyles = false;
  std::string m_style;  // the table style being read, "" outside one
  std::unordered_set<std::string> m_hiddenStyles;
  bool m_allNames;
  std::vector<Kind> m_kinds;  // by depth: what each open element is to the table read
  std::vector<SheetCell> m_cells;
  long long m_column = 0, m_rowRepeat = 1, m_columnRepeat = 1;
  long long m_rowNumber = 0;  // the rows of the table so far, repeats counted
  std::string m_type, m_value, m_boolean, m_date, m_time, m_text;
};

// Refuses an OpenDocument spreadsheet whose content is encrypted.
void requireUnlocked(const ZipArchive& zip, const std::string& fileName) {
  if (zip.partHolds("META-INF/manifest.xml", "encryption-data"))
    throw cannotRead(fileName, "it is protected by a password.");
}

// Reads content.xml through `reader`; fails when it has no table.
void readOdfContent(const ZipArchive& zip, const std::string& fileName, OdfSheetReader& reader,
                    const std::function<void(double)>& progress = {}) {
  const std::string name = "content.xml";
  if (!readPart(zip, fileName, name, reader, progress))
    throw cannotRead(fileName, "it has no part \"content.xml\".");
  if (reader.names.empty()) throw cannotRead(fileName, "it holds no spreadsheet.");
}

// Reads of settings.xml the name of the table the first view shows (its "ActiveTable").
class OdfActiveTableReader : public XmlReader {
 public:
  std::string active;

  void start(std::string_view name, const char** attributes) override {
    if (xmlLocalName(name) == "config-item" &&
        std::string_view(xmlLocalAttribute(attributes, "name")) == "ActiveTable")
      m_taking = depth();
  }
  void end() override {
    if (depth() == m_taking) finish();
  }
  void text(std::string_view run) override { appendXmlText(active, run); }
  bool wantsText() const override { return m_taking != 0 && depth() == m_taking; }

 private:
  int m_taking = 0;
};

// The name of the table an OpenDocument spreadsheet opens on; "" when its settings do not say.
std::string odfActiveTable(const ZipArchive& zip, const std::string& fileName) {
  OdfActiveTableReader reader;
  readPart(zip, fileName, "settings.xml", reader);
  return reader.active;
}

SheetList odfSheetList(const OdfSheetReader& reader, const std::string& active) {
  SheetList list;
  list.names = reader.names;
  list.hidden = reader.hidden;
  const auto at = std::find(list.names.begin(), list.names.end(), active);
  list.shown = shownSheet(
      list.hidden, at == list.names.end() ? 0 : static_cast<long long>(at - list.names.begin()));
  return list;
}

TDataTable readOdfSpreadsheet(const std::string& fileName, std::optional<size_t> sheetIndex,
                              const Progress& progress, const SheetLimits& limits) {
  reportProgress(progress, 0.05);
  const ZipArchive zip(fileName, limits);
  requireUnlocked(zip, fileName);
  std::optional<SheetBuilder> builder(std::in_place, fileName, limits);
  std::string sheetNote;
  size_t chosen;
  SheetList list;
  if (sheetIndex || !sheetChooserInstalled()) {
    // The table read is known, by number or by the name the settings give, before the names of
    // all tables are: the content is read once, for those names and the rows of that table.
    const std::string active = sheetIndex ? std::string() : odfActiveTable(zip, fileName);
    const long long table = sheetIndex       ? static_cast<long long>(*sheetIndex)
                            : active.empty() ? 0
                                             : -1;
    OdfSheetReader reader(fileName, limits, table, &*builder, true, active);
    readOdfContent(zip, fileName, reader,
                   [&](double done) { reportProgress(progress, 0.05 + 0.9 * done); });
    list = odfSheetList(reader, active);
    chosen = pickSheet(fileName, list, sheetIndex, sheetNote);
    if (static_cast<long long>(chosen) != reader.readTable) {
      // The active table is hidden, or named by no table: the one it opens on is read again.
      builder.emplace(fileName, limits);
      OdfSheetReader again(fileName, limits, static_cast<long long>(chosen), &*builder, false);
      readOdfContent(zip, fileName, again);
    }
  } else {
    // A choice needs the names first: the content is read for them, then for the rows chosen.
    OdfSheetReader all(fileName, limits, -1, nullptr, true);
    readOdfContent(zip, fileName, all,
                   [&](double done) { reportProgress(progress, 0.05 + 0.25 * done); });
    list = odfSheetList(all, odfActiveTable(zip, fileName));
    chosen = pickSheet(fileName, list, sheetIndex, sheetNote);
    OdfSheetReader reader(fileName, limits, static_cast<long long>(chosen), &*builder, false);
    readOdfContent(zip, fileName, reader,
                   [&](double done) { reportProgress(progress, 0.3 + 0.65 * done); });
  }
  TDataTable table = finishSheet(*builder, fileName, list.names, chosen);
  if (!sheetNote.empty()) table.notes.push_back(std::move(sheetNote));
  return table;
}

// ---- Excel 97-2003 workbooks (.xls) ----

// An old workbook opened by FreeXL, closed whatever happens. FreeXL reads the whole file into
// memory with a cell for every place of each sheet's declared size (at most 65536 x 256).
class XlsFile {
 public:
  // Opens `fileName` whole, or, with `infoOnly`, only for its sheets' names.
  XlsFile(const std::string& fileName, bool infoOnly) : m_fileName(fileName) {
    const int rc = infoOnly ? freexl_open_info(fileName.c_str(), &m_handle)
                            : freexl_open(fileName.c_str(), &m_handle);
    // A failed opening is closed too (FreeXL keeps what it read so far); the destructor of an
    // object whose constructor throws does not run.
    unsigned int password = 0;
    if (rc != FREEXL_OK ||
        (freexl_get_info(m_handle, FREEXL_BIFF_PASSWORD, &password) == FREEXL_OK &&
         password == FREEXL_BIFF_OBFUSCATED)) {
      freexl_close(m_handle);
      check(rc);
      throw cannotRead(fileName, "it is protected by a password.");
    }
  }
  ~XlsFile() { freexl_close(m_handle); }
  XlsFile(const XlsFile&) = delete;
  XlsFile& operator=(const XlsFile&) = delete;

  // Fails naming the file for a code of FreeXL other than success.
  void check(int rc) const {
    if (rc == FREEXL_OK) return;
    if (rc == FREEXL_INSUFFICIENT_MEMORY) throw NotEnoughMemory();
    throw cannotRead(m_fileName, "it is no Excel workbook, or a damaged one (FreeXL error " +
                                     std::to_string(rc) + ").");
  }

  std::vector<std::string> sheetNames(const SheetLimits& limits) const {
    unsigned int count = 0;
    check(freexl_get_info(m_handle, FREEXL_BIFF_SHEET_COUNT, &count));
    if (count == 0) throw cannotRead(m_fileName, "its workbook has no sheet.");
    if (count > limits.sheets) throw tooManySheets(m_fileName, limits);
    std::vector<std::string> names;
    for (unsigned int i = 0; i < count; ++i) {
      const char* name = nullptr;
      check(freexl_get_worksheet_name(m_handle, static_cast<unsigned short>(i), &name));
      names.emplace_back(name ? name : "");
    }
    return names;
  }

  const void* handle() const { return m_handle; }

 private:
  const std::string& m_fileName;
  const void* m_handle = nullptr;
};

// "12:30:15" as the day's fraction.
bool parseClock(std::string_view text, long double& out) {
  long long h, m, sec;
  if (text.size() != 8 || text[2] != ':' || text[5] != ':' || !parseCount(text.substr(0, 2), h) ||
      !parseCount(text.substr(3, 2), m) || !parseCount(text.substr(6, 2), sec))
    return false;
  out = static_cast<long double>(h * 3600 + m * 60 + sec) / 86400;
  return true;
}

// The cell as FreeXL gives it: dates as their day number (FreeXL has taken the workbook's date
// system into account), times as the day's fraction.
SheetCell xlsCell(long long column, const FreeXL_CellValue& cell) {
  long double v;
  switch (cell.type) {
    case FREEXL_CELL_INT:
      return numberCell(column, cell.value.int_value);
    case FREEXL_CELL_DOUBLE:
      if (std::isfinite(cell.value.double_value))
        return numberCell(column, cell.value.double_value);
      return textCell(column, "");
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME: {
      std::string text = cell.value.text_value ? cell.value.text_value : "";
      if (text.size() > 10 && text[10] == ' ') text[10] = 'T';
      if (parseDate(text, v)) return numberCell(column, v);
      return textCell(column, text);
    }
    case FREEXL_CELL_TIME: {
      const std::string text = cell.value.text_value ? cell.value.text_value : "";
      if (parseClock(text, v)) return numberCell(column, v);
      return textCell(column, text);
    }
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
      return textCell(column, cell.value.text_value ? cell.value.text_value : "");
    default:
      return textCell(column, "");
  }
}

SheetList xlsSheetList(std::vector<std::string> names) {
  // The format keeps which sheets are hidden and active where FreeXL does not look: every
  // sheet counts as visible, and the first is the one the workbook opens on.
  SheetList list;
  list.hidden.assign(names.size(), false);
  list.names = std::move(names);
  return list;
}

SheetList readXlsSheets(const std::string& fileName, const SheetLimits& limits) {
  return xlsSheetList(XlsFile(fileName, true).sheetNames(limits));
}

TDataTable readXlsWorkbook(const std::string& fileName, std::optional<size_t> sheetIndex,
                           const Progress& progress, const SheetLimits& limits) {
  reportProgress(progress, 0.05);
  const long long size = regularFileSize(fileName);
  if (size > static_cast<long long>(limits.partBytes))
    throw cannotRead(fileName,
                     "it is larger than " + std::to_string(limits.partBytes >> 20) + " MB.");
  {
    // FreeXL makes a cell of 16 bytes for every place of every sheet's declared size as it
    // opens the file, whatever the sheets hold: a file of a few bytes may declare 16 million
    // places a sheet. The sizes are read first, without the cells, and bounded.
    const XlsFile info(fileName, true);
    const size_t sheets = info.sheetNames(limits).size();
    long double cells = 0;
    for (size_t i = 0; i < sheets; ++i) {
      unsigned int rows = 0;
      unsigned short columns = 0;
      info.check(freexl_select_active_worksheet(info.handle(), static_cast<unsigned short>(i)));
      info.check(freexl_worksheet_dimensions(info.handle(), &rows, &columns));
      cells += static_cast<long double>(rows) * columns;
    }
    if (cells > limits.cells)
      throw cannotRead(fileName,
                       "its sheets declare more than " + std::to_string(limits.cells) + " cells.");
    requireMemory(cells * 16 + static_cast<long double>(size) * 4);
  }
  const XlsFile xls(fileName, false);
  const SheetList list = xlsSheetList(xls.sheetNames(limits));
  std::string sheetNote;
  const size_t chosen = pickSheet(fileName, list, sheetIndex, sheetNote);
  xls.check(freexl_select_active_worksheet(xls.handle(), static_cast<unsigned short>(chosen)));
  unsigned int rows = 0;
  unsigned short columns = 0;
  xls.check(freexl_worksheet_dimensions(xls.handle(), &rows, &columns));
  SheetBuilder builder(fileName, limits);
  std::vector<SheetCell> cells;
  for (unsigned int r = 0; r < rows; ++r) {
    cells.clear();
    for (unsigned short c = 0; c < columns; ++c) {
      FreeXL_CellValue cell;
      xls.check(freexl_get_cell_value(xls.handle(), r, c, &cell));
      keep(cells, xlsCell(c, cell));
    }
    builder.row(cells, static_cast<long long>(r) + 1);
    if (r % 4096 == 0) reportProgress(progress, 0.1 + 0.85 * r / rows);
  }
  TDataTable table = finishSheet(builder, fileName, list.names, chosen);
  if (!sheetNote.empty()) table.notes.push_back(std::move(sheetNote));
  return table;
}

// Reads sheet `sheet` of the file, or the one pickSheet takes when it is none.
TDataTable readSheet(const std::string& fileName, std::optional<size_t> sheet,
                     const Progress& progress, const SheetLimits& limits) {
  requireReadableFile(fileName);
  const FileFormat format = formatOfFile(fileName);
  if (format == FileFormat::Xlsx) return readWorkbook(fileName, sheet, progress, limits);
  if (format == FileFormat::Ods) return readOdfSpreadsheet(fileName, sheet, progress, limits);
  if (format == FileFormat::Xls) return readXlsWorkbook(fileName, sheet, progress, limits);
  throw cannotRead(fileName, "it is no spreadsheet.");
}

}  // namespace

TDataTable readSpreadsheetFile(const std::string& fileName, const Progress& progress,
                               const SheetLimits& limits) {
  return readSheet(fileName, std::nullopt, progress, limits);
}

TDataTable readSpreadsheetSheet(const std::string& fileName, size_t sheet, const Progress& progress,
                                const SheetLimits& limits) {
  return readSheet(fileName, sheet, progress, limits);
}

std::vector<std::string> spreadsheetSheetNames(const std::string& fileName,
                                               const SheetLimits& limits) {
  return spreadsheetSheets(fileName, limits).names;
}

SheetList spreadsheetSheets(const std::string& fileName, const SheetLimits& limits) {
  requireReadableFile(fileName);
  const FileFormat format = formatOfFile(fileName);
  if (format == FileFormat::Xlsx) {
    const WorkbookFacts facts = workbookFacts(ZipArchive(fileName, limits), fileName, limits);
    return sheetList(facts.sheets, facts.active);
  }
  if (format == FileFormat::Ods) {
    const ZipArchive zip(fileName, limits);
    requireUnlocked(zip, fileName);
    OdfSheetReader reader(fileName, limits, -1, nullptr, true);
    readOdfContent(zip, fileName, reader);
    return odfSheetList(reader, odfActiveTable(zip, fileName));
  }
  if (format == FileFormat::Xls) return readXlsSheets(fileName, limits);
  throw cannotRead(fileName, "it is no spreadsheet.");
}

ScopedSheetChooser::ScopedSheetChooser(SheetChooser choose)
    : m_choose(std::move(choose)), m_previous(t_sheetChooser) {
  t_sheetChooser = &m_choose;
}

ScopedSheetChooser::~ScopedSheetChooser() {
  t_sheetChooser = m_previous;
}

}  // namespace statorium
