#include "expected_by_qt_version.h"

namespace expected {

QString SaidBy(QAccessibleEvent* event) {
  // A result is said as a notification that becomes showing.
  if (event->type() != QAccessible::ObjectShow) return {};
  QAccessibleInterface* iface = event->accessibleInterface();
  if (iface == nullptr || iface->role() != QAccessible::Notification) return {};
  return iface->text(QAccessible::Name);
}

const bool kWindowSaysResults = false;
const bool kBoxTitleLabelsButtons = false;
const QAccessible::Role kGenderBoxRole = QAccessible::Grouping;

}  // namespace expected
