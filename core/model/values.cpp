/*
 * Implements a copy-on-write sample. Copies share one vector through a shared_ptr; Add, setAt,
 * Insert, Delete and QuickSort change values through edit(), which first detaches a shared vector
 * and clears the sorted flag. The statistics read data() and are checked through FpScope, so an
 * empty or constant sample ends in an error, not in NaN. QuickSort and dropAbnormalsOutOfInterval
 * leave the array alone when nothing would change, so sharing survives. The loaders replace the
 * whole array with a parsed column and append the reader's notes.
 */
#include "core/model/values.h"

#include <algorithm>
#include <cmath>

#include "core/base/errors.h"
#include "core/base/fpfault.h"
#include "core/base/largearray.h"
#include "core/base/numtext.h"
#include "core/io/fileformat.h"
#include "core/io/packagefiles.h"
#include "core/io/safefile.h"
#include "core/numeric/extendedsort.h"

namespace statorium {

const std::vector<long double>& TValues::emptyArray() {
  // A function-local static gives data() a reference to return for a null array, without
  // allocating one for each empty sample.
  static const std::vector<long double> empty;
  return empty;
}

std::vector<long double>& TValues::edit() {
  // The flag is cleared before any change, because the caller may reorder values through the
  // returned reference.
  m_sorted = false;
  if (!m_x) {
    m_x = std::make_shared<std::vector<long double>>();
  } else if (m_x.use_count() > 1) {
    auto own = std::make_shared<std::vector<long double>>();
    reserveLarge(*own, m_x->size());
    own->assign(m_x->begin(), m_x->end());
    m_x = std::move(own);
  }
  return *m_x;
}

TValues TValues::Clone() const {
  return *this;
}

void TValues::checkIndex(int i) const {
  if (i < 0 || i >= count()) throw listIndexError(i);
}

long double TValues::getAt(int i) const {
  checkIndex(i);
  return data()[i];
}

void TValues::setAt(int i, long double v) {
  checkIndex(i);
  edit()[i] = v;
}

void TValues::Insert(int i, long double x) {
  if (i < 0 || i > count()) throw listIndexError(i);
  std::vector<long double>& x_ = edit();
  x_.insert(x_.begin() + i, x);
}

void TValues::Delete(int i) {
  checkIndex(i);
  std::vector<long double>& x = edit();
  x.erase(x.begin() + i);
}

long double TValues::Max() const {
  const std::vector<long double>& x = data();
  if (x.empty()) throw listIndexError(0);
  return *std::max_element(x.begin(), x.end());
}

long double TValues::Min() const {
  const std::vector<long double>& x = data();
  if (x.empty()) throw listIndexError(0);
  return *std::min_element(x.begin(), x.end());
}

long double TValues::Average(long double* D) const {
  const std::vector<long double>& x = data();
  FpScope fp;
  long double sum = 0;
  bool allEqual = true;
  for (long double v : x) {
    sum += v;
    allEqual = allEqual && v == x.front();
  }
  const long double n = static_cast<long double>(x.size());
  long double mean = sum / n;
  fp.check(mean);
  // The rounded sum of equal values divided by n need not give the value back; the mean of
  // equal values is the value itself, so that their deviation is exactly 0 and the operations
  // that divide by it fail as they must.
  if (allEqual && !x.empty()) mean = x.front();
  // The standard error uses the n-1 deviation. For example, s = 2 and n = 4 give D = 1.
  if (D) *D = AverageQuadratic() / std::sqrt(n);
  fp.check();
  return mean;
}

long double TValues::AverageQuadratic(long double* D) const {
  const long double s = AverageAndQuadratic().second;
  if (D) {
    FpScope fp;
    *D = s / std::sqrt(2 * static_cast<long double>(count()));
    fp.check(*D);
  }
  return s;
}

std::pair<long double, long double> TValues::AverageAndQuadratic() const {
  const long double mean = Average();
  const std::vector<long double>& x = data();
  FpScope fp;
  long double sum = 0;
  for (long double v : x) sum += (v - mean) * (v - mean);
  const long double n = static_cast<long double>(x.size());
  // Dividing by n - 1 makes a single value give 0/0. For example, values 1 and 3 give mean 2, a
  // sum of 2 and s = sqrt(2).
  const long double s = std::sqrt(sum / (n - 1));
  fp.check(s);
  return {mean, s};
}

void TValues::MakeStandard() {
  const long double mean = Average();
  const long double s = AverageQuadratic();
  FpScope fp;
  const std::vector<long double>& x = data();
  // The result is built in a separate array and assigned only after the check, so a failure leaves
  // this sample untouched.
  std::vector<long double> out;
  resizeLarge(out, x.size());
  for (size_t i = 0; i < x.size(); ++i) out[i] = (x[i] - mean) / s;
  fp.check();  // all values equal: 0/0, and the sample stays as it was
  *this = TValues(std::move(out));
}

void TValues::dropAbnormalsOutOfInterval(long double left, long double right) {
  const auto out = [&](long double v) { return v < left || v > right; };
  const std::vector<long double>& x = data();
  if (std::none_of(x.begin(), x.end(), out)) return;  // a shared array stays shared
  // The sole owner filters in place, and erase_if keeps the relative order of the remaining
  // values.
  if (m_x.use_count() == 1) {
    std::erase_if(*m_x, out);
    m_sorted = false;
    return;
  }
  std::vector<long double> kept;
  // The kept count is found first, so the new array is reserved once.
  reserveLarge(kept, x.size() - static_cast<size_t>(std::count_if(x.begin(), x.end(), out)));
  for (long double v : x)
    if (!out(v)) kept.push_back(v);
  *this = TValues(std::move(kept));
}

void TValues::QuickSort() {
  if (empty()) throw listIndexError(0);
  // A sorted array is left as it is, so that copies sharing it go on sharing it.
  if (m_sorted) return;
  const std::vector<long double>& x = data();
  // edit() is reached only when the values are out of order, so an already sorted shared array is
  // never copied.
  if (!isSortedExtended(x)) sortExtended(edit());
  m_sorted = true;
}

void TValues::LoadFromFile(const std::string& fileName, const Progress& progress,
                           ReadNotes* notes) {
  if (isTableFormat(formatOfFile(fileName)))
    LoadFromCsvFile(fileName, 0, progress, notes);
  else
    LoadFromTxtFile(fileName, progress, notes);
}

void TValues::LoadFromTxtFile(const std::string& fileName, const Progress& progress,
                              ReadNotes* notes) {
  Clear();
  TDataTable table = readSampleTextFile(fileName, progress);
  *this = TValues(std::move(table.columns.front().values));
  if (notes) notes->insert(notes->end(), table.notes.begin(), table.notes.end());
}

void TValues::LoadFromCsvFile(const std::string& fileName, int index, const Progress& progress,
                              ReadNotes* notes) {
  Clear();
  TDataTable table = readTableFile(fileName, progress);
  // The index is checked against the parsed columns after reading. The message counts columns from
  // 1, so a missing index 0 reads "no column 1".
  if (index < 0 || static_cast<size_t>(index) >= table.columns.size())
    throw Error("The file \"" + fileName + "\" has no column " + std::to_string(index + 1));
  TDataColumn& column = table.columns[static_cast<size_t>(index)];
  *this = TValues(std::move(column.values));
  if (!notes) return;
  notes->insert(notes->end(), table.notes.begin(), table.notes.end());
  if (!column.missingRows.empty())
    notes->push_back(
        missingValuesNote(fileName, static_cast<long long>(column.missingRows.size())));
}

void TValues::SaveToFile(const std::string& fileName, const Progress& progress) const {
  SafeFileWriter out(fileName);
  std::string block;
  block.reserve(1 << 16);
  const std::vector<long double>& x = data();
  ProgressCounter counter(progress, static_cast<long long>(x.size()), 1 << 16);
  for (size_t i = 0; i < x.size(); ++i) {
    counter.at(static_cast<long long>(i));
    const long double v = x[i];
    block.push_back(' ');
    block += formatFileField(v);
    block += "\r\n";
    // Lines gather in a block of about 64 KiB, which is written once it comes within 64 bytes of
    // that size, so no value costs a write call of its own.
    if (block.size() > (1 << 16) - 64) {
      out.write(block);
      block.clear();
    }
  }
  out.write(block);
  out.commit();
}

}  // namespace statorium
