/*
 * Summarises a property's values as a row of count, minimum, average and maximum, builds a
 * statobject from property sources through a caller's reader, and opens one property from a sample
 * file or a statobject file. TSourceFiles keeps each statobject file it has read, so several
 * properties of one file read it only once, and that file's own notes are passed on only by the
 * call that read it.
 */
#include "core/composition.h"

#include <algorithm>
#include <filesystem>

#include "core/datatable.h"
#include "core/errors.h"
#include "core/numtext.h"
#include "core/packagefiles.h"
#include "core/sampleopening.h"
#include "core/variants.h"

namespace statorium {

std::optional<PropertyRow> propertyRow(const std::string& path, const TValues& values) {
  if (values.empty()) return std::nullopt;
  // Sorted first, so the front and back of the series' xs are the smallest and largest values.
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
    // A source read as empty adds no property, so later properties shift down.
    if (!values.empty()) obj.addValues(values);
  }
  return obj;
}

int propertyNamed(const TStatsObject& obj, const std::string& name) {
  for (int i = 0; i < obj.propCount(); ++i)
    if (!name.empty() && obj.propName(i) == name) return i;
  return -1;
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
    if (source.number > 0 || !source.name.empty()) throw missing();
    return openValues(source.fileName, nullptr, {}, notes);
  }
  // On a throwing read the empty slot is erased, so a later call retries instead of finding a null
  // object.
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
  const int index = source.name.empty() ? source.number : propertyNamed(obj, source.name);
  if (index < 0 || index >= obj.propCount()) throw missing();
  TValues values = takeProperty(obj, index, source.fileName, nullptr);
  if (notes) {
    // Only the call that read the file passes on its notes, so they appear once.
    if (first) notes->insert(notes->end(), obj.notes.begin(), obj.notes.end());
    if (obj.missingCount(index) > 0)
      notes->push_back(missingValuesNote(source.fileName, obj.missingCount(index)));
  }
  return values;
}

}  // namespace statorium
