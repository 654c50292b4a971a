// Which accessible interface each widget of the program's window gets.
#ifndef BMI_UI_ACCESSIBILITY_FACTORY_H
#define BMI_UI_ACCESSIBILITY_FACTORY_H

namespace bmi::ui {

// Installs the program's accessibility: from now on assistive technology
// sees the program's window and its controls as follows, and every other
// window (message boxes, menus, tooltips) as Qt presents it.
//   the window          a frame named by its title, where Qt would show an
//                       anonymous filler
//   an entry            its whole text as one run, edits under its
//                       validator (accessibility/field.h)
//   a label             named by its own text alone (accessibility/label.h)
//   a link label        a link with a "press" action (accessibility/link.h)
//   a bevelled panel    a pane, where Qt would show a frame
//   the gender set      named once: with Qt 6.8 and later the group box is
//                       a section labelling its buttons
//                       (accessibility/group_box.h), before it the buttons
//                       go unlabelled (accessibility/radio_button.h)
//   before Qt 6.8       results are said through a status area
//                       (accessibility/status_area.h)
// It also holds an entry's selection and caret news back until its focus
// has been told (accessibility/focus_selection.h). Call once, after the
// application object exists.
void RegisterAccessibility();

}  // namespace bmi::ui

#endif  // BMI_UI_ACCESSIBILITY_FACTORY_H
