// A link label as assistive technology reads it.
#ifndef BMI_UI_ACCESSIBILITY_LINK_H
#define BMI_UI_ACCESSIBILITY_LINK_H

class QAccessibleInterface;

namespace bmi::ui {

class ClickLabel;

// A ClickLabel presented as a link named by its text, with one action,
// "press", which opens it as a click does, and the shortcut that opens it
// from anywhere in the window as that action's key binding:
//   "http://www.example.com", shortcut Alt+R ->
//   link "http://www.example.com", actions ["press"], key binding "Alt+R"
QAccessibleInterface* CreateLinkAccessible(ClickLabel* label);

}  // namespace bmi::ui

#endif  // BMI_UI_ACCESSIBILITY_LINK_H
