/*
 * Keeps the recent-files list newest first, with each file name at most once, builds each entry's
 * menu text, and reopens a file using a remembered choice. add drops any older entry of the same
 * name before putting the new one first, so the newest choice is the one kept; assign keeps the
 * first of any repeats instead. rememberingSheet and reopenValues both write what was chosen
 * during an opening into a TOpenChoice, which the caller can then store with the entry.
 */
#include "core/session/recentfiles.h"

#include <algorithm>
#include <utility>

#include "core/base/errors.h"
#include "core/io/packagefiles.h"
#include "core/io/tableheader.h"
#include "core/session/composition.h"

namespace statorium {

void TRecentFiles::add(TRecentFile file) {
  if (file.fileName.empty()) return;
  // Removing first keeps each name once, and the choice carried by `file` replaces the old one.
  remove(file.fileName);
  m_entries.insert(m_entries.begin(), std::move(file));
  // With 8 entries and a new name, the list briefly holds 9 and the oldest (last) one is cut.
  if (m_entries.size() > kLimit) m_entries.resize(kLimit);
}

void TRecentFiles::assign(const std::vector<TRecentFile>& entries) {
  m_entries.clear();
  for (const TRecentFile& f : entries) {
    // The input is newest first, so once kLimit entries are kept the rest are older and can be
    // skipped.
    if (m_entries.size() == kLimit) break;
    if (f.fileName.empty()) continue;
    // A linear scan of at most kLimit entries; the first (newest) entry of a repeated name wins.
    const bool seen = std::any_of(m_entries.begin(), m_entries.end(),
                                  [&](const TRecentFile& e) { return e.fileName == f.fileName; });
    if (!seen) m_entries.push_back(f);
  }
}

bool TRecentFiles::remove(const std::string& fileName) {
  // std::erase_if returns how many elements it removed, so a name that is absent gives false.
  return std::erase_if(m_entries, [&](const TRecentFile& e) { return e.fileName == fileName; }) >
         0;
}

namespace {

// A name as a menu shows it: an '&' of its own is doubled, so that it is not an access key.
std::string menuName(const std::string& name) {
  std::string out;
  for (char c : name) {
    // "R&D.csv" becomes "R&&D.csv".
    if (c == '&') out += '&';
    out += c;
  }
  return out;
}

}  // namespace

std::string recentEntryText(const TRecentFile& file, std::size_t position) {
  // A name with no '/' is used whole.
  const std::size_t slash = file.fileName.find_last_of('/');
  const std::string base =
      slash == std::string::npos ? file.fileName : file.fileName.substr(slash + 1);
  // Position 0 gives "&1 ", so the digit is the entry's access key.
  std::string text = "&" + std::to_string(position + 1) + " " + menuName(base);
  if (file.choice.sheet) text += " [" + menuName(*file.choice.sheet) + "]";
  // The stored index counts from 0 and is shown from 1: index 2 reads "property 3".
  if (file.choice.property)
    text += ": " + (file.choice.propertyName.empty()
                        ? "property " + std::to_string(*file.choice.property + 1)
                        : menuName(file.choice.propertyName));
  return text;
}

SheetChooser rememberingSheet(SheetChooser ask, TOpenChoice& chosen) {
  return [ask = std::move(ask), &chosen](const std::string& fileName,
                                         const SheetList& sheets) -> std::optional<size_t> {
    // With no `ask`, the list's `shown` index is the answer.
    const std::optional<size_t> answer = ask ? ask(fileName, sheets) : sheets.shown;
    // An answer outside the names is still returned but not recorded.
    if (answer && *answer < sheets.names.size()) chosen.sheet = sheets.names[*answer];
    return answer;
  };
}

TValues reopenValues(const std::string& fileName, const TOpenChoice& choice,
                     const PropertyChooser& ask, const Progress& progress, ReadNotes* notes,
                     TOpenChoice* chosen) {
  TOpenChoice taken;
  std::optional<ScopedHeaderChoice> header;
  // A remembered namesRow of true reads the first row as names and false reads it as values. The
  // optional keeps that setting alive until this function returns.
  if (choice.namesRow) header.emplace(*choice.namesRow ? HeaderChoice::Names : HeaderChoice::Values);
  std::optional<ScopedSheetChooser> sheets;
  if (choice.sheet) {
    const std::string wanted = *choice.sheet;
    // A remembered sheet that is gone throws instead of asking. A sheet that is found is recorded
    // in `taken`.
    sheets.emplace([&taken, wanted](const std::string& file,
                                    const SheetList& list) -> std::optional<size_t> {
      const auto at = std::find(list.names.begin(), list.names.end(), wanted);
      if (at == list.names.end())
        throw Error("Cannot read \"" + file + "\": it has no sheet \"" + wanted + "\".");
      taken.sheet = wanted;
      return static_cast<size_t>(at - list.names.begin());
    });
  }
  TValues values;
  if (!choice.property) {
    // With no remembered property, openValues may still ask `ask` for a statobject of several
    // properties.
    values = openValues(fileName, ask, progress, notes, &taken);
  } else {
    const std::string asked = choice.propertyName.empty()
                                  ? std::to_string(*choice.property + 1)
                                  : choice.propertyName;
    // Only a statobject file has properties to match a remembered one.
    if (!isObjectFile(fileName)) throw missingProperty(fileName, asked);
    TStatsObject obj;
    obj.readObject(fileName, progress);
    // The property is found by its name when one was remembered, otherwise by its stored index.
    const int index =
        choice.propertyName.empty() ? *choice.property : propertyNamed(obj, choice.propertyName);
    // Any index outside 0..propCount()-1 fails, and the message names what was asked.
    if (index < 0 || index >= obj.propCount()) throw missingProperty(fileName, asked);
    values = takeProperty(obj, index, fileName, notes);
    // The current name is recorded too, so the next reopen looks the property up by name.
    taken.namesRow = obj.layout.namesRow;
    taken.property = index;
    taken.propertyName = obj.propName(index);
  }
  // A sheet the thread's own chooser answered (no sheet remembered) is noted by that chooser.
  if (chosen) {
    // The thread's sheet chooser may have written *chosen during the read. Copying `taken` over it
    // would lose that sheet when none was remembered.
    const std::optional<std::string> sheet = chosen->sheet;
    *chosen = taken;
    if (!taken.sheet) chosen->sheet = sheet;
  }
  return values;
}

}  // namespace statorium
