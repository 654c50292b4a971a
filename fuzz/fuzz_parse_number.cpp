// ParseNumber against the grammar automaton and glibc's strtod.
//
// Input: the entry text itself, read once with each separator, so that every
// seed and every mutation also checks that the other separator is refused.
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

void Check(std::string_view text, char separator) {
  const std::optional<double> got = bmi::ParseNumber(text, separator);
  const std::string where = "text " + Quote(text) + " with separator '" + separator + "'";

  if (!bmi::fuzz::AcceptsNumber(text, separator)) {
    if (got) Fail("only grammar texts are read", where + "\nread as " + Describe(got));
    return;
  }

  const bmi::fuzz::StrtodReading reading = bmi::fuzz::StrtodC(text, separator);
  if (std::isinf(reading.value)) {
    if (got) {
      Fail("a value beyond the double range is refused",
           where + "\nstrtod " + Describe(reading.value) + "\nread as " + Describe(got));
    }
    return;
  }
  const std::optional<double> expected = bmi::fuzz::ReferenceNumber(text, separator);
  if (!got) {
    Fail("every grammar text within range is read",
         where + "\nexpected " + Describe(expected) + "\nrefused");
  }
  // The sign of a lone separator's zero comes from the text, not from
  // strtod, which found no number there.
  if (!SameBits(*got, *expected)) {
    Fail("the value is the correctly rounded double",
         where + "\nexpected " + Describe(expected) + "\nread as " + Describe(got) +
             (reading.converted ? "" : "\n(strtod found no digits)"));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Check(text, '.');
  Check(text, ',');
  return 0;
}
