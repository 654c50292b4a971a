// Independent references for the fuzz targets of the numeric core. Each one
// reaches its answer another way than the core does (a table-driven
// automaton, glibc's strtod and printf, exact rational arithmetic with GMP),
// so that a fault in the core cannot hide behind the same fault here.
#ifndef BMI_FUZZ_REFERENCE_H
#define BMI_FUZZ_REFERENCE_H

#include <optional>
#include <string>
#include <string_view>

#include "bmi.h"

namespace bmi::fuzz {

// True when the whole text is a number of the entry grammar:
//   [spaces] [+|-] [digits] [sep [digits]] [(e|E) [+|-] [digits]] [spaces]
// with at least one mantissa digit or the separator.
bool AcceptsNumber(std::string_view text, char separator);

// What glibc's strtod in the "C" locale reads from the text with the
// separator turned into '.'. `converted` is false when strtod found no
// number at all (a lone separator), in which case it returns +0.
struct StrtodReading {
  double value;
  bool converted;
};
StrtodReading StrtodC(std::string_view text, char separator);

// The value an entry must be read as: nullopt when the text is outside the
// grammar or beyond the double range, otherwise the correctly rounded value
// (a lone separator is a zero carrying the text's sign).
std::optional<double> ReferenceNumber(std::string_view text, char separator);

// A finite non-zero double rounded to 15 significant digits by glibc's
// printf: |value| = d1.d2...d15 * 10^exponent.
struct Decimal15 {
  bool negative;
  std::string digits;  // exactly 15, trailing zeros included
  int exponent;
  double nearest;  // the double nearest to the rounded decimal (by strtod)
};
Decimal15 RoundTo15Digits(double value);

// What FormatBmi must print, built from RoundTo15Digits.
std::string ReferenceFormat(double value, char separator);

// weight / height^2 * factor with each step rounded to the 80-bit extended
// format and the last to double, in exact rational arithmetic.
struct ReferenceBmiValue {
  bool overflow;  // the double rounding reached 2^1024
  double value;   // valid when !overflow
};
ReferenceBmiValue ReferenceBmi(double weight, double height, UnitSystem units);

// The class of a BMI against the exact decimal thresholds; NaN is Obese.
WeightStatus ReferenceClassify(double bmi, Gender gender);
const char* ReferenceStatusName(WeightStatus status);

// Bit for bit, so that -0 differs from +0 and NaNs compare by payload.
bool SameBits(double a, double b);

// Diagnostics: bytes with non-printables escaped, a double in decimal and hex.
std::string Quote(std::string_view bytes);
std::string Describe(double value);
std::string Describe(const std::optional<double>& value);

// Prints what went wrong and aborts, so that libFuzzer keeps the input.
[[noreturn]] void Fail(std::string_view property, std::string_view details);

}  // namespace bmi::fuzz

#endif  // BMI_FUZZ_REFERENCE_H
