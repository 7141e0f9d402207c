#include "core/io/packagefiles.h"

#include <fcntl.h>
#include <readstat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <optional>

#include "core/base/errors.h"
#include "core/base/memorylimits.h"
#include "core/io/fileformat.h"
#include "core/io/textlines.h"

namespace statorium {

namespace {

// No package allows more variables than this; a header that announces more is damaged.
constexpr int kMaxVariables = 1 << 20;
// Nor more 8-byte units in an SPSS case (a very long text takes many).
constexpr int32_t kMaxCaseUnits = 1 << 24;

Error cannotRead(const std::string& fileName, const std::string& why) {
  return Error("Cannot read \"" + fileName + "\": " + why);
}

std::string damaged(const std::string& what) {
  return "it is damaged (" + what + ").";
}

// The fixed header of an SPSS system file, read here rather than left to the parser, which
// takes an unknown compression code for none and reads compressed data as plain numbers, and
// which reads no more cases than the header announces whatever follows them.
struct SavHeader {
  static constexpr size_t kSize = 176;
  static constexpr long kCaseCountAt = 80;
  int32_t caseSize = -1;    // 8-byte units of a case, -1 when not given
  int32_t compression = 0;  // 0 none, 1 bytecodes, 2 zlib blocks
  int32_t cases = -1;       // -1 when not given
};

int32_t int32At(const unsigned char* p, bool bigEndian) {
  uint32_t u = 0;
  for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(p[bigEndian ? 3 - i : i]) << (8 * i);
  return static_cast<int32_t>(u);
}

double doubleAt(const unsigned char* p, bool bigEndian) {
  uint64_t u = 0;
  for (int i = 0; i < 8; ++i) u |= static_cast<uint64_t>(p[bigEndian ? 7 - i : i]) << (8 * i);
  double d;
  std::memcpy(&d, &u, sizeof d);
  return d;
}

// Reads and checks the header of the SPSS system file `fileName`; fails naming what is wrong.
SavHeader readSavHeader(const std::string& fileName) {
  unsigned char h[SavHeader::kSize];
  size_t got = 0;
  if (std::FILE* f = std::fopen(fileName.c_str(), "rb")) {
    got = std::fread(h, 1, sizeof h, f);
    std::fclose(f);
  }
  if (got < sizeof h) throw cannotRead(fileName, damaged("it ends inside its header"));
  if (std::memcmp(h, "$FL2", 4) != 0 && std::memcmp(h, "$FL3", 4) != 0)
    throw cannotRead(fileName, "it is no SPSS system file.");
  // The layout code, 2 or 3, tells the byte order of every number that follows.
  const int32_t little = int32At(h + 64, false), big = int32At(h + 64, true);
  if (little != 2 && little != 3 && big != 2 && big != 3)
    throw cannotRead(fileName, damaged("its header's layout code is " + std::to_string(little)));
  const bool bigEndian = little != 2 && little != 3;
  SavHeader out;
  out.caseSize = int32At(h + 68, bigEndian);
  out.compression = int32At(h + 72, bigEndian);
  out.cases = int32At(h + 80, bigEndian);
  if (out.caseSize < -1 || out.caseSize == 0 || out.caseSize > kMaxCaseUnits)
    throw cannotRead(fileName, damaged("its header gives a case " + std::to_string(out.caseSize) +
                                       " units long"));
  const bool zlibFile = std::memcmp(h, "$FL3", 4) == 0;
  if (out.compression < 0 || out.compression > 2 || (out.compression == 2 && !zlibFile))
    throw cannotRead(fileName, damaged("its header names the unknown compression " +
                                       std::to_string(out.compression)));
  if (out.cases < -1)
    throw cannotRead(fileName,
                     damaged("its header announces " + std::to_string(out.cases) + " cases"));
  // Compressed numbers are small integers stored as their sum with the bias, always 100.
  if (out.compression == 1 && doubleAt(h + 84, bigEndian) != 100)
    throw cannotRead(fileName, damaged("its header gives a compression bias other than 100"));
  return out;
}

// The file as the parser reads it: plain reads, except that an SPSS file's announced case count
// is handed over as unknown, so that the parser reads every case there is and the count can be
// checked against it; and the last read that came back short is kept, which tells a file that
// ends inside a case or record from one that ends where it should.
struct PackageInput {
  int fd = -1;
  long long position = 0;
  bool hideCaseCount = false;
  long long shortRead = 0;  // bytes the last short read gave (0: none came back short)
  bool shortBlank = true;   // whether those bytes were all blanks
};

int inputOpen(const char* path, void* context) {
  auto& in = *static_cast<PackageInput*>(context);
  in.fd = ::open(path, O_RDONLY | O_CLOEXEC);
  in.position = 0;
  return in.fd;
}

int inputClose(void* context) {
  auto& in = *static_cast<PackageInput*>(context);
  const int result = in.fd >= 0 ? ::close(in.fd) : 0;
  in.fd = -1;
  return result;
}

readstat_off_t inputSeek(readstat_off_t offset, readstat_io_flags_t whence, void* context) {
  auto& in = *static_cast<PackageInput*>(context);
  const int how = whence == READSTAT_SEEK_SET   ? SEEK_SET
                  : whence == READSTAT_SEEK_CUR ? SEEK_CUR
                                                : SEEK_END;
  const off_t at = ::lseek(in.fd, static_cast<off_t>(offset), how);
  if (at >= 0) in.position = at;
  return at;
}

ssize_t inputRead(void* buffer, size_t bytes, void* context) {
  auto& in = *static_cast<PackageInput*>(context);
  auto* out = static_cast<unsigned char*>(buffer);
  size_t got = 0;
  while (got < bytes) {
    const ssize_t n = ::read(in.fd, out + got, bytes - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  const long long from = in.position;
  in.position += static_cast<long long>(got);
  // -1 is the same four bytes in either byte order.
  if (in.hideCaseCount)
    for (long long at = std::max(from, static_cast<long long>(SavHeader::kCaseCountAt));
         at < std::min(in.position, SavHeader::kCaseCountAt + 4LL); ++at)
      out[at - from] = 0xFF;
  if (got > 0 && got < bytes) {
    in.shortRead = static_cast<long long>(got);
    in.shortBlank = std::all_of(out, out + got, [](unsigned char c) { return c == ' '; });
  }
  return static_cast<ssize_t>(got);
}

readstat_error_t inputUpdate(long fileSize, readstat_progress_handler progress, void* user,
                             void* context) {
  const auto& in = *static_cast<const PackageInput*>(context);
  if (!progress || fileSize <= 0) return READSTAT_OK;
  const double done = static_cast<double>(std::min<long long>(in.position, fileSize)) / fileSize;
  return progress(done, user) == READSTAT_HANDLER_OK ? READSTAT_OK : READSTAT_ERROR_USER_ABORT;
}

// What the parser's callbacks collect; they run inside the library's C code, so nothing may
// be thrown through them: a failure is kept and the parsing aborted.
struct PackageReading {
  PackageReading(const Progress& p, long long max) : progress(p), maxValues(max) {}

  const Progress& progress;
  long long maxValues;
  long long values = 0;  // cells taken so far, numbers and missing ones
  long long rows = 0;
  long long announcedRows = -1;  // as the header gives it, -1 when it does not
  std::vector<int> columnOf;     // by variable index: the column, or -1 for a variable left out
  std::vector<TDataColumn> columns;
  std::vector<std::string> textVariables;
  std::vector<bool> textColumn;         // by column: a text variable kept for its texts
  std::vector<std::string> labelSetOf;  // by column: the name of its value labels' set
  std::map<std::string, std::vector<std::pair<long double, std::string>>> labelSets;
  long long caseUnits = 0;     // 8-byte units the variables take in an SPSS case
  bool caseUnitsKnown = true;  // false once a text too long for one segment was met
  std::string failure;
  bool cancelled = false;

  int fail(std::string why) {
    if (failure.empty()) failure = std::move(why);
    return READSTAT_HANDLER_ABORT;
  }
};

// Whether `values` more values fit into the memory the reading may still take.
bool fitsInMemory(long long values) {
  try {
    requireMemory(static_cast<long double>(values) * kPackageBytesPerValue);
  } catch (const NotEnoughMemory&) {
    return false;
  }
  return true;
}

int onMetadata(readstat_metadata_t* metadata, void* context) {
  auto& r = *static_cast<PackageReading*>(context);
  const int variables = readstat_get_var_count(metadata);
  // -1 when the file does not say; an SPSS file's count, handed over as unknown, was read from
  // its header before.
  long long rows = readstat_get_row_count(metadata);
  if (rows < 0) rows = r.announcedRows;
  if (variables < 0 || variables > kMaxVariables)
    return r.fail("it announces " + std::to_string(variables) + " variables.");
  if (rows > INT32_MAX || (rows > 0 && rows * std::max(variables, 1) > kPackageMaxValues))
    return r.fail("it announces more values than the program reads (" +
                  std::to_string(kPackageMaxValues) + ").");
  if (rows > 0) {
    // A compressed file may hold a thousand values in a byte: what it announces is weighed
    // against the memory, never against its size. A damaged header gets some room beyond its
    // count, so that the cases it hides are counted and named rather than cut off.
    const long long announced = rows * std::max(variables, 1);
    if (!fitsInMemory(announced))
      return r.fail("it announces more values than the memory can hold.");
    r.maxValues = std::max(announced, kPackageMinValues);
  }
  r.announcedRows = rows;
  return READSTAT_HANDLER_OK;
}

int onVariable(int index, readstat_variable_t* variable, const char* labelSet, void* context) {
  auto& r = *static_cast<PackageReading*>(context);
  if (index < 0 || index >= kMaxVariables) return r.fail("a variable is out of order.");
  if (static_cast<size_t>(index) >= r.columnOf.size())
    r.columnOf.resize(static_cast<size_t>(index) + 1, -1);
  const size_t width = readstat_variable_get_storage_width(variable);
  if (readstat_variable_get_type_class(variable) == READSTAT_TYPE_CLASS_NUMERIC)
    r.caseUnits += 1;
  else if (width <= 256)
    r.caseUnits += static_cast<long long>((width + 7) / 8);
  else
    r.caseUnitsKnown = false;
  const char* name = readstat_variable_get_name(variable);
  const bool text = readstat_variable_get_type_class(variable) != READSTAT_TYPE_CLASS_NUMERIC;
  if (text && !keepingTextCells()) {
    r.textVariables.emplace_back(name ? name : "");
    return READSTAT_HANDLER_SKIP_VARIABLE;
  }
  r.columnOf[static_cast<size_t>(index)] = static_cast<int>(r.columns.size());
  r.textColumn.push_back(text);
  r.labelSetOf.emplace_back(labelSet ? labelSet : "");
  TDataColumn column;
  column.name = name ? name : "";
  const char* label = readstat_variable_get_label(variable);
  column.label = label ? label : "";
  r.columns.push_back(std::move(column));
  return READSTAT_HANDLER_OK;
}

// Marks the rows from `from` to `to` (not included) missing in `column`.
void missFrom(TDataColumn& column, long long from, long long to) {
  for (long long row = from; row < to; ++row)
    column.missingRows.push_back(static_cast<int32_t>(row));
}

long long cellCount(const TDataColumn& column) {
  return static_cast<long long>(column.values.size() + column.missingRows.size());
}

int onValue(int row, readstat_variable_t* variable, readstat_value_t value, void* context) {
  auto& r = *static_cast<PackageReading*>(context);
  const int index = readstat_variable_get_index(variable);
  if (index < 0 || static_cast<size_t>(index) >= r.columnOf.size() ||
      r.columnOf[static_cast<size_t>(index)] < 0)
    return READSTAT_HANDLER_OK;
  TDataColumn& column = r.columns[static_cast<size_t>(r.columnOf[static_cast<size_t>(index)])];
  // The values come row by row; a row that goes back, or far beyond, is a damaged file.
  const long long filled = cellCount(column);
  if (row < filled || row >= INT32_MAX) return r.fail("its rows are out of order.");
  if (++r.values + (row - filled) > r.maxValues)
    return r.fail("it holds more values than it announces.");
  r.values += row - filled;
  // Whenever the values taken double, so may their arrays: the room for as many again is
  // asked for first, so that a file of unannounced size stops before the memory runs out.
  if ((r.values & (r.values - 1)) == 0 && r.values >= (1LL << 20) && !fitsInMemory(r.values))
    return r.fail("it holds more values than the memory can hold.");
  missFrom(column, filled, row);
  r.rows = std::max(r.rows, static_cast<long long>(row) + 1);
  if (r.textColumn[static_cast<size_t>(r.columnOf[static_cast<size_t>(index)])]) {
    // A text variable kept for a grouping column: an empty text is a missing cell.
    const char* text = readstat_value_type_class(value) == READSTAT_TYPE_CLASS_STRING
                           ? readstat_string_value(value)
                           : nullptr;
    column.missingRows.push_back(row);
    if (text && *text && !readstat_value_is_missing(value, variable))
      column.texts.emplace_back(row, text);
    return READSTAT_HANDLER_OK;
  }
  const double v = readstat_value_type_class(value) == READSTAT_TYPE_CLASS_NUMERIC
                       ? readstat_double_value(value)
                       : NAN;
  if (readstat_value_is_missing(value, variable) || !std::isfinite(v))
    column.missingRows.push_back(row);
  else
    column.values.push_back(v);
  return READSTAT_HANDLER_OK;
}

// The names of the values of a set of value labels; labels of texts and of tagged missing
// values name no number and are not kept.
int onValueLabel(const char* set, readstat_value_t value, const char* label, void* context) {
  auto& r = *static_cast<PackageReading*>(context);
  if (!set || !label || readstat_value_type_class(value) != READSTAT_TYPE_CLASS_NUMERIC ||
      readstat_value_is_tagged_missing(value))
    return READSTAT_HANDLER_OK;
  const double v = readstat_double_value(value);
  if (std::isfinite(v)) r.labelSets[set].emplace_back(v, label);
  return READSTAT_HANDLER_OK;
}

int onProgress(double done, void* context) {
  auto& r = *static_cast<PackageReading*>(context);
  try {
    reportProgress(r.progress, done);
  } catch (const Cancelled&) {
    r.cancelled = true;
    return READSTAT_HANDLER_ABORT;
  }
  return READSTAT_HANDLER_OK;
}

// What an SPSS file delivered against what its header announced: the cases (the parser was told
// none were announced, so it read all there are), the length of a case, and a case or block cut
// short at the end of the file.
void checkSavReading(const std::string& fileName, const SavHeader& header,
                     const PackageInput& input, const PackageReading& r) {
  if (header.caseSize != -1 && r.caseUnitsKnown && r.caseUnits != header.caseSize)
    throw cannotRead(fileName,
                     damaged("its header gives a case of " + std::to_string(header.caseSize) +
                             " units, its variables take " + std::to_string(r.caseUnits)));
  // Plain cases fill whole reads; bytecodes come in blocks of eight.
  if ((header.compression == 0 && input.shortRead > 0) ||
      (header.compression == 1 && input.shortRead % 8 != 0))
    throw cannotRead(fileName, damaged("it ends inside a case"));
  if (header.cases >= 0 && !r.columns.empty() && r.rows != header.cases)
    throw cannotRead(fileName, damaged("its header announces " + std::to_string(header.cases) +
                                       " cases, it holds " + std::to_string(r.rows)));
}

using ParseFunction = readstat_error_t (*)(readstat_parser_t*, const char*, void*);

ParseFunction parserFor(FileFormat format) {
  switch (format) {
    case FileFormat::Sav:
      return &readstat_parse_sav;
    case FileFormat::Por:
      return &readstat_parse_por;
    case FileFormat::Dta:
      return &readstat_parse_dta;
    case FileFormat::Sas7bdat:
      return &readstat_parse_sas7bdat;
    case FileFormat::Xpt:
      return &readstat_parse_xport;
    default:
      return nullptr;
  }
}

std::string plural(long long n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// "a", "b" and 3 more: the names a note shows.
std::string nameList(const std::vector<std::string>& names) {
  constexpr size_t kShown = 5;
  std::string list;
  for (size_t i = 0; i < names.size() && i < kShown; ++i) {
    if (i > 0) list += ", ";
    list += "\"" + names[i] + "\"";
  }
  if (names.size() > kShown) list += " and " + std::to_string(names.size() - kShown) + " more";
  return list;
}

}  // namespace

bool isPackageFile(const std::string& fileName) {
  return isPackageFormat(formatOfFile(fileName));
}

TDataTable readPackageFile(const std::string& fileName, const Progress& progress) {
  if (isSpreadsheetFormat(formatOfFile(fileName))) return readSpreadsheetFile(fileName, progress);
  return readStatPackageFile(fileName, progress);
}

bool isDelimitedTableFile(const std::string& fileName) {
  return formatOfFile(fileName) == FileFormat::DelimitedTable;
}

bool isObjectFile(const std::string& fileName) {
  return isObjectFormat(formatOfFile(fileName));
}

TDataTable readTableFile(const std::string& fileName, const Progress& progress) {
  return isPackageFile(fileName) ? readPackageFile(fileName, progress)
                                 : readDelimitedFile(fileName, progress);
}

TDataTable readStatPackageFile(const std::string& fileName, const Progress& progress) {
  const FileFormat format = formatOfFile(fileName);
  const ParseFunction parse = parserFor(format);
  if (!parse) throw cannotRead(fileName, "it is no data file of a statistics package.");
  requireReadableFile(fileName);
  const long long size = regularFileSize(fileName);
  const bool spss = format == FileFormat::Sav;
  const std::optional<SavHeader> header =
      spss ? std::optional<SavHeader>(readSavHeader(fileName)) : std::nullopt;
  // A transport file is a sequence of 80-byte records.
  if (format == FileFormat::Xpt && size % 80 != 0)
    throw cannotRead(fileName, damaged("it ends inside a record"));
  PackageReading r(progress, kPackageMaxValues);

  const std::unique_ptr<readstat_parser_t, void (*)(readstat_parser_t*)> parser(
      readstat_parser_init(), &readstat_parser_free);
  if (!parser) throw cannotRead(fileName, "out of memory.");
  if (header) r.announcedRows = header->cases;
  PackageInput input;
  input.hideCaseCount = spss;
  readstat_set_open_handler(parser.get(), &inputOpen);
  readstat_set_close_handler(parser.get(), &inputClose);
  readstat_set_seek_handler(parser.get(), &inputSeek);
  readstat_set_read_handler(parser.get(), &inputRead);
  readstat_set_update_handler(parser.get(), &inputUpdate);
  readstat_set_io_ctx(parser.get(), &input);
  // Of a file whose case count it takes for unknown, the parser reads as many cases as this.
  if (spss) readstat_set_row_limit(parser.get(), INT32_MAX - 1);
  readstat_set_metadata_handler(parser.get(), &onMetadata);
  readstat_set_variable_handler(parser.get(), &onVariable);
  readstat_set_value_handler(parser.get(), &onValue);
  readstat_set_value_label_handler(parser.get(), &onValueLabel);
  if (progress) readstat_set_progress_handler(parser.get(), &onProgress);
  const readstat_error_t error = parse(parser.get(), fileName.c_str(), &r);
  if (input.fd >= 0) inputClose(&input);
  if (r.cancelled) throw Cancelled();
  if (!r.failure.empty()) throw cannotRead(fileName, r.failure);
  if (error != READSTAT_OK) {
    std::string why = readstat_error_message(error);
    if (!why.empty()) why[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(why[0])));
    throw cannotRead(fileName, why + ".");
  }
  if (header) checkSavReading(fileName, *header, input, r);
  // Its observations are followed by blanks up to the end of their last record, never by part
  // of another.
  if (format == FileFormat::Xpt && input.shortRead > 0 && !input.shortBlank)
    throw cannotRead(fileName, damaged("it ends inside a record"));

  TDataTable table;
  table.rows = r.rows;
  for (size_t c = 0; c < r.columns.size(); ++c) {
    TDataColumn& column = r.columns[c];
    missFrom(column, cellCount(column), r.rows);  // a variable the last rows did not reach
    const auto labels = r.labelSets.find(r.labelSetOf[c]);
    if (labels != r.labelSets.end()) column.valueLabels = labels->second;
    if (!column.values.empty() || !column.texts.empty() || keepingTextCells()) {
      table.columns.push_back(std::move(column));
      continue;
    }
    table.notes.push_back("The variable \"" + column.name + "\" of \"" + fileName +
                          "\" holds no numbers and was left out.");
  }
  table.textColumns = r.textVariables;
  if (!r.textVariables.empty())
    table.notes.push_back(
        "Left out " +
        plural(static_cast<long long>(r.textVariables.size()), "text variable", "text variables") +
        " of \"" + fileName + "\": " + nameList(r.textVariables) + ".");
  if (table.columns.empty()) throw Error("The file \"" + fileName + "\" holds no numbers.");
  return table;
}

}  // namespace statorium
