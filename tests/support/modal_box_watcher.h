// Closes every message box as soon as it is shown and remembers what it
// showed, so that tests can check message boxes without ever blocking.
#ifndef BMI_TESTS_MODAL_BOX_WATCHER_H
#define BMI_TESTS_MODAL_BOX_WATCHER_H

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QObject>
#include <QRect>
#include <QStringList>
#include <QTimer>

struct SeenBox {
  QString objectName;
  QString title;
  QString text;
  QMessageBox::Icon icon;
  QStringList buttons;
  bool applicationModal;
  QRect frame;
};

class ModalBoxWatcher : public QObject {
 public:
  ModalBoxWatcher() { qApp->installEventFilter(this); }
  ~ModalBoxWatcher() override { qApp->removeEventFilter(this); }

  // Everything seen since the last call.
  QList<SeenBox> take() {
    QList<SeenBox> seen;
    seen.swap(seen_);
    return seen;
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      if (auto* box = qobject_cast<QMessageBox*>(watched)) {
        // Once shown the box has its final size and place; close it from its
        // own event loop as soon as that loop runs.
        QTimer::singleShot(0, box, [this, box] { record(box); });
      }
    }
    return false;
  }

 private:
  void record(QMessageBox* box) {
    SeenBox seen{box->objectName(),
                 box->windowTitle(),
                 box->text(),
                 box->icon(),
                 {},
                 box->windowModality() == Qt::ApplicationModal,
                 box->frameGeometry()};
    for (QAbstractButton* button : box->buttons()) seen.buttons << button->text();
    seen_ << seen;
    box->done(QMessageBox::Ok);
  }

  QList<SeenBox> seen_;
};

#endif  // BMI_TESTS_MODAL_BOX_WATCHER_H
