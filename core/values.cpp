#include "core/values.h"

#include <algorithm>
#include <cmath>

#include "core/errors.h"
#include "core/extendedsort.h"
#include "core/fpfault.h"
#include "core/largearray.h"
#include "core/numtext.h"
#include "core/packagefiles.h"
#include "core/safefile.h"

namespace statorium {

std::string lowerExtension(const std::string& fileName) {
  const size_t slash = fileName.find_last_of('/');
  const size_t dot = fileName.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  std::string ext = fileName.substr(dot);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

TValues TValues::Clone() const {
  TValues copy;
  reserveLarge(copy.m_x, m_x.size());
  copy.m_x.assign(m_x.begin(), m_x.end());
  return copy;
}

void TValues::checkIndex(int i) const {
  if (i < 0 || i >= count()) throw listIndexError(i);
}

long double TValues::getAt(int i) const {
  checkIndex(i);
  return m_x[i];
}

void TValues::setAt(int i, long double v) {
  checkIndex(i);
  m_x[i] = v;
}

void TValues::Insert(int i, long double x) {
  if (i < 0 || i > count()) throw listIndexError(i);
  m_x.insert(m_x.begin() + i, x);
}

void TValues::Delete(int i) {
  checkIndex(i);
  m_x.erase(m_x.begin() + i);
}

long double TValues::Max() const {
  if (m_x.empty()) throw listIndexError(0);
  return *std::max_element(m_x.begin(), m_x.end());
}

long double TValues::Min() const {
  if (m_x.empty()) throw listIndexError(0);
  return *std::min_element(m_x.begin(), m_x.end());
}

long double TValues::Average(long double* D) const {
  FpScope fp;
  long double sum = 0;
  bool allEqual = true;
  for (long double v : m_x) {
    sum += v;
    allEqual = allEqual && v == m_x.front();
  }
  const long double n = static_cast<long double>(m_x.size());
  long double mean = sum / n;
  fp.check(mean);
  // The rounded sum of equal values divided by n need not give the value back; the mean of
  // equal values is the value itself, so that their deviation is exactly 0 and the operations
  // that divide by it fail as they must.
  if (allEqual && !m_x.empty()) mean = m_x.front();
  if (D) *D = AverageQuadratic() / std::sqrt(n);
  fp.check();
  return mean;
}

long double TValues::AverageQuadratic(long double* D) const {
  const long double mean = Average();
  FpScope fp;
  long double sum = 0;
  for (long double v : m_x) sum += (v - mean) * (v - mean);
  const long double n = static_cast<long double>(m_x.size());
  const long double s = std::sqrt(sum / (n - 1));
  fp.check(s);
  if (D) {
    *D = s / std::sqrt(2 * n);
    fp.check(*D);
  }
  return s;
}

void TValues::MakeStandard() {
  const long double mean = Average();
  const long double s = AverageQuadratic();
  FpScope fp;
  std::vector<long double> out(m_x.size());
  for (size_t i = 0; i < m_x.size(); ++i) out[i] = (m_x[i] - mean) / s;
  fp.check();  // all values equal: 0/0, and the sample stays as it was
  m_x = std::move(out);
}

void TValues::dropAbnormalsOutOfInterval(long double left, long double right) {
  std::erase_if(m_x, [&](long double v) { return v < left || v > right; });
}

void TValues::QuickSort() {
  if (m_x.empty()) throw listIndexError(0);
  sortExtended(m_x);
}

void TValues::LoadFromFile(const std::string& fileName, const Progress& progress,
                           ReadNotes* notes) {
  if (lowerExtension(fileName) == ".csv" || isPackageFile(fileName))
    LoadFromCsvFile(fileName, 0, progress, notes);
  else
    LoadFromTxtFile(fileName, progress, notes);
}

void TValues::LoadFromTxtFile(const std::string& fileName, const Progress& progress,
                              ReadNotes* notes) {
  m_x.clear();
  TDataTable table = readSampleTextFile(fileName, progress);
  m_x = std::move(table.columns.front().values);
  if (notes) notes->insert(notes->end(), table.notes.begin(), table.notes.end());
}

void TValues::LoadFromCsvFile(const std::string& fileName, int index, const Progress& progress,
                              ReadNotes* notes) {
  m_x.clear();
  TDataTable table = readTableFile(fileName, progress);
  if (index < 0 || static_cast<size_t>(index) >= table.columns.size())
    throw Error("The file \"" + fileName + "\" has no column " + std::to_string(index + 1));
  TDataColumn& column = table.columns[static_cast<size_t>(index)];
  m_x = std::move(column.values);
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
  ProgressCounter counter(progress, static_cast<long long>(m_x.size()), 1 << 16);
  for (size_t i = 0; i < m_x.size(); ++i) {
    counter.at(static_cast<long long>(i));
    const long double v = m_x[i];
    block.push_back(' ');
    block += formatFileField(v);
    block += "\r\n";
    if (block.size() > (1 << 16) - 64) {
      out.write(block);
      block.clear();
    }
  }
  out.write(block);
  out.commit();
}

}  // namespace statorium
