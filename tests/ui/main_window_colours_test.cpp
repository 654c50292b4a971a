// The window's texts under light and dark desktop palettes, measured from
// the rendered pixels as a person would see them.
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QtTest>
#include <array>
#include <cmath>
#include <initializer_list>
#include <map>
#include <memory>
#include <utility>

#include "application.h"
#include "find_child.h"
#include "group_title.h"
#include "main_window.h"
#include "test_application.h"

namespace {

// WCAG 2 relative luminance and contrast ratio, written out here on their
// own so that the measurement does not trust the program's arithmetic.
double Luminance(const QColor& c) {
  const auto linear = [](double v) {
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

double Contrast(const QColor& a, const QColor& b) {
  const double la = Luminance(a);
  const double lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

using Roles = std::map<QPalette::ColorRole, const char*>;

QPalette PaletteOf(const Roles& roles) {
  QPalette palette;
  for (const auto& [role, colour] : roles) {
    palette.setColor(role, QColor(QString::fromLatin1(colour)));
  }
  return palette;
}

// The palettes Qt 6.4 builds from real desktop settings, read from
// QApplication::palette() under each (the disabled group aside):
// QT_QPA_PLATFORMTHEME=gtk3 with GTK_THEME=Adwaita and Adwaita:dark, and
// XDG_CURRENT_DESKTOP=KDE with the Breeze Dark colour scheme in kdeglobals.
const Roles kAdwaitaLight = {
    {QPalette::WindowText, "#000000"},   {QPalette::Button, "#efefef"},
    {QPalette::Light, "#ffffff"},        {QPalette::Midlight, "#cacaca"},
    {QPalette::Dark, "#9f9f9f"},         {QPalette::Mid, "#b8b8b8"},
    {QPalette::Text, "#000000"},         {QPalette::BrightText, "#ffffff"},
    {QPalette::ButtonText, "#000000"},   {QPalette::Base, "#ffffff"},
    {QPalette::Window, "#efefef"},       {QPalette::Shadow, "#767676"},
    {QPalette::Highlight, "#308cc6"},    {QPalette::HighlightedText, "#ffffff"},
    {QPalette::Link, "#0000ff"},         {QPalette::LinkVisited, "#ff00ff"},
    {QPalette::AlternateBase, "#f7f7f7"}};
const Roles kAdwaitaDark = {
    {QPalette::WindowText, "#f0f0f0"},   {QPalette::Button, "#323232"},
    {QPalette::Light, "#4b4b4b"},        {QPalette::Midlight, "#2a2a2a"},
    {QPalette::Dark, "#212121"},         {QPalette::Mid, "#262626"},
    {QPalette::Text, "#f0f0f0"},         {QPalette::BrightText, "#4b4b4b"},
    {QPalette::ButtonText, "#f0f0f0"},   {QPalette::Base, "#242424"},
    {QPalette::Window, "#323232"},       {QPalette::Shadow, "#191919"},
    {QPalette::Highlight, "#308cc6"},    {QPalette::HighlightedText, "#f0f0f0"},
    {QPalette::Link, "#308cc6"},         {QPalette::LinkVisited, "#ff00ff"},
    {QPalette::AlternateBase, "#2b2b2b"}};
const Roles kBreezeDark = {
    {QPalette::WindowText, "#eff0f1"},   {QPalette::Button, "#31363b"},
    {QPalette::Light, "#181b1d"},        {QPalette::Midlight, "#25292c"},
    {QPalette::Dark, "#626c76"},         {QPalette::Mid, "#41484e"},
    {QPalette::Text, "#eff0f1"},         {QPalette::BrightText, "#ffffff"},
    {QPalette::ButtonText, "#eff0f1"},   {QPalette::Base, "#232629"},
    {QPalette::Window, "#31363b"},       {QPalette::Shadow, "#000000"},
    {QPalette::Highlight, "#3daee9"},    {QPalette::HighlightedText, "#eff0f1"},
    {QPalette::Link, "#1d99f3"},         {QPalette::LinkVisited, "#9b59b6"},
    {QPalette::AlternateBase, "#232629"}};

// What one piece of the window shows: the colour most of its pixels have
// (what it sits on) and, of the rest, the one that stands out most from it
// (the ink of its text or the ring of an indicator).
struct Sample {
  QString what;
  QColor background;
  QColor ink;
  double contrast() const { return Contrast(ink, background); }
};

Sample Measure(const QImage& shot, const QRect& area, const QString& what) {
  QHash<QRgb, int> counts;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) ++counts[shot.pixel(x, y)];
  }
  QRgb background = 0;
  int most = -1;
  for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
    if (it.value() > most) std::tie(background, most) = std::pair{it.key(), it.value()};
  }
  QRgb ink = background;
  for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
    if (Contrast(QColor(it.key()), QColor(background)) >
        Contrast(QColor(ink), QColor(background))) {
      ink = it.key();
    }
  }
  return {what, QColor(background), QColor(ink)};
}

// The desktop changes its palette, as when the user switches themes. The
// change reaches windows through the event loop.
void SwitchPalette(const QPalette& palette) {
  QApplication::setPalette(palette);
  QCoreApplication::processEvents();
}

// Restores the application's palette however a test ends.
class PaletteGuard {
 public:
  PaletteGuard() : saved_(QApplication::palette()) {}
  ~PaletteGuard() { SwitchPalette(saved_); }
  PaletteGuard(const PaletteGuard&) = delete;
  PaletteGuard& operator=(const PaletteGuard&) = delete;

 private:
  QPalette saved_;
};

// Whether a pixel is the colour laid over the background at nearly full
// coverage, as the fullest pixels of antialiased text are.
bool IsInkOf(const QColor& pixel, const QColor& colour, const QColor& background) {
  const std::array<int, 3> p{pixel.red(), pixel.green(), pixel.blue()};
  const std::array<int, 3> c{colour.red(), colour.green(), colour.blue()};
  const std::array<int, 3> b{background.red(), background.green(), background.blue()};
  double coverage = 0;
  int channels = 0;
  for (size_t i = 0; i < 3; ++i) {
    if (c[i] == b[i]) continue;
    coverage += double(p[i] - b[i]) / double(c[i] - b[i]);
    ++channels;
  }
  coverage = channels == 0 ? 1.0 : coverage / channels;
  if (coverage < 0.9) return false;
  for (size_t i = 0; i < 3; ++i) {
    if (std::abs(p[i] - (coverage * c[i] + (1 - coverage) * b[i])) > 2.0) return false;
  }
  return true;
}

// Hue in degrees, 0 to 360.
double Hue(const QColor& c) {
  return c.toHsv().hueF() * 360.0;
}

}  // namespace

class MainWindowColoursTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<bmi::ui::MainWindow> form_;

  // Every text of the window, every group caption and every radio button's
  // text and indicator, as drawn now.
  QList<Sample> measureWindow() const {
    const QImage shot = form_->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const auto inForm = [this](const QWidget* w, const QRect& r) {
      return QRect(w->mapTo(form_.get(), r.topLeft()), r.size());
    };
    QList<Sample> samples;
    for (QLabel* label : form_->findChildren<QLabel*>()) {
      if (!label->isVisible() || label->text().isEmpty()) continue;
      samples << Measure(shot, inForm(label, label->contentsRect()), label->objectName());
    }
    for (QLineEdit* field : form_->findChildren<QLineEdit*>()) {
      samples << Measure(shot, inForm(field, field->contentsRect().adjusted(2, 2, -2, -2)),
                         field->objectName());
    }
    for (QGroupBox* group : form_->findChildren<QGroupBox*>()) {
      samples << Measure(shot, inForm(group, GroupTitleRect(group)),
                         group->objectName() + QStringLiteral(" title"));
    }
    for (QRadioButton* radio : form_->findChildren<QRadioButton*>()) {
      QStyleOptionButton option;
      option.initFrom(radio);
      option.text = radio->text();
      const QRect text =
          radio->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, radio);
      const QRect indicator =
          radio->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, radio);
      samples << Measure(shot, inForm(radio, text), radio->objectName());
      // The indicator against the window around it, which is what shows
      // where it is.
      Sample ring = Measure(shot, inForm(radio, indicator), radio->objectName());
      ring.background = Measure(shot, inForm(radio, radio->rect()), QString()).background;
      ring.what += radio->isChecked() ? QStringLiteral(" indicator (checked)")
                                      : QStringLiteral(" indicator (unchecked)");
      samples << ring;
    }
    return samples;
  }

  static QString describe(const Sample& s) {
    return QStringLiteral("%1: %2 on %3 = %4:1")
        .arg(s.what, s.ink.name(), s.background.name())
        .arg(s.contrast(), 0, 'f', 2);
  }

  // A new window with something in every text: a result and both entries.
  void openWindow() {
    form_ = std::make_unique<bmi::ui::MainWindow>();
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    for (auto [name, text] : {std::pair{"heightEntry", "175"}, std::pair{"weightEntry", "50"}}) {
      FindChild<QLineEdit>(form_, name)->setFocus();
      QTest::keyClicks(FindChild<QLineEdit>(form_, name), QString::fromLatin1(text));
    }
    QTest::mouseClick(FindChild<QPushButton>(form_, "calculateButton"), Qt::LeftButton);
    QCOMPARE(FindChild<QLabel>(form_, "statusValue")->text(), QStringLiteral("Underweight"));
  }

 private slots:
  void cleanup() { form_.reset(); }

  void coloursFollowTheDesktopPalette_data() {
    QTest::addColumn<QPalette>("light");
    QTest::addColumn<QPalette>("dark");
    QTest::addColumn<bool>("startDark");
    const QPalette startUp = QApplication::palette();
    const QPalette adwaitaLight = PaletteOf(kAdwaitaLight);
    QTest::newRow("GTK Adwaita dark") << adwaitaLight << PaletteOf(kAdwaitaDark) << false;
    QTest::newRow("KDE Breeze Dark") << startUp << PaletteOf(kBreezeDark) << false;
    QTest::newRow("started under Adwaita dark") << adwaitaLight << PaletteOf(kAdwaitaDark) << true;
  }

  // The window opens under a light palette and is still open while the
  // desktop turns dark and light again, as when the user switches themes;
  // or it opens under a dark palette.
  void coloursFollowTheDesktopPalette() {
    QFETCH(QPalette, light);
    QFETCH(QPalette, dark);
    QFETCH(bool, startDark);
    PaletteGuard guard;
    SwitchPalette(startDark ? dark : light);
    openWindow();
    if (QTest::currentTestFailed()) return;
    if (!startDark) {
      checkDesignColours();
      if (QTest::currentTestFailed()) return;
      SwitchPalette(dark);
    }
    checkReadable();
    if (QTest::currentTestFailed()) return;
    SwitchPalette(light);
    checkDesignColours();
  }

 private:
  // On a dark palette texts reach the contrast the accessibility guidelines
  // ask of normal text (4.5:1), radio indicators that of controls (3:1), and
  // the coloured texts keep their hue.
  void checkReadable() const {
    QStringList problems;
    QStringList measured;
    for (const Sample& s : measureWindow()) {
      measured << describe(s);
      const double minimum = s.what.contains(QLatin1String("indicator")) ? 3.0 : 4.5;
      if (s.contrast() < minimum) problems << describe(s);
    }
    qInfo().noquote() << measured.join(QLatin1Char('\n'));
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));

    // Green stays green (the design's 120 degrees), the links stay blue.
    const QImage shot = form_->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (const char* green : {"instructions", "goodHealthWish", "bmiValue", "statusValue"}) {
      const double hue = Hue(inkOf(shot, green));
      QVERIFY2(std::abs(hue - 120.0) <= 15.0,
               qPrintable(QStringLiteral("%1 hue %2").arg(QLatin1String(green)).arg(hue)));
    }
    for (const char* link : {"contactLink", "retailerLink"}) {
      const double hue = Hue(inkOf(shot, link));
      QVERIFY2(hue >= 200.0 && hue <= 245.0,
               qPrintable(QStringLiteral("%1 hue %2").arg(QLatin1String(link)).arg(hue)));
    }
  }

  // On a light palette the design's colours are the texts' own, exactly,
  // and drawn so: the fullest pixels of each coloured text are its colour.
  void checkDesignColours() const {
    const QImage shot = form_->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QPalette palette = QApplication::palette();
    const QColor green(0x00, 0x80, 0x00);
    const std::initializer_list<std::pair<const char*, QColor>> expected = {
        {"instructions", green},
        {"goodHealthWish", green},
        {"resultsBox", green},
        {"bmiValue", green},
        {"statusValue", green},
        {"contactLink", QColor(0x00, 0x00, 0xff)},
        {"retailerLink", palette.color(QPalette::Link)},
        {"statusCaption", palette.color(QPalette::WindowText)},
        {"bmiCaption", palette.color(QPalette::WindowText)},
        {"referralOffer", palette.color(QPalette::WindowText)}};
    for (const auto& [name, colour] : expected) {
      QCOMPARE(FindChild<QWidget>(form_, name)->palette().color(QPalette::WindowText), colour);
      const QColor ink = inkOf(shot, name);
      QVERIFY2(IsInkOf(ink, colour, palette.color(QPalette::Window)),
               qPrintable(QStringLiteral("%1 drawn %2, designed %3")
                              .arg(QLatin1String(name), ink.name(), colour.name())));
    }
  }

  // The ink of a text, or of a group's title.
  QColor inkOf(const QImage& shot, const char* name) const {
    auto* w = FindChild<QWidget>(form_, name);
    auto* group = qobject_cast<QGroupBox*>(w);
    const QRect area = group != nullptr ? GroupTitleRect(group) : w->rect();
    return Measure(shot, QRect(w->mapTo(form_.get(), area.topLeft()), area.size()), QString()).ink;
  }
};

int main(int argc, char** argv) {
  TestApplication app(argc, argv);
  MainWindowColoursTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "main_window_colours_test.moc"
