#pragma once
// Which reader reads a data file: the one decision every opening takes, from the file's name and,
// where the name says nothing the program knows, from its first bytes. No other code looks at a
// data file's extension.

#include <string>
#include <string_view>

namespace statorium {

/// The kinds of data file the program reads.
enum class FileFormat {
  SampleText,      // one number a line (any extension the program does not know)
  Statobject,      // ".sta"
  DelimitedTable,  // ".csv", ".tsv", ".tab"
  Sav,             // SPSS ".sav", ".zsav"
  Por,             // SPSS portable ".por"
  Dta,             // Stata ".dta"
  Sas7bdat,        // SAS ".sas7bdat"
  Xpt,             // SAS transport ".xpt"
  Xlsx,            // Office Open XML workbook ".xlsx"
  Xls,             // old Excel workbook ".xls"
  Ods,             // OpenDocument spreadsheet ".ods"
};

/// The file name's extension from its last dot, lower-cased ("" when there is none).
std::string lowerExtension(const std::string& fileName);

/// The format of a data file. An extension the program knows (any letter case) decides, as it
/// always has, so that a file is read as its name says. Any other name is a sample text file,
/// unless `firstBytes` (the start of the file, when the caller has it) carry the signature of a
/// format whose files are never text: a workbook or spreadsheet archive, an old Excel workbook,
/// an SPSS system or a SAS file, a Stata file of format 117 or later. Such a file saved under
/// another name (an export renamed ".dat") is read by its own reader rather than as numbers.
FileFormat formatOf(const std::string& fileName, std::string_view firstBytes = {});

/// formatOf with the first bytes read from the file when its extension is not one the program
/// knows; a file that cannot be opened is taken by its name (its reader then says why it fails).
FileFormat formatOfFile(const std::string& fileName);

/// A statistics package's file or a spreadsheet: read by readPackageFile.
bool isPackageFormat(FileFormat format);
/// A spreadsheet or workbook of sheets: ".xlsx", ".xls", ".ods".
bool isSpreadsheetFormat(FileFormat format);
/// A table of named columns: a delimited text table or a package file.
bool isTableFormat(FileFormat format);
/// Read as a statobject of several properties: ".sta" or a table.
bool isObjectFormat(FileFormat format);

}  // namespace statorium
