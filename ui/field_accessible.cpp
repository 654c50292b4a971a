#include "field_accessible.h"

#include <QAccessibleWidget>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QValidator>
#include <cmath>

namespace bmi::ui {

namespace {

// An entry field as Qt presents a QLineEdit, but with its text as one run
// of (no) attributes. Qt's own interface answers every offset with an
// empty run, and Orca, which splits what it says at attribute runs, then
// drops the last character: "17 selected" for a selected "175". That
// interface is not public, so the field is presented here in full, with
// the field's public API.
class FieldAccessible : public QAccessibleWidget,
                        public QAccessibleTextInterface,
                        public QAccessibleEditableTextInterface {
 public:
  explicit FieldAccessible(QLineEdit* field)
      : QAccessibleWidget(field, QAccessible::EditableText) {}

  QString text(QAccessible::Text t) const override {
    QString value;
    if (t == QAccessible::Value) value = shownText(field()->text());
    return value.isEmpty() ? QAccessibleWidget::text(t) : value;
  }

  void setText(QAccessible::Text t, const QString& text) override {
    if (t != QAccessible::Value) {
      QAccessibleWidget::setText(t, text);
      return;
    }
    QString newText = text;
    if (const QValidator* validator = field()->validator()) {
      int position = 0;
      if (validator->validate(newText, position) != QValidator::Acceptable) return;
    }
    field()->setText(newText);
  }

  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    if (field()->isReadOnly()) {
      s.readOnly = true;
    } else {
      s.editable = true;
    }
    s.passwordEdit = field()->echoMode() != QLineEdit::Normal;
    s.selectableText = true;
    return s;
  }

  void* interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (t == QAccessible::EditableTextInterface) {
      return static_cast<QAccessibleEditableTextInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(t);
  }

  // The one run covers the whole text, wherever it is asked about.
  QString attributes(int /*offset*/, int* startOffset, int* endOffset) const override {
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
  }

  int characterCount() const override { return static_cast<int>(field()->text().size()); }
  QString text(int startOffset, int endOffset) const override {
    if (startOffset > endOffset || field()->echoMode() != QLineEdit::Normal) return {};
    return field()->text().mid(startOffset, endOffset - startOffset);
  }

  int cursorPosition() const override { return field()->cursorPosition(); }
  void setCursorPosition(int position) override { field()->setCursorPosition(position); }

  int selectionCount() const override { return field()->hasSelectedText() ? 1 : 0; }
  void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
    *startOffset = *endOffset = 0;
    if (selectionIndex != 0 || !field()->hasSelectedText()) return;
    *startOffset = field()->selectionStart();
    *endOffset = *startOffset + field()->selectionLength();
  }
  void addSelection(int startOffset, int endOffset) override {
    setSelection(0, startOffset, endOffset);
  }
  void removeSelection(int selectionIndex) override {
    if (selectionIndex == 0) field()->deselect();
  }
  void setSelection(int selectionIndex, int startOffset, int endOffset) override {
    if (selectionIndex == 0) field()->setSelection(startOffset, endOffset - startOffset);
  }

  // Measured from the caret, the one text position the field tells about
  // in pixels: its rectangle is centred on the caret's x.
  QRect characterRect(int offset) const override {
    const QString character = text(offset, offset + 1);
    if (character.isEmpty()) return {};
    const QRect caret = field()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const QFontMetricsF metrics(field()->font());
    const QString all = field()->text();
    const qreal x = caret.x() + caret.width() / 2.0 + metrics.horizontalAdvance(all.left(offset)) -
                    metrics.horizontalAdvance(all.left(field()->cursorPosition()));
    const QRect local(static_cast<int>(std::lround(x)), caret.y(),
                      static_cast<int>(std::ceil(metrics.horizontalAdvance(character))),
                      static_cast<int>(std::ceil(metrics.height())));
    return local.translated(field()->mapToGlobal(QPoint(0, 0)));
  }
  int offsetAtPoint(const QPoint& point) const override {
    return field()->cursorPositionAt(field()->mapFromGlobal(point));
  }
  void scrollToSubstring(int startIndex, int endIndex) override {
    field()->setCursorPosition(endIndex);
    field()->setCursorPosition(startIndex);
  }

  // -2 is the caret's offset, as the AT-SPI bridge asks it.
  QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                           int* endOffset) const override {
    if (hidesText(startOffset, endOffset)) return {};
    return QAccessibleTextInterface::textBeforeOffset(caretFor(offset), boundary, startOffset,
                                                      endOffset);
  }
  QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                          int* endOffset) const override {
    if (hidesText(startOffset, endOffset)) return {};
    return QAccessibleTextInterface::textAfterOffset(caretFor(offset), boundary, startOffset,
                                                     endOffset);
  }
  QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                       int* endOffset) const override {
    if (hidesText(startOffset, endOffset)) return {};
    return QAccessibleTextInterface::textAtOffset(caretFor(offset), boundary, startOffset,
                                                  endOffset);
  }

  void deleteText(int startOffset, int endOffset) override {
    field()->setText(field()->text().remove(startOffset, endOffset - startOffset));
  }
  void insertText(int offset, const QString& text) override {
    field()->setText(field()->text().insert(offset, text));
  }
  void replaceText(int startOffset, int endOffset, const QString& text) override {
    field()->setText(field()->text().replace(startOffset, endOffset - startOffset, text));
  }

 private:
  QLineEdit* field() const { return static_cast<QLineEdit*>(widget()); }

  QString shownText(const QString& text) const {
    switch (field()->echoMode()) {
      case QLineEdit::Normal:
        return text;
      case QLineEdit::NoEcho:
        return {};
      default:
        return QString(text.size(), u'*');
    }
  }
  int caretFor(int offset) const { return offset == -2 ? cursorPosition() : offset; }
  bool hidesText(int* startOffset, int* endOffset) const {
    if (field()->echoMode() == QLineEdit::Normal) return false;
    *startOffset = *endOffset = -1;
    return true;
  }
};

}  // namespace

QAccessibleInterface* CreateFieldAccessible(QLineEdit* field) {
  return new FieldAccessible(field);
}

}  // namespace bmi::ui
