// Start-up, shared by the program and its start-up benchmark.
#ifndef BMI_APP_STARTUP_H
#define BMI_APP_STARTUP_H

#include <functional>

class QWidget;

namespace bmi::app {

// Whether Qt can expect a display: a platform chosen explicitly, an X11
// display or a Wayland one. Without any of them Qt would abort with a page
// of warnings.
bool DisplayAvailable();

// The whole program: the application object, the main window Form1 and the
// event loop until the window is closed. beforeShow, when given, sees the
// window just before it is shown.
int Run(int argc, char** argv, const std::function<void(QWidget&)>& beforeShow = {});

}  // namespace bmi::app

#endif  // BMI_APP_STARTUP_H
