// The application object: what every window of the program relies on.
#ifndef BMI_UI_APPLICATION_H
#define BMI_UI_APPLICATION_H

#include <QApplication>

namespace bmi::ui {

class Application : public QApplication {
  Q_OBJECT

 public:
  // Everything the program's windows rely on, in one place for the program,
  // its window tests and benchmarks: the title from the program's file name
  // (application_title.h), the desktop id, the style and font, the icon
  // once the first frame is out (application_icon.h), the accessibility of
  // the window and its links (accessibility.h), and fixed-size windows
  // (fixed_size_guard.h).
  Application(int& argc, char** argv);

  // Last line of defence behind the event handlers' own guards: an
  // exception that leaves an event handler becomes the default error report
  // and the program goes on.
  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace bmi::ui

#endif  // BMI_UI_APPLICATION_H
