// The program's icon, as the window manager and task switchers get it.
#ifndef BMI_UI_APPLICATION_ICON_H
#define BMI_UI_APPLICATION_ICON_H

#include <QIcon>

namespace bmi::ui {

// The images the installed icon theme has: the PNG of every size under
// ":/icons/<size>/bmicalc.png", drawn for that size, and ":/icons/bmicalc.svg"
// for any size between them. availableSizes() lists the PNG sizes, so an X11
// window carries each of them in _NET_WM_ICON and a task switcher picks a
// sharp one instead of scaling up a small one.
QIcon ApplicationIcon();

}  // namespace bmi::ui

#endif  // BMI_UI_APPLICATION_ICON_H
