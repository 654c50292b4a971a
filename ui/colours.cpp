#include "colours.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace bmi::ui {

namespace {

double ToLinear(double channel) {
  return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double ToGamma(double linear) {
  return linear <= 0.0031308 ? linear * 12.92 : 1.055 * std::pow(linear, 1.0 / 2.4) - 0.055;
}

// Relative luminance of an sRGB colour, 0 for black to 1 for white.
double RelativeLuminance(const QColor& colour) {
  const QColor rgb = colour.toRgb();
  return 0.2126 * ToLinear(rgb.redF()) + 0.7152 * ToLinear(rgb.greenF()) +
         0.0722 * ToLinear(rgb.blueF());
}

using Triple = std::array<double, 3>;

// OKLab (Björn Ottosson, 2020): a perceptual space in which a colour can be
// made lighter without its hue drifting, as it does in HSL (a lighter pure
// blue turns violet there).
Triple LinearToOklab(const Triple& rgb) {
  const double l = std::cbrt(0.4122214708 * rgb[0] + 0.5363325363 * rgb[1] + 0.0514459929 * rgb[2]);
  const double m = std::cbrt(0.2119034982 * rgb[0] + 0.6806995451 * rgb[1] + 0.1073969566 * rgb[2]);
  const double s = std::cbrt(0.0883024619 * rgb[0] + 0.2817188376 * rgb[1] + 0.6299787005 * rgb[2]);
  return {0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s,
          1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s,
          0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s};
}

Triple OklabToLinear(const Triple& lab) {
  const double l = std::pow(lab[0] + 0.3963377774 * lab[1] + 0.2158037573 * lab[2], 3);
  const double m = std::pow(lab[0] - 0.1055613458 * lab[1] - 0.0638541728 * lab[2], 3);
  const double s = std::pow(lab[0] - 0.0894841775 * lab[1] - 1.2914855480 * lab[2], 3);
  return {4.0767416621 * l - 3.3077115913 * m + 0.2309699292 * s,
          -1.2684380046 * l + 2.6097574011 * m - 0.3413193965 * s,
          -0.0041960863 * l - 0.7034186147 * m + 1.7076147010 * s};
}

bool InGamut(const Triple& rgb) {
  constexpr double kSlack = 1e-9;
  return std::all_of(rgb.begin(), rgb.end(),
                     [](double c) { return c >= -kSlack && c <= 1.0 + kSlack; });
}

QColor FromLinear(const Triple& rgb) {
  const auto channel = [](double c) {
    return static_cast<int>(std::lround(255.0 * ToGamma(std::clamp(c, 0.0, 1.0))));
  };
  return QColor(channel(rgb[0]), channel(rgb[1]), channel(rgb[2]));
}

// The colour of lightness L, hue (a, b) and as much of the chroma as fits in
// sRGB at that lightness.
QColor AtLightness(double lightness, double a, double b) {
  const Triple full = OklabToLinear({lightness, a, b});
  if (InGamut(full)) return FromLinear(full);
  double low = 0.0;
  double high = 1.0;
  for (int i = 0; i < 30; ++i) {
    const double mid = (low + high) / 2;
    (InGamut(OklabToLinear({lightness, a * mid, b * mid})) ? low : high) = mid;
  }
  return FromLinear(OklabToLinear({lightness, a * low, b * low}));
}

}  // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
  const double la = RelativeLuminance(a);
  const double lb = RelativeLuminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool IsDarkPalette(const QPalette& palette) {
  const QColor window = palette.color(QPalette::Window);
  const QColor text = palette.color(QPalette::WindowText);
  // Luminance grows with each channel, so a window at least as bright as its
  // text in every channel is not dark. That settles the usual light palette
  // without calling the power function: the maths library is mapped at
  // start either way, but a first call to pow reads its code and tables in,
  // about a quarter of a mebibyte more resident memory at the first frame.
  const QRgba64 w = window.rgba64();
  const QRgba64 t = text.rgba64();
  if (w.red() >= t.red() && w.green() >= t.green() && w.blue() >= t.blue()) return false;
  return RelativeLuminance(window) < RelativeLuminance(text);
}

QColor ReadableOn(const QColor& colour, const QColor& background, double minimumContrast) {
  if (ContrastRatio(colour, background) >= minimumContrast) return colour;
  const QColor rgb = colour.toRgb();
  const Triple lab =
      LinearToOklab({ToLinear(rgb.redF()), ToLinear(rgb.greenF()), ToLinear(rgb.blueF())});
  // Lighter on a background on which white stands out more than black,
  // darker otherwise; the nearest lightness that reaches the contrast.
  const bool lighter = ContrastRatio(Qt::white, background) > ContrastRatio(Qt::black, background);
  double near = lab[0];
  double far = lighter ? 1.0 : 0.0;
  const auto enough = [&](double lightness) {
    return ContrastRatio(AtLightness(lightness, lab[1], lab[2]), background) >= minimumContrast;
  };
  if (!enough(far)) return lighter ? QColor(Qt::white) : QColor(Qt::black);
  for (int i = 0; i < 30; ++i) {
    const double mid = (near + far) / 2;
    (enough(mid) ? far : near) = mid;
  }
  return AtLightness(far, lab[1], lab[2]);
}

QColor ThemedTextColour(const QColor& designColour, const QPalette& palette) {
  if (!IsDarkPalette(palette)) return designColour;
  return ReadableOn(designColour, palette.color(QPalette::Window), kTextContrastTarget);
}

QPalette ThemedIndicatorPalette(const QPalette& palette) {
  const bool dark = IsDarkPalette(palette);
  const QColor window = palette.color(QPalette::Window);
  // Only these colours are set, so that everything else still follows the
  // desktop's palette.
  QPalette themed;
  themed.setResolveMask(0);
  for (const QPalette::ColorRole role :
       {QPalette::Light, QPalette::Midlight, QPalette::Mid, QPalette::Dark, QPalette::Shadow}) {
    for (const QPalette::ColorGroup group :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
      const QColor colour = palette.color(group, role);
      themed.setColor(group, role,
                      dark ? ReadableOn(colour, window, kMinimumControlContrast) : colour);
    }
  }
  return themed;
}

}  // namespace bmi::ui
