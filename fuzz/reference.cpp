#include "reference.h"

#include <gmpxx.h>
#include <locale.h>
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace bmi::fuzz {

namespace {

// ---------------------------------------------------------------------------
// The entry grammar as a deterministic automaton over character classes.

enum CharClass : std::uint8_t { kBlank, kSign, kDigit, kSeparator, kMark, kOther, kClassCount };

enum State : std::uint8_t {
  kStart,           // only blanks so far
  kSigned,          // after the sign, nothing of the mantissa yet
  kInteger,         // in the integer digits
  kFraction,        // after the separator (with or without digits around it)
  kExponent,        // right after the exponent mark
  kExponentSigned,  // after the exponent's sign
  kExponentDigits,  // in the exponent digits
  kTrailing,        // in the trailing blanks
  kDead,
  kStateCount
};

constexpr State kNext[kStateCount][kClassCount] = {
    // blank      sign             digit            separator  mark       other
    {kStart, kSigned, kInteger, kFraction, kDead, kDead},                // kStart
    {kDead, kDead, kInteger, kFraction, kDead, kDead},                   // kSigned
    {kTrailing, kDead, kInteger, kFraction, kExponent, kDead},           // kInteger
    {kTrailing, kDead, kFraction, kDead, kExponent, kDead},              // kFraction
    {kTrailing, kExponentSigned, kExponentDigits, kDead, kDead, kDead},  // kExponent
    {kTrailing, kDead, kExponentDigits, kDead, kDead, kDead},            // kExponentSigned
    {kTrailing, kDead, kExponentDigits, kDead, kDead, kDead},            // kExponentDigits
    {kTrailing, kDead, kDead, kDead, kDead, kDead},                      // kTrailing
    {kDead, kDead, kDead, kDead, kDead, kDead},                          // kDead
};

// A number needs a mantissa digit or the separator; the exponent and the
// trailing blanks may stop anywhere.
constexpr bool kAccepting[kStateCount] = {false, false, true, true, true, true, true, true, false};

using ClassTable = std::array<CharClass, 256>;

constexpr ClassTable MakeClassTable(char separator) {
  ClassTable table{};
  for (auto& c : table) c = kOther;
  table[' '] = kBlank;
  table['+'] = kSign;
  table['-'] = kSign;
  for (int c = '0'; c <= '9'; ++c) table[static_cast<std::size_t>(c)] = kDigit;
  table['e'] = kMark;
  table['E'] = kMark;
  table[static_cast<unsigned char>(separator)] = kSeparator;
  return table;
}

constexpr ClassTable kPointClasses = MakeClassTable('.');
constexpr ClassTable kCommaClasses = MakeClassTable(',');

// ---------------------------------------------------------------------------
// glibc in the "C" locale, whatever the process locale is.

locale_t CLocale() {
  static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  if (c == static_cast<locale_t>(nullptr)) Fail("newlocale", "cannot create the C locale");
  return c;
}

// printf has no _l variant: switch this thread's locale for the call.
class CLocaleScope {
 public:
  CLocaleScope() : previous_(uselocale(CLocale())) {}
  ~CLocaleScope() { uselocale(previous_); }
  CLocaleScope(const CLocaleScope&) = delete;
  CLocaleScope& operator=(const CLocaleScope&) = delete;

 private:
  locale_t previous_;
};

// ---------------------------------------------------------------------------
// Exact binary rounding with GMP.

struct BinaryFormat {
  unsigned long precision;  // significand bits
  long minQuantum;          // exponent of the smallest subnormal
  long overflowExponent;    // 2^this is the first magnitude out of range
};

constexpr BinaryFormat kExtended{64, -16445, 16384};
constexpr BinaryFormat kDouble{53, -1074, 1024};

// ±significand * 2^exponent
struct Binary {
  bool negative = false;
  mpz_class significand;
  long exponent = 0;
  bool overflow = false;
};

mpz_class ShiftLeft(const mpz_class& x, long bits) {
  mpz_class result;
  mpz_mul_2exp(result.get_mpz_t(), x.get_mpz_t(), static_cast<mp_bitcnt_t>(bits));
  return result;
}

long BitLength(const mpz_class& x) {
  return static_cast<long>(mpz_sizeinbase(x.get_mpz_t(), 2));
}

// Sign of num / den - 2^e, for positive num and den.
int CompareWithPowerOfTwo(const mpz_class& num, const mpz_class& den, long e) {
  return e >= 0 ? cmp(num, ShiftLeft(den, e)) : cmp(ShiftLeft(num, -e), den);
}

// Rounds x to the nearest value of the format, ties to the even significand.
Binary Round(const mpq_class& x, const BinaryFormat& format) {
  Binary result;
  result.negative = sgn(x) < 0;
  if (sgn(x) == 0) return result;
  const mpz_class num = abs(x.get_num());
  const mpz_class& den = x.get_den();

  // 2^e <= |x| < 2^(e+1); the bit lengths put e within one of the guess.
  long e = BitLength(num) - BitLength(den);
  if (CompareWithPowerOfTwo(num, den, e) < 0) --e;

  // Below the normal range the quantum stays at the smallest subnormal.
  const long quantum = std::max(e - static_cast<long>(format.precision) + 1, format.minQuantum);
  const mpz_class scaledNum = quantum < 0 ? ShiftLeft(num, -quantum) : num;
  const mpz_class scaledDen = quantum < 0 ? den : ShiftLeft(den, quantum);
  mpz_class q;
  mpz_class r;
  mpz_fdiv_qr(q.get_mpz_t(), r.get_mpz_t(), scaledNum.get_mpz_t(), scaledDen.get_mpz_t());
  const int half = cmp(ShiftLeft(r, 1), scaledDen);
  if (half > 0 || (half == 0 && mpz_odd_p(q.get_mpz_t()))) ++q;

  result.significand = q;
  result.exponent = quantum;
  result.overflow = sgn(q) != 0 && BitLength(q) - 1 + quantum >= format.overflowExponent;
  return result;
}

mpq_class ToRational(const Binary& b) {
  mpq_class value(b.significand);
  if (b.exponent >= 0) {
    mpq_mul_2exp(value.get_mpq_t(), value.get_mpq_t(), static_cast<mp_bitcnt_t>(b.exponent));
  } else {
    mpq_div_2exp(value.get_mpq_t(), value.get_mpq_t(), static_cast<mp_bitcnt_t>(-b.exponent));
  }
  return b.negative ? mpq_class(-value) : value;
}

// Only for values already on the double grid, where both steps are exact.
double ToDouble(const Binary& b) {
  const double magnitude =
      std::ldexp(mpz_get_d(b.significand.get_mpz_t()), static_cast<int>(b.exponent));
  return b.negative ? -magnitude : magnitude;
}

}  // namespace

bool AcceptsNumber(std::string_view text, char separator) {
  const ClassTable& classes = separator == ',' ? kCommaClasses : kPointClasses;
  State state = kStart;
  for (const char c : text) state = kNext[state][classes[static_cast<unsigned char>(c)]];
  return kAccepting[state];
}

StrtodReading StrtodC(std::string_view text, char separator) {
  std::string copy(text);
  for (char& c : copy) {
    if (c == separator) c = '.';
  }
  char* end = nullptr;
  const double value = strtod_l(copy.c_str(), &end, CLocale());
  return {value, end != copy.c_str()};
}

std::optional<double> ReferenceNumber(std::string_view text, char separator) {
  if (!AcceptsNumber(text, separator)) return std::nullopt;
  const StrtodReading reading = StrtodC(text, separator);
  if (std::isinf(reading.value)) return std::nullopt;
  if (reading.converted) return reading.value;
  // strtod reads nothing from a lone separator; the entry is a zero with the
  // sign written before it.
  const std::size_t first = text.find_first_not_of(' ');
  const bool negative = first != std::string_view::npos && text[first] == '-';
  return negative ? -0.0 : 0.0;
}

Decimal15 RoundTo15Digits(double value) {
  char buffer[64];
  {
    const CLocaleScope c;
    std::snprintf(buffer, sizeof buffer, "%.14e", value);
  }
  // "[-]d.ddddddddddddddde(+|-)dd[d]"
  Decimal15 d;
  const char* p = buffer;
  d.negative = *p == '-';
  if (d.negative) ++p;
  d.digits.push_back(*p++);
  if (*p++ != '.') Fail("printf", std::string("unexpected %.14e output ") + buffer);
  for (int i = 0; i < 14; ++i) d.digits.push_back(*p++);
  if (*p++ != 'e') Fail("printf", std::string("unexpected %.14e output ") + buffer);
  d.exponent = static_cast<int>(std::strtol(p, nullptr, 10));
  d.nearest = strtod_l(buffer, nullptr, CLocale());
  return d;
}

std::string ReferenceFormat(double value, char separator) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  if (value == 0) return "0";
  const Decimal15 d = RoundTo15Digits(value);
  std::string digits = d.digits;
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const int count = static_cast<int>(digits.size());
  // |value| = 0.d1d2... * 10^point
  const int point = d.exponent + 1;

  std::string out = d.negative ? "-" : "";
  if (point >= -3 && point <= 15) {
    if (point <= 0) {
      out += '0';
      out += separator;
      out.append(static_cast<std::size_t>(-point), '0');
      out += digits;
    } else if (count <= point) {
      out += digits;
      out.append(static_cast<std::size_t>(point - count), '0');
    } else {
      out.append(digits, 0, static_cast<std::size_t>(point));
      out += separator;
      out.append(digits, static_cast<std::size_t>(point));
    }
  } else {
    out += digits[0];
    if (count > 1) {
      out += separator;
      out.append(digits, 1);
    }
    out += 'E';
    out += std::to_string(d.exponent);
  }
  return out;
}

ReferenceBmiValue ReferenceBmi(double weight, double height, UnitSystem units) {
  const mpq_class factor(units == UnitSystem::Metric ? 10000 : 703);
  const mpq_class w(weight);
  const mpq_class h(height);
  const Binary square = Round(h * h, kExtended);
  const Binary quotient = Round(w / ToRational(square), kExtended);
  const Binary scaled = Round(ToRational(quotient) * factor, kExtended);
  // Double inputs keep every step far inside the extended range.
  if (square.overflow || quotient.overflow || scaled.overflow) {
    Fail("reference", "an intermediate left the extended range");
  }
  const Binary bmi = Round(ToRational(scaled), kDouble);
  if (bmi.overflow) return {true, 0};
  return {false, ToDouble(bmi)};
}

WeightStatus ReferenceClassify(double bmi, Gender gender) {
  if (std::isnan(bmi)) return WeightStatus::Obese;
  if (std::isinf(bmi)) return bmi < 0 ? WeightStatus::Underweight : WeightStatus::Obese;
  // Tenths, exactly: a double never equals one of these.
  static const mpq_class kMale[] = {mpq_class(207) / 10, mpq_class(263) / 10, mpq_class(311) / 10};
  static const mpq_class kFemale[] = {mpq_class(191) / 10, mpq_class(257) / 10,
                                      mpq_class(323) / 10};
  const mpq_class* thresholds = gender == Gender::Male ? kMale : kFemale;
  const mpq_class b(bmi);
  if (b < thresholds[0]) return WeightStatus::Underweight;
  if (b < thresholds[1]) return WeightStatus::Normal;
  if (b < thresholds[2]) return WeightStatus::Overweight;
  return WeightStatus::Obese;
}

const char* ReferenceStatusName(WeightStatus status) {
  constexpr const char* kNames[] = {"Underweight", "Normal", "Overweight", "Obese"};
  return kNames[static_cast<int>(status)];
}

std::string Quote(std::string_view bytes) {
  std::string out = "\"";
  for (const char c : bytes) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u < 0x7f && c != '"' && c != '\\') {
      out += c;
    } else {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02x", u);
      out += escape;
    }
  }
  out += '"';
  return out;
}

std::string Describe(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, "%.17g (%a, bits %016llx)", value, value,
                static_cast<unsigned long long>(bits));
  return buffer;
}

std::string Describe(const std::optional<double>& value) {
  return value ? Describe(*value) : std::string("refused");
}

void Fail(std::string_view property, std::string_view details) {
  std::fprintf(stderr, "\n==== property violated: %.*s\n%.*s\n", static_cast<int>(property.size()),
               property.data(), static_cast<int>(details.size()), details.data());
  std::fflush(stderr);
  std::abort();
}

bool SameBits(double a, double b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace bmi::fuzz
