#include "accessibility/field.h"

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
    if (t == QAccessible::Value) value = field()->text();
    return value.isEmpty() ? QAccessibleWidget::text(t) : value;
  }

  void setText(QAccessible::Text t, const QString& text) override {
    if (t == QAccessible::Value) {
      edit(0, characterCount(), text);
    } else {
      QAccessibleWidget::setText(t, text);
    }
  }

  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    if (field()->isReadOnly()) {
      s.readOnly = true;
    } else {
      s.editable = true;
    }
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
    if (startOffset > endOffset) return {};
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

  // -2 stands for the caret, as IAccessible2 has it (IA2_TEXT_OFFSET_CARET);
  // Qt's own interfaces take it so, whichever bridge passes it on.
  QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                           int* endOffset) const override {
    return QAccessibleTextInterface::textBeforeOffset(caretFor(offset), boundary, startOffset,
                                                      endOffset);
  }
  QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                          int* endOffset) const override {
    return QAccessibleTextInterface::textAfterOffset(caretFor(offset), boundary, startOffset,
                                                     endOffset);
  }
  QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                       int* endOffset) const override {
    return QAccessibleTextInterface::textAtOffset(caretFor(offset), boundary, startOffset,
                                                  endOffset);
  }

  void deleteText(int startOffset, int endOffset) override { edit(startOffset, endOffset, {}); }
  void insertText(int offset, const QString& text) override { edit(offset, offset, text); }
  void replaceText(int startOffset, int endOffset, const QString& text) override {
    edit(startOffset, endOffset, text);
  }

 private:
  QLineEdit* field() const { return static_cast<QLineEdit*>(widget()); }

  int caretFor(int offset) const { return offset == -2 ? cursorPosition() : offset; }

  // Every edit assistive technology asks for: the text from start to end
  // selected and `text` pasted over it, through the field's own insertion,
  // so that its validator keeps the first line of what comes in, as it does
  // of a paste. A range outside the text, a read-only field or a result the
  // validator refuses leaves the field exactly as it was: text, caret and
  // selection. None of Qt's edit calls has a return value, and its AT-SPI
  // bridge answers every edit with success, so a client tells a refusal by
  // reading the text back.
  void edit(int start, int end, const QString& text) {
    QLineEdit* f = field();
    const QString before = f->text();
    if (f->isReadOnly() || start < 0 || start > end || end > before.size()) return;
    if (const QValidator* validator = f->validator()) {
      QString after = before;
      after.replace(start, end - start, text);
      int caret = start + static_cast<int>(text.size());
      if (validator->validate(after, caret) == QValidator::Invalid) return;
    }
    f->setCursorPosition(start);
    if (end > start) f->setSelection(start, end - start);
    f->insert(text);
  }
};

}  // namespace

QAccessibleInterface* CreateFieldAccessible(QLineEdit* field) {
  return new FieldAccessible(field);
}

}  // namespace bmi::ui
