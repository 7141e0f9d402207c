// The field splitting rule of the CSV formats and the header test.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/csvfields.h"
#include "core/numtext.h"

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
