#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "bmi.h"

namespace bmi {
// Readable failures for the outcome variant's alternatives.
void PrintTo(const Message& m, std::ostream* os) {
  *os << "Message{" << m.text << "}";
}
void PrintTo(const NoResult&, std::ostream* os) {
  *os << "NoResult";
}
void PrintTo(const Result& r, std::ostream* os) {
  *os << "Result{" << r.bmiText << ", " << r.statusText << "}";
}
}  // namespace bmi

namespace {

using bmi::Calculate;
using bmi::CalculationOutcome;
using bmi::Gender;
using bmi::Message;
using bmi::NoResult;
using bmi::Result;
using bmi::UnitSystem;

const CalculationOutcome kWeight = Message{"Please, enter weight."};
const CalculationOutcome kHeight = Message{"Please, enter height."};
const CalculationOutcome kNothing = NoResult{};

struct CalculateCase {
  const char* name;
  std::string weight;
  std::string height;
  UnitSystem units;
  Gender gender;
  char separator;
  CalculationOutcome expected;
};

void PrintTo(const CalculateCase& c, std::ostream* os) {
  *os << '"' << c.weight << "\", \"" << c.height << '"';
}

class CalculateTable : public testing::TestWithParam<CalculateCase> {};

TEST_P(CalculateTable, GivesTheOutcome) {
  const CalculateCase& c = GetParam();
  EXPECT_EQ(Calculate(c.weight, c.height, c.units, c.gender, c.separator), c.expected);
}

constexpr auto M = UnitSystem::Metric;
constexpr auto I = UnitSystem::Imperial;
constexpr auto Male = Gender::Male;
constexpr auto Female = Gender::Female;

INSTANTIATE_TEST_SUITE_P(
    Outcomes, CalculateTable,
    testing::Values(
        CalculateCase{"MetricMale", "70", "175", M, Male, '.',
                      Result{"22.8571428571429", "Normal"}},
        CalculateCase{"MetricFemaleOverweight", "85", "180", M, Female, '.',
                      Result{"26.2345679012346", "Overweight"}},
        CalculateCase{"MetricMaleSameEntryNormal", "85", "180", M, Male, '.',
                      Result{"26.2345679012346", "Normal"}},
        CalculateCase{"ImperialMale", "150", "65", I, Male, '.',
                      Result{"24.9585798816568", "Normal"}},
        CalculateCase{"ImperialFemale", "200", "70", I, Female, '.',
                      Result{"28.6938775510204", "Overweight"}},
        CalculateCase{"CommaSeparator", "82,5", "180,5", M, Male, ',',
                      Result{"25,3220893025683", "Normal"}},
        CalculateCase{"ExactResult", "30.5", "100", M, Female, '.', Result{"30.5", "Overweight"}},
        CalculateCase{"SpacesAndExponent", " 70 ", "1.75e2", M, Male, '.',
                      Result{"22.8571428571429", "Normal"}},
        CalculateCase{"PastedExponent", "7e1", "175", M, Male, '.',
                      Result{"22.8571428571429", "Normal"}},
        CalculateCase{"Metres", "70", "1.75", M, Male, '.', Result{"228571.428571429", "Obese"}},
        CalculateCase{"Negative", "-70", "175", M, Female, '.',
                      Result{"-22.8571428571429", "Underweight"}},
        CalculateCase{"UnderflowToZero", "1e-300", "1e20", M, Male, '.',
                      Result{"0", "Underweight"}},
        // A subnormal BMI keeps only the digits its few significant bits carry.
        CalculateCase{"Subnormal", "1e-300", "1e10", M, Male, '.',
                      Result{"9.99999983659714E-317", "Underweight"}}),
    [](const auto& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(
    MessagesAndNothing, CalculateTable,
    testing::Values(
        // The weight is judged first; its message wins and the height is not
        // looked at.
        CalculateCase{"BothEmpty", "", "", M, Male, '.', kWeight},
        CalculateCase{"BothText", "abc", "abc", M, Male, '.', kWeight},
        CalculateCase{"BadWeightZeroHeight", "abc", "0", M, Male, '.', kWeight},
        CalculateCase{"WeightOutOfRange", "1e400", "175", M, Male, '.', kWeight},
        CalculateCase{"WrongSeparator", "82.5", "180", M, Male, ',', kWeight},
        CalculateCase{"EmptyHeight", "70", "", M, Male, '.', kHeight},
        CalculateCase{"TextHeight", "70", "abc", I, Female, '.', kHeight},
        // A zero weight does not hide a bad height.
        CalculateCase{"ZeroWeightBadHeight", "0", "abc", M, Male, '.', kHeight},
        CalculateCase{"HeightOutOfRange", "70", "-1e999", M, Male, '.', kHeight},
        // Zero entries: no message, nothing to show.
        CalculateCase{"ZeroWeight", "0", "175", M, Male, '.', kNothing},
        CalculateCase{"ZeroPointZero", "0.0", "175", M, Male, '.', kNothing},
        CalculateCase{"LoneSeparator", ".", "175", M, Male, '.', kNothing},
        CalculateCase{"LoneComma", ",", "175", M, Male, ',', kNothing},
        CalculateCase{"NegativeZero", "-0", "175", M, Male, '.', kNothing},
        CalculateCase{"ZeroHeight", "70", "0", M, Male, '.', kNothing},
        CalculateCase{"HeightUnderflows", "70", "1e-400", M, Male, '.', kNothing}),
    [](const auto& info) { return info.param.name; });

TEST(CalculateOverflow, PropagatesAsFloatingPointOverflow) {
  EXPECT_THROW(Calculate("1e300", "1e-10", M, Male, '.'), bmi::FloatingPointOverflow);
  EXPECT_THROW(Calculate("-1e300", "1e-10", I, Female, '.'), bmi::FloatingPointOverflow);
  // Right at the edge the result is still a number.
  EXPECT_EQ(Calculate("1.7976931348623157e308", "100", M, Male, '.'),
            CalculationOutcome(Result{"1.79769313486232E308", "Obese"}));
}

}  // namespace
