#pragma once
// The fields of delimited text tables (CSV files, tab- or semicolon-separated files, columns
// separated by blanks) and the number format such a file is written in.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace statorium {

/// The separator that stands for "columns separated by runs of blanks".
constexpr char kBlankSeparated = ' ';

/// The most columns a delimited table may have. Real tables stay far below it; a file beyond it
/// (a long row of numbers written without line breaks, say) is refused at its first such line,
/// before its fields take gigabytes. Every analysis of all columns needs far less than this.
constexpr size_t kMaxTableColumns = 100000;

/// Splits one line into fields. With the separator ',', ';' or a tab, only the separator
/// separates fields; the blanks (characters with codes from 1 to 32) around a field are dropped
/// and those inside it kept ("body weight, 70" gives "body weight" and "70"). With
/// kBlankSeparated every run of blanks separates fields. A field opening with a double quote
/// runs to the closing one and may hold separators and blanks; a doubled quote inside stands
/// for one quote. Two separators in a row give an empty field, a trailing separator a final
/// empty field; a line of blanks has no fields. `fields` is reused to spare allocations. The
/// splitting stops once it has more than `maxFields` fields, so that a caller which refuses
/// such a line need not split all of it.
void splitCsvFields(std::string_view line, std::vector<std::string>& fields, char separator = ',',
                    size_t maxFields = SIZE_MAX);

/// The number format of a delimited text file.
struct TTableFormat {
  /// ',', ';', '\t' or kBlankSeparated.
  char separator = ',';
  /// '.' or ','; 0 while nothing in the file has shown which (the first number with a
  /// decimal sign then decides, see TNumberReader).
  char decimal = 0;
  bool operator==(const TTableFormat&) const = default;
};

/// Judges the format of a delimited file from its first lines (blank lines are passed over),
/// so that the same file gives the same values under every locale:
/// - the separator is a tab when every line holds one outside quotes, else ';' when a line
///   holds one, else ',' when a line holds one, else runs of blanks (tabs among them);
/// - with a tab, ';' or blanks, the decimal sign is the one the numbers use (',' in "170,7");
/// - with commas, a number such as "1.5" makes the comma the separator with the point as the
///   decimal sign, and a quoted "1,5" the comma the decimal sign inside quotes. Numbers with
///   decimal commas separated by blanks ("1,5 2,5") are read so. Lines that each hold one
///   number with a decimal comma or an integer ("1,5", "2,25", "3") are one column under a
///   header of one name; without a header such a file is truly ambiguous and `localeDecimal`
///   decides: ',' reads one column of decimals, '.' columns separated by commas.
TTableFormat detectTableFormat(const std::vector<std::string>& lines, char localeDecimal);

/// Converts the fields of one file with its decimal sign; while the format has not decided the
/// sign, the first field written with a point or a comma decides it for the rest of the file.
class TNumberReader {
 public:
  explicit TNumberReader(char decimal) : m_decimal(decimal) {}
  /// True with the value when the field is a number (surrounding blanks ignored).
  bool read(std::string_view field, long double& out);
  char decimal() const { return m_decimal; }

 private:
  char m_decimal;
};

/// True for a field that marks a missing value: empty, "NA", "NaN", "nan", "N/A", ".", "-" or "?"
/// (surrounding blanks ignored).
bool isMissingMark(std::string_view field);

/// True when no field of the line is a number (in either decimal form) and at least one is a
/// name rather than a mark of a missing value (empty, "NA", "NaN", ".", "-", "?"): such a first
/// line is a header of names, not a row of data.
bool isTableHeader(const std::vector<std::string>& fields);

/// The field separator of CSV files the program writes: ';' where the decimal separator is a
/// comma, so that numbers keep their form and the readers above take the file back.
char csvSeparatorForLocale();

/// One field as CSV text: quoted (inner quotes doubled) when it holds the separator, a quote or
/// any character with a code from 1 to 32 (which the splitting rule would drop), else as it is.
std::string quoteCsvField(std::string_view text, char separator);

}  // namespace statorium
