// FormatBmi against glibc's printf rounding, read back by ParseNumber and
// strtod.
//
// Input: one flag byte, then the value.
//   bit 0 of the flag: separator ',' when set, '.' otherwise
//   bit 1 of the flag: the value is decimal text for strtod (hex floats, inf
//                      and nan included) instead of the 8 bytes of a double
//                      (little-endian, the last 8 bytes of the input)
// So "0" + 8 raw bytes is a double with '.', "2" + "0.0001" is decimal text
// with '.', "3" + "1e15" the same with ','.
#include <fuzzer/FuzzedDataProvider.h>

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "bmi.h"
#include "reference.h"

namespace {

using bmi::fuzz::Describe;
using bmi::fuzz::Fail;
using bmi::fuzz::Quote;
using bmi::fuzz::SameBits;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The text's shape, checked character by character: an optional '-', then
// either fixed notation without superfluous zeros or d[sep ddd]E[-]n.
// Returns what is wrong, or nothing.
std::optional<std::string> ShapeError(std::string_view text, char separator, bool negative) {
  std::size_t i = 0;
  if (negative != (i < text.size() && text[i] == '-')) return "sign";
  if (negative) ++i;

  const std::size_t integerBegin = i;
  while (i < text.size() && IsDigit(text[i])) ++i;
  const std::size_t integerDigits = i - integerBegin;
  if (integerDigits == 0) return "no integer digits";
  if (text[integerBegin] == '0' && integerDigits > 1) return "leading zero";

  std::size_t fractionDigits = 0;
  if (i < text.size() && text[i] == separator) {
    const std::size_t fractionBegin = ++i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    fractionDigits = i - fractionBegin;
    if (fractionDigits == 0) return "separator without digits";
    if (text[i - 1] == '0') return "trailing zero after the separator";
  } else if (text[integerBegin] == '0' && i == text.size()) {
    return "zero for a non-zero value";
  }

  const bool scientific = i < text.size() && text[i] == 'E';
  if (scientific) {
    if (integerDigits != 1 || text[integerBegin] == '0') return "mantissa not in [1, 10)";
    ++i;
    if (i < text.size() && text[i] == '-') ++i;
    const std::size_t exponentBegin = i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    if (i == exponentBegin) return "exponent without digits";
    if (text[exponentBegin] == '0') return "leading zero in the exponent";
  }
  if (i != text.size()) return "unexpected character at " + std::to_string(i);

  // Leading zeros of a fixed 0.000ddd are not significant.
  std::size_t significant = 0;
  bool started = false;
  for (const char c : text.substr(0, scientific ? text.find('E') : text.size())) {
    if (!IsDigit(c)) continue;
    started = started || c != '0';
    if (started) ++significant;
  }
  // Integers like 100000000000000 keep their zeros before the point.
  if (fractionDigits > 0 && significant > 15) return "more than 15 significant digits";
  return std::nullopt;
}

void Check(double value, char separator, std::string_view input) {
  const std::string text = bmi::FormatBmi(value, separator);
  const std::string reference = bmi::fuzz::ReferenceFormat(value, separator);
  const std::string where = "input " + Quote(input) + ", value " + Describe(value) +
                            ", separator '" + separator + "'\nformatted " + Quote(text);

  if (!std::isfinite(value) || value == 0) {
    if (text != reference) Fail("special values", where + "\nexpected " + Quote(reference));
    return;
  }

  const bmi::fuzz::Decimal15 rounded = bmi::fuzz::RoundTo15Digits(value);
  const std::string roundedText =
      "\nrounded to 15 digits " + std::string(rounded.negative ? "-" : "") +
      rounded.digits.substr(0, 1) + "." + rounded.digits.substr(1) + "e" +
      std::to_string(rounded.exponent) + " = " + Describe(rounded.nearest);

  // Reading the text back gives the value rounded to 15 significant digits,
  // both for the program's own parser and for strtod. Just below the top of
  // the double range that value is no longer a double (DBL_MAX shows as
  // 1.79769313486232E308), and the text must be refused like any other
  // number beyond the range.
  const std::optional<double> parsed = bmi::ParseNumber(text, separator);
  const bmi::fuzz::StrtodReading reread = bmi::fuzz::StrtodC(text, separator);
  const bool beyondRange = std::isinf(rounded.nearest);
  if (beyondRange ? parsed.has_value() : !parsed || !SameBits(*parsed, rounded.nearest)) {
    Fail("ParseNumber reads the text back as the 15-digit value",
         where + roundedText + "\nParseNumber " + Describe(parsed));
  }
  if (!reread.converted || !SameBits(reread.value, rounded.nearest)) {
    Fail("strtod reads the text back as the 15-digit value",
         where + roundedText + "\nstrtod " + Describe(reread.value));
  }

  // The 15-digit value is its own rounding.
  if (!beyondRange) {
    const std::string again = bmi::FormatBmi(rounded.nearest, separator);
    if (again != text) {
      Fail("formatting the rounded value gives the same text",
           where + roundedText + "\nformatted again " + Quote(again));
    }
  }

  // Scientific exactly below 1e-4 and from 1e15 on, judged on the rounded
  // decimal (so 9.999999999999999e14 is already 1E15).
  const bool scientific = rounded.exponent < -4 || rounded.exponent >= 15;
  if (scientific != (text.find('E') != std::string::npos)) {
    Fail("scientific notation exactly outside [1e-4, 1e15)",
         where + roundedText + (scientific ? "\nexpected scientific" : "\nexpected fixed"));
  }

  if (const std::optional<std::string> error = ShapeError(text, separator, value < 0)) {
    Fail("the text has the documented shape", where + "\n" + *error);
  }

  if (text != reference) {
    Fail("the text is the reference rendering", where + "\nexpected " + Quote(reference));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const char separator = (data[0] & 1) != 0 ? ',' : '.';
  const bool fromText = (data[0] & 2) != 0;
  FuzzedDataProvider provider(data + 1, size - 1);

  double value;
  if (fromText) {
    const std::string text = provider.ConsumeRemainingBytesAsString();
    value = bmi::fuzz::StrtodC(text, '.').value;
  } else {
    value = std::bit_cast<double>(provider.ConsumeIntegral<std::uint64_t>());
  }
  Check(value, separator, std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
