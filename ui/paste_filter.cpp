/*
 * Repairs the text in place instead of rejecting it, so the state is always Acceptable.
 */
#include "paste_filter.h"

#include <algorithm>

namespace bmi::ui {

QValidator::State FirstLineOfPaste::validate(QString& text, int& cursor) const {
  const auto found =
      std::find_if(text.cbegin(), text.cend(), [](QChar c) { return c == u'\r' || c == u'\n'; });
  if (found == text.cend()) return Acceptable;
  const qsizetype lineBreak = found - text.cbegin();
  // With the caret at or before the break, all the rest goes: "7\n8" with cursor 0 becomes "7".
  const qsizetype end = cursor > lineBreak ? cursor : text.size();
  text.remove(lineBreak, end - lineBreak);
  cursor = static_cast<int>(lineBreak);
  return Acceptable;
}

}  // namespace bmi::ui
