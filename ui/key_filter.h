// What typing puts into the height and weight fields: one event filter,
// installed on both, turns each key press and each input-method commit into
// the characters the field receives, by one rule.
#ifndef BMI_UI_KEY_FILTER_H
#define BMI_UI_KEY_FILTER_H

#include <QObject>
#include <QString>
#include <optional>

class QKeyEvent;
class QLineEdit;

namespace bmi::ui {

// Stands for any character outside ASCII: the rule treats them all alike.
inline constexpr char kNonAsciiCharacter = '\x80';

// The C0 control codes and DEL: no key puts one into a field as text.
//   '\r' -> true   '\x7f' -> true   ' ' -> false   U+00E9 -> false
constexpr bool IsControlCharacter(char32_t c) noexcept {
  return c < 0x20 || c == 0x7f;
}

// The character a key press types, with control characters as the keyboard
// produces them: Backspace 8, Enter 13, Escape 27, Ctrl+letter its control
// code (Ctrl+A 1, Ctrl+C 3, Ctrl+V 22, Ctrl+X 24, Ctrl+Z 26). Keys that type
// nothing (arrows, Home, End, Delete, Insert, function keys, Alt and Meta
// combinations) and Tab, which moves the focus, give nullopt.
//   Key_5 "5" -> '5'   Ctrl+Key_V -> '\x16'   Key_Left -> nullopt
//   Key_E "é" -> kNonAsciiCharacter            Key_Tab -> nullopt
std::optional<char> TypedCharacter(const QKeyEvent& event);

// Whether a key press carries text a line edit would insert, whether or not
// TypedCharacter translates it: Alt+A "a" and Meta+9 "9" do, Tab "\t" and
// Delete "\x7f" do not.
bool CarriesText(const QKeyEvent& event);

// Whether a typed character may go into a field holding textLength
// characters of which selectionLength are selected: returns the character,
// or 0 to discard it. Backspace always passes; anything passes over a
// selection; digits, ',' and '.' pass while the text is shorter than 5.
//   ('6', 5, 0) -> 0     ('6', 4, 0) -> '6'    ('a', 5, 5) -> 'a'
//   ('\b', 5, 0) -> '\b' ('\r', 0, 0) -> 0     ('\x16', 3, 1) -> '\x16'
char FilterEntryKey(char key, qsizetype textLength, qsizetype selectionLength) noexcept;

// Characters in a text as a person counts them: a surrogate pair is one, and
// so is a lone surrogate.
//   "175" -> 3   "\U0001F600" "70" -> 3   "\xD83D" "1" "\xDE00" -> 3
qsizetype CharacterCount(QStringView text) noexcept;

// The typing rule at work on the fields it watches. A key press whose
// character the rule refuses never reaches the field; one it admits, the
// field handles as usual. Input-method text is typed in character by
// character, each judged as if typed.
class EntryKeyFilter : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  // Puts every character typed into `field` through the rule. The field's
  // input methods go off, so that characters arrive as key presses.
  void watch(QLineEdit* field);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace bmi::ui

#endif  // BMI_UI_KEY_FILTER_H
