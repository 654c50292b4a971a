// The colour arithmetic behind the window's colours, each a table of
// cases: contrast, dark palettes, readable colours of the same hue.
#include <QtTest>
#include <algorithm>
#include <cmath>

#include "colours.h"
#include "test_application.h"

namespace {

QColor Colour(const char* name) {
  return QColor(QString::fromLatin1(name));
}

// A desktop palette as far as the colour policy reads it: the window and
// its text, and one shade for the five bevel colours in every colour group.
QPalette DesktopPalette(const char* window, const char* text, const char* bevel) {
  // Qt's two-colour constructor takes the button and window colours and
  // derives the text colour from the window's lightness; the text is set here.
  QPalette palette(Colour(window), Colour(window));
  palette.setColor(QPalette::WindowText, Colour(text));
  for (const QPalette::ColorRole role :
       {QPalette::Light, QPalette::Midlight, QPalette::Mid, QPalette::Dark, QPalette::Shadow}) {
    palette.setColor(role, Colour(bevel));
  }
  return palette;
}

// Three desktops' palettes, as Qt 6.4 builds them from their settings.
QPalette Adwaita() {
  return DesktopPalette("#efefef", "#000000", "#b8b8b8");
}
QPalette AdwaitaDark() {
  return DesktopPalette("#323232", "#f0f0f0", "#262626");
}
QPalette BreezeDark() {
  return DesktopPalette("#31363b", "#eff0f1", "#41484e");
}

// Hue in degrees, 0 to 360, as a person would name the colour.
double Hue(const QColor& c) {
  return c.toHsv().hueF() * 360.0;
}

}  // namespace

class ColoursTest : public QObject {
  Q_OBJECT

 private slots:
  // Reference ratios as the WCAG 2 definition gives them.
  void contrastRatio_data() {
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<double>("ratio");
    // clang-format off
    QTest::newRow("black on white") << "#000000" << "#ffffff" << 21.0;
    QTest::newRow("either order") << "#ffffff" << "#000000" << 21.0;
    QTest::newRow("same colour") << "#336699" << "#336699" << 1.0;
    QTest::newRow("darkest grey passing AA on white") << "#767676" << "#ffffff" << 4.54;
    QTest::newRow("next lighter grey fails") << "#777777" << "#ffffff" << 4.48;
    QTest::newRow("the design's green on white") << "#008000" << "#ffffff" << 5.14;
    QTest::newRow("the design's blue on white") << "#0000ff" << "#ffffff" << 8.59;
    QTest::newRow("the design's green on Adwaita dark") << "#008000" << "#323232" << 2.50;
    // clang-format on
  }

  void contrastRatio() {
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(double, ratio);
    const double measured = bmi::ui::ContrastRatio(QColor(a), QColor(b));
    QVERIFY2(std::abs(measured - ratio) < 0.01, qPrintable(QString::number(measured)));
  }

  void isDarkPalette_data() {
    QTest::addColumn<QPalette>("palette");
    QTest::addColumn<bool>("dark");
    // clang-format off
    QTest::newRow("Adwaita") << Adwaita() << false;
    QTest::newRow("Adwaita dark") << AdwaitaDark() << true;
    QTest::newRow("Breeze Dark") << BreezeDark() << true;
    QTest::newRow("light text colours, lighter window") << DesktopPalette("#ffffff", "#f0f0f0", "#b8b8b8") << false;
    // Neither at least as bright as the other in every channel: only the
    // luminance can tell.
    QTest::newRow("red window, brighter green text") << DesktopPalette("#ff0000", "#00ff00", "#800000") << true;
    QTest::newRow("green window, darker red text") << DesktopPalette("#00ff00", "#ff0000", "#008000") << false;
    QTest::newRow("blue window, darker grey text") << DesktopPalette("#0000ff", "#404040", "#000080") << false;
    QTest::newRow("blue window, brighter grey text") << DesktopPalette("#0000ff", "#505050", "#000080") << true;
    QTest::newRow("window one step darker in each channel") << DesktopPalette("#7f7f7f", "#808080", "#606060") << true;
    QTest::newRow("window one step darker in blue only") << DesktopPalette("#80807f", "#808080", "#606060") << true;
    QTest::newRow("text as bright as the window") << DesktopPalette("#808080", "#808080", "#606060") << false;
    // clang-format on
  }

  void isDarkPalette() {
    QFETCH(QPalette, palette);
    QFETCH(bool, dark);
    QCOMPARE(bmi::ui::IsDarkPalette(palette), dark);
  }

  // A colour too faint on its background comes back with the contrast asked
  // for, barely more, in the same hue; one that has it comes back as it is.
  void readableOn_data() {
    QTest::addColumn<QString>("colour");
    QTest::addColumn<QString>("background");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<QString>("expected");  // empty: any colour that passes
    const double text = bmi::ui::kTextContrastTarget;
    const double control = bmi::ui::kMinimumControlContrast;
    // clang-format off
    QTest::newRow("green on Adwaita dark") << "#008000" << "#323232" << text << "";
    QTest::newRow("green on Breeze Dark") << "#008000" << "#31363b" << text << "";
    QTest::newRow("blue on Adwaita dark") << "#0000ff" << "#323232" << text << "";
    QTest::newRow("Breeze Dark link blue on its window") << "#1d99f3" << "#31363b" << text << "";
    QTest::newRow("Adwaita dark bevel on its window") << "#2a2a2a" << "#323232" << control << "";
    QTest::newRow("Breeze Dark bevel on its window") << "#25292c" << "#31363b" << control << "";
    QTest::newRow("yellow darkened on white") << "#e0e000" << "#ffffff" << text << "";
    QTest::newRow("enough already") << "#008000" << "#ffffff" << 4.5 << "#008000";
    QTest::newRow("out of reach on mid grey: black") << "#0000ff" << "#808080" << 10.0 << "#000000";
    QTest::newRow("out of reach on dark grey: white") << "#008000" << "#404040" << 12.0 << "#ffffff";
    // clang-format on
  }

  void readableOn() {
    QFETCH(QString, colour);
    QFETCH(QString, background);
    QFETCH(double, minimum);
    QFETCH(QString, expected);
    const QColor result = bmi::ui::ReadableOn(QColor(colour), QColor(background), minimum);
    if (!expected.isEmpty()) {
      QCOMPARE(result.name(), expected);
      return;
    }
    const double contrast = bmi::ui::ContrastRatio(result, QColor(background));
    const QString seen = result.name() + QStringLiteral(" at %1:1").arg(contrast);
    QVERIFY2(contrast >= minimum, qPrintable(seen));
    QVERIFY2(contrast <= minimum * 1.05, qPrintable(seen));
    // The hue a person sees is OKLab's; measured as HSV hue here, it moves a
    // little (a lightened pure blue by about 20 degrees), but a colour never
    // turns into a neighbouring one (blue to cyan or violet, green to yellow).
    if (QColor(colour).hsvSaturationF() > 0.5) {
      const double drift = std::abs(Hue(result) - Hue(QColor(colour)));
      QVERIFY2(std::min(drift, 360.0 - drift) <= 25.0, qPrintable(seen));
    }
  }

  // On a light palette the design's colour stays exact, however faint; on a
  // dark one it is lifted to the text contrast on the window.
  void themedTextColour_data() {
    QTest::addColumn<QPalette>("palette");
    QTest::addColumn<QString>("design");
    QTest::addColumn<bool>("exact");
    const QPalette light = Adwaita();
    const QPalette dark = AdwaitaDark();
    // clang-format off
    QTest::newRow("green, light") << light << "#008000" << true;
    QTest::newRow("faint yellow, light") << light << "#ffff80" << true;
    QTest::newRow("green, dark") << dark << "#008000" << false;
    QTest::newRow("blue, dark") << dark << "#0000ff" << false;
    QTest::newRow("pale green already readable, dark") << dark << "#80ff80" << true;
    // clang-format on
  }

  void themedTextColour() {
    QFETCH(QPalette, palette);
    QFETCH(QString, design);
    QFETCH(bool, exact);
    const QColor shown = bmi::ui::ThemedTextColour(QColor(design), palette);
    if (exact) {
      QCOMPARE(shown.name(), design);
    } else {
      QVERIFY(bmi::ui::ContrastRatio(shown, palette.color(QPalette::Window)) >=
              bmi::ui::kTextContrastTarget);
    }
  }

  // Only the five bevel colours are set, in every colour group: the
  // palette's own on a light palette, outlines that show on a dark one.
  void themedIndicatorPalette_data() { isDarkPalette_data(); }

  void themedIndicatorPalette() {
    QFETCH(QPalette, palette);
    QFETCH(bool, dark);
    const QPalette themed = bmi::ui::ThemedIndicatorPalette(palette);
    const QColor window = palette.color(QPalette::Window);
    const QList<QPalette::ColorRole> bevel{QPalette::Light, QPalette::Midlight, QPalette::Mid,
                                           QPalette::Dark, QPalette::Shadow};
    for (const QPalette::ColorGroup group :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
      for (int r = 0; r < QPalette::NColorRoles; ++r) {
        const auto role = static_cast<QPalette::ColorRole>(r);
        const QString what = QStringLiteral("group %1, role %2").arg(group).arg(r);
        QVERIFY2(themed.isBrushSet(group, role) == bevel.contains(role), qPrintable(what));
        if (!bevel.contains(role)) continue;
        if (dark) {
          QVERIFY2(bmi::ui::ContrastRatio(themed.color(group, role), window) >=
                       bmi::ui::kMinimumControlContrast,
                   qPrintable(what));
        } else {
          QCOMPARE(themed.color(group, role), palette.color(group, role));
        }
      }
    }
  }
};

int main(int argc, char** argv) {
  TestApplication app(argc, argv);
  ColoursTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "colours_test.moc"
