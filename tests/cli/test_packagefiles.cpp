// statorium-cli on the data files of the statistics packages and on spreadsheets: each command
// prints for them what it prints for the same numbers in a text or CSV file.

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cliapp.h"
#include "tests/core/packagewriters.h"
#include "tests/support/tempdir.h"

namespace {

using statorium::test::TempDir;

struct Outcome {
  int code;
  std::string out;
  std::string err;
};

Outcome run(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int code = statorium::cli::runCli(args, out, err);
  return {code, out.str(), err.str()};
}

const std::vector<double> kX = {2, 3, 3, 4, 5, 5, 5, 6, 6, 7, 7, 8, 9, 10, 12, 14};
const std::vector<double> kY = {1, 4, 2, 5, 4, 6, 7, 5, 8, 7, 9, 8, 10, 9, 13, 12};

std::string number(double v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

// The two columns, with a text column between them, in every format the readers take.
std::vector<std::string> writeEverywhere(const TempDir& dir) {
  std::vector<std::string> files;
  std::vector<std::string> names;
  for (size_t i = 0; i < kX.size(); ++i) names.push_back(std::to_string(i) + "n");
  for (const char* ext : {".sav", ".por", ".dta", ".sas7bdat", ".xpt"}) {
    files.push_back(dir.file(std::string("data") + ext));
    statorium::test::writePackageFile(files.back(), {statorium::test::numericVariable("X", kX),
                                                     statorium::test::textVariable("NAME", names),
                                                     statorium::test::numericVariable("Y", kY)});
  }
  std::string sheetRows =
      "<row><c t=\"inlineStr\"><is><t>X</t></is></c><c t=\"inlineStr\"><is>"
      "<t>NAME</t></is></c><c t=\"inlineStr\"><is><t>Y</t></is></c></row>";
  std::string odsRows =
      "<table:table-row><table:table-cell office:value-type=\"string\"><text:p>X"
      "</text:p></table:table-cell><table:table-cell/><table:table-cell "
      "office:value-type=\"string\"><text:p>Y</text:p></table:table-cell>"
      "</table:table-row>";
  for (size_t i = 0; i < kX.size(); ++i) {
    sheetRows += "<row><c><v>" + number(kX[i]) + "</v></c><c t=\"inlineStr\"><is><t>" + names[i] +
                 "</t></is></c><c><v>" + number(kY[i]) + "</v></c></row>";
    odsRows += "<table:table-row><table:table-cell office:value-type=\"float\" office:value=\"" +
               number(kX[i]) + "\"/><table:table-cell/><table:table-cell office:value-type=" +
               "\"float\" office:value=\"" + number(kY[i]) + "\"/></table:table-row>";
  }
  files.push_back(dir.file("data.xlsx"));
  statorium::test::writeZip(files.back(), statorium::test::workbookParts({sheetRows}));
  files.push_back(dir.file("data.ods"));
  statorium::test::writeZip(files.back(), statorium::test::odsParts({odsRows}));
  return files;
}

TEST(CliPackageFiles, EveryCommandReadsThemAsTheSameNumbersInACsvFile) {
  TempDir dir;
  std::string csv = "X,Y\n";
  for (size_t i = 0; i < kX.size(); ++i) csv += number(kX[i]) + "," + number(kY[i]) + "\n";
  const std::string reference = dir.write("data.csv", csv);
  const std::vector<std::vector<std::string>> commands = {
      {"describe", "@", "--property", "Y"},
      {"twod", "@", "--x", "1", "--y", "2"},
      {"nd", "@", "--components", dir.file("mc.sta")},
      {"nd-similarity", "@", reference},
  };
  for (const std::string& file : writeEverywhere(dir)) {
    for (std::vector<std::string> args : commands) {
      SCOPED_TRACE(file + " " + args[0]);
      std::vector<std::string> expectedArgs = args;
      for (size_t i = 0; i < args.size(); ++i)
        if (args[i] == "@") {
          args[i] = file;
          expectedArgs[i] = reference;
        }
      const Outcome expected = run(expectedArgs);
      ASSERT_EQ(expected.code, 0) << expected.err;
      const Outcome actual = run(args);
      EXPECT_EQ(actual.code, 0) << actual.err;
      EXPECT_EQ(actual.out, expected.out);
    }
  }
}

// A column without any number is left out, and standard error says which: a named column of
// empty cells in a CSV file and in a workbook, a numeric variable of system-missing values in a
// package file. The rest of the file is read as ever.
TEST(CliPackageFiles, AColumnWithoutNumbersIsNamedOnStandardError) {
  TempDir dir;
  std::string csv = "X,EMPTY,Y\n";
  std::string sheetRows =
      "<row><c t=\"inlineStr\"><is><t>X</t></is></c><c t=\"inlineStr\"><is><t>EMPTY</t></is>"
      "</c><c t=\"inlineStr\"><is><t>Y</t></is></c></row>";
  for (size_t i = 0; i < kX.size(); ++i) {
    csv += number(kX[i]) + ",," + number(kY[i]) + "\n";
    sheetRows +=
        "<row><c><v>" + number(kX[i]) + "</v></c><c/><c><v>" + number(kY[i]) + "</v></c></row>";
  }
  const std::string reference = dir.write("reference.csv", csv);
  const std::string xlsx = dir.file("gaps.xlsx");
  statorium::test::writeZip(xlsx, statorium::test::workbookParts({sheetRows}));
  const std::string sav = dir.file("gaps.sav");
  statorium::test::writePackageFile(
      sav, {statorium::test::numericVariable("X", kX),
            statorium::test::numericVariable("EMPTY", std::vector<double>(kX.size(), NAN)),
            statorium::test::numericVariable("Y", kY)});
  const std::string tail = "\" holds no numbers and was left out.\n";
  const struct {
    std::string file, err;
  } cases[] = {
      {reference, "Column 2 (\"EMPTY\") of \"" + reference + tail},
      {xlsx, "Column B (\"EMPTY\") of \"" + xlsx + tail},
      {sav, "The variable \"EMPTY\" of \"" + sav + tail},
  };
  const Outcome expected = run({"describe", reference, "--property", "Y"});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const Outcome o = run({"describe", c.file, "--property", "Y"});
    EXPECT_EQ(o.code, 0);
    EXPECT_EQ(o.err, c.err);
    EXPECT_EQ(o.out, expected.out);
  }
}

std::string exported(const std::string& name) {
  return std::string(STATORIUM_SOURCE_DIR) + "/tests/data/exports/sheets/" + name;
}

// A workbook whose first sheet is hidden and whose second is the one it opens on (as openpyxl,
// Gnumeric and LibreOffice save it) is described by that second sheet, and standard error says
// which sheet was read; an old Excel workbook (.xls, from Gnumeric and LibreOffice) is described
// as the CSV file it was made from.
TEST(CliPackageFiles, TheSheetAWorkbookOpensOnIsDescribed) {
  TempDir dir;
  const Outcome heights = run({"describe", dir.write("heights.csv",
                                                     "height\n170.5\n182.25\n165\n158.75\n190\n"
                                                     "176.5\n")});
  const Outcome weights = run({"describe", dir.write("weights.csv", "weight\n1\n2\n3\n4\n5\n")});
  ASSERT_EQ(heights.code, 0);
  for (const char* file : {"hidden-openpyxl.xlsx", "hidden-gnumeric.xlsx", "hidden-gnumeric.ods",
                           "hidden-libreoffice.ods"}) {
    SCOPED_TRACE(file);
    const std::string path = exported(file);
    const Outcome o = run({"describe", path});
    EXPECT_EQ(o.code, 0);
    EXPECT_EQ(o.err,
              "Read sheet 2 of 3 sheets of \"" + path + "\" (\"shown\"), the one it opens on.\n");
    EXPECT_EQ(o.out, heights.out);
    EXPECT_NE(o.out, weights.out);
  }
  const Outcome csv = run({"describe",
                           dir.write("people.csv",
                                     "height,weight\n170.5,70\n182,\n165.25,58.5\n"
                                     "158,61\n190.5,88.25\n176,72\n"),
                           "--property", "height"});
  for (const char* file : {"people-gnumeric.xls", "people-libreoffice.xls"}) {
    SCOPED_TRACE(file);
    const Outcome o = run({"describe", exported(file), "--property", "height"});
    EXPECT_EQ(o.code, 0);
    EXPECT_EQ(o.out, csv.out);
    EXPECT_EQ(o.err, "");
  }
}

TEST(CliPackageFiles, ADamagedFileIsAnErrorNamingIt) {
  TempDir dir;
  for (const char* name : {"bad.sav", "bad.dta", "bad.xlsx", "bad.ods", "bad.xls"}) {
    const std::string path = dir.write(name, "this is no data file of any program\n");
    const Outcome o = run({"describe", path});
    EXPECT_EQ(o.code, 1);
    EXPECT_EQ(o.err.rfind("Cannot read \"" + path + "\": ", 0), 0u) << o.err;
    EXPECT_EQ(o.out, "");
  }
}

// A file whose header contradicts its data, or that was cut short, prints nothing computed from
// it: neither the values the parser would make of compressed cases taken for plain ones, nor the
// first rows of a transport file that ends inside a record.
TEST(CliPackageFiles, AFileThatContradictsItselfPrintsNoDescription) {
  TempDir dir;
  std::vector<double> values;
  for (int i = 0; i < 40; ++i) values.push_back(10 + (i * 7) % 13 + i / 8.0);
  struct Case {
    const char* name;
    bool compressed;
    std::string (*damage)(std::string bytes);
    const char* reason;
  };
  const Case cases[] = {
      {"compression.sav", true, [](std::string b) { return b.replace(72, 1, 1, '\x07'); },
       "its header names the unknown compression 7"},
      {"cut.xpt", false, [](std::string b) { return b.substr(0, b.size() - 200); },
       "it ends inside a record"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.file(c.name);
    statorium::test::writePackageFile(path, {statorium::test::numericVariable("X", values)},
                                      c.compressed);
    ASSERT_EQ(run({"describe", path}).code, 0);
    dir.write(c.name, c.damage(TempDir::read(path)));
    const Outcome o = run({"describe", path});
    EXPECT_EQ(o.code, 1);
    EXPECT_EQ(o.err, "Cannot read \"" + path + "\": it is damaged (" + c.reason + ").\n");
    EXPECT_EQ(o.out, "");
  }
}

}  // namespace
