// The fixed window asked by the desktop to be maximised or full screen:
// it stays as it is, and keeps painting.
#include <QWindow>
#include <QtTest>

#include "test_application.h"
#include "window_fixture.h"

namespace {

// A desktop that hands the window back to its normal state smaller than it
// was, as Qt 6.11's Wayland client does after full screen: it takes its
// title bar away for full screen and, on the way back, fits window and title
// bar into the window's own size. The window has shrunk by the time the
// normal state is reported: this filter is installed on the application
// after the guard, and Qt runs the filter installed last first.
class ShrinkingDesktop : public QObject {
 public:
  ShrinkingDesktop(QWindow* window, QSize shrinksBy) : window_(window), shrinksBy_(shrinksBy) {
    qApp->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != window_ || event->type() != QEvent::WindowStateChange) return false;
    if (window_->windowStates() & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
      leftNormal_ = true;
    } else if (leftNormal_) {
      leftNormal_ = false;
      window_->resize(window_->size() - shrinksBy_);
    }
    return false;
  }

 private:
  QWindow* window_;
  QSize shrinksBy_;
  bool leftNormal_ = false;
};

}  // namespace

class FixedSizeGuardTest : public QObject, WindowFixture {
  Q_OBJECT

 private slots:
  void init() { showWindow(); }
  void cleanup() { closeWindow(); }

  // What a title bar's maximise button, a window manager's shortcut or a
  // compositor's configure does: the window system reports the new state,
  // and hands the window back at its size or, with Qt 6.11 on Wayland after
  // full screen, smaller by Qt's own title bar and borders (6 x 33), or by
  // one of them alone.
  void desktopRequestsKeepTheWindowAsItIs_data() {
    QTest::addColumn<Qt::WindowState>("requested");
    QTest::addColumn<QSize>("handedBackSmallerBy");
    QTest::newRow("maximised") << Qt::WindowMaximized << QSize(0, 0);
    QTest::newRow("full screen") << Qt::WindowFullScreen << QSize(0, 0);
    QTest::newRow("maximised, handed back smaller") << Qt::WindowMaximized << QSize(6, 33);
    QTest::newRow("full screen, handed back smaller") << Qt::WindowFullScreen << QSize(6, 33);
    // Only the title bar's height taken off (429 x 322), or only the borders'
    // width: either cuts the window off unless it is put back.
    QTest::newRow("maximised, handed back lower") << Qt::WindowMaximized << QSize(0, 33);
    QTest::newRow("full screen, handed back lower") << Qt::WindowFullScreen << QSize(0, 33);
    QTest::newRow("maximised, handed back narrower") << Qt::WindowMaximized << QSize(6, 0);
    QTest::newRow("full screen, handed back narrower") << Qt::WindowFullScreen << QSize(6, 0);
  }

  void desktopRequestsKeepTheWindowAsItIs() {
    QFETCH(Qt::WindowState, requested);
    QFETCH(QSize, handedBackSmallerBy);
    QTest::keyClicks(height(), QStringLiteral("175"));
    QWindow* window = form_->windowHandle();
    ShrinkingDesktop desktop(window, handedBackSmallerBy);
    window->setWindowStates(requested);
    QVERIFY2(QTest::qWaitFor([window] { return window->windowStates() == Qt::WindowNoState; }),
             "the window stayed out of its normal state");
    QTest::qWait(50);
    QCOMPARE(window->windowStates(), Qt::WindowStates(Qt::WindowNoState));
    QCOMPARE(form_->windowState() & ~Qt::WindowActive, Qt::WindowStates(Qt::WindowNoState));
    QCOMPARE(form_->size(), QSize(429, 355));
    QCOMPARE(window->size(), QSize(429, 355));
    QVERIFY(form_->updatesEnabled());
    QCOMPARE(height()->text(), QStringLiteral("175"));
  }
};

int main(int argc, char** argv) {
  TestApplication app(argc, argv);
  FixedSizeGuardTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "fixed_size_guard_test.moc"
