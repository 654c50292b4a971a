// What the window hands the accessibility bridge when a result is shown:
// the result said once, with its captions, and nothing for a run without
// one. Recorded on X11 with an accessibility bus (recorded_events.h).
#include <QAccessible>
#include <QApplication>
#include <QRadioButton>
#include <QtTest>
#include <functional>

#include "recorded_events.h"
#include "test_application.h"

namespace {

const QString kResult =
    QStringLiteral("Your Body Mass Index: 22.8571428571429. Weight Status: Normal.");

}  // namespace

class AnnouncementTest : public QObject, RecordingFixture {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QVERIFY2(AccessibilityIsOn(), "Qt's accessibility did not come on: no accessibility bus?");
  }
  void init() { showFilledWindow(); }
  void cleanup() { closeWindow(); }

  // Each way of pressing Calculate that shows a result has it said once,
  // whole and with its captions; the focus stays on Calculate and nothing
  // appears in the window. The same result asked for again is said again.
  void eachPressIsSaidOnce() {
    calculate()->setFocus();
    const QList<QWidget*> widgetsBefore = form_->findChildren<QWidget*>();
    const std::pair<const char*, std::function<void()>> presses[] = {
        {"Space", [this] { QTest::keyClick(calculate(), Qt::Key_Space); }},
        {"Enter", [this] { QTest::keyClick(calculate(), Qt::Key_Return); }},
        {"keypad Enter",
         [this] { QTest::keyClick(calculate(), Qt::Key_Enter, Qt::KeypadModifier); }},
        {"click", [this] { QTest::mouseClick(calculate(), Qt::LeftButton); }},
    };
    QStringList expected;
    for (const auto& [how, press] : presses) {
      press();
      expected << kResult;
      QVERIFY2(said() == expected, qPrintable(how + QStringLiteral(": ") + said().join(u'|')));
      QCOMPARE(QApplication::focusWidget(), calculate());
      QCOMPARE(form_->findChildren<QWidget*>(), widgetsBefore);
    }
    // A changed result is said with its new text, whole.
    FindChild<QRadioButton>(form_, "femaleButton")->setChecked(true);
    weight()->setText(QStringLiteral("85"));
    height()->setText(QStringLiteral("180"));
    calculate()->setFocus();
    QTest::keyClick(calculate(), Qt::Key_Space);
    expected << QStringLiteral(
        "Your Body Mass Index: 26.2345679012346. Weight Status: Overweight.");
    QCOMPARE(said(), expected);
    if (expected::kWindowSaysResults) {
      // From the window, through Qt's own announcement.
      for (const Seen& s : seen) {
        if (!s.said.isEmpty()) QCOMPARE(s.object.data(), form_.get());
      }
    } else {
      // Each a new notification shown, to the bridge a new object: its id,
      // which the bridge makes its path on the bus from, is not the id of
      // the one before, which a screen reader may still hold as said.
      QList<QAccessible::Id> shown;
      for (const Seen& s : seen) {
        if (s.type == QAccessible::ObjectShow && !s.said.isEmpty()) shown << s.id;
      }
      QCOMPARE(shown.size(), expected.size());
      for (qsizetype i = 1; i < shown.size(); ++i) {
        QVERIFY2(shown[i] != shown[i - 1], qPrintable(QStringLiteral("show %1 of %2: id %3 again")
                                                          .arg(i + 1)
                                                          .arg(shown.size())
                                                          .arg(shown[i])));
      }
    }
  }

  // Runs that end in a message box, an error report or no result at all
  // say nothing; the box is what is said.
  void nothingSaidWithoutAResult_data() {
    QTest::addColumn<QString>("weightText");
    QTest::addColumn<QString>("heightText");
    QTest::addColumn<int>("boxes");
    QTest::newRow("weight missing") << ""
                                    << "175" << 1;
    QTest::newRow("height missing") << "70"
                                    << "" << 1;
    QTest::newRow("weight zero") << "0"
                                 << "175" << 0;
    QTest::newRow("overflow") << "1e300"
                              << "1e-10" << 1;
  }

  void nothingSaidWithoutAResult() {
    QFETCH(QString, weightText);
    QFETCH(QString, heightText);
    QFETCH(int, boxes);
    weight()->setText(weightText);
    height()->setText(heightText);
    calculate()->setFocus();
    seen.clear();
    QTest::keyClick(calculate(), Qt::Key_Space);
    QCOMPARE(boxes_->take().size(), boxes);
    QCOMPARE(said(), QStringList());
  }
};

int main(int argc, char** argv) {
  RecordAccessibilityEvents();
  TestApplication app(argc, argv);
  AnnouncementTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "announcement_test.moc"
