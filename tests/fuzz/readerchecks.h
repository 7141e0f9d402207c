#pragma once
// The promises the file readers keep for any bytes whatever, checked by the fuzz targets on every
// input and by the core tests on the seed corpus and the inputs the fuzzers once broke them with.
// Each check writes the bytes to a file in `folder` (the readers take file names) and returns ""
// when every promise holds, otherwise which one broke. Anything else a reader throws escapes.

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/errors.h"
#include "core/base/extended80.h"
#include "core/base/numtext.h"
#include "core/io/packagefiles.h"
#include "core/model/statsobject.h"
#include "core/model/values.h"

namespace statorium::fuzz {

/// Replaces the file `name` in `folder` by `bytes` and returns its path.
inline std::string writeInput(const std::string& folder, const char* name, std::string_view bytes) {
  const std::string path = folder + "/" + name;
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd < 0) throw Error("cannot create " + path);
  for (const char* p = bytes.data(); p < bytes.data() + bytes.size();) {
    const ssize_t n = ::write(fd, p, static_cast<size_t>(bytes.data() + bytes.size() - p));
    if (n <= 0) {
      ::close(fd);
      throw Error("cannot write " + path);
    }
    p += n;
  }
  ::close(fd);
  return path;
}

inline bool allFinite(const std::vector<long double>& values) {
  return std::all_of(values.begin(), values.end(), [](long double v) { return std::isfinite(v); });
}

/// The sample text reader and the number tokens it parses.
inline std::string checkTextSample(const std::string& folder, std::string_view bytes) {
  long double v = 0;
  if (parsePointNumber(bytes, v) && !std::isfinite(v)) return "parsePointNumber: not finite";
  if (!bytes.empty() && static_cast<unsigned char>(bytes[0]) > 32) {
    const size_t used = parsePointToken(bytes, v);
    if (used > bytes.size()) return "parsePointToken: used more than the text";
    if (used > 0 && !std::isfinite(v)) return "parsePointToken: not finite";
  }
  for (char sep : {'.', ','}) {
    DecimalSeparatorScope scope(sep);
    if (parseLocaleNumber(bytes, v) && !std::isfinite(v)) return "parseLocaleNumber: not finite";
  }

  // An ordinary file always opens, so the one error that may come out of the reader is that
  // the file holds no number; then the sample is left empty.
  TValues sample({42});
  const std::string path = writeInput(folder, "sample.txt", bytes);
  try {
    sample.LoadFromTxtFile(path);
  } catch (const Error& e) {
    if (e.what() != "The file \"" + path + "\" holds no numbers.")
      return "text reader: " + std::string(e.what());
    if (!sample.empty()) return "text reader: values kept after its error";
    return "";
  }
  if (sample.empty()) return "text reader: no value and no error";
  // Every line end (a line feed, a carriage return) ends at most one value's line.
  const auto lines = std::count(bytes.begin(), bytes.end(), '\n') +
                     std::count(bytes.begin(), bytes.end(), '\r') + 1;
  if (sample.count() > lines) return "text reader: more values than lines";
  if (!allFinite(sample.data())) return "text reader: a value is not finite";

  // Every value read can be written as a file field and read back.
  for (long double x : sample.data()) {
    const std::string field = formatFileField(x);
    if (field.size() != 23) return "formatFileField: not 23 characters";
    long double back = 0;
    if (!parsePointNumber(std::string_view(field).substr(field[0] == ' ' ? 1 : 0), back) ||
        !std::isfinite(back))
      return "formatFileField: the field does not read back";
  }
  return "";
}

/// The sample CSV reader and the CSV statobject reader, with "." and "," as the decimal separator.
inline std::string checkCsv(const std::string& folder, std::string_view bytes) {
  const std::string path = writeInput(folder, "table.csv", bytes);
  for (char sep : {'.', ','}) {
    DecimalSeparatorScope scope(sep);
    TStatsObject object;
    try {
      object.readObject(path);
    } catch (const Error& e) {
      // No numbers (with the notes that say why cells were left out), or a quote never closed.
      const std::string text = e.what();
      if (!text.starts_with("The file \"" + path + "\" holds no numbers.") &&
          !(text.starts_with("A quote opened in line ") &&
            text.ends_with(" of \"" + path + "\" is never closed.")))
        return "CSV statobject: " + text;
      if (object.propCount() != 0) return "CSV statobject: partly read";
      continue;
    }
    if (object.name != "table.csv") return "CSV statobject: the name is not the file's";
    for (int j = 0; j < object.propCount(); ++j) {
      // Every column spans the same rows: its numbers and its missing cells.
      if (object.Prop(j).count() + object.missingCount(j) !=
          object.Prop(0).count() + object.missingCount(0))
        return "CSV statobject: columns of unequal length";
      if (object.Prop(j).empty()) return "CSV statobject: a property without numbers";
      if (!allFinite(object.Prop(j).data())) return "CSV statobject: a value is not finite";
    }
    // Both readers read the same table: the sample is the property.
    for (int column = 0; column < 3; ++column) {
      TValues sample({42});
      try {
        sample.LoadFromCsvFile(path, column);
      } catch (const Error&) {
        if (column < object.propCount()) return "CSV sample: fails on a column that exists";
        continue;
      }
      if (column >= object.propCount()) return "CSV sample: reads a column that is none";
      if (sample.data() != object.Prop(column).data())
        return "CSV sample: the column is not the property";
    }
  }
  return "";
}

/// The statobject reader, the single-property reader and the 10-byte reals.
inline std::string checkStatobject(const std::string& folder, std::string_view bytes) {
  if (bytes.size() >= 10) {
    const auto* raw = reinterpret_cast<const uint8_t*>(bytes.data());
    long double v, w;
    uint8_t again[10];
    if (decodeExtended80(raw, v)) {
      if (!std::isfinite(v)) return "decodeExtended80: not finite";
      encodeExtended80(v, again);
      if (!decodeExtended80(again, w) || w != v) return "encodeExtended80: does not read back";
    }
  }

  const std::string path = writeInput(folder, "object.sta", bytes);
  TStatsObject object;
  bool whole = true;
  try {
    object.readObject(path);
  } catch (const Error&) {
    // A damaged file fails as a whole: nothing of it is added.
    if (object.propCount() != 0 || !object.name.empty()) return "statobject: partly read";
    whole = false;
  }
  for (int p = 0; p < object.propCount(); ++p)
    if (!allFinite(object.Prop(p).data())) return "statobject: a value is not finite";

  // The single-property reader appends, never fails, and agrees with the whole-object reader.
  const int last = whole ? std::min(object.propCount(), 4) : 4;
  for (int number = -1; number <= last; ++number) {
    TValues sample({42});
    sample.LoadFromObject(path, number);
    if (sample.count() < 1 || sample.getAt(0) != 42) return "LoadFromObject: lost what it had";
    if (!allFinite(sample.data())) return "LoadFromObject: a value is not finite";
    if (!whole) continue;
    std::vector<long double> expected{42};
    if (number >= 0 && number < object.propCount())
      expected.insert(expected.end(), object.Prop(number).data().begin(),
                      object.Prop(number).data().end());
    if (sample.data() != expected) return "LoadFromObject: disagrees with readObject";
  }

  // What was read writes back to a file that reads back to the same properties.
  if (whole) {
    const std::string copy = folder + "/copy.sta";
    object.writeObject(copy);
    TStatsObject again;
    again.readObject(copy);
    if (again.propCount() != object.propCount()) return "writeObject: lost properties";
    for (int p = 0; p < object.propCount(); ++p)
      if (again.Prop(p).data() != object.Prop(p).data()) return "writeObject: a property differs";
  }
  return "";
}

/// A table file read as a statobject: whole, every column spanning the same rows with finite
/// numbers, or failing with an error that names the file and adds nothing.
inline std::string checkTableObject(const std::string& path, const std::string& what) {
  TStatsObject object;
  try {
    object.readObject(path);
  } catch (const Error& e) {
    const std::string message = e.what();
    if (message.find("\"" + path + "\"") == std::string::npos)
      return what + ": an error that does not name the file: " + message;
    if (object.propCount() != 0 || !object.name.empty()) return what + ": partly read";
    return "";
  }
  if (object.propCount() == 0) return what + ": no property and no error";
  for (int j = 0; j < object.propCount(); ++j) {
    if (object.Prop(j).count() + object.missingCount(j) !=
        object.Prop(0).count() + object.missingCount(0))
      return what + ": columns of unequal length";
    if (object.Prop(j).empty()) return what + ": a property without numbers";
    if (!allFinite(object.Prop(j).data())) return what + ": a value is not finite";
  }
  return "";
}

/// The readers of the statistics packages' data files, the same bytes under every extension.
inline std::string checkPackage(const std::string& folder, std::string_view bytes) {
  for (const char* name : {"data.sav", "data.por", "data.dta", "data.sas7bdat", "data.xpt"}) {
    const std::string broken = checkTableObject(writeInput(folder, name, bytes), name);
    if (!broken.empty()) return broken;
  }
  return "";
}

/// The sheets of a spreadsheet: the last one listed reads to finite values or an error, alike
/// when named and when a chooser answers it; a sheet beyond the list is an error.
inline std::string checkSheets(const std::string& path) {
  std::vector<std::string> names;
  try {
    names = spreadsheetSheetNames(path);
  } catch (const Error&) {
    return "";
  }
  if (names.empty()) return "sheet names: none and no error";
  const size_t last = names.size() - 1;
  // What a reading gives: its columns' names and sizes, or its error.
  const auto outcome = [](const std::function<TDataTable()>& read) {
    try {
      std::string shown;
      for (const TDataColumn& c : read().columns) {
        if (!allFinite(c.values)) return std::string("not finite");
        shown += c.name + ":" + std::to_string(c.values.size()) + ";";
      }
      return shown;
    } catch (const Error& e) {
      return std::string("error: ") + e.what();
    }
  };
  const std::string named = outcome([&] { return readSpreadsheetSheet(path, last); });
  if (named == "not finite") return "sheet reader: a value is not finite";
  std::string chosen;
  {
    const ScopedSheetChooser chooser(
        [&](const std::string&, const SheetList&) -> std::optional<size_t> { return last; });
    chosen = outcome([&] { return readSpreadsheetFile(path); });
  }
  if (chosen != named) return "sheet chooser: reads other than the sheet named";
  if (outcome([&] { return readSpreadsheetSheet(path, names.size()); }).rfind("error: ", 0) != 0)
    return "sheet reader: reads a sheet beyond the list";
  return "";
}

/// The spreadsheet readers, the same bytes as a workbook, an OpenDocument spreadsheet and an old
/// Excel workbook.
inline std::string checkSpreadsheet(const std::string& folder, std::string_view bytes) {
  for (const char* name : {"sheet.xlsx", "sheet.ods", "sheet.xls"}) {
    const std::string path = writeInput(folder, name, bytes);
    std::string broken = checkTableObject(path, name);
    if (broken.empty()) broken = checkSheets(path);
    if (!broken.empty()) return broken;
  }
  return "";
}

}  // namespace statorium::fuzz
