#include "core/sampleopening.h"

#include "core/errors.h"

namespace statorium {

void requireValues(const std::string& fileName, const TValues& values) {
  if (values.empty()) throw Error("The file \"" + fileName + "\" holds no numbers.");
}

TValues openValues(const std::string& fileName, const PropertyChooser& choose,
                   const Progress& progress, ReadNotes* notes) {
  const std::string ext = lowerExtension(fileName);
  if (ext == ".sta" || ext == ".csv") {
    TStatsObject obj;
    obj.readObject(fileName, progress);
    int chosen = 0;
    if (obj.propCount() > 1) {
      chosen = choose ? choose(obj) : 0;
      if (chosen < 0 || chosen >= obj.propCount()) chosen = 0;
    }
    TValues values = obj.propCount() > 0 ? obj.Prop(chosen).Clone() : TValues();
    requireValues(fileName, values);
    if (notes) {
      notes->insert(notes->end(), obj.notes.begin(), obj.notes.end());
      if (obj.missingCount(chosen) > 0)
        notes->push_back(missingValuesNote(fileName, obj.missingCount(chosen)));
    }
    return values;
  }
  TValues values;
  values.LoadFromFile(fileName, progress, notes);
  requireValues(fileName, values);
  return values;
}

}  // namespace statorium
