// The yardstick: a bare Qt Widgets program showing one empty window, ending
// after its first paint.
#include <QApplication>
#include <QWidget>

#include "first_paint.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  ExitAfterFirstPaint probe;
  window.installEventFilter(&probe);
  window.show();
  return app.exec();
}
