#include "key_filter.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace bmi::ui {

namespace {

// Whether the rule lets a typed character into the field as it stands.
bool Admits(const QLineEdit& field, char typed) {
  return FilterEntryKey(typed, CharacterCount(field.text()),
                        field.hasSelectedText() ? field.selectionLength() : 0) != 0;
}

}  // namespace

std::optional<char> TypedCharacter(const QKeyEvent& event) {
  const int key = event.key();
  const Qt::KeyboardModifiers modifiers = event.modifiers();

  switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:
      return std::nullopt;
    default:
      break;
  }
  // Alt and Meta combinations are commands for the window manager or menus.
  if (modifiers & (Qt::AltModifier | Qt::MetaModifier)) return std::nullopt;

  if (modifiers & Qt::ControlModifier) {
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<char>(key - Qt::Key_A + 1);
    switch (key) {
      case Qt::Key_BracketLeft:
        return '\x1b';
      case Qt::Key_Backslash:
        return '\x1c';
      case Qt::Key_BracketRight:
        return '\x1d';
      case Qt::Key_Backspace:
        return '\x7f';
      case Qt::Key_Return:
      case Qt::Key_Enter:
        return '\n';
      default:
        return std::nullopt;
    }
  }

  switch (key) {
    case Qt::Key_Backspace:
      return '\b';
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return '\r';
    case Qt::Key_Escape:
      return '\x1b';
    default:
      break;
  }

  const QString text = event.text();
  if (text.isEmpty()) return std::nullopt;
  const char16_t c = text.front().unicode();
  // Control characters not handled above come from keys that type nothing.
  if (IsControlCharacter(c)) return std::nullopt;
  if (c < 0x80) return static_cast<char>(c);
  return kNonAsciiCharacter;
}

bool CarriesText(const QKeyEvent& event) {
  const QString text = event.text();
  if (text.isEmpty()) return false;
  return !IsControlCharacter(text.front().unicode());
}

char FilterEntryKey(char key, qsizetype textLength, qsizetype selectionLength) noexcept {
  if (key == '\b') return key;
  // Typing over a selection must always be possible.
  if (selectionLength > 0) return key;
  const bool numeric = (key >= '0' && key <= '9') || key == ',' || key == '.';
  if (numeric && textLength < 5) return key;
  return 0;
}

qsizetype CharacterCount(QStringView text) noexcept {
  qsizetype count = 0;
  for (qsizetype i = 0; i < text.size(); ++i, ++count) {
    // A surrogate pair is one character; a lone surrogate (pasted, or split
    // by a program) still shows as one.
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ++i;
  }
  return count;
}

void EntryKeyFilter::watch(QLineEdit* field) {
  field->setAttribute(Qt::WA_InputMethodEnabled, false);
  field->installEventFilter(this);
}

bool EntryKeyFilter::eventFilter(QObject* watched, QEvent* event) {
  auto* field = qobject_cast<QLineEdit*>(watched);
  if (field == nullptr) return false;
  if (event->type() == QEvent::KeyPress) {
    const auto& key = *static_cast<const QKeyEvent*>(event);
    if (const std::optional<char> typed = TypedCharacter(key)) return !Admits(*field, *typed);
    // The field would insert the text of Alt and Meta combinations (Qt
    // refuses only Ctrl ones); here they are commands and type nothing.
    return CarriesText(key);
  }
  if (event->type() == QEvent::InputMethod) {
    // Input methods are off in the fields, yet dead keys and compose
    // sequences still arrive as committed text on X11.
    const QString text = static_cast<const QInputMethodEvent*>(event)->commitString();
    for (const char32_t c : text.toUcs4()) {
      if (IsControlCharacter(c)) continue;  // no key types these into a field
      if (Admits(*field, c < 0x80 ? static_cast<char>(c) : kNonAsciiCharacter)) {
        field->insert(QString::fromUcs4(&c, 1));
      }
    }
    return true;
  }
  return false;
}

}  // namespace bmi::ui
