// The window's colours on the desktop's palette: contrast as the web
// content accessibility guidelines (WCAG 2) measure it, and the design's
// colours made readable on a dark palette without changing their hue.
// Colour arithmetic only; no widget is involved.
#ifndef BMI_UI_COLOURS_H
#define BMI_UI_COLOURS_H

#include <QColor>
#include <QPalette>

namespace bmi::ui {

// The design's fixed text colours were chosen for a light window. On a dark
// palette they are made lighter, keeping their hue, until they reach the
// contrast WCAG asks of normal text (AA), and the outlines of controls that
// of user interface components.
inline constexpr double kMinimumTextContrast = 4.5;
inline constexpr double kMinimumControlContrast = 3.0;
// Small text drawn unhinted never fills a whole pixel with its colour, so its
// thinnest strokes show a little less contrast than the colour has; the
// colours aim this much higher for what is drawn to reach the minimum.
inline constexpr double kTextContrastTarget = kMinimumTextContrast * 1.08;

// Contrast ratio of two sRGB colours, from 1 (none) to 21 (black on white).
double ContrastRatio(const QColor& a, const QColor& b);

// A palette with lighter text than window: a dark desktop theme.
bool IsDarkPalette(const QPalette& palette);

// The colour with the same perceived hue (OKLCh), made as little lighter or
// darker as it takes to reach the given contrast on the background; its
// chroma shrinks only where the lighter colour would leave the sRGB gamut.
// A colour that already has the contrast comes back unchanged; where no
// colour of its hue reaches it, white or black, whichever stands out more.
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

#endif  // BMI_UI_COLOURS_H
