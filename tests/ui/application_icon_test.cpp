// The program's icon: it waits until the window's first frame is out (every
// size decoded, and on X11 sent to the X server), then reaches the window
// once, in every size the icon theme has, each its own drawing.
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

class ApplicationIconTest : public QObject {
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

  // Task switchers and window lists pick the size they draw from what the
  // window carries: every size the icon theme has, each its own drawing.
  void windowIconHasEveryThemeSize() {
    bmi::ui::MainWindow form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY(QTest::qWaitFor([] { return !QApplication::windowIcon().isNull(); }));
    const QIcon icon = QApplication::windowIcon();
    QList<QSize> expected;
    for (const int size : {BMI_ICON_SIZES}) expected << QSize(size, size);
    QCOMPARE(icon.availableSizes(), expected);
    QCOMPARE(form.windowIcon().availableSizes(), expected);
    for (const QSize& size : expected) {
      const QImage drawn(QStringLiteral(BMI_ICON_DIR "/%1/bmicalc.png").arg(size.width()));
      QCOMPARE(icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32),
               drawn.convertToFormat(QImage::Format_ARGB32));
    }
    // Between the drawn sizes the next larger drawing is scaled down; above
    // them all the largest drawing is given, never a blown-up one.
    QCOMPARE(icon.pixmap(QSize(40, 40)).size(), QSize(40, 40));
    QCOMPARE(icon.pixmap(QSize(512, 512)).size(), expected.back());
  }
};

int main(int argc, char** argv) {
  TestApplication app(argc, argv);
  ApplicationIconTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "application_icon_test.moc"
