// An entry field as assistive technology reads it.
#ifndef BMI_UI_ACCESSIBILITY_FIELD_H
#define BMI_UI_ACCESSIBILITY_FIELD_H

class QAccessibleInterface;
class QLineEdit;

namespace bmi::ui {

// A QLineEdit presented as Qt presents it, but with its whole text as one
// run of attributes, so that a screen reader says all of a selection:
// "175 selected", not "17 selected"; and every edit assistive technology
// makes (set, insert, delete, replace) goes in as a paste does, under the
// field's validator.
QAccessibleInterface* CreateFieldAccessible(QLineEdit* field);

}  // namespace bmi::ui

#endif  // BMI_UI_ACCESSIBILITY_FIELD_H
