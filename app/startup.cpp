#include "startup.h"

#include <fontconfig/fontconfig.h>

#include <cfenv>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "application.h"
#include "main_window.h"

#if defined(__x86_64__) || defined(__i386__)
#include <fpu_control.h>
#endif

namespace bmi::app {

namespace {

bool Set(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

}  // namespace

bool DisplayAvailable() {
  return Set("QT_QPA_PLATFORM") || Set("DISPLAY") || Set("WAYLAND_DISPLAY");
}

void PrepareFloatingPoint() {
  std::fesetround(FE_TONEAREST);
#if defined(__x86_64__) || defined(__i386__)
  fpu_control_t word;
  _FPU_GETCW(word);
  word = static_cast<fpu_control_t>((word & ~_FPU_EXTENDED) | _FPU_EXTENDED);
  _FPU_SETCW(word);
#endif
}

int Run(int argc, char** argv, const std::function<void(QWidget&)>& beforeShow) {
  if (!DisplayAvailable()) {
    std::fputs(
        "bmicalc: no graphical display (neither DISPLAY nor WAYLAND_DISPLAY is set); "
        "start it from a desktop session.\n",
        stderr);
    return EXIT_FAILURE;
  }
  PrepareFloatingPoint();

  // Reading the desktop's font configuration is the largest single cost of
  // drawing the first text, and it needs nothing from Qt: do it on a second
  // core while Qt connects to the display, and be done before the window
  // asks for its first font.
  std::thread fontConfiguration([] { FcInit(); });
  ui::Application app(argc, argv);
  fontConfiguration.join();
  TForm1::registerAccessibility();
  TForm1 form;
  Form1 = &form;
  if (beforeShow) beforeShow(form);
  form.show();
  const int status = app.exec();
  Form1 = nullptr;
  return status;
}

}  // namespace bmi::app
