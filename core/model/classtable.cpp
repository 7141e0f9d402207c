/*
 * Turns a series into the texts of the class table: a caption carrying the total number of values,
 * and for each cell a row head, a value, a frequency or a relative frequency.
 */
#include "core/model/classtable.h"

#include "core/base/numtext.h"

namespace statorium {

std::string classTableCaption(const std::string& caption, const TVariants& series) {
  return caption + ", values count equals " + std::to_string(series.m_Total);
}

std::string classTableCell(const TVariants& series, int row, int column) {
  if (column == 0) {
    static const char* const heads[3] = {"Xi", "Ni", "Fi"};
    return row >= 0 && row < 3 ? heads[row] : "";
  }
  const int i = column - 1;
  if (i < 0 || i >= series.count()) return "";
  switch (row) {
    case 0:
      return formatFixed(series.xs()[i], 4);
    case 1:
      return std::to_string(series.ns()[i]);
    case 2:
      // A total of 0 or less leaves the relative frequency blank instead of dividing by it. The
      // long double cast keeps the quotient fractional.
      return series.m_Total > 0
                 ? formatFixed(static_cast<long double>(series.ns()[i]) / series.m_Total, 4)
                 : "";
    default:
      return "";
  }
}

}  // namespace statorium
