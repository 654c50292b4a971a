// How assistive technology sees the program's own widget classes.
#ifndef BMI_UI_ACCESSIBILITY_H
#define BMI_UI_ACCESSIBILITY_H

namespace bmi::ui {

// The main window becomes a frame with its title (a plain QWidget would be
// an anonymous filler), each ClickLabel a link with a "press" action, each
// QLineEdit an entry whose text reads as one run (field_accessible.h), each
// QLabel a text named by its own text alone (label_accessible.h), each
// QRadioButton a radio button its group box does not label
// (radio_accessible.h), and the announcements of results notifications
// (announcement.h). Call once, after the application object exists.
void RegisterAccessibility();

}  // namespace bmi::ui

#endif  // BMI_UI_ACCESSIBILITY_H
