#pragma once
// Reading the series chosen in the similarity check windows.

#include <optional>
#include <string>

#include "core/base/progress.h"
#include "core/model/values.h"
#include "core/session/composition.h"
#include "core/stats/checktext.h"

namespace statorium {

/// Reads one checked series: a ".sta" file (any letter case, as everywhere in the program)
/// gives its first property, any other file is read as a sample file; what the reading noticed
/// is appended to `notes` when given. Fails with the reading error, when the file yields no
/// value, and as requireComparableSeries when the series has no spread to compare. The reader
/// reports the share of the file read to `progress`; a stop it asks for throws Cancelled.
TValues loadCheckSeries(const std::string& fileName, const Progress& progress = {},
                        ReadNotes* notes = nullptr);

/// Reads property `source.number` (or the one `source.name` names) of a file as openProperty
/// does, for a check that compares that property of several files. Fails as openProperty does, when
/// the property yields no value, and as requireComparableSeries.
TValues loadCheckProperty(const PropertySource& source, ReadNotes* notes = nullptr);

/// loadCheckSeries without the error: nothing when the file cannot be read in full or yields no
/// value, and then the sentence that says why goes to `failure` when given. A stop asked for
/// still throws Cancelled: it is no unreadable file.
std::optional<TValues> readCheckSeries(const std::string& fileName, const Progress& progress = {},
                                       ReadNotes* notes = nullptr, std::string* failure = nullptr);

}  // namespace statorium
