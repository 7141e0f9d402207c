#pragma once
// TStatsObject: a named table of properties (samples) of the same observations, and its files.

#include <cstdint>
#include <string>
#include <vector>

#include "core/base/progress.h"
#include "core/io/datatable.h"
#include "core/model/values.h"

namespace statorium {

/// Properties are addressed by 0-based position. Nothing forces equal lengths; the analyses take
/// the length of property 0 as the number of observations. A property read from a table with
/// missing cells holds only its numbers and remembers the rows it misses, so that the analyses
/// of several properties can take the rows complete in them (completeRows).
class TStatsObject {
 public:
  /// The name (UTF-8); the default file name when saving.
  std::string name;
  /// What the reading of the file noticed that the user must be told.
  ReadNotes notes;
  /// How the rows of the table it was read from were taken (its header, its sheet); empty for
  /// an object read from anything else or composed.
  TTableLayout layout;
  /// The named columns of that table left out for holding text (TDataTable::textColumns).
  std::vector<std::string> textColumns;

  int propCount() const { return static_cast<int>(m_properties.size()); }
  /// Appends a copy of `values` and returns the new number of properties.
  int addValues(const TValues& values);
  /// Appends `values` itself (no copy is made) and returns the new number of properties.
  int addValues(TValues&& values);
  /// The property at position i, kept by the object; "List index out of bounds (%d)" outside.
  TValues& Prop(int i);
  const TValues& Prop(int i) const;
  /// The smallest number of values over the properties; 0 without properties.
  int MinValuesCount() const;
  /// The name of property i from the file's header; "" when the file names none.
  const std::string& propName(int i) const;
  /// What the file says property i holds (a variable's label); "" when it says nothing.
  const std::string& propLabel(int i) const;
  /// The number of missing cells of property i (0 for a property without a table behind it).
  int missingCount(int i) const;
  /// The rows (from 0) of the table behind property i whose cell is missing, ascending; none for
  /// a property without a table behind it.
  const std::vector<int32_t>& missingRows(int i) const;
  /// True when some property misses a cell.
  bool hasMissing() const;
  /// A new object of the properties `props` (positions, in that order, names kept) holding only
  /// the rows complete in all of them; `dropped` (when given) receives the number of rows left
  /// out. Properties without missing cells are copied whole.
  TStatsObject completeRows(const std::vector<int>& props, long long* dropped = nullptr) const;
  /// Keeps only the rows complete in every property (a property shorter than the others misses
  /// the rows past its end); returns the number of rows left out.
  long long dropIncompleteRows();

  // The readers report the share of the file read to `progress`; a stop it asks for throws
  // Cancelled and adds nothing of the file.

  /// ".sta" (any case) is read as a statobject file, anything else as a table (readTableFile:
  /// the data files of the statistics packages and spreadsheets by their extension, the rest as
  /// CSV).
  void readObject(const std::string& fileName, const Progress& progress = {});
  /// Reads a statobject file and appends its properties; sets the name. Fails with
  /// "Cannot open file ..." when it cannot be opened, and with "Cannot read file ..." when its
  /// counts announce more than the file holds or a value is not a finite number; then nothing
  /// of the file is added.
  void readStaObject(const std::string& fileName, const Progress& progress = {});
  /// Reads a table (readTableFile): one property per column that holds numbers,
  /// named by the header, its missing cells remembered; `notes` receives the reader's notes.
  /// The name becomes the file's name. Fails as the reader does.
  void readCsvObject(const std::string& fileName, const Progress& progress = {});
  /// What readCsvObject does with the table it read: appends the columns of `table` that hold
  /// numbers (their values and missing rows moved out, their names and labels copied; a column
  /// of texts only is none), takes its notes and layout and the name of `fileName`.
  void takeTable(TDataTable& table, const std::string& fileName);
  /// Writes the statobject file; an existing file is replaced only by a complete new one.
  /// Fails with "Cannot create file ..." or a write error.
  void writeObject(const std::string& fileName) const;

 private:
  // The name and label of property p of `from` for the property just appended.
  void keepNameOf(const TStatsObject& from, int p);

  std::vector<TValues> m_properties;
  std::vector<std::string> m_names;                 // by property; may be shorter
  std::vector<std::string> m_labels;                // by property; may be shorter
  std::vector<std::vector<int32_t>> m_missingRows;  // by property; may be shorter
};

/// Reads `fileName` into `obj` for an analysis of all its properties: readObject, then only the
/// rows complete in every property. The reader's notes, and a note of the rows left out, are
/// appended to `notes` when given. Fails as readObject does.
void readObjectOfCompleteRows(TStatsObject& obj, const std::string& fileName,
                              const Progress& progress = {}, ReadNotes* notes = nullptr);

/// UTF-8 to UTF-16 code units and back (the statobject file keeps its name in UTF-16LE).
std::u16string utf8ToUtf16(const std::string& text);
std::string utf16ToUtf8(const std::u16string& text);

}  // namespace statorium
