// A label that reports clicks, for the two links of the support area.
#ifndef BMI_UI_CLICK_LABEL_H
#define BMI_UI_CLICK_LABEL_H

#include <QLabel>

class ClickLabel : public QLabel {
  Q_OBJECT

 public:
  using QLabel::QLabel;

 signals:
  // A left-button press and release, both on the label.
  void clicked();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  bool pressed_ = false;
};

#endif  // BMI_UI_CLICK_LABEL_H
