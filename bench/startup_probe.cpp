// The real program, ending after its window's first paint.
#include <QWidget>

#include "first_paint.h"
#include "startup.h"

int main(int argc, char** argv) {
  ExitAfterFirstPaint probe;
  return bmi::app::Run(argc, argv,
                       [&probe](QWidget& window) { window.installEventFilter(&probe); });
}
