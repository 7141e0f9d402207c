#pragma once
// Number texts: the three output formats and the two input conversions of the program.
// Every function here is independent of the C library's locale; the decimal separator is the
// one set with setDecimalSeparator (the apps set it from the user's locale at start).

#include <cstddef>
#include <string>
#include <string_view>

namespace statorium {

/// The decimal separator used by the locale-dependent functions below ('.' until set).
char decimalSeparator();
/// Sets the decimal separator for texts shown to and typed by the user.
void setDecimalSeparator(char separator);
/// The decimal separator of the environment's numeric locale (LC_ALL, LC_NUMERIC, LANG);
/// '.' when the locale is unknown or its separator is not a single byte.
char environmentDecimalSeparator();

/// Sets the separator for the lifetime of the object and restores the previous one after.
class DecimalSeparatorScope {
 public:
  explicit DecimalSeparatorScope(char separator) : m_saved(decimalSeparator()) {
    setDecimalSeparator(separator);
  }
  ~DecimalSeparatorScope() { setDecimalSeparator(m_saved); }
  DecimalSeparatorScope(const DecimalSeparatorScope&) = delete;
  DecimalSeparatorScope& operator=(const DecimalSeparatorScope&) = delete;

 private:
  char m_saved;
};

/// Shortest general form: at most 15 significant digits, trailing zeros dropped; fixed notation
/// for 1e-5 <= |v| < 1e15, otherwise "1.5E-7" / "2E20". Example: 0.05 -> "0.05" (or "0,05").
std::string formatGeneral(long double v);

/// Fixed notation with `decimals` decimals, rounded to 10 significant digits (the places beyond
/// them written as zeros); a value whose integer part needs more than 10 digits is written in
/// exponent form with up to 10 significant digits. Example: (3.14159265, 4) -> "3.1416".
std::string formatFixed(long double v, int decimals);

/// formatFixed, except that a value of 11 to 18 integer digits keeps its digits in fixed
/// notation with `decimals` decimals (as far as the extended real holds them) instead of the
/// exponent form: 1000000000021.5 -> "1000000000021.5000", where formatFixed gives "1E12".
/// From 10^18 on, where the extended real's 19 digits end in the integer part, the exponent form
/// of formatFixed. For the reports whose data may lie far from 0 (a mean of 10^12 + 21.5).
std::string formatFixedDigits(long double v, int decimals);

/// The sample text file's 23-character scientific field, always with ".":
/// 1.5 -> " 1.50000000000000E+0000", -0.00125 -> "-1.25000000000000E-0003".
std::string formatFileField(long double v);

/// Converts a number typed with the locale's decimal separator: surrounding blanks ignored,
/// optional sign, digits with an optional fraction, optional exponent; no thousands separators.
/// Returns false for any other text and for a value beyond the extended range.
bool parseLocaleNumber(std::string_view text, long double& out);

/// Converts a number written with the decimal sign `decimal` ('.' or ','), whatever the locale:
/// surrounding blanks ignored, optional sign, digits with an optional fraction, optional
/// exponent. Returns false for any other text and for a value beyond the extended range.
bool parseNumberWith(std::string_view text, char decimal, long double& out);

/// Reads the number that starts at `begin` (optional sign, digits with an optional fraction
/// after `sep`, optional exponent), up to the first character that cannot continue it, where
/// `stop` is left when a number was read. Returns the correctly rounded value, or NaN when no
/// number starts there or it lies beyond the extended range. The value comes back in a register: a
/// reader of millions of values would otherwise store and load each through memory on the way.
long double scanNumber(const char* begin, const char* end, char sep, const char*& stop);

/// Converts a token of a sample text file: "." as the decimal point whatever the locale,
/// no surrounding blanks. Returns false when the token is not a number or overflows.
bool parsePointNumber(std::string_view token, long double& out);

/// Converts the token at the start of `text` (which must not start with a blank) as
/// parsePointNumber does, where the token ends at the first character with a code of 32 or less.
/// Returns the token's length, or 0 when it is not a number (then `out` is unchanged).
size_t parsePointToken(std::string_view text, long double& out);

/// A number of the analyses' reports: fixed, four decimals, up to 18 integer digits in
/// full (formatFixedDigits); a fault that produced it, or a value that is not finite, fails
/// with the FloatError instead of reaching the text.
std::string reportNumber(long double v);

/// reportNumber of a value that was checked when it was computed: reads no floating-point flag,
/// so a grid cell may be formatted with it while it is painted; fails only when v itself is not
/// finite.
std::string reportCheckedNumber(long double v);

/// Appends reportCheckedNumber(v) to `out`, without a string of its own in between: for grids
/// of hundreds of thousands of numbers written as one text. Fails as reportCheckedNumber.
void appendReportCheckedNumber(std::string& out, long double v);

}  // namespace statorium
