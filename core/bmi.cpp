#include "bmi.h"

#include <cmath>
#include <limits>

namespace bmi {

// The BMI arithmetic is defined in the x87 80-bit extended format: g++ on
// x86-64 gives long double exactly that (64-bit significand), and Linux starts
// every process with the x87 precision control at 64 bits. A port to a
// platform whose long double is a plain double (MSVC, AArch64 macOS) or IEEE
// quad (AArch64 Linux) must emulate a 64-bit significand for the three steps,
// for example with a double-double or an integer significand and explicit
// round-to-nearest-even, and keep the thresholds at that precision.
static_assert(std::numeric_limits<long double>::digits == 64,
              "the BMI arithmetic needs the 80-bit extended format");
static_assert(std::numeric_limits<long double>::max_exponent == 16384,
              "the BMI arithmetic needs the 80-bit extended exponent range");

namespace {

struct Thresholds {
  long double underweightBelow;
  long double normalBelow;
  long double overweightBelow;
};

// Decimal constants rounded to the extended format: none is a double, so a
// double BMI is always strictly on one side of each.
constexpr Thresholds kMale{20.7L, 26.3L, 31.1L};
constexpr Thresholds kFemale{19.1L, 25.7L, 32.3L};

}  // namespace

int UnitFactor(UnitSystem units) noexcept {
  return units == UnitSystem::Metric ? 10000 : 703;
}

double CalculateBmi(double weight, double height, UnitSystem units) {
  // Square first, then divide, then scale, with no rounding to double in
  // between: this order is what makes the last bit come out as expected.
  const long double square = static_cast<long double>(height) * height;
  const long double quotient = weight / square;
  const long double scaled = quotient * UnitFactor(units);
  const double bmi = static_cast<double>(scaled);
  // The extended range covers every intermediate, so only the narrowing can
  // leave the double range. Checked on the value rather than the FP flags,
  // which the optimiser and other code are free to disturb.
  if (std::isinf(bmi)) throw FloatingPointOverflow();
  return bmi;
}

WeightStatus ClassifyBmi(double bmi, Gender gender) {
  const Thresholds& t = gender == Gender::Male ? kMale : kFemale;
  const long double b = bmi;  // exact widening
  if (b < t.underweightBelow) return WeightStatus::Underweight;
  if (t.underweightBelow < b && b < t.normalBelow) return WeightStatus::Normal;
  if (t.normalBelow < b && b < t.overweightBelow) return WeightStatus::Overweight;
  // Above the last threshold; NaN, which compares false with everything,
  // also lands here rather than in no class at all.
  return WeightStatus::Obese;
}

const char* StatusText(WeightStatus status) noexcept {
  switch (status) {
    case WeightStatus::Underweight:
      return "Underweight";
    case WeightStatus::Normal:
      return "Normal";
    case WeightStatus::Overweight:
      return "Overweight";
    case WeightStatus::Obese:
      return "Obese";
  }
  return "";
}

CalculationOutcome Calculate(std::string_view weightText, std::string_view heightText,
                             UnitSystem units, Gender gender, char decimalSeparator) {
  // The weight is judged first and alone: when it is not a number the height
  // is never parsed, so at most one message comes from one press.
  const std::optional<double> weight = ParseNumber(weightText, decimalSeparator);
  if (!weight) return Message{std::string(kEnterWeight)};
  const std::optional<double> height = ParseNumber(heightText, decimalSeparator);
  if (!height) return Message{std::string(kEnterHeight)};
  // An entry of zero (or one that underflowed to zero) quietly gives nothing.
  if (*weight == 0 || *height == 0) return NoResult{};

  const double value = CalculateBmi(*weight, *height, units);
  return Result{FormatBmi(value, decimalSeparator), StatusText(ClassifyBmi(value, gender))};
}

}  // namespace bmi
