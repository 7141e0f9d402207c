// The texts of exactformat.h: exactly those of formatFileField and formatFixed, whichever way
// they are made.

#include "core/base/exactformat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

#include "core/base/fixeddigits.h"
#include "core/base/numtext.h"

namespace statorium {
namespace {

std::string fileField(long double v) {
  char text[kFileFieldLength];
  writeFileField(v, text);
  return std::string(text, kFileFieldLength);
}

std::string fixed(double v, int decimals) {
  std::string out = "x";  // appended to what is there
  appendFixed(out, v, decimals);
  return out.substr(1);
}

std::string fixedExtended(long double v, int decimals) {
  char text[kFixedLength];
  char* end = writeFixedExtended(text, v, decimals, decimalSeparator());
  return end ? std::string(text, end) : "(none)";
}

// formatFixed's text of a value of at most ten integer digits, made as it was made before any
// integer arithmetic: printf's "%.*Lf" of the magnitude, a sign unless every digit is 0.
std::string printfFixed(long double v, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*Lf", decimals, std::fabs(v));
  const std::string body = text;
  const bool zero = body.find_first_not_of("0.") == std::string::npos;
  return (std::signbit(v) && !zero ? "-" : "") + body;
}

TEST(ExactFormat, FileFieldsOfChosenValues) {
  const struct {
    long double v;
    const char* text;
  } kCases[] = {
      {0.0L, " 0.00000000000000E+0000"},
      {-0.0L, " 0.00000000000000E+0000"},
      {1.5L, " 1.50000000000000E+0000"},
      {-0.00125L, "-1.25000000000000E-0003"},
      {100.0L, " 1.00000000000000E+0002"},
      // 2^-22 = 2.384185791015625e-7 has sixteen digits: the tie goes to the even digit.
      {0x1p-22L, " 2.38418579101562E-0007"},
      // Rounding up to the next power of ten moves the exponent.
      {999999999999999.5L, " 1.00000000000000E+0015"},
      {9.9999999999999996L, " 1.00000000000000E+0001"},
      {1e-300L, " 1.00000000000000E-0300"},  // beyond the integer arithmetic
      {-1e4000L, "-1.00000000000000E+4000"},
      {std::numeric_limits<long double>::infinity(), "                   +Inf"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(fileField(c.v), c.text);
    EXPECT_EQ(fileField(c.v), formatFileField(c.v));
  }
}

TEST(ExactFormat, FixedTextsOfChosenValues) {
  const struct {
    double v;
    int decimals;
    const char* text;
  } kCases[] = {
      {3.14159265, 4, "3.1416"},
      {-3.14159265, 4, "-3.1416"},
      {0.03125, 4, "0.0312"},  // an exact tie: to the even digit, as printf rounds
      {0.09375, 4, "0.0938"},
      {2.5, 0, "2"},
      {-0.00004, 4, "0.0000"},  // no sign on a text of zeros
      {-0.0, 4, "0.0000"},
      {999999.99994, 4, "999999.9999"},
      {999999.99996, 4, "1000000.0000"},  // ten significant digits: formatFixed's other branch
      {1e20, 4, "1E20"},
      {5e-324, 9, "0.000000000"},
      {std::numeric_limits<double>::quiet_NaN(), 4, "NAN"},
      {12.5, 12, "12.500000000000"},  // more decimals than the integer arithmetic takes
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(fixed(c.v, c.decimals), c.text);
    EXPECT_EQ(fixed(c.v, c.decimals), formatFixed(c.v, c.decimals));
  }
  DecimalSeparatorScope comma(',');
  EXPECT_EQ(fixed(-12.34567, 4), "-12,3457");
}

TEST(ExactFormat, FixedTextsOfChosenExtendedValues) {
  const struct {
    long double v;
    int decimals;
    const char* text;
  } kCases[] = {
      {3.14159265L, 4, "3.1416"},
      {-3.14159265L, 4, "-3.1416"},
      {0.03125L, 4, "0.0312"},  // an exact tie: to the even digit, as printf rounds
      {0.09375L, 4, "0.0938"},
      // A hair above the tie, which a double would not hold: up.
      {0.03125L + 0x1p-60L, 4, "0.0313"},
      {-0.00004L, 4, "0.0000"},  // no sign on a text of zeros
      {-0.0L, 4, "0.0000"},
      {1e-4000L, 4, "0.0000"},  // below the integer arithmetic's shifts
      {0x1p-16445L, 9, "0.000000000"},  // the smallest denormal
      {998999.99994L, 4, "998999.9999"},
      {123456789.5L, 0, "123456790"},  // to the even neighbour, as printf
      {9.987654321L, 9, "9.987654321"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(fixedExtended(c.v, c.decimals), c.text);
    EXPECT_EQ(printfFixed(c.v, c.decimals), c.text);
    EXPECT_EQ(formatFixed(c.v, c.decimals), c.text);
  }
  // Beyond the bound, where formatFixed rounds to ten significant digits, and values that are no
  // numbers: left to formatFixed's own way.
  const struct {
    long double v;
    int decimals;
  } kRefused[] = {{999999.99996L, 4}, {99.999999999L, 9}, {1e20L, 4}, {-1e10L, 0}, {1.5L, 10}, {1.5L, -1},
                  {std::numeric_limits<long double>::infinity(), 4},
                  {std::numeric_limits<long double>::quiet_NaN(), 4}};
  for (const auto& c : kRefused) EXPECT_EQ(fixedExtended(c.v, c.decimals), "(none)");
  EXPECT_EQ(formatFixed(999999.99996L, 4), "1000000.0000");
  EXPECT_EQ(formatFixed(99.999999999L, 9), "100.000000000");
  DecimalSeparatorScope comma(',');
  EXPECT_EQ(fixedExtended(-12.34567L, 4), "-12,3457");
  EXPECT_EQ(formatFixed(-12.34567L, 4), "-12,3457");
}

TEST(ExactFormat, ExtendedFixedAgreesWithPrintf) {
  std::mt19937_64 gen(7);
  for (int i = 0; i < 30000; ++i) {
    // Full 64-bit significands from 2^-80 up to the bound of ten integer digits.
    const long double v = std::ldexp(static_cast<long double>(gen() | (1ULL << 63)),
                                     static_cast<int>(gen() % 113) - 143);
    for (int decimals = 0; decimals <= 9; ++decimals) {
      for (const long double w : {v, -v}) {
        const std::string fast = fixedExtended(w, decimals);
        if (fast == "(none)") {
          ASSERT_GE(std::fabs(w), 0.999L * std::pow(10.0L, 10 - decimals));
          continue;
        }
        ASSERT_EQ(fast, printfFixed(w, decimals)) << static_cast<double>(w) << " " << decimals;
        ASSERT_EQ(formatFixed(w, decimals), fast);
      }
    }
  }
  // Multiples of 2^-20 end in 5 at every place up to the twentieth: ties everywhere, and their
  // neighbours one unit of the last place away on either side.
  for (int k = 0; k < 40000; ++k) {
    const long double t = (static_cast<long double>(k) * 977) / 1048576.0L;
    for (const long double w : {t, std::nextafter(t, 0.0L), std::nextafter(t, 1e6L)})
      for (int decimals = 0; decimals <= 9; ++decimals) {
        const std::string fast = fixedExtended(w, decimals);
        if (fast != "(none)") {
          ASSERT_EQ(fast, printfFixed(w, decimals)) << static_cast<double>(w) << " " << decimals;
        }
      }
  }
}

TEST(ExactFormat, AgreesWithPrintfOverTheRanges) {
  std::mt19937_64 gen(5);
  std::uniform_real_distribution<double> exponent(-30, 17);
  std::normal_distribution<double> normal(100, 15);
  for (int i = 0; i < 30000; ++i) {
    const long double wide = std::pow(10.0L, static_cast<long double>(exponent(gen)));
    const long double bits = std::ldexp(static_cast<long double>(gen() | (1ULL << 63)),
                                        static_cast<int>(gen() % 160) - 180);
    for (const long double v : {wide, -wide, bits, static_cast<long double>(normal(gen))})
      ASSERT_EQ(fileField(v), formatFileField(v)) << static_cast<double>(v);
    const double d =
        std::ldexp(static_cast<double>(gen() >> 11), static_cast<int>(gen() % 90) - 80);
    for (int decimals = 0; decimals <= 9; ++decimals) {
      ASSERT_EQ(fixed(d, decimals), formatFixed(d, decimals)) << d << " " << decimals;
      ASSERT_EQ(fixed(-d, decimals), formatFixed(-d, decimals)) << d << " " << decimals;
      if (d < 0.999 * std::pow(10.0, 10 - decimals)) {
        ASSERT_EQ(fixed(-d, decimals), printfFixed(-d, decimals)) << d << " " << decimals;
      }
    }
  }
  // Multiples of 2^-16 end in 5 at every place up to the sixteenth: ties everywhere.
  for (int k = 0; k < 40000; ++k) {
    const double t = k / 65536.0;
    for (int decimals = 0; decimals <= 9; ++decimals) {
      ASSERT_EQ(fixed(t, decimals), formatFixed(t, decimals)) << t << " " << decimals;
      ASSERT_EQ(fixed(t, decimals), printfFixed(t, decimals)) << t << " " << decimals;
    }
    ASSERT_EQ(fileField(t / 1024), formatFileField(t / 1024)) << t;
  }
}

}  // namespace
}  // namespace statorium
