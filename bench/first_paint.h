// Shared by the two start-up probes: ends the process right after a
// window's first paint and reports how long that took since the driver
// started the process.
#ifndef BMI_BENCH_FIRST_PAINT_H
#define BMI_BENCH_FIRST_PAINT_H

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <ctime>

class ExitAfterFirstPaint : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !seen_) {
      seen_ = true;
      // Let the paint finish and reach the screen, then report and leave.
      QTimer::singleShot(0, [] {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        const long long nanoseconds = now.tv_sec * 1'000'000'000LL + now.tv_nsec;
        if (const char* started = std::getenv("BMI_BENCH_SPAWNED_NS")) {
          std::printf("first-paint-ns %lld\n", nanoseconds - std::atoll(started));
        }
        std::fflush(stdout);
        QCoreApplication::quit();
      });
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  bool seen_ = false;
};

#endif  // BMI_BENCH_FIRST_PAINT_H
