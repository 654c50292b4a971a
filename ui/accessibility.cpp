#include "accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLineEdit>

#include "announcement.h"
#include "click_label.h"
#include "field_accessible.h"

namespace bmi::ui {

namespace {

QAccessibleInterface* Factory(const QString& className, QObject* object) {
  if (!object->isWidgetType()) return CreateAnnouncementAccessible(object);
  if (className == QLatin1String("TForm1")) {
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
  }
  if (className == QLatin1String("ClickLabel")) {
    return ClickLabel::createAccessible(static_cast<ClickLabel*>(object));
  }
  if (className == QLatin1String("QLineEdit")) {
    return CreateFieldAccessible(static_cast<QLineEdit*>(object));
  }
  return nullptr;
}

}  // namespace

void RegisterAccessibility() {
  QAccessible::installFactory(Factory);
}

}  // namespace bmi::ui
