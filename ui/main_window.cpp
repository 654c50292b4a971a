#include "main_window.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QShortcut>
#include <QValidator>
#include <algorithm>
#include <array>
#include <limits>
#include <type_traits>
#include <variant>

#include "announcement.h"
#include "appearance.h"
#include "application.h"
#include "bmi.h"
#include "build_config.h"
#include "colours.h"
#include "key_filter.h"
#include "ui_main_window.h"

TForm1* Form1 = nullptr;

namespace {

// Space left between the contact address and the text before it when the
// address has to move left to stay inside the window.
constexpr int kContactGap = 4;

// A single-line entry keeps only the first line of pasted text, as entries
// on the desktop do: a line copied from a terminal or a spreadsheet cell
// ends in a line break that would otherwise sit invisibly in the field.
// Every way of pasting (keys, context menu, middle button, drop) ends in
// one insertion, after which the caret stands right behind the inserted
// text; so whatever lies between the first line break and the caret came
// from the clipboard, and only that is cut. Nothing else is checked.
class FirstLineOfPaste : public QValidator {
 public:
  using QValidator::QValidator;

  State validate(QString& text, int& cursor) const override {
    const auto found =
        std::find_if(text.cbegin(), text.cend(), [](QChar c) { return c == u'\r' || c == u'\n'; });
    if (found == text.cend()) return Acceptable;
    const qsizetype lineBreak = found - text.cbegin();
    const qsizetype end = cursor > lineBreak ? cursor : text.size();
    text.remove(lineBreak, end - lineBreak);
    cursor = static_cast<int>(lineBreak);
    return Acceptable;
  }
};

}  // namespace

char DecimalSeparatorFor(const QLocale& locale) {
  const QString separator = locale.decimalPoint();
  if (separator.size() == 1 && separator.front().unicode() < 0x80) {
    return static_cast<char>(separator.front().unicode());
  }
  return '.';
}

TForm1::TForm1(QWidget* parent)
    : QWidget(parent),
      ui_(std::make_unique<Ui::TForm1>()),
      openUrl_(bmi::ui::DesktopUrlOpener()),
      localeSource_([] { return QLocale::system(); }) {
  ui_->setupUi(this);
  ui_->btnCalculate->setIcon(bmi::ui::ResourceIcon(QStringLiteral("calculate")));
  ui_->RadioGenderButtons->setId(ui_->RadioGenderMale, 0);
  ui_->RadioGenderButtons->setId(ui_->RadioGenderFemale, 1);

  // A fixed window with a system menu and a minimise button, no maximise.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(kClientSize);
  move(294, 196);
  setWindowTitle(QStringLiteral("Brenvo Body Mass Index calculator :: ") +
                 QString::fromUtf8(bmi::config::MakerSiteAddress));

  ui_->Label9->setText(QString::fromUtf8(bmi::config::MakerContactAddress));
  ui_->amazonLNK->setText(QStringLiteral("http://") + QString::fromUtf8(bmi::config::RetailerHost));
  ui_->Label12->setText(ui_->Label12->text().arg(QString::fromUtf8(bmi::config::RetailerName)));

  applyFonts();
  for (QWidget* text :
       std::initializer_list<QWidget*>{ui_->Label5, ui_->Label8, ui_->GroupBox1, ui_->Label9}) {
    designColours_.emplace_back(text, text->palette().color(QPalette::WindowText));
  }
  applyColours();
  sizeLabelsToText();
  placeContactAddress();

  // Characters typed into the entries go through the key filter first. Input
  // methods are off there so that every character arrives as a key press.
  for (QLineEdit* field : {ui_->Height, ui_->Weight}) {
    field->setAttribute(Qt::WA_InputMethodEnabled, false);
    field->installEventFilter(this);
    // Only typing is limited; pasted text may be of any length (Qt would
    // otherwise cut it at 32767 characters).
    field->setMaxLength(std::numeric_limits<int>::max());
    field->setValidator(new FirstLineOfPaste(field));
  }

  // Enter presses the Calculate button while it has the focus. It is not
  // a default button, so Enter in the fields stays without effect.
  ui_->btnCalculate->installEventFilter(this);
  // Qt makes only the checked button of each radio set a Tab stop; the
  // arrow keys are handled here so that they go round each set in order.
  for (QRadioButton* button :
       {ui_->Ecm, ui_->Einch, ui_->RadioGenderMale, ui_->RadioGenderFemale}) {
    button->installEventFilter(this);
  }

  connect(ui_->btnCalculate, &QPushButton::clicked, this,
          [this] { bmi::ui::RunHandler([this] { btnCalculateClick(ui_->btnCalculate); }); });
  connect(ui_->Label9, &ClickLabel::clicked, this,
          [this] { bmi::ui::RunHandler([this] { amazonLBLClick(ui_->Label9); }); });
  connect(ui_->amazonLNK, &ClickLabel::clicked, this,
          [this] { bmi::ui::RunHandler([this] { amazonLNKClick(ui_->amazonLNK); }); });
  addLinkShortcut(ui_->Label9, QKeySequence(Qt::ALT | Qt::Key_E),
                  tr("Opens a new e-mail message to request a new version."));
  addLinkShortcut(ui_->amazonLNK, QKeySequence(Qt::ALT | Qt::Key_R),
                  tr("Opens the retailer's web site in the browser."));

  readDecimalSeparator();
  ui_->Height->setFocus();
}

TForm1::~TForm1() = default;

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
  QFont heading = ui_->Label5->font();
  heading.setPixelSize(bmi::ui::kHeadingFontPixels);
  ui_->Label5->setFont(heading);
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
  for (QLabel* label : {ui_->Label3, ui_->Label4}) {
    setTextColour(label, system.color(QPalette::WindowText));
  }
  setTextColour(ui_->amazonLNK, bmi::ui::ThemedTextColour(system.color(QPalette::Link), system));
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
    if (label == ui_->BMI) continue;
    const QSize hint = label->sizeHint();
    label->resize(hint.width(), std::max(label->height(), hint.height()));
  }
}

void TForm1::placeContactAddress() {
  // The address keeps its designed place unless it would run past the
  // window's edge; then it moves left, but never onto the text before it.
  const int overhang = ui_->Label9->geometry().right() + 1 - width();
  if (overhang <= 0) return;
  const int leftmost = ui_->Label11->geometry().right() + 1 + kContactGap;
  ui_->Label9->move(std::max(leftmost, ui_->Label9->x() - overhang), ui_->Label9->y());
}

void TForm1::btnCalculateClick(QObject* /*Sender*/) {
  const QByteArray weight = ui_->Weight->text().toUtf8();
  const QByteArray height = ui_->Height->text().toUtf8();
  const bmi::UnitSystem units =
      ui_->Ecm->isChecked() ? bmi::UnitSystem::Metric : bmi::UnitSystem::Imperial;
  const bmi::Gender gender =
      ui_->RadioGenderButtons->checkedId() == 0 ? bmi::Gender::Male : bmi::Gender::Female;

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
          ui_->BMI->setText(QString::fromStdString(o.bmiText));
          ui_->Wstatus->setText(QString::fromStdString(o.statusText));
          ui_->Wstatus->adjustSize();
          bmi::ui::Announce(this, bmi::ui::CaptionedValues({ui_->BMI, ui_->Wstatus}));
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
  if (watched == ui_->Height || watched == ui_->Weight) {
    if (event->type() == QEvent::KeyPress) {
      const auto& key = *static_cast<QKeyEvent*>(event);
      if (const std::optional<char> typed = bmi::ui::TypedCharacter(key)) {
        return !typeThroughFilter(static_cast<QLineEdit*>(watched), *typed, {});
      }
      // The field would insert the text of Alt and Meta combinations (Qt
      // refuses only Ctrl ones); here they are commands and type nothing.
      return bmi::ui::CarriesText(key);
    }
    if (event->type() == QEvent::InputMethod) {
      // Input methods are off in the fields, yet dead keys and compose
      // sequences still arrive as committed text on X11: each of its
      // characters is typed through the filter.
      auto* field = static_cast<QLineEdit*>(watched);
      const QString text = static_cast<QInputMethodEvent*>(event)->commitString();
      for (const char32_t c : text.toUcs4()) {
        if (c < 0x20 || c == 0x7f) continue;  // no key types these into a field
        typeThroughFilter(field, c < 0x80 ? static_cast<char>(c) : bmi::ui::kNonAsciiCharacter,
                          QString::fromUcs4(&c, 1));
      }
      return true;
    }
  }
  if (watched == ui_->btnCalculate && event->type() == QEvent::KeyPress) {
    const auto& key = *static_cast<QKeyEvent*>(event);
    if ((key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) &&
        (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
      if (!key.isAutoRepeat()) ui_->btnCalculate->click();
      return true;
    }
  }
  if (event->type() == QEvent::KeyPress && qobject_cast<QRadioButton*>(watched)) {
    return moveWithinRadioSet(static_cast<QRadioButton*>(watched),
                              static_cast<QKeyEvent*>(event)->key());
  }
  return QWidget::eventFilter(watched, event);
}

bool TForm1::typeThroughFilter(QLineEdit* field, char key, const QString& insertText) {
  bmi::ui::RunHandler([&] { WeightKeyPress(field, key); });
  if (key == 0) return false;  // discarded: the field never sees it
  if (!insertText.isEmpty()) field->insert(insertText);
  return true;
}

bool TForm1::moveWithinRadioSet(QRadioButton* from, int key) {
  int step = 0;
  if (key == Qt::Key_Up || key == Qt::Key_Left) step = -1;
  if (key == Qt::Key_Down || key == Qt::Key_Right) step = 1;
  if (step == 0) return false;
  // Each set in its order on screen.
  for (const auto& set : {std::array{ui_->Ecm, ui_->Einch},
                          std::array{ui_->RadioGenderMale, ui_->RadioGenderFemale}}) {
    const auto at = std::find(set.begin(), set.end(), from);
    if (at == set.end()) continue;
    const auto size = static_cast<std::ptrdiff_t>(set.size());
    QRadioButton* to = set[static_cast<size_t>((at - set.begin() + step + size) % size)];
    to->setFocus(Qt::OtherFocusReason);
    to->setChecked(true);
    return true;
  }
  return false;
}

void TForm1::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LocaleChange) readDecimalSeparator();
  // Desktops switch between light and dark themes while programs run.
  if (event->type() == QEvent::PaletteChange) applyColours();
  QWidget::changeEvent(event);
}
