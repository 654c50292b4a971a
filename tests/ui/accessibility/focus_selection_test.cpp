// An entry's selection and caret news as the focus moves, as the window
// hands them to the accessibility bridge: held back until the entry's focus
// has been told. Recorded on X11 with an accessibility bus
// (recorded_events.h).
#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QApplication>
#include <QtTest>
#include <algorithm>

#include "recorded_events.h"
#include "test_application.h"

class FocusSelectionTest : public QObject, RecordingFixture {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QVERIFY2(AccessibilityIsOn(), "Qt's accessibility did not come on: no accessibility bus?");
  }
  void init() { showFilledWindow(); }
  void cleanup() { closeWindow(); }

  // Tab into a filled entry: Qt selects its text before it tells of the
  // focus, and drops the selection on the way out. Assistive technology is
  // told of the focus first and hears nothing of either selection.
  void tabIntoAnEntryTellsTheFocusFirst() {
    tabTo(FindChild<QWidget>(form_, "maleButton"));
    tabTo(calculate());
    tabTo(FindChild<QWidget>(form_, "metricUnits"));
    seen.clear();
    tabTo(height());
    QCOMPARE(height()->selectedText(), QStringLiteral("175"));
    const QList<QAccessible::Event> arriving = eventsOf(height());
    QVERIFY2(!arriving.isEmpty() && arriving.front() == QAccessible::Focus,
             qPrintable(Describe(seen)));
    QVERIFY2(std::none_of(arriving.begin(), arriving.end(), IsSelectionNews),
             qPrintable(Describe(seen)));

    seen.clear();
    tabTo(weight());
    QVERIFY2(std::none_of(
                 seen.begin(), seen.end(),
                 [this](const Seen& s) { return s.object == height() && IsSelectionNews(s.type); }),
             qPrintable(Describe(seen)));
  }

  // What the user selects inside the focused entry is told as it happens.
  void aSelectionInsideTheEntryGoesThrough() {
    seen.clear();
    QTest::keyClick(weight(), Qt::Key_End);
    QTest::keyClick(weight(), Qt::Key_Left, Qt::ShiftModifier);
    QCOMPARE(weight()->selectedText(), QStringLiteral("0"));
    QVERIFY2(eventsOf(weight()).contains(QAccessible::TextSelectionChanged),
             qPrintable(Describe(seen)));
  }

  // An entry without the focus, edited by assistive technology, tells of
  // the new text but not of its caret or selection.
  void anEntryWithoutTheFocusKeepsItsCaretToItself() {
    QCOMPARE(QApplication::focusWidget(), weight());
    seen.clear();
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(height());
    QVERIFY(iface != nullptr && iface->editableTextInterface() != nullptr);
    iface->editableTextInterface()->replaceText(0, 3, QStringLiteral("180"));
    QCOMPARE(height()->text(), QStringLiteral("180"));
    const QList<QAccessible::Event> events = eventsOf(height());
    QVERIFY2(!events.isEmpty(), "nothing told of the edit");
    QVERIFY2(std::none_of(events.begin(), events.end(), IsSelectionNews),
             qPrintable(Describe(seen)));
  }
};

int main(int argc, char** argv) {
  RecordAccessibilityEvents();
  TestApplication app(argc, argv);
  FocusSelectionTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "focus_selection_test.moc"
