// The program's icon, as the window manager and task switchers get it.
#ifndef BMI_UI_APPLICATION_ICON_H
#define BMI_UI_APPLICATION_ICON_H

#include <QIcon>

class QGuiApplication;

namespace bmi::ui {

// The icon in every size the installed icon theme has, each its own drawing
// (":/icons/<size>/bmicalc.png"), smallest first. An X11 window carries all
// of them in _NET_WM_ICON, so a task switcher picks a sharp one instead of
// scaling up a small one.
QIcon ApplicationIcon();

// Gives the application, and so every window, ApplicationIcon() once the
// first window has drawn its first frame. The first frame does not need the
// icon, and on X11 the icon costs decoding every size and sending them all
// to the X server before the window could show. Desktops pick up a window's
// icon whenever it changes; launchers and Wayland compositors take it from
// the icon theme through the desktop file name.
void SetWindowIconAfterFirstFrame(QGuiApplication& app);

}  // namespace bmi::ui

#endif  // BMI_UI_APPLICATION_ICON_H
