// Shift+F10 opens an entry's context menu, as the Menu key does.
#ifndef BMI_UI_CONTEXT_MENU_KEY_H
#define BMI_UI_CONTEXT_MENU_KEY_H

class QEvent;
class QObject;
class QWidget;

namespace bmi::ui {

// Keyboards without a Menu key (most laptops) open a context menu with
// Shift+F10, on GNOME and on Windows alike; Qt's platforms on Linux hand on
// the Menu key alone. For a widget marked here, Shift+F10 while it has the
// focus opens its context menu where Qt opens it for the Menu key, at the
// caret; the key then goes on to the open menu, as any key does, which does
// nothing with it:
//   Shift+F10 -> context menu at the caret     F10, Ctrl+Shift+F10 -> as before
void OpenContextMenuOnShiftF10(QWidget* widget);

// Opens the focused widget's context menu when `event` is Shift+F10 for a
// widget marked above. The application calls it first for every event,
// ahead of every event filter: while a screen reader runs, Qt's
// accessibility bridge (itself an application event filter) holds each key
// back until the screen reader has heard it and answered, and the Menu
// key's menu, a context-menu event of its own, does not wait for that. On
// Wayland a menu asked for that late is refused when the key is up by then:
// Weston 16 and mutter grant a popup only for an input event they have not
// yet seen the end of. The key itself still goes on, so that a screen
// reader hears it.
void OpenContextMenuForKey(QObject* receiver, QEvent* event);

}  // namespace bmi::ui

#endif  // BMI_UI_CONTEXT_MENU_KEY_H
