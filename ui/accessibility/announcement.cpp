/*
 * Builds spoken sentences from labels and their captions, and passes announcements on to the
 * implementation chosen for the Qt version.
 */
#include "accessibility/announcement.h"

#include <QLabel>
#include <QStringList>
#include <QWidget>

#include "accessibility/by_qt_version.h"

namespace bmi::ui {

void Announce(QWidget* window, const QString& text) {
  AnnounceAsQtAllows(window, text);
}

QString CaptionedValues(std::initializer_list<const QLabel*> values) {
  QStringList sentences;
  for (const QLabel* value : values) {
    QString sentence = value->text();
    // Where Qt looks for the label of a widget: among its siblings.
    const QWidget* parent = value->parentWidget();
    // A label without a parent has no siblings; searching its own children instead avoids a null
    // pointer, and without a caption there the value stands alone.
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
