#pragma once
// The data files of the statistics packages and of the spreadsheets: each read into the same table
// of named columns with missing cells as a CSV file is, so that every window and command that
// reads a statobject reads them too.

#include <cstddef>
#include <string>

#include "core/datatable.h"
#include "core/progress.h"

namespace statorium {

/// True for the extensions (any case) of the files readPackageFile reads: ".sav", ".zsav", ".por",
/// ".dta", ".sas7bdat", ".xpt", ".xlsx" and ".ods".
bool isPackageFile(const std::string& fileName);

/// Reads a statistics package's or a spreadsheet's data file by its extension. Every error names
/// the file ("Cannot read "FILE": ..."), and nothing of a file that fails is kept. Reports
/// progress; a stop it asks for throws Cancelled.
TDataTable readPackageFile(const std::string& fileName, const Progress& progress = {});

/// True for the files read as statobjects, of several properties: ".sta", ".csv" and the package
/// files (any case).
bool isObjectFile(const std::string& fileName);

/// Reads a table of columns: a package file by readPackageFile, anything else as a delimited text
/// table (readDelimitedFile).
TDataTable readTableFile(const std::string& fileName, const Progress& progress = {});

/// Reads an SPSS (".sav", ".zsav", ".por"), Stata (".dta") or SAS (".sas7bdat", ".xpt") data
/// file: one column per numeric variable, named after it, in the file's order. System-missing,
/// tagged and user-defined missing values, and values that are no finite number, are missing
/// cells. Text variables are left out with a note that counts them; a numeric variable without
/// any value is left out with a note. Fails with "The file "FILE" holds no numbers." when no
/// column remains, and refuses a file that announces or yields more values than its size can
/// hold (at most kPackageValuesPerByte per byte of the file) before reading them all.
TDataTable readStatPackageFile(const std::string& fileName, const Progress& progress = {});

/// A compressed file may hold many values per byte, a damaged one claims absurd counts: no file
/// is read into more values than this many per byte of its size (and at least kPackageMinValues).
inline constexpr long long kPackageValuesPerByte = 64;
inline constexpr long long kPackageMinValues = 1LL << 24;

/// The bounds of a spreadsheet's reading: no part of the archive is expanded beyond partBytes,
/// and no sheet is read into more than cells cells (rows with something in them times columns).
struct SheetLimits {
  size_t partBytes = size_t{128} << 20;
  long long cells = 1LL << 25;
};

/// Reads the first sheet of an Office Open XML workbook (".xlsx") or an OpenDocument spreadsheet
/// (".ods"). Numbers, booleans (1 and 0), dates and times (as the workbook's day numbers) and the
/// cached values of formulas are numbers; text, errors and empty cells are missing. Rows without
/// anything in them are no observations. A first row with no number and some text is a header
/// that names the columns, as in a CSV file; a column without any number is left out with a note,
/// and a note says which sheet was read when there are several. Fails with "The file "FILE"
/// holds no numbers." when no column remains, and with "Cannot read "FILE": ..." for an archive
/// or XML that is damaged, encrypted or beyond `limits`.
TDataTable readSpreadsheetFile(const std::string& fileName, const Progress& progress = {},
                               const SheetLimits& limits = {});

}  // namespace statorium
