/*
 * Builds small test files on disk: statistics-package data files through ReadStat's writer, and
 * spreadsheet archives as lists of named XML parts. PackageVariable holds one column,
 * numericVariable and textVariable fill it, and writePackageFile writes a list of them as one
 * file, picking the writer from the extension that lowerExtension returns for the path.
 * workbookParts and odsParts only build the parts in memory, and writeZip then stores any such
 * list as an archive, so a spreadsheet takes those two calls in that order. Every function here
 * reports a failure by throwing std::runtime_error.
 */
#pragma once
// Small data files of the statistics packages (written with ReadStat's writer) and spreadsheet
// archives (XML parts zipped with libzip), for the tests and the seed corpus of the readers.

#include <readstat.h>
#include <zip.h>

#include <cmath>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/io/fileformat.h"

namespace statorium::test {

/// One variable of a package file: numbers (NaN for system-missing) or, when `texts` is not
/// empty, text.
struct PackageVariable {
  // Passed to readstat_add_variable as the variable's name in the file.
  std::string name;
  // Used only while texts is empty; NaN entries are written as system-missing, not as numbers.
  std::vector<double> values;
  // Any entry here makes the column a string column, and values is then ignored.
  std::vector<std::string> texts;
  /// A value the file declares missing (SPSS's user-defined missing values).
  std::optional<double> missingCode;
  // Left unset in the file when empty.
  std::string label;
};

// texts stays empty, so writePackageFile writes this column as doubles.
inline PackageVariable numericVariable(std::string name, std::vector<double> values) {
  PackageVariable v;
  v.name = std::move(name);
  v.values = std::move(values);
  return v;
}

// An empty texts vector leaves this a numeric column with no values, not a string column.
inline PackageVariable textVariable(std::string name, std::vector<std::string> texts) {
  PackageVariable v;
  v.name = std::move(name);
  v.texts = std::move(texts);
  return v;
}

/// Writes `variables` (all of the same length) as the package file `path` says by its extension:
/// ".sav" (its cases compressed to bytecodes when `compressSav`), ".zsav" (compressed in zlib
/// blocks), ".por", ".dta", ".sas7bdat" or ".xpt".
inline void writePackageFile(const std::string& path, const std::vector<PackageVariable>& variables,
                             bool compressSav = false) {
  // Binary mode, since the writers emit raw bytes that must not be translated.
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) throw std::runtime_error("cannot create " + path);
  readstat_writer_t* writer = readstat_writer_init();
  // The lambda captures nothing, so it converts to the callback pointer ReadStat wants; ctx is the
  // FILE handed to the begin call below.
  readstat_set_data_writer(writer, [](const void* data, size_t len, void* ctx) -> ssize_t {
    return static_cast<ssize_t>(std::fwrite(data, 1, len, static_cast<std::FILE*>(ctx)));
  });
  // Handles kept in variable order, so index j in the row loop refers to the same variable as
  // variables[j].
  std::vector<readstat_variable_t*> added;
  for (const PackageVariable& v : variables) {
    const bool text = !v.texts.empty();
    readstat_variable_t* var = readstat_add_variable(
        writer, v.name.c_str(), text ? READSTAT_TYPE_STRING : READSTAT_TYPE_DOUBLE, text ? 16 : 8);
    if (!v.label.empty()) readstat_variable_set_label(var, v.label.c_str());
    if (v.missingCode) readstat_variable_add_missing_double_value(var, *v.missingCode);
    added.push_back(var);
  }
  // The row count comes from the first variable only: its texts if it has any, else its values,
  // and 0 with no variables. Every other variable must hold at least that many entries, since rows
  // are indexed without checks. For example, a first variable {1, 2, NaN} gives 3 rows.
  const long rows = variables.empty()
                        ? 0
                        : static_cast<long>(variables[0].texts.empty() ? variables[0].values.size()
                                                                       : variables[0].texts.size());
  // Any extension not matched below falls through to the XPORT writer.
  const std::string ext = lowerExtension(path);
  readstat_error_t error;
  // ".zsav" is always block-compressed, while compressSav changes only ".sav".
  if (ext == ".zsav") readstat_writer_set_compression(writer, READSTAT_COMPRESS_BINARY);
  if (ext == ".sav" && compressSav) readstat_writer_set_compression(writer, READSTAT_COMPRESS_ROWS);
  if (ext == ".sav" || ext == ".zsav")
    error = readstat_begin_writing_sav(writer, out, rows);
  else if (ext == ".por")
    error = readstat_begin_writing_por(writer, out, rows);
  else if (ext == ".dta")
    error = readstat_begin_writing_dta(writer, out, rows);
  else if (ext == ".sas7bdat")
    error = readstat_begin_writing_sas7bdat(writer, out, rows);
  else
    error = readstat_begin_writing_xport(writer, out, rows);
  // Stops at the first failure of the begin call or of a row; that error is kept and thrown after
  // cleanup.
  for (long r = 0; r < rows && error == READSTAT_OK; ++r) {
    readstat_begin_row(writer);
    for (size_t j = 0; j < variables.size(); ++j) {
      const PackageVariable& v = variables[j];
      if (!v.texts.empty())
        readstat_insert_string_value(writer, added[j], v.texts[static_cast<size_t>(r)].c_str());
      else if (std::isnan(v.values[static_cast<size_t>(r)]))
        readstat_insert_missing_value(writer, added[j]);
      else
        readstat_insert_double_value(writer, added[j], v.values[static_cast<size_t>(r)]);
    }
    error = readstat_end_row(writer);
  }
  // The file is finished only when every row succeeded.
  if (error == READSTAT_OK) error = readstat_end_writing(writer);
  // Writer and file are released on both paths before the throw; a failed write leaves its partial
  // file on disk.
  readstat_writer_free(writer);
  std::fclose(out);
  if (error != READSTAT_OK) throw std::runtime_error(path + ": " + readstat_error_message(error));
}

/// Writes a zip archive of the named parts.
inline void writeZip(const std::string& path,
                     const std::vector<std::pair<std::string, std::string>>& parts) {
  // Receives libzip's error code, which the message below does not use.
  int error = 0;
  // ZIP_TRUNCATE replaces an archive already at the path.
  zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!zip) throw std::runtime_error("cannot create " + path);
  for (const auto& [name, bytes] : parts) {
    // With 0 as the last argument libzip does not free the buffer and reads it only at zip_close,
    // so the strings in parts must outlive that call, which holds within this function.
    zip_source_t* source = zip_source_buffer(zip, bytes.data(), bytes.size(), 0);
    // ZIP_FL_OVERWRITE lets a repeated name replace the earlier part instead of failing.
    if (!source || zip_file_add(zip, name.c_str(), source, ZIP_FL_OVERWRITE) < 0)
      throw std::runtime_error("cannot add " + name + " to " + path);
  }
  if (zip_close(zip) != 0) throw std::runtime_error("cannot write " + path);
}

/// The parts of a workbook whose sheets hold `sheetData` (the rows of each), with the shared
/// strings `shared`.
inline std::vector<std::pair<std::string, std::string>> workbookParts(
    const std::vector<std::string>& sheetData, const std::vector<std::string>& shared = {}) {
  const std::string header = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
  const std::string main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
  const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
  std::string sheets, rels, types;
  std::vector<std::pair<std::string, std::string>> parts;
  // Sheet i is numbered from one: the second sheet becomes "Sheet2", relationship "rId2" and part
  // xl/worksheets/sheet2.xml. Its row XML is pasted in as given.
  for (size_t i = 0; i < sheetData.size(); ++i) {
    const std::string n = std::to_string(i + 1);
    sheets += "<sheet name=\"Sheet" + n + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
    rels += "<Relationship Id=\"rId" + n + "\" Type=\"" + rel +
            "/worksheet\" Target=\"worksheets/sheet" + n + ".xml\"/>";
    parts.emplace_back("xl/worksheets/sheet" + n + ".xml", header + "<worksheet xmlns=\"" + main +
                                                               "\"><sheetData>" + sheetData[i] +
                                                               "</sheetData></worksheet>");
  }
  // The content-types part lists no types at all.
  parts.emplace_back("[Content_Types].xml",
                     header +
                         "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/"
                         "content-types\"/>");
  parts.emplace_back("xl/workbook.xml", header + "<workbook xmlns=\"" + main + "\" xmlns:r=\"" +
                                            rel + "\"><sheets>" + sheets + "</sheets></workbook>");
  parts.emplace_back("xl/_rels/workbook.xml.rels",
                     header +
                         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
                         "relationships\">" +
                         rels + "</Relationships>");
  // The shared-strings part is added only when strings are given, in the given order, each pasted
  // into its t element as given.
  if (!shared.empty()) {
    std::string items;
    for (const std::string& s : shared) items += "<si><t>" + s + "</t></si>";
    parts.emplace_back("xl/sharedStrings.xml",
                       header + "<sst xmlns=\"" + main + "\">" + items + "</sst>");
  }
  return parts;
}

/// The parts of an OpenDocument spreadsheet whose tables hold `tables` (the rows of each).
inline std::vector<std::pair<std::string, std::string>> odsParts(
    const std::vector<std::string>& tables) {
  // Tables are named Table1, Table2 and so on, with their row XML pasted in unchanged.
  std::string body;
  for (size_t i = 0; i < tables.size(); ++i)
    body += "<table:table table:name=\"Table" + std::to_string(i + 1) + "\">" + tables[i] +
            "</table:table>";
  // "mimetype" comes first in the list, and writeZip adds parts in list order.
  return {
      {"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
      {"META-INF/manifest.xml",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?><manifest:manifest "
       "xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\"/>"},
      {"content.xml",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document-content "
       "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
       "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
       "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body>"
       "<office:spreadsheet>" +
           body + "</office:spreadsheet></office:body></office:document-content>"},
  };
}

}  // namespace statorium::test
