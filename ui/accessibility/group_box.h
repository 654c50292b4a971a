// A group box as assistive technology reads it, for Qt 6.8 and later.
#ifndef BMI_UI_ACCESSIBILITY_GROUP_BOX_H
#define BMI_UI_ACCESSIBILITY_GROUP_BOX_H

class QAccessibleInterface;
class QGroupBox;

namespace bmi::ui {

// A QGroupBox as a section named by its title, not as a panel. Qt labels
// every widget in a group box by the box's title, and Orca 48 names a
// radio button's group by that label; it also names, as the focus enters
// it, every named panel around the focus, so that a box presented as a
// panel (Qt's own way) had the gender said "Gender panel. Gender. Male".
// Orca passes over a section that takes no input, so the group is named
// once, by the buttons' label: "Gender. Male selected radio button."
// (Orca 43 words a group otherwise: see accessibility/radio_button.h.)
QAccessibleInterface* CreateGroupBoxAccessible(QGroupBox* box);

}  // namespace bmi::ui

#endif  // BMI_UI_ACCESSIBILITY_GROUP_BOX_H
