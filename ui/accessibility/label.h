// A text label as assistive technology reads it.
#ifndef BMI_UI_ACCESSIBILITY_LABEL_H
#define BMI_UI_ACCESSIBILITY_LABEL_H

class QAccessibleInterface;
class QLabel;

namespace bmi::ui {

// A QLabel presented as Qt presents it, but named by its own text alone:
// an empty result value reads as empty, not as the caption that labels it.
QAccessibleInterface* CreateLabelAccessible(QLabel* label);

}  // namespace bmi::ui

#endif  // BMI_UI_ACCESSIBILITY_LABEL_H
