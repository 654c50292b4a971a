// The message boxes a calculation ends in: one box of the program's shared
// set-up for an entry that is not a number, the error report for an
// overflow, and the result shown before kept in each case.
#include <QApplication>
#include <QClipboard>
#include <QScreen>
#include <QtTest>

#include "application_title.h"
#include "test_application.h"
#include "window_fixture.h"

// Each test runs calculations in the fixture's window, then compares the boxes collected in boxes_
// with the result labels still on screen. QObject comes first among the bases because moc requires
// it.
class MessageBoxesTest : public QObject, WindowFixture {
  Q_OBJECT

 private slots:
  void init() { showWindow(); }
  void cleanup() { closeWindow(); }

  void badEntriesShowOneMessageAndKeepTheResult_data() {
    QTest::addColumn<QString>("weightText");
    QTest::addColumn<QString>("heightText");
    QTest::addColumn<QString>("message");
    // Weight is expected to be judged before height: when both entries are bad, only the weight
    // message may appear.
    const QString w = QStringLiteral("Please, enter weight.");
    const QString h = QStringLiteral("Please, enter height.");
    QTest::newRow("both empty") << ""
                                << "" << w;
    QTest::newRow("height empty") << "70"
                                  << "" << h;
    QTest::newRow("both text") << "abc"
                               << "abc" << w;
    // 1e400 is well formed but lies above the largest double, about 1.8e308, so it has to count as
    // no number.
    QTest::newRow("weight beyond range") << "1e400"
                                         << "175" << w;
    QTest::newRow("wrong separator") << "82,5"
                                     << "180" << w;
    // Zero is a number, so the weight passes and the bad height is the entry reported.
    QTest::newRow("zero weight, bad height") << "0"
                                             << "x" << h;
    QTest::newRow("weight cleared") << ""
                                    << "175" << w;
  }

  void badEntriesShowOneMessageAndKeepTheResult() {
    QFETCH(QString, weightText);
    QFETCH(QString, heightText);
    QFETCH(QString, message);
    // A good entry first puts a known result on screen, 70 / 1.75² = 22.857..., which the last two
    // checks expect to find unchanged.
    showResult(QStringLiteral("70"), QStringLiteral("175"));
    // take() also empties the list, so the count below covers the second calculation alone.
    QCOMPARE(boxes_->take().size(), 0);

    showResult(weightText, heightText);
    const QList<SeenBox> seen = boxes_->take();
    QCOMPARE(seen.size(), 1);
    const SeenBox& box = seen.front();
    QCOMPARE(box.objectName, QStringLiteral("MessageBox"));
    QCOMPARE(box.text, message);
    QCOMPARE(box.title, bmi::ui::ApplicationTitle());
    QCOMPARE(box.icon, QMessageBox::NoIcon);
    QCOMPARE(box.buttons, QStringList{QStringLiteral("OK")});
    QVERIFY(box.applicationModal);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // QRect::center() rounds to whole pixels, so a small offset is allowed: one pixel off in both
    // directions gives 1 + 1 = 2 and passes, while 2 + 1 = 3 fails.
    QVERIFY2((box.frame.center() - screen.center()).manhattanLength() <= 2,
             "the message box is centred on the screen");
    QCOMPARE(bmiLabel()->text(), QStringLiteral("22.8571428571429"));
    QCOMPARE(status()->text(), QStringLiteral("Normal"));
  }

  // Each value fits a double; it is the quotient that overflows. A height of 1e-10 cm is 1e-12 m,
  // its square is 1e-24, and 1e300 / 1e-24 = 1e324.
  void overflowFromPastedTextIsReportedAndTheProgramGoesOn() {
    showResult(QStringLiteral("70"), QStringLiteral("175"));
    // Typing cannot produce an exponent; pasting over a selection can.
    for (auto [field, text] : {std::pair{weight(), "1e300"}, std::pair{height(), "1e-10"}}) {
      QApplication::clipboard()->setText(QString::fromLatin1(text));
      field->setFocus();
      // With everything selected, the paste replaces the earlier entry instead of being inserted
      // into it.
      field->selectAll();
      QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
      QCOMPARE(field->text(), QString::fromLatin1(text));
    }
    clickCalculate();
    const QList<SeenBox> seen = boxes_->take();
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen.front().objectName, QStringLiteral("ErrorReport"));
    QCOMPARE(seen.front().text, QStringLiteral("Floating point overflow."));
    QCOMPARE(seen.front().icon, QMessageBox::Critical);
    QCOMPARE(seen.front().buttons, QStringList{QStringLiteral("OK")});
    QCOMPARE(seen.front().title, bmi::ui::ApplicationTitle());
    QCOMPARE(bmiLabel()->text(), QStringLiteral("22.8571428571429"));
    QCOMPARE(status()->text(), QStringLiteral("Normal"));

    // A new status after the error shows that the window still calculates: 100 / 1.7² is about
    // 34.6.
    showResult(QStringLiteral("100"), QStringLiteral("170"));
    QCOMPARE(status()->text(), QStringLiteral("Obese"));
  }
};

int main(int argc, char** argv) {
  TestApplication app(argc, argv);
  MessageBoxesTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "message_boxes_test.moc"
