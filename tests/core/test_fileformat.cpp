// The one decision of which reader reads a file: by a known extension in any case, else by the
// signature of a format whose files are never text, so that an export saved under another name
// is read as what it is.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/io/datatable.h"
#include "core/io/fileformat.h"
#include "core/io/packagefiles.h"
#include "core/model/values.h"
#include "tests/core/packagewriters.h"
#include "tests/support/tempdir.h"

namespace statorium {
namespace {

using test::TempDir;

TEST(FileFormat, ExtensionIsTakenFromTheNamePartOnly) {
  EXPECT_EQ(lowerExtension("/a/b/data.CSV"), ".csv");
  EXPECT_EQ(lowerExtension("data.tar.Gz"), ".gz");
  EXPECT_EQ(lowerExtension("/a.b/data"), "");
  EXPECT_EQ(lowerExtension("noext"), "");
}

TEST(FileFormat, AKnownExtensionDecidesWhateverTheBytes) {
  const struct {
    const char* name;
    FileFormat format;
  } cases[] = {
      {"a.sta", FileFormat::Statobject},   {"a.CSV", FileFormat::DelimitedTable},
      {"a.tsv", FileFormat::DelimitedTable}, {"a.Tab", FileFormat::DelimitedTable},
      {"a.sav", FileFormat::Sav},            {"a.ZSAV", FileFormat::Sav},
      {"a.por", FileFormat::Por},            {"a.dta", FileFormat::Dta},
      {"a.sas7bdat", FileFormat::Sas7bdat},  {"a.xpt", FileFormat::Xpt},
      {"a.xlsx", FileFormat::Xlsx},          {"a.xls", FileFormat::Xls},
      {"a.ods", FileFormat::Ods},            {"a.txt", FileFormat::SampleText},
      {"a", FileFormat::SampleText},         {"dir.csv/a", FileFormat::SampleText},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(formatOf(c.name), c.format) << c.name;
    // A ".csv" that starts like a zip archive is still read as the delimited table it is named.
    if (c.format != FileFormat::SampleText)
      EXPECT_EQ(formatOf(c.name, std::string("PK\x03\x04", 4)), c.format) << c.name;
  }
}

TEST(FileFormat, UnknownNamesAreReadByTheirSignature) {
  const std::string sas7bdat("\0\0\0\0\0\0\0\0\0\0\0\0\xC2\xEA\x81\x60\xB3\x14\x11\xCF\xBD\x92\x08\0"
                             "\x09\xC7\x31\x8C\x18\x1F\x10\x11",
                             32);
  std::string ods("PK\x03\x04", 4);
  ods += std::string(26, '\0') + "mimetypeapplication/vnd.oasis.opendocument.spreadsheet";
  const struct {
    std::string bytes;
    FileFormat format;
  } cases[] = {
      {std::string("PK\x03\x04\x14\0", 6), FileFormat::Xlsx},
      {ods, FileFormat::Ods},
      {std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8), FileFormat::Xls},
      {"$FL2@(#) IBM SPSS", FileFormat::Sav},
      {"$FL3@(#) IBM SPSS", FileFormat::Sav},
      {"HEADER RECORD*******LIBRARY HEADER RECORD!!!!!!!", FileFormat::Xpt},
      {"HEADER RECORD*******LIBV8   HEADER RECORD!!!!!!!", FileFormat::Xpt},
      {sas7bdat, FileFormat::Sas7bdat},
      {"<stata_dta><header>", FileFormat::Dta},
      // Text, however it begins, stays a sample: numbers, a header, a stray "PK".
      {"1.5\n2.5\n", FileFormat::SampleText},
      {"grams\n501.6\n", FileFormat::SampleText},
      {"PK 12\n", FileFormat::SampleText},
      {"", FileFormat::SampleText},
  };
  for (const auto& c : cases) EXPECT_EQ(formatOf("export.dat", c.bytes), c.format) << c.bytes;
}

// Files written by the statistics packages' library under a name that says nothing are read as
// the packages' files, with the numbers they hold; a pipe under such a name is not waited on.
TEST(FileFormat, RenamedPackageFilesAreReadAsWhatTheyAre) {
  TempDir dir;
  const std::vector<double> weights = {61.5, 72.25, 80};
  for (const char* ext : {".sav", ".zsav", ".xpt", ".sas7bdat", ".dta"}) {
    const std::string written = dir.file(std::string("data") + ext);
    test::writePackageFile(written, {test::numericVariable("weight", weights)});
    const std::string renamed = dir.file(std::string("renamed-") + (ext + 1) + ".dat");
    std::filesystem::rename(written, renamed);
    const FileFormat format = formatOfFile(renamed);
    if (std::string(ext) == ".dta" && format == FileFormat::SampleText) continue;  // Stata < 117
    EXPECT_TRUE(isPackageFile(renamed)) << ext;
    TValues values;
    values.LoadFromFile(renamed);
    ASSERT_EQ(values.count(), 3) << ext;
    EXPECT_EQ(values.data()[1], 72.25L) << ext;
  }
  EXPECT_EQ(formatOfFile(dir.file("absent.dat")), FileFormat::SampleText);
  const std::string pipe = dir.file("pipe.dat");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  EXPECT_EQ(formatOfFile(pipe), FileFormat::SampleText);
}

// Workbooks and spreadsheets the spreadsheet programs wrote, renamed: the same table as under
// their own names (the notes aside, which name the file).
TEST(FileFormat, RenamedSpreadsheetsReadAsUnderTheirNames) {
  TempDir dir;
  const std::string exports = std::string(STATORIUM_SOURCE_DIR) + "/tests/data/exports/";
  for (const char* name : {"sheets/people-libreoffice.xls", "sheets/hidden-libreoffice.ods",
                           "sheets/hidden-openpyxl.xlsx", "sheets/flags-pspp.zsav"}) {
    const std::string original = exports + name;
    const std::string renamed = dir.file("renamed.dat");
    std::filesystem::copy_file(original, renamed,
                               std::filesystem::copy_options::overwrite_existing);
    const TDataTable expected = readTableFile(original), read = readTableFile(renamed);
    ASSERT_EQ(read.columns.size(), expected.columns.size()) << name;
    EXPECT_EQ(read.rows, expected.rows) << name;
    for (size_t c = 0; c < read.columns.size(); ++c) {
      EXPECT_EQ(read.columns[c].name, expected.columns[c].name) << name;
      EXPECT_EQ(read.columns[c].values, expected.columns[c].values) << name;
    }
  }
}

}  // namespace
}  // namespace statorium
