/*
 * Turns a file into a non-empty sample. Object files are read as a TStatsObject and one property
 * is taken, chosen through the caller's chooser when there are several. Other files load as plain
 * values. An empty result throws an Error naming the file, and notes and the chosen property go to
 * the optional outputs.
 */
#include "core/session/sampleopening.h"

#include "core/base/errors.h"
#include "core/io/packagefiles.h"
#include "core/io/tableheader.h"

namespace statorium {

void requireValues(const std::string& fileName, const TValues& values) {
  if (values.empty()) throw Error("The file \"" + fileName + "\" holds no numbers.");
}

TValues takeProperty(const TStatsObject& obj, int index, const std::string& fileName,
                     ReadNotes* notes) {
  // An index outside the properties yields an empty sample, which requireValues rejects.
  TValues values = index >= 0 && index < obj.propCount() ? obj.Prop(index).Clone() : TValues();
  requireValues(fileName, values);
  if (notes) {
    notes->insert(notes->end(), obj.notes.begin(), obj.notes.end());
    if (obj.missingCount(index) > 0)
      notes->push_back(missingValuesNote(fileName, obj.missingCount(index)));
  }
  return values;
}

TStatsObject readObjectAgain(const std::string& fileName, const TTableLayout& layout,
                             bool namesRow, const Progress& progress) {
  // The header choice and sheet chooser last only for this read, so the file is read with the
  // layout chosen before.
  const ScopedHeaderChoice header(namesRow ? HeaderChoice::Names : HeaderChoice::Values);
  const std::optional<size_t> sheet = layout.sheet;
  const ScopedSheetChooser sheets(
      [sheet](const std::string&, const SheetList& sheets) -> std::optional<size_t> {
        // Without a stored sheet, the sheet the list shows is taken.
        return sheet.value_or(sheets.shown);
      });
  TStatsObject obj;
  obj.readObject(fileName, progress);
  return obj;
}

TValues takeChosenProperty(TStatsObject& obj, const std::string& fileName,
                           const PropertyChooser& choose, ReadNotes* notes, TOpenChoice* chosen) {
  int index = 0;
  // A single property is taken without asking the chooser.
  if (obj.propCount() > 1) {
    index = choose ? choose(obj) : 0;
    if (index < 0 || index >= obj.propCount()) index = 0;
  }
  TValues values = takeProperty(obj, index, fileName, notes);
  if (chosen) {
    chosen->namesRow = obj.layout.namesRow;
    // Property and name are set only when there was a choice, so a one-property file leaves them
    // as the caller had them.
    if (obj.propCount() > 1) {
      chosen->property = index;
      chosen->propertyName = obj.propName(index);
    }
  }
  return values;
}

TValues openValues(const std::string& fileName, const PropertyChooser& choose,
                   const Progress& progress, ReadNotes* notes, TOpenChoice* chosen) {
  if (isObjectFile(fileName)) {
    TStatsObject obj;
    obj.readObject(fileName, progress);
    return takeChosenProperty(obj, fileName, choose, notes, chosen);
  }
  TValues values;
  values.LoadFromFile(fileName, progress, notes);
  requireValues(fileName, values);
  return values;
}

}  // namespace statorium
