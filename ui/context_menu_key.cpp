#include "context_menu_key.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

namespace bmi::ui {

namespace {

// The mark on a widget whose context menu Shift+F10 opens.
constexpr char kOpensOnShiftF10[] = "bmiOpensContextMenuOnShiftF10";

bool IsShiftF10(const QKeyEvent& key) {
  return key.key() == Qt::Key_F10 && (key.modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier;
}

}  // namespace

void OpenContextMenuOnShiftF10(QWidget* widget) {
  widget->setProperty(kOpensOnShiftF10, true);
}

void OpenContextMenuForKey(QObject* receiver, QEvent* event) {
  if (event->type() != QEvent::KeyPress || !IsShiftF10(*static_cast<const QKeyEvent*>(event))) {
    return;
  }
  // The key goes first to the window, then to its focus widget; it is the
  // focus widget's menu either way. Once a menu is open, keys are its own.
  QWidget* widget = QApplication::focusWidget();
  if (widget == nullptr || !widget->property(kOpensOnShiftF10).toBool() ||
      QApplication::activePopupWidget() != nullptr ||
      (receiver != widget && receiver != widget->window()->windowHandle())) {
    return;
  }
  // Where Qt's own handling of the Menu key puts the menu: at the caret.
  const QPoint caret = widget->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
  QContextMenuEvent menu(QContextMenuEvent::Keyboard, caret, widget->mapToGlobal(caret),
                         static_cast<const QKeyEvent*>(event)->modifiers());
  QCoreApplication::sendEvent(widget, &menu);
}

}  // namespace bmi::ui
