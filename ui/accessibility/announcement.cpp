#include "accessibility/announcement.h"

#include <QAccessible>
#include <QLabel>
#include <QStringList>
#include <QWidget>

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
#include "accessibility/status_area.h"
#endif

namespace bmi::ui {

void Announce(QWidget* window, const QString& text) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
  // Qt's own announcement: on Linux an AT-SPI announcement from the window,
  // which Orca says as it stands, with nothing added to the window's tree.
  QAccessibleAnnouncementEvent event(window, text);
  QAccessible::updateAccessibility(&event);
#else
  AnnounceInStatusArea(window, text);
#endif
}

QString CaptionedValues(std::initializer_list<const QLabel*> values) {
  QStringList sentences;
  for (const QLabel* value : values) {
    QString sentence = value->text();
    // Where Qt looks for the label of a widget: among its siblings.
    const QWidget* parent = value->parentWidget();
    if (parent == nullptr) parent = value;
    for (const QLabel* caption : parent->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
      if (caption->buddy() == value) {
        sentence = caption->text() + u' ' + sentence;
        break;
      }
    }
    sentences.append(sentence + u'.');
  }
  return sentences.join(u' ');
}

}  // namespace bmi::ui
