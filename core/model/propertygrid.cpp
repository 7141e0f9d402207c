#include "core/model/propertygrid.h"

#include <algorithm>
#include <climits>

#include "core/base/numtext.h"

namespace statorium {

std::string propertyHeader(int column) {
  return "  #" + std::to_string(column + 1);
}

std::string propertyHeader(const TStatsObject& obj, int column) {
  const std::string& name = obj.propName(column);
  return name.empty() ? propertyHeader(column) : propertyHeader(column) + " " + name;
}

std::string propertyHint(const TStatsObject& obj, int column) {
  return obj.propLabel(column);
}

int propertyGridRows(const TStatsObject& obj) {
  if (!obj.hasMissing()) return obj.MinValuesCount();
  // A table's properties span the same rows; the shortest span is shown should they not.
  long long rows = -1;
  for (int p = 0; p < obj.propCount(); ++p) {
    const long long span =
        static_cast<long long>(obj.Prop(p).count()) + static_cast<long long>(obj.missingCount(p));
    rows = rows < 0 ? span : std::min(rows, span);
  }
  return static_cast<int>(std::min<long long>(rows, INT_MAX));
}

std::string propertyCellText(const TStatsObject& obj, int row, int column) {
  if (column < 0 || column >= obj.propCount() || row < 0 || row >= propertyGridRows(obj))
    return "";
  // The value of a row is the property's value after the missing cells above it.
  const std::vector<int32_t>& missing = obj.missingRows(column);
  const auto above = std::lower_bound(missing.begin(), missing.end(), row);
  if (above != missing.end() && *above == row) return "";
  const size_t index = static_cast<size_t>(row) - static_cast<size_t>(above - missing.begin());
  const std::vector<long double>& values = obj.Prop(column).data();
  return index < values.size() ? formatFixed(values[index], 4) : "";
}

}  // namespace statorium
