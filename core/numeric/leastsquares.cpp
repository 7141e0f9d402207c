#include "core/numeric/leastsquares.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <functional>
#include <vector>

#include "core/base/errors.h"
#include "core/base/fpfault.h"
#include "core/base/parallel.h"

namespace statorium {

namespace {

// The blocks factored at the same time, merged one after the other in their order: a constant,
// so that the rounding does not depend on the number of cores.
constexpr int kWave = 2;

// Householder's QR decomposition of the column-major m x c matrix `a` in place: R in the upper
// triangle of its first min(m, c) rows, zeros below. Written out rather than taken from a
// library: for extended reals, which no vector unit takes, the plain loops run some three times
// faster than Eigen's blocked HouseholderQR, the same reflections in the same order.
//
// The loads and stores of extended reals bound the work, so each column is passed over once a
// step: while a step's reflection updates a column, the next step's dot product with it (and,
// for the next column, its length) is summed from the updated values. Every sum still runs over
// the rows in order from its first term, so the factor is the same to the last bit as that of a
// pass for each sum.
void householder(long double* a, int m, int c, const std::function<void(int)>& done = {}) {
  const int steps = std::min(m, c);
  // What the previous step summed for this one: the squared length of its column below the
  // diagonal, and the dot products of its reflection vector with the columns after it.
  bool haveNorm = false, haveDots = false;
  long double normSum = 0;
  std::vector<long double> dots(static_cast<size_t>(c)), next(static_cast<size_t>(c));
  for (int k = 0; k < steps; ++k) {
    if (done) done(k);
    long double* x = a + static_cast<size_t>(k) * m;
    long double norm = 0;
    if (haveNorm) {
      norm = normSum;
    } else {
      for (int i = k; i < m; ++i) norm += x[i] * x[i];
    }
    norm = std::sqrt(norm);
    if (norm == 0) {  // a column of zeros below the diagonal: nothing to reflect
      haveNorm = haveDots = false;
      continue;
    }
    // The reflection takes x to alpha e_k, alpha of the sign opposite to x_k so that v_k does not
    // cancel; H = I - beta v v' with beta = 2 / v'v = -1 / (alpha v_k).
    const long double alpha = x[k] > 0 ? -norm : norm;
    const long double vk = x[k] - alpha;
    x[k] = vk;
    const long double beta = -1 / (alpha * vk);
    if (!haveDots) {
      for (int j = k + 1; j < c; ++j) {
        const long double* y = a + static_cast<size_t>(j) * m;
        long double dot = 0;
        for (int i = k; i < m; ++i) dot += x[i] * y[i];
        dots[static_cast<size_t>(j)] = dot;
      }
    }
    haveNorm = haveDots = false;
    int j = k + 1;
    // The next step's column first: its update gives the next reflection vector.
    long double nextVk = 0;
    if (k + 1 < steps) {
      long double* y = a + static_cast<size_t>(j) * m;
      const long double dot = dots[static_cast<size_t>(j)] * beta;
      y[k] -= dot * x[k];
      long double sum = 0;
      for (int i = k + 1; i < m; ++i) {
        y[i] -= dot * x[i];
        sum += y[i] * y[i];
      }
      const long double nextNorm = std::sqrt(sum);
      haveNorm = true;
      normSum = sum;
      if (nextNorm != 0) {
        const long double nextAlpha = y[k + 1] > 0 ? -nextNorm : nextNorm;
        nextVk = y[k + 1] - nextAlpha;
        haveDots = true;
      }
      ++j;
    }
    const long double* v = a + static_cast<size_t>(k + 1) * m;  // the next vector, from row k + 2
    for (; j < c; ++j) {
      long double* y = a + static_cast<size_t>(j) * m;
      const long double dot = dots[static_cast<size_t>(j)] * beta;
      if (!haveDots) {
        for (int i = k; i < m; ++i) y[i] -= dot * x[i];
        continue;
      }
      y[k] -= dot * x[k];
      // The next dot product: its first term with the next vector's v_k, then rows k + 2 on.
      y[k + 1] -= dot * x[k + 1];
      long double nextDot = 0;
      nextDot += nextVk * y[k + 1];
      for (int i = k + 2; i < m; ++i) {
        y[i] -= dot * x[i];
        nextDot += v[i] * y[i];
      }
      next[static_cast<size_t>(j)] = nextDot;
    }
    if (haveDots) dots.swap(next);
    x[k] = alpha;
    for (int i = k + 1; i < m; ++i) x[i] = 0;
  }
}

// The triangular factor of a stack of rows: `rows` x c, column-major, factored in place; its
// first min(rows, c) rows are appended to `out` (row-major, c entries each).
void factorRows(std::vector<long double>& a, int rows, int c, std::vector<long double>& out,
                const std::function<void(int)>& done = {}) {
  householder(a.data(), rows, c, done);
  const int kept = std::min(rows, c);
  for (int i = 0; i < kept; ++i)
    for (int j = 0; j < c; ++j) out.push_back(a[static_cast<size_t>(j) * rows + i]);
}

}  // namespace

std::vector<long double> triangularFactor(const std::vector<const long double*>& columns, int N,
                                          const Progress& progress) {
  const int c = static_cast<int>(columns.size());
  // Blocks of many more rows than columns, so that merging a wave's factors (3 c^3 products)
  // costs little beside factoring its blocks (2 rows c^2 each).
  const int block = std::max(2048, 2 * c);
  const int blocks = (N + block - 1) / block;
  // The blocks' factors do not depend on one another, only their merging runs in order: the
  // blocks of a group are factored on the cores taking them from a queue, so that no core waits
  // at the end of every wave, and merged afterwards wave by wave. A group holds whole waves and
  // about kGroupEntries entries of factors at most (a few waves where the columns are many).
  constexpr long long kGroupEntries = 1LL << 21;
  const long long fit = kGroupEntries / (static_cast<long long>(c) * c);
  const int group = static_cast<int>(
      std::clamp<long long>(fit - fit % kWave, kWave, std::max(kWave, blocks + blocks % kWave)));
  std::vector<long double> R;  // row-major, R.size() / c rows
  std::vector<std::vector<long double>> factors(static_cast<size_t>(group));
  FpScope fp;
  for (int start = 0; start < blocks; start += group) {
    reportProgress(progress, static_cast<double>(start) / std::max(1, blocks));
    const int count = std::min(group, blocks - start);
    // A block's factor: 2 c^2 steps a row (see core/base/parallel.h).
    const int parts = partsFor(ParallelSite::TriangularFactor,
                               2.0L * count * block * static_cast<long double>(c) * c, count);
    std::atomic<int> next{parts}, finished{0};
    runParts(parts, [&](const Part& part) {
      std::vector<long double> a;  // the block's rows, column-major; one buffer for all of them
      for (int b = part.index; b < count; b = next++) {
        if (part.stopped()) return;
        const int begin = (start + b) * block, end = std::min(N, begin + block);
        const int rows = end - begin;
        a.resize(static_cast<size_t>(rows) * c);
        for (int j = 0; j < c; ++j)
          std::copy(columns[j] + begin, columns[j] + end,
                    a.begin() + static_cast<std::ptrdiff_t>(j) * rows);
        // The calling thread reports the blocks all parts finished and each column of its own.
        std::function<void(int)> done;
        if (part.reports() && progress)
          done = [&](int k) {
            reportProgress(progress,
                           (start + finished.load() + static_cast<double>(k) / c) / blocks);
          };
        std::vector<long double>& factor = factors[static_cast<size_t>(b)];
        factor.clear();
        factorRows(a, rows, c, factor, done);
        ++finished;
      }
    });
    // Wave by wave: the factor so far and the wave's factors stacked, in their order, and
    // factored again.
    for (int first = 0; first < count; first += kWave) {
      const int last = std::min(count, first + kWave);
      size_t stacked = R.size();
      for (int b = first; b < last; ++b) stacked += factors[static_cast<size_t>(b)].size();
      const int rows = static_cast<int>(stacked / c);
      std::vector<long double> a(stacked);
      int row = 0;
      for (size_t i = 0; i < R.size() / c; ++i, ++row)
        for (int j = 0; j < c; ++j) a[static_cast<size_t>(j) * rows + row] = R[i * c + j];
      for (int b = first; b < last; ++b) {
        const std::vector<long double>& f = factors[static_cast<size_t>(b)];
        for (size_t i = 0; i < f.size() / c; ++i, ++row)
          for (int j = 0; j < c; ++j) a[static_cast<size_t>(j) * rows + row] = f[i * c + j];
      }
      R.clear();
      factorRows(a, rows, c, R);
    }
  }
  reportProgress(progress, 1);
  std::vector<long double> out(static_cast<size_t>(c) * c, 0.0L);
  std::copy(R.begin(), R.end(), out.begin());
  fp.check(out);
  for (long double v : out)
    if (!std::isfinite(v)) throw FloatError(FloatError::Kind::Overflow);
  return out;
}

std::vector<long double> solveTriangular(const std::vector<long double>& R, int c, int q, int rhs,
                                         const std::vector<long double>& norms,
                                         long double relative) {
  const auto at = [&](int i, int j) { return R[static_cast<size_t>(i) * c + j]; };
  for (int j = 0; j < q; ++j)
    if (!(std::fabs(at(j, j)) > relative * norms[static_cast<size_t>(j)]))
      throw FloatError(FloatError::Kind::DivideByZero);
  FpScope fp;
  std::vector<long double> a(static_cast<size_t>(q));
  for (int i = q - 1; i >= 0; --i) {
    long double s = at(i, rhs);
    for (int j = i + 1; j < q; ++j) s -= at(i, j) * a[static_cast<size_t>(j)];
    a[static_cast<size_t>(i)] = s / at(i, i);
  }
  fp.check(a);
  return a;
}

void refineLeastSquares(const std::vector<const long double*>& columns, int N,
                        const std::vector<long double>& R, std::vector<long double>& a) {
  const int c = static_cast<int>(columns.size()), q = c - 1;
  const auto at = [&](int i, int j) { return R[static_cast<size_t>(i) * c + j]; };
  FpScope fp;
  std::vector<long double> g(static_cast<size_t>(q), 0.0L);
  // Chunks of observations: first the residuals of the chunk, the observations shared between
  // the cores (each residual the subtractions in the order of j, four observations side by
  // side), then each g_j summed over the chunk in order, the g_j shared between the cores. Every
  // sum runs as one pass over the observations would run it, whatever the number of parts.
  constexpr int kChunk = 1 << 20;
  std::vector<long double> r(static_cast<size_t>(std::min(N, kChunk)));
  for (int start = 0; start < N; start += kChunk) {
    const int length = std::min(kChunk, N - start);
    // A residual and a product are q steps each (see core/base/parallel.h).
    const long double steps = static_cast<long double>(length) * q;
    const int residualParts = partsFor(ParallelSite::FittedValues, steps);
    runParts(residualParts, [&](const Part& part) {
      const int first = static_cast<int>(part.begin(static_cast<size_t>(length)));
      const int end = static_cast<int>(part.end(static_cast<size_t>(length)));
      int t = first;
      for (; t + 4 <= end; t += 4) {
        const long double* y = columns[q] + start + t;
        long double r0 = y[0], r1 = y[1], r2 = y[2], r3 = y[3];
        for (int j = 0; j < q; ++j) {
          const long double aj = a[static_cast<size_t>(j)];
          const long double* x = columns[j] + start + t;
          r0 -= aj * x[0];
          r1 -= aj * x[1];
          r2 -= aj * x[2];
          r3 -= aj * x[3];
        }
        r[t] = r0;
        r[t + 1] = r1;
        r[t + 2] = r2;
        r[t + 3] = r3;
      }
      for (; t < end; ++t) {
        long double rt = columns[q][start + t];
        for (int j = 0; j < q; ++j) rt -= a[static_cast<size_t>(j)] * columns[j][start + t];
        r[t] = rt;
      }
      fpBarrier(r);
    });
    const int sumParts = partsFor(ParallelSite::FittedValues, steps, q);
    runParts(sumParts, [&](const Part& part) {
      for (int j = part.index; j < q; j += sumParts) {
        const long double* x = columns[j] + start;
        long double gj = g[static_cast<size_t>(j)];
        for (int u = 0; u < length; ++u) gj += x[u] * r[u];
        g[static_cast<size_t>(j)] = gj;
      }
      fpBarrier(g);
    });
  }
  // R'z = g forward, then R d = z back.
  for (int i = 0; i < q; ++i) {
    long double s = g[static_cast<size_t>(i)];
    for (int k = 0; k < i; ++k) s -= at(k, i) * g[static_cast<size_t>(k)];
    g[static_cast<size_t>(i)] = s / at(i, i);
  }
  for (int i = q - 1; i >= 0; --i) {
    long double s = g[static_cast<size_t>(i)];
    for (int k = i + 1; k < q; ++k) s -= at(i, k) * g[static_cast<size_t>(k)];
    g[static_cast<size_t>(i)] = s / at(i, i);
  }
  fp.check(g);
  for (int i = 0; i < q; ++i) a[static_cast<size_t>(i)] += g[static_cast<size_t>(i)];
}

std::vector<long double> triangularInverse(const std::vector<long double>& R, int c, int q) {
  const auto at = [&](int i, int j) { return R[static_cast<size_t>(i) * c + j]; };
  std::vector<long double> inv(static_cast<size_t>(q) * q, 0.0L);
  FpScope fp;
  // Column by column: R inv_j = e_j, back substitution from the diagonal up.
  for (int j = 0; j < q; ++j) {
    inv[static_cast<size_t>(j) * q + j] = 1 / at(j, j);
    for (int i = j - 1; i >= 0; --i) {
      long double s = 0;
      for (int k = i + 1; k <= j; ++k) s -= at(i, k) * inv[static_cast<size_t>(k) * q + j];
      inv[static_cast<size_t>(i) * q + j] = s / at(i, i);
    }
  }
  fp.check(inv);
  return inv;
}

}  // namespace statorium
