// Results said through a status area, for Qt before 6.8, which has no
// announcement call on Linux.
#ifndef BMI_UI_ACCESSIBILITY_STATUS_AREA_H
#define BMI_UI_ACCESSIBILITY_STATUS_AREA_H

class QAccessibleInterface;
class QObject;
class QString;
class QWidget;

namespace bmi::ui {

// Has a screen reader say `text` as a notification in a status area of
// `window`, one that belongs to the window but is not among its children:
// Orca says a notification as it stands when it becomes showing and keeps
// it in its history, and review never meets it in the window again.
void AnnounceInStatusArea(QWidget* window, const QString& text);

// How assistive technology sees the status area and its notifications;
// null for any other object.
QAccessibleInterface* CreateStatusAreaAccessible(QObject* object);

}  // namespace bmi::ui

#endif  // BMI_UI_ACCESSIBILITY_STATUS_AREA_H
