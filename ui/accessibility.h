// How assistive technology sees the program's own widget classes.
#ifndef BMI_UI_ACCESSIBILITY_H
#define BMI_UI_ACCESSIBILITY_H

namespace bmi::ui {

// The main window becomes a frame with its title (a plain QWidget would be
// an anonymous filler), each ClickLabel a link with a "press" action, each
// QLineEdit an entry whose text reads as one run (field_accessible.h), each
// QLabel a text named by its own text alone (label_accessible.h), and each
// plain QFrame a pane. With Qt 6.8 and later each QGroupBox is a section
// that labels its radio buttons (group_accessible.h); before it, each
// QRadioButton is a radio button its group box does not label
// (radio_accessible.h), and the results are said through a status area
// (status_area.h). An entry's selection reaches assistive technology only
// with its focus (focus_selection.h). Call once, after the application
// object exists.
void RegisterAccessibility();

}  // namespace bmi::ui

#endif  // BMI_UI_ACCESSIBILITY_H
