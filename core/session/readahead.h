#pragma once
// The reading of the file named on the desktop program's command line, started before the
// windows are made. The toolkit's start and the making of the windows take tens of milliseconds
// on one core; the reading takes them on another, and the opening that comes to the file finds
// its values read.

#include <optional>
#include <string>

#include "core/base/background.h"
#include "core/base/progress.h"
#include "core/model/statsobject.h"
#include "core/model/values.h"
#include "core/session/sampleopening.h"

namespace statorium {

/// Whether a file of this name may be read before the windows are made: a file whose reading
/// asks nothing and runs the program's own readers only (a sample text file, a statobject, a CSV
/// table). A workbook may ask which sheet to read, and the packages' readers are left to the
/// thread that opens the file.
bool readsAhead(const std::string& fileName);

/// One file read on a thread of its own, as openValues reads it. Of a statobject of several
/// properties the whole object is kept: which property becomes the sample is asked when the
/// opening takes it, on the opening's thread.
class TReadAhead {
 public:
  /// Reads nothing.
  TReadAhead() = default;
  /// Starts reading `fileName` when it is not empty and readsAhead(fileName); reads nothing
  /// otherwise, or when no thread can be started. With `sorted`, the values read are sorted
  /// (TValues::QuickSort) on the reading's thread too, as the main window's opening wants them;
  /// not those of a statobject of several properties.
  explicit TReadAhead(const std::string& fileName, bool sorted = false);
  TReadAhead(const TReadAhead&) = delete;
  TReadAhead& operator=(const TReadAhead&) = delete;

  /// Takes the reading of `fileName` (the name as given to the constructor) as openValues(
  /// fileName, choose, progress, notes, chosen) would return it: waits for the reading to end,
  /// reporting its share to `progress` meanwhile (a stop asked there stops the reading and throws
  /// Cancelled, and nothing remains to take), asks `choose` for a statobject of several
  /// properties, appends what the reading noticed to `notes` and writes the choice into
  /// `chosen`, both when given. The floating-point fault flags the reading raised are raised on
  /// the calling thread; a reading that failed throws its failure here. Nothing, and nothing
  /// waited for, when this read another file or nothing, or once taken: the caller then opens
  /// the file itself.
  std::optional<TValues> take(const std::string& fileName, const PropertyChooser& choose,
                              const Progress& progress = {}, ReadNotes* notes = nullptr,
                              TOpenChoice* chosen = nullptr);

 private:
  std::string m_fileName;
  // Written by the reading, read once it has ended.
  TValues m_values;
  std::optional<TStatsObject> m_object;  // a statobject of several properties, not yet chosen
  ReadNotes m_notes;
  TOpenChoice m_chosen;
  // Last, so that it is stopped and waited for before the members it writes go.
  std::optional<TBackgroundWork> m_reading;
};

}  // namespace statorium
