#include "startup.h"

#include <fontconfig/fontconfig.h>
#include <malloc.h>

#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <thread>

#include "application.h"
#include "main_window.h"
#include "start_failure.h"

namespace bmi::app {

namespace {

// Whether Qt can expect a display: a platform chosen explicitly, an X11
// display or a Wayland one. Without any of them Qt would abort with a page
// of warnings.
bool DisplayAvailable() {
  return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ||
         !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

}  // namespace

int Run(int argc, char** argv) {
  if (!DisplayAvailable()) {
    std::fputs(
        "bmicalc: no graphical display (neither DISPLAY nor WAYLAND_DISPLAY is set); "
        "start it from a desktop session.\n",
        stderr);
    return EXIT_FAILURE;
  }

  // Reading the desktop's font configuration is the largest single cost of
  // drawing the first text, and it needs nothing from Qt: do it on a second
  // core while Qt connects to the display, and be done before the window
  // asks for its first font. The threads share one malloc arena: glibc would
  // give the second thread an arena of its own, and the configuration read
  // there would hold about 0.1 MiB more for as long as the program runs.
  mallopt(M_ARENA_MAX, 1);
  std::thread fontConfiguration([] { FcInit(); });
  std::optional<DisplayConnectionGuard> connecting(std::in_place);
  ui::Application app(argc, argv);
  connecting.reset();
  fontConfiguration.join();
  ui::MainWindow window;
  window.show();
  return app.exec();
}

}  // namespace bmi::app
