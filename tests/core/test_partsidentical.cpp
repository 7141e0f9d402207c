// Every place that splits its work gives the same results to the last bit however many parts
// ran: the parts are forced to 1, 2, 3 and 8 whatever the size of the work, and each result is
// compared byte for byte with the one of a single part.

#include <gtest/gtest.h>

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "core/base/errors.h"
#include "core/base/parallel.h"
#include "core/base/randomsource.h"
#include "core/io/datatable.h"
#include "core/model/exponentlaw.h"
#include "core/model/statsobject.h"
#include "core/model/values.h"
#include "core/model/variants.h"
#include "core/numeric/extendedsort.h"
#include "core/numeric/matrix.h"
#include "core/session/samplegrid.h"
#include "core/session/series.h"
#include "core/stats/dependence.h"
#include "core/stats/fitcriteria.h"
#include "core/stats/ndanalysis.h"
#include "core/stats/objectmeasures.h"
#include "tests/support/samples.h"
#include "tests/support/tempdir.h"

namespace statorium {
namespace {

// The ten bytes of each extended real, padding left out: equal texts are equal to the last bit.
void appendBits(std::string& out, long double v) {
  char bytes[sizeof(long double)];
  std::memcpy(bytes, &v, sizeof v);
  out.append(bytes, 10);
}

std::string bitsOf(const std::vector<long double>& values) {
  std::string out;
  for (long double v : values) appendBits(out, v);
  return out;
}

std::string bitsOf(const std::vector<double>& values) {
  return std::string(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(double));
}

// Values of real data's troubles: ties, both zeros, offsets, tiny and huge magnitudes.
std::vector<long double> awkwardValues(size_t n, unsigned seed) {
  std::mt19937_64 rng(seed);
  std::normal_distribution<double> normal(0, 1);
  std::vector<long double> v;
  v.reserve(n);
  while (v.size() < n) {
    switch (rng() % 6) {
      case 0:
        v.push_back(1e6L + normal(rng));  // a large offset
        break;
      case 1:
        v.push_back(
            std::ldexp(static_cast<long double>(normal(rng)), static_cast<int>(rng() % 60) - 30));
        break;
      case 2:
        v.push_back(v.empty() ? 0.5L : v[rng() % v.size()]);  // a tie
        break;
      case 3:
        v.push_back(rng() % 2 ? 0.0L : -0.0L);
        break;
      default:
        v.push_back(static_cast<long double>(normal(rng)) / 3);
    }
  }
  return v;
}

// A statobject of `props` correlated properties of m observations.
TStatsObject objectOf(int props, int m, unsigned seed) {
  std::mt19937_64 rng(seed);
  std::normal_distribution<double> normal(0, 1);
  std::vector<std::vector<long double>> columns(static_cast<size_t>(props));
  for (int l = 0; l < m; ++l) {
    const long double common = normal(rng);
    for (int k = 0; k < props; ++k)
      columns[static_cast<size_t>(k)].push_back(100 * k + (k + 1) * common / 2 + normal(rng));
  }
  TStatsObject obj;
  for (std::vector<long double>& c : columns) obj.addValues(TValues(std::move(c)));
  return obj;
}

// A table's columns, rows, notes and layout as bytes.
std::string bytesOf(const TDataTable& table) {
  std::string out = std::to_string(table.rows) + " rows";
  if (table.layout.namesRow) out += *table.layout.namesRow ? " named" : " unnamed";
  for (const TDataColumn& c : table.columns) {
    out += "|" + c.name + ":" + bitsOf(c.values) + ":";
    for (int32_t r : c.missingRows) out += std::to_string(r) + " ";
    for (const auto& [row, text] : c.texts) out += std::to_string(row) + "=" + text + " ";
  }
  for (const std::string& note : table.notes) out += "|" + note;
  for (const std::string& name : table.textColumns) out += "|text column " + name;
  return out;
}

// A delimited table of `rows` rows over several of the reader's chunks, with what real files
// hold between their numbers: missing cells and marks, a line of words, short rows and a column
// that starts late, blank records, a run of quoted fields (one spanning lines), cells such as
// "12,400" and, with `separator` ';', decimal commas and points in one column. `tail` ends it.
std::string awkwardTable(size_t rows, char separator, const std::string& tail) {
  const std::vector<long double> v = awkwardValues(rows * 3, 11);
  const char sep[2] = {separator, 0};
  std::string text = std::string("a") + sep + "b" + sep + "c" + sep + "d\n";
  char cell[64];
  for (size_t i = 0; i < rows; ++i) {
    if (i == rows / 2) text += std::string("the instrument was recalibrated here") + sep + "x\n";
    if (i == rows * 3 / 5) text += std::string(sep) + sep + sep + "\n";
    if (i == rows * 3 / 4) text += "\"quoted\"" + std::string(sep) + "\"two\nlines\"\n";
    for (int k = 0; k < 3; ++k) {
      if ((i + static_cast<size_t>(k)) % 97 == 0) {
        text += k == 1 ? "NA" : k == 0 && i % 2 == 0 ? "void" : "";
      } else {
        std::snprintf(cell, sizeof cell, "%.15Lg", v[i * 3 + static_cast<size_t>(k)]);
        std::string number = cell;
        if (separator == ';' && k == 2 && i % 5 == 0)
          std::replace(number.begin(), number.end(), '.', ',');
        text += number;
      }
      text += sep;
    }
    text += i % 89 == 0 ? (separator == ';' ? "12,400" : "12.400") : std::to_string(i % 13);
    // Now and then a row wider than all before it: a new column, missing in the rows before.
    for (const size_t wide : {rows / 3, rows * 9 / 10}) {
      const size_t step = i - wide;
      if (i >= wide && step % 400 == 0 && step / 400 < 6)
        for (size_t k = 0; k <= step / 400 + (wide > rows / 3 ? 6 : 0); ++k)
          text += std::string(sep) + std::to_string(i + k);
    }
    if (i % 101 == 0) text.resize(text.rfind(separator));  // a short row
    text += i % 3 == 0 ? "\r\n" : "\n";
  }
  return text + tail;
}

struct Case {
  const char* name;
  std::function<std::string()> result;  // the site's results as bytes
};

std::vector<Case> cases(const test::TempDir& dir) {
  return {
      {"sort",
       [] {
         // Above the size from which the sort splits the array by buckets.
         std::vector<long double> v = awkwardValues(100003, 1);
         sortExtended(v);
         return bitsOf(v);
       }},
      {"sort in two halves",
       [] {
         // Large enough for the split to take the array in two halves with a buffer for one.
         std::vector<long double> v = awkwardValues((size_t{1} << 18) + 5, 7);
         sortExtended(v);
         return bitsOf(v);
       }},
      {"sample text file",
       [&dir] {
         std::string text;
         char line[64];
         for (long double v : awkwardValues(30000, 2)) {
           std::snprintf(line, sizeof line, "%.21Lg\r\n", v);
           text += line;
         }
         const TDataTable table = readSampleTextFile(dir.write("sample.txt", text));
         return bitsOf(table.columns.at(0).values) + std::to_string(table.rows);
       }},
      {"delimited table",
       [&dir] {
         // Several of the reader's chunks, so that the runs after the head are split.
         std::string out =
             bytesOf(readDelimitedFile(dir.write("t.csv", awkwardTable(25000, ',', ""))));
         {
           ScopedTextCells texts;
           out += bytesOf(readDelimitedFile(dir.write("t.txt", awkwardTable(25000, ';', ""))));
         }
         try {
           readDelimitedFile(dir.write("open.csv", awkwardTable(25000, ',', "1,\"2\n3,4\n")));
         } catch (const Error& e) {
           out += e.what();  // names the line the quote opened in
         }
         return out;
       }},
      {"statobject file",
       [&dir] {
         TStatsObject obj;
         for (int k = 0; k < 11; ++k)
           obj.addValues(TValues(awkwardValues(static_cast<size_t>(1 + 3000 * (k % 4)), 3 + k)));
         const std::string path = dir.file("object.sta");
         obj.writeObject(path);
         TStatsObject read;
         read.readObject(path);
         std::string out;
         for (int k = 0; k < read.propCount(); ++k) out += bitsOf(read.Prop(k).data()) + "|";
         return out;
       }},
      {"central sums",
       [] {
         std::vector<long double> v = awkwardValues(60000, 4);
         for (size_t i = 0; i < v.size(); ++i) v[i] += static_cast<long double>(i) * 1e-9L;
         const TVariants series = test::seriesOf(v);
         std::string out;
         for (long double x : {series.AverageQuadratic(), series.AsymetricalCoefficent(),
                               series.Excess(), series.AbsoluteDigression()})
           appendBits(out, x);
         return out;
       }},
      {"cross products and correlations",
       [] {
         const TStatsObject obj = objectOf(7, 5000, 5);
         std::vector<const long double*> columns;
         for (int k = 0; k < obj.propCount(); ++k) columns.push_back(obj.Prop(k).data().data());
         const TMatrix cross = crossProducts(columns, 5000);
         const TDeterminant r = R(obj);
         std::string out = bitsOf(cross.data());
         for (int i = 0; i < r.n(); ++i)
           for (int j = 0; j < r.n(); ++j) appendBits(out, r.a(i, j));
         return out;
       }},
      {"linear regression",
       [] {
         const TStatsObject obj = objectOf(5, 12000, 6);
         const TRegression reg = RegressionOnOtherProperties(obj, 0, "0.5000");
         std::string out = bitsOf(reg.A) + bitsOf(reg.g2.fitted) + bitsOf(reg.g2.low);
         appendBits(out, reg.S2);
         for (const std::string& line : reg.textResults) out += line + "\n";
         // The coefficients' texts, with the standardized ones from the properties' deviations.
         for (const std::vector<std::string>& row : reg.gA.cells)
           for (const std::string& cell : row) out += cell + "\t";
         return out;
       }},
      {"multi-dimensional analysis",
       [] {
         TStatsObject obj = objectOf(6, 9000, 7);
         NDAnalysis a;
         MultiDimensionalAnalysis(obj, false, a);
         std::string out = bitsOf(a.lambda);
         for (const std::vector<double>& c : a.transData.components) out += bitsOf(c);
         a.transData.writeRows([&out](const std::string& text) { out += text; });
         return out;
       }},
      {"widest text and distance to a law",
       [] {
         std::vector<long double> v = awkwardValues(80000, 8);
         const WidestSampleText widest = widestSampleText(TValues(v));
         // Distinct variants: only a series of them has its distances split by parts.
         for (size_t i = 0; i < v.size(); ++i)
           v[i] = std::fabs(v[i]) + static_cast<long double>(i) * 1e-7L;
         const TVariants series = test::seriesOf(v);
         std::string out = std::to_string(widest.length) + " " + std::to_string(widest.index);
         TExponentLaw law;
         law.evaluateParams(series);
         appendBits(out, KolmogorovsDistance(series, law));
         return out;
       }},
      {"series drawn, written and evaluated",
       [&dir] {
         SeriesParameters p;
         p.first = 0.5;
         TRandomSource random(9);
         TValues values = generateSeries(SeriesLaw::Exponential, p, 30000, random);
         std::string out = bitsOf(values.data());
         std::vector<std::optional<long double>> checks;
         const std::string path = dir.file("series.txt");
         for (const std::string& line :
              saveAndEvaluateSeries(SeriesLaw::Exponential, p, values, path, &checks))
           out += line + "\n";
         return out + test::TempDir::read(path);
       }},
  };
}

TEST(PartsIdentical, ResultsAreTheSameToTheLastBitWhateverTheNumberOfParts) {
  test::TempDir dir;
  for (const Case& c : cases(dir)) {
    SCOPED_TRACE(c.name);
    std::string one;
    {
      ScopedPartsForTesting parts(1);
      one = c.result();
    }
    ASSERT_FALSE(one.empty());
    for (int n : {2, 3, 8}) {
      ScopedPartsForTesting parts(n);
      // Compared as a flag, not as texts: a difference prints megabytes otherwise.
      EXPECT_TRUE(c.result() == one) << n << " parts";
    }
  }
}

}  // namespace
}  // namespace statorium
