// What pasting puts into the height and weight fields.
#ifndef BMI_UI_PASTE_FILTER_H
#define BMI_UI_PASTE_FILTER_H

#include <QValidator>

namespace bmi::ui {

// A single-line entry keeps only the first line of pasted text, as entries
// on the desktop do: a line copied from a terminal or a spreadsheet cell
// ends in a line break that would otherwise sit invisibly in the field.
// Every way of pasting (keys, context menu, middle button, drop) ends in
// one insertion, after which the caret stands right behind the inserted
// text; so whatever lies between the first line break and the caret came
// from the clipboard, and only that is cut. Nothing else is checked.
//   "1|" + paste "75\r\n" -> "175" (caret after "75")
//   "1" + paste "7\r\n8" before "34" -> "1734"
class FirstLineOfPaste : public QValidator {
 public:
  using QValidator::QValidator;

  State validate(QString& text, int& cursor) const override;
};

}  // namespace bmi::ui

#endif  // BMI_UI_PASTE_FILTER_H
