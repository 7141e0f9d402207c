#pragma once
// Turning any data file into one sample, as the main window and the composition dialog do.

#include <functional>
#include <optional>
#include <string>

#include "core/base/progress.h"
#include "core/model/statsobject.h"
#include "core/model/values.h"

namespace statorium {

/// What was chosen while a file was opened; nothing for what was not asked.
struct TOpenChoice {
  /// The position (from 0) of the property taken from a statobject of several properties.
  std::optional<int> property;
  /// That property's name in the file's header; "" when the file names none.
  std::string propertyName;
  /// The name of the sheet read from a workbook of several sheets.
  std::optional<std::string> sheet;
  /// Whether the first row of a table was read as the names of its columns.
  std::optional<bool> namesRow;

  bool operator==(const TOpenChoice&) const = default;
};

/// Asked which property of a statobject with two or more properties becomes the sample;
/// returns its 0-based position (the first property when the question is cancelled). It may
/// replace the object by the file read again (readObjectAgain, with the other reading of its
/// first row); the position counts in the object it leaves.
using PropertyChooser = std::function<int(TStatsObject&)>;

/// Reads statobject files (isObjectFile: ".sta", ".csv" and the package files) as statobjects:
/// one property gives a copy of it,
/// several the property `choose` names. Any other file is read as a sample text file. The values
/// come in file order, unsorted; the missing cells of a table's column are left out. What the
/// reading noticed (values left out, a reading stopped early) is appended to `notes` when given.
/// Reading errors propagate; a file that yields no value fails with "The file "FILE" holds no
/// numbers.". The reading reports its progress to `progress`; a stop it asks for throws
/// Cancelled (before `choose` is asked anything). The property chosen (with the reading of the
/// first row) is written into `chosen` when given; its sheet is for the sheet chooser to note.
TValues openValues(const std::string& fileName, const PropertyChooser& choose,
                   const Progress& progress = {}, ReadNotes* notes = nullptr,
                   TOpenChoice* chosen = nullptr);

/// The sample openValues takes from the statobject `obj` it read from `fileName`: the property
/// `choose` names when there are several (which may replace `obj`, as there), with the notes and
/// the choice written as openValues writes them. Fails as takeProperty does.
TValues takeChosenProperty(TStatsObject& obj, const std::string& fileName,
                           const PropertyChooser& choose, ReadNotes* notes, TOpenChoice* chosen);

/// The statobject of the table file `fileName` read again as `layout` says it was read (the same
/// sheet of a workbook, asking nothing), with its first row read as the names of the columns
/// when `namesRow`, as values otherwise. Fails as TStatsObject::readObject does.
TStatsObject readObjectAgain(const std::string& fileName, const TTableLayout& layout,
                             bool namesRow, const Progress& progress = {});

/// Fails with "The file "FILE" holds no numbers." when `values` is empty.
void requireValues(const std::string& fileName, const TValues& values);

/// A copy of property `index` of `obj`, read from `fileName`: fails as requireValues when it has
/// no value (or the object no such property); appends the reading's notes and the count of the
/// property's missing values to `notes` when given.
TValues takeProperty(const TStatsObject& obj, int index, const std::string& fileName,
                     ReadNotes* notes);

}  // namespace statorium
