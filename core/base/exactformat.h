#pragma once
// Number texts of the large outputs (sample files, the transformed data of a statobject) made
// without the C library's printf, which spends about a microsecond on each long double. The
// texts are exactly those of formatFileField and formatFixed (numtext.h): the decimal digits
// come from integer arithmetic on the binary value, rounded to nearest with ties to even as
// printf rounds. Values outside the ranges the integer arithmetic covers go to those functions.

#include <cstddef>
#include <string>

namespace statorium {

/// The length of formatFileField's field.
constexpr size_t kFileFieldLength = 23;

/// Writes formatFileField(v) to out[0..22].
void writeFileField(long double v, char* out);

/// The longest text of formatFixed(v, decimals) for a double v and 0 <= decimals <= 9.
constexpr size_t kFixedLength = 24;

/// Writes formatFixed(v, decimals) for 0 <= decimals <= 9 (9 for more) to `out`, at most
/// kFixedLength characters; returns the end of the text.
char* writeFixed(char* out, double v, int decimals);

/// Writes formatFixed(v, decimals) of an extended real to `out` (at most kFixedLength
/// characters) and returns the end of the text, for 0 <= decimals <= 9 and |v| below
/// 0.999 * 10^(10 - decimals), where formatFixed prints all the digits; returns nullptr and
/// writes nothing for any other value (larger, infinite, NaN) or count of decimals.
char* writeFixedExtended(char* out, long double v, int decimals);

/// Appends formatFixed(v, decimals) to `out`, the decimal separator included.
void appendFixed(std::string& out, double v, int decimals);

}  // namespace statorium
