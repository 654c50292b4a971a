#include <cfloat>
#include <charconv>
#include <cstdint>
#include <system_error>

#include "bmi.h"

namespace bmi {

namespace {

constexpr bool IsDigit(char c) noexcept {
  return c >= '0' && c <= '9';
}

// Enough digits to round any decimal text to the nearest double (767 are
// needed at most); the rest of a longer text only tells whether it is exactly
// on a halfway point, which one extra non-zero digit records.
constexpr std::size_t kMaxSignificantDigits = 800;

// An explicit exponent is read up to this magnitude. Beyond it the value is
// out of range whatever the digits are, as long as the digit count is far
// smaller, which it is for any text that fits in memory; the sums below stay
// far from the int64 limits.
constexpr std::int64_t kExponentCap = 1'000'000'000'000'000'000;

// Decimal magnitudes (value < 10^n) beyond which no digits can help: above
// 10^310 every value overflows a double, below 10^-330 every value is less
// than half the smallest subnormal.
constexpr std::int64_t kMaxMagnitude = 310;
constexpr std::int64_t kMinMagnitude = -330;

#if FLT_EVAL_METHOD == 0
// Powers of ten that are exact doubles.
constexpr double kExactPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
#endif

struct Digits {
  const char* intBegin;
  const char* intEnd;
  const char* fracBegin;
  const char* fracEnd;
};

// Calls f(c) for each mantissa digit in order, integer part then fraction.
template <typename F>
void ForEachDigit(const Digits& d, F&& f) {
  for (const char* p = d.intBegin; p != d.intEnd; ++p) f(*p);
  for (const char* p = d.fracBegin; p != d.fracEnd; ++p) f(*p);
}

}  // namespace

std::optional<double> ParseNumber(std::string_view text, char decimalSeparator) {
  const char* p = text.data();
  const char* const end = p + text.size();

  while (p != end && *p == ' ') ++p;
  bool negative = false;
  if (p != end && (*p == '+' || *p == '-')) {
    negative = *p == '-';
    ++p;
  }
  // The first pass scans the grammar and keeps the first 19 significant
  // digits as an integer, which is all that short entries need.
  std::uint64_t leading = 0;      // the first significant digits, up to 19
  std::int64_t significant = 0;   // significant digits, trailing zeros included
  std::int64_t leadingZeros = 0;  // zeros before the first significant digit
  auto take = [&](char c) {
    if (significant == 0 && c == '0') {
      ++leadingZeros;
      return;
    }
    if (significant < 19) leading = leading * 10 + static_cast<unsigned>(c - '0');
    ++significant;
  };
  Digits d{};
  d.intBegin = p;
  for (; p != end && IsDigit(*p); ++p) take(*p);
  d.intEnd = p;
  d.fracBegin = d.fracEnd = p;
  bool separator = false;
  if (p != end && *p == decimalSeparator) {
    separator = true;
    d.fracBegin = ++p;
    for (; p != end && IsDigit(*p); ++p) take(*p);
    d.fracEnd = p;
  }
  // A lone separator is a number (zero); nothing at all is not.
  if (d.intBegin == d.intEnd && !separator) return std::nullopt;

  std::int64_t exponent = 0;
  if (p != end && (*p == 'e' || *p == 'E')) {
    ++p;
    bool exponentNegative = false;
    if (p != end && (*p == '+' || *p == '-')) {
      exponentNegative = *p == '-';
      ++p;
    }
    // No digits after the mark means an exponent of zero ("1e", "1e+").
    for (; p != end && IsDigit(*p); ++p) {
      exponent = exponent <= (kExponentCap - 9) / 10 ? exponent * 10 + (*p - '0') : kExponentCap;
    }
    if (exponentNegative) exponent = -exponent;
  }
  while (p != end && *p == ' ') ++p;
  if (p != end) return std::nullopt;

  const double zero = negative ? -0.0 : 0.0;

  if (significant == 0) return zero;  // "0", "0.000e99999", "."

  // value = 0.<significant digits> * 10^magnitude
  const std::int64_t integerDigits = d.intEnd - d.intBegin;
  const std::int64_t magnitude = integerDigits - leadingZeros + exponent;
  if (magnitude > kMaxMagnitude) return std::nullopt;
  if (magnitude < kMinMagnitude) return zero;

#if FLT_EVAL_METHOD == 0
  // Fast path: an integer up to 2^53 times or divided by an exact power of
  // ten is one correctly rounded IEEE operation. Only where double
  // expressions are evaluated in double: with x87 excess precision (32-bit
  // x86) the product would be rounded twice, and the general path is taken.
  if (significant <= 19 && leading <= (std::uint64_t{1} << 53)) {
    const std::int64_t scale = magnitude - significant;
    if (scale >= -22 && scale <= 22) {
      const double m = static_cast<double>(leading);
      const double value = scale >= 0 ? m * kExactPowers[scale] : m / kExactPowers[-scale];
      return negative ? -value : value;
    }
  }
#endif

  // General path: hand from_chars a short normalised text
  // "<significant digits>e<scale>", with trailing zeros dropped and a long
  // tail folded into one sticky digit.
  char buffer[kMaxSignificantDigits + 1 + 8];
  std::size_t count = 0;  // digits in buffer
  std::size_t kept = 0;   // digits in buffer up to the last non-zero one
  bool sticky = false;
  bool started = false;
  ForEachDigit(d, [&](char c) {
    if (!started) {
      if (c == '0') return;
      started = true;
    }
    if (count < kMaxSignificantDigits) {
      buffer[count++] = c;
      if (c != '0') kept = count;
    } else if (c != '0') {
      sticky = true;
    }
  });
  if (sticky) {
    // Everything up to the 800th digit counts; a non-zero digit after it
    // only has to push the value off a halfway point.
    buffer[count] = '1';
    kept = count + 1;
  }
  // value = <kept digits as an integer> * 10^scale
  const std::int64_t scale = magnitude - static_cast<std::int64_t>(kept);

  char* out = buffer + kept;
  *out++ = 'e';
  const auto written = std::to_chars(out, buffer + sizeof buffer, scale);
  double value = 0;
  const auto parsed = std::from_chars(buffer, written.ptr, value);
  if (parsed.ec == std::errc::result_out_of_range) {
    // from_chars reports both ends of the range alike: tell them apart by
    // the magnitude, which is far from zero on either side.
    if (magnitude > 0) return std::nullopt;
    return zero;
  }
  if (parsed.ec != std::errc{}) return std::nullopt;
  return negative ? -value : value;
}

}  // namespace bmi
