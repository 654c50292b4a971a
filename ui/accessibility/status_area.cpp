#include "accessibility/status_area.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace bmi::ui {

namespace {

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

}  // namespace

QAccessibleInterface* CreateStatusAreaAccessible(QObject* object) {
  if (auto* area = qobject_cast<StatusArea*>(object)) return new StatusAreaAccessible(area);
  if (auto* announcement = qobject_cast<Announcement*>(object)) {
    return new AnnouncementAccessible(announcement);
  }
  return nullptr;
}

void AnnounceInStatusArea(QWidget* window, const QString& text) {
  auto* area = window->findChild<StatusArea*>(QString(), Qt::FindDirectChildrenOnly);
  if (area == nullptr) area = new StatusArea(window);
  // The message before is kept until now, since a screen reader reads it
  // some time after it is shown, and goes only after the new one has its
  // interface, whose id is its path on the accessibility bus: made only when
  // the event is sent, after the old one had gone, it could take the old
  // one's freed id on a Qt that hands ids out again, and be read as the
  // message before.
  auto* announcement = new Announcement(text, area);
  QAccessible::queryAccessibleInterface(announcement);
  delete area->latest;
  area->latest = announcement;
  QAccessibleEvent shown(announcement, QAccessible::ObjectShow);
  QAccessible::updateAccessibility(&shown);
}

}  // namespace bmi::ui

#include "status_area.moc"
