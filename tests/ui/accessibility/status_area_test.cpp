// Before Qt 6.8, which has no announcement call on Linux, results are
// said through a status area of the window's own: read here from the
// objects themselves, as what the bridge is handed needs an accessibility
// bus (announcement_test.cpp).
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QPointer>
#include <QRadioButton>
#include <QtTest>
#include <functional>

#include "accessible_of.h"
#include "test_application.h"
#include "window_fixture.h"

namespace {

const QString kResult =
    QStringLiteral("Your Body Mass Index: 22.8571428571429. Weight Status: Normal.");

// The roles above `iface`, up to the window.
QList<QAccessible::Role> AncestorRoles(QAccessibleInterface* iface) {
  QList<QAccessible::Role> roles;
  for (QAccessibleInterface* p = iface->parent(); p != nullptr; p = p->parent()) {
    roles << p->role();
    if (p->role() == QAccessible::Window) break;
  }
  return roles;
}

}  // namespace

class StatusAreaTest : public QObject, WindowFixture {
  Q_OBJECT

 private:
  // Qt's accessibility events reach no bridge on the offscreen platform, so
  // what a screen reader is shown is read from the objects themselves: the
  // notifications the window holds. Each announcement is a new one; it
  // becomes showing once, which is when a screen reader says it.
  QList<QAccessibleInterface*> notifications() const {
    QList<QAccessibleInterface*> found;
    for (QObject* object : form_->findChildren<QObject*>()) {
      QAccessibleInterface* iface = of(object);
      if (iface != nullptr && iface->role() == QAccessible::Notification) found << iface;
    }
    return found;
  }
  // The one notification there is, checked as a screen reader reads it.
  QObject* announced(const QString& text) const {
    const QList<QAccessibleInterface*> found = notifications();
    if (found.size() != 1) {
      qWarning("%d notifications", static_cast<int>(found.size()));
      return nullptr;
    }
    QAccessibleInterface* note = found.front();
    if (note->text(QAccessible::Name) != text) {
      qWarning("said: %s", qPrintable(note->text(QAccessible::Name)));
      return nullptr;
    }
    // In a status bar, Orca says it without its role name.
    if (AncestorRoles(note) != QList{QAccessible::StatusBar, QAccessible::Window}) return nullptr;
    if (note->state().invisible) return nullptr;
    return note->object();
  }

 private slots:
  void init() { showWindow(); }
  void cleanup() { closeWindow(); }

  // Before Qt 6.8 the program says results through a status area of its
  // own; what the bridge is handed is in announcement_test.cpp.
  // Each way of pressing Calculate that shows a result announces it,
  // with its captions, from a status area; the focus stays, no widget
  // appears, and the same result asked for again is said again.
  void eachResultIsAnnounced() {
    typeEntries(QStringLiteral("70"), QStringLiteral("175"));
    QVERIFY(notifications().isEmpty());
    const QList<QWidget*> widgetsBefore = form_->findChildren<QWidget*>();
    // The one said before, known by what it was while it was there: a
    // pointer to it is null once it has gone. To a screen reader an object
    // is its interface's id, which the AT-SPI bridge makes its path on the
    // bus from; and a new one made only after the old one has gone may be
    // put where that one was, and may be given its id by a Qt that hands
    // out a freed id again.
    QPointer<QObject> before;
    quintptr beforeAddress = 0;
    QAccessible::Id beforeId = 0;
    const auto isNew = [&](QObject* now) {
      const auto address = reinterpret_cast<quintptr>(now);
      const QAccessible::Id id = QAccessible::uniqueId(of(now));
      // A new one, so said again; the one before is gone, so none piles up.
      const bool isNew = before.isNull() && address != beforeAddress && id != beforeId;
      before = now;
      beforeAddress = address;
      beforeId = id;
      return isNew;
    };
    const std::pair<const char*, std::function<void()>> presses[] = {
        {"Space", [this] { QTest::keyClick(calculate(), Qt::Key_Space); }},
        {"Enter", [this] { QTest::keyClick(calculate(), Qt::Key_Return); }},
        {"keypad Enter",
         [this] { QTest::keyClick(calculate(), Qt::Key_Enter, Qt::KeypadModifier); }},
        {"click", [this] { QTest::mouseClick(calculate(), Qt::LeftButton); }},
    };
    for (const auto& [how, press] : presses) {
      press();
      QObject* now = announced(kResult);
      QVERIFY2(now != nullptr, how);
      QVERIFY2(isNew(now), how);
      QCOMPARE(QApplication::focusWidget(), calculate());
      QCOMPARE(form_->findChildren<QWidget*>(), widgetsBefore);
    }

    // A new result is said as calculated, whole, however little of it the
    // label has room for.
    FindChild<QRadioButton>(form_, "femaleButton")->setChecked(true);
    weight()->setText(QStringLiteral("85"));
    height()->setText(QStringLiteral("180"));
    QTest::keyClick(calculate(), Qt::Key_Space);
    QObject* changed = announced(
        QStringLiteral("Your Body Mass Index: 26.2345679012346. Weight Status: Overweight."));
    QVERIFY(changed != nullptr);
    QVERIFY(isNew(changed));
  }

  // Review walks the window by its children and never meets an
  // announcement, so nothing said before is said again there.
  void announcementsStayOutOfTheWindowTree() {
    typeEntries(QStringLiteral("70"), QStringLiteral("175"));
    QTest::keyClick(calculate(), Qt::Key_Space);
    QVERIFY(announced(kResult) != nullptr);
    QList<QAccessible::Role> roles;
    CollectRoles(of(form_.get()), roles);
    QVERIFY(roles.contains(QAccessible::EditableText));
    QVERIFY(!roles.contains(QAccessible::Notification));
    QVERIFY(!roles.contains(QAccessible::StatusBar));
  }

  // Runs that end in a message box, an error report or no result at all
  // announce nothing new; the box is what is said.
  void noAnnouncementWithoutAResult_data() {
    QTest::addColumn<QString>("weightText");
    QTest::addColumn<QString>("heightText");
    QTest::addColumn<QString>("box");
    QTest::newRow("weight missing") << ""
                                    << "175"
                                    << "Please, enter weight.";
    QTest::newRow("height missing") << "70"
                                    << ""
                                    << "Please, enter height.";
    QTest::newRow("weight zero") << "0"
                                 << "175"
                                 << "";
    QTest::newRow("overflow") << "1e300"
                              << "1e-10"
                              << "Floating point overflow.";
  }

  void noAnnouncementWithoutAResult() {
    QFETCH(QString, weightText);
    QFETCH(QString, heightText);
    QFETCH(QString, box);
    typeEntries(QStringLiteral("70"), QStringLiteral("175"));
    QTest::keyClick(calculate(), Qt::Key_Space);
    QObject* first = announced(kResult);
    QVERIFY(first != nullptr);
    // Pasting is how an exponent gets in.
    for (auto [field, text] : {std::pair{weight(), weightText}, std::pair{height(), heightText}}) {
      QApplication::clipboard()->setText(text);
      field->selectAll();
      if (text.isEmpty()) {
        field->del();
      } else {
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
      }
      QCOMPARE(field->text(), text);
    }
    QTest::keyClick(calculate(), Qt::Key_Space);
    const QList<SeenBox> seen = boxes_->take();
    QCOMPARE(seen.size(), box.isEmpty() ? 0 : 1);
    if (!box.isEmpty()) QCOMPARE(seen.front().text, box);
    QCOMPARE(announced(kResult), first);
  }
};

int main(int argc, char** argv) {
  TestApplication app(argc, argv);
  StatusAreaTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "status_area_test.moc"
