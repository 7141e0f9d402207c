#pragma once
// Number texts of the large outputs (sample files, the transformed data of a statobject) made
// without the C library's printf, which spends about a microsecond on each long double. The
// texts are exactly those of formatFileField and formatFixed (numtext.h): the decimal digits
// come from integer arithmetic on the binary value, rounded to nearest with ties to even as
// printf rounds. Values outside the ranges the integer arithmetic covers go to those functions.

#include <cstddef>
#include <string>

#include "core/base/fixeddigits.h"

namespace statorium {

/// The length of formatFileField's field.
constexpr size_t kFileFieldLength = 23;

/// Writes formatFileField(v) to out[0..22].
void writeFileField(long double v, char* out);

/// Writes formatFixed(v, decimals) for 0 <= decimals <= 9 (9 for more) to `out`, at most
/// kFixedLength characters; returns the end of the text.
char* writeFixed(char* out, double v, int decimals);

/// Appends formatFixed(v, decimals) to `out`, the decimal separator included.
void appendFixed(std::string& out, double v, int decimals);

}  // namespace statorium
