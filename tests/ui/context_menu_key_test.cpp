// Which keys open an entry's context menu from the keyboard, and where.
#include <QMenu>
#include <QtTest>

#include "test_application.h"
#include "window_fixture.h"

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
};

int main(int argc, char** argv) {
  TestApplication app(argc, argv);
  ContextMenuKeyTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "context_menu_key_test.moc"
