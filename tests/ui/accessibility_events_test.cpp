// What the window hands the accessibility bridge as it is used: the
// announcement of each result, and the entries' selection and caret news as
// the focus moves. A recorder stands where the bridge is, behind the
// program's own update handler. Qt hands events on only while assistive
// technology listens, so this runs on X11 with an accessibility bus
// (tests/a11y/on_accessibility_bus.sh), never offscreen.
#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QApplication>
#include <QLineEdit>
#include <QMetaEnum>
#include <QPointer>
#include <QPushButton>
#include <QtTest>
#include <algorithm>
#include <functional>
#include <memory>

#include "find_child.h"
#include "main_window.h"
#include "modal_box_watcher.h"
#include "test_application.h"

namespace {

const QString kResult =
    QStringLiteral("Your Body Mass Index: 22.8571428571429. Weight Status: Normal.");

struct Seen {
  QAccessible::Event type;
  QPointer<QObject> object;
  QString said;  // what an announcement says
};
QList<Seen> seen;

// Installed before the application object, so that the program's own
// handler, installed with it, passes on to this one what it lets through.
void Record(QAccessibleEvent* event) {
  Seen s{event->type(), event->object(), {}};
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
  if (event->type() == QAccessible::Announcement) {
    s.said = static_cast<QAccessibleAnnouncementEvent*>(event)->message();
  }
#else
  // Before Qt 6.8 a result is said as a notification that becomes showing.
  if (event->type() == QAccessible::ObjectShow) {
    QAccessibleInterface* iface = event->accessibleInterface();
    if (iface != nullptr && iface->role() == QAccessible::Notification) {
      s.said = iface->text(QAccessible::Name);
    }
  }
#endif
  seen.append(s);
}

bool IsSelectionNews(QAccessible::Event type) {
  return type == QAccessible::TextSelectionChanged || type == QAccessible::TextCaretMoved;
}

QString Describe(const QList<Seen>& events) {
  QStringList lines;
  for (const Seen& s : events) {
    lines << QStringLiteral("%1 on %2").arg(
                 QString::fromLatin1(QMetaEnum::fromType<QAccessible::Event>().valueToKey(s.type)),
                 s.object ? s.object->objectName() : QStringLiteral("(gone)"));
  }
  return lines.join(QStringLiteral("; "));
}

}  // namespace

class AccessibilityEventsTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<bmi::ui::MainWindow> form_;
  ModalBoxWatcher* boxes_ = nullptr;

  QLineEdit* height() const { return FindChild<QLineEdit>(form_, "Height"); }
  QLineEdit* weight() const { return FindChild<QLineEdit>(form_, "Weight"); }
  QPushButton* calculate() const { return FindChild<QPushButton>(form_, "btnCalculate"); }

  static QStringList said() {
    QStringList texts;
    for (const Seen& s : seen) {
      if (!s.said.isEmpty()) texts << s.said;
    }
    return texts;
  }
  // The events of `object`, in order.
  static QList<QAccessible::Event> eventsOf(const QObject* object) {
    QList<QAccessible::Event> types;
    for (const Seen& s : seen) {
      if (s.object == object) types << s.type;
    }
    return types;
  }
  // Tab from where the focus is, as a person presses it, and waits until
  // the focus has arrived.
  void tabTo(QWidget* to) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(QTest::qWaitFor([to] { return QApplication::focusWidget() == to; }));
    QCoreApplication::processEvents();
  }

 private slots:
  void initTestCase() {
    // Qt turns its bridge on once it has found the accessibility bus.
    QVERIFY2(QTest::qWaitFor([] { return QAccessible::isActive(); }),
             "Qt's accessibility did not come on: no accessibility bus?");
    boxes_ = new ModalBoxWatcher;
  }
  void cleanupTestCase() { delete boxes_; }

  void init() {
    form_ = std::make_unique<bmi::ui::MainWindow>();
    form_->show();
    // No window manager hands it the keyboard here.
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    QTest::keyClicks(height(), QStringLiteral("175"));
    tabTo(weight());
    QTest::keyClicks(weight(), QStringLiteral("70"));
    boxes_->take();
    seen.clear();
  }
  void cleanup() {
    form_.reset();
    QVERIFY(boxes_->take().isEmpty());
  }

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
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // From the window, through Qt's own announcement.
    for (const Seen& s : seen) {
      if (!s.said.isEmpty()) QCOMPARE(s.object.data(), form_.get());
    }
#endif
  }

  // Runs that end in a message box, an error report or no result at all
  // say nothing; the box is what is said.
  void nothingSaidWithoutAResult_data() {
    QTest::addColumn<QString>("weightText");
    QTest::addColumn<QString>("heightText");
    QTest::addColumn<int>("boxes");
    QTest::newRow("weight missing") << "" << "175" << 1;
    QTest::newRow("height missing") << "70" << "" << 1;
    QTest::newRow("weight zero") << "0" << "175" << 0;
    QTest::newRow("overflow") << "1e300" << "1e-10" << 1;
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

  // Tab into a filled entry: Qt selects its text before it tells of the
  // focus, and drops the selection on the way out. Assistive technology is
  // told of the focus first and hears nothing of either selection.
  void tabIntoAnEntryTellsTheFocusFirst() {
    tabTo(FindChild<QWidget>(form_, "RadioGenderMale"));
    tabTo(calculate());
    tabTo(FindChild<QWidget>(form_, "Ecm"));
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
    QVERIFY2(std::none_of(seen.begin(), seen.end(),
                          [this](const Seen& s) {
                            return s.object == height() && IsSelectionNews(s.type);
                          }),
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
  QAccessible::installUpdateHandler(&Record);
  TestApplication app(argc, argv);
  AccessibilityEventsTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "accessibility_events_test.moc"
