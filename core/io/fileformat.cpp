#include "core/io/fileformat.h"

#include <cctype>
#include <filesystem>
#include <fstream>

namespace statorium {

namespace {

bool startsWith(std::string_view bytes, std::string_view prefix) {
  return bytes.substr(0, prefix.size()) == prefix;
}

// The formats a file's first bytes tell, for names that say nothing.
// Signatures: a zip archive "PK\3\4", whose first entry is "mimetype" in an OpenDocument file
// (stored uncompressed, its text at byte 38); the OLE2 compound file of old Excel workbooks; SPSS
// system files "$FL2" and compressed ones "$FL3"; the first header record of SAS transport files
// of versions 5 and 8; the 32-byte
// magic number of sas7bdat files; Stata's XML-like header of formats 117 to 119.
FileFormat formatOfBytes(std::string_view bytes) {
  if (startsWith(bytes, std::string_view("PK\x03\x04", 4))) {
    if (bytes.size() >= 38 && bytes.substr(30, 8) == "mimetype" &&
        bytes.substr(38).find("opendocument.spreadsheet") != std::string_view::npos)
      return FileFormat::Ods;
    return FileFormat::Xlsx;
  }
  if (startsWith(bytes, std::string_view("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)))
    return FileFormat::Xls;
  if (startsWith(bytes, "$FL2") || startsWith(bytes, "$FL3")) return FileFormat::Sav;
  if (startsWith(bytes, "HEADER RECORD*******LIBRARY HEADER RECORD") ||
      startsWith(bytes, "HEADER RECORD*******LIBV8   HEADER RECORD"))
    return FileFormat::Xpt;
  static constexpr char kSas7bdat[32] = {0,    0,    0,    0,    0,    0,    0,    0,
                                         0,    0,    0,    0,    '\xC2', '\xEA', '\x81', '\x60',
                                         '\xB3', '\x14', '\x11', '\xCF', '\xBD', '\x92', '\x08', 0,
                                         '\x09', '\xC7', '\x31', '\x8C', '\x18', '\x1F', '\x10', '\x11'};
  if (startsWith(bytes, std::string_view(kSas7bdat, sizeof kSas7bdat))) return FileFormat::Sas7bdat;
  if (startsWith(bytes, "<stata_dta>")) return FileFormat::Dta;
  return FileFormat::SampleText;
}

// The format an extension names, if the program knows it.
bool formatOfExtension(const std::string& ext, FileFormat& format) {
  static const struct {
    const char* ext;
    FileFormat format;
  } known[] = {
      {".sta", FileFormat::Statobject},    {".csv", FileFormat::DelimitedTable},
      {".tsv", FileFormat::DelimitedTable}, {".tab", FileFormat::DelimitedTable},
      {".sav", FileFormat::Sav},            {".zsav", FileFormat::Sav},
      {".por", FileFormat::Por},            {".dta", FileFormat::Dta},
      {".sas7bdat", FileFormat::Sas7bdat},  {".xpt", FileFormat::Xpt},
      {".xlsx", FileFormat::Xlsx},          {".xls", FileFormat::Xls},
      {".ods", FileFormat::Ods},
  };
  for (const auto& k : known)
    if (ext == k.ext) {
      format = k.format;
      return true;
    }
  return false;
}

// The longest signature formatOfBytes reads: the OpenDocument mimetype entry's text.
constexpr size_t kSignatureBytes = 96;

}  // namespace

std::string lowerExtension(const std::string& fileName) {
  const size_t slash = fileName.find_last_of('/');
  const size_t dot = fileName.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  std::string ext = fileName.substr(dot);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

FileFormat formatOf(const std::string& fileName, std::string_view firstBytes) {
  FileFormat format;
  if (formatOfExtension(lowerExtension(fileName), format)) return format;
  return formatOfBytes(firstBytes);
}

FileFormat formatOfFile(const std::string& fileName) {
  FileFormat format;
  if (formatOfExtension(lowerExtension(fileName), format)) return format;
  // Only a regular file is opened: a pipe or a device under a data file's name would make the
  // opening wait or read what is not the user's data.
  std::error_code error;
  if (!std::filesystem::is_regular_file(fileName, error)) return FileFormat::SampleText;
  std::ifstream in(fileName, std::ios::binary);
  char bytes[kSignatureBytes];
  in.read(bytes, sizeof bytes);
  return formatOfBytes(std::string_view(bytes, static_cast<size_t>(in.gcount())));
}

bool isSpreadsheetFormat(FileFormat format) {
  return format == FileFormat::Xlsx || format == FileFormat::Xls || format == FileFormat::Ods;
}

bool isPackageFormat(FileFormat format) {
  return isSpreadsheetFormat(format) || format == FileFormat::Sav || format == FileFormat::Por ||
         format == FileFormat::Dta || format == FileFormat::Sas7bdat || format == FileFormat::Xpt;
}

bool isTableFormat(FileFormat format) {
  return format == FileFormat::DelimitedTable || isPackageFormat(format);
}

bool isObjectFormat(FileFormat format) {
  return format == FileFormat::Statobject || isTableFormat(format);
}

}  // namespace statorium
