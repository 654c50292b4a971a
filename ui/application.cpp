#include "application.h"

#include <QStyleFactory>

#include "accessibility/factory.h"
#include "appearance.h"
#include "application_icon.h"
#include "application_title.h"
#include "build_config.h"
#include "context_menu_key.h"
#include "fixed_size_guard.h"
#include "message_boxes.h"

namespace bmi::ui {

namespace {

// The application-wide look, for the window and every message box.
void ApplyAppearance(QApplication& app) {
  // The window is a fixed-pixel classic design (group captions on the frame
  // line, bevelled panels); Qt's built-in classic Windows style draws it as
  // designed whatever the desktop's own style would do.
  app.setStyle(QStyleFactory::create(QStringLiteral("Windows")));
  // Message boxes match the window, and no other font is ever loaded.
  app.setFont(WindowFont());
}

}  // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
  // Only the name is set, not a display name, so window titles stay exactly
  // what the windows ask for.
  setApplicationName(ApplicationTitleFor(applicationFilePath()));
  // Lets the desktop match the window to its menu entry and icon.
  setDesktopFileName(QString::fromLatin1(config::AppId));
  ApplyAppearance(*this);
  SetWindowIconAfterFirstFrame(*this);
  InstallAccessibility();
  // The window and the message boxes are fixed: no desktop request resizes them.
  installEventFilter(new FixedSizeGuard(this));
}

bool Application::notify(QObject* receiver, QEvent* event) {
  // An event whose handler threw counts as handled: it was reported.
  bool handled = true;
  RunReportingErrors([&] {
    OpenContextMenuForKey(receiver, event);
    handled = QApplication::notify(receiver, event);
  });
  return handled;
}

}  // namespace bmi::ui
