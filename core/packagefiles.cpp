#include "core/packagefiles.h"

#include <readstat.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "core/errors.h"
#include "core/textlines.h"
#include "core/values.h"

namespace statorium {

namespace {

// No package allows more variables than this; a header that announces more is damaged.
constexpr int kMaxVariables = 1 << 20;

Error cannotRead(const std::string& fileName, const std::string& why) {
  return Error("Cannot read \"" + fileName + "\": " + why);
}

// What the parser's callbacks collect; they run inside the library's C code, so nothing may
// be thrown through them: a failure is kept and the parsing aborted.
struct PackageReading {
  PackageReading(const Progress& p, long long max) : progress(p), maxValues(max) {}

  const Progress& progress;
  long long maxValues;
  long long values = 0;  // cells taken so far, numbers and missing ones
  long long rows = 0;
  std::vector<int> columnOf;  // by variable index: the column, or -1 for a variable left out
  std::vector<TDataColumn> columns;
  std::vector<std::string> textVariables;
  std::string failure;
  bool cancelled = false;

  int fail(std::string why) {
    if (failure.empty()) failure = std::move(why);
    return READSTAT_HANDLER_ABORT;
  }
};

int onMetadata(readstat_metadata_t* metadata, void* context) {
  auto& r = *static_cast<PackageReading*>(context);
  const int variables = readstat_get_var_count(metadata);
  const long long rows = readstat_get_row_count(metadata);  // -1 when the file does not say
  if (variables < 0 || variables > kMaxVariables)
    return r.fail("it announces " + std::to_string(variables) + " variables.");
  if (rows > INT32_MAX || (rows > 0 && rows * std::max(variables, 1) > r.maxValues))
    return r.fail("it announces more values than its size can hold.");
  return READSTAT_HANDLER_OK;
}

int onVariable(int index, readstat_variable_t* variable, const char*, void* context) {
  auto& r = *static_cast<PackageReading*>(context);
  if (index < 0 || index >= kMaxVariables) return r.fail("a variable is out of order.");
  if (static_cast<size_t>(index) >= r.columnOf.size())
    r.columnOf.resize(static_cast<size_t>(index) + 1, -1);
  const char* name = readstat_variable_get_name(variable);
  if (readstat_variable_get_type_class(variable) != READSTAT_TYPE_CLASS_NUMERIC) {
    r.textVariables.emplace_back(name ? name : "");
    return READSTAT_HANDLER_SKIP_VARIABLE;
  }
  r.columnOf[static_cast<size_t>(index)] = static_cast<int>(r.columns.size());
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
    return r.fail("it holds more values than its size allows.");
  r.values += row - filled;
  missFrom(column, filled, row);
  r.rows = std::max(r.rows, static_cast<long long>(row) + 1);
  const double v = readstat_value_type_class(value) == READSTAT_TYPE_CLASS_NUMERIC
                       ? readstat_double_value(value)
                       : NAN;
  if (readstat_value_is_missing(value, variable) || !std::isfinite(v))
    column.missingRows.push_back(row);
  else
    column.values.push_back(v);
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

using ParseFunction = readstat_error_t (*)(readstat_parser_t*, const char*, void*);

ParseFunction parserFor(const std::string& ext) {
  if (ext == ".sav" || ext == ".zsav") return &readstat_parse_sav;
  if (ext == ".por") return &readstat_parse_por;
  if (ext == ".dta") return &readstat_parse_dta;
  if (ext == ".sas7bdat") return &readstat_parse_sas7bdat;
  if (ext == ".xpt") return &readstat_parse_xport;
  return nullptr;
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
  const std::string ext = lowerExtension(fileName);
  return parserFor(ext) != nullptr || ext == ".xlsx" || ext == ".ods";
}

TDataTable readPackageFile(const std::string& fileName, const Progress& progress) {
  const std::string ext = lowerExtension(fileName);
  if (ext == ".xlsx" || ext == ".ods") return readSpreadsheetFile(fileName, progress);
  return readStatPackageFile(fileName, progress);
}

bool isObjectFile(const std::string& fileName) {
  const std::string ext = lowerExtension(fileName);
  return ext == ".sta" || ext == ".csv" || isPackageFile(fileName);
}

TDataTable readTableFile(const std::string& fileName, const Progress& progress) {
  return isPackageFile(fileName) ? readPackageFile(fileName, progress)
                                 : readDelimitedFile(fileName, progress);
}

TDataTable readStatPackageFile(const std::string& fileName, const Progress& progress) {
  const ParseFunction parse = parserFor(lowerExtension(fileName));
  if (!parse) throw cannotRead(fileName, "it is no data file of a statistics package.");
  requireReadableFile(fileName);
  const long long size = regularFileSize(fileName);
  PackageReading r(progress, std::max(kPackageMinValues, size * kPackageValuesPerByte));

  const std::unique_ptr<readstat_parser_t, void (*)(readstat_parser_t*)> parser(
      readstat_parser_init(), &readstat_parser_free);
  if (!parser) throw cannotRead(fileName, "out of memory.");
  readstat_set_metadata_handler(parser.get(), &onMetadata);
  readstat_set_variable_handler(parser.get(), &onVariable);
  readstat_set_value_handler(parser.get(), &onValue);
  if (progress) readstat_set_progress_handler(parser.get(), &onProgress);
  const readstat_error_t error = parse(parser.get(), fileName.c_str(), &r);
  if (r.cancelled) throw Cancelled();
  if (!r.failure.empty()) throw cannotRead(fileName, r.failure);
  if (error != READSTAT_OK) {
    std::string why = readstat_error_message(error);
    if (!why.empty()) why[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(why[0])));
    throw cannotRead(fileName, why + ".");
  }

  TDataTable table;
  table.rows = r.rows;
  for (TDataColumn& column : r.columns) {
    missFrom(column, cellCount(column), r.rows);  // a variable the last rows did not reach
    if (!column.values.empty()) {
      table.columns.push_back(std::move(column));
      continue;
    }
    table.notes.push_back("The variable \"" + column.name + "\" of \"" + fileName +
                          "\" holds no numbers and was left out.");
  }
  if (!r.textVariables.empty())
    table.notes.push_back(
        "Left out " +
        plural(static_cast<long long>(r.textVariables.size()), "text variable", "text variables") +
        " of \"" + fileName + "\": " + nameList(r.textVariables) + ".");
  if (table.columns.empty()) throw Error("The file \"" + fileName + "\" holds no numbers.");
  return table;
}

}  // namespace statorium
