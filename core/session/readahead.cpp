#include "core/session/readahead.h"

#include <utility>

#include "core/io/fileformat.h"

namespace statorium {

namespace {

// Thrown by the reading's property chooser once it has kept the object: the question belongs to
// the thread that takes the reading.
struct AsksProperty {};

}  // namespace

bool readsAhead(const std::string& fileName) {
  switch (formatOfFile(fileName)) {
    case FileFormat::SampleText:
    case FileFormat::Statobject:
    case FileFormat::DelimitedTable:
      return true;
    default:
      return false;
  }
}

TReadAhead::TReadAhead(const std::string& fileName, bool sorted) : m_fileName(fileName) {
  if (fileName.empty() || !readsAhead(fileName)) return;
  m_reading.emplace([this, sorted](const Progress& progress) {
    const PropertyChooser keep = [this](TStatsObject& obj) -> int {
      m_object = std::move(obj);
      throw AsksProperty{};
    };
    try {
      m_values = openValues(m_fileName, keep, progress, &m_notes, &m_chosen);
      if (sorted) m_values.QuickSort();  // never empty: openValues fails for no values
    } catch (const AsksProperty&) {
    }
  });
}

std::optional<TValues> TReadAhead::take(const std::string& fileName,
                                        const PropertyChooser& choose, const Progress& progress,
                                        ReadNotes* notes, TOpenChoice* chosen) {
  if (!m_reading || !m_reading->started() || fileName != m_fileName) return std::nullopt;
  m_reading->wait(progress);
  if (m_object) {
    TStatsObject obj = std::move(*m_object);
    m_object.reset();
    return takeChosenProperty(obj, fileName, choose, notes, chosen);
  }
  if (notes) notes->insert(notes->end(), m_notes.begin(), m_notes.end());
  if (chosen) *chosen = std::move(m_chosen);
  return std::move(m_values);
}

}  // namespace statorium
