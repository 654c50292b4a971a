#include "click_label.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QMouseEvent>

namespace bmi::ui {

namespace {

class ClickLabelAccessible : public QAccessibleWidget {
 public:
  explicit ClickLabelAccessible(ClickLabel* label) : QAccessibleWidget(label, QAccessible::Link) {}

  QString text(QAccessible::Text t) const override {
    QString value = QAccessibleWidget::text(t);
    if (t == QAccessible::Name && value.isEmpty()) value = label()->text();
    return value;
  }

  QStringList actionNames() const override { return {pressAction()}; }
  void doAction(const QString& action) override {
    if (action == pressAction()) {
      // Queued: the accessibility call returns before the desktop opens
      // anything, as a click would.
      QMetaObject::invokeMethod(label(), &ClickLabel::activate, Qt::QueuedConnection);
    }
  }
  QStringList keyBindingsForAction(const QString& action) const override {
    if (action == pressAction() && !label()->shortcut().isEmpty()) {
      return {label()->shortcut().toString(QKeySequence::NativeText)};
    }
    return {};
  }

 private:
  ClickLabel* label() const { return static_cast<ClickLabel*>(widget()); }
};

}  // namespace

QAccessibleInterface* ClickLabel::createAccessible(ClickLabel* label) {
  return new ClickLabelAccessible(label);
}

void ClickLabel::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    pressed_ = true;
    event->accept();
    return;
  }
  QLabel::mousePressEvent(event);
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && pressed_) {
    pressed_ = false;
    event->accept();
    // Like a button: letting go outside the label cancels the click.
    if (rect().contains(event->position().toPoint())) emit clicked();
    return;
  }
  QLabel::mouseReleaseEvent(event);
}

void ClickLabel::mouseDoubleClickEvent(QMouseEvent* event) {
  // Qt turns the second press of a double-click into this event, and by
  // default handles it as one more press. A link opens once for a
  // double-click, as a label on the desktop the design comes from does: the
  // release that follows finds no press to complete.
  if (event->button() == Qt::LeftButton) {
    event->accept();
    return;
  }
  QLabel::mouseDoubleClickEvent(event);
}

}  // namespace bmi::ui
