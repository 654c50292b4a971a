#include "expected_by_qt_version.h"

namespace expected {

QString SaidBy(QAccessibleEvent* event) {
  if (event->type() != QAccessible::Announcement) return {};
  return static_cast<QAccessibleAnnouncementEvent*>(event)->message();
}

const bool kWindowSaysResults = true;
const bool kBoxTitleLabelsButtons = true;
const QAccessible::Role kGenderBoxRole = QAccessible::Section;

}  // namespace expected
