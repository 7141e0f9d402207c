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

/// splitCsvFields for a line without any double quote, whose fields are then pieces of the line
/// itself: the same fields, as views into `line`, without copying a byte. A line with a quote
/// gives what splitCsvFields gives only by chance: the caller checks.
void splitUnquotedCsvFields(std::string_view line, std::vector<std::string_view>& fields,
                            char separator = ',', size_t maxFields = SIZE_MAX);

/// The number format of a delimited text file.
struct TTableFormat {
  /// ',', ';', '\t' or kBlankSeparated.
  char separator = ',';
  /// '.' or ','; 0 while nothing in the file has shown which. It tells how commas are meant
  /// where they might separate; the numbers themselves are read column by column
  /// (readDelimitedFile).
  char decimal = 0;
  bool operator==(const TTableFormat&) const = default;
};

/// Judges the format of a delimited file from its first records (blank ones are passed over),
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

/// Converts the numbers of a sample text file with its decimal sign; while nothing has decided
/// the sign, the first number written with a point or a comma decides it for the rest of the
/// file.
class TNumberReader {
 public:
  explicit TNumberReader(char decimal) : m_decimal(decimal) {}
  /// True with the value when the field is a number (surrounding blanks ignored).
  bool read(std::string_view field, long double& out);
  char decimal() const { return m_decimal; }

 private:
  char m_decimal;
};

/// What the text of one cell shows of the number format it is written in, digit groupings
/// allowed: "12,400", "1.234.567,5", "1 234,56" (the group mark a blank, a no-break space or a
/// narrow no-break space).
enum class CellEvidence : unsigned char {
  NoNumber,      ///< no reading makes it a number
  Integer,       ///< a number without a decimal sign ("12", "-3e5", "1 234")
  PointDecimal,  ///< only a point can be its decimal sign ("0.126", "1,234.5", "1,234,567")
  CommaDecimal,  ///< only a comma can be ("0,126", "1.234,5", "1.234.567")
  Ambiguous,     ///< "12,400" or "12.400": a decimal sign before three digits, or a group mark
};

/// One cell read as a number: what it shows, and its value. An Ambiguous cell's value is the
/// reading with the group mark (12400 for "12,400"); with the decimal sign it is a thousandth
/// of that. `mark` is the point or comma of an Ambiguous cell.
struct TCellNumber {
  CellEvidence evidence = CellEvidence::NoNumber;
  char mark = 0;
  long double value = 0;
};

/// Reads one cell (surrounding blanks ignored): optional sign, digits, optional decimal sign
/// ('.' or ',') and fraction, optional exponent; or, without an exponent, digits in groups of
/// three after a first group of one to three (not starting with 0), all set apart by the same
/// mark (',', '.', a blank, U+00A0 or U+202F) other than the decimal sign. `usual` is the decimal
/// sign tried first (the column's so far): any sign reads every cell alike, only faster. Never
/// fails; a value beyond the extended range, or any other text, is NoNumber.
TCellNumber readCellNumber(std::string_view field, char usual = '.');

/// Tells where the records of a delimited file end: a line break inside a quoted field belongs
/// to the field (RFC 4180), so that a record may span several lines. A quote opens a field as
/// splitCsvFields reads it: as the first character of the field, blanks before it dropped.
class TRecordScanner {
 public:
  explicit TRecordScanner(char separator) : m_separator(separator) {}
  /// Takes the next line of the record; true when the record ends with it, false when a quoted
  /// field goes on into the next line.
  bool lineEndsRecord(std::string_view line);
  /// True while a quoted field is open.
  bool open() const { return m_quoted; }

 private:
  char m_separator;
  bool m_quoted = false;
};

/// True for an empty cell and for the marks of a missing value: "NA", "NaN", "nan", "N/A", ".",
/// "-", "?" (surrounding blanks ignored).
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
