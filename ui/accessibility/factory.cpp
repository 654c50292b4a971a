#include "accessibility/factory.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "accessibility/field.h"
#include "accessibility/focus_selection.h"
#include "accessibility/label.h"
#include "accessibility/link.h"
#include "click_label.h"
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
#include "accessibility/group_box.h"
#else
#include "accessibility/radio_button.h"
#include "accessibility/status_area.h"
#endif

namespace bmi::ui {

namespace {

// The program's window is a top-level widget made straight from QWidget:
// no Qt class of its own says what it is, and Qt presents it as an
// anonymous filler. Dialogs, message boxes, menus and tooltips are Qt's
// own classes, and Qt presents them and what they hold.
bool IsProgramWindow(const QWidget* widget) {
  if (!widget->isWindow()) return false;
  const QMetaObject* meta = widget->metaObject();
  return meta == &QWidget::staticMetaObject || meta->superClass() == &QWidget::staticMetaObject;
}

// Qt asks once for each class of the object, its own first; the types are
// matched, not the class names, so that a renamed class cannot drop out.
QAccessibleInterface* Factory(const QString& /*className*/, QObject* object) {
  if (!object->isWidgetType()) {
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    return CreateStatusAreaAccessible(object);
#else
    return nullptr;
#endif
  }
  auto* widget = static_cast<QWidget*>(object);
  if (!IsProgramWindow(widget->window())) return nullptr;
  if (widget->isWindow()) return new QAccessibleWidget(widget, QAccessible::Window);
  if (auto* link = qobject_cast<ClickLabel*>(widget)) return CreateLinkAccessible(link);
  if (auto* field = qobject_cast<QLineEdit*>(widget)) return CreateFieldAccessible(field);
  // After ClickLabel, which is a QLabel of its own kind.
  if (auto* label = qobject_cast<QLabel*>(widget)) return CreateLabelAccessible(label);
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
  // Qt's own radio buttons, labelled by their box's title.
  if (auto* box = qobject_cast<QGroupBox*>(widget)) return CreateGroupBoxAccessible(box);
#else
  if (auto* radio = qobject_cast<QRadioButton*>(widget)) return CreateRadioButtonAccessible(radio);
#endif
  // Qt gives a plain QFrame, a bevelled panel round other controls, the
  // role Border, which its AT-SPI bridge hands on as a frame: the role of
  // a top-level window. A screen reader then takes the panel under a mouse
  // click for a window just entered and says the focused control again
  // before what the click does. A pane is what it is.
  if (widget->metaObject() == &QFrame::staticMetaObject) {
    return new QAccessibleWidget(widget, QAccessible::Pane);
  }
  return nullptr;
}

}  // namespace

void RegisterAccessibility() {
  QAccessible::installFactory(Factory);
  HoldBackFocusSelections();
}

}  // namespace bmi::ui
