#include "application_icon.h"

#include "appearance.h"

#include <QDir>
#include <QEvent>
#include <QGuiApplication>
#include <QMetaObject>
#include <QObject>
#include <QPixmap>
#include <QWindow>
#include <algorithm>

namespace bmi::ui {

namespace {

// Waits, as an application event filter, for the first window to be exposed;
// the icon follows once that expose event has drawn and sent the frame.
class IconAfterFirstFrame : public QObject {
 public:
  explicit IconAfterFirstFrame(QGuiApplication& app) : QObject(&app) {
    app.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Expose && watched->isWindowType() &&
        static_cast<QWindow*>(watched)->isExposed()) {
      QCoreApplication::instance()->removeEventFilter(this);
      // Queued: a window draws and sends its frame while handling the
      // expose event, which comes after this filter.
      QMetaObject::invokeMethod(
          this,
          [this] {
            QGuiApplication::setWindowIcon(ApplicationIcon());
            deleteLater();
          },
          Qt::QueuedConnection);
    }
    return false;
  }
};

}  // namespace

QIcon ApplicationIcon() {
  // The build puts into the resources the sizes it installs into the theme.
  QList<int> sizes;
  for (const QString& name : QDir(QStringLiteral(":/icons")).entryList(QDir::Dirs)) {
    bool number = false;
    const int size = name.toInt(&number);
    if (number) sizes << size;
  }
  std::sort(sizes.begin(), sizes.end());
  // Read as PNG: QIcon::addFile() would first load every image format
  // plugin to ask whether it reads PNG, about half a mebibyte of libraries.
  QIcon icon;
  for (const int size : sizes) {
    icon.addPixmap(QPixmap::fromImage(ReadPng(QStringLiteral(":/icons/%1/bmicalc.png").arg(size))));
  }
  return icon;
}

void SetWindowIconAfterFirstFrame(QGuiApplication& app) {
  new IconAfterFirstFrame(app);
}

}  // namespace bmi::ui
