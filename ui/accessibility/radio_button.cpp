#include "accessibility/radio_button.h"

#include <QAccessibleWidget>
#include <QGroupBox>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

namespace bmi::ui {

namespace {

// A radio button as Qt presents a QRadioButton (its role, its text as
// name, its state, its click area, its toggle action), with one
// difference. Qt makes a group box's title the label of every widget in
// the box; Orca speaks a radio button's label as the name of its group
// before the button, on top of the group box it speaks as the focus
// enters it, so that Tab into the gender said "Gender panel. Gender.
// Male.", and each arrow key "Gender." again, since Qt tells nothing of
// which buttons form a group. Here the title labels the box alone; the
// group is named once, as the box, when the focus enters it. Qt's own
// interface is not public, so the button is presented here in full, with
// the button's public API. The program's texts carry no mnemonic marks,
// so each reads as it stands.
class RadioAccessible : public QAccessibleWidget {
 public:
  explicit RadioAccessible(QRadioButton* button)
      : QAccessibleWidget(button, QAccessible::RadioButton) {
    addControllingSignal(QStringLiteral("toggled(bool)"));
  }

  QString text(QAccessible::Text t) const override {
    QString value;
    if (t == QAccessible::Name) {
      value = button()->accessibleName();
      if (value.isEmpty()) value = button()->text();
    }
    return value.isEmpty() ? QAccessibleWidget::text(t) : value;
  }

  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.checkable = button()->isCheckable();
    s.checked = button()->isChecked();
    s.pressed = button()->isDown();
    return s;
  }

  // Where a click checks the button: its circle and its text.
  QRect rect() const override {
    if (!button()->isVisible()) return {};
    QStyleOptionButton option;
    option.initFrom(button());
    option.text = button()->text();
    option.icon = button()->icon();
    option.iconSize = button()->iconSize();
    option.state |= button()->isChecked() ? QStyle::State_On : QStyle::State_Off;
    if (button()->isDown()) option.state |= QStyle::State_Sunken;
    return button()
        ->style()
        ->subElementRect(QStyle::SE_RadioButtonClickRect, &option, button())
        .translated(button()->mapToGlobal(QPoint(0, 0)));
  }

  QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
      QAccessible::Relation match) const override {
    auto found = QAccessibleWidget::relations(match);
    const auto* box = qobject_cast<const QGroupBox*>(button()->parentWidget());
    if (box == nullptr) return found;
    found.removeIf([box](const QPair<QAccessibleInterface*, QAccessible::Relation>& r) {
      return r.second == QAccessible::Label && r.first->object() == box;
    });
    return found;
  }

  QStringList actionNames() const override {
    QStringList names;
    if (button()->isEnabled()) names << toggleAction();
    return names + QAccessibleWidget::actionNames();
  }
  void doAction(const QString& action) override {
    if (!button()->isEnabled()) return;
    if (action == toggleAction()) {
      button()->toggle();
    } else {
      QAccessibleWidget::doAction(action);
    }
  }

 private:
  QRadioButton* button() const { return static_cast<QRadioButton*>(widget()); }
};

}  // namespace

QAccessibleInterface* CreateRadioButtonAccessible(QRadioButton* button) {
  return new RadioAccessible(button);
}

}  // namespace bmi::ui
