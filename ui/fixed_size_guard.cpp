#include "fixed_size_guard.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace bmi::ui {

namespace {

constexpr Qt::WindowStates kSizeChangingStates = Qt::WindowMaximized | Qt::WindowFullScreen;
// Set on a window while its painting is held.
constexpr char kPaintingHeld[] = "bmiPaintingHeld";

QWidget* WidgetOf(const QWindow* window) {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->windowHandle() == window) return widget;
  }
  return nullptr;
}

}  // namespace

FixedSizeGuard::FixedSizeGuard(QObject* parent) : QObject(parent) {}

bool FixedSizeGuard::eventFilter(QObject* watched, QEvent* event) {
  // The window system's report of a new state reaches the QWindow first,
  // before the widget hears of it and before the frame it would paint.
  if (event->type() != QEvent::WindowStateChange || !watched->isWindowType()) return false;
  auto* window = static_cast<QWindow*>(watched);
  if (window->minimumSize() != window->maximumSize()) return false;
  QWidget* widget = WidgetOf(window);
  const Qt::WindowStates states = window->windowStates();
  if (states & kSizeChangingStates) {
    if (widget != nullptr && widget->updatesEnabled()) {
      widget->setUpdatesEnabled(false);
      window->setProperty(kPaintingHeld, true);
    }
    window->setWindowStates(states & ~kSizeChangingStates);
  } else if (window->property(kPaintingHeld).toBool()) {
    // The desktop may hand the window back smaller than it was: Qt 6.11's
    // Wayland client drops its title bar for full screen before it notes
    // the size to come back to, and, leaving full screen, fits the window
    // and the title bar into that size, which was the window's without
    // them; since Qt 6.7 the fixed size no longer bounds what it applies.
    // The window's own size is the one it is fixed at. A
    // window still larger is left alone: an X11 window manager (KWin) that
    // reports the normal state before it has put the window back would
    // otherwise be told to keep it where full screen had it.
    const QSize fixed = window->minimumSize();
    if (window->width() < fixed.width() || window->height() < fixed.height()) {
      window->resize(fixed);
    }
    window->setProperty(kPaintingHeld, QVariant());
    if (widget != nullptr) widget->setUpdatesEnabled(true);
  }
  return false;
}

}  // namespace bmi::ui
