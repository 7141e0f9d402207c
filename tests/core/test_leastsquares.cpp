// Least squares by Householder's reflections: the factor of many rows taken in blocks and waves,
// the residual it carries, the solution, its refinement, and linearly dependent columns.

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "core/numeric/leastsquares.h"
#include "tests/core/errortext.h"
#include "tests/support/near.h"

namespace statorium {
namespace {

using Column = std::vector<long double>;

std::vector<const long double*> pointers(const std::vector<Column>& columns) {
  std::vector<const long double*> out;
  for (const Column& c : columns) out.push_back(c.data());
  return out;
}

// 10,000 rows (five blocks, three waves) of four columns: R'R is X'X, whatever blocks the rows
// were factored in.
TEST(LeastSquares, FactorOfManyRowsIsTheFactorOfAll) {
  constexpr int kN = 10000, kC = 4;
  std::mt19937_64 gen(3);
  std::normal_distribution<double> z;
  std::vector<Column> columns(kC, Column(kN));
  for (int l = 0; l < kN; ++l)
    for (int j = 0; j < kC; ++j) columns[j][l] = (j + 1) * z(gen) + (j == 0 ? 0 : columns[0][l]);
  const std::vector<long double> R = triangularFactor(pointers(columns), kN);
  ASSERT_EQ(R.size(), static_cast<size_t>(kC * kC));
  for (int i = 0; i < kC; ++i)
    for (int j = 0; j < kC; ++j) {
      long double gram = 0, product = 0;
      for (int l = 0; l < kN; ++l) gram += columns[i][l] * columns[j][l];
      for (int k = 0; k < kC; ++k) product += R[k * kC + i] * R[k * kC + j];
      EXPECT_NEAR_REL(product, gram, 1e-15L) << i << "," << j;
      if (j < i) EXPECT_EQ(R[i * kC + j], 0) << i << "," << j;
    }
}

// Columns 1, i, i^2 and y = 4 + i + e, e made of third differences and so orthogonal to all
// three: the solution is (4, 1, 0) and the last diagonal entry of the factor is the length of e.
TEST(LeastSquares, SolutionAndResidual) {
  const long double e[12] = {-5, 15, -15, 5, 0, 0, -7, 21, -21, 7, 0, 0};
  std::vector<Column> columns(4);
  for (int i = 0; i < 12; ++i) {
    columns[0].push_back(1);
    columns[1].push_back(i);
    columns[2].push_back(i * i);
    columns[3].push_back(4 + i + e[i]);
  }
  const std::vector<long double> R = triangularFactor(pointers(columns), 12);
  EXPECT_NEAR_REL(std::fabs(R[15]), std::sqrt(1480.0L), 1e-17L);
  const std::vector<long double> norms = {std::sqrt(12.0L), std::sqrt(506.0L), std::sqrt(39974.0L)};
  std::vector<long double> a = solveTriangular(R, 4, 3, 3, norms, 1e-9L);
  refineLeastSquares(pointers(columns), 12, R, a);
  EXPECT_NEAR_ABS(a[0], 4, 1e-16L);
  EXPECT_NEAR_ABS(a[1], 1, 1e-17L);
  EXPECT_NEAR_ABS(a[2], 0, 1e-18L);
  // The inverse of the leading block: R times it is the unit matrix.
  const std::vector<long double> inverse = triangularInverse(R, 4, 3);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      long double unit = 0;
      for (int k = 0; k < 3; ++k) unit += R[i * 4 + k] * inverse[k * 3 + j];
      EXPECT_NEAR_ABS(unit, i == j ? 1 : 0, 1e-17L) << i << "," << j;
    }
}

// One step of refinement from a start far off the solution lands on it: the step solves the
// correction exactly up to rounding, whatever number of observations (within blocks of them and
// beyond, groups of four and what is left over).
TEST(LeastSquares, RefinementFromAFarStartReachesTheSolution) {
  for (const int n : {5, 7, 256, 1031}) {
    SCOPED_TRACE(n);
    std::vector<Column> columns(4, Column(static_cast<size_t>(n)));
    for (int i = 0; i < n; ++i) {
      const long double x = static_cast<long double>(i) / n;
      columns[0][i] = 1;
      columns[1][i] = x;
      columns[2][i] = std::sin(7.0L * i);
      columns[3][i] = 2 + 3 * x - columns[2][i] + 0.01L * std::cos(3.0L * i * i);
    }
    const std::vector<long double> R = triangularFactor(pointers(columns), n);
    const std::vector<long double> norms(3, 1.0L);
    const std::vector<long double> solution = solveTriangular(R, 4, 3, 3, norms, 1e-12L);
    std::vector<long double> a = {solution[0] + 0.5L, solution[1] - 2, solution[2] + 0.25L};
    refineLeastSquares(pointers(columns), n, R, a);
    for (int j = 0; j < 3; ++j) EXPECT_NEAR_ABS(a[j], solution[j], 1e-14L) << j;
  }
}

// A column that is the sum of two others leaves a diagonal entry of rounding noise: the solution
// fails as a division by zero.
TEST(LeastSquares, DependentColumns) {
  std::vector<Column> columns(4);
  for (int i = 0; i < 20; ++i) {
    columns[0].push_back(1 + i % 3);
    columns[1].push_back(i * 0.5L);
    columns[2].push_back(columns[0].back() + columns[1].back());
    columns[3].push_back(i % 7);
  }
  const std::vector<long double> R = triangularFactor(pointers(columns), 20);
  std::vector<long double> norms(3);
  for (int j = 0; j < 3; ++j) {
    for (long double v : columns[j]) norms[j] += v * v;
    norms[j] = std::sqrt(norms[j]);
  }
  EXPECT_EQ(test::errorText([&] { solveTriangular(R, 4, 3, 3, norms, 1e-9L); }), test::kDivByZero);
  EXPECT_EQ(test::errorText([&] { solveTriangular(R, 4, 2, 3, norms, 1e-9L); }), "<no error>");
}

}  // namespace
}  // namespace statorium
