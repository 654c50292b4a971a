// What typing puts into the height and weight fields: the rule's pure
// functions as tables of cases, then real key presses and input-method text
// on the window's fields.
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QtTest>
#include <optional>

#include "key_filter.h"
#include "test_application.h"
#include "window_fixture.h"

class KeyFilterTest : public QObject, WindowFixture {
  Q_OBJECT

 private slots:
  void init() { showWindow(); }
  void cleanup() { closeWindow(); }

  void typedCharacter_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");  // -1: no character at all
    const int none = Qt::NoModifier;
    const int ctrl = Qt::ControlModifier;
    // clang-format off
    QTest::newRow("digit") << int(Qt::Key_5) << none << "5" << int('5');
    QTest::newRow("keypad digit") << int(Qt::Key_7) << int(Qt::KeypadModifier) << "7" << int('7');
    QTest::newRow("backspace") << int(Qt::Key_Backspace) << none << "\b" << 8;
    QTest::newRow("return") << int(Qt::Key_Return) << none << "\r" << 13;
    QTest::newRow("keypad enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << "\r" << 13;
    QTest::newRow("escape") << int(Qt::Key_Escape) << none << "\x1b" << 27;
    QTest::newRow("ctrl+a") << int(Qt::Key_A) << ctrl << "" << 1;
    QTest::newRow("ctrl+c") << int(Qt::Key_C) << ctrl << "\x03" << 3;
    QTest::newRow("ctrl+v") << int(Qt::Key_V) << ctrl << "" << 22;
    QTest::newRow("ctrl+x") << int(Qt::Key_X) << ctrl << "" << 24;
    QTest::newRow("ctrl+z") << int(Qt::Key_Z) << ctrl << "" << 26;
    QTest::newRow("ctrl+shift+v") << int(Qt::Key_V) << int(Qt::ControlModifier | Qt::ShiftModifier) << "" << 22;
    QTest::newRow("capital letter") << int(Qt::Key_E) << int(Qt::ShiftModifier) << "E" << int('E');
    QTest::newRow("non-ASCII") << int(Qt::Key_Udiaeresis) << none << QString(QChar(0xfc)) << int(static_cast<unsigned char>(bmi::ui::kNonAsciiCharacter));
    QTest::newRow("tab") << int(Qt::Key_Tab) << none << "\t" << -1;
    QTest::newRow("backtab") << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << "" << -1;
    QTest::newRow("left") << int(Qt::Key_Left) << none << "" << -1;
    QTest::newRow("home") << int(Qt::Key_Home) << none << "" << -1;
    QTest::newRow("end") << int(Qt::Key_End) << none << "" << -1;
    QTest::newRow("delete") << int(Qt::Key_Delete) << none << "\x7f" << -1;
    QTest::newRow("shift+insert") << int(Qt::Key_Insert) << int(Qt::ShiftModifier) << "" << -1;
    QTest::newRow("f1") << int(Qt::Key_F1) << none << "" << -1;
    QTest::newRow("alt+digit") << int(Qt::Key_5) << int(Qt::AltModifier) << "5" << -1;
    QTest::newRow("ctrl+digit") << int(Qt::Key_5) << ctrl << "5" << -1;
    // clang-format on
  }

  void typedCharacter() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, text);
    QFETCH(int, expected);
    const QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), text);
    const std::optional<char> typed = bmi::ui::TypedCharacter(event);
    if (expected < 0) {
      QVERIFY(!typed.has_value());
    } else {
      QVERIFY(typed.has_value());
      QCOMPARE(int(static_cast<unsigned char>(*typed)), expected);
    }
  }

  // Whether a key press carries text a field would insert, whatever the
  // typing rule makes of it: the filter swallows such a press when the rule
  // sees no character in it. X11 sends Delete with the text "\x7f".
  void carriesText_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("carries");
    const int none = Qt::NoModifier;
    // clang-format off
    QTest::newRow("digit") << int(Qt::Key_5) << none << "5" << true;
    QTest::newRow("non-ASCII") << int(Qt::Key_Eacute) << none << QString(QChar(0xe9)) << true;
    QTest::newRow("alt+letter") << int(Qt::Key_A) << int(Qt::AltModifier) << "a" << true;
    QTest::newRow("meta+digit") << int(Qt::Key_9) << int(Qt::MetaModifier) << "9" << true;
    QTest::newRow("tab") << int(Qt::Key_Tab) << none << "\t" << false;
    QTest::newRow("delete, as X11 sends it") << int(Qt::Key_Delete) << none << "\x7f" << false;
    QTest::newRow("backspace") << int(Qt::Key_Backspace) << none << "\b" << false;
    QTest::newRow("escape") << int(Qt::Key_Escape) << none << "\x1b" << false;
    QTest::newRow("ctrl+c") << int(Qt::Key_C) << int(Qt::ControlModifier) << "\x03" << false;
    QTest::newRow("arrow, no text") << int(Qt::Key_Left) << none << "" << false;
    // clang-format on
  }

  void carriesText() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, text);
    QFETCH(bool, carries);
    const QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), text);
    QCOMPARE(bmi::ui::CarriesText(event), carries);
  }

  void characterCount_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("count");
    const QChar high(char16_t(0xD83D));
    const QChar low(char16_t(0xDE00));
    QTest::newRow("ascii") << QStringLiteral("175.5") << 5;
    QTest::newRow("pair") << QString(high) + low + QStringLiteral("70") << 3;
    QTest::newRow("lone high") << QString(high) + QStringLiteral("70") << 3;
    QTest::newRow("lone low") << QString(low) + QStringLiteral("70") << 3;
    QTest::newRow("split pair") << QString(high) + QStringLiteral("1") + low << 3;
    QTest::newRow("reversed pair") << QString(low) + high << 2;
    QTest::newRow("empty") << QString() << 0;
  }

  void characterCount() {
    QFETCH(QString, text);
    QFETCH(int, count);
    QCOMPARE(bmi::ui::CharacterCount(text), qsizetype(count));
  }

  void keyFilter_data() {
    QTest::addColumn<QString>("fieldName");
    QTest::addColumn<QString>("initial");
    QTest::addColumn<int>("selectionStart");
    QTest::addColumn<int>("selectionLength");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("keyText");
    QTest::addColumn<QString>("expected");
    const int none = Qt::NoModifier;
    const int ctrl = Qt::ControlModifier;
    const int alt = Qt::AltModifier;
    const int meta = Qt::MetaModifier;
    const int altGr = Qt::GroupSwitchModifier;
    // clang-format off
    QTest::newRow("fifth character accepted") << "heightEntry" << "1234" << 4 << 0 << int(Qt::Key_5) << none << "5" << "12345";
    QTest::newRow("sixth character refused") << "heightEntry" << "12345" << 5 << 0 << int(Qt::Key_6) << none << "6" << "12345";
    // The limit counts characters, not UTF-16 units: an emoji is one
    // character, two units (pasted, the caret after all five units).
    QTest::newRow("fifth character after an emoji accepted") << "heightEntry" << QStringLiteral("\U0001F600123") << 5 << 0 << int(Qt::Key_4) << none << "4" << QStringLiteral("\U0001F6001234");
    QTest::newRow("sixth character after an emoji refused") << "heightEntry" << QStringLiteral("\U0001F6001234") << 6 << 0 << int(Qt::Key_5) << none << "5" << QStringLiteral("\U0001F6001234");
    QTest::newRow("limit counts the whole text") << "weightEntry" << "12345" << 0 << 0 << int(Qt::Key_1) << none << "1" << "12345";
    QTest::newRow("backspace at the limit") << "heightEntry" << "12345" << 5 << 0 << int(Qt::Key_Backspace) << none << "" << "1234";
    QTest::newRow("selection typed over") << "weightEntry" << "12345" << 0 << 5 << int(Qt::Key_7) << none << "7" << "7";
    QTest::newRow("letter over a selection") << "weightEntry" << "123" << 1 << 1 << int(Qt::Key_A) << none << "a" << "1a3";
    QTest::newRow("letter refused") << "weightEntry" << "12" << 2 << 0 << int(Qt::Key_A) << none << "a" << "12";
    QTest::newRow("minus refused") << "heightEntry" << "" << 0 << 0 << int(Qt::Key_Minus) << none << "-" << "";
    QTest::newRow("plus refused") << "heightEntry" << "" << 0 << 0 << int(Qt::Key_Plus) << none << "+" << "";
    QTest::newRow("space refused") << "heightEntry" << "" << 0 << 0 << int(Qt::Key_Space) << none << " " << "";
    QTest::newRow("exponent refused") << "heightEntry" << "1" << 1 << 0 << int(Qt::Key_E) << none << "e" << "1";
    QTest::newRow("comma accepted") << "heightEntry" << "1" << 1 << 0 << int(Qt::Key_Comma) << none << "," << "1,";
    QTest::newRow("point accepted") << "heightEntry" << "1" << 1 << 0 << int(Qt::Key_Period) << none << "." << "1.";
    QTest::newRow("second point passes the filter") << "heightEntry" << "1.2" << 3 << 0 << int(Qt::Key_Period) << none << "." << "1.2.";
    QTest::newRow("non-ASCII refused") << "weightEntry" << "7" << 1 << 0 << int(Qt::Key_Eacute) << none << QString(QChar(0xe9)) << "7";
    QTest::newRow("non-ASCII over a selection") << "weightEntry" << "7" << 0 << 1 << int(Qt::Key_Eacute) << none << QString(QChar(0xe9)) << QString(QChar(0xe9));
    QTest::newRow("paste refused without selection") << "weightEntry" << "7" << 1 << 0 << int(Qt::Key_V) << ctrl << "" << "7";
    QTest::newRow("paste over a selection") << "weightEntry" << "7" << 0 << 1 << int(Qt::Key_V) << ctrl << "" << "clip board 1e9";
    QTest::newRow("cut refused without selection") << "weightEntry" << "75" << 1 << 0 << int(Qt::Key_X) << ctrl << "" << "75";
    QTest::newRow("cut with a selection") << "weightEntry" << "75" << 1 << 1 << int(Qt::Key_X) << ctrl << "" << "7";
    QTest::newRow("escape refused") << "weightEntry" << "75" << 2 << 0 << int(Qt::Key_Escape) << none << "" << "75";
    QTest::newRow("arrow keys are not characters") << "heightEntry" << "12345" << 5 << 0 << int(Qt::Key_Left) << none << "" << "12345";
    QTest::newRow("delete is not a character") << "heightEntry" << "12345" << 0 << 0 << int(Qt::Key_Delete) << none << "" << "2345";
    QTest::newRow("delete with the text X11 gives it") << "heightEntry" << "12345" << 0 << 0 << int(Qt::Key_Delete) << none << "\x7f" << "2345";
    QTest::newRow("ctrl+backspace refused") << "heightEntry" << "175.5" << 5 << 0 << int(Qt::Key_Backspace) << ctrl << "" << "175.5";
    // Alt and Meta combinations are commands: they type nothing, whatever
    // text the keyboard gives them. Alt+E and Alt+R belong to the links.
    QTest::newRow("alt+letter") << "heightEntry" << "" << 0 << 0 << int(Qt::Key_A) << alt << "a" << "";
    QTest::newRow("alt+space") << "heightEntry" << "" << 0 << 0 << int(Qt::Key_Space) << alt << " " << "";
    QTest::newRow("alt+minus") << "heightEntry" << "" << 0 << 0 << int(Qt::Key_Minus) << alt << "-" << "";
    QTest::newRow("alt+plus") << "heightEntry" << "" << 0 << 0 << int(Qt::Key_Plus) << alt << "+" << "";
    QTest::newRow("alt+digit") << "weightEntry" << "12" << 2 << 0 << int(Qt::Key_6) << alt << "6" << "12";
    QTest::newRow("alt+digit on a full field") << "weightEntry" << "12345" << 5 << 0 << int(Qt::Key_6) << alt << "6" << "12345";
    QTest::newRow("alt+point on a full field") << "weightEntry" << "12345" << 5 << 0 << int(Qt::Key_Period) << alt << "." << "12345";
    QTest::newRow("alt+digit over a selection") << "weightEntry" << "12345" << 0 << 5 << int(Qt::Key_7) << alt << "7" << "12345";
    QTest::newRow("meta+letter") << "heightEntry" << "" << 0 << 0 << int(Qt::Key_X) << meta << "x" << "";
    QTest::newRow("meta+digit on a full field") << "heightEntry" << "12345" << 5 << 0 << int(Qt::Key_9) << meta << "9" << "12345";
    QTest::newRow("ctrl+alt+letter") << "heightEntry" << "1" << 1 << 0 << int(Qt::Key_A) << int(Qt::ControlModifier | Qt::AltModifier) << "a" << "1";
    // AltGr (the third level of the keyboard) types characters like any key.
    QTest::newRow("altgr at sign refused") << "heightEntry" << "1" << 1 << 0 << int(Qt::Key_At) << altGr << "@" << "1";
    QTest::newRow("altgr at sign over a selection") << "heightEntry" << "1" << 0 << 1 << int(Qt::Key_At) << altGr << "@" << "@";
    QTest::newRow("altgr superscript refused") << "heightEntry" << "1" << 1 << 0 << int(Qt::Key_twosuperior) << altGr << QString(QChar(0xb2)) << "1";
    // clang-format on
  }

  void keyFilter() {
    QFETCH(QString, fieldName);
    QFETCH(QString, initial);
    QFETCH(int, selectionStart);
    QFETCH(int, selectionLength);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, keyText);
    QFETCH(QString, expected);
    QApplication::clipboard()->setText(QStringLiteral("clip board 1e9"));
    // The other field's content must not matter.
    FindChild<QLineEdit>(form_,
                         fieldName == QLatin1String("heightEntry") ? "weightEntry" : "heightEntry")
        ->setText(QStringLiteral("1"));
    QLineEdit* field = prepareField(fieldName, initial, selectionStart, selectionLength);
    const auto mods = Qt::KeyboardModifiers(modifiers);
    QTest::sendKeyEvent(QTest::Press, field, Qt::Key(key), keyText, mods);
    QTest::sendKeyEvent(QTest::Release, field, Qt::Key(key), keyText, mods);
    QCOMPARE(field->text(), expected);
  }

  // Dead keys and compose sequences reach a field as committed input-method
  // text; each character is judged as if typed.
  void inputMethodTextGoesThroughTheFilter_data() {
    QTest::addColumn<QString>("initial");
    QTest::addColumn<int>("selectionLength");
    QTest::addColumn<QString>("commit");
    QTest::addColumn<QString>("expected");
    QTest::newRow("digits") << "1" << 0 << "75"
                            << "175";
    QTest::newRow("letters and signs refused") << "" << 0 << "a-5 e"
                                               << "5";
    QTest::newRow("stops at five") << "1234" << 0 << "56"
                                   << "12345";
    QTest::newRow("stops at five characters, an emoji one")
        << QStringLiteral("\U0001F600123") << 0 << "45" << QStringLiteral("\U0001F6001234");
    QTest::newRow("composed letter refused") << "7" << 0 << QStringLiteral("\u00ea") << "7";
    QTest::newRow("composed letter over a selection")
        << "7" << 1 << QStringLiteral("\u00ea") << QStringLiteral("\u00ea");
    QTest::newRow("surrogate pair over a selection")
        << "7" << 1 << QStringLiteral("\U0001F600") << QStringLiteral("\U0001F600");
  }

  void inputMethodTextGoesThroughTheFilter() {
    QFETCH(QString, initial);
    QFETCH(int, selectionLength);
    QFETCH(QString, commit);
    QFETCH(QString, expected);
    // The caret at the end, or the first selectionLength characters selected.
    const int start = selectionLength > 0 ? 0 : int(initial.size());
    QLineEdit* field = prepareField(QStringLiteral("heightEntry"), initial, start, selectionLength);
    QInputMethodEvent event;
    event.setCommitString(commit);
    QCoreApplication::sendEvent(field, &event);
    QCOMPARE(field->text(), expected);
  }

  // Shift+F10 is a command, the context menu's key, not a character: it
  // opens the entry's menu and types nothing, even over a selection, where
  // the rule lets any character through.
  void shiftF10OpensTheMenuAndTypesNothing_data() {
    QTest::addColumn<QString>("fieldName");
    QTest::addColumn<int>("selectionLength");
    QTest::newRow("height") << "heightEntry" << 0;
    QTest::newRow("weight") << "weightEntry" << 0;
    QTest::newRow("over a selection") << "heightEntry" << 3;
  }

  void shiftF10OpensTheMenuAndTypesNothing() {
    QFETCH(QString, fieldName);
    QFETCH(int, selectionLength);
    QLineEdit* field = prepareField(fieldName, QStringLiteral("175"), 0, selectionLength);
    QTest::keyClick(field, Qt::Key_F10, Qt::ShiftModifier);
    QVERIFY(openMenuOf(field) != nullptr);
    QCOMPARE(field->text(), QStringLiteral("175"));
    openMenuOf(field)->close();
  }

  void shortcutsWorkOnlyOverASelection() {
    QLineEdit* field = weight();
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("12"));
    QApplication::clipboard()->setText(QStringLiteral("untouched"));
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QVERIFY(!field->hasSelectedText());
    QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(field->text(), QStringLiteral("12"));
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("untouched"));

    field->setSelection(0, 1);
    QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("1"));
    // Input methods would bypass the filter, so the fields take none.
    QVERIFY(!height()->testAttribute(Qt::WA_InputMethodEnabled));
    QVERIFY(!weight()->testAttribute(Qt::WA_InputMethodEnabled));
  }
};

int main(int argc, char** argv) {
  TestApplication app(argc, argv);
  KeyFilterTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "key_filter_test.moc"
