// The fonts and pictures the window is drawn with.
#ifndef BMI_UI_APPEARANCE_H
#define BMI_UI_APPEARANCE_H

#include <QFont>
#include <QIcon>
#include <QImage>
#include <QString>

namespace bmi::ui {

// The window is laid out in pixels, so its fonts are fixed in pixels too.
// Liberation Sans at 10 px takes about the room the design's 8-point
// MS Sans Serif took at 96 dots per inch; the heading is 12 px bold.
inline constexpr int kHeadingFontPixels = 12;

// The window's font: Liberation Sans at 10 px.
QFont WindowFont();

// A PNG file read as PNG, without asking every image plugin first.
QImage ReadPng(const QString& path);

// A picture from the program's resources, ":/images/<name>.png" with its
// "<name>@2x.png" for high-density screens.
QIcon ResourceIcon(const QString& name);

}  // namespace bmi::ui

#endif  // BMI_UI_APPEARANCE_H
