#include "accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "click_label.h"
#include "field_accessible.h"
#include "focus_selection.h"
#include "label_accessible.h"
#include "main_window.h"
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
#include "group_accessible.h"
#else
#include "radio_accessible.h"
#include "status_area.h"
#endif

namespace bmi::ui {

namespace {

// Qt asks once for each class of the object, its own first; the types are
// matched, not the class names, so that a renamed class cannot drop out.
QAccessibleInterface* Factory(const QString& /*className*/, QObject* object) {
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
  if (!object->isWidgetType()) return CreateStatusAreaAccessible(object);
#endif
  if (auto* window = qobject_cast<MainWindow*>(object)) {
    return new QAccessibleWidget(window, QAccessible::Window);
  }
  if (auto* link = qobject_cast<ClickLabel*>(object)) return ClickLabel::createAccessible(link);
  if (auto* field = qobject_cast<QLineEdit*>(object)) return CreateFieldAccessible(field);
  // After ClickLabel, which is a QLabel of its own kind.
  if (auto* label = qobject_cast<QLabel*>(object)) return CreateLabelAccessible(label);
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
  // Qt's own radio buttons, labelled by their box's title.
  if (auto* box = qobject_cast<QGroupBox*>(object)) return CreateGroupAccessible(box);
#else
  if (auto* radio = qobject_cast<QRadioButton*>(object)) return CreateRadioAccessible(radio);
#endif
  // A plain QFrame, a bevelled panel round other controls, is a frame to
  // Qt: the role of a top-level window. A screen reader then takes the
  // panel under a mouse click for a window just entered and says the
  // focused control again before what the click does. A pane is what it is.
  if (object->metaObject() == &QFrame::staticMetaObject) {
    return new QAccessibleWidget(static_cast<QFrame*>(object), QAccessible::Pane);
  }
  return nullptr;
}

}  // namespace

void RegisterAccessibility() {
  QAccessible::installFactory(Factory);
  HoldBackFocusSelections();
}

}  // namespace bmi::ui
