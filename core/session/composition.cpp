#include "core/session/composition.h"

#include <algorithm>
#include <filesystem>

#include "core/base/errors.h"
#include "core/base/numtext.h"
#include "core/io/datatable.h"
#include "core/io/packagefiles.h"
#include "core/model/variants.h"
#include "core/session/sampleopening.h"

namespace statorium {

std::optional<PropertyRow> propertyRow(const std::string& path, const TValues& values) {
  if (values.empty()) return std::nullopt;
  TValues sorted = values.Clone();
  sorted.QuickSort();
  TVariants series;
  series.setVariants(sorted);
  PropertyRow row;
  row.path = path;
  row.count = std::to_string(series.count());
  row.min = formatFixed(series.xs().front(), 4);
  row.avg = formatFixed(series.Average(), 4);
  row.max = formatFixed(series.xs().back(), 4);
  row.fileName = std::filesystem::path(path).filename().string();
  return row;
}

TStatsObject composeObject(const std::string& name, const std::vector<PropertySource>& sources,
                           const SourceReader& read) {
  TStatsObject obj;
  obj.name = name;
  for (const PropertySource& source : sources) {
    const TValues values = read(source);
    if (!values.empty()) obj.addValues(values);
  }
  return obj;
}

int propertyNamed(const TStatsObject& obj, const std::string& name) {
  for (int i = 0; i < obj.propCount(); ++i)
    if (!name.empty() && obj.propName(i) == name) return i;
  return -1;
}

namespace {

// Digits standing for `number`, as a property typed by its number is also given by name.
bool isNumberName(const PropertySource& source) {
  if (source.name.empty() || source.name.find_first_not_of("0123456789") != std::string::npos)
    return false;
  const size_t digits = std::min(source.name.find_first_not_of('0'), source.name.size() - 1);
  return source.name.substr(digits) == std::to_string(static_cast<long long>(source.number) + 1);
}

}  // namespace

int propertyOf(const TStatsObject& obj, const PropertySource& source) {
  if (source.name.empty())
    return source.number >= 0 && source.number < obj.propCount() ? source.number : -1;
  const int named = propertyNamed(obj, source.name);
  if (!isNumberName(source)) return named;
  const bool numbered = source.number >= 0 && source.number < obj.propCount();
  if (named < 0) return numbered ? source.number : -1;
  if (numbered && named != source.number)
    throw MissingProperty("In \"" + source.fileName + "\", \"" + source.name +
                          "\" is property number " + source.name +
                          " and the name of property number " + std::to_string(named + 1) + ".");
  return named;
}

TValues openProperty(const PropertySource& source, ReadNotes* notes) {
  return TSourceFiles().open(source, notes);
}

TValues TSourceFiles::open(const PropertySource& source, ReadNotes* notes) {
  const auto missing = [&] {
    return missingProperty(source.fileName,
                           source.name.empty() ? std::to_string(source.number + 1) : source.name);
  };
  if (source.number < 0) throw missing();
  if (!isObjectFile(source.fileName)) {
    // A sample file is one property.
    if (source.number > 0 || (!source.name.empty() && !isNumberName(source))) throw missing();
    return openValues(source.fileName, nullptr, {}, notes);
  }
  auto [at, first] = m_objects.try_emplace(source.fileName);
  if (first) {
    try {
      auto obj = std::make_unique<TStatsObject>();
      obj->readObject(source.fileName);
      at->second = std::move(obj);
    } catch (...) {
      m_objects.erase(at);
      throw;
    }
  }
  const TStatsObject& obj = *at->second;
  const int index = propertyOf(obj, source);
  if (index < 0) throw missing();
  TValues values = takeProperty(obj, index, source.fileName, nullptr);
  if (notes) {
    if (first) notes->insert(notes->end(), obj.notes.begin(), obj.notes.end());
    if (obj.missingCount(index) > 0)
      notes->push_back(missingValuesNote(source.fileName, obj.missingCount(index)));
  }
  return values;
}

}  // namespace statorium
