/*
 * Copies the text in one pass, skipping each '&' that has a character behind it.
 */
#include "mnemonic_text.h"

namespace bmi::ui {

QString WithoutMnemonic(const QString& text) {
  QString plain;
  plain.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    // The character behind is copied untested, so "&&" yields one '&'.
    if (text[i] == u'&' && i + 1 < text.size()) ++i;
    plain.append(text[i]);
  }
  return plain;
}

}  // namespace bmi::ui
