// The program's start-up, from main() to the end of its event loop.
#ifndef BMI_APP_STARTUP_H
#define BMI_APP_STARTUP_H

namespace bmi::app {

// The whole program: the command line, then the application object, the
// main window and the event loop until the window is closed. --help and
// --version answer and end with status 0, an unknown option ends with
// status 2, and a start that fails says why and ends with status 1.
int Run(int argc, char** argv);

}  // namespace bmi::app

#endif  // BMI_APP_STARTUP_H
