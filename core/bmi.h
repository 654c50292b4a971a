// Body mass index arithmetic and the Calculate command, free of any window
// code. Everything here is a pure function of its arguments: no locale, no
// global state, on one precondition: the floating-point rounding mode is the
// default, to nearest, as the program never changes it. ParseNumber, and so
// Calculate, reads numbers with the hardware's double operations (its fast
// path is one multiplication or division), which follow that mode. Texts are
// UTF-8 (in practice ASCII: anything else is refused by the parser and never
// produced by the formatter).
#ifndef BMI_CORE_BMI_H
#define BMI_CORE_BMI_H

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

namespace bmi {

// Metric: centimetres and kilograms. Imperial: inches and pounds.
enum class UnitSystem { Metric, Imperial };
enum class Gender { Male, Female };
// In ascending order of BMI.
enum class WeightStatus { Underweight, Normal, Overweight, Obese };

// Thrown when a BMI exceeds the double range.
struct FloatingPointOverflow : std::overflow_error {
  FloatingPointOverflow() : std::overflow_error("Floating point overflow") {}
};

// The factor that turns weight / height^2 into a BMI: 10000 for
// kg / cm^2, 703 for lb / in^2.
int UnitFactor(UnitSystem units) noexcept;

// weight / (height * height) * factor, each step rounded to the 80-bit
// extended format (64-bit significand, to nearest, ties to even) and the
// result rounded once to double. The same bits on every architecture and in
// any floating-point environment. Neither argument may be zero; anything
// else is computed as it comes.
//   (70, 175, Metric)   -> 22.857142857142858
//   (150, 65, Imperial) -> 24.958579881656803
//   (70, 1.75, Metric)  -> 228571.42857142858   (metres are not caught)
//   (-70, 175, Metric)  -> -22.857142857142858
//   (1e-300, 1e20, Metric)  -> 0                 (underflow is silent)
//   (1e300, 1e-10, Metric)  -> throws FloatingPointOverflow
double CalculateBmi(double weight, double height, UnitSystem units);

// Places a BMI between the gender's three thresholds (male 20.7, 26.3, 31.1;
// female 19.1, 25.7, 32.3). The thresholds are held in extended precision and
// none is a double, so a BMI never ties one.
//   (20.69, Male) -> Underweight     (20.69, Female) -> Normal
//   (25.8, Male)  -> Normal          (25.8, Female)  -> Overweight
//   (-1, either)  -> Underweight     (NaN, either)   -> Obese
WeightStatus ClassifyBmi(double bmi, Gender gender);

// "Underweight", "Normal", "Overweight" or "Obese".
const char* StatusText(WeightStatus status) noexcept;

// Reads a decimal number written with the given separator:
//   [spaces] [+|-] [digits] [sep [digits]] [(e|E) [+|-] [digits]] [spaces]
// with at least one mantissa digit or a separator. Only the space character
// counts as blank. With '.' as separator:
//   "175" -> 175     " 7e1 " -> 70     "." -> 0     "1e" -> 1     "-0" -> -0
//   "1e-400" -> 0    "1,75" -> fail    "" / " " / "+" -> fail
//   "1e400" -> fail  "inf" / "0x1p3" / "1\t" / "1.2.3" -> fail
// A value beyond the double range fails; one below it becomes zero or a
// subnormal. Digits past the 800th significant one only act as a sticky bit,
// so arbitrarily long texts are read in linear time and rounded correctly
// (to nearest, in the default rounding mode the program never changes).
std::optional<double> ParseNumber(std::string_view text, char decimalSeparator);

// The value rounded to 15 significant digits, trailing zeros dropped: in
// fixed notation when 1e-4 <= |rounded| < 1e15, otherwise as d.dddE[-]n
// (so 999999999999999.9 rounds up to "1E15"). With '.':
//   22.857142857142858 -> "22.8571428571429"   10000 -> "10000"
//   0.0001 -> "0.0001"   0.00001234 -> "1.234E-5"   1e15 -> "1E15"
//   -5 -> "-5"   0 and -0 -> "0"   inf -> "INF"   NaN -> "NAN"
std::string FormatBmi(double value, char decimalSeparator);

// What a press of Calculate produces.
struct Message {
  std::string text;
  friend bool operator==(const Message&, const Message&) = default;
};
struct NoResult {
  friend bool operator==(const NoResult&, const NoResult&) = default;
};
struct Result {
  std::string bmiText;
  std::string statusText;
  friend bool operator==(const Result&, const Result&) = default;
};
using CalculationOutcome = std::variant<Message, NoResult, Result>;

inline constexpr std::string_view kEnterWeight = "Please, enter weight.";
inline constexpr std::string_view kEnterHeight = "Please, enter height.";

// The Calculate command without a window. The weight is read first; when it
// fails its message is the outcome and the height text is not looked at.
// A zero entry gives NoResult. Throws FloatingPointOverflow when the BMI is
// beyond the double range.
//   ("70", "175", Metric, Male, '.')  -> Result{"22.8571428571429", "Normal"}
//   ("", "", ...)                      -> Message{"Please, enter weight."}
//   ("70", "", ...)                    -> Message{"Please, enter height."}
//   ("0", "175", ...)                  -> NoResult
CalculationOutcome Calculate(std::string_view weightText, std::string_view heightText,
                             UnitSystem units, Gender gender, char decimalSeparator);

}  // namespace bmi

#endif  // BMI_CORE_BMI_H
