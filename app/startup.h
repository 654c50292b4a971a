// The program's start-up, from main() to the end of its event loop.
#ifndef BMI_APP_STARTUP_H
#define BMI_APP_STARTUP_H

namespace bmi::app {

// Whether Qt can expect a display: a platform chosen explicitly, an X11
// display or a Wayland one. Without any of them Qt would abort with a page
// of warnings.
bool DisplayAvailable();

// The whole program: the application object, the main window Form1 and the
// event loop until the window is closed.
int Run(int argc, char** argv);

}  // namespace bmi::app

#endif  // BMI_APP_STARTUP_H
