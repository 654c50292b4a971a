// What a widget's text says once its mnemonic marks are taken out.
#ifndef BMI_UI_MNEMONIC_TEXT_H
#define BMI_UI_MNEMONIC_TEXT_H

#include <QString>

namespace bmi::ui {

// The text as read aloud: "&Height:" reads "Height:", and "&&" one
// ampersand. A screen reader gets the shortcut key separately.
QString WithoutMnemonic(const QString& text);

}  // namespace bmi::ui

#endif  // BMI_UI_MNEMONIC_TEXT_H
