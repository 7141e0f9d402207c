// The field splitting rule of the CSV formats and the header test.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/numtext.h"
#include "core/io/csvfields.h"

namespace statorium {
namespace {

using Fields = std::vector<std::string>;

Fields split(std::string_view line) {
  Fields fields{"left over"};  // the vector is reused: old fields must go
  splitCsvFields(line, fields);
  return fields;
}

TEST(CsvFields, SplitsAtCommasKeepingBlanksInsideFields) {
  const struct {
    std::string line;
    Fields fields;
  } cases[] = {
      {"1.5,2.5", {"1.5", "2.5"}},
      {"body weight, height", {"body weight", "height"}},  // a header's names keep their blanks
      {"1.5 2.5", {"1.5 2.5"}},
      {"a,,b", {"a", "", "b"}},
      {"x,", {"x", ""}},
      {"x, \r", {"x", ""}},
      {",a", {"", "a"}},
      {",", {"", ""}},
      {"1, ,2", {"1", "", "2"}},
      {"  1.5  ,  2.5  ", {"1.5", "2.5"}},
      {"", {}},
      {"   \t\r", {}},
      {"\"a,b\",c", {"a,b", "c"}},
      {"\"he said \"\"hi\"\"\",x", {"he said \"hi\"", "x"}},
      {"\"\",1", {"", "1"}},
      {"\"1,5\" , \"2,5\"", {"1,5", "2,5"}},
      {"\"x\"y,z", {"xy", "z"}},    // text glued to the closing quote stays in the field
      {"ab\"c,d", {"ab\"c", "d"}},  // a quote inside a field is an ordinary character
      {"\"open,1", {"open,1"}},     // no closing quote: the rest of the line
  };
  for (const auto& c : cases) EXPECT_EQ(split(c.line), c.fields) << c.line;
}

// A reader splits every line of a file into the same vector, whose strings keep their room from
// line to line: each line's fields are its own, whatever the lines before held.
TEST(CsvFields, LinesSplitIntoOneVectorGiveTheirOwnFields) {
  const struct {
    std::string line;
    Fields fields;
  } lines[] = {
      {"5.01098902868896,-2.1779556275067,18.2228768819891",
       {"5.01098902868896", "-2.1779556275067", "18.2228768819891"}},
      {"1,2", {"1", "2"}},
      {"\"a long quoted field, with a comma\"  ,,x", {"a long quoted field, with a comma", "", "x"}},
      {"", {}},
      {"  -0.000123456789012345 , 7 ,", {"-0.000123456789012345", "7", ""}},
      {"y", {"y"}},
  };
  Fields fields;
  for (const auto& l : lines) {
    splitCsvFields(l.line, fields);
    EXPECT_EQ(fields, l.fields) << l.line;
  }
}

TEST(CsvFields, SplitsAtTheSeparatorItIsGiven) {
  const struct {
    char separator;
    std::string line;
    Fields fields;
  } cases[] = {
      {';', "1,5;2,5", {"1,5", "2,5"}},
      {';', " 1,5 ; 2,5 \r", {"1,5", "2,5"}},
      {';', "a;;b;", {"a", "", "b", ""}},
      {';', "\"x;y\";z", {"x;y", "z"}},
      {'\t', "1,5\t\t2,5", {"1,5", "", "2,5"}},
      {'\t', "body weight\theight\r", {"body weight", "height"}},
      {kBlankSeparated, "\t1\t\t2\r", {"1", "2"}},
      {kBlankSeparated, "1,5  2,5", {"1,5", "2,5"}},
      {kBlankSeparated, "\"a b\" c", {"a b", "c"}},
  };
  for (const auto& c : cases) {
    Fields fields;
    splitCsvFields(c.line, fields, c.separator);
    EXPECT_EQ(fields, c.fields) << c.line;
  }
}

// A line without quotes splits into views of itself that are the fields splitCsvFields copies,
// with every separator, and when the splitting stops after a number of fields.
TEST(CsvFields, UnquotedLinesSplitIntoViewsOfThemselves) {
  const std::string lines[] = {
      "1.5,2.5",
      "body weight, height",
      "a,,b",
      "x,",
      "x, \r",
      ",a",
      ",",
      "1, ,2",
      "  1.5  ,  2.5  ",
      "",
      "   \t\r",
      "1,5;2,5",
      " 1,5 ; 2,5 \r",
      "a;;b;",
      "1,5\t\t2,5",
      "body weight\theight\r",
      "\t1\t\t2\r",
      "1,5  2,5",
      "  -0.000123456789012345 , 7 ,",
      ";;;",
      ",,,",
  };
  for (char separator : {',', ';', '\t', kBlankSeparated}) {
    for (const std::string& line : lines) {
      for (size_t most : {size_t{1}, size_t{2}, SIZE_MAX}) {
        Fields copied{"left over"};
        splitCsvFields(line, copied, separator, most);
        std::vector<std::string_view> views{"left over"};
        splitUnquotedCsvFields(line, views, separator, most);
        EXPECT_EQ(Fields(views.begin(), views.end()), copied)
            << "[" << line << "] separator " << int(separator) << " most " << most;
        const char* const end = line.data() + line.size();
        for (std::string_view v : views)
          EXPECT_TRUE(v.empty() || (v.data() >= line.data() && v.data() + v.size() <= end));
      }
    }
  }
}

// The same file gives the same format whatever the reader's own decimal separator, except a
// file that both readings fit.
TEST(CsvFields, TheFileShowsItsFormat) {
  using L = std::vector<std::string>;
  const TTableFormat commaPoint{',', '.'}, semicolonComma{';', ','}, oneColumnComma{' ', ','};
  const struct {
    const char* name;
    L lines;
    TTableFormat underPoint, underComma;
  } cases[] = {
      {"commas and points", {"x,y", "1.5,2", "3,4.25"}, commaPoint, commaPoint},
      {"semicolons and decimal commas",
       {"a;b", "170,7;2", "", "1;2"},
       semicolonComma,
       semicolonComma},
      {"semicolons and points", {"1.5;2"}, {';', '.'}, {';', '.'}},
      {"semicolons with integers only", {"1;2", "3;4"}, {';', 0}, {';', 0}},
      {"tabs and decimal commas", {"a\tb", "1,5\t2,5"}, {'\t', ','}, {'\t', ','}},
      {"one column of decimal commas", {"1,5", "2,25", "3"}, commaPoint, oneColumnComma},
      {"one named column of decimal commas",
       {"length", "1,5", "2,25"},
       oneColumnComma,
       oneColumnComma},
      {"two named columns of integers", {"x,y", "1,5", "2,25"}, commaPoint, commaPoint},
      {"blank-separated decimal commas", {"1,5 2,5", "3,25 4"}, oneColumnComma, oneColumnComma},
      {"quoted decimal commas", {"\"1,5\",\"2,5\"", "3,4"}, {',', ','}, {',', ','}},
      {"commas with text", {"a,1", "b,2"}, commaPoint, commaPoint},
      {"rows of three", {"1,2,3", "4,5", "7,8,9,10"}, commaPoint, commaPoint},
      {"blank-separated points", {"1.5 2.5"}, {' ', '.'}, {' ', '.'}},
      {"ambiguous pairs", {"1,5", "2,25"}, commaPoint, oneColumnComma},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(detectTableFormat(c.lines, '.'), c.underPoint) << c.name;
    EXPECT_EQ(detectTableFormat(c.lines, ','), c.underComma) << c.name;
  }
}

TEST(CsvFields, TheFirstDecimalSignDecidesWhereTheFormatCouldNot) {
  TNumberReader numbers(0);
  long double v = 0;
  EXPECT_TRUE(numbers.read("12", v));
  EXPECT_EQ(numbers.decimal(), 0);
  EXPECT_TRUE(numbers.read(" 1,5 ", v));
  EXPECT_EQ(v, 1.5L);
  EXPECT_EQ(numbers.decimal(), ',');
  EXPECT_FALSE(numbers.read("2.5", v));
  EXPECT_FALSE(TNumberReader('.').read("2,5", v));
}

// Every cell reads as the number it shows; where a group mark and a decimal sign could both be
// meant ("12,400"), the cell says so and gives the grouped reading. The column's usual sign
// changes only which form is tried first.
TEST(CsvFields, CellsShowTheirNumberFormat) {
  using E = CellEvidence;
  const struct {
    const char* field;
    E evidence;
    long double value;
    char mark;
  } cases[] = {
      {"12", E::Integer, 12, 0},
      {" -3e5 ", E::Integer, -3e5L, 0},
      {"0.126", E::PointDecimal, 0.126L, 0},
      {"0,126", E::CommaDecimal, 0.126L, 0},
      {"1.5e3", E::PointDecimal, 1500, 0},
      {"1,234e5", E::CommaDecimal, 123400, 0},  // an exponent: no group mark
      {"1234,567", E::CommaDecimal, 1234.567L, 0},  // four digits before: no group mark
      {"0.400", E::PointDecimal, 0.4L, 0},          // a group never starts with 0
      {"1,2345", E::CommaDecimal, 1.2345L, 0},
      {"12,400", E::Ambiguous, 12400, ','},
      {"-12.400", E::Ambiguous, -12400, '.'},
      {"+950,001", E::Ambiguous, 950001, ','},
      {"1,234,567", E::PointDecimal, 1234567, 0},  // a comma that groups leaves the point
      {"1.234.567", E::CommaDecimal, 1234567, 0},
      {"1,234.5", E::PointDecimal, 1234.5L, 0},
      {"-1.234,56", E::CommaDecimal, -1234.56L, 0},
      {"1 234", E::Integer, 1234, 0},
      {"1\xC2\xA0" "234,56", E::CommaDecimal, 1234.56L, 0},
      {"12\xE2\x80\xAF" "400\xE2\x80\xAF" "000", E::Integer, 12400000, 0},
      {"1 234.5", E::PointDecimal, 1234.5L, 0},
      {"1,23,456", E::NoNumber, 0, 0},  // groups of two
      {"1,234,56", E::NoNumber, 0, 0},
      {"0,400,000", E::NoNumber, 0, 0},
      {"1.234,567,8", E::NoNumber, 0, 0},
      {"1 234 5678", E::NoNumber, 0, 0},
      {"12, 400", E::NoNumber, 0, 0},
      {"1 2", E::NoNumber, 0, 0},
      {"abc", E::NoNumber, 0, 0},
      {"", E::NoNumber, 0, 0},
      {"1e5000", E::NoNumber, 0, 0},
  };
  for (const auto& c : cases) {
    for (char usual : {'.', ','}) {
      SCOPED_TRACE(std::string(c.field) + " trying " + usual + " first");
      const TCellNumber cell = readCellNumber(c.field, usual);
      EXPECT_EQ(cell.evidence, c.evidence);
      if (c.evidence == E::NoNumber) continue;
      EXPECT_EQ(cell.value, c.value);
      EXPECT_EQ(cell.mark, c.mark);
    }
  }
}

// A quoted field may hold line breaks: the record goes on until the quote closes. A quote
// opens a field only where the splitting rule opens one.
TEST(CsvFields, RecordsEndWhereNoQuoteIsOpen) {
  const struct {
    const char* name;
    char separator;
    std::vector<std::string> lines;
    std::vector<bool> ends;
  } cases[] = {
      {"plain lines", ',', {"1,2", "3,4"}, {true, true}},
      {"a note of two lines", ',', {"81.25,\"two", "lines\",181"}, {false, true}},
      {"doubled quotes and a comma inside",
       ',',
       {"66,\"say \"\"hi\"\"", "then, go\",165.25"},
       {false, true}},
      {"three lines", ';', {"1;\"a", "b", "c\";2"}, {false, false, true}},
      {"blanks before the quote", ',', {"1,  \"a", "b\""}, {false, true}},
      {"a quote inside a field is a character", ',', {"1,ab\"c", "2,3"}, {true, true}},
      {"text glued to the closing quote", ',', {"\"x\"y\"z,1"}, {true}},
      {"a quoted separator", ';', {"\"a;b\";1"}, {true}},
      {"tabs", '\t', {"1\t\"a", "b\"\t2"}, {false, true}},
      {"separated by blanks", kBlankSeparated, {"1 \"a b", "c\" 2"}, {false, true}},
      {"an empty line inside", ',', {"\"a", "", "b\""}, {false, false, true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TRecordScanner scanner(c.separator);
    std::vector<bool> ends;
    for (const std::string& line : c.lines) ends.push_back(scanner.lineEndsRecord(line));
    EXPECT_EQ(ends, c.ends);
    EXPECT_EQ(scanner.open(), !c.ends.back());
  }
}

TEST(CsvFields, QuotedFieldsSplitBackToThemselves) {
  const std::string texts[] = {"1,5", "plain",     "two words", "say \"hi\"", "",
                               "a;b", "tab\there", "-0,25",     "\""};
  for (char separator : {',', ';'}) {
    std::string line;
    for (const std::string& t : texts) line += quoteCsvField(t, separator) + separator;
    line += "end";
    Fields fields;
    splitCsvFields(line, fields, separator);
    Fields expected(std::begin(texts), std::end(texts));
    expected.push_back("end");
    EXPECT_EQ(fields, expected) << separator;
  }
  EXPECT_EQ(quoteCsvField("1.5", ','), "1.5");
  EXPECT_EQ(quoteCsvField("1,5", ';'), "1,5");
  EXPECT_EQ(quoteCsvField("1,5", ','), "\"1,5\"");
}

TEST(CsvFields, WrittenSeparatorFollowsTheDecimalSeparator) {
  EXPECT_EQ(csvSeparatorForLocale(), ',');
  DecimalSeparatorScope comma(',');
  EXPECT_EQ(csvSeparatorForLocale(), ';');
}

TEST(CsvFields, HeaderIsALineOfNamesWithoutAnyNumber) {
  EXPECT_TRUE(isTableHeader({"x", "y"}));
  EXPECT_TRUE(isTableHeader({"name", ""}));
  EXPECT_FALSE(isTableHeader({"x", "1"}));
  EXPECT_FALSE(isTableHeader({}));
  EXPECT_FALSE(isTableHeader({"1,5"}));  // a number in either form, whatever the locale
  EXPECT_FALSE(isTableHeader({"1.5"}));
  EXPECT_FALSE(isTableHeader({"NA", "", "-"}));  // a first row of missing values is data
}

}  // namespace
}  // namespace statorium
