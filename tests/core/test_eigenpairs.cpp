// The eigen decomposition of symmetric matrices: the same pairs as Jacobi rotations on small
// matrices, in the same order and, where Jacobi's have a rule, with the same signs; the same
// pairs as Eigen's self-adjoint solver in one call; progress, Cancel and malformed input.

#include <gtest/gtest.h>

#include <Eigen/Eigenvalues>
#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>

#include "core/numeric/eigenpairs.h"
#include "core/numeric/jacobi.h"
#include "tests/core/errortext.h"
#include "tests/support/near.h"

namespace statorium {
namespace {

using test::errorText;
using Rows = std::vector<std::vector<double>>;

std::vector<double> flat(const Rows& rows) {
  std::vector<double> a;
  for (const auto& row : rows) a.insert(a.end(), row.begin(), row.end());
  return a;
}

// The correlation matrix of `observations` normal observations of n properties that share one
// factor: dense, with distinct eigenvalues.
Rows correlationMatrix(int n, int observations, unsigned seed) {
  std::mt19937 gen(seed);
  std::normal_distribution<double> z(0, 1);
  Rows x(n, std::vector<double>(observations));
  for (int l = 0; l < observations; ++l) {
    const double common = z(gen);
    for (int k = 0; k < n; ++k) x[k][l] = (k % 3) * common + z(gen);
  }
  for (auto& p : x) {
    const double mean = std::accumulate(p.begin(), p.end(), 0.0) / observations;
    double ss = 0;
    for (double& v : p) {
      v -= mean;
      ss += v * v;
    }
    for (double& v : p) v /= std::sqrt(ss);
  }
  Rows r(n, std::vector<double>(n));
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      r[i][j] = i == j ? 1 : std::inner_product(x[i].begin(), x[i].end(), x[j].begin(), 0.0);
  return r;
}

// Jacobi's pairs in the order the analysis used to give them: decreasing eigenvalue, equal ones
// in the order of the rotations' result.
EigenPairs jacobiPairs(const Rows& rows) {
  const int n = static_cast<int>(rows.size());
  JacobiMatrix a(n + 1, JacobiVector(n + 1, 0.0));
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) a[i + 1][j + 1] = rows[i][j];
  JacobiVector d;
  JacobiMatrix v, test;
  EigenPairs pairs;
  pairs.converged = JacobyEigenValuesAndVectors(a, n, d, v, test);
  std::vector<int> order(n);
  std::iota(order.begin(), order.end(), 1);
  std::stable_sort(order.begin(), order.end(), [&](int x, int y) { return d[x] > d[y]; });
  for (int j : order) {
    pairs.values.push_back(d[j]);
    pairs.vectors.emplace_back();
    for (int k = 1; k <= n; ++k) pairs.vectors.back().push_back(v[k][j]);
  }
  return pairs;
}

// Small matrices, each decomposed both ways. Where Jacobi's signs follow a rule (one rotation of
// at most 45 degrees for a 2 x 2 matrix, none for a diagonal one or an uncoupled property), the
// signs must agree too; elsewhere they are whatever the rotations left, and only the vectors'
// directions are compared.
TEST(EigenPairs, TheSamePairsAsJacobiRotations) {
  struct Case {
    const char* name;
    Rows rows;
    bool signsAsJacobi;
  };
  const Case cases[] = {
      {"2 x 2 worked case", {{2, 1}, {1, 2}}, true},
      {"perfect correlation", {{1, 1}, {1, 1}}, true},
      {"negative correlation", {{1, -0.6}, {-0.6, 1}}, true},
      {"unequal diagonal", {{1, 0.3}, {0.3, 4}}, true},
      {"diagonal", {{3, 0, 0}, {0, -1, 0}, {0, 0, 2}}, true},
      {"equal eigenvalues of a diagonal matrix", {{1, 0, 0}, {0, 2, 0}, {0, 0, 1}}, true},
      {"uncorrelated properties", {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, true},
      {"two uncoupled properties beside a pair",
       {{1, 0, 0.5, 0}, {0, 1, 0, 0}, {0.5, 0, 1, 0}, {0, 0, 0, 1}},
       true},
      {"dense 4 x 4", {{4, 1, -2, 2}, {1, 2, 0, 1}, {-2, 0, 3, -2}, {2, 1, -2, -1}}, false},
      {"correlations of 3", correlationMatrix(3, 30, 1), false},
      {"correlations of 5", correlationMatrix(5, 40, 2), false},
      {"correlations of 8", correlationMatrix(8, 25, 3), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int n = static_cast<int>(c.rows.size());
    const EigenPairs jacobi = jacobiPairs(c.rows);
    const EigenPairs pairs = symmetricEigenPairs(flat(c.rows), n);
    ASSERT_TRUE(jacobi.converged);
    ASSERT_TRUE(pairs.converged);
    ASSERT_EQ(pairs.values.size(), static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
      SCOPED_TRACE(i);
      EXPECT_NEAR_REL(pairs.values[i], jacobi.values[i], 1e-13);
      const std::vector<double>& u = pairs.vectors[i];
      const std::vector<double>& w = jacobi.vectors[i];
      const double dot = std::inner_product(u.begin(), u.end(), w.begin(), 0.0);
      if (c.signsAsJacobi) {
        EXPECT_GT(dot, 0);
      }
      const double sign = dot < 0 ? -1 : 1;
      for (int k = 0; k < n; ++k) EXPECT_NEAR_REL(u[k], sign * w[k], 1e-12);

      // Independently: A u = lambda u, and the leading component is positive.
      for (int k = 0; k < n; ++k) {
        const double au = std::inner_product(c.rows[k].begin(), c.rows[k].end(), u.begin(), 0.0);
        EXPECT_NEAR_REL(au, pairs.values[i] * u[k], 1e-13);
      }
      const auto leading = std::max_element(u.begin(), u.end(), [](double x, double y) {
        return std::fabs(x) < std::fabs(y) * (1 - 1e-9);
      });
      EXPECT_GT(*leading, 0);
    }
  }
}

// Run step by step with reports in between, the decomposition gives what the solver gives in
// one call, up to the rounding of the way the orthogonal matrix of the reduction is formed.
TEST(EigenPairs, WhatEigensSolverGivesInOneCall) {
  for (const int n : {2, 7, 60}) {
    SCOPED_TRACE(n);
    const Rows rows = correlationMatrix(n, 2 * n + 5, 10 + n);
    Eigen::MatrixXd a(n, n);
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) a(i, j) = rows[i][j];
    const Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd> solver(a);
    const EigenPairs pairs = symmetricEigenPairs(flat(rows), n, [](double) { return true; });
    for (int i = 0; i < n; ++i) {
      const int j = n - 1 - i;  // the solver's eigenvalues are increasing
      EXPECT_NEAR_REL(pairs.values[i], solver.eigenvalues()[j], 1e-13);
      const double sign = pairs.vectors[i][0] * solver.eigenvectors()(0, j) < 0 ? -1 : 1;
      for (int k = 0; k < n; ++k)
        EXPECT_NEAR_REL(pairs.vectors[i][k], sign * solver.eigenvectors()(k, j), 1e-12);
    }
  }
}

// The QR iterations, most of the work, report as they go; a stop at any report throws
// Cancelled.
TEST(EigenPairs, ReportsProgressAndStopsWhereverAsked) {
  const int n = 80;
  const std::vector<double> a = flat(correlationMatrix(n, 100, 4));
  std::vector<double> shares;
  const EigenPairs plain = symmetricEigenPairs(a, n);
  const EigenPairs watched = symmetricEigenPairs(a, n, [&](double done) {
    shares.push_back(done);
    return true;
  });
  EXPECT_EQ(watched.values, plain.values);
  EXPECT_EQ(watched.vectors, plain.vectors);
  ASSERT_GE(shares.size(), 20u);
  EXPECT_TRUE(std::is_sorted(shares.begin(), shares.end()));
  EXPECT_GE(shares.front(), 0.0);
  EXPECT_EQ(shares.back(), 1.0);
  EXPECT_GE(std::count_if(shares.begin(), shares.end(), [](double s) { return s > 0.3 && s < 1; }),
            10);

  for (size_t stop = 0; stop < shares.size(); ++stop) {
    size_t reports = 0;
    EXPECT_THROW(symmetricEigenPairs(a, n, [&](double) { return reports++ < stop; }), Cancelled)
        << stop;
    EXPECT_EQ(reports, stop + 1);
  }
}

// The reduction to tridiagonal form and the forming of its orthogonal matrix, a library call
// each that takes seconds at thousands of rows, report as they go too: shares that rise in small
// steps through them, and a stop at any of those reports throws at once.
TEST(EigenPairs, TheReductionReportsInSmallStepsAndStopsAtAnyReport) {
  const int n = 150;  // three blocks of reflections form the orthogonal matrix
  const std::vector<double> a = flat(correlationMatrix(n, 200, 6));
  const EigenPairs plain = symmetricEigenPairs(a, n);
  std::vector<double> shares;
  const EigenPairs watched = symmetricEigenPairs(a, n, [&](double done) {
    shares.push_back(done);
    return true;
  });
  EXPECT_EQ(watched.values, plain.values);
  EXPECT_EQ(watched.vectors, plain.vectors);
  EXPECT_TRUE(std::is_sorted(shares.begin(), shares.end()));
  std::vector<double> reduction;
  for (double s : shares)
    if (s <= 0.3) reduction.push_back(s);
  ASSERT_GE(reduction.size(), size_t{n / 2});
  EXPECT_LE(reduction.front(), 0.01);
  EXPECT_EQ(reduction.back(), 0.3);
  for (size_t i = 1; i < reduction.size(); ++i)
    EXPECT_LE(reduction[i] - reduction[i - 1], 0.1) << i;

  // Stopped at its k-th report, the decomposition asks nothing more and leaves its input alone.
  const std::vector<double> before = a;
  for (size_t stop : {size_t{0}, size_t{1}, reduction.size() / 2, reduction.size() - 2}) {
    size_t reports = 0;
    std::vector<double> seen;
    EXPECT_THROW(symmetricEigenPairs(a, n,
                                     [&](double done) {
                                       seen.push_back(done);
                                       return reports++ < stop;
                                     }),
                 Cancelled)
        << stop;
    EXPECT_EQ(reports, stop + 1);
    EXPECT_EQ(seen, std::vector<double>(shares.begin(), shares.begin() + stop + 1));
  }
  EXPECT_EQ(a, before);
}

TEST(EigenPairs, SmallAndMalformedInput) {
  const EigenPairs none = symmetricEigenPairs({}, 0);
  EXPECT_TRUE(none.values.empty());
  const EigenPairs one = symmetricEigenPairs({-2.5}, 1);
  EXPECT_EQ(one.values, std::vector<double>{-2.5});
  EXPECT_EQ(one.vectors, Rows{{1}});

  EXPECT_EQ(errorText([] { symmetricEigenPairs({1, 0, 0}, 2); }), "List index out of bounds (3)");
  EXPECT_EQ(errorText([] { symmetricEigenPairs({}, -1); }), "List index out of bounds (-1)");
  EXPECT_EQ(errorText([] { symmetricEigenPairs({1, NAN, NAN, 1}, 2); }), test::kInvalidOp);
}

}  // namespace
}  // namespace statorium
