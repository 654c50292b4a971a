#include "startup.h"

#include <fontconfig/fontconfig.h>

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <thread>
#include <vector>

#include "application.h"
#include "main_window.h"

namespace bmi::app {

namespace {

bool Set(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

// While the application object opens the display, Qt's messages wait here.
// Qt tries each platform it may use (Wayland, then X11) and, when none of
// them can open a display, ends the process with abort() and a page of
// warnings about reinstalling. A display that is named but not there is not
// an installation fault: the user gets one line and exit status 1 instead.
struct HeldMessage {
  QtMsgType type;
  QByteArray category;
  QString text;
};
std::vector<HeldMessage> heldMessages;
QtMessageHandler handlerAfterConnecting = nullptr;

const char* OrNone(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? value : "(not set)";
}

void HoldWhileConnecting(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg) {
    std::fprintf(stderr,
                 "bmicalc: no graphical display could be opened (WAYLAND_DISPLAY %s, DISPLAY %s); "
                 "start it from a desktop session.\n",
                 OrNone("WAYLAND_DISPLAY"), OrNone("DISPLAY"));
    std::fflush(stderr);
    // Nothing was created that needs tearing down, and Qt is half set up.
    std::_Exit(EXIT_FAILURE);
  }
  heldMessages.push_back({type, QByteArray(context.category), text});
}

// Holds Qt's messages while the display is opened; gives those of a
// successful start to the usual handler afterwards.
class QuietConnection {
 public:
  QuietConnection() { handlerAfterConnecting = qInstallMessageHandler(HoldWhileConnecting); }
  ~QuietConnection() {
    qInstallMessageHandler(handlerAfterConnecting);
    for (const HeldMessage& message : heldMessages) {
      const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
      qt_message_output(message.type, context, message.text);
    }
    heldMessages.clear();
  }
  QuietConnection(const QuietConnection&) = delete;
  QuietConnection& operator=(const QuietConnection&) = delete;
};

}  // namespace

bool DisplayAvailable() {
  return Set("QT_QPA_PLATFORM") || Set("DISPLAY") || Set("WAYLAND_DISPLAY");
}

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
  // asks for its first font.
  std::thread fontConfiguration([] { FcInit(); });
  std::optional<QuietConnection> quiet(std::in_place);
  ui::Application app(argc, argv);
  quiet.reset();
  fontConfiguration.join();
  TForm1 form;
  Form1 = &form;
  form.show();
  const int status = app.exec();
  Form1 = nullptr;
  return status;
}

}  // namespace bmi::app
