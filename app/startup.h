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

// Round to nearest and, on x87, a 64-bit significand: the BMI arithmetic is
// defined in that format. Linux starts processes this way; this makes sure.
// Floating-point traps stay masked: overflow is detected on the result.
void PrepareFloatingPoint();

// The whole program: the application object, the main window Form1 and the
// event loop until the window is closed. beforeShow, when given, sees the
// window just before it is shown.
int Run(int argc, char** argv, const std::function<void(QWidget&)>& beforeShow = {});

}  // namespace bmi::app

#endif  // BMI_APP_STARTUP_H
