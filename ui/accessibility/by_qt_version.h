// What assistive technology meets differently before Qt 6.8 and from it on,
// in one place: CMake builds one of the two sources, by the Qt it builds
// with.
//   by_qt_version_before_6_8.cpp   Qt 6.4 (Debian 12) up to 6.7
//   by_qt_version_from_6_8.cpp     Qt 6.8 (Debian 13) and later
#ifndef BMI_UI_ACCESSIBILITY_BY_QT_VERSION_H
#define BMI_UI_ACCESSIBILITY_BY_QT_VERSION_H

class QAccessibleInterface;
class QObject;
class QString;
class QWidget;

namespace bmi::ui {

// The interface of one of the program window's own objects where the Qt
// version decides it, or null where it does not:
//   the gender set   before 6.8 its radio buttons go unlabelled, as Orca 43
//                    names a group from the box round it
//                    (accessibility/radio_button.h); from 6.8 its box is a
//                    section whose title labels the buttons, as Orca 48
//                    names a group from their label (accessibility/group_box.h)
//   results          before 6.8 the status area that says them and its
//                    notifications (accessibility/status_area.h); from 6.8
//                    nothing: Qt's own announcement says them
QAccessibleInterface* CreateVersionedAccessible(QObject* object);

// Has a screen reader say `text` once, now, on behalf of `window`, without
// the focus moving: before 6.8, which has no announcement call on Linux, as
// a notification in the window's status area; from 6.8 as Qt's own
// announcement, which Orca says as it stands.
void AnnounceAsQtAllows(QWidget* window, const QString& text);

}  // namespace bmi::ui

#endif  // BMI_UI_ACCESSIBILITY_BY_QT_VERSION_H
