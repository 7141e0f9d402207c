// statorium-cli on delimited files as spreadsheets and R export them: grouped digits, notes of
// several lines, Windows-1252 names and .tab files print what the same numbers print from a
// plain file, under either decimal separator.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/numtext.h"
#include "tests/cli/clirunner.h"
#include "tests/support/tempdir.h"

namespace {

using statorium::test::CliCommand;
using statorium::test::TempDir;

const CliCommand describe{"describe"};

std::string exportFile(const std::string& name) {
  return std::string(STATORIUM_SOURCE_DIR) + "/tests/data/exports/csv/" + name;
}

TEST(CliCsvExports, ExportsDescribeAsTheirPlainNumbers) {
  TempDir dir;
  const struct {
    const char* file;
    const char* property;
    const char* plain;  // the same column, one plain number a line
  } cases[] = {
      {"lo-grouping-en.csv", "income", "12400\n950\n1234567\n8001\n310\n45000\n"},
      {"r-grouping-en.csv", "income", "12400\n950\n1234567\n8001\n310\n45000\n"},
      {"lo-grouping-de.csv", "amount", "1234.56\n98.5\n1000000.25\n7.75\n54321\n0.5\n"},
      {"r-grouping-fr.csv", "amount", "1234.56\n98.5\n1000000.25\n7.75\n54321\n0.5\n"},
      {"lo-linebreaks.csv", "height", "170.5\n181\n165.25\n190\n160.5\n175.75\n"},
      {"gnumeric-linebreaks.csv", "height", "170.5\n181\n165.25\n190\n160.5\n175.75\n"},
      {"r-mixed-cp1252.csv", "Größe", "1\n2.5\n3\n4.5\n"},
      {"lo-mixed-cp1252.csv", "Gewicht", "8.21\n9.5\n10\n12.75\n"},
      {"pspp-body.tab", "height", "170.5\n181\n165.25\n190\n"},
  };
  for (char separator : {'.', ','}) {
    statorium::DecimalSeparatorScope scope(separator);
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.file) + " with separator " + separator);
      const auto plain = describe({dir.write("plain.txt", c.plain)});
      const auto exported = describe({exportFile(c.file), "--property", c.property});
      ASSERT_EQ(exported.code, 0) << exported.err;
      EXPECT_EQ(exported.out, plain.out);
    }
  }
}

TEST(CliCsvExports, AnOpenQuoteIsAnErrorNamingItsLine) {
  TempDir dir;
  const std::string path = dir.write("open.csv", "w,note\n1,x\n2,\"open\n3,y\n");
  const auto outcome = describe({path});
  EXPECT_EQ(outcome.code, 1);
  EXPECT_NE(outcome.err.find("A quote opened in line 3 of \"" + path + "\" is never closed."),
            std::string::npos)
      << outcome.err;
}

}  // namespace
