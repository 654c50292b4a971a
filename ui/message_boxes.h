// Every message box the program shows, and the guard that turns an
// exception into one. The boxes share one set-up: the application's title
// as caption, one OK button, plain text, and modal to the whole program;
// each box keeps the size it chose for its text.
#ifndef BMI_UI_MESSAGE_BOXES_H
#define BMI_UI_MESSAGE_BOXES_H

#include <QString>
#include <exception>

namespace bmi::ui {

// A message to the user, "Please, enter weight." for example: no icon,
// centred on the screen. Returns when the user closes it.
void ShowMessage(const QString& text);

// The default error report: the error text and a full stop, with a stop
// icon. Returns when the user closes it.
//   "Floating point overflow" -> "Floating point overflow."
void ShowErrorReport(const QString& errorText);

// A link that nothing could open: says so, with a warning icon, and shows
// the address on a line of its own, selectable for copying. Returns at
// once; the box appears from the event loop, never inside the click that
// asked for the link.
void ShowUnopenedLink(const QString& address);

// Runs an event handler and turns anything it throws into the default error
// report, so that no exception ever unwinds through Qt's own code.
template <typename Handler>
void RunReportingErrors(Handler&& handler) noexcept {
  try {
    handler();
  } catch (const std::exception& error) {
    ShowErrorReport(QString::fromUtf8(error.what()));
  } catch (...) {
    ShowErrorReport(QStringLiteral("Unknown error"));
  }
}

}  // namespace bmi::ui

#endif  // BMI_UI_MESSAGE_BOXES_H
