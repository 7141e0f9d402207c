#include "core/stats/ndanalysis.h"

#include <algorithm>
#include <atomic>
#include <cfenv>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>

#include "core/base/errors.h"
#include "core/base/exactformat.h"
#include "core/base/fpfault.h"
#include "core/base/largearray.h"
#include "core/base/memorylimits.h"
#include "core/base/numtext.h"
#include "core/base/parallel.h"
#include "core/model/propertygrid.h"
#include "core/numeric/eigenpairs.h"
#include "core/numeric/matrix.h"
#include "core/stats/objectmeasures.h"

namespace statorium {

std::string TransformedData::cell(int column, int row) const {
  if (row < 0 || row >= rowCount()) throw listIndexError(row);
  if (column < 0 || column >= columnCount()) throw listIndexError(column);
  if (row == 0) return column == 0 ? "X'" : "  k" + std::to_string(column);
  if (column == 0) return "  l" + std::to_string(row);
  // Every component was checked to be finite when it was computed.
  std::string text;
  appendFixed(text, components[column - 1][row - 1], 4);
  return text;
}

void TransformedData::appendRows(int first, int end, std::string& out) const {
  if (first < 0) throw listIndexError(first);
  if (end > rowCount()) throw listIndexError(end - 1);
  // A row is written into room for its longest text, then appended.
  std::vector<char> line(16 + static_cast<size_t>(properties) * (kFixedLength + 1));
  for (int row = first; row < end; ++row) {
    if (row == 0) {
      out += "X'";
      for (int column = 1; column < columnCount(); ++column) {
        out += "\t  k";
        out += std::to_string(column);
      }
      out.push_back('\n');
      continue;
    }
    char* p = line.data();
    *p++ = ' ';
    *p++ = ' ';
    *p++ = 'l';
    p = std::to_chars(p, p + 12, row).ptr;
    for (int column = 1; column < columnCount(); ++column) {
      *p++ = '\t';
      p = writeFixed(p, components[column - 1][row - 1], 4);
    }
    *p++ = '\n';
    out.append(line.data(), p);
  }
}

void TransformedData::writeRows(const std::function<void(const std::string& text)>& write) const {
  constexpr int kRows = 512;   // rows of a block: some hundreds of kilobytes of text
  constexpr int kBlocks = 16;  // blocks of a round, their texts used again in the next round
  std::vector<std::string> text(kBlocks);
  const int rows = rowCount();
  // A cell's text: some twenty steps (see core/base/parallel.h).
  const long double stepsPerBlock = 20.0L * kRows * columnCount();
  const int parts = partsFor(ParallelSite::TransformedText,
                             stepsPerBlock * ((rows + kRows - 1) / kRows), kBlocks);
  for (int start = 0; start < rows; start += kRows * kBlocks) {
    const int blocks = std::min(kBlocks, (rows - start + kRows - 1) / kRows);
    runBlocks(parts, static_cast<size_t>(blocks), stepsPerBlock, {},
              [&](const Part&, size_t firstBlock, size_t endBlock) {
                for (size_t b = firstBlock; b < endBlock; ++b) {
                  text[b].clear();
                  const int first = start + static_cast<int>(b) * kRows;
                  appendRows(first, std::min(rows, first + kRows), text[b]);
                }
              });
    for (int b = 0; b < blocks; ++b) write(text[b]);
  }
}

std::string NDAnalysis::message() const {
  return "There are " + std::to_string(n2) + " main components";
}

TStatsObject NDAnalysis::mainComponents() const {
  TStatsObject objI;
  for (int i = 0; i < n2; ++i) {
    const std::vector<double>& c = transData.components[i];
    std::vector<long double> values;
    reserveLarge(values, c.size());
    values.assign(c.begin(), c.end());
    objI.addValues(TValues(std::move(values)));
  }
  return objI;
}

namespace {

// The eigenpairs of the correlation matrix, largest eigenvalue first. The decomposition fixes
// their order (and the signs of the eigenvectors) once, which is what lets every grid and the
// main components file speak of "component i" alike.
void decompose(const TDeterminant& r, NDAnalysis& out, const Progress& progress) {
  const int n = r.n();
  std::vector<double> r2(static_cast<size_t>(n) * n);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) r2[static_cast<size_t>(i) * n + j] = static_cast<double>(r.a(i, j));
  EigenPairs pairs = symmetricEigenPairs(r2, n, progress);
  out.converged = pairs.converged;
  out.lambda = std::move(pairs.values);
  out.vectors = std::move(pairs.vectors);
}

// The correlation matrix as R(obj) makes it, from the moments already known: the cross
// moments of the centred properties without centred copies of them.
TDeterminant correlationMatrix(const TStatsObject& obj, int m, const std::vector<long double>& mean,
                               const std::vector<long double>& s, const Progress& progress) {
  const int n = obj.propCount();
  std::vector<const long double*> columns(n);
  for (int k = 0; k < n; ++k) columns[k] = obj.Prop(k).data().data();
  const double crossEnd = 1 - correlationsShare(m);
  const std::optional<TMatrix> cross =
      centredCrossProducts(columns, mean, m, progressPart(progress, 0, crossEnd));
  // A fault: the plain way reports it as it always did.
  if (!cross) return R(obj, progress);
  return correlationsFromCrossProducts(*cross, m, s, progressPart(progress, crossEnd, 1));
}

// Products of an observation's values by eigenvector components between two reports of the
// transformed data, and at most in one block of observations: a few hundredths of a second.
constexpr long long kTransformProducts = 1LL << 22;

// Component i of observations [first, end): the standardized observation times eigenvector i.
// `vectors` holds eigenvector i in row i. The observations done are added to `done` (when
// given) and its count reported to `counter` (when given); a `stop` (when given) that is set
// ends the work after the block of observations at hand.
void transformRows(const std::vector<const long double*>& x, const std::vector<long double>& mean,
                   const std::vector<long double>& s, const std::vector<double>& vectors, int first,
                   int end, TransformedData& t, std::atomic<int>* done, ProgressCounter* counter,
                   const std::atomic<bool>* stop) {
  const int n = static_cast<int>(x.size());
  // The standardized values are made on the way, each as TValues::MakeStandard makes it, rather
  // than kept as a standardized copy of the whole statobject: a block of observations at a time,
  // property by property, so that each property's values are read in order. An observation
  // costs n^2 products, so with thousands of properties a block is one observation, and the
  // reports and stops come between observations.
  const int blockRows = static_cast<int>(
      std::clamp<long long>(kTransformProducts / (static_cast<long long>(n) * n), 1, 64));
  std::vector<long double> block(static_cast<size_t>(blockRows) * n);
  for (int b = first; b < end; b += blockRows) {
    if (stop && stop->load(std::memory_order_relaxed)) return;
    const int rows = std::min(blockRows, end - b);
    for (int k = 0; k < n; ++k) {
      const long double* xk = x[k] + b;
      for (int r = 0; r < rows; ++r)
        block[static_cast<size_t>(r) * n + k] = (xk[r] - mean[k]) / s[k];
    }
    for (int r = 0; r < rows; ++r) {
      const long double* z = &block[static_cast<size_t>(r) * n];
      const int l = b + r;
      // Each component is one sum over the properties in order; four at a time keep their
      // additions from waiting on one another.
      int i = 0;
      for (; i + 4 <= n; i += 4) {
        const double* v0 = &vectors[static_cast<size_t>(i) * n];
        const double *v1 = v0 + n, *v2 = v1 + n, *v3 = v2 + n;
        long double a0 = 0, a1 = 0, a2 = 0, a3 = 0;
        for (int k = 0; k < n; ++k) {
          const long double zk = z[k];
          a0 += zk * v0[k];
          a1 += zk * v1[k];
          a2 += zk * v2[k];
          a3 += zk * v3[k];
        }
        t.components[i][l] = static_cast<double>(a0);
        t.components[i + 1][l] = static_cast<double>(a1);
        t.components[i + 2][l] = static_cast<double>(a2);
        t.components[i + 3][l] = static_cast<double>(a3);
      }
      for (; i < n; ++i) {
        const double* v = &vectors[static_cast<size_t>(i) * n];
        long double a = 0;
        for (int k = 0; k < n; ++k) a += z[k] * v[k];
        t.components[i][l] = static_cast<double>(a);
      }
    }
    if (done) {
      const int all = done->fetch_add(rows, std::memory_order_relaxed) + rows;
      if (counter) counter->at(all);
    }
  }
}

bool finiteRows(const TransformedData& t, int first, int end) {
  for (const std::vector<double>& c : t.components)
    for (int l = first; l < end; ++l)
      if (!std::isfinite(c[l])) return false;
  return true;
}

// The transformed data, the observations shared between the parts.
void transform(const TStatsObject& obj, const std::vector<long double>& mean,
               const std::vector<long double>& s, NDAnalysis& out, const Progress& progress) {
  const int n = out.properties, m = out.observations;
  std::vector<const long double*> x(n);
  for (int k = 0; k < n; ++k) x[k] = obj.Prop(k).data().data();
  TransformedData& t = out.transData;
  t.properties = n;
  t.observations = m;
  t.components.assign(n, {});
  for (std::vector<double>& c : t.components) resizeLarge(c, static_cast<size_t>(m));
  // Row i: eigenvector i. Its components are doubles: kept so, they are loaded faster and
  // multiply the extended z exactly as their extended copies would.
  std::vector<double> vectors(static_cast<size_t>(n) * n);
  for (int i = 0; i < n; ++i)
    for (int k = 0; k < n; ++k) vectors[static_cast<size_t>(i) * n + k] = out.vectors[i][k];
  // Blocks of observations, each part taking the next when it is done with one, so that a
  // thread the system holds back leaves more of them to the others. An observation is n^2
  // products and sums (see core/base/parallel.h); with many properties a block is one observation,
  // so that the calling thread, which reports, gets its share of them.
  const long double stepsPerRow = 2.0L * n * n;
  const int parts = partsFor(ParallelSite::Transform, stepsPerRow * m);
  std::vector<char> sound(static_cast<size_t>(parts), 1);
  const int faults = runBlocks(parts, static_cast<size_t>(m), stepsPerRow, progress,
                               [&](const Part& part, size_t first, size_t end) {
                                 transformRows(x, mean, s, vectors, static_cast<int>(first),
                                               static_cast<int>(end), t, nullptr, nullptr,
                                               &part.stop);
                                 if (!finiteRows(t, static_cast<int>(first), static_cast<int>(end)))
                                   sound[static_cast<size_t>(part.index)] = 0;
                                 fpBarrier(t.components);
                               });
  if (faults == 0 && std::find(sound.begin(), sound.end(), 0) == sound.end()) return;
  // A fault: all of it again in one thread, which reports the fault as it always did.
  FpScope fp;
  transformRows(x, mean, s, vectors, 0, m, t, nullptr, nullptr, nullptr);
  fp.check(t.components);
  if (!finiteRows(t, 0, m)) throw FloatError(FloatError::Kind::Overflow);
}

// The bytes a run holds at once at its height, the grids' texts, beyond the statobject itself:
// per pair of properties the correlation (an extended real), an eigenvector component (a double)
// and three texts of the grids (std::string, short texts inside it); per value the transformed
// datum (a double).
long double analysisBytes(int n, int m) {
  const long double pairs = static_cast<long double>(n) * n;
  return pairs * (sizeof(long double) + sizeof(double) + 3 * sizeof(std::string)) +
         static_cast<long double>(n) * m * sizeof(double);
}

}  // namespace

void MultiDimensionalAnalysis(TStatsObject& obj, bool standard, NDAnalysis& out,
                              const Progress& progress) {
  out = NDAnalysis();
  if (obj.propCount() < 2)
    throw Error("The statobject has fewer than two properties: no multi-dimensional analysis.");
  const int m = observationCount(obj);
  // Two observations leave the significance test of a correlation no degree of freedom.
  if (m < 3) throw Error("The multi-dimensional analysis needs at least 3 observations.");
  const int n = obj.propCount();
  // A run that cannot fit is refused at once rather than after minutes of paging or a failed
  // allocation in the middle of its grids.
  // It is weighed as every typed size is (memorylimits.h), with a message that names the size.
  const std::optional<long double> memory = availableMemory();
  if (memory && analysisBytes(n, m) > kUsableMemoryShare * *memory)
    throw Error("There is not enough memory for the multi-dimensional analysis of " +
                std::to_string(n) + " properties: it needs about " +
                std::to_string(std::llround(analysisBytes(n, m) / 1e9L)) +
                " GB.");
  // Every property's mean and deviation, computed once for all the grids and passes below.
  std::vector<long double> mean, s;
  bool moments = propertyMoments(obj, m, mean, s);
  if (!moments) requireVaryingProperties(obj);
  // The shares of the run's stages, counted in passes over the values of one property (about a
  // nanosecond a value): the standardization and the averages, the correlation matrix (as R
  // counts it), the eigen decomposition (about n^3 nanoseconds: most of the work for a table of
  // many properties and few observations), the transformed data (the means and deviations again,
  // then n products per observation), and the grids with the deviations (some 2 n^2 texts of
  // about 400 nanoseconds each).
  const double before = (standard ? 3.0 : 0.0) * n + n;
  const double correlations = 4.0 * n + n * (n + 1) / 2.0;
  const double eigen = static_cast<double>(n) * n * n / m;
  const double transformed = 3.0 * n + static_cast<double>(n) * n;
  const long long texts = static_cast<long long>(n) * n + static_cast<long long>(n) * (n - 1);
  const double grids = 3.0 * n + 400.0 * static_cast<double>(texts) / m;
  const double total = before + correlations + eigen + transformed + grids;
  const double rStart = before / total, rEnd = (before + correlations) / total;
  const double eEnd = (before + correlations + eigen) / total;
  const double tEnd = (before + correlations + eigen + transformed) / total;

  if (standard) {
    MakeStandard(obj);
    moments = propertyMoments(obj, m, mean, s);
  }
  out.properties = n;
  out.observations = m;

  out.gAvg = TextGrid(kAveragesTitle, n, 2, 0, 1);
  for (int i = 0; i < n; ++i) {
    out.gAvg.cell(i, 0) = propertyHeader(i);
    out.gAvg.cell(i, 1) = reportNumber(moments ? mean[i] : Avg(obj, i));
  }
  reportProgress(progress, rStart);

  TDeterminant r;
  if (moments) {
    r = correlationMatrix(obj, m, mean, s, progressPart(progress, rStart, rEnd));
  } else {
    // Moments that failed after the standardization: the plain way says why.
    r = R(obj, progressPart(progress, rStart, rEnd));
    for (int k = 0; k < n; ++k) {
      mean[k] = obj.Prop(k).Average();
      s[k] = obj.Prop(k).AverageQuadratic();
      if (s[k] == 0) throw FloatError(FloatError::Kind::Invalid);
    }
  }
  decompose(r, out, progressPart(progress, rEnd, eEnd));
  transform(obj, mean, s, out, progressPart(progress, eEnd, tEnd));
  reportProgress(progress, tEnd);

  // The texts of n eigenvectors, n (n - 1) / 2 correlations and as many covariations: seconds
  // for a few thousand properties.
  ProgressCounter written(progressPart(progress, tEnd, 1), texts, std::max(1LL, texts / 100));
  long long done = 0;
  out.ownVV = TextGrid(kOwnValuesTitle, n + 1, n + 1, 1, 1);
  for (int i = 1; i <= n; ++i) {
    out.ownVV.cell(i, 0) = "F" + std::to_string(i);
    if (out.lambda[i - 1] >= kMainComponentLambda) out.ownVV.cell(i, 0) += "*";
    out.ownVV.cell(0, i) = "X" + std::to_string(i);
    for (int k = 1; k <= n; ++k) out.ownVV.cell(i, k) = reportNumber(out.vectors[i - 1][k - 1]);
    written.at(done += n);
  }

  while (out.n2 < n && out.lambda[out.n2] >= kMainComponentLambda) ++out.n2;

  out.DD = TextGrid(kMMCTitle, 4, n + 1, 1, 1);
  out.DD.cell(1, 0) = "Lambda";
  out.DD.cell(2, 0) = "Lk/n";
  out.DD.cell(3, 0) = "Disp_k";
  for (int i = 1; i <= n; ++i) {
    const long double lambda = out.lambda[i - 1];
    long double disp = 0;
    for (int j = 0; j < out.n2; ++j) {
      const long double c = out.vectors[j][i - 1];
      disp += c * c;
    }
    out.DD.cell(0, i) = propertyHeader(i - 1);
    out.DD.cell(1, i) = reportNumber(lambda);
    out.DD.cell(2, i) = reportNumber(lambda / n);
    out.DD.cell(3, i) = reportNumber(disp);
  }

  const std::vector<long double>& d = s;  // D(obj, i): the deviations
  out.gR = TextGrid(kPairCorrelationsTitle, n + 1, n + 1, 1, 1);
  for (int i = 1; i <= n; ++i) {
    out.gR.cell(i, 0) = out.gR.cell(0, i) = propertyHeader(i - 1);
    out.gR.cell(i, i) = "1";
    for (int j = i + 1; j <= n; ++j)
      out.gR.cell(i, j) = out.gR.cell(j, i) = reportNumber(r.a(i - 1, j - 1));
    written.at(done += n - i);
  }

  out.gD = TextGrid(kDispersionsTitle, n + 1, n + 1, 1, 1);
  for (int i = 1; i <= n; ++i) {
    out.gD.cell(i, 0) = out.gD.cell(0, i) = propertyHeader(i - 1);
    out.gD.cell(i, i) = reportNumber(d[i - 1] * d[i - 1]);
    for (int j = i + 1; j <= n; ++j)
      out.gD.cell(i, j) = out.gD.cell(j, i) = reportNumber(d[i - 1] * d[j - 1] * r.a(i - 1, j - 1));
    written.at(done += n - i);
  }
  reportProgress(progress, 1);
}

std::optional<std::string> mainComponentsFileName(const std::string& openedFile) {
  if (openedFile.empty()) return std::nullopt;
  const size_t keep = openedFile.size() > 4 ? openedFile.size() - 4 : 0;
  return openedFile.substr(0, keep) + "i.sta";
}

void writeMainComponents(const NDAnalysis& analysis, const std::string& path, bool replace) {
  std::error_code ec;
  if (!replace && std::filesystem::exists(path, ec))
    throw Error("The file \"" + path + "\" already exists.");
  analysis.mainComponents().writeObject(path);
}

}  // namespace statorium
