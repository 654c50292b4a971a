// Which accessible interface each widget of the program's window gets.
#ifndef BMI_UI_ACCESSIBILITY_FACTORY_H
#define BMI_UI_ACCESSIBILITY_FACTORY_H

class QWidget;

namespace bmi::ui {

// Installs the program's accessibility, for the windows handed to
// RegisterProgramWindow; every other window (menus, the entries' context
// menus, dialogs, message boxes, tooltips) stays as Qt presents it. It also
// holds an entry's selection and caret news back until its focus has been
// told (accessibility/focus_selection.h). Call once, after the application
// object exists.
void InstallAccessibility();

// From now on assistive technology sees `window` and its controls as
// follows:
//   the window          a frame named by its title, where Qt would show an
//                       anonymous filler
//   an entry            its whole text as one run, edits under its
//                       validator (accessibility/field.h)
//   a label             named by its own text alone (accessibility/label.h)
//   a link label        a link with a "press" action (accessibility/link.h)
//   a bevelled panel    a pane, where Qt would show a frame
//   the gender set,     as the Qt version allows (accessibility/by_qt_version.h)
//   results
// Call before the window makes its controls: Qt keeps the first interface
// it makes for an object. The window is forgotten as it is destroyed.
void RegisterProgramWindow(QWidget* window);

}  // namespace bmi::ui

#endif  // BMI_UI_ACCESSIBILITY_FACTORY_H
