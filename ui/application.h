// The application object: the program-wide set-up every window relies on,
// and the last guard against an exception in an event handler.
#ifndef BMI_UI_APPLICATION_H
#define BMI_UI_APPLICATION_H

#include <QApplication>

namespace bmi::ui {

class Application : public QApplication {
  Q_OBJECT

 public:
  // The whole set-up, in one place for the program, its window tests and
  // benchmarks:
  //   the application's name, from the program's file name: the caption of
  //   every message box (application_title.h);
  //   the desktop file name, by which the desktop matches the window to the
  //   program's menu entry and icon;
  //   the classic style and the window's font, for every window
  //   (appearance.h);
  //   the window icon, once the first frame is out (application_icon.h);
  //   the program's accessibility, for the windows registered with it, Qt's
  //   own for every other (accessibility/factory.h);
  //   fixed-size windows kept at their size (fixed_size_guard.h).
  Application(int& argc, char** argv);

  // Last line of defence behind the event handlers' own guards: an
  // exception that leaves an event handler becomes the default error report
  // and the program goes on.
  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace bmi::ui

#endif  // BMI_UI_APPLICATION_H
