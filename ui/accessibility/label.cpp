#include "accessibility/label.h"

#include <QAccessibleWidget>
#include <QLabel>
#include <QMovie>
#include <QPicture>
#include <QPixmap>
#include <QTextDocument>

namespace bmi::ui {

namespace {

// A label as Qt presents a QLabel (its role, its text as name, the widget
// it labels, its picture), with one difference: Qt names a label with no
// text after the label that names it, so that before any calculation the
// empty BMI value read "Your Body Mass Index:", its caption, as if that
// were the value. Here a label is named by its own text alone, empty or
// not; its caption still labels it. Qt's own interface is not public, so
// the label is presented here in full, with the label's public API. The
// program's texts carry no mnemonic marks, so each reads as it stands.
class LabelAccessible : public QAccessibleWidget, public QAccessibleImageInterface {
 public:
  explicit LabelAccessible(QLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

  QAccessible::Role role() const override {
    if (!label()->pixmap().isNull() || !label()->picture().isNull()) return QAccessible::Graphic;
    if (label()->movie() != nullptr) return QAccessible::Animation;
    return QAccessibleWidget::role();
  }

  QString text(QAccessible::Text t) const override {
    if (t != QAccessible::Name) return QAccessibleWidget::text(t);
    if (!label()->accessibleName().isEmpty()) return label()->accessibleName();
    QString name = label()->text();
    if (label()->textFormat() == Qt::RichText ||
        (label()->textFormat() == Qt::AutoText && Qt::mightBeRichText(name))) {
      QTextDocument document;
      document.setHtml(name);
      name = document.toPlainText();
    }
    return name;
  }

  // Labelled by its caption, as any widget (QAccessibleWidget), and the
  // label of its own buddy.
  QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
      QAccessible::Relation match) const override {
    auto found = QAccessibleWidget::relations(match);
    if (match & QAccessible::Labelled) {
      if (QAccessibleInterface* buddy = QAccessible::queryAccessibleInterface(label()->buddy())) {
        found.append({buddy, QAccessible::Labelled});
      }
    }
    return found;
  }

  void* interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::ImageInterface) return static_cast<QAccessibleImageInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
  }
  QString imageDescription() const override { return label()->toolTip(); }
  QSize imageSize() const override { return label()->pixmap().size(); }
  QPoint imagePosition() const override {
    return label()->pixmap().isNull() ? QPoint() : label()->mapToGlobal(QPoint(0, 0));
  }

 private:
  QLabel* label() const { return static_cast<QLabel*>(widget()); }
};

}  // namespace

QAccessibleInterface* CreateLabelAccessible(QLabel* label) {
  return new LabelAccessible(label);
}

}  // namespace bmi::ui
