// Keeps fixed-size windows at their size whatever the desktop asks.
#ifndef BMI_UI_FIXED_SIZE_GUARD_H
#define BMI_UI_FIXED_SIZE_GUARD_H

#include <QObject>

namespace bmi::ui {

// Watches every window of the application (install it on the application
// object). When the window manager or compositor puts a window whose minimum
// and maximum sizes are equal into the maximised or full-screen state (a
// title-bar button, a double click, a menu entry, a keyboard shortcut), the
// guard asks for the normal state back at once, holds the window's painting
// until the desktop confirms it, and then gives the window back its own size
// if the desktop returned it at another.
//
// Holding the painting is what keeps the program alive under Wayland: a
// compositor such as Weston ends a client that draws a frame of any other
// size while it has accepted the maximised state, and Qt's own title bar
// offers a maximise button even on a fixed window.
class FixedSizeGuard : public QObject {
 public:
  explicit FixedSizeGuard(QObject* parent = nullptr);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace bmi::ui

#endif  // BMI_UI_FIXED_SIZE_GUARD_H
