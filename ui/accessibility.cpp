#include "accessibility.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QStringList>
#include <QValidator>
#include <cmath>

#include "click_label.h"

namespace bmi::ui {

// Status messages of a window, kept out of its tree of children: Orca says
// an object of the notification role when it becomes showing, and leaves
// out the role name when the object is part of a status bar, so the
// message is said as it stands. Review never meets it again.
class StatusArea : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;
  QPointer<QObject> latest;
};

class Announcement : public QObject {
  Q_OBJECT

 public:
  Announcement(QString text, StatusArea* area) : QObject(area), text_(std::move(text)) {}
  const QString& text() const { return text_; }

 private:
  QString text_;
};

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

// Neither is a widget, so both are plain objects with a role.
class StatusAreaAccessible : public QAccessibleObject {
 public:
  explicit StatusAreaAccessible(StatusArea* area) : QAccessibleObject(area) {}
  QAccessible::Role role() const override { return QAccessible::StatusBar; }
  QAccessible::State state() const override { return {}; }
  QString text(QAccessible::Text /*t*/) const override { return {}; }
  QAccessibleInterface* parent() const override {
    return QAccessible::queryAccessibleInterface(object()->parent());
  }
  int childCount() const override { return area()->latest ? 1 : 0; }
  QAccessibleInterface* child(int index) const override {
    return index == 0 ? QAccessible::queryAccessibleInterface(area()->latest) : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    return child != nullptr && area()->latest && child->object() == area()->latest ? 0 : -1;
  }

 private:
  StatusArea* area() const { return static_cast<StatusArea*>(object()); }
};

class AnnouncementAccessible : public QAccessibleObject {
 public:
  explicit AnnouncementAccessible(Announcement* announcement) : QAccessibleObject(announcement) {}
  QAccessible::Role role() const override { return QAccessible::Notification; }
  QAccessible::State state() const override { return {}; }
  QString text(QAccessible::Text t) const override {
    return t == QAccessible::Name ? static_cast<Announcement*>(object())->text() : QString();
  }
  QAccessibleInterface* parent() const override {
    return QAccessible::queryAccessibleInterface(object()->parent());
  }
  int childCount() const override { return 0; }
  QAccessibleInterface* child(int /*index*/) const override { return nullptr; }
  int indexOfChild(const QAccessibleInterface* /*child*/) const override { return -1; }
};

QAccessibleInterface* Factory(const QString& className, QObject* object) {
  if (!object->isWidgetType()) {
    if (auto* area = qobject_cast<StatusArea*>(object)) return new StatusAreaAccessible(area);
    if (auto* announcement = qobject_cast<Announcement*>(object)) {
      return new AnnouncementAccessible(announcement);
    }
    return nullptr;
  }
  if (className == QLatin1String("TForm1")) {
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
  }
  if (className == QLatin1String("ClickLabel")) {
    return ClickLabel::createAccessible(static_cast<ClickLabel*>(object));
  }
  if (className == QLatin1String("QLineEdit")) {
    return new FieldAccessible(static_cast<QLineEdit*>(object));
  }
  return nullptr;
}

}  // namespace

void RegisterAccessibility() {
  QAccessible::installFactory(Factory);
}

void Announce(QWidget* window, const QString& text) {
  auto* area = window->findChild<StatusArea*>(QString(), Qt::FindDirectChildrenOnly);
  if (area == nullptr) area = new StatusArea(window);
  // The message before is kept until now, since a screen reader reads it
  // some time after it is shown, and goes only after the new one exists, so
  // that the new one never takes over its identity on the accessibility bus.
  auto* announcement = new Announcement(text, area);
  delete area->latest;
  area->latest = announcement;
  QAccessibleEvent shown(announcement, QAccessible::ObjectShow);
  QAccessible::updateAccessibility(&shown);
}

QString CaptionedValues(std::initializer_list<const QLabel*> values) {
  QStringList sentences;
  for (const QLabel* value : values) {
    QString sentence = value->text();
    // Where Qt looks for the label of a widget: among its siblings.
    const QWidget* parent = value->parentWidget();
    if (parent == nullptr) parent = value;
    for (const QLabel* caption : parent->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
      if (caption->buddy() == value) {
        sentence = caption->text() + u' ' + sentence;
        break;
      }
    }
    sentences.append(sentence + u'.');
  }
  return sentences.join(u' ');
}

}  // namespace bmi::ui

#include "accessibility.moc"
