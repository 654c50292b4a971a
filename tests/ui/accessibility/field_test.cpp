// An entry as assistive technology reads and edits it: its text as one
// run of attributes, where each character shows, and edits that go in as
// pastes do.
#include <QAccessible>
#include <QAccessibleTextInterface>
#include <QLineEdit>
#include <QtTest>

#include "accessible_of.h"
#include "test_application.h"
#include "window_fixture.h"

class FieldTest : public QObject, WindowFixture {
  Q_OBJECT

 private slots:
  void init() { showWindow(); }
  void cleanup() { closeWindow(); }

  // Orca splits what it says at the attribute runs it is told: each field
  // is one run, from anywhere in it, so that "175" selected is said whole.
  void fieldTextIsOneRun_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::newRow("height") << "heightEntry"
                            << "Height:"
                            << "175";
    QTest::newRow("weight") << "weightEntry"
                            << "Weight:"
                            << "70";
    QTest::newRow("decimal") << "heightEntry"
                             << "Height:"
                             << "1.75";
    QTest::newRow("empty") << "weightEntry"
                           << "Weight:"
                           << "";
  }

  void fieldTextIsOneRun() {
    QFETCH(QString, field);
    QFETCH(QString, name);
    QFETCH(QString, text);
    auto* edit = FindChild<QLineEdit>(form_, field.toLatin1().constData());
    edit->setText(text);
    edit->selectAll();
    QAccessibleTextInterface* t = textOf(edit);
    QVERIFY(t != nullptr);
    const int n = static_cast<int>(text.size());
    for (int offset = 0; offset <= n; ++offset) {
      int start = -1;
      int end = -1;
      t->attributes(offset, &start, &end);
      QCOMPARE(start, 0);
      QCOMPARE(end, n);
    }
    QCOMPARE(t->characterCount(), n);
    QCOMPARE(t->text(0, n), text);
    int start = -1;
    int end = -1;
    t->selection(0, &start, &end);
    QCOMPARE(t->selectionCount(), n > 0 ? 1 : 0);
    if (n > 0) QCOMPARE(std::pair(start, end), std::pair(0, n));
    // Still the entry it was: its role, its name from its label, its value.
    QAccessibleInterface* iface = of(edit);
    QCOMPARE(iface->role(), QAccessible::EditableText);
    QCOMPARE(iface->text(QAccessible::Name), name);
    QCOMPARE(iface->text(QAccessible::Value), text);
    QVERIFY(iface->state().editable);
    QVERIFY(iface->state().focusable);
    QVERIFY(iface->editableTextInterface() != nullptr);
  }

  // Where each character is on screen, wherever the caret stands and
  // however far a long entry is scrolled: a point inside a character's
  // rectangle leads back to it.
  void fieldCharactersAreWhereTheyShow_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::newRow("caret at end") << "175" << 3;
    QTest::newRow("caret at start") << "175" << 0;
    QTest::newRow("caret inside") << "1.75" << 2;
    QTest::newRow("scrolled to its end") << QString(60, u'7') << 60;
  }

  void fieldCharactersAreWhereTheyShow() {
    QFETCH(QString, text);
    QFETCH(int, caret);
    height()->setFocus();
    height()->setText(text);
    height()->setCursorPosition(caret);
    // The field scrolls its text as it paints.
    height()->repaint();
    QAccessibleTextInterface* t = textOf(height());
    const QRect field(height()->mapToGlobal(QPoint(0, 0)), height()->size());
    QRect previous;
    int checked = 0;
    for (int i = 0; i < text.size(); ++i) {
      const QRect r = t->characterRect(i);
      QVERIFY2(r.isValid(), qPrintable(QString::number(i)));
      if (i > 0) QVERIFY(r.left() >= previous.right() - 1 && r.left() > previous.left());
      previous = r;
      if (!field.contains(r)) continue;  // scrolled out of sight
      ++checked;
      const QPoint inside(r.left() + r.width() / 4, r.center().y());
      QCOMPARE(t->offsetAtPoint(inside), i);
    }
    QVERIFY(checked >= 3);
    QVERIFY(t->characterRect(static_cast<int>(text.size())).isNull());
  }

  // Assistive technology edits a field as a paste does: the field's rule
  // keeps the first line of what comes in, and the caret stands behind it.
  // An edit the field cannot take (outside its text, or read-only) leaves
  // text, caret and selection as they were: Qt's edit calls return nothing,
  // so that is all a client has to go by.
  void fieldEditsGoInAsPastes_data() {
    QTest::addColumn<QString>("edit");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("caret");
    // The field holds "175", caret after the 1, nothing selected.
    QTest::newRow("set, first line") << "set" << 0 << 0 << "180\n90" << false << "180" << 3;
    QTest::newRow("set, CR LF") << "set" << 0 << 0 << "180\r\n" << false << "180" << 3;
    QTest::newRow("insert, first line") << "insert" << 1 << 1 << "5\n6" << false << "1575" << 2;
    QTest::newRow("insert at the end") << "insert" << 3 << 3 << ".5" << false << "175.5" << 5;
    QTest::newRow("replace, first line") << "replace" << 0 << 2 << "18\n9" << false << "185" << 2;
    QTest::newRow("delete") << "delete" << 1 << 2 << "" << false << "15" << 1;
    QTest::newRow("insert past the end") << "insert" << 5 << 5 << "0" << false << "175" << 1;
    QTest::newRow("insert before the start") << "insert" << -1 << -1 << "9" << false << "175" << 1;
    QTest::newRow("replace past the end") << "replace" << 1 << 9 << "0" << false << "175" << 1;
    QTest::newRow("delete backwards") << "delete" << 2 << 1 << "" << false << "175" << 1;
    QTest::newRow("set, read-only") << "set" << 0 << 0 << "180" << true << "175" << 1;
    QTest::newRow("insert, read-only") << "insert" << 0 << 0 << "2" << true << "175" << 1;
  }

  void fieldEditsGoInAsPastes() {
    QFETCH(QString, edit);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(QString, text);
    QFETCH(bool, readOnly);
    QFETCH(QString, expected);
    QFETCH(int, caret);
    height()->setText(QStringLiteral("175"));
    height()->setCursorPosition(1);
    height()->setReadOnly(readOnly);
    QAccessibleInterface* iface = of(height());
    QAccessibleEditableTextInterface* editable = iface->editableTextInterface();
    QVERIFY(editable != nullptr);
    if (edit == u"set") {
      iface->setText(QAccessible::Value, text);
    } else if (edit == u"insert") {
      editable->insertText(start, text);
    } else if (edit == u"delete") {
      editable->deleteText(start, end);
    } else {
      editable->replaceText(start, end, text);
    }
    QCOMPARE(height()->text(), expected);
    QCOMPARE(iface->text(QAccessible::Value), expected);
    QCOMPARE(height()->cursorPosition(), caret);
    QVERIFY(!height()->hasSelectedText());
  }
};

int main(int argc, char** argv) {
  TestApplication app(argc, argv);
  FieldTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "field_test.moc"
