#pragma once
// The files the main window opened last, newest first, each with what was chosen while it was
// opened (the property of a statobject, the sheet of a workbook), so that choosing one of them
// opens that file the same way without asking again.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/base/progress.h"
#include "core/io/packagefiles.h"
#include "core/model/values.h"
#include "core/session/sampleopening.h"

namespace statorium {

/// One file of the list.
struct TRecentFile {
  std::string fileName;  // as it was opened, the full path
  TOpenChoice choice;

  bool operator==(const TRecentFile&) const = default;
};

/// The list itself: at most kLimit files, newest first, each file once.
class TRecentFiles {
 public:
  static constexpr std::size_t kLimit = 8;

  /// Puts `file` first; an older entry of the same file name leaves the list (the newest choice
  /// is the one kept), and the oldest beyond kLimit drop off. An empty file name is ignored.
  void add(TRecentFile file);
  /// Takes `entries` as the list (as read back from where it was kept), oldest last: repeats of
  /// a file name after its first entry, empty names and entries beyond kLimit are left out.
  void assign(const std::vector<TRecentFile>& entries);
  /// Removes the entry of `fileName`; false when there is none.
  bool remove(const std::string& fileName);
  const std::vector<TRecentFile>& entries() const { return m_entries; }

 private:
  std::vector<TRecentFile> m_entries;
};

/// The menu text of the entry at `position` (from 0): "&1 body.csv: weight", with the sheet as
/// "&2 trial.xlsx [Yields]: yield", a property without a name as "property 3" (counted from 1),
/// and a file without a property choice as its name alone. The file's name is the part after
/// the last '/'; an '&' in any name is doubled, so that the menu shows it instead of taking it
/// for its access key.
std::string recentEntryText(const TRecentFile& file, std::size_t position);

/// A sheet chooser that asks `ask` and writes the name of the sheet chosen into `chosen.sheet`.
SheetChooser rememberingSheet(SheetChooser ask, TOpenChoice& chosen);

/// Opens `fileName` as openValues does, following what `choice` remembers instead of asking: the
/// sheet of that name, the first row read as it was, the property of that name (by position
/// when it had no name). What `choice` does not remember is asked as openValues asks (`ask`,
/// and the sheet chooser installed on the thread). Fails as openValues does, with "The file
/// "FILE" has no property NAME" (or its number from 1) for a remembered property the file no
/// longer has, and with "Cannot read "FILE": it has no sheet "NAME"." for a remembered sheet.
/// What was chosen this time is written into `chosen` when given.
TValues reopenValues(const std::string& fileName, const TOpenChoice& choice,
                     const PropertyChooser& ask, const Progress& progress = {},
                     ReadNotes* notes = nullptr, TOpenChoice* chosen = nullptr);

}  // namespace statorium
