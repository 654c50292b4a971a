// What the window hands the accessibility bridge, recorded where the bridge
// would get it: behind the program's own update handler. Qt hands events on
// only while assistive technology listens, so these tests run on X11 with
// an accessibility bus (a desktop session with one, tests/session/); on Qt's
// offscreen platform accessibility never comes on.
#ifndef BMI_TESTS_RECORDED_EVENTS_H
#define BMI_TESTS_RECORDED_EVENTS_H

#include <QAccessible>
#include <QApplication>
#include <QMetaEnum>
#include <QPointer>
#include <QStringList>
#include <QTest>

#include "expected_by_qt_version.h"
#include "window_fixture.h"

struct Seen {
  QAccessible::Event type;
  QPointer<QObject> object;
  QString said;  // what it has a screen reader say of a result
  // For an object shown and for what is said: its interface's id, which
  // the AT-SPI bridge makes the object's path on the bus from, as the
  // bridge would take it on this event.
  QAccessible::Id id = 0;
};
inline QList<Seen> seen;

inline void Record(QAccessibleEvent* event) {
  Seen s{event->type(), event->object(), expected::SaidBy(event)};
  if (s.type == QAccessible::ObjectShow || !s.said.isEmpty()) {
    if (QAccessibleInterface* iface = event->accessibleInterface()) {
      s.id = QAccessible::uniqueId(iface);
    }
  }
  seen.append(s);
}

// Called before the application object, so that the program's own handler,
// installed with it, passes on to the recorder what it lets through.
inline void RecordAccessibilityEvents() {
  QAccessible::installUpdateHandler(&Record);
}

// Qt turns its bridge on once it has found the accessibility bus.
inline bool AccessibilityIsOn() {
  return QTest::qWaitFor([] { return QAccessible::isActive(); });
}

inline bool IsSelectionNews(QAccessible::Event type) {
  return type == QAccessible::TextSelectionChanged || type == QAccessible::TextCaretMoved;
}

inline QString Describe(const QList<Seen>& events) {
  QStringList lines;
  for (const Seen& s : events) {
    lines << QStringLiteral("%1 on %2")
                 .arg(QString::fromLatin1(
                          QMetaEnum::fromType<QAccessible::Event>().valueToKey(s.type)),
                      s.object ? s.object->objectName() : QStringLiteral("(gone)"));
  }
  return lines.join(QStringLiteral("; "));
}

// The window as these tests start it: shown and active with no window
// manager, "175" typed into Height and "70" into Weight, which has the
// focus; nothing recorded yet.
class RecordingFixture : protected WindowFixture {
 protected:
  void showFilledWindow() {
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
};

#endif  // BMI_TESTS_RECORDED_EVENTS_H
