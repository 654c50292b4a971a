// The fixed window asked by the desktop to be maximised or full screen:
// it stays as it is, and keeps painting.
#include <QWindow>
#include <QtTest>

#include "test_application.h"
#include "window_fixture.h"

class FixedSizeGuardTest : public QObject, WindowFixture {
  Q_OBJECT

 private slots:
  void init() { showWindow(); }
  void cleanup() { closeWindow(); }

  // What a title bar's maximise button, a window manager's shortcut or a
  // compositor's configure does: the window system reports the new state.
  void desktopRequestsKeepTheWindowAsItIs_data() {
    QTest::addColumn<Qt::WindowState>("requested");
    QTest::newRow("maximised") << Qt::WindowMaximized;
    QTest::newRow("full screen") << Qt::WindowFullScreen;
  }

  void desktopRequestsKeepTheWindowAsItIs() {
    QFETCH(Qt::WindowState, requested);
    QTest::keyClicks(height(), QStringLiteral("175"));
    QWindow* window = form_->windowHandle();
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
