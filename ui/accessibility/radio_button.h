// A radio button as assistive technology reads it.
#ifndef BMI_UI_ACCESSIBILITY_RADIO_BUTTON_H
#define BMI_UI_ACCESSIBILITY_RADIO_BUTTON_H

class QAccessibleInterface;
class QRadioButton;

namespace bmi::ui {

// A QRadioButton presented as Qt presents it, but not labelled by the
// title of the group box it sits in: a screen reader already names the
// group as the focus enters it, and names it again, before each button,
// after such a label ("Gender panel. Gender. Male.").
QAccessibleInterface* CreateRadioButtonAccessible(QRadioButton* button);

}  // namespace bmi::ui

#endif  // BMI_UI_ACCESSIBILITY_RADIO_BUTTON_H
