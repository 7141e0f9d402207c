#pragma once
// The data files of the statistics packages and of the spreadsheets: each read into the same table
// of named columns with missing cells as a CSV file is, so that every window and command that
// reads a statobject reads them too.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/base/progress.h"
#include "core/io/datatable.h"

namespace statorium {

/// True for the files readPackageFile reads (formatOfFile: ".sav", ".zsav", ".por", ".dta",
/// ".sas7bdat", ".xpt", ".xlsx", ".xls" and ".ods" in any case, or such a file's signature under a
/// name the program does not know).
bool isPackageFile(const std::string& fileName);

/// Reads a statistics package's or a spreadsheet's data file by its format (formatOfFile). Every error names
/// the file ("Cannot read "FILE": ..."), and nothing of a file that fails is kept. Reports
/// progress; a stop it asks for throws Cancelled. A workbook of several sheets asks the installed
/// chooser which one to read (readSpreadsheetFile).
TDataTable readPackageFile(const std::string& fileName, const Progress& progress = {});

/// True for delimited text tables with a header: ".csv", and ".tsv" and ".tab" (tab-separated, as
/// statistics packages write them), in any case.
bool isDelimitedTableFile(const std::string& fileName);

/// True for the files read as statobjects, of several properties: ".sta", the delimited tables
/// (isDelimitedTableFile) and the package files (isPackageFile).
bool isObjectFile(const std::string& fileName);

/// Reads a table of columns: a package file by readPackageFile, anything else as a delimited text
/// table (readDelimitedFile).
TDataTable readTableFile(const std::string& fileName, const Progress& progress = {});

/// Reads an SPSS (".sav", ".zsav", ".por"), Stata (".dta") or SAS (".sas7bdat", ".xpt") data
/// file: one column per numeric variable, named after it, in the file's order. System-missing,
/// tagged and user-defined missing values, and values that are no finite number, are missing
/// cells. Text variables are left out with a note that counts them; a numeric variable without
/// any value is left out with a note. Fails with "The file "FILE" holds no numbers." when no
/// column remains. Refuses, before reading them all, a file that announces more values than
/// kPackageMaxValues or than the available memory holds, and one that yields more values than
/// it announces (beyond kPackageMinValues) or than the memory holds.
TDataTable readStatPackageFile(const std::string& fileName, const Progress& progress = {});

/// No file is read into more values than this, whatever it announces: some 17 GB of values.
inline constexpr long long kPackageMaxValues = 1LL << 30;
/// A file that announces its count is read into at most that many values, or this many when it
/// announces fewer, so that a header which understates its cases is found out, not obeyed.
inline constexpr long long kPackageMinValues = 1LL << 24;
/// The memory a value read takes: its number, and the room its array grows into.
inline constexpr long long kPackageBytesPerValue = 2 * sizeof(long double);

/// The bounds of a spreadsheet's reading: no part of the archive is expanded beyond partBytes,
/// no sheet is read into more than cells cells (rows with something in them times columns), and
/// a file of more than `sheets` sheets (the most a spreadsheet program makes) is refused rather
/// than offered as a list of sheets no one can choose from. The sheets' parts are read as they
/// expand, so their size costs time, not memory: partBytes is about what the XML of a sheet of
/// `cells` numbers takes (some 32 bytes a cell). The few parts read whole are bounded far lower.
struct SheetLimits {
  size_t partBytes = size_t{1} << 30;
  long long cells = 1LL << 25;
  size_t sheets = 10000;
  /// A part is expanded and parsed in blocks of this many bytes (tests make them tiny, so that
  /// tokens are cut by their ends).
  size_t blockBytes = size_t{1} << 20;
  /// Whether a workbook's sheet is read by the quick reader of sheets (XmlQuickStream) before
  /// the general parser; tests turn it off to compare the two readings.
  bool quickSheets = true;
};

/// The sheets of a workbook as the spreadsheet program shows them.
struct SheetList {
  /// The names in the workbook's order, one at least.
  std::vector<std::string> names;
  /// By sheet: whether the program hides it (a sheet the user never sees, often the raw data
  /// or a helper table of the visible ones).
  std::vector<bool> hidden;
  /// The sheet (from 0) the workbook opens on: its active sheet when that is visible, else its
  /// first visible sheet.
  size_t shown = 0;
};

/// Which sheet of a workbook of two or more sheets to read, asked with the file's name and its
/// sheets: the chosen sheet (from 0), or nothing to cancel the reading.
using SheetChooser =
    std::function<std::optional<size_t>(const std::string& fileName, const SheetList& sheets)>;

/// Reads a sheet of an Office Open XML workbook (".xlsx") or an OpenDocument spreadsheet
/// (".ods"): of several, the one the chooser installed on this thread answers (ScopedSheetChooser),
/// or else the one the workbook opens on (SheetList::shown) with a note that says which sheet was
/// read. Numbers, booleans (1 and 0), dates and times (as day numbers from 1899-12-30, whatever
/// date system a workbook keeps) and the cached values of formulas are numbers;
/// text, errors and empty cells are missing. Rows without anything in them are no observations.
/// A first row with no number and some text is a header that names the columns, as in a CSV file;
/// a column without any number is left out with a note. Fails with "The file "FILE" holds no
/// numbers." when no column remains, with "Cannot read "FILE": ..." for an archive or XML that is
/// damaged, encrypted or beyond `limits` and for a chooser's answer that is no sheet of the file,
/// and throws Cancelled when the chooser answers nothing.
TDataTable readSpreadsheetFile(const std::string& fileName, const Progress& progress = {},
                               const SheetLimits& limits = {});

/// Reads sheet `sheet` (from 0) of a workbook as readSpreadsheetFile reads the one it takes,
/// without asking and without a note about the choice. Fails as readSpreadsheetFile does, and with
/// "Cannot read "FILE": it has only N sheets, no sheet K." (counted from 1) for a sheet the file
/// does not have.
TDataTable readSpreadsheetSheet(const std::string& fileName, size_t sheet,
                                const Progress& progress = {}, const SheetLimits& limits = {});

/// The names of the sheets of a workbook in its order (".xlsx": its workbook's sheets; ".ods":
/// its tables), one at least. Fails as readSpreadsheetFile does for a file it cannot read.
std::vector<std::string> spreadsheetSheetNames(const std::string& fileName,
                                               const SheetLimits& limits = {});

/// The sheets of a workbook: their names, which are hidden and which one it opens on. Fails as
/// readSpreadsheetFile does for a file it cannot read.
SheetList spreadsheetSheets(const std::string& fileName, const SheetLimits& limits = {});

/// While it lives, the readings of spreadsheets on this thread that meet a workbook of several
/// sheets ask `choose` which one to read; the chooser installed before is restored afterwards.
/// The windows install one around each reading of a file the user opens, so that every path that
/// reads tables (readTableFile and all its callers) asks; without any, as in the batch program,
/// the sheet the workbook opens on is read.
class ScopedSheetChooser {
 public:
  explicit ScopedSheetChooser(SheetChooser choose);
  ~ScopedSheetChooser();
  ScopedSheetChooser(const ScopedSheetChooser&) = delete;
  ScopedSheetChooser& operator=(const ScopedSheetChooser&) = delete;

 private:
  SheetChooser m_choose;
  const SheetChooser* m_previous;
};

}  // namespace statorium
