// A label that reports clicks, for the two links of the support area.
// Assistive technology reads it as a link (accessibility/link.h).
#ifndef BMI_UI_CLICK_LABEL_H
#define BMI_UI_CLICK_LABEL_H

#include <QKeySequence>
#include <QLabel>

namespace bmi::ui {

class ClickLabel : public QLabel {
  Q_OBJECT

 public:
  using QLabel::QLabel;

  // The key that opens the link from anywhere in the window, announced with
  // it. The window owns the shortcut itself.
  void setShortcut(const QKeySequence& shortcut) { shortcut_ = shortcut; }
  QKeySequence shortcut() const { return shortcut_; }

 public slots:
  // What a click does; also the accessible "press" action.
  void activate() { emit clicked(); }

 signals:
  // A left-button press and release, both on the label; the second click
  // of a double-click is not another one.
  void clicked();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  bool pressed_ = false;
  QKeySequence shortcut_;
};

}  // namespace bmi::ui

#endif  // BMI_UI_CLICK_LABEL_H
