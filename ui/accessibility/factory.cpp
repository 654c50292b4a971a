#include "accessibility/factory.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <algorithm>
#include <vector>

#include "accessibility/by_qt_version.h"
#include "accessibility/field.h"
#include "accessibility/focus_selection.h"
#include "accessibility/label.h"
#include "accessibility/link.h"
#include "click_label.h"

namespace bmi::ui {

namespace {

// The windows handed over by RegisterProgramWindow. A window's class says
// nothing about whose it is: the program's window, a menu and a dialog are
// all made straight from QWidget.
std::vector<QPointer<QWidget>>& ProgramWindows() {
  static std::vector<QPointer<QWidget>> windows;
  return windows;
}

bool IsProgramWindow(const QWidget* window) {
  const auto& windows = ProgramWindows();
  return std::any_of(windows.begin(), windows.end(),
                     [window](const QPointer<QWidget>& known) { return known.data() == window; });
}

// Qt asks once for each class of the object, its own first; the types are
// matched, not the class names, so that a renamed class cannot drop out.
QAccessibleInterface* Factory(const QString& /*className*/, QObject* object) {
  if (!object->isWidgetType()) return CreateVersionedAccessible(object);
  auto* widget = static_cast<QWidget*>(object);
  if (!IsProgramWindow(widget->window())) return nullptr;
  if (widget->isWindow()) return new QAccessibleWidget(widget, QAccessible::Window);
  if (auto* link = qobject_cast<ClickLabel*>(widget)) return CreateLinkAccessible(link);
  if (auto* field = qobject_cast<QLineEdit*>(widget)) return CreateFieldAccessible(field);
  // After ClickLabel, which is a QLabel of its own kind.
  if (auto* label = qobject_cast<QLabel*>(widget)) return CreateLabelAccessible(label);
  if (QAccessibleInterface* versioned = CreateVersionedAccessible(widget)) return versioned;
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

void InstallAccessibility() {
  QAccessible::installFactory(Factory);
  HoldBackFocusSelections();
}

void RegisterProgramWindow(QWidget* window) {
  auto& windows = ProgramWindows();
  std::erase_if(windows, [](const QPointer<QWidget>& known) { return known.isNull(); });
  windows.emplace_back(window);
}

}  // namespace bmi::ui
