// Shift+F10 opens an entry's context menu, as the Menu key does.
#ifndef BMI_UI_CONTEXT_MENU_KEY_H
#define BMI_UI_CONTEXT_MENU_KEY_H

#include <QObject>

class QWidget;

namespace bmi::ui {

// Keyboards without a Menu key (most laptops) open a context menu with
// Shift+F10, on GNOME and on Windows alike; Qt's platforms on Linux hand on
// the Menu key alone. On each widget it watches, Shift+F10 opens the
// widget's context menu where Qt opens it for the Menu key, at the caret,
// and reaches the widget no further:
//   Shift+F10 -> context menu at the caret     F10, Ctrl+Shift+F10 -> as before
class ContextMenuKey : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  void watch(QWidget* widget);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace bmi::ui

#endif  // BMI_UI_CONTEXT_MENU_KEY_H
