/*
 * Checks the text FormatBmi makes of a double, first against fixed examples and then against
 * printf on random values. The two tables feed one parameterized test that compares the exact
 * text, covering the choice of notation, the separator, ties and the special values. The random
 * test takes the same text through ParseNumber and back into FormatBmi, so a failure there can
 * come from either function.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <string>

#include "bmi.h"

namespace {

using bmi::FormatBmi;

struct FormatCase {
  double value;
  char separator;
  const char* text;
};

// GoogleTest finds this by argument-dependent lookup; without it a case would be printed as raw
// bytes, including the pointer in text.
void PrintTo(const FormatCase& c, std::ostream* os) {
  *os << '"' << c.text << '"';
}

class FormatTable : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatTable, GeneralFormatAtFifteenDigits) {
  // On failure the value is shown in hexfloat, which identifies the double exactly where a decimal
  // print could hide the last bit.
  const FormatCase& c = GetParam();
  EXPECT_EQ(FormatBmi(c.value, c.separator), c.text) << std::hexfloat << c.value;
}

constexpr double kMax = std::numeric_limits<double>::max();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The exponent has no plus sign and no leading zeros, and negative zero loses its sign. 1e15 needs
// 16 integer digits, so it is the first power of ten written with an exponent.
INSTANTIATE_TEST_SUITE_P(Examples, FormatTable,
                         testing::Values(FormatCase{22.857142857142858, '.', "22.8571428571429"},
                                         FormatCase{22.857142857142858, ',', "22,8571428571429"},
                                         FormatCase{19.53125, '.', "19.53125"},
                                         FormatCase{10000, '.', "10000"},
                                         FormatCase{228571.42857142858, '.', "228571.428571429"},
                                         FormatCase{0.0001, '.', "0.0001"},
                                         FormatCase{0.5, ',', "0,5"},
                                         FormatCase{0.00001234, '.', "1.234E-5"},
                                         FormatCase{0.00001234, ',', "1,234E-5"},
                                         FormatCase{1e15, '.', "1E15"}, FormatCase{-5, '.', "-5"},
                                         FormatCase{0.0, '.', "0"}, FormatCase{-0.0, '.', "0"}));

INSTANTIATE_TEST_SUITE_P(
    Edges, FormatTable,
    testing::Values(
        // Fixed notation from 10^-4 up to 15 integer digits.
        FormatCase{0.001, '.', "0.001"}, FormatCase{0.000123, '.', "0.000123"},
        FormatCase{0.0000999, '.', "9.99E-5"}, FormatCase{-0.0000999, ',', "-9,99E-5"},
        FormatCase{123456789012345.0, '.', "123456789012345"},
        FormatCase{123456789012345.6, '.', "123456789012346"},
        FormatCase{1e14, '.', "100000000000000"}, FormatCase{1e16, '.', "1E16"},
        FormatCase{1.23e20, '.', "1.23E20"}, FormatCase{-2.5e-7, '.', "-2.5E-7"},
        // Rounding to 15 digits can carry into a new leading digit, and so
        // into the next notation.
        FormatCase{9.9999999999999995, '.', "10"}, FormatCase{0.99999999999999994, '.', "1"},
        FormatCase{999999999999999.9, '.', "1E15"},
        FormatCase{0.00099999999999999999, '.', "0.001"},
        // Exact ties at the sixteenth digit go to the even neighbour.
        FormatCase{100000000000000.5, '.', "100000000000000"},
        FormatCase{100000000000001.5, '.', "100000000000002"}, FormatCase{0.1 + 0.2, '.', "0.3"},
        FormatCase{703, '.', "703"}, FormatCase{-22.857142857142858, '.', "-22.8571428571429"},
        // Extremes of the double range.
        FormatCase{kMax, '.', "1.79769313486232E308"},
        FormatCase{-kMax, '.', "-1.79769313486232E308"},
        FormatCase{std::numeric_limits<double>::denorm_min(), '.', "4.94065645841247E-324"},
        FormatCase{1e-320, '.', "9.99988867182683E-321"}, FormatCase{kInf, '.', "INF"},
        FormatCase{-kInf, '.', "-INF"},
        FormatCase{std::numeric_limits<double>::quiet_NaN(), '.', "NAN"}));

// The digits must be the correctly rounded ones: compare with glibc's printf
// (also correctly rounded, half to even), and check that the text reads back
// to the same 15-digit value and formats the same again.
TEST(FormatBmiProperties, DigitsAgreeWithPrintfAndRoundTrip) {
  // A fixed seed repeats the same sequence on each run with the same standard library.
  std::mt19937_64 rng(42);
  std::uniform_real_distribution<double> typical(10.0, 60.0);
  // Powers from 10^-5 to 10^17 straddle both changes of notation, at 10^-4 and 10^15.
  std::uniform_real_distribution<double> decades(-5.0, 17.0);
  for (int i = 0; i < 60000; ++i) {
    double v;
    if (i % 3 == 0) {
      v = typical(rng);
    } else if (i % 3 == 1) {
      v = std::pow(10.0, decades(rng));
    } else {
      // Random bits reach both signs and exponents far outside the other two ranges. Infinities
      // and NaNs are skipped because ParseNumber refuses their text.
      const std::uint64_t bits = rng();
      std::memcpy(&v, &bits, sizeof v);
      if (!std::isfinite(v) || v == 0) continue;
    }
    char reference[40];
    // One digit before the point and 14 after it make the 15 significant digits of FormatBmi.
    std::snprintf(reference, sizeof reference, "%.14e", v);
    // The text must read back to this value, not to v: 22.857142857142858 becomes
    // 22.8571428571429, a different double.
    const double rounded = std::strtod(reference, nullptr);

    const std::string text = FormatBmi(v, '.');
    const std::optional<double> back = bmi::ParseNumber(text, '.');
    ASSERT_TRUE(back.has_value()) << text;
    EXPECT_EQ(*back, rounded) << text << " vs " << reference;
    EXPECT_EQ(FormatBmi(*back, '.'), text);
    // The longest form is a sign, 15 digits, a separator and an exponent such as E-308: 1 + 15 + 1
    // + 5 = 22.
    EXPECT_LE(text.size(), 22u) << text;
  }
}

}  // namespace
