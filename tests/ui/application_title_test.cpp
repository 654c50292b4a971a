// The application's title, from the program's file name.
#include <QtTest>

#include "application_title.h"
#include "test_application.h"

// Checks the title rule on fixed paths, one table row per run, then on the path of the running
// test program itself, which needs the application object made in main.
class ApplicationTitleTest : public QObject {
  Q_OBJECT

 private slots:
  void applicationTitle_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    QTest::newRow("installed") << "/usr/bin/bmicalc"
                               << "bmicalc";
    // The directory and all from the dot on go, the first letter stays and the rest turns lower
    // case: "BMICalc" gives "Bmicalc".
    QTest::newRow("mixed case") << "/opt/x/BMICalc.exe"
                                << "Bmicalc";
    // Cutting at the last dot would leave "Tool.v2".
    QTest::newRow("cut at first dot") << "Tool.v2.bin"
                                      << "Tool";
    QTest::newRow("one letter") << "B"
                                << "B";
    QTest::newRow("non-ASCII") << QStringLiteral("/tmp/\u00c9TAT") << QStringLiteral("\u00c9tat");
  }

  void applicationTitle() {
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(bmi::ui::ApplicationTitleFor(path), title);
  }

  void theRunningTitleComesFromTheProgramFile() {
    QCOMPARE(bmi::ui::ApplicationTitle(),
             bmi::ui::ApplicationTitleFor(QCoreApplication::applicationFilePath()));
    // Tied to the test executable's file name: renaming that breaks this line.
    QCOMPARE(bmi::ui::ApplicationTitle(), QStringLiteral("ui_application_title_test"));
  }
};

int main(int argc, char** argv) {
  // The program's own application object, for the running title.
  TestApplication app(argc, argv);
  ApplicationTitleTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "application_title_test.moc"
