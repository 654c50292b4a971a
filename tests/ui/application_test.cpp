// The application object's last guard: an exception that leaves an event
// handler becomes the error report, and the program goes on.
#include <QtTest>
#include <stdexcept>
#include <string>

#include "test_application.h"
#include "window_fixture.h"

class ApplicationTest : public QObject, WindowFixture {
  Q_OBJECT

 private slots:
  void init() { showWindow(); }
  void cleanup() { closeWindow(); }

  void exceptionsReachingTheApplicationAreReported_data() {
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("reported");
    QTest::newRow("full stop added") << "Something broke"
                                     << "Something broke.";
    QTest::newRow("full stop kept") << "Something broke."
                                    << "Something broke.";
  }

  void exceptionsReachingTheApplicationAreReported() {
    QFETCH(QString, what);
    QFETCH(QString, reported);
    // Anything that escapes a handler without its own guard still ends as
    // the error report, not as a crash.
    struct Throwing : QObject {
      std::string what;
      bool event(QEvent*) override { throw std::runtime_error(what); }
    } object;
    object.what = what.toStdString();
    QEvent event(QEvent::User);
    QCoreApplication::sendEvent(&object, &event);
    const QList<SeenBox> seen = boxes_->take();
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen.front().text, reported);
    QCOMPARE(seen.front().icon, QMessageBox::Critical);
  }
};

int main(int argc, char** argv) {
  TestApplication app(argc, argv);
  ApplicationTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "application_test.moc"
