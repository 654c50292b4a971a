// What the window's tests expect assistive technology to meet where the Qt
// version decides it, in one place: CMake builds one of the two sources, on
// the side it chose for the program (ui/accessibility/by_qt_version.h).
//   expected_by_qt_version_before_6_8.cpp   Qt 6.4 (Debian 12) up to 6.7
//   expected_by_qt_version_from_6_8.cpp     Qt 6.8 (Debian 13) and later
#ifndef BMI_TESTS_EXPECTED_BY_QT_VERSION_H
#define BMI_TESTS_EXPECTED_BY_QT_VERSION_H

#include <QAccessible>
#include <QString>

class QAccessibleEvent;

namespace expected {

// What `event` has a screen reader say of a result, or nothing: from 6.8
// Qt's own announcement; before, a notification of the window's status area
// as it shows.
QString SaidBy(QAccessibleEvent* event);

// Whether the window itself says each result (Qt's announcement, from 6.8),
// rather than a status area of its own.
extern const bool kWindowSaysResults;

// How the gender set is named once: from 6.8 its box is a section whose
// title labels its buttons (Orca 48 names a group by its buttons' label);
// before, a grouping that labels none of them (Orca 43 names the group
// from the box as the focus enters it, and a label would have it named
// again before each button).
extern const bool kBoxTitleLabelsButtons;
extern const QAccessible::Role kGenderBoxRole;

}  // namespace expected

#endif  // BMI_TESTS_EXPECTED_BY_QT_VERSION_H
