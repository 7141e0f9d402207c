// Grids and reports as tab-separated text, CSV and HTML, and CSV that the readers take back.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/numtext.h"
#include "core/io/tableexport.h"
#include "core/model/statsobject.h"
#include "tests/support/tempdir.h"

namespace statorium {
namespace {

using Rows = std::vector<std::vector<std::string>>;

TableSource sourceOf(const Rows& rows, std::vector<std::string> header = {}) {
  TableSource t;
  t.rows = static_cast<int>(rows.size());
  t.columns = rows.empty() ? 0 : static_cast<int>(rows[0].size());
  t.header = std::move(header);
  // The lambda holds its own copy of the rows, so the source stays usable after the temporary grid
  // passed by a test is gone; the column count comes from the first row, and an empty grid has
  // none.
  t.cell = [rows](int r, int c) { return rows[r][c]; };
  return t;
}

TEST(TableExport, FormatFollowsTheExtension) {
  const struct {
    const char* name;
    ExportFormat format;
  } cases[] = {
      {"/tmp/a.csv", ExportFormat::Csv},    {"/tmp/a.CSV", ExportFormat::Csv},
      {"/tmp/a.html", ExportFormat::Html},  {"/tmp/a.Htm", ExportFormat::Html},
      {"/tmp/a.txt", ExportFormat::Text},   {"/tmp/a", ExportFormat::Text},
      {"/tmp/x.csv/a", ExportFormat::Text},
  };
  // Only the extension of the last path part counts, and its case is ignored: "/tmp/x.csv/a" is
  // Text, while "a.CSV" and "a.Htm" are CSV and HTML.
  for (const auto& c : cases) EXPECT_EQ(exportFormatOf(c.name), c.format) << c.name;
}

TEST(TableExport, TextIsTabSeparatedWithCellBreaksFlattened) {
  const TableSource t = sourceOf({{"1.5", "a\tb"}, {"line\nbreak", ""}}, {"x", "y"});
  // Tabs and line feeds inside a cell become spaces, so each row stays one line; an empty last
  // cell still leaves its tab.
  EXPECT_EQ(formatTable(t, ExportFormat::Text, "T"), "x\ty\n1.5\ta b\nline break\t\n");
}

TEST(TableExport, CsvQuotesWhereNeededAndUsesTheLocaleSeparator) {
  const TableSource t = sourceOf({{"1.5", "two words"}, {"\"q\"", ""}}, {"Left edge", "n"});
  // Fields with a space or a quote are quoted, with inner quotes doubled, so "q" becomes """q""";
  // every row ends in CR LF.
  EXPECT_EQ(formatTable(t, ExportFormat::Csv, "T"),
            "\"Left edge\",n\r\n1.5,\"two words\"\r\n\"\"\"q\"\"\",\r\n");
  // With a comma as the decimal separator, fields are split by semicolons, so "1,5" needs no
  // quotes.
  DecimalSeparatorScope comma(',');
  const TableSource numbers = sourceOf({{"1,5", "-2,25"}});
  EXPECT_EQ(formatTable(numbers, ExportFormat::Csv, "T"), "1,5;-2,25\r\n");
}

TEST(TableExport, HtmlIsAPageWithOneEscapedTable) {
  const TableSource t = sourceOf({{"a<b", "x&y"}}, {"\"h\""});
  const std::string html = formatTable(t, ExportFormat::Html, "R&D <1>");
  EXPECT_NE(html.find("<meta charset=\"utf-8\">"), std::string::npos);
  EXPECT_NE(html.find("<title>R&amp;D &lt;1&gt;</title>"), std::string::npos);
  EXPECT_NE(html.find("<tr><th>&quot;h&quot;</th></tr>\n<tr><td>a&lt;b</td><td>x&amp;y</td></tr>"),
            std::string::npos);
  // The closing lines are 9 + 8 + 8 = 25 bytes, so this checks that the page ends exactly with
  // them.
  EXPECT_EQ(html.rfind("</table>\n</body>\n</html>\n"), html.size() - 25);
}

TEST(TableExport, ReportsKeepTheirLines) {
  const std::vector<std::string> lines = {"u = 1.5", "", "t <= 2, so equal"};
  EXPECT_EQ(formatReport(lines, ExportFormat::Text, "R"), "u = 1.5\n\nt <= 2, so equal\n");
  // Each report line is one CSV field, quoted where it holds a space; an empty line stays an empty
  // row.
  EXPECT_EQ(formatReport(lines, ExportFormat::Csv, "R"),
            "\"u = 1.5\"\r\n\r\n\"t <= 2, so equal\"\r\n");
  const std::string html = formatReport(lines, ExportFormat::Html, "R");
  EXPECT_NE(html.find("<pre>\nu = 1.5\n\nt &lt;= 2, so equal\n</pre>"), std::string::npos);
}

// A grid of comma-decimal numbers written as CSV comes back as the same numbers, whatever the
// locale's separator.
TEST(TableExport, CsvOfNumbersReadsBackAsAStatobject) {
  test::TempDir dir;
  for (char separator : {'.', ','}) {
    DecimalSeparatorScope scope(separator);
    const std::vector<long double> x = {1.5L, -2.25L, 1e20L}, y = {3, 0.125L, -7};
    TableSource t;
    t.rows = 3;
    t.columns = 2;
    t.header = {"first x", "y"};
    // The lambda takes x and y by reference; this is sound because formatTable calls it within
    // this loop pass.
    t.cell = [&](int r, int c) { return formatGeneral(c == 0 ? x[r] : y[r]); };
    const std::string path = dir.file("grid.csv");
    writeTextFile(path, formatTable(t, ExportFormat::Csv, "grid"));
    TStatsObject obj;
    obj.readCsvObject(path);
    // The header row gives names, not data, so the file reads back as two properties of three
    // values each.
    ASSERT_EQ(obj.propCount(), 2) << separator;
    EXPECT_EQ(obj.Prop(0).data(), x) << separator;
    EXPECT_EQ(obj.Prop(1).data(), y) << separator;
  }
}

}  // namespace
}  // namespace statorium
