// Calculate, CalculateBmi and ClassifyBmi against exact rational arithmetic.
//
// Input: one flag byte, then the entries.
//   bit 0: separator ',' when set, '.' otherwise
//   bit 1: Imperial when set, Metric otherwise
//   bit 2: Female when set, Male otherwise
//   bit 3: value level when set, text level otherwise
// Text level: the weight text up to the first '\n', the height text after
// it; so "070\n175" is 70 kg and 175 cm with '.', for a man.
// Value level: the last 8 bytes are the weight's double and the 8 before
// them the height's (both little-endian); any bytes before those pick a
// threshold and a number of steps from it for ClassifyBmi alone.
#include <fuzzer/FuzzedDataProvider.h>

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "bmi.h"
#include "reference.h"

namespace {

using bmi::Gender;
using bmi::UnitSystem;
using bmi::WeightStatus;
using bmi::fuzz::Describe;
using bmi::fuzz::Fail;
using bmi::fuzz::Quote;
using bmi::fuzz::SameBits;

std::string Setting(UnitSystem units, Gender gender, char separator) {
  return std::string(units == UnitSystem::Metric ? "metric" : "imperial") + ", " +
         (gender == Gender::Male ? "male" : "female") + ", separator '" + separator + "'";
}

std::string Render(const bmi::CalculationOutcome& outcome) {
  if (const auto* message = std::get_if<bmi::Message>(&outcome)) {
    return "Message " + Quote(message->text);
  }
  if (std::holds_alternative<bmi::NoResult>(outcome)) return "NoResult";
  const auto& result = std::get<bmi::Result>(outcome);
  return "Result " + Quote(result.bmiText) + " " + Quote(result.statusText);
}

// What a press of Calculate must give; nullopt for the overflow exception.
std::optional<bmi::CalculationOutcome> Expected(std::string_view weightText,
                                                std::string_view heightText, UnitSystem units,
                                                Gender gender, char separator) {
  const std::optional<double> weight = bmi::fuzz::ReferenceNumber(weightText, separator);
  if (!weight) return bmi::Message{"Please, enter weight."};
  const std::optional<double> height = bmi::fuzz::ReferenceNumber(heightText, separator);
  if (!height) return bmi::Message{"Please, enter height."};
  if (*weight == 0 || *height == 0) return bmi::NoResult{};
  const bmi::fuzz::ReferenceBmiValue bmi = bmi::fuzz::ReferenceBmi(*weight, *height, units);
  if (bmi.overflow) return std::nullopt;
  return bmi::Result{
      bmi::fuzz::ReferenceFormat(bmi.value, separator),
      bmi::fuzz::ReferenceStatusName(bmi::fuzz::ReferenceClassify(bmi.value, gender))};
}

void CheckTexts(std::string_view weightText, std::string_view heightText, UnitSystem units,
                Gender gender, char separator) {
  const std::optional<bmi::CalculationOutcome> expected =
      Expected(weightText, heightText, units, gender, separator);
  std::optional<bmi::CalculationOutcome> got;
  try {
    got = bmi::Calculate(weightText, heightText, units, gender, separator);
  } catch (const bmi::FloatingPointOverflow&) {
  }
  if (got != expected) {
    Fail("Calculate gives the expected outcome",
         "weight " + Quote(weightText) + ", height " + Quote(heightText) + ", " +
             Setting(units, gender, separator) + "\nexpected " +
             (expected ? Render(*expected) : "FloatingPointOverflow") + "\ngot " +
             (got ? Render(*got) : "FloatingPointOverflow"));
  }
}

void CheckClass(double bmi, Gender gender, std::string_view origin) {
  const WeightStatus expected = bmi::fuzz::ReferenceClassify(bmi, gender);
  const WeightStatus got = bmi::ClassifyBmi(bmi, gender);
  if (got != expected) {
    Fail("ClassifyBmi places the BMI between the exact thresholds",
         std::string(origin) + " " + Describe(bmi) + ", " +
             (gender == Gender::Male ? "male" : "female") + "\nexpected " +
             bmi::fuzz::ReferenceStatusName(expected) + "\ngot " +
             bmi::fuzz::ReferenceStatusName(got));
  }
}

void CheckValues(double weight, double height, UnitSystem units, Gender gender) {
  // The inputs Calculate can hand over: non-zero finite doubles.
  if (!std::isfinite(weight) || !std::isfinite(height) || weight == 0 || height == 0) return;
  const bmi::fuzz::ReferenceBmiValue expected = bmi::fuzz::ReferenceBmi(weight, height, units);
  std::optional<double> got;
  try {
    got = bmi::CalculateBmi(weight, height, units);
  } catch (const bmi::FloatingPointOverflow&) {
  }
  const bool overflowed = !got;
  if (overflowed != expected.overflow || (got && !SameBits(*got, expected.value))) {
    Fail("CalculateBmi rounds each step to extended and the result to double",
         "weight " + Describe(weight) + ", height " + Describe(height) + ", " +
             (units == UnitSystem::Metric ? "metric" : "imperial") + "\nexpected " +
             (expected.overflow ? "FloatingPointOverflow" : Describe(expected.value)) + "\ngot " +
             (got ? Describe(*got) : "FloatingPointOverflow"));
  }
  if (got) CheckClass(*got, gender, "BMI");
}

// BMIs right beside a threshold, which arithmetic on random entries almost
// never produces: the doubles nearest to each threshold and their neighbours.
void CheckThresholds(FuzzedDataProvider& provider) {
  constexpr double kThresholds[] = {20.7, 26.3, 31.1, 19.1, 25.7, 32.3};
  const double start = kThresholds[provider.ConsumeIntegralInRange<std::size_t>(0, 5)];
  const int steps = provider.ConsumeIntegralInRange<int>(-64, 64);
  double bmi = start;
  for (int i = 0; i < std::abs(steps); ++i) {
    bmi = std::nextafter(bmi, steps < 0 ? 0.0 : 100.0);
  }
  CheckClass(bmi, Gender::Male, "near a threshold");
  CheckClass(bmi, Gender::Female, "near a threshold");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const char separator = (data[0] & 1) != 0 ? ',' : '.';
  const UnitSystem units = (data[0] & 2) != 0 ? UnitSystem::Imperial : UnitSystem::Metric;
  const Gender gender = (data[0] & 4) != 0 ? Gender::Female : Gender::Male;
  const bool valueLevel = (data[0] & 8) != 0;

  if (!valueLevel) {
    const std::string_view entries(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::size_t newline = entries.find('\n');
    const std::string_view weightText = entries.substr(0, newline);
    const std::string_view heightText =
        newline == std::string_view::npos ? std::string_view() : entries.substr(newline + 1);
    CheckTexts(weightText, heightText, units, gender, separator);
    return 0;
  }

  FuzzedDataProvider provider(data + 1, size - 1);
  const double weight = std::bit_cast<double>(provider.ConsumeIntegral<std::uint64_t>());
  const double height = std::bit_cast<double>(provider.ConsumeIntegral<std::uint64_t>());
  CheckValues(weight, height, units, gender);
  // Any double at all, NaN and infinities included, has a class.
  CheckClass(weight, gender, "raw");
  CheckThresholds(provider);
  return 0;
}
