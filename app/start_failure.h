// What a start that fails says: Qt's messages are held while the
// application object opens the display, and a fatal one becomes a short
// report of what failed, with exit status 1, instead of Qt's abort().
#ifndef BMI_APP_START_FAILURE_H
#define BMI_APP_START_FAILURE_H

namespace bmi::app {

// Guards the application object's start, while it connects to the display:
// while one exists, Qt's messages are held. A fatal message ends the
// program with status 1 and one line of its own:
//   a display named but not there      "bmicalc: no graphical display could be opened (...)"
//   anything else                      Qt's messages, each once, then
//                                      "bmicalc: could not start: <cause>."
// Destroyed after a successful start, it hands the held messages to the
// handler installed before it.
class DisplayConnectionGuard {
 public:
  DisplayConnectionGuard();
  ~DisplayConnectionGuard();
  DisplayConnectionGuard(const DisplayConnectionGuard&) = delete;
  DisplayConnectionGuard& operator=(const DisplayConnectionGuard&) = delete;
};

}  // namespace bmi::app

#endif  // BMI_APP_START_FAILURE_H
