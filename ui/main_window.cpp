#include "main_window.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QKeyEvent>
#include <QShortcut>
#include <limits>
#include <type_traits>
#include <variant>

#include "appearance.h"
#include "application.h"
#include "bmi.h"
#include "build_config.h"
#include "key_filter.h"

TForm1* Form1 = nullptr;

namespace {

// Space left between the contact address and the text before it when the
// address has to move left to stay inside the window.
constexpr int kContactGap = 4;

// Assistive technology announces a top-level window as a frame with its
// title; a plain QWidget would otherwise be reported as an anonymous filler.
QAccessibleInterface* WindowAccessibleFactory(const QString& className, QObject* object) {
  if (className == QLatin1String("TForm1") && object->isWidgetType()) {
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
  }
  return nullptr;
}

}  // namespace

void TForm1::registerAccessibility() {
  QAccessible::installFactory(WindowAccessibleFactory);
}

char DecimalSeparatorFor(const QLocale& locale) {
  const QString separator = locale.decimalPoint();
  if (separator.size() == 1 && separator.front().unicode() < 0x80) {
    return static_cast<char>(separator.front().unicode());
  }
  return '.';
}

TForm1::TForm1(QWidget* parent)
    : QWidget(parent),
      openUrl_(bmi::ui::DesktopUrlOpener()),
      localeSource_([] { return QLocale::system(); }) {
  setupUi(this);
  btnCalculate->setIcon(bmi::ui::ResourceIcon(QStringLiteral("calculate")));
  RadioGenderButtons->setId(RadioGenderMale, 0);
  RadioGenderButtons->setId(RadioGenderFemale, 1);

  // A fixed window with a system menu and a minimise button, no maximise.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(kClientSize);
  move(294, 196);
  setWindowTitle(QStringLiteral("Brenvo Body Mass Index calculator :: ") +
                 QString::fromUtf8(bmi::config::MakerSiteAddress));

  Label9->setText(QString::fromUtf8(bmi::config::MakerContactAddress));
  amazonLNK->setText(QStringLiteral("http://") + QString::fromUtf8(bmi::config::RetailerHost));
  Label12->setText(Label12->text().arg(QString::fromUtf8(bmi::config::RetailerName)));

  applyFonts();
  for (QWidget* text : std::initializer_list<QWidget*>{Label5, Label8, GroupBox1, Label9}) {
    designColours_.emplace_back(text, text->palette().color(QPalette::WindowText));
  }
  applyColours();
  sizeLabelsToText();
  placeContactAddress();

  // Characters typed into the entries go through the key filter first. Input
  // methods are off there so that every character arrives as a key press.
  for (QLineEdit* field : {Height, Weight}) {
    field->setAttribute(Qt::WA_InputMethodEnabled, false);
    field->installEventFilter(this);
    // Only typing is limited; pasted text may be of any length (Qt would
    // otherwise cut it at 32767 characters).
    field->setMaxLength(std::numeric_limits<int>::max());
  }

  // Qt already makes only the checked button of each radio set a Tab stop,
  // with the arrow keys moving between them.

  connect(btnCalculate, &QPushButton::clicked, this,
          [this] { bmi::ui::RunHandler([this] { btnCalculateClick(btnCalculate); }); });
  connect(Label9, &ClickLabel::clicked, this,
          [this] { bmi::ui::RunHandler([this] { amazonLBLClick(Label9); }); });
  connect(amazonLNK, &ClickLabel::clicked, this,
          [this] { bmi::ui::RunHandler([this] { amazonLNKClick(amazonLNK); }); });
  addLinkShortcut(Label9, QKeySequence(Qt::ALT | Qt::Key_E),
                  tr("Opens a new e-mail message to request a new version."));
  addLinkShortcut(amazonLNK, QKeySequence(Qt::ALT | Qt::Key_R),
                  tr("Opens the retailer's web site in the browser."));

  readDecimalSeparator();
  Height->setFocus();
}

void TForm1::addLinkShortcut(ClickLabel* link, const QKeySequence& keys,
                             const QString& description) {
  // The links stay out of the Tab cycle; a shortcut opens each from
  // anywhere in the window, exactly as a click on it does.
  auto* shortcut = new QShortcut(keys, this);
  connect(shortcut, &QShortcut::activated, link, &ClickLabel::activate);
  link->setShortcut(keys);
  const QString text = description + QLatin1Char(' ') +
                       tr("Shortcut: %1").arg(keys.toString(QKeySequence::NativeText));
  link->setToolTip(text);
  link->setAccessibleDescription(text);
}

void TForm1::setUrlOpener(bmi::ui::UrlOpener opener) {
  openUrl_ = std::move(opener);
}

void TForm1::setLocaleSource(std::function<QLocale()> source) {
  localeSource_ = std::move(source);
  readDecimalSeparator();
}

void TForm1::readDecimalSeparator() {
  decimalSeparator_ = DecimalSeparatorFor(localeSource_());
}

void TForm1::applyFonts() {
  // Designer stores font sizes in whole points only; the sizes are set here
  // in pixels, which is what a fixed pixel layout needs.
  setFont(bmi::ui::WindowFont());
  QFont heading = Label5->font();
  heading.setPixelSize(bmi::ui::kHeadingFontPixels);
  Label5->setFont(heading);
}

void TForm1::applyColours() {
  // System colours follow the desktop's palette: the hyperlink colour for
  // the retailer link, the window text colour for the two captions inside
  // the green results group. The design's own colours stay exact on a light
  // palette and are made readable on a dark one, as is a theme's link
  // colour that is too dark for its own window.
  const QPalette system = palette();
  const auto setTextColour = [](QWidget* text, const QColor& colour) {
    QPalette p = text->palette();
    p.setColor(QPalette::WindowText, colour);
    text->setPalette(p);
  };
  for (QLabel* label : {Label3, Label4}) {
    setTextColour(label, system.color(QPalette::WindowText));
  }
  setTextColour(amazonLNK, bmi::ui::ThemedTextColour(system.color(QPalette::Link), system));
  for (const auto& [text, design] : designColours_) {
    setTextColour(text, bmi::ui::ThemedTextColour(design, system));
  }
  const QPalette indicators = bmi::ui::ThemedIndicatorPalette(system);
  for (QRadioButton* radio : findChildren<QRadioButton*>()) radio->setPalette(indicators);
}

void TForm1::sizeLabelsToText() {
  // Labels take the size of their text, as the design has them; BMI alone
  // keeps its fixed width and cuts a long number off.
  for (QLabel* label : findChildren<QLabel*>()) {
    if (label == BMI) continue;
    const QSize hint = label->sizeHint();
    label->resize(hint.width(), std::max(label->height(), hint.height()));
  }
}

void TForm1::placeContactAddress() {
  // The address keeps its designed place unless it would run past the
  // window's edge; then it moves left, but never onto the text before it.
  const int overhang = Label9->geometry().right() + 1 - width();
  if (overhang <= 0) return;
  const int leftmost = Label11->geometry().right() + 1 + kContactGap;
  Label9->move(std::max(leftmost, Label9->x() - overhang), Label9->y());
}

void TForm1::btnCalculateClick(QObject* /*Sender*/) {
  const QByteArray weight = Weight->text().toUtf8();
  const QByteArray height = Height->text().toUtf8();
  const bmi::UnitSystem units =
      Ecm->isChecked() ? bmi::UnitSystem::Metric : bmi::UnitSystem::Imperial;
  const bmi::Gender gender =
      RadioGenderButtons->checkedId() == 0 ? bmi::Gender::Male : bmi::Gender::Female;

  // Throws FloatingPointOverflow before anything is shown.
  const bmi::CalculationOutcome outcome =
      bmi::Calculate(std::string_view(weight.constData(), static_cast<size_t>(weight.size())),
                     std::string_view(height.constData(), static_cast<size_t>(height.size())),
                     units, gender, decimalSeparator_);

  std::visit(
      [this](const auto& o) {
        using T = std::decay_t<decltype(o)>;
        if constexpr (std::is_same_v<T, bmi::Message>) {
          bmi::ui::ShowMessage(QString::fromStdString(o.text));
        } else if constexpr (std::is_same_v<T, bmi::Result>) {
          BMI->setText(QString::fromStdString(o.bmiText));
          Wstatus->setText(QString::fromStdString(o.statusText));
          Wstatus->adjustSize();
        }
      },
      outcome);
}

void TForm1::WeightKeyPress(QObject* Sender, char& Key) {
  const auto* field = qobject_cast<const QLineEdit*>(Sender);
  if (field == nullptr) return;
  Key = bmi::ui::FilterEntryKey(Key, bmi::ui::CharacterCount(field->text()),
                                field->hasSelectedText() ? field->selectionLength() : 0);
}

void TForm1::amazonLBLClick(QObject* Sender) {
  if (qobject_cast<QLabel*>(Sender) == nullptr) return;
  openUrl_(bmi::ui::ContactMailUrl(QString::fromUtf8(bmi::config::MakerContactAddress)));
}

void TForm1::amazonLNKClick(QObject* Sender) {
  if (qobject_cast<QLabel*>(Sender) == nullptr) return;
  openUrl_(bmi::ui::ReferralUrl(QString::fromUtf8(bmi::config::RetailerHost),
                                QString::fromUtf8(bmi::config::AssociateTag)));
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && (watched == Height || watched == Weight)) {
    const std::optional<char> typed = bmi::ui::TypedCharacter(*static_cast<QKeyEvent*>(event));
    if (typed) {
      char key = *typed;
      bmi::ui::RunHandler([&] { WeightKeyPress(watched, key); });
      if (key == 0) return true;  // discarded: the field never sees it
    }
  }
  return QWidget::eventFilter(watched, event);
}

void TForm1::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LocaleChange) readDecimalSeparator();
  // Desktops switch between light and dark themes while programs run.
  if (event->type() == QEvent::PaletteChange) applyColours();
  QWidget::changeEvent(event);
}
