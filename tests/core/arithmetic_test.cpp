#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "bmi.h"

namespace {

using bmi::CalculateBmi;
using bmi::ClassifyBmi;
using bmi::Gender;
using bmi::UnitSystem;
using bmi::WeightStatus;

struct BmiCase {
  double weight;
  double height;
  UnitSystem units;
  double bmi;  // bit-exact
  WeightStatus male;
  WeightStatus female;
};

void PrintTo(const BmiCase& c, std::ostream* os) {
  *os << c.weight << " / " << c.height << (c.units == UnitSystem::Metric ? " metric" : " imperial");
}

class WorkedExamples : public testing::TestWithParam<BmiCase> {};

TEST_P(WorkedExamples, GiveTheExactBmiAndBothStatuses) {
  const BmiCase& c = GetParam();
  const double got = CalculateBmi(c.weight, c.height, c.units);
  EXPECT_EQ(got, c.bmi) << std::hexfloat << got << " vs " << c.bmi;
  EXPECT_EQ(ClassifyBmi(got, Gender::Male), c.male);
  EXPECT_EQ(ClassifyBmi(got, Gender::Female), c.female);
}

constexpr auto M = UnitSystem::Metric;
constexpr auto I = UnitSystem::Imperial;
constexpr auto U = WeightStatus::Underweight;
constexpr auto N = WeightStatus::Normal;
constexpr auto V = WeightStatus::Overweight;
constexpr auto O = WeightStatus::Obese;

INSTANTIATE_TEST_SUITE_P(Table, WorkedExamples,
                         testing::Values(BmiCase{70, 175, M, 22.857142857142858, N, N},
                                         BmiCase{50, 160, M, 19.53125, U, N},
                                         BmiCase{60, 170, M, 20.761245674740483, N, N},
                                         BmiCase{85, 180, M, 26.234567901234566, N, V},
                                         BmiCase{100, 170, M, 34.602076124567475, O, O},
                                         BmiCase{150, 65, I, 24.958579881656803, N, N},
                                         BmiCase{200, 70, I, 28.693877551020407, V, V},
                                         // Metres typed as centimetres are not caught.
                                         BmiCase{70, 1.75, M, 228571.42857142858, O, O},
                                         BmiCase{1, 1, M, 10000, O, O}, BmiCase{1, 1, I, 703, O, O},
                                         // Negative weight: negative BMI, underweight.
                                         BmiCase{-70, 175, M, -22.857142857142858, U, U},
                                         // The sign comes from the weight only.
                                         BmiCase{70, -175, M, 22.857142857142858, N, N}));

// Cases where the result depends on doing all three steps in extended
// precision, in the stated order. All-double arithmetic gives
// 30.500000000000004 for the first; weight * factor / height^2 in extended
// gives 52.392513117706947 for the second.
TEST(CalculateBmiPrecision, ExtendedIntermediatesInSquareDivideScaleOrder) {
  EXPECT_EQ(CalculateBmi(30.5, 100, M), 30.5);
  EXPECT_EQ(CalculateBmi(30.2, 100, M), 30.199999999999999);
  EXPECT_EQ(CalculateBmi(66.9, 113, M), 52.392513117706955);
  EXPECT_EQ(CalculateBmi(137.1, 109, M), 115.39432707684539);
}

TEST(CalculateBmiRange, UnderflowIsSilentZeroOrSubnormal) {
  const double zero = CalculateBmi(1e-300, 1e20, M);
  EXPECT_EQ(zero, 0.0);
  EXPECT_EQ(ClassifyBmi(zero, Gender::Male), U);
  EXPECT_EQ(ClassifyBmi(zero, Gender::Female), U);

  const double tiny = CalculateBmi(1e-300, 1e10, M);  // 1e-316
  EXPECT_GT(tiny, 0.0);
  EXPECT_LT(tiny, std::numeric_limits<double>::min());
  EXPECT_EQ(std::signbit(CalculateBmi(-1e-300, 1e20, M)), true);
}

TEST(CalculateBmiRange, OverflowThrowsWithThePlatformText) {
  try {
    CalculateBmi(1e300, 1e-10, M);
    FAIL() << "expected an overflow";
  } catch (const bmi::FloatingPointOverflow& e) {
    EXPECT_STREQ(e.what(), "Floating point overflow");
  }
  EXPECT_THROW(CalculateBmi(-1e300, 1e-10, I), bmi::FloatingPointOverflow);
  // The extended intermediates hold values far outside the double range;
  // only a final value beyond it is an error.
  EXPECT_EQ(CalculateBmi(std::ldexp(1.0, -600), std::ldexp(1.0, -600), M),
            std::ldexp(10000.0, 600));
  EXPECT_THROW(CalculateBmi(std::numeric_limits<double>::max(), 1, M), bmi::FloatingPointOverflow);
  EXPECT_EQ(CalculateBmi(std::numeric_limits<double>::max(), 100, M),
            std::numeric_limits<double>::max());
}

// For each threshold: the doubles on either side of the decimal value, and the
// double nearest to it, which would tie a threshold held as a double.
struct ThresholdCase {
  const char* name;
  Gender gender;
  const char* threshold;  // the decimal, as written
  WeightStatus below;
  WeightStatus above;
  bool nearestDoubleIsBelow;  // from the exact decimal expansion of the double
};

void PrintTo(const ThresholdCase& c, std::ostream* os) {
  *os << c.name;
}

// The exact decimal expansion of a double in [10, 100), to 40 places: every
// such double has at most 48 fractional binary digits, so its expansion ends
// well before that and texts of equal length compare as the values do.
std::string Exact40(double value) {
  char text[64];
  const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 40);
  return std::string(text, written.ptr);
}

class ThresholdNeighbours : public testing::TestWithParam<ThresholdCase> {};

TEST_P(ThresholdNeighbours, EveryDoubleFallsOnExactlyOneSide) {
  const ThresholdCase& c = GetParam();
  const double nearest = std::strtod(c.threshold, nullptr);
  const std::string exact = Exact40(nearest);
  const std::string decimal = std::string(c.threshold) + std::string(39, '0');
  ASSERT_EQ(exact.size(), decimal.size());
  ASSERT_NE(exact, decimal);
  EXPECT_EQ(exact < decimal, c.nearestDoubleIsBelow) << exact;

  const double below = c.nearestDoubleIsBelow ? nearest : std::nextafter(nearest, 0.0);
  const double above = c.nearestDoubleIsBelow ? std::nextafter(nearest, 100.0) : nearest;
  EXPECT_EQ(ClassifyBmi(below, c.gender), c.below);
  EXPECT_EQ(ClassifyBmi(above, c.gender), c.above);
  EXPECT_EQ(ClassifyBmi(nearest, c.gender), c.nearestDoubleIsBelow ? c.below : c.above);
}

INSTANTIATE_TEST_SUITE_P(AllSix, ThresholdNeighbours,
                         testing::Values(
                             // 20.7 as a double is 20.699999999999999289...
                             ThresholdCase{"Male20_7", Gender::Male, "20.7", U, N, true},
                             // 26.3 as a double is 26.300000000000000710...
                             ThresholdCase{"Male26_3", Gender::Male, "26.3", N, V, false},
                             ThresholdCase{"Male31_1", Gender::Male, "31.1", V, O, false},
                             ThresholdCase{"Female19_1", Gender::Female, "19.1", U, N, false},
                             ThresholdCase{"Female25_7", Gender::Female, "25.7", N, V, true},
                             ThresholdCase{"Female32_3", Gender::Female, "32.3", V, O, true}),
                         [](const testing::TestParamInfo<ThresholdCase>& info) {
                           return info.param.name;
                         });

TEST(ClassifyBmi, GendersDifferAtEveryThreshold) {
  struct {
    double bmi;
    WeightStatus male;
    WeightStatus female;
  } const cases[] = {
      {20.69, U, N}, {19.0, U, U},  {25.8, N, V},
      {26.4, V, V},  {32.0, O, V},  {32.4, O, O},
      {-1.0, U, U},  {1e308, O, O}, {-std::numeric_limits<double>::infinity(), U, U},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ClassifyBmi(c.bmi, Gender::Male), c.male) << c.bmi;
    EXPECT_EQ(ClassifyBmi(c.bmi, Gender::Female), c.female) << c.bmi;
  }
}

TEST(StatusText, IsTheWordShown) {
  EXPECT_STREQ(bmi::StatusText(U), "Underweight");
  EXPECT_STREQ(bmi::StatusText(N), "Normal");
  EXPECT_STREQ(bmi::StatusText(V), "Overweight");
  EXPECT_STREQ(bmi::StatusText(O), "Obese");
}

}  // namespace
