#pragma once
// TValues: a sample, the ordered real numbers of one series of observations.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/base/progress.h"
#include "core/io/datatable.h"

namespace statorium {

/// One observation.
struct TValue {
  long double x = 0;
};

/// A sample of extended reals, kept contiguously in insertion order; positions count from 0.
/// Statistics follow the usual textbook definitions; a fault (an empty sample, a zero spread)
/// fails with the matching FloatError instead of giving an infinity or NaN.
/// Copies share one array until one of them changes (then that one copies it first), so that
/// the file data, the working sample and the variation series of a sample nobody has changed
/// are one array of values, not three.
class TValues {
 public:
  TValues() = default;
  explicit TValues(std::vector<long double> values)
      : m_x(std::make_shared<std::vector<long double>>(std::move(values))) {}

  int count() const { return static_cast<int>(data().size()); }
  bool empty() const { return data().empty(); }
  const std::vector<long double>& data() const { return m_x ? *m_x : emptyArray(); }
  /// The values for changing in place; an array shared with copies is copied first. The
  /// reference stays valid until the sample is next copied or assigned.
  std::vector<long double>& edit();
  /// Whether this sample and `other` share one array (neither has changed since the copy).
  bool sharesArrayWith(const TValues& other) const { return m_x && m_x == other.m_x; }
  /// Whether another sample (or a series) shares this sample's array.
  bool arrayShared() const { return m_x && m_x.use_count() > 1; }

  /// Value at position i; "List index out of bounds (i)" outside 0..count-1.
  long double getAt(int i) const;
  /// Replaces the value at position i (same index rule).
  void setAt(int i, long double v);
  /// Appends a value.
  void Add(long double x) { edit().push_back(x); }
  /// Inserts a value before position i (0..count; the index rule otherwise).
  void Insert(int i, long double x);
  /// Removes the value at position i (same index rule).
  void Delete(int i);
  void Clear() {
    m_x.reset();
    m_sorted = false;
  }
  /// A copy, independent of this sample (it shares the array until either changes).
  TValues Clone() const;

  /// Largest / smallest value; an empty sample fails with the list error for index 0.
  long double Max() const;
  long double Min() const;
  /// Mean; D (when given) receives the standard error s/sqrt(n). Empty: invalid operation.
  long double Average(long double* D = nullptr) const;
  /// Standard deviation with n-1; D receives s/sqrt(2n). Fewer than two values: invalid.
  long double AverageQuadratic(long double* D = nullptr) const;
  /// Average() and AverageQuadratic() together, the same to the last bit, in two passes over the
  /// values instead of three; it fails as they do.
  std::pair<long double, long double> AverageAndQuadratic() const;
  /// Replaces every x by (x - mean) / s in place; all values equal: invalid, sample unchanged.
  void MakeStandard();
  /// Deletes values below left or above right (bounds kept), keeping the order of the rest.
  void dropAbnormalsOutOfInterval(long double left, long double right);
  /// Sorts ascending in place; an empty sample fails with the list error for index 0.
  void QuickSort();
  /// Whether the values are known to be in QuickSort's order: they have not changed since
  /// QuickSort (on this sample or the one it was copied from). False says nothing.
  bool knownSorted() const { return m_sorted; }

  // The readers report the share of the file read to `progress`; a stop it asks for throws
  // Cancelled and leaves the sample empty.

  /// Reads by extension: the delimited tables (".csv", ".tsv", ".tab") and the package files as
  /// their first column, anything else as text.
  /// What the reading noticed (values left out, a reading stopped early) is appended to
  /// `notes` when given.
  void LoadFromFile(const std::string& fileName, const Progress& progress = {},
                    ReadNotes* notes = nullptr);
  /// Reads a sample text file as readSampleTextFile does (a header line names nothing here;
  /// a token that is no number ends the reading with a note). Fails as that reader does and
  /// leaves the sample empty.
  void LoadFromTxtFile(const std::string& fileName, const Progress& progress = {},
                       ReadNotes* notes = nullptr);
  /// Reads the numbers of column `index` (from 0, among the columns that hold numbers) of a
  /// table file as readTableFile does; missing cells are left out and counted in a
  /// note. A column the file does not have fails with "The file "FILE" has no column N".
  void LoadFromCsvFile(const std::string& fileName, int index, const Progress& progress = {},
                       ReadNotes* notes = nullptr);
  /// Writes one " " + 23-character field line per value (CR LF); an existing file is replaced
  /// only by a complete new one. Fails with "Cannot create file ..." or a write error. The share
  /// of the values written goes to `progress`; a stop it asks for throws Cancelled and leaves
  /// the file as it was.
  void SaveToFile(const std::string& fileName, const Progress& progress = {}) const;
  /// Appends the values of property `number` (from 0) of a statobject file. Every failure is
  /// swallowed; a damaged property appends nothing.
  void LoadFromObject(const std::string& fileName, int number);

 private:
  static const std::vector<long double>& emptyArray();
  void checkIndex(int i) const;
  std::shared_ptr<std::vector<long double>> m_x;  // null for an empty sample
  // Set by QuickSort, cleared by every change: a sorted array is not checked again, which
  // costs a pass over millions of values each time a sorted sample is taken over.
  bool m_sorted = false;
};

}  // namespace statorium
