// The layout of the sample grid and the texts of its cells.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "core/base/numtext.h"
#include "core/session/samplegrid.h"

namespace statorium {
namespace {

TEST(SampleGrid, AsManyColumnsAsFitAndEnoughRows) {
  const struct {
    int count, width, columnWidth;
    int columns, rows;
  } cases[] = {
      {10, 460, 45, 10, 1},  // ten columns of 45 + 1 pixels
      {11, 460, 45, 10, 2}, {20, 460, 45, 10, 2}, {21, 459, 45, 9, 3},
      {0, 460, 45, 10, 1},                      // an empty sample still has one row
      {-3, 460, 45, 10, 1}, {5, 10, 45, 1, 5},  // narrower than one column: one column
      {5, -100, 45, 1, 5},  {5, 100, 9, 10, 1},   {4, 100, 0, 100, 1},
      {4, 100, -1, 100, 1},  // a column without width is one pixel, the grid line
      {4, 100, -5, 100, 1},
  };
  for (const auto& c : cases) {
    const SampleGridLayout l = SampleGridLayout::forWidth(c.count, c.width, c.columnWidth);
    EXPECT_EQ(l.columns, c.columns) << c.count << " in " << c.width << "/" << c.columnWidth;
    EXPECT_EQ(l.rows, c.rows) << c.count << " in " << c.width << "/" << c.columnWidth;
    EXPECT_EQ(l.valueCount, c.count < 0 ? 0 : c.count);
  }
  EXPECT_EQ(SampleGridLayout::forWidth(3, 92).columns, 2);  // the default column width
}

TEST(SampleGrid, CellsInReadingOrder) {
  const SampleGridLayout l = SampleGridLayout::forWidth(11, 460);
  EXPECT_EQ(l.valueIndex(0, 0), 0);
  EXPECT_EQ(l.valueIndex(0, 9), 9);
  EXPECT_EQ(l.valueIndex(1, 0), 10);
  EXPECT_EQ(l.valueIndex(1, 1), -1);   // past the last value
  EXPECT_EQ(l.valueIndex(0, 10), -1);  // no such column
  EXPECT_EQ(l.valueIndex(-1, 0), -1);
  EXPECT_EQ(l.valueIndex(0, -1), -1);
  EXPECT_EQ(l.valueIndex(5, 0), -1);
}

TEST(SampleGrid, CellTextIsTheGeneralForm) {
  const TValues sample({1.5L, -2, 1.0L / 3, 1.5e-7L});
  const SampleGridLayout l = SampleGridLayout::forWidth(sample.count(), 92);  // two columns
  EXPECT_EQ(sampleCellText(sample, l, 0, 0), "1.5");
  EXPECT_EQ(sampleCellText(sample, l, 0, 1), "-2");
  EXPECT_EQ(sampleCellText(sample, l, 1, 0), "0.333333333333333");
  EXPECT_EQ(sampleCellText(sample, l, 1, 1), "1.5E-7");
  EXPECT_EQ(sampleCellText(sample, l, 2, 0), "");
  {
    DecimalSeparatorScope comma(',');
    EXPECT_EQ(sampleCellText(sample, l, 0, 0), "1,5");
  }
  // A layout made for more values than the sample holds shows nothing past its end.
  const SampleGridLayout stale = SampleGridLayout::forWidth(10, 92);
  EXPECT_EQ(sampleCellText(sample, stale, 2, 0), "");
}

// The length counted without writing the text is the written text's, for every layout of the
// general form: integers, fractions, small values, exponent form, and the roundings that carry
// into a new digit.
TEST(SampleGrid, TextLengthIsTheGeneralFormsLength) {
  const long double values[] = {0,
                                1,
                                -2,
                                98765432,
                                1234567.5L,
                                -1500000.75L,
                                0.1L,
                                1.0L / 3,
                                -2.0L / 3,
                                0.000123L,
                                0.0000123L,
                                1.5e-7L,
                                123456789012345.0L,
                                1234567890123456.0L,
                                1e15L,
                                999999999999999.9L,
                                0.99999999999999999L,
                                9.9999999999999999e-6L,
                                1e300L,
                                -1.23456789e-300L,
                                1e4000L,
                                3.6e-4950L,
                                std::numeric_limits<long double>::max(),
                                std::numeric_limits<long double>::denorm_min()};
  for (long double v : values)
    EXPECT_EQ(generalTextLength(v), static_cast<int>(formatGeneral(v).size())) << formatGeneral(v);
}

// Over many values of every magnitude, the counted length is never short of the text, and only
// a tie in the fifteenth digit may make it longer.
TEST(SampleGrid, TextLengthIsNeverShortOfTheText) {
  std::mt19937_64 gen(29);
  std::uniform_real_distribution<double> mantissa(-10, 10);
  std::uniform_int_distribution<int> exponent(-12, 20);
  std::uniform_int_distribution<int> decimals(0, 17);
  int longer = 0;
  std::vector<long double> all;
  size_t longest = 0;
  for (int i = 0; i < 20000; ++i) {
    long double v = mantissa(gen) * std::pow(10.0L, exponent(gen));
    if (i % 2) {  // values as measurements are written: a few decimals
      const long double scale = std::pow(10.0L, decimals(gen));
      v = std::round(v * scale) / scale;
    }
    const int counted = generalTextLength(v);
    const int written = static_cast<int>(formatGeneral(v).size());
    ASSERT_GE(counted, written) << formatGeneral(v);
    if (counted > written) ++longer;
    all.push_back(v);
    longest = std::max(longest, formatGeneral(v).size());
  }
  EXPECT_LE(longer, 20);
  // The sample's widest text, found without counting most values, is the longest written.
  const WidestSampleText widest = widestSampleText(TValues(all));
  EXPECT_EQ(formatGeneral(all[static_cast<size_t>(widest.index)]).size(), longest);
}

TEST(SampleGrid, WidestTextIsTheFirstOfTheLongest) {
  EXPECT_EQ(widestSampleText(TValues()).index, -1);
  const TValues sample(std::vector<long double>{1.5L, -1500000.75L, 98765432, 0.25L, -1500000.25L});
  const WidestSampleText widest = widestSampleText(sample);
  EXPECT_EQ(widest.index, 1);
  EXPECT_EQ(widest.length, 11);
  // A sample large enough to be split between the cores finds the same value as one pass.
  std::vector<long double> many(300000, 7);
  many[250000] = -1.0L / 3;
  many[280000] = 1.0L / 3;
  const WidestSampleText inMany = widestSampleText(TValues(many));
  EXPECT_EQ(inMany.index, 250000);
  EXPECT_EQ(inMany.length, 18);
}

// Values on both sides of every magnitude where the longest possible text changes, of both
// signs, in shuffled orders: the widest found by magnitudes is the first of the longest counted
// one by one.
TEST(SampleGrid, WidestTextAtTheMagnitudeBounds) {
  std::vector<long double> bounds;
  for (long double b : {1e15L, 1.0L, 0.1L, 0.01L, 1e-3L, 1e-4L, 1e-5L, 1e-6L}) {
    for (long double v : {b, std::nextafter(b, 0.0L), std::nextafter(b, 2 * b), 3 * b / 7})
      for (long double sign : {1.0L, -1.0L}) bounds.push_back(sign * v);
  }
  for (long double v : {0.0L, -0.0L, 5.0L, -5.0L, 1e300L, -1e-300L, 123456.5L}) bounds.push_back(v);
  std::mt19937_64 gen(41);
  for (int order = 0; order < 200; ++order) {
    std::shuffle(bounds.begin(), bounds.end(), gen);
    const std::vector<long double> sample(
        bounds.begin(), bounds.begin() + 1 + order % static_cast<int>(bounds.size()));
    WidestSampleText expected;
    for (size_t i = 0; i < sample.size(); ++i) {
      const int length = generalTextLength(sample[i]);
      if (expected.index < 0 || length > expected.length)
        expected = {length, static_cast<long long>(i)};
    }
    const WidestSampleText widest = widestSampleText(TValues(sample));
    ASSERT_EQ(widest.index, expected.index) << order;
    ASSERT_EQ(widest.length, expected.length) << order;
  }
}

}  // namespace
}  // namespace statorium
