// Qt 6.8 and later: Qt's own announcement, and Orca 48 names a radio-button
// group from the buttons' label.
#include <QAccessible>
#include <QGroupBox>

#include "accessibility/by_qt_version.h"
#include "accessibility/group_box.h"

namespace bmi::ui {

QAccessibleInterface* CreateVersionedAccessible(QObject* object) {
  if (auto* box = qobject_cast<QGroupBox*>(object)) return CreateGroupBoxAccessible(box);
  return nullptr;
}

void AnnounceAsQtAllows(QWidget* window, const QString& text) {
  // On Linux an AT-SPI announcement from the window, with nothing added to
  // the window's tree.
  QAccessibleAnnouncementEvent event(window, text);
  QAccessible::updateAccessibility(&event);
}

}  // namespace bmi::ui
