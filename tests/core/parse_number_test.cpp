#include <gtest/gtest.h>

#include <locale.h>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <random>
#include <string>

#include "bmi.h"

namespace {

using bmi::ParseNumber;

struct ParseCase {
  std::string text;
  char separator;
  std::optional<double> expected;  // nullopt: the text is refused
};

void PrintTo(const ParseCase& c, std::ostream* os) {
  // Long texts are shortened: the name also labels the test in CTest.
  if (c.text.size() > 40) {
    *os << '"' << c.text.substr(0, 24) << "...\" (" << c.text.size() << " chars)";
  } else {
    *os << '"' << c.text << '"';
  }
  *os << " with '" << c.separator << "'";
}

class ParseTable : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseTable, ReadsExactlyTheGrammar) {
  const ParseCase& c = GetParam();
  const std::optional<double> got = ParseNumber(c.text, c.separator);
  ASSERT_EQ(got.has_value(), c.expected.has_value())
      << (got ? std::to_string(*got) : std::string("refused"));
  if (got) {
    EXPECT_EQ(*got, *c.expected);
    EXPECT_EQ(std::signbit(*got), std::signbit(*c.expected));
  }
}

const std::optional<double> kFail;

INSTANTIATE_TEST_SUITE_P(
    Accepted, ParseTable,
    testing::Values(
        ParseCase{"175", '.', 175.0}, ParseCase{"82.5", '.', 82.5}, ParseCase{"82,5", ',', 82.5},
        ParseCase{"+70", '.', 70.0}, ParseCase{"-70", '.', -70.0}, ParseCase{" 70 ", '.', 70.0},
        ParseCase{"   70", '.', 70.0}, ParseCase{" 7e1 ", '.', 70.0}, ParseCase{"7E1", '.', 70.0},
        ParseCase{"700e-1", '.', 70.0}, ParseCase{"7e+1", '.', 70.0}, ParseCase{"1.75", '.', 1.75},
        ParseCase{"1,75", ',', 1.75}, ParseCase{"5.", '.', 5.0}, ParseCase{".5", '.', 0.5},
        ParseCase{",5", ',', 0.5}, ParseCase{"00070.500", '.', 70.5},
        // A lone separator, with or without sign or exponent, is zero.
        ParseCase{".", '.', 0.0}, ParseCase{",", ',', 0.0}, ParseCase{"-.", '.', -0.0},
        ParseCase{".e5", '.', 0.0}, ParseCase{"-0", '.', -0.0}, ParseCase{"0.0", '.', 0.0},
        // An exponent mark without digits means exponent zero.
        ParseCase{"1e", '.', 1.0}, ParseCase{"1e+", '.', 1.0}, ParseCase{"1E-", '.', 1.0},
        ParseCase{"2.5e ", '.', 2.5},
        // Below the double range: zero or subnormal, no error.
        ParseCase{"1e-400", '.', 0.0}, ParseCase{"-1e-400", '.', -0.0},
        ParseCase{"2e-324", '.', 0.0}, ParseCase{"-2e-324", '.', -0.0},
        ParseCase{"4.9406564584124654e-324", '.', std::numeric_limits<double>::denorm_min()},
        ParseCase{"1e-310", '.', 1e-310},
        // The edge of the range.
        ParseCase{"1.7976931348623157e308", '.', std::numeric_limits<double>::max()},
        ParseCase{"179769313486231580793728971405303e276", '.', std::numeric_limits<double>::max()},
        ParseCase{"17976931348623158079372897140530341507993413271003782693617377898044496829276475"
                  "09466490179775872070963302864166928879109465555478519404026306574886715058206819"
                  "08902000708383676273854845817711531764475730270069855571366959622842914819860834"
                  "936475292719074168444365510704342711559699508093042880177904174497791",
                  '.', std::numeric_limits<double>::max()},
        // Huge exponents neither overflow an integer nor hang.
        ParseCase{"0e99999999999", '.', 0.0}, ParseCase{"1e-99999999999", '.', 0.0},
        ParseCase{"1e-99999999999999999999999999999999", '.', 0.0},
        ParseCase{"0.000000000000000000000000000000000001e36", '.', 1.0},
        // The fast path and the general path must agree at their seam.
        ParseCase{"9007199254740993", '.', 9007199254740992.0},
        ParseCase{"9007199254740995", '.', 9007199254740996.0}, ParseCase{"1e22", '.', 1e22},
        // 16 to 19 digits above 2^53 with a scale: not one exact operation.
        ParseCase{"90071992547409.93", '.', 0x1.47ae147ae147cp+46},
        ParseCase{"9007199254740993e1", '.', 90071992547409936.0},
        ParseCase{"1e23", '.', 1e23},
        ParseCase{"123456789012345678901", '.', 123456789012345678901.0},
        ParseCase{"0.1", '.', 0.1}, ParseCase{"3e-22", '.', 3e-22}));

INSTANTIATE_TEST_SUITE_P(
    Refused, ParseTable,
    testing::Values(
        ParseCase{"", '.', kFail}, ParseCase{" ", '.', kFail}, ParseCase{"   ", '.', kFail},
        ParseCase{"+", '.', kFail}, ParseCase{"-", '.', kFail}, ParseCase{" - ", '.', kFail},
        ParseCase{"e5", '.', kFail}, ParseCase{"abc", '.', kFail}, ParseCase{"\t70", '.', kFail},
        ParseCase{"70\t", '.', kFail}, ParseCase{"70\n", '.', kFail}, ParseCase{"7 0", '.', kFail},
        ParseCase{"1 e5", '.', kFail}, ParseCase{"--70", '.', kFail}, ParseCase{"+-70", '.', kFail},
        ParseCase{"1e--5", '.', kFail}, ParseCase{"1e5.5", '.', kFail},
        ParseCase{"1.2.3", '.', kFail}, ParseCase{"1..2", '.', kFail},
        ParseCase{"1,75", '.', kFail}, ParseCase{"1.75", ',', kFail},
        ParseCase{"1,000.5", '.', kFail}, ParseCase{"1.000,5", ',', kFail},
        ParseCase{"1'000", '.', kFail}, ParseCase{"1_000", '.', kFail},
        ParseCase{"inf", '.', kFail}, ParseCase{"INF", '.', kFail},
        ParseCase{"infinity", '.', kFail}, ParseCase{"nan", '.', kFail},
        ParseCase{"NaN", '.', kFail}, ParseCase{"0x10", '.', kFail}, ParseCase{"0x1p3", '.', kFail},
        ParseCase{"70kg", '.', kFail}, ParseCase{"70%", '.', kFail},
        ParseCase{"\xD9\xA7\xD9\xA0", '.', kFail},          // Arabic-Indic "70"
        ParseCase{"\xEF\xBC\x97\xEF\xBC\x90", '.', kFail},  // fullwidth "70"
        ParseCase{"70\xC2\xA0", '.', kFail},                // no-break space
        ParseCase{std::string("70\0", 3), '.', kFail},
        ParseCase{std::string("\0"
                              "70",
                              3),
                  '.', kFail},
        // Beyond the double range.
        ParseCase{"1e400", '.', kFail}, ParseCase{"-1e400", '.', kFail},
        ParseCase{"1.7976931348623159e308", '.', kFail},
        // Just above, and exactly at, the halfway point past the largest
        // double: both round to infinity (the halfway one to even).
        ParseCase{"179769313486231580793728971405304e276", '.', kFail},
        ParseCase{"17976931348623158079372897140530341507993413271003782693617377898044496829276475"
                  "09466490179775872070963302864166928879109465555478519404026306574886715058206819"
                  "08902000708383676273854845817711531764475730270069855571366959622842914819860834"
                  "936475292719074168444365510704342711559699508093042880177904174497792",
                  '.', kFail},
        ParseCase{"1e99999999999999999999", '.', kFail}, ParseCase{"1e+99999999999", '.', kFail}));

// glibc's strtod is correctly rounded; in the C locale it is an independent
// reference for the value of any text our grammar accepts.
class StrtodReference {
 public:
  StrtodReference() : c_(newlocale(LC_ALL_MASK, "C", nullptr)) {}
  ~StrtodReference() { freelocale(c_); }
  double operator()(const std::string& text) const { return strtod_l(text.c_str(), nullptr, c_); }

 private:
  locale_t c_;
};

TEST(ParseNumberValues, MatchCorrectRoundingOnRandomTexts) {
  const StrtodReference reference;
  std::mt19937_64 rng(20261215);
  auto digits = [&](std::size_t n) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s += static_cast<char>('0' + rng() % 10);
    return s;
  };
  for (int i = 0; i < 20000; ++i) {
    // Mostly short entries, some long ones that need the slow path and the
    // sticky digit, exponents across and beyond the whole range.
    const auto intLen = static_cast<std::size_t>(rng() % 4 == 0 ? rng() % 1200 : rng() % 6);
    const auto fracLen = static_cast<std::size_t>(rng() % 4 == 0 ? rng() % 1200 : rng() % 6);
    std::string mantissa = digits(intLen) + "." + digits(fracLen);
    if (mantissa == ".") mantissa = "0.";
    const long exponent = static_cast<long>(rng() % 800) - 400;
    const std::string text = mantissa + "e" + std::to_string(exponent);

    const double expected = reference(text);
    const std::optional<double> got = ParseNumber(text, '.');
    if (std::isinf(expected)) {
      EXPECT_FALSE(got.has_value()) << text;
    } else {
      ASSERT_TRUE(got.has_value()) << text;
      EXPECT_EQ(*got, expected) << text;
    }
  }
}

TEST(ParseNumberValues, DigitsPastTheKeptOnesStillDecideAHalfway) {
  // 2^53 + 1 lies exactly halfway between two doubles: on its own it rounds
  // to even, and any non-zero digit however far away pushes it up.
  const std::string halfway = "9007199254740993.";
  EXPECT_EQ(ParseNumber(halfway + std::string(5000, '0'), '.'), 9007199254740992.0);
  EXPECT_EQ(ParseNumber(halfway + std::string(5000, '0') + "1", '.'), 9007199254740994.0);
  EXPECT_EQ(ParseNumber(halfway + std::string(900, '0') + "1" + std::string(50, '0'), '.'),
            9007199254740994.0);
}

TEST(ParseNumberValues, MegabyteEntriesAreReadByMagnitude) {
  const std::size_t n = 1'000'000;
  EXPECT_FALSE(ParseNumber(std::string(n, '1'), '.').has_value());
  EXPECT_EQ(ParseNumber("1" + std::string(n, '0') + "e-" + std::to_string(n), '.'), 1.0);
  EXPECT_EQ(ParseNumber("0." + std::string(n, '0') + "175e" + std::to_string(n + 3), '.'), 175.0);
  EXPECT_EQ(ParseNumber("0." + std::string(n, '0') + "175", '.'), 0.0);
  EXPECT_EQ(ParseNumber(std::string(n, ' ') + "70" + std::string(n, ' '), '.'), 70.0);
  EXPECT_FALSE(ParseNumber(std::string(n, '7') + "x", '.').has_value());
}

}  // namespace
