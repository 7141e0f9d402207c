// The spreadsheet readers: an Office Open XML workbook and an OpenDocument spreadsheet are both zip
// archives of XML parts; one sheet of either (the first, unless a chooser or the caller names
// another) becomes a table as a CSV file does.

#include <zip.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <string_view>

#include "core/csvfields.h"
#include "core/errors.h"
#include "core/numtext.h"
#include "core/packagefiles.h"
#include "core/textlines.h"
#include "core/values.h"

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

// The rows of a sheet as they arrive, each with its cells in ascending columns (empty ones
// absent), into a table as the delimited reader builds one from lines.
class SheetBuilder {
 public:
  SheetBuilder(const std::string& fileName, const SheetLimits& limits)
      : m_fileName(fileName), m_limits(limits) {}

  // The row `cells`, `repeat` times over.
  void row(const std::vector<SheetCell>& cells, long long repeat = 1) {
    if (cells.empty()) return;  // a row with nothing in it is no observation
    const size_t width = static_cast<size_t>(cells.back().column) + 1;
    if (!m_seenFirst) {
      m_seenFirst = true;
      std::vector<std::string> fields(width);
      for (const SheetCell& c : cells)
        fields[static_cast<size_t>(c.column)] = c.isNumber ? "0" : c.text;
      if (isTableHeader(fields)) {
        m_table.setNames(std::move(fields));
        --repeat;
      }
    }
    // Checked before anything is taken, so that a repeated row cannot fill the memory first.
    const long long columns = static_cast<long long>(std::max(m_table.columnCount(), width));
    if (repeat > m_limits.cells || (m_table.rowCount() + repeat) * columns > m_limits.cells)
      throw cannotRead(m_fileName,
                       "its sheet has more than " + std::to_string(m_limits.cells) + " cells.");
    for (; repeat > 0; --repeat) add(cells, width);
  }

  TDataTable finish() { return m_table.finish(m_fileName, columnLabel); }

 private:
  void add(const std::vector<SheetCell>& cells, size_t width) {
    const int32_t row = m_table.startRow(width);
    auto cell = cells.begin();
    for (size_t j = 0; j < m_table.columnCount(); ++j) {
      if (cell != cells.end() && static_cast<size_t>(cell->column) == j) {
        if (cell->isNumber)
          m_table.addNumber(j, row, cell->number);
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
  bool m_seenFirst = false;
};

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

  // The bytes of the part `name`; nothing when the archive has no such part. A part that
  // expands beyond the bound is refused as soon as it does, whatever its header claims.
  std::optional<std::string> part(const std::string& name) const {
    const zip_int64_t index = zip_name_locate(m_zip, name.c_str(), ZIP_FL_NOCASE);
    if (index < 0) return std::nullopt;
    const auto beyond = [&] {
      return cannotRead(m_fileName, "its part \"" + name + "\" expands beyond " +
                                        std::to_string(m_limits.partBytes >> 20) + " MB.");
    };
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(m_zip, static_cast<zip_uint64_t>(index), 0, &st) == 0) {
      if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
        throw cannotRead(m_fileName, "it is protected by a password.");
      if ((st.valid & ZIP_STAT_SIZE) && st.size > m_limits.partBytes) throw beyond();
    }
    const std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> file(
        zip_fopen_index(m_zip, static_cast<zip_uint64_t>(index), 0), &zip_fclose);
    if (!file)
      throw cannotRead(m_fileName, "its part \"" + name + "\": " + zip_strerror(m_zip) + ".");
    std::string bytes;
    char block[1 << 16];
    for (;;) {
      const zip_int64_t n = zip_fread(file.get(), block, sizeof block);
      if (n < 0)
        throw cannotRead(m_fileName, "its part \"" + name +
                                         "\" is damaged: " + zip_file_strerror(file.get()) + ".");
      if (n == 0) break;
      if (bytes.size() + static_cast<size_t>(n) > m_limits.partBytes) throw beyond();
      bytes.append(block, static_cast<size_t>(n));
    }
    return bytes;
  }

  std::string requiredPart(const std::string& name) const {
    std::optional<std::string> bytes = part(name);
    if (!bytes) throw cannotRead(m_fileName, "it has no part \"" + name + "\".");
    return std::move(*bytes);
  }

 private:
  const std::string& m_fileName;
  SheetLimits m_limits;
  zip_t* m_zip = nullptr;
};

// An XML part parsed in place: the document points into the bytes it keeps.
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

// The element's name without its namespace prefix.
std::string_view localName(const char* name) {
  const std::string_view n(name);
  const size_t colon = n.find(':');
  return colon == std::string_view::npos ? n : n.substr(colon + 1);
}

pugi::xml_node child(pugi::xml_node node, std::string_view local) {
  for (pugi::xml_node c : node.children())
    if (localName(c.name()) == local) return c;
  return {};
}

const char* attribute(pugi::xml_node node, std::string_view local) {
  for (pugi::xml_attribute a : node.attributes())
    if (localName(a.name()) == local) return a.value();
  return "";
}

// All the text inside `node`, in document order.
void appendText(pugi::xml_node node, std::string& text) {
  for (pugi::xml_node c : node.children()) {
    if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata)
      text += c.value();
    else if (c.type() == pugi::node_element)
      appendText(c, text);
  }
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
SheetCell numberOrText(long long column, const char* value) {
  long double v;
  if (parsePointNumber(value, v) && std::isfinite(v)) return numberCell(column, v);
  return textCell(column, value);
}

// Adds `cell` unless it holds nothing.
void keep(std::vector<SheetCell>& cells, SheetCell cell) {
  if (cell.isNumber || !cell.text.empty()) cells.push_back(std::move(cell));
}

std::string sheetsNote(const std::string& fileName, size_t sheets, const std::string& name) {
  return "Read the first of " + std::to_string(sheets) + " sheets of \"" + fileName + "\" (\"" +
         name + "\").";
}

// The chooser the windows install around a reading (ScopedSheetChooser). Per thread, so that a
// reading on any other thread never asks anything and reads the first sheet.
thread_local const SheetChooser* t_sheetChooser = nullptr;

// The sheet (from 0) of a workbook whose sheets are `names` (one at least) that a reading takes:
// `sheet` when the caller names one; else, of several, the one the installed chooser answers
// (its cancel cancels the reading); else the first, and then `note` says so.
size_t pickSheet(const std::string& fileName, const std::vector<std::string>& names,
                 std::optional<size_t> sheet, std::string& note) {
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
  if (t_sheetChooser && *t_sheetChooser) {
    const std::optional<size_t> chosen = (*t_sheetChooser)(fileName, names);
    if (!chosen) throw Cancelled();
    if (*chosen >= names.size()) throw none(*chosen);
    return *chosen;  // chosen knowingly: no note
  }
  note = sheetsNote(fileName, names.size(), names.front());
  return 0;
}

// The table of sheet `chosen` of a workbook whose sheets are `names`. A sheet without a number
// is named, with what to do: another sheet may hold the numbers.
TDataTable finishSheet(SheetBuilder& builder, const std::string& fileName,
                       const std::vector<std::string>& names, size_t chosen) {
  try {
    return builder.finish();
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

// The text of a shared string or an inline string: its runs, without their phonetic hints.
std::string stringItem(pugi::xml_node item) {
  std::string text;
  for (pugi::xml_node c : item.children()) {
    const std::string_view n = localName(c.name());
    if (n == "t") {
      appendText(c, text);
    } else if (n == "r") {
      for (pugi::xml_node t : c.children())
        if (localName(t.name()) == "t") appendText(t, text);
    }
  }
  return text;
}

// "BC12" into the column (from 0) and the row (from 1); false for anything else.
bool parseReference(std::string_view ref, long long& column, long long& row) {
  size_t i = 0;
  column = 0;
  while (i < ref.size() && std::isalpha(static_cast<unsigned char>(ref[i]))) {
    column = column * 26 + (std::toupper(static_cast<unsigned char>(ref[i])) - 'A' + 1);
    if (column > kMaxColumns || ++i > 3) return false;
  }
  if (i == 0) return false;
  --column;
  return parseCount(ref.substr(i), row) && row >= 1;
}

std::string partTarget(const std::string& target) {
  if (!target.empty() && target[0] == '/') return target.substr(1);
  return "xl/" + target;
}

// A sheet of a workbook: its name and the relation that leads to its part.
struct WorkbookSheet {
  std::string name;
  std::string relation;
};

Error tooManySheets(const std::string& fileName, const SheetLimits& limits) {
  return cannotRead(fileName, "it has more than " + std::to_string(limits.sheets) + " sheets.");
}

// The sheets of the workbook in its order; fails when it has none or too many.
std::vector<WorkbookSheet> workbookSheets(const ZipArchive& zip, const std::string& fileName,
                                          const SheetLimits& limits) {
  XmlPart workbook;
  workbook.bytes = zip.requiredPart("xl/workbook.xml");
  parseXml(workbook, fileName, "xl/workbook.xml");
  std::vector<WorkbookSheet> sheets;
  for (pugi::xml_node s : child(child(workbook.document, "workbook"), "sheets").children())
    if (localName(s.name()) == "sheet") {
      if (sheets.size() == limits.sheets) throw tooManySheets(fileName, limits);
      sheets.push_back({attribute(s, "name"), attribute(s, "id")});
    }
  if (sheets.empty()) throw cannotRead(fileName, "its workbook has no sheet.");
  return sheets;
}

std::vector<std::string> sheetNames(const std::vector<WorkbookSheet>& sheets) {
  std::vector<std::string> names;
  names.reserve(sheets.size());
  for (const WorkbookSheet& s : sheets) names.push_back(s.name);
  return names;
}

TDataTable readWorkbook(const std::string& fileName, std::optional<size_t> sheetIndex,
                        const Progress& progress, const SheetLimits& limits) {
  const ZipArchive zip(fileName, limits);
  reportProgress(progress, 0.05);
  const std::vector<WorkbookSheet> sheets = workbookSheets(zip, fileName, limits);
  std::string sheetNote;
  const std::vector<std::string> names = sheetNames(sheets);
  const size_t chosen = pickSheet(fileName, names, sheetIndex, sheetNote);
  const std::string& relation = sheets[chosen].relation;

  std::string sheetPart;
  XmlPart relations;
  relations.bytes = zip.requiredPart("xl/_rels/workbook.xml.rels");
  parseXml(relations, fileName, "xl/_rels/workbook.xml.rels");
  for (pugi::xml_node r : child(relations.document, "Relationships").children())
    if (attribute(r, "Id") == relation) sheetPart = partTarget(attribute(r, "Target"));
  if (sheetPart.empty())
    throw cannotRead(fileName, chosen == 0
                                   ? std::string("its first sheet has no part.")
                                   : "its sheet " + std::to_string(chosen + 1) + " has no part.");

  std::vector<std::string> shared;
  {
    XmlPart strings;
    if (std::optional<std::string> bytes = zip.part("xl/sharedStrings.xml")) {
      strings.bytes = std::move(*bytes);
      parseXml(strings, fileName, "xl/sharedStrings.xml");
      for (pugi::xml_node si : child(strings.document, "sst").children())
        if (localName(si.name()) == "si") shared.push_back(stringItem(si));
    }
  }
  reportProgress(progress, 0.2);

  XmlPart sheet;
  sheet.bytes = zip.requiredPart(sheetPart);
  parseXml(sheet, fileName, sheetPart);
  reportProgress(progress, 0.6);

  const auto damaged = [&](const std::string& what) {
    return cannotRead(fileName, "its sheet is damaged (" + what + ").");
  };
  SheetBuilder builder(fileName, limits);
  std::vector<SheetCell> cells;
  long long lastRow = 0;
  for (pugi::xml_node row : child(child(sheet.document, "worksheet"), "sheetData").children()) {
    if (localName(row.name()) != "row") continue;
    long long number = lastRow + 1;
    const char* r = attribute(row, "r");
    if (*r && (!parseCount(r, number) || number <= lastRow)) throw damaged("row " + std::string(r));
    lastRow = number;
    cells.clear();
    long long column = -1;
    for (pugi::xml_node c : row.children()) {
      if (localName(c.name()) != "c") continue;
      long long at = column + 1, cellRow = number;
      const char* ref = attribute(c, "r");
      if (*ref && (!parseReference(ref, at, cellRow) || at <= column || cellRow != number))
        throw damaged("cell " + std::string(ref));
      if (at >= kMaxColumns) throw damaged("a cell beyond the last column");
      column = at;
      const std::string_view type = attribute(c, "t");
      const pugi::xml_node value = child(c, "v");
      const char* v = value.child_value();
      if (type == "inlineStr") {
        keep(cells, textCell(at, stringItem(child(c, "is"))));
      } else if (!value) {
        continue;  // an empty cell, perhaps with a style
      } else if (type == "s") {
        long long index;
        if (!parseCount(v, index) || index >= static_cast<long long>(shared.size()))
          throw damaged("a shared string that is none");
        keep(cells, textCell(at, shared[static_cast<size_t>(index)]));
      } else if (type == "b") {
        keep(cells, numberCell(at, std::string_view(v) == "1" ? 1 : 0));
      } else if (type == "d") {
        long double day;
        keep(cells, parseDate(v, day) ? numberCell(at, day) : textCell(at, v));
      } else if (type == "str" || type == "e") {
        keep(cells, textCell(at, v));
      } else {
        keep(cells, numberOrText(at, v));
      }
    }
    builder.row(cells);
  }
  TDataTable table = finishSheet(builder, fileName, names, chosen);
  if (!sheetNote.empty()) table.notes.push_back(std::move(sheetNote));
  return table;
}

// ---- OpenDocument ----

long long repeatCount(pugi::xml_node node, const char* name) {
  const char* text = node.attribute(name).value();
  long long n = 1;
  if (*text && (!parseCount(text, n) || n < 1)) return 1;
  return n;
}

SheetCell odfCell(pugi::xml_node cell, long long column) {
  const std::string_view type = cell.attribute("office:value-type").value();
  long double v;
  if (type == "float" || type == "percentage" || type == "currency")
    return numberOrText(column, cell.attribute("office:value").value());
  if (type == "boolean")
    return numberCell(
        column, std::string_view(cell.attribute("office:boolean-value").value()) == "true" ? 1 : 0);
  if (type == "date" && parseDate(cell.attribute("office:date-value").value(), v))
    return numberCell(column, v);
  if (type == "time" && parseDuration(cell.attribute("office:time-value").value(), v))
    return numberCell(column, v);
  if (type.empty()) return textCell(column, "");
  std::string text;
  for (pugi::xml_node p : cell.children()) {
    if (std::strcmp(p.name(), "text:p") != 0) continue;
    if (!text.empty()) text += '\n';
    appendText(p, text);
  }
  return textCell(column, std::move(text));
}

class OdfSheet {
 public:
  OdfSheet(const std::string& fileName, SheetBuilder& builder)
      : m_fileName(fileName), m_builder(builder) {}

  void rows(pugi::xml_node parent) {
    for (pugi::xml_node node : parent.children()) {
      const std::string_view name = node.name();
      if (name == "table:table-row")
        row(node);
      else if (name == "table:table-row-group" || name == "table:table-header-rows" ||
               name == "table:table-rows")
        rows(node);
    }
  }

 private:
  void row(pugi::xml_node node) {
    m_cells.clear();
    long long column = 0;
    for (pugi::xml_node cell : node.children()) {
      const std::string_view name = cell.name();
      if (name != "table:table-cell" && name != "table:covered-table-cell") continue;
      const long long repeat = repeatCount(cell, "table:number-columns-repeated");
      SheetCell value = odfCell(cell, column);
      if (value.isNumber || !value.text.empty()) {
        // A repeated cell is written once for all its columns.
        if (column + repeat > kMaxColumns)
          throw cannotRead(m_fileName,
                           "its sheet has more than " + std::to_string(kMaxColumns) + " columns.");
        for (long long k = 0; k < repeat; ++k) {
          value.column = column + k;
          m_cells.push_back(value);
        }
      }
      column = std::min(column + repeat, kMaxColumns);
    }
    if (m_cells.empty()) return;  // however often an empty row repeats, it holds nothing
    m_builder.row(m_cells, repeatCount(node, "table:number-rows-repeated"));
  }

  const std::string& m_fileName;
  SheetBuilder& m_builder;
  std::vector<SheetCell> m_cells;
};

// The content of an OpenDocument spreadsheet, parsed, with its tables in order; fails when it
// has none.
struct OdfContent {
  XmlPart content;
  std::vector<pugi::xml_node> tables;
};

void readOdfContent(const std::string& fileName, const SheetLimits& limits, OdfContent& out) {
  const ZipArchive zip(fileName, limits);
  const std::optional<std::string> manifest = zip.part("META-INF/manifest.xml");
  if (manifest && manifest->find("encryption-data") != std::string::npos)
    throw cannotRead(fileName, "it is protected by a password.");
  out.content.bytes = zip.requiredPart("content.xml");
  parseXml(out.content, fileName, "content.xml");
  const pugi::xml_node spreadsheet = out.content.document.child("office:document-content")
                                         .child("office:body")
                                         .child("office:spreadsheet");
  for (pugi::xml_node t : spreadsheet.children("table:table")) {
    if (out.tables.size() == limits.sheets) throw tooManySheets(fileName, limits);
    out.tables.push_back(t);
  }
  if (out.tables.empty()) throw cannotRead(fileName, "it holds no spreadsheet.");
}

std::vector<std::string> tableNames(const OdfContent& odf) {
  std::vector<std::string> names;
  names.reserve(odf.tables.size());
  for (pugi::xml_node t : odf.tables) names.emplace_back(t.attribute("table:name").value());
  return names;
}

TDataTable readOdfSpreadsheet(const std::string& fileName, std::optional<size_t> sheetIndex,
                              const Progress& progress, const SheetLimits& limits) {
  reportProgress(progress, 0.05);
  OdfContent odf;
  readOdfContent(fileName, limits, odf);
  reportProgress(progress, 0.6);
  std::string sheetNote;
  const std::vector<std::string> names = tableNames(odf);
  const size_t chosen = pickSheet(fileName, names, sheetIndex, sheetNote);
  SheetBuilder builder(fileName, limits);
  OdfSheet(fileName, builder).rows(odf.tables[chosen]);
  TDataTable table = finishSheet(builder, fileName, names, chosen);
  if (!sheetNote.empty()) table.notes.push_back(std::move(sheetNote));
  return table;
}

// Reads sheet `sheet` of the file, or the one pickSheet takes when it is none.
TDataTable readSheet(const std::string& fileName, std::optional<size_t> sheet,
                     const Progress& progress, const SheetLimits& limits) {
  requireReadableFile(fileName);
  const std::string ext = lowerExtension(fileName);
  if (ext == ".xlsx") return readWorkbook(fileName, sheet, progress, limits);
  if (ext == ".ods") return readOdfSpreadsheet(fileName, sheet, progress, limits);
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
  requireReadableFile(fileName);
  const std::string ext = lowerExtension(fileName);
  if (ext == ".xlsx")
    return sheetNames(workbookSheets(ZipArchive(fileName, limits), fileName, limits));
  if (ext == ".ods") {
    OdfContent odf;
    readOdfContent(fileName, limits, odf);
    return tableNames(odf);
  }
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
