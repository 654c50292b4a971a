#include "bmi.h"

#include <bit>
#include <boost/multiprecision/cpp_bin_float.hpp>
#include <cmath>
#include <cstdint>
#include <limits>

namespace bmi {

namespace {

// The BMI arithmetic is defined in the 80-bit extended format: a 64-bit
// significand rounded to nearest, ties to even, and a 15-bit exponent. Only
// x86 has it in hardware, and there it depends on the x87 precision control
// and rounding mode. An exact software emulation gives the same bits on every
// architecture and in any floating-point environment: its arithmetic is on
// integers. Expression templates are off, so every operation rounds on its
// own, as the hardware does.
using Extended = boost::multiprecision::number<
    boost::multiprecision::cpp_bin_float<64, boost::multiprecision::digit_base_2, void,
                                         std::int16_t, -16382, 16383>,
    boost::multiprecision::et_off>;

// Exact widening of a double. The library's own conversion takes a double
// apart in a loop of floating-point steps; taking the integer significand and
// the exponent from the bits is several times faster and just as exact.
static_assert(std::numeric_limits<double>::is_iec559 && sizeof(double) == sizeof(std::uint64_t),
              "doubles are taken apart as IEEE binary64");
Extended Widen(double value) {
  if (!std::isfinite(value)) return Extended(value);
  const auto bits = std::bit_cast<std::uint64_t>(value);
  constexpr std::uint64_t kFractionMask = (std::uint64_t{1} << 52) - 1;
  const auto biased = static_cast<int>((bits >> 52) & 0x7ff);
  // value = ±significand * 2^exponent; subnormals have no implicit bit.
  std::uint64_t significand = bits & kFractionMask;
  int exponent = -1074;
  if (biased != 0) {
    significand |= kFractionMask + 1;
    exponent = biased - 1075;
  }
  Extended wide(significand);
  if ((bits >> 63) != 0) wide = -wide;
  return ldexp(wide, exponent);
}

struct Thresholds {
  Extended underweightBelow;
  Extended normalBelow;
  Extended overweightBelow;
};

// Tenths rounded to the extended format by one correctly rounded division:
// none is a double, so a double BMI is always strictly on one side of each.
Extended Tenths(int tenths) {
  return Extended(tenths) / 10;
}

const Thresholds& ThresholdsFor(Gender gender) {
  static const Thresholds kMale{Tenths(207), Tenths(263), Tenths(311)};
  static const Thresholds kFemale{Tenths(191), Tenths(257), Tenths(323)};
  return gender == Gender::Male ? kMale : kFemale;
}

}  // namespace

int UnitFactor(UnitSystem units) noexcept {
  return units == UnitSystem::Metric ? 10000 : 703;
}

double CalculateBmi(double weight, double height, UnitSystem units) {
  // Square first, then divide, then scale, with no rounding to double in
  // between: this order is what makes the last bit come out as expected.
  // Doubles and their squares are exact in the extended format, whose range
  // holds every intermediate a double input can produce.
  const Extended h = Widen(height);
  const Extended square = h * h;
  const Extended quotient = Widen(weight) / square;
  const Extended scaled = quotient * UnitFactor(units);
  // One rounding to double, to a subnormal too, or to infinity beyond the
  // double range.
  const double bmi = scaled.convert_to<double>();
  if (std::isinf(bmi)) throw FloatingPointOverflow();
  return bmi;
}

WeightStatus ClassifyBmi(double bmi, Gender gender) {
  // NaN and the infinities compare as IEEE values do; the extended format
  // holds them all.
  const Thresholds& t = ThresholdsFor(gender);
  const Extended b = Widen(bmi);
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
