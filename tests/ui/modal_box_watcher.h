// Closes every modal message box as soon as it opens and remembers what it
// showed, so that tests can check message boxes without ever blocking.
#ifndef BMI_TESTS_MODAL_BOX_WATCHER_H
#define BMI_TESTS_MODAL_BOX_WATCHER_H

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QObject>
#include <QPushButton>
#include <QRect>
#include <QScreen>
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
  ModalBoxWatcher() {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] { poll(); });
    timer_.start();
  }

  // Everything seen since the last call.
  QList<SeenBox> take() {
    QList<SeenBox> seen;
    seen.swap(seen_);
    return seen;
  }

 private:
  void poll() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) return;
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

  QTimer timer_;
  QList<SeenBox> seen_;
};

#endif  // BMI_TESTS_MODAL_BOX_WATCHER_H
