#include "core/session/checkseries.h"

#include "core/base/errors.h"
#include "core/io/fileformat.h"
#include "core/model/statsobject.h"
#include "core/session/sampleopening.h"

namespace statorium {

TValues loadCheckSeries(const std::string& fileName, const Progress& progress, ReadNotes* notes) {
  TValues values;
  if (formatOfFile(fileName) == FileFormat::Statobject) {
    TStatsObject obj;
    obj.readObject(fileName, progress);
    if (obj.propCount() == 0) throw Error("The statobject \"" + fileName + "\" has no properties.");
    values = obj.Prop(0).Clone();
  } else {
    values.LoadFromFile(fileName, progress, notes);
  }
  requireValues(fileName, values);
  requireComparableSeries(values, fileName);
  return values;
}

TValues loadCheckProperty(const PropertySource& source, ReadNotes* notes) {
  TValues values = openProperty(source, notes);
  requireValues(source.fileName, values);
  requireComparableSeries(values, source.fileName);
  return values;
}

std::optional<TValues> readCheckSeries(const std::string& fileName, const Progress& progress,
                                       ReadNotes* notes, std::string* failure) {
  try {
    return loadCheckSeries(fileName, progress, notes);
  } catch (const Error& e) {
    // A file that cannot be read in full gives no series; the check says two are needed.
    if (failure) *failure = e.what();
    return std::nullopt;
  }
}

}  // namespace statorium
