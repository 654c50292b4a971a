// Results said by a screen reader without the focus moving.
#ifndef BMI_UI_ACCESSIBILITY_ANNOUNCEMENT_H
#define BMI_UI_ACCESSIBILITY_ANNOUNCEMENT_H

#include <QString>
#include <initializer_list>

class QLabel;
class QWidget;

namespace bmi::ui {

// Has a screen reader say `text` once, now, on behalf of `window`: the
// focus stays where it is and nothing is shown. Each call is said again,
// even with the same text. Nothing is said while no assistive technology
// listens. How it is said depends on the Qt version
// (accessibility/by_qt_version.h).
void Announce(QWidget* window, const QString& text);

// Each value with its caption, the label whose buddy it is, as one sentence
// each: "Weight Status: Normal." A value without a caption is said alone.
QString CaptionedValues(std::initializer_list<const QLabel*> values);

}  // namespace bmi::ui

#endif  // BMI_UI_ACCESSIBILITY_ANNOUNCEMENT_H
