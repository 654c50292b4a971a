#include "context_menu_key.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

namespace bmi::ui {

void ContextMenuKey::watch(QWidget* widget) {
  widget->installEventFilter(this);
}

bool ContextMenuKey::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
  const auto& key = *static_cast<const QKeyEvent*>(event);
  if (key.key() != Qt::Key_F10 || (key.modifiers() & ~Qt::KeypadModifier) != Qt::ShiftModifier) {
    return false;
  }
  auto* widget = static_cast<QWidget*>(watched);
  // Where Qt's own handling of the Menu key puts the menu: at the caret.
  const QPoint caret = widget->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
  QContextMenuEvent menu(QContextMenuEvent::Keyboard, caret, widget->mapToGlobal(caret),
                         key.modifiers());
  QCoreApplication::sendEvent(widget, &menu);
  return true;
}

}  // namespace bmi::ui
