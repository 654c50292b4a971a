// Every option the command line leaves to Qt is one that Qt takes: started
// with all of them on its own X11 platform, this Qt's application object
// leaves none behind. Run on an X server (a desktop session), whose display it names.
#include <QApplication>
#include <QByteArray>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "command_line.h"

int main(int argc, char** argv) {
  const QByteArray display = qgetenv("DISPLAY");
  if (display.isEmpty()) {
    std::fputs("FAIL: no DISPLAY: run this on an X server\n", stderr);
    return EXIT_FAILURE;
  }
  // Values that do no harm: the X11 platform on this display, a style Qt
  // has, and names that nothing is found under.
  const auto valueOf = [&](std::string_view name) -> std::string {
    if (name == "-platform") return "xcb";
    if (name == "-display") return display.toStdString();
    if (name == "-style") return "Windows";
    if (name == "-visual") return "0";
    if (name == "-qwindowgeometry" || name == "-geometry") return "100x100+0+0";
    return "bmicalc-absent";
  };
  std::vector<std::string> given = {argc > 0 ? argv[0] : "qt_options_test"};
  // Each option as Qt spells it, again with two dashes, and with "=" where
  // Qt reads that.
  for (const bmi::app::QtOption& option : bmi::app::QtOptions()) {
    for (const char* dashes : {"", "-"}) {
      std::string spelt = dashes;
      spelt += option.name;
      given.push_back(spelt);
      if (option.takesValue) given.push_back(valueOf(option.name));
    }
    if (option.takesEquals) {
      std::string spelt(option.name);
      spelt += '=';
      spelt += valueOf(option.name);
      given.push_back(spelt);
    }
  }
  std::vector<char*> arguments;
  for (std::string& argument : given) arguments.push_back(argument.data());
  int count = static_cast<int>(arguments.size());
  arguments.push_back(nullptr);

  QApplication app(count, arguments.data());
  const QStringList left = QCoreApplication::arguments().mid(1);
  if (!left.isEmpty()) {
    std::fprintf(stderr, "FAIL: Qt %s left these to the program: %s\n", qVersion(),
                 qPrintable(left.join(u' ')));
    return EXIT_FAILURE;
  }
  std::printf("Qt %s took all %zu arguments\n", qVersion(), given.size() - 1);
  return EXIT_SUCCESS;
}
