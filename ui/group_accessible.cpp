#include "group_accessible.h"

#include <QAccessibleWidget>
#include <QGroupBox>

namespace bmi::ui {

namespace {

class GroupAccessible : public QAccessibleWidget {
 public:
  explicit GroupAccessible(QGroupBox* box) : QAccessibleWidget(box, QAccessible::Section) {}

  QString text(QAccessible::Text t) const override {
    QString value;
    if (t == QAccessible::Name) {
      value = box()->accessibleName();
      if (value.isEmpty()) value = box()->title();
    }
    return value.isEmpty() ? QAccessibleWidget::text(t) : value;
  }

 private:
  QGroupBox* box() const { return static_cast<QGroupBox*>(widget()); }
};

}  // namespace

QAccessibleInterface* CreateGroupAccessible(QGroupBox* box) {
  return new GroupAccessible(box);
}

}  // namespace bmi::ui
