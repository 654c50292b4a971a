/*
 * Presents a ClickLabel under the Link role, taking its fallback name, its one action and that
 * action's keys from the label, and leaving the rest to QAccessibleWidget.
 */
#include "accessibility/link.h"

#include <QAccessibleWidget>

#include "click_label.h"

namespace bmi::ui {

namespace {

class LinkAccessible : public QAccessibleWidget {
 public:
  explicit LinkAccessible(ClickLabel* label) : QAccessibleWidget(label, QAccessible::Link) {}

  QString text(QAccessible::Text t) const override {
    QString value = QAccessibleWidget::text(t);
    // The base class is asked first, so an accessible name set on the label wins over its visible
    // text.
    if (t == QAccessible::Name && value.isEmpty()) value = label()->text();
    return value;
  }

  QStringList actionNames() const override { return {pressAction()}; }
  // Other action names are ignored; a queued press is dropped if the label is destroyed first.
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

QAccessibleInterface* CreateLinkAccessible(ClickLabel* label) {
  return new LinkAccessible(label);
}

}  // namespace bmi::ui
