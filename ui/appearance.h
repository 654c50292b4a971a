// The fonts and pictures the window is drawn with.
#ifndef BMI_UI_APPEARANCE_H
#define BMI_UI_APPEARANCE_H

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QIcon>
#include <QImage>
#include <QPalette>
#include <QString>

namespace bmi::ui {

// The window is laid out in pixels, so its fonts are fixed in pixels too.
// Liberation Sans at 10 px takes about the room the design's 8-point
// MS Sans Serif took at 96 dots per inch; the heading is 12 px bold.
inline constexpr char kFontFamily[] = "Liberation Sans";
inline constexpr int kFontPixels = 10;
inline constexpr int kHeadingFontPixels = 12;

// The window's font: Liberation Sans at 10 px.
QFont WindowFont();

// Qt's built-in classic Windows style, the window's font as everyone's and
// the program's icon, for every window of the application.
void ApplyAppearance(QApplication& app);

// A PNG file read as PNG, without asking every image plugin first.
QImage ReadPng(const QString& path);

// A picture from the program's resources, ":/images/<name>.png" with its
// "<name>@2x.png" for high-density screens.
QIcon ResourceIcon(const QString& name);

// The design's fixed text colours were chosen for a light window. On a dark
// palette they are made lighter, keeping their hue, until they reach the
// contrast the web content accessibility guidelines ask of normal text (AA),
// and the outlines of controls that of user interface components.
inline constexpr double kMinimumTextContrast = 4.5;
inline constexpr double kMinimumControlContrast = 3.0;
// Small text drawn unhinted never fills a whole pixel with its colour, so its
// thinnest strokes show a little less contrast than the colour has; the
// colours aim this much higher for what is drawn to reach the minimum.
inline constexpr double kTextContrastTarget = kMinimumTextContrast * 1.08;

// Relative luminance of an sRGB colour, 0 for black to 1 for white.
double RelativeLuminance(const QColor& colour);

// Contrast ratio of two colours, from 1 (none) to 21 (black on white).
double ContrastRatio(const QColor& a, const QColor& b);

// A palette with lighter text than window: a dark desktop theme.
bool IsDarkPalette(const QPalette& palette);

// The colour with the same perceived hue (OKLCh), made as little lighter or
// darker as it takes to reach the given contrast on the background; its
// chroma shrinks only where the lighter colour would leave the sRGB gamut.
// A colour that already has the contrast comes back unchanged.
QColor ReadableOn(const QColor& colour, const QColor& background, double minimumContrast);

// A design colour as the window shows it under a palette: exactly as
// designed on a light palette, made readable on the window's background on a
// dark one.
QColor ThemedTextColour(const QColor& designColour, const QPalette& palette);

// The bevel colours (light, midlight, mid, dark, shadow) for radio buttons,
// as a palette that sets only those: the palette's own on a light palette.
// Dark themes give them shades close to the window's, which leaves an
// unchecked radio button drawn by the classic style almost invisible; they
// are made light enough to outline it.
QPalette ThemedIndicatorPalette(const QPalette& palette);

}  // namespace bmi::ui

#endif  // BMI_UI_APPEARANCE_H
