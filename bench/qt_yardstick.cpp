// The yardsticks of the start-up benchmark: a bare Qt Widgets program with
// one window of a given size, either empty or showing one line of text in a
// QLabel. Usage: qt_yardstick empty|label WIDTH HEIGHT
#include <QApplication>
#include <QLabel>
#include <QWidget>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 4) return EXIT_FAILURE;
  QWidget window;
  window.setFixedSize(std::atoi(argv[2]), std::atoi(argv[3]));
  if (std::strcmp(argv[1], "label") == 0) {
    auto* label = new QLabel(QStringLiteral("Enter the information below and press Calculate!"),
                             &window);
    label->move(10, 10);
  }
  window.show();
  return app.exec();
}
