#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "bmi.h"

namespace bmi {

namespace {

constexpr int kPrecision = 15;

// The value rounded to 15 significant digits: digits d1..d15 (trailing zeros
// included) and the exponent e with |value| = 0.d1d2...d15 * 10^e.
struct Rounded {
  char digits[kPrecision];
  int e;
};

// The library's scientific form is correctly rounded (half to even on the
// exact binary value) and works on integers only, so it is the same on every
// architecture and in any rounding mode.
void Round(double magnitude, Rounded& out) {
  char raw[32];  // "d.dddddddddddddde+ddd"
  const auto printed = std::to_chars(raw, raw + sizeof raw, magnitude,
                                     std::chars_format::scientific, kPrecision - 1);
  out.digits[0] = raw[0];
  std::memcpy(out.digits + 1, raw + 2, kPrecision - 1);
  const char* exponentText = raw + kPrecision + 2;  // after the "e"
  if (*exponentText == '+') ++exponentText;
  int scientific = 0;
  std::from_chars(exponentText, printed.ptr, scientific);
  out.e = scientific + 1;
}

}  // namespace

std::string FormatBmi(double value, char decimalSeparator) {
  if (value == 0) return "0";  // negative zero too
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";

  Rounded r;
  const double magnitude = std::fabs(value);
  Round(magnitude, r);
  int count = kPrecision;
  while (r.digits[count - 1] == '0') --count;  // the first digit is never '0'
  const int e = r.e;

  // At most "-0.000" + 15 digits, or "-d.ddddddddddddddE-324".
  char text[32];
  char* p = text;
  if (value < 0) *p++ = '-';
  if (e >= -3 && e <= kPrecision) {
    if (e <= 0) {
      *p++ = '0';
      *p++ = decimalSeparator;
      for (int i = 0; i < -e; ++i) *p++ = '0';
      p = std::copy(r.digits, r.digits + count, p);
    } else if (count <= e) {
      p = std::copy(r.digits, r.digits + count, p);
      for (int i = count; i < e; ++i) *p++ = '0';
    } else {
      p = std::copy(r.digits, r.digits + e, p);
      *p++ = decimalSeparator;
      p = std::copy(r.digits + e, r.digits + count, p);
    }
  } else {
    *p++ = r.digits[0];
    if (count > 1) {
      *p++ = decimalSeparator;
      p = std::copy(r.digits + 1, r.digits + count, p);
    }
    *p++ = 'E';
    const int shown = e - 1;
    if (shown < 0) *p++ = '-';
    p = std::to_chars(p, text + sizeof text, std::abs(shown)).ptr;
  }
  return std::string(text, p);
}

}  // namespace bmi
