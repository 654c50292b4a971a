// How assistive technology sees the program's own widget classes, and how
// it hears what changes without the focus moving.
#ifndef BMI_UI_ACCESSIBILITY_H
#define BMI_UI_ACCESSIBILITY_H

#include <QString>
#include <initializer_list>

class QLabel;
class QWidget;

namespace bmi::ui {

// The main window becomes a frame with its title (a plain QWidget would be
// an anonymous filler), each ClickLabel a link with a "press" action, and
// each QLineEdit an entry whose text reads as one run (Qt's own reports an
// empty run per character, and Orca then leaves out the last character of
// a selection). Call once, after the application object exists.
void RegisterAccessibility();

// Has a screen reader say `text` once, now, as a status message of
// `window`: the focus stays where it is and nothing is shown. Each call is
// said again, even with the same text. Nothing is said while no assistive
// technology listens.
void Announce(QWidget* window, const QString& text);

// Each value with its caption, the label whose buddy it is, as one sentence
// each: "Weight Status: Normal." A value without a caption is said alone.
QString CaptionedValues(std::initializer_list<const QLabel*> values);

}  // namespace bmi::ui

#endif  // BMI_UI_ACCESSIBILITY_H
