// What pasting puts into the height and weight fields, by every way of
// pasting a person has: Ctrl+V, Shift+Insert and the field's menu, opened by
// the mouse or by Shift+F10.
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QtTest>

#include "test_application.h"
#include "window_fixture.h"

// Each data row fills the clipboard, prepares the height field, pastes in one of four ways and
// compares the whole text of the field. A separate test carries a pasted line through a
// calculation.
class PasteFilterTest : public QObject, WindowFixture {
  Q_OBJECT

 private slots:
  void init() { showWindow(); }
  void cleanup() { closeWindow(); }

  // A pasted line keeps what comes before its first line break, whichever
  // way it is pasted; everything else about pasting stays unfiltered.
  void pastedTextKeepsItsFirstLine_data() {
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("initial");
    // Start and length give the selection that the paste replaces; with length 0 the start is just
    // the cursor position.
    QTest::addColumn<int>("selectionStart");
    QTest::addColumn<int>("selectionLength");
    QTest::addColumn<QString>("expected");
    // clang-format off
    QTest::newRow("ctrl+v, LF") << "ctrl+v" << "175\n" << "1" << 0 << 1 << "175";
    QTest::newRow("ctrl+v, CRLF") << "ctrl+v" << "175\r\n" << "1" << 0 << 1 << "175";
    QTest::newRow("ctrl+v, CR") << "ctrl+v" << "175\r" << "1" << 0 << 1 << "175";
    // The x at index 1 is replaced by 7, the text before the first break, which gives 1734; 8 and
    // 9 are dropped.
    QTest::newRow("ctrl+v, second line dropped") << "ctrl+v" << "7\r\n8\n9" << "1x34" << 1 << 1 << "1734";
    // Nothing stands before the break, yet the paste still replaces the selected 82, so the field
    // ends up empty.
    QTest::newRow("ctrl+v, only a line break") << "ctrl+v" << "\n70" << "82" << 0 << 2 << "";
    QTest::newRow("ctrl+v, one line unfiltered") << "ctrl+v" << " 1e9 ab\t" << "1" << 0 << 1 << " 1e9 ab\t";
    QTest::newRow("shift+insert, LF") << "shift+insert" << "175\n" << "" << 0 << 0 << "175";
    // Nothing is selected, so 5 goes in after the second character and 1234 becomes 12534.
    QTest::newRow("shift+insert, CRLF into the middle") << "shift+insert" << "5\r\n6" << "1234" << 2 << 0 << "12534";
    QTest::newRow("menu, LF") << "menu" << "175\n" << "" << 0 << 0 << "175";
    QTest::newRow("menu, CRLF over a selection") << "menu" << "70\r\n" << "82.5" << 0 << 4 << "70";
    QTest::newRow("menu by shift+f10, LF") << "shift+f10" << "180\n95" << "" << 0 << 0 << "180";
    QTest::newRow("menu by shift+f10, CRLF over a selection") << "shift+f10" << "70\r\n" << "82.5" << 0 << 4 << "70";
    // clang-format on
  }

  void pastedTextKeepsItsFirstLine() {
    QFETCH(QString, way);
    QFETCH(QString, clipboard);
    QFETCH(QString, initial);
    QFETCH(int, selectionStart);
    QFETCH(int, selectionLength);
    QFETCH(QString, expected);
    QApplication::clipboard()->setText(clipboard);
    QLineEdit* field =
        prepareField(QStringLiteral("heightEntry"), initial, selectionStart, selectionLength);
    if (way == QLatin1String("ctrl+v")) {
      QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    } else if (way == QLatin1String("shift+insert")) {
      QTest::keyClick(field, Qt::Key_Insert, Qt::ShiftModifier);
    } else if (way == QLatin1String("shift+f10")) {
      // The field's own context menu from the keyboard, Paste chosen by its
      // key.
      QTest::keyClick(field, Qt::Key_F10, Qt::ShiftModifier);
      QMenu* menu = openMenuOf(field);
      QVERIFY(menu != nullptr);
      // P is the mnemonic of Paste. The wait that follows lets the menu close before the text is
      // compared.
      QTest::keyClick(menu, Qt::Key_P);
      QVERIFY(QTest::qWaitFor([field] { return openMenuOf(field) == nullptr; }));
    } else {
      // The field's own context menu, its Paste entry chosen.
      QContextMenuEvent event(QContextMenuEvent::Mouse, field->rect().center(),
                              field->mapToGlobal(field->rect().center()));
      // sendEvent delivers the event before it returns, so the menu is looked up at once, without
      // a wait.
      QCoreApplication::sendEvent(field, &event);
      QWidget* menu = QApplication::activePopupWidget();
      QVERIFY(menu != nullptr);
      QAction* paste = nullptr;
      for (QAction* action : menu->actions()) {
        // The label is looked up through Qt's own translation, so the match does not depend on the
        // language. Only its start is compared because Qt may append the shortcut to it.
        if (action->text().startsWith(QCoreApplication::translate("QLineEdit", "&Paste"))) {
          paste = action;
        }
      }
      // trigger() does nothing on a disabled action, so a disabled Paste is caught here rather
      // than as a wrong text further down.
      QVERIFY(paste != nullptr && paste->isEnabled());
      paste->trigger();
      // Triggering the action from code does not close the menu as a click on it would.
      menu->close();
    }
    QCOMPARE(field->text(), expected);
  }

  void pastedLineCalculates() {
    weight()->setText(QStringLiteral("70"));
    QApplication::clipboard()->setText(QStringLiteral("175\r\n"));
    height()->setFocus();
    QTest::keyClick(height(), Qt::Key_Insert, Qt::ShiftModifier);
    clickCalculate();
    // No box means that the pasted 175 was accepted as a number; the result is then 70 / 1.75².
    QVERIFY(boxes_->take().isEmpty());
    QCOMPARE(bmiLabel()->text(), QStringLiteral("22.8571428571429"));
  }
};

int main(int argc, char** argv) {
  TestApplication app(argc, argv);
  PasteFilterTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "paste_filter_test.moc"
