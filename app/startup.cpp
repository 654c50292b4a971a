#include "startup.h"

#include <fontconfig/fontconfig.h>
#include <malloc.h>

#include <QtGlobal>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <thread>

#include "application.h"
#include "build_config.h"
#include "command_line.h"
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

// The exit status of a command line that cannot be read, as for any
// command on Linux.
constexpr int kUsageError = 2;

// Prints the answer to --help or --version. One that cannot be written (a
// full disk, a closed pipe) is a failure, not an answer given.
int Answer(const std::string& text) {
  if (std::fputs(text.c_str(), stdout) == EOF || std::fflush(stdout) == EOF) {
    std::fprintf(stderr, "%s: could not write the answer: %s\n", config::ProgramName,
                 std::strerror(errno));
    return EXIT_FAILURE;
  }
  return EXIT_SUCCESS;
}

}  // namespace

int Run(int argc, char** argv) {
  const CommandLine command =
      ReadCommandLine(std::span<const char* const>(argv, static_cast<size_t>(argc)).subspan(1));
  switch (command.action) {
    case CommandLine::Action::Help:
      return Answer(HelpText());
    case CommandLine::Action::Version:
      return Answer(VersionText());
    case CommandLine::Action::Refuse:
      std::fprintf(stderr, "%s: %s; '%s --help' lists the options.\n", config::ProgramName,
                   command.problem.c_str(), config::ProgramName);
      return kUsageError;
    case CommandLine::Action::Run:
      break;
  }
  if (!command.choosesDisplay && !DisplayAvailable()) {
    std::fprintf(stderr,
                 "%s: no graphical display (neither DISPLAY nor WAYLAND_DISPLAY is set); "
                 "start it from a desktop session.\n",
                 config::ProgramName);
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
