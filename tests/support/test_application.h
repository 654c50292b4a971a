// The application object of the window tests and benchmarks: the program's
// own (bmi::ui::Application, with its whole set-up), on Qt's offscreen
// platform unless another one was chosen.
#ifndef BMI_TESTS_TEST_APPLICATION_H
#define BMI_TESTS_TEST_APPLICATION_H

#include <QtGlobal>

#include "application.h"

class TestApplication : public bmi::ui::Application {
 public:
  TestApplication(int& argc, char** argv)
      : bmi::ui::Application(OffscreenUnlessChosen(argc), argv) {}

 private:
  // Runs before the base class picks the platform.
  static int& OffscreenUnlessChosen(int& argc) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    return argc;
  }
};

#endif  // BMI_TESTS_TEST_APPLICATION_H
