/*
 * Presents a group box under the Section role, answering for its name and leaving other queries to
 * QAccessibleWidget.
 */
#include "accessibility/group_box.h"

#include <QAccessibleWidget>
#include <QGroupBox>

namespace bmi::ui {

namespace {

class GroupBoxAccessible : public QAccessibleWidget {
 public:
  explicit GroupBoxAccessible(QGroupBox* box) : QAccessibleWidget(box, QAccessible::Section) {}

  QString text(QAccessible::Text t) const override {
    QString value;
    if (t == QAccessible::Name) {
      value = box()->accessibleName();
      // An accessible name set on the box wins over its title; with both empty, QAccessibleWidget
      // answers.
      if (value.isEmpty()) value = box()->title();
    }
    return value.isEmpty() ? QAccessibleWidget::text(t) : value;
  }

 private:
  QGroupBox* box() const { return static_cast<QGroupBox*>(widget()); }
};

}  // namespace

QAccessibleInterface* CreateGroupBoxAccessible(QGroupBox* box) {
  return new GroupBoxAccessible(box);
}

}  // namespace bmi::ui
