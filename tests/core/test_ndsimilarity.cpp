// The multi-dimensional similarity check: a statobject against itself, one property against the
// one-dimensional formulas, a shifted copy against the closed forms of the two mean statistics,
// the degrees of freedom of three statobjects, the reading of the checked files and unsound
// selections.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "core/base/numtext.h"
#include "core/numeric/quantiles.h"
#include "core/stats/ndsimilarity.h"
#include "tests/core/errortext.h"
#include "tests/core/stafiles.h"
#include "tests/support/near.h"
#include "tests/support/samples.h"
#include "tests/support/tempdir.h"

namespace statorium {
namespace {

using test::errorText;
using test::kDivByZero;
using test::objectOf;
using Lines = std::vector<std::string>;
using Values = std::vector<long double>;

NSimilarityResults check(const std::vector<TStatsObject>& objects) {
  NSimilarityResults r;
  NSimilarityCheck(objects, r);
  return r;
}

std::string num(long double v) {
  return formatFixed(v, 3);
}

// The critical values of k statobjects of two properties with one covariance matrix S and n
// observations each, which make every W^-1 W_i = I / k: Box's c1 = (k / (n - 1) - 1 / (kn - k))
// 13 / (18 (k - 1)); James' B_i = (1 - 1/k) I, so A = 1 + k (2 (1 - 1/k))^2 / (n - 1) / (2 f)
// and B = k 4 (1 - 1/k)^2 / (n - 1) / (f (f + 2)) with f = 2 (k - 1); for the first two, F of 2
// and m = 2n - 3 degrees of freedom has the quantile (m / 2) (20^(2/m) - 1), so the critical V3
// is (2n - 2.5) (2 / m) ln 20.
struct Critical {
  long double covariances, means, normal;
};
Critical criticalOfEqualTwins(int k, long double n) {
  const long double f = 2 * (k - 1), h = 1 - 1.0L / k;
  const long double c1 = (k / (n - 1) - 1 / (k * n - k)) * 13 / (18 * (k - 1));
  const long double A = 1 + k * (2 * h) * (2 * h) / (n - 1) / (2 * f);
  const long double B = k * 4 * h * h / (n - 1) / (f * (f + 2));
  const long double c = XX(0.05L, static_cast<int32_t>(f));
  const long double m = 2 * n - 3;
  return {XX(0.05L, 3 * (k - 1)) / (1 - c1), c * (A + B * c),
          (2 * n - 2.5L) * (2 / m) * std::log(20.0L)};
}

// Two properties of twelve observations, correlated but not linearly dependent.
const TStatsObject kPair =
    objectOf({{3, 5, 2, 8, 7, 4, 6, 9, 1, 5, 6, 3}, {1, 4, 2, 6, 5, 5, 3, 8, 2, 3, 7, 1}});

TEST(NSimilarity, TheSameStatobjectTwice) {
  const NSimilarityResults r = check({kPair, kPair});
  const Critical x = criticalOfEqualTwins(2, 12);
  EXPECT_EQ(
      r.textResults,
      (Lines{"V = 0.000", "X^2(0.05,3) = " + num(x.covariances), "-----------------------------",
             "Accepted. DC1 = DC2 = ... = DC2", "", "V = 0.000", "X^2(0.05,2) = " + num(x.means),
             "-----------------------------", "Accepted. E1 = E2 = ... = E2", ""}));
  EXPECT_EQ(r.normalResults, (Lines{"V = 0.000", "X^2(0.05,2) = " + num(x.normal),
                                    "-----------------------------", "Accepted. E1 = E2"}));
  // Worked by hand: 7.8147 / (1 - 39/396), 5.9915 (1 + 1/22 + 5.9915 / 44) and 21.5 (2/21)
  // ln 20, each above the limiting chi-square quantile.
  EXPECT_EQ(r.textResults[1], "X^2(0.05,3) = 8.668");
  EXPECT_EQ(r.textResults[6], "X^2(0.05,2) = 7.080");
  EXPECT_EQ(r.normalResults[1], "X^2(0.05,2) = 6.134");
  EXPECT_EQ(textResultsHint(r), "V = 0.000, p = 1.0000\nV = 0.000, p = 1.0000");
  EXPECT_EQ(normalResultsHint(r), "V = 0.000, p = 1.0000");
}

// One property each: V1 = (n1 - 1) ln(s^2 / s1^2) + (n2 - 1) ln(s^2 / s2^2) with the pooled
// variance s^2, its critical value X^2(0.05, 1) / (1 - c) with Bartlett's c = (1 / (n1 - 1) +
// 1 / (n2 - 1) - 1 / (N - 2)) / 3; the mean of the means weighted by n_i / s_i^2, whose
// critical value is Welch and James' c (A + B c) with h_i = 1 - (n_i / s_i^2) / sum,
// A = 1 + sum h_i^2 / (n_i - 1) / 2 and B = sum h_i^2 / (n_i - 1) / 2; the last block compares
// the within-sample variance with the variance about the common mean, exactly Student's t of
// N - 2 degrees of freedom: V3 = (N - 2.5) ln(1 + t^2 / (N - 2)).
TEST(NSimilarity, OnePropertyEach) {
  const Values a = {4, 7, 5, 9, 6, 8, 5}, b = {12, 9, 15, 11, 14, 10, 13, 16, 12};
  auto moments = [](const Values& v, long double& mean, long double& scatter) {
    mean = 0;
    for (long double x : v) mean += x;
    mean /= v.size();
    scatter = 0;
    for (long double x : v) scatter += (x - mean) * (x - mean);
  };
  long double ma, sa, mb, sb;
  moments(a, ma, sa);
  moments(b, mb, sb);
  const long double na = a.size(), nb = b.size(), N = na + nb;
  const long double va = sa / (na - 1), vb = sb / (nb - 1), pooled = (sa + sb) / (N - 2);
  const long double V1 = (na - 1) * std::log(pooled / va) + (nb - 1) * std::log(pooled / vb);
  const long double common = (na * ma / va + nb * mb / vb) / (na / va + nb / vb);
  const long double V2 =
      na * (ma - common) * (ma - common) / va + nb * (mb - common) * (mb - common) / vb;
  const long double total = (sa + sb + na * nb / N * (ma - mb) * (ma - mb)) / (N - 2);
  const long double V3 = -(N - 2.5L) * std::log(pooled / total);
  const long double c = (1 / (na - 1) + 1 / (nb - 1) - 1 / (N - 2)) / 3;
  const long double X1 = XX(0.05L, 1) / (1 - c);
  const long double ha = 1 - (na / va) / (na / va + nb / vb),
                    hb = 1 - (nb / vb) / (na / va + nb / vb);
  const long double AB = (ha * ha / (na - 1) + hb * hb / (nb - 1)) / 2;
  const long double X2 = XX(0.05L, 1) * (1 + AB + AB * XX(0.05L, 1));
  const long double t = studentT(0.025L, N - 2);
  const long double X3 = (N - 2.5L) * std::log(1 + t * t / (N - 2));

  const NSimilarityResults r = check({objectOf({a}), objectOf({b})});
  ASSERT_EQ(r.textResults.size(), 10u);
  EXPECT_EQ(r.textResults[0], "V = " + num(V1));
  EXPECT_EQ(r.textResults[1], "X^2(0.05,1) = " + num(X1));
  EXPECT_EQ(r.textResults[3],
            V1 > X1 ? "Rejected. There is some Di != Dj." : "Accepted. DC1 = DC2 = ... = DC2");
  EXPECT_EQ(r.textResults[5], "V = " + num(V2));
  EXPECT_EQ(r.textResults[6], "X^2(0.05,1) = " + num(X2));
  EXPECT_EQ(r.textResults[8], "Rejected. There is some Ei != Ej.");
  EXPECT_EQ(r.normalResults[0], "V = " + num(V3));
  EXPECT_EQ(r.normalResults[1], "X^2(0.05,1) = " + num(X3));
  EXPECT_EQ(r.normalResults[3], "Rejected. There is some E1 != E2.");
  // The pooled t of the two means, the textbook two-sample t-test.
  const long double tValue = (mb - ma) / std::sqrt(pooled * (1 / na + 1 / nb));
  EXPECT_NEAR_ABS(r.pNormal, studentTwoSided(tValue, N - 2), 1e-15L);
}

// A copy shifted by d has the same covariance matrix S, so the covariances are equal, the
// weighted mean of the means is their middle, V2 = n/2 d' S^-1 d, and by the determinant of a
// matrix plus one of rank one V3 = (2n - 2.5) ln(1 + n/2 / (2n - 2) d' S^-1 d). James' V2 is
// c (A + B c) for the chi-square value c of p = e^(-c/2), A = 1 + 1/22, B = 1/44; Hotelling's
// F = (n/2 / (2n - 2) d' S^-1 d) (2n - 3) / 2 of 2 and 21 degrees of freedom has
// p = (1 + 2F / 21)^(-21/2).
TEST(NSimilarity, AShiftedCopy) {
  const long double dx = 1.5L, dy = -0.5L;
  Values x = kPair.Prop(0).data(), y = kPair.Prop(1).data();
  for (long double& v : x) v += dx;
  for (long double& v : y) v += dy;
  const TStatsObject shifted = objectOf({x, y});

  const long double n = 12;
  long double mx = 0, my = 0;
  for (int l = 0; l < 12; ++l) {
    mx += kPair.Prop(0).getAt(l) / n;
    my += kPair.Prop(1).getAt(l) / n;
  }
  long double sxx = 0, sxy = 0, syy = 0;
  for (int l = 0; l < 12; ++l) {
    const long double u = kPair.Prop(0).getAt(l) - mx, v = kPair.Prop(1).getAt(l) - my;
    sxx += u * u / (n - 1);
    sxy += u * v / (n - 1);
    syy += v * v / (n - 1);
  }
  const long double q =
      (syy * dx * dx - 2 * sxy * dx * dy + sxx * dy * dy) / (sxx * syy - sxy * sxy);

  const NSimilarityResults r = check({kPair, shifted});
  EXPECT_EQ(r.textResults[0], "V = 0.000");
  EXPECT_EQ(r.textResults[3], "Accepted. DC1 = DC2 = ... = DC2");
  EXPECT_EQ(r.textResults[5], "V = " + num(n / 2 * q));
  EXPECT_EQ(r.textResults[8], "Rejected. There is some Ei != Ej.");
  EXPECT_EQ(r.normalResults[0],
            "V = " + num((2 * n - 2.5L) * std::log(1 + n / 2 / (2 * n - 2) * q)));
  EXPECT_EQ(r.normalResults[3], "Rejected. There is some E1 != E2.");
  const long double V2 = n / 2 * q;
  const long double V3 = (2 * n - 2.5L) * std::log(1 + n / 2 / (2 * n - 2) * q);
  const long double A = 1 + 1.0L / 22, B = 1.0L / 44;
  const long double c = (-A + std::sqrt(A * A + 4 * B * V2)) / (2 * B);
  const long double pMeans = std::exp(-c / 2);
  const long double pNormal = std::pow(1 + n / 2 / (2 * n - 2) * q, -10.5L);
  EXPECT_NEAR_ABS(r.pMeans, pMeans, 1e-15L);
  EXPECT_NEAR_ABS(r.pNormal, pNormal, 1e-15L);
  EXPECT_EQ(textResultsHint(r),
            "V = 0.000, p = 1.0000\nV = " + num(V2) + ", " + pValueText(pMeans));
  EXPECT_EQ(normalResultsHint(r), "V = " + num(V3) + ", " + pValueText(pNormal));
}

// Three statobjects of two properties: 2 * 3 * 2 / 2 = 6 and 2 * 2 = 4 degrees of freedom; the
// last block compares the first two only, which are the same.
TEST(NSimilarity, ThreeStatobjects) {
  Values x = kPair.Prop(0).data();
  for (long double& v : x) v += 4;
  const NSimilarityResults r = check({kPair, kPair, objectOf({x, kPair.Prop(1).data()})});
  const Critical three = criticalOfEqualTwins(3, 12), two = criticalOfEqualTwins(2, 12);
  EXPECT_EQ(r.textResults[1], "X^2(0.05,6) = " + num(three.covariances));
  EXPECT_EQ(r.textResults[3], "Accepted. DC1 = DC2 = ... = DC3");
  EXPECT_EQ(r.textResults[6], "X^2(0.05,4) = " + num(three.means));
  EXPECT_EQ(r.textResults[8], "Rejected. There is some Ei != Ej.");
  EXPECT_EQ(r.normalResults, (Lines{"V = 0.000", "X^2(0.05,2) = " + num(two.normal),
                                    "-----------------------------", "Accepted. E1 = E2"}));
}

TEST(NSimilarity, FewerThanTwoStatobjects) {
  const Lines need = {"You need to have two series selected at least."};
  for (const std::vector<TStatsObject>& objects :
       {std::vector<TStatsObject>{}, std::vector<TStatsObject>{kPair}}) {
    const NSimilarityResults r = check(objects);
    EXPECT_EQ(r.textResults, need);
    EXPECT_EQ(r.normalResults, need);
    EXPECT_EQ(textResultsHint(r), "");
    EXPECT_EQ(normalResultsHint(r), "");
  }
}

// Statobject files in any letter case and CSV tables are read, the tables with their complete
// rows; anything else fails by name, and the window's reader says why it left a file out.
TEST(NSimilarity, ReadingTheCheckedFiles) {
  const test::TempDir dir;
  const std::string good = test::writeStaFile(dir, "good.sta", {{1, 2, 3}, {3, 1, 2}});
  const std::string upper = test::writeStaFile(dir, "upper.STA", {{1, 2, 3}});
  const std::string table = dir.write("table.csv", "x,y\n1,3\n2,NA\n3,2\n");
  EXPECT_EQ(loadNCheckObject(good).Prop(1).data(), (Values{3, 1, 2}));
  EXPECT_EQ(loadNCheckObject(upper).Prop(0).data(), (Values{1, 2, 3}));
  ReadNotes notes;
  const TStatsObject complete = loadNCheckObject(table, {}, &notes);
  EXPECT_EQ(complete.Prop(0).data(), (Values{1, 3}));
  EXPECT_EQ(complete.Prop(1).data(), (Values{3, 2}));
  EXPECT_EQ(notes, (ReadNotes{"Left out 1 row of \"" + table + "\" with missing values."}));

  const struct {
    std::string file, failure;
  } failures[] = {
      {dir.write("series.txt", "1\n2\n3\n"), "\" is not a statobject file."},
      {dir.write("damaged.sta", std::string("\x02\x00\x00\x00x", 5)),
       "\". The file is truncated or damaged."},
      {dir.file("missing.sta"), "\". No such file or directory"},
  };
  for (const auto& f : failures) {
    std::string failure;
    EXPECT_FALSE(readNCheckObject(f.file, {}, nullptr, &failure).has_value()) << f.file;
    EXPECT_TRUE(failure.find(f.file) != std::string::npos) << failure;
    EXPECT_TRUE(failure.ends_with(f.failure)) << failure;
  }
}

// Statobjects of many properties spend minutes in products, determinants and inverses of their
// covariance matrices: the check reports all along, the same results watched or not, and a stop
// at any of its reports ends it there.
TEST(NSimilarity, ManyPropertiesReportAllAlongAndStopAtAnyReport) {
  std::mt19937_64 gen(12);
  std::normal_distribution<double> z(0, 1);
  std::vector<TStatsObject> objects;
  for (int o = 0; o < 2; ++o) {
    std::vector<Values> props(40, Values(90));
    for (int l = 0; l < 90; ++l) {
      const double common = z(gen);
      for (auto& p : props) p[l] = common + z(gen);
    }
    objects.push_back(objectOf(props));
  }
  const NSimilarityResults plain = check(objects);
  std::vector<double> shares;
  NSimilarityResults watched;
  NSimilarityCheck(objects, watched, {}, [&](double done) {
    shares.push_back(done);
    return true;
  });
  EXPECT_EQ(watched.textResults, plain.textResults);
  EXPECT_EQ(watched.normalResults, plain.normalResults);
  ASSERT_GE(shares.size(), 50u);
  EXPECT_TRUE(std::is_sorted(shares.begin(), shares.end()));
  double widest = shares.front();
  for (size_t i = 1; i < shares.size(); ++i) widest = std::max(widest, shares[i] - shares[i - 1]);
  EXPECT_LT(widest, 0.05);
  for (const size_t stop : {size_t{0}, shares.size() / 3, shares.size() - 1}) {
    size_t reports = 0;
    NSimilarityResults stopped;
    EXPECT_THROW(NSimilarityCheck(objects, stopped, {}, [&](double) { return reports++ < stop; }),
                 Cancelled)
        << stop;
    EXPECT_EQ(reports, stop + 1);
  }
}

TEST(NSimilarity, UnsoundSelections) {
  const TStatsObject three = objectOf({{1, 2, 3, 4, 5}, {2, 1, 4, 3, 5}, {0, 1, 0, 1, 1}});
  EXPECT_EQ(errorText([&] {
              check({kPair, three, kPair});
            }),
            "The statobjects have different numbers of properties: #1 has 2, #2 has 3, #3 has 2.");
  EXPECT_EQ(errorText([] {
              check({TStatsObject(), TStatsObject()});
            }),
            "The statobjects have no properties.");
  EXPECT_EQ(errorText([&] {
              check({kPair, objectOf({{1, 2, 3}, {1, 2}})});
            }),
            "Statobject 2: The properties have different numbers of values: #1 has 3, #2 has 2.");
  EXPECT_EQ(errorText([&] {
              check({kPair, objectOf({{1, 2}, {2, 1}})});
            }),
            "Statobject 2 has 2 observations of 2 properties: its covariance matrix is singular.");
  EXPECT_EQ(errorText([&] {
              check({kPair, objectOf({{1, 2, 3, 4}, {5, 5, 5, 5}})});
            }),
            "Statobject 2: The values of property #2 are all equal: it has no spread to "
            "correlate or standardize.");
  // A property that is the sum of the others: no inverse. Nothing is written before the
  // failure.
  NSimilarityResults r;
  const TStatsObject sum = objectOf({{1, 4, 2, 8, 5}, {3, 1, 4, 1, 5}, {4, 5, 6, 9, 10}});
  EXPECT_EQ(errorText([&] { NSimilarityCheck({sum, three}, r); }), kDivByZero);
  EXPECT_TRUE(r.textResults.empty());
}

}  // namespace
}  // namespace statorium
