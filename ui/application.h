// The application object and what it provides to every window: the title,
// the modal message box and the default error report.
#ifndef BMI_UI_APPLICATION_H
#define BMI_UI_APPLICATION_H

#include <QApplication>
#include <QString>
#include <exception>

namespace bmi::ui {

// The program file's name without its folder, cut at its first '.', with
// every character after the first in lower case:
//   "/usr/bin/bmicalc" -> "bmicalc"   "BMICalc.exe" -> "Bmicalc"
QString ApplicationTitleFor(const QString& programPath);

// The title of the running program, the caption of every message box.
QString ApplicationTitle();

// A modal message: the text, no icon, one OK button, the application title
// as caption, centred on the screen. Returns when the user closes it.
void ShowMessage(const QString& text);

// The default error report: the error text and a full stop, a stop icon and
// one OK button. Returns when the user closes it.
void ShowErrorReport(const QString& errorText);

// Runs an event handler and turns anything it throws into the default error
// report, so that no exception ever unwinds through Qt's event loop.
template <typename Handler>
void RunHandler(Handler&& handler) noexcept {
  try {
    handler();
  } catch (const std::exception& error) {
    ShowErrorReport(QString::fromUtf8(error.what()));
  } catch (...) {
    ShowErrorReport(QStringLiteral("Unknown error"));
  }
}

class Application : public QApplication {
  Q_OBJECT

 public:
  // Everything the program's windows rely on, in one place for the program,
  // its window tests and benchmarks: the title from the program's file name,
  // the desktop id, the style and font (ApplyAppearance), the icon once the
  // first frame is out (SetWindowIconAfterFirstFrame) and the accessibility
  // of the window and its links (RegisterAccessibility).
  Application(int& argc, char** argv);

  // Last line of defence behind RunHandler: an exception that leaves an
  // event handler becomes the default error report and the program goes on.
  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace bmi::ui

#endif  // BMI_UI_APPLICATION_H
