// What the program does before and after its window's first frame: the
// window icon (every size decoded, and on X11 sent to the X server) waits
// until the frame is out, and is then handed to the window once.
#include <QtTest>

#include "main_window.h"
#include "test_application.h"

namespace {

// Counts the icon changes a window gets, and notes whether the application
// had an icon when the window first painted.
class Watcher : public QObject {
 public:
  int iconChanges = 0;
  int paints = 0;
  bool iconAtFirstPaint = false;

 protected:
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    if (event->type() == QEvent::WindowIconChange) ++iconChanges;
    if (event->type() == QEvent::Paint && paints++ == 0) {
      iconAtFirstPaint = !QApplication::windowIcon().isNull();
    }
    return false;
  }
};

}  // namespace

class FirstFrameTest : public QObject {
  Q_OBJECT

 private slots:
  void theIconFollowsTheFirstFrame() {
    QVERIFY2(QApplication::windowIcon().isNull(), "nothing is decoded before a window shows");
    bmi::ui::MainWindow form;
    Watcher paints;
    form.installEventFilter(&paints);
    form.show();
    Watcher icons;
    form.windowHandle()->installEventFilter(&icons);
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY(QTest::qWaitFor([&form] { return !form.windowIcon().isNull(); }));
    QVERIFY(paints.paints > 0);
    QVERIFY2(!paints.iconAtFirstPaint, "the first frame was drawn after the icon was made");

    QList<QSize> expected;
    for (const int size : {BMI_ICON_SIZES}) expected << QSize(size, size);
    QCOMPARE(form.windowHandle()->icon().availableSizes(), expected);
    // Anything queued behind it runs, and the window still got it only once.
    QTest::qWait(50);
    QCOMPARE(icons.iconChanges, 1);
  }
};

int main(int argc, char** argv) {
  TestApplication app(argc, argv);
  FirstFrameTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "first_frame_test.moc"
