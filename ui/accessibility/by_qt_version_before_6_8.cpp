// Qt 6.4 up to 6.7: no announcement call on Linux, and Orca 43 names a
// radio-button group from the box round the buttons.
#include <QRadioButton>

#include "accessibility/by_qt_version.h"
#include "accessibility/radio_button.h"
#include "accessibility/status_area.h"

namespace bmi::ui {

QAccessibleInterface* CreateVersionedAccessible(QObject* object) {
  if (auto* radio = qobject_cast<QRadioButton*>(object)) return CreateRadioButtonAccessible(radio);
  return CreateStatusAreaAccessible(object);
}

void AnnounceAsQtAllows(QWidget* window, const QString& text) {
  AnnounceInStatusArea(window, text);
}

}  // namespace bmi::ui
