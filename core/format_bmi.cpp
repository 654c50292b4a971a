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

constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
constexpr std::uint64_t kIntegerPowersOfTen[] = {1,
                                                 10,
                                                 100,
                                                 1000,
                                                 10000,
                                                 100000,
                                                 1000000,
                                                 10000000,
                                                 100000000,
                                                 1000000000,
                                                 10000000000,
                                                 100000000000,
                                                 1000000000000,
                                                 10000000000000,
                                                 100000000000000,
                                                 1000000000000000};

// The value rounded to 15 significant digits: digits d1..d15 (trailing zeros
// included) and the exponent e with |value| = 0.d1d2...d15 * 10^e.
struct Rounded {
  char digits[kPrecision];
  int e;
};

// Exact rounding for 1 <= |value| < 10^15, which covers every plausible BMI:
// value * 10^(15-e) is an integer times a power of two that fits in 128
// bits, so rounding it to an integer (half to even) is a shift and a compare.
bool RoundSmall(double magnitude, Rounded& out) {
  if (!(magnitude >= 1.0 && magnitude < 1e15)) return false;
  int e = 1;
  while (magnitude >= kPowersOfTen[e]) ++e;

  std::uint64_t bits;
  std::memcpy(&bits, &magnitude, sizeof bits);
  // A normal double is m * 2^k with the implicit leading bit restored; below
  // 10^15 < 2^50 the exponent k is always negative.
  const std::uint64_t m = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
  const int shift = 1075 - static_cast<int>(bits >> 52);

  const unsigned __int128 scaled =
      static_cast<unsigned __int128>(m) * kIntegerPowersOfTen[kPrecision - e];
  std::uint64_t q = static_cast<std::uint64_t>(scaled >> shift);
  const unsigned __int128 remainder = scaled & ((static_cast<unsigned __int128>(1) << shift) - 1);
  const unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
  if (remainder > half || (remainder == half && (q & 1) != 0)) ++q;
  if (q == kIntegerPowersOfTen[kPrecision]) {  // 9.99...95 carried into 10
    q = kIntegerPowersOfTen[kPrecision - 1];
    ++e;
  }
  for (int i = kPrecision - 1; i >= 0; --i) {
    out.digits[i] = static_cast<char>('0' + q % 10);
    q /= 10;
  }
  out.e = e;
  return true;
}

// Anything else: the library's correctly rounded scientific form.
void RoundGeneral(double magnitude, Rounded& out) {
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
  if (!RoundSmall(magnitude, r)) RoundGeneral(magnitude, r);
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
