// Which keys open an entry's context menu from the keyboard, and where.
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QtTest>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "test_application.h"
#include "window_fixture.h"

// Holds every key back until told to hand them on, as Qt's accessibility
// bridge, an application event filter, does while a screen reader hears it
// and decides whether the key is its own.
class KeyHolder : public QObject {
 public:
  KeyHolder() { qApp->installEventFilter(this); }
  ~KeyHolder() override { qApp->removeEventFilter(this); }

  bool holds(int key) const {
    return std::any_of(held_.begin(), held_.end(), [key](const auto& held) {
      return held.second->type() == QEvent::KeyPress && held.second->key() == key;
    });
  }

  void handOn() {
    handingOn_ = true;
    for (auto& [target, key] : std::exchange(held_, {})) {
      if (target) QCoreApplication::sendEvent(target, key.get());
    }
    handingOn_ = false;
  }

 protected:
  bool eventFilter(QObject* target, QEvent* event) override {
    if (handingOn_ || (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)) {
      return false;
    }
    held_.push_back({target, std::unique_ptr<QKeyEvent>(static_cast<QKeyEvent*>(event)->clone())});
    return true;
  }

 private:
  std::vector<std::pair<QPointer<QObject>, std::unique_ptr<QKeyEvent>>> held_;
  bool handingOn_ = false;
};

class ContextMenuKeyTest : public QObject, WindowFixture {
  Q_OBJECT

 private slots:
  void init() { showWindow(); }
  void cleanup() { closeWindow(); }

  // Shift+F10 alone opens the menu, on either entry; the other
  // combinations of F10 reach the entry as before.
  void shiftF10OpensTheMenu_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("opens");
    const int shift = Qt::ShiftModifier;
    QTest::newRow("shift+f10 in height") << "heightEntry" << shift << true;
    QTest::newRow("shift+f10 in weight") << "weightEntry" << shift << true;
    QTest::newRow("f10") << "heightEntry" << int(Qt::NoModifier) << false;
    QTest::newRow("ctrl+shift+f10") << "heightEntry" << int(shift | Qt::ControlModifier) << false;
    QTest::newRow("alt+shift+f10") << "weightEntry" << int(shift | Qt::AltModifier) << false;
  }

  void shiftF10OpensTheMenu() {
    QFETCH(QString, field);
    QFETCH(int, modifiers);
    QFETCH(bool, opens);
    QLineEdit* entry = prepareField(field, QStringLiteral("175"), 1, 0);
    QTest::keyClick(entry, Qt::Key_F10, Qt::KeyboardModifiers(modifiers));
    QMenu* menu = openMenuOf(entry);
    QCOMPARE(menu != nullptr, opens);
    if (menu == nullptr) return;
    // Where Qt opens it for the Menu key: at the caret, not under the mouse.
    const QPoint caret = entry->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
    QCOMPARE(menu->pos(), entry->mapToGlobal(caret));
    // Escape closes it and gives the entry back its keyboard.
    QTest::keyClick(menu, Qt::Key_Escape);
    QVERIFY(QTest::qWaitFor([entry] { return openMenuOf(entry) == nullptr; }));
    QVERIFY(entry->hasFocus());
  }

  // With keys held back for a screen reader, Shift+F10 opens the menu at
  // once, as the Menu key's own menu does: on Wayland a menu opened once
  // the key is up is refused. The keys, sent to the window as the platform
  // sends them, still reach the screen reader's hold, and handed on they
  // leave the menu open.
  void shiftF10OpensTheMenuBeforeKeysHeldBack() {
    QLineEdit* entry = prepareField(QStringLiteral("weightEntry"), QStringLiteral("70"), 2, 0);
    QWindow* window = entry->window()->windowHandle();
    KeyHolder holder;
    QTest::keyClick(window, Qt::Key_F10, Qt::ShiftModifier);
    QMenu* menu = openMenuOf(entry);
    QVERIFY2(menu != nullptr, "no menu until the held keys were handed on");
    QVERIFY2(holder.holds(Qt::Key_F10), "a screen reader never heard Shift+F10");
    holder.handOn();
    QCOMPARE(openMenuOf(entry), menu);
    QCOMPARE(entry->text(), QStringLiteral("70"));
    QCOMPARE(entry->cursorPosition(), 2);
    // Other keys are still held back, as before.
    QTest::keyClick(window, Qt::Key_Escape);
    QCOMPARE(openMenuOf(entry), menu);
    holder.handOn();
    QVERIFY(QTest::qWaitFor([entry] { return openMenuOf(entry) == nullptr; }));
    QVERIFY(entry->hasFocus());
  }
};

int main(int argc, char** argv) {
  TestApplication app(argc, argv);
  ContextMenuKeyTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "context_menu_key_test.moc"
