// The BMI steps give the same bits whatever the floating-point environment,
// and, where the 80-bit extended format exists in hardware (x87), the same
// bits as the hardware doing the three steps itself.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ios>
#include <limits>
#include <optional>
#include <random>

#include "bmi.h"

#if defined(__x86_64__) || defined(__i386__)
#include <fpu_control.h>
#define BMI_HAVE_X87 1
#else
#define BMI_HAVE_X87 0
#endif

namespace {

using bmi::CalculateBmi;
using bmi::Gender;
using bmi::UnitSystem;
using bmi::WeightStatus;

std::uint64_t Bits(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// The BMI, or nullopt for the overflow error.
std::optional<double> TryBmi(double weight, double height, UnitSystem units) {
  try {
    return CalculateBmi(weight, height, units);
  } catch (const bmi::FloatingPointOverflow&) {
    return std::nullopt;
  }
}

struct Entry {
  double weight;
  double height;
  UnitSystem units;
};

// Each of these comes out differently, in the last bit or as an overflow,
// when the steps round in a direction other than to nearest or to a 53-bit
// significand.
constexpr Entry kSensitive[] = {
    {70, 175, UnitSystem::Metric},     {30.5, 100, UnitSystem::Metric},
    {30.2, 100, UnitSystem::Metric},   {66.9, 113, UnitSystem::Metric},
    {137.1, 109, UnitSystem::Metric},  {150, 65, UnitSystem::Imperial},
    {1e-300, 1e10, UnitSystem::Metric}, {std::numeric_limits<double>::max(), 100, UnitSystem::Metric},
};

class RoundingModes : public testing::TestWithParam<int> {
 protected:
  void TearDown() override { std::fesetround(FE_TONEAREST); }
};

TEST_P(RoundingModes, LeaveTheBmiUnchanged) {
  std::optional<double> expected[std::size(kSensitive)];
  for (std::size_t i = 0; i < std::size(kSensitive); ++i) {
    const Entry& e = kSensitive[i];
    expected[i] = TryBmi(e.weight, e.height, e.units);
  }
  ASSERT_EQ(std::fesetround(GetParam()), 0);
  for (std::size_t i = 0; i < std::size(kSensitive); ++i) {
    const Entry& e = kSensitive[i];
    const std::optional<double> got = TryBmi(e.weight, e.height, e.units);
    ASSERT_EQ(got.has_value(), expected[i].has_value()) << e.weight << " / " << e.height;
    if (got) {
      EXPECT_EQ(Bits(*got), Bits(*expected[i])) << e.weight << " / " << e.height;
    }
  }
  // The thresholds too: the double just below 20.7 is underweight for a man.
  EXPECT_EQ(bmi::ClassifyBmi(std::nextafter(20.7, 0.0), Gender::Male), WeightStatus::Underweight);
  EXPECT_EQ(bmi::ClassifyBmi(20.7, Gender::Male), WeightStatus::Underweight);
  EXPECT_EQ(bmi::ClassifyBmi(std::nextafter(20.7, 99.0), Gender::Male), WeightStatus::Normal);
}

INSTANTIATE_TEST_SUITE_P(Directed, RoundingModes,
                         testing::Values(FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO),
                         [](const testing::TestParamInfo<int>& info) {
                           switch (info.param) {
                             case FE_UPWARD:
                               return "Upward";
                             case FE_DOWNWARD:
                               return "Downward";
                             default:
                               return "TowardZero";
                           }
                         });

#if BMI_HAVE_X87

// Sets the x87 control word for the life of the object.
class X87ControlWord {
 public:
  explicit X87ControlWord(fpu_control_t word) {
    _FPU_GETCW(saved_);
    _FPU_SETCW(word);
  }
  ~X87ControlWord() { _FPU_SETCW(saved_); }
  X87ControlWord(const X87ControlWord&) = delete;
  X87ControlWord& operator=(const X87ControlWord&) = delete;

 private:
  fpu_control_t saved_;
};

// All exceptions masked, round to nearest, and the given precision.
constexpr fpu_control_t kMasked = _FPU_MASK_IM | _FPU_MASK_DM | _FPU_MASK_ZM | _FPU_MASK_OM |
                                  _FPU_MASK_UM | _FPU_MASK_PM | _FPU_RC_NEAREST;

TEST(X87PrecisionControl, AtDoublePrecisionLeavesTheBmiUnchanged) {
  const double expected = CalculateBmi(30.5, 100, UnitSystem::Metric);
  const X87ControlWord doublePrecision(kMasked | _FPU_DOUBLE);
  EXPECT_EQ(Bits(CalculateBmi(30.5, 100, UnitSystem::Metric)), Bits(expected));
  EXPECT_EQ(CalculateBmi(30.5, 100, UnitSystem::Metric), 30.5);
}

// The three steps on the x87 unit at 64-bit precision, rounded to nearest.
std::optional<double> HardwareBmi(double weight, double height, UnitSystem units) {
  static_assert(std::numeric_limits<long double>::digits == 64);
  const long double square = static_cast<long double>(height) * height;
  const long double quotient = weight / square;
  const long double scaled = quotient * bmi::UnitFactor(units);
  const double result = static_cast<double>(scaled);
  if (std::isinf(result)) return std::nullopt;
  return result;
}

// Compares the two for one entry; returns false (after reporting) on a
// difference, so that a loop can stop at the first one.
bool SameAsHardware(double weight, double height, UnitSystem units) {
  const std::optional<double> expected = HardwareBmi(weight, height, units);
  const std::optional<double> got = TryBmi(weight, height, units);
  const bool same = got.has_value() == expected.has_value() &&
                    (!got || Bits(*got) == Bits(*expected));
  EXPECT_TRUE(same) << std::hexfloat << "weight " << weight << ", height " << height
                    << (units == UnitSystem::Metric ? " metric" : " imperial") << ": hardware "
                    << (expected ? *expected : std::numeric_limits<double>::infinity())
                    << ", emulation " << (got ? *got : std::numeric_limits<double>::infinity());
  return same;
}

class AgreesWithX87 : public testing::Test {
 protected:
  const X87ControlWord extended_{kMasked | _FPU_EXTENDED};
  std::mt19937_64 random_{20240601};

  UnitSystem AnyUnits() { return (random_() & 1) != 0 ? UnitSystem::Imperial : UnitSystem::Metric; }
  double Uniform(double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random_);
  }
  // A random significand at the given binary exponent, either sign.
  double AtExponent(int exponent) {
    const double significand = Uniform(1.0, 2.0);
    return std::ldexp((random_() & 1) != 0 ? -significand : significand, exponent);
  }
};

constexpr int kRandomEntries = 250'000;

TEST_F(AgreesWithX87, OnEntriesPeopleType) {
  for (int i = 0; i < kRandomEntries; ++i) {
    // Weights and heights with a few decimals, as typed.
    const double weight = std::round(Uniform(1, 600) * 1000) / 1000;
    const double height = std::round(Uniform(20, 300) * 100) / 100;
    if (!SameAsHardware(weight, height, AnyUnits())) return;
  }
}

TEST_F(AgreesWithX87, OnAnyFiniteDoubles) {
  for (int i = 0; i < kRandomEntries; ++i) {
    double weight;
    double height;
    do {
      const std::uint64_t w = random_();
      const std::uint64_t h = random_();
      std::memcpy(&weight, &w, sizeof weight);
      std::memcpy(&height, &h, sizeof height);
    } while (!std::isfinite(weight) || !std::isfinite(height) || weight == 0 || height == 0);
    if (!SameAsHardware(weight, height, AnyUnits())) return;
  }
}

// Results around the subnormal range, down to below half the smallest
// subnormal, and around the largest double, where the one rounding to double
// is the hard part.
TEST_F(AgreesWithX87, OnResultsAtTheEdgesOfTheDoubleRange) {
  for (int i = 0; i < kRandomEntries; ++i) {
    const double height = AtExponent(static_cast<int>(random_() % 1200) - 600);
    const int heightExponent = std::ilogb(height);
    // weight = bmi * height^2 / factor with the BMI's exponent near an edge.
    const int bmiExponent = (random_() & 1) != 0 ? -1080 + static_cast<int>(random_() % 62)
                                                 : 1018 + static_cast<int>(random_() % 8);
    const int weightExponent = bmiExponent + 2 * heightExponent - 13;
    if (weightExponent < -1074 || weightExponent > 1023) continue;
    if (!SameAsHardware(AtExponent(weightExponent), height, AnyUnits())) return;
  }
}

// Results exactly halfway between two doubles, subnormal or normal, where
// ties go to the even one: with a power-of-two height every step is exact
// but the last.
TEST_F(AgreesWithX87, OnTies) {
  for (int i = 0; i < 50'000; ++i) {
    const UnitSystem units = AnyUnits();
    const int factorTwos = units == UnitSystem::Metric ? 4 : 0;  // 10000 = 625 * 2^4
    const double factorOdd = units == UnitSystem::Metric ? 625 : 703;
    // An odd number of 1 to 44 bits, times the factor's odd part: at most 54 bits.
    const int bits = 1 + static_cast<int>(random_() % 44);
    const double odd = static_cast<double>((random_() >> (64 - bits)) | 1);
    const int length = std::ilogb(odd * factorOdd) + 1;
    // The lowest bit of the result at half its unit in the last place: at
    // 2^-1075 for a subnormal, anywhere for a 54-bit normal one.
    const int lowest = length == 54 ? -1075 + static_cast<int>(random_() % 2090) : -1075;
    const int heightExponent = static_cast<int>(random_() % 80) - 40;
    const double weight = std::ldexp(odd, lowest - factorTwos + 2 * heightExponent);
    if (weight == 0 || !std::isfinite(weight)) continue;
    if (!SameAsHardware(weight, std::ldexp(1.0, heightExponent), units)) return;
  }
  // Just around half the smallest subnormal, which rounds to zero when below
  // or on it and to the smallest subnormal above it.
  const double smallest = std::numeric_limits<double>::denorm_min();
  for (int i = 0; i < 20'000; ++i) {
    const double weight = smallest * static_cast<double>(1 + random_() % 4);
    if (!SameAsHardware(weight, Uniform(100, 300), AnyUnits())) return;
  }
}

#endif  // BMI_HAVE_X87

}  // namespace
