#include "main_window.h"

#include <QKeyEvent>
#include <QShortcut>
#include <algorithm>
#include <array>
#include <limits>
#include <type_traits>
#include <variant>

#include "accessibility/announcement.h"
#include "accessibility/factory.h"
#include "appearance.h"
#include "bmi.h"
#include "build_config.h"
#include "click_label.h"
#include "colours.h"
#include "context_menu_key.h"
#include "key_filter.h"
#include "message_boxes.h"
#include "paste_filter.h"
#include "ui_main_window.h"

namespace bmi::ui {

namespace {

// Space left between the contact address and the text before it when the
// address has to move left to stay inside the window.
constexpr int kContactGap = 4;

}  // namespace

char DecimalSeparatorFor(const QLocale& locale) {
  const QString separator = locale.decimalPoint();
  if (separator.size() == 1 && separator.front().unicode() < 0x80) {
    return static_cast<char>(separator.front().unicode());
  }
  return '.';
}

MainWindow::MainWindow(QWidget* parent)
    : QWidget(parent),
      ui_(std::make_unique<::Ui::MainWindow>()),
      openUrl_(DesktopUrlOpener()),
      localeSource_([] { return QLocale::system(); }) {
  // Before any control exists: Qt keeps the first interface it makes.
  RegisterProgramWindow(this);
  ui_->setupUi(this);
  ui_->calculateButton->setIcon(ResourceIcon(QStringLiteral("calculate")));
  ui_->genderButtons->setId(ui_->maleButton, 0);
  ui_->genderButtons->setId(ui_->femaleButton, 1);

  // A fixed window with a system menu and a minimise button, no maximise.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(kClientSize);
  move(294, 196);
  setWindowTitle(QString::fromUtf8(bmi::config::WindowTitle));

  ui_->contactLink->setText(QString::fromUtf8(bmi::config::MakerContactAddress));
  ui_->retailerLink->setText(QStringLiteral("http://") +
                             QString::fromUtf8(bmi::config::RetailerHost));
  ui_->referralProgram->setText(
      ui_->referralProgram->text().arg(QString::fromUtf8(bmi::config::RetailerName)));

  applyFonts();
  for (QWidget* text : std::initializer_list<QWidget*>{ui_->instructions, ui_->goodHealthWish,
                                                       ui_->resultsBox, ui_->contactLink}) {
    designColours_.emplace_back(text, text->palette().color(QPalette::WindowText));
  }
  applyColours();
  sizeLabelsToText();
  placeContactAddress();

  auto* typing = new EntryKeyFilter(this);
  for (QLineEdit* field : {ui_->heightEntry, ui_->weightEntry}) {
    typing->watch(field);
    OpenContextMenuOnShiftF10(field);
    // Only typing is limited; pasted text may be of any length (Qt would
    // otherwise cut it at 32767 characters).
    field->setMaxLength(std::numeric_limits<int>::max());
    field->setValidator(new FirstLineOfPaste(field));
  }

  // Enter presses the Calculate button while it has the focus. It is not
  // a default button, so Enter in the fields stays without effect.
  ui_->calculateButton->installEventFilter(this);
  // Qt makes only the checked button of each radio set a Tab stop; the
  // arrow keys are handled here so that they go round each set in order.
  for (QRadioButton* button :
       {ui_->metricUnits, ui_->imperialUnits, ui_->maleButton, ui_->femaleButton}) {
    button->installEventFilter(this);
  }

  // Qt's own code calls these, so nothing they throw may leave them.
  connect(ui_->calculateButton, &QPushButton::clicked, this,
          [this] { RunReportingErrors([this] { calculate(); }); });
  connect(ui_->contactLink, &ClickLabel::clicked, this,
          [this] { RunReportingErrors([this] { openEmailLink(ui_->contactLink); }); });
  connect(ui_->retailerLink, &ClickLabel::clicked, this,
          [this] { RunReportingErrors([this] { openRetailerLink(ui_->retailerLink); }); });
  addLinkShortcut(ui_->contactLink, QKeySequence(Qt::ALT | Qt::Key_E),
                  tr("Opens a new e-mail message to request a new version."));
  addLinkShortcut(ui_->retailerLink, QKeySequence(Qt::ALT | Qt::Key_R),
                  tr("Opens the retailer's web site in the browser."));

  readDecimalSeparator();
  ui_->heightEntry->setFocus();
}

MainWindow::~MainWindow() = default;

void MainWindow::addLinkShortcut(ClickLabel* link, const QKeySequence& keys,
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

void MainWindow::setUrlOpener(UrlOpener opener) {
  openUrl_ = std::move(opener);
}

void MainWindow::setLocaleSource(std::function<QLocale()> source) {
  localeSource_ = std::move(source);
  readDecimalSeparator();
}

void MainWindow::readDecimalSeparator() {
  decimalSeparator_ = DecimalSeparatorFor(localeSource_());
}

void MainWindow::applyFonts() {
  // Designer stores font sizes in whole points only; the sizes are set here
  // in pixels, which is what a fixed pixel layout needs.
  setFont(WindowFont());
  QFont heading = ui_->instructions->font();
  heading.setPixelSize(kHeadingFontPixels);
  ui_->instructions->setFont(heading);
}

void MainWindow::applyColours() {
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
  for (QLabel* label : {ui_->statusCaption, ui_->bmiCaption}) {
    setTextColour(label, system.color(QPalette::WindowText));
  }
  setTextColour(ui_->retailerLink, ThemedTextColour(system.color(QPalette::Link), system));
  for (const auto& [text, design] : designColours_) {
    setTextColour(text, ThemedTextColour(design, system));
  }
  const QPalette indicators = ThemedIndicatorPalette(system);
  for (QRadioButton* radio : findChildren<QRadioButton*>()) radio->setPalette(indicators);
}

void MainWindow::sizeLabelsToText() {
  // Labels take the size of their text, as the design has them; BMI alone
  // keeps its fixed width and cuts a long number off.
  for (QLabel* label : findChildren<QLabel*>()) {
    if (label == ui_->bmiValue) continue;
    const QSize hint = label->sizeHint();
    label->resize(hint.width(), std::max(label->height(), hint.height()));
  }
}

void MainWindow::placeContactAddress() {
  // The address keeps its designed place unless it would run past the
  // window's edge; then it moves left, but never onto the text before it.
  const int overhang = ui_->contactLink->geometry().right() + 1 - width();
  if (overhang <= 0) return;
  const int leftmost = ui_->contactRequest->geometry().right() + 1 + kContactGap;
  ui_->contactLink->move(std::max(leftmost, ui_->contactLink->x() - overhang),
                         ui_->contactLink->y());
}

void MainWindow::calculate() {
  const QByteArray weight = ui_->weightEntry->text().toUtf8();
  const QByteArray height = ui_->heightEntry->text().toUtf8();
  const bmi::UnitSystem units =
      ui_->metricUnits->isChecked() ? bmi::UnitSystem::Metric : bmi::UnitSystem::Imperial;
  const bmi::Gender gender =
      ui_->genderButtons->checkedId() == 0 ? bmi::Gender::Male : bmi::Gender::Female;

  // Throws FloatingPointOverflow before anything is shown.
  const bmi::CalculationOutcome outcome =
      bmi::Calculate(std::string_view(weight.constData(), static_cast<size_t>(weight.size())),
                     std::string_view(height.constData(), static_cast<size_t>(height.size())),
                     units, gender, decimalSeparator_);

  std::visit(
      [this](const auto& o) {
        using T = std::decay_t<decltype(o)>;
        if constexpr (std::is_same_v<T, bmi::Message>) {
          ShowMessage(QString::fromStdString(o.text));
        } else if constexpr (std::is_same_v<T, bmi::Result>) {
          ui_->bmiValue->setText(QString::fromStdString(o.bmiText));
          ui_->statusValue->setText(QString::fromStdString(o.statusText));
          ui_->statusValue->adjustSize();
          Announce(this, CaptionedValues({ui_->bmiValue, ui_->statusValue}));
        }
      },
      outcome);
}

void MainWindow::openEmailLink(QObject* sender) {
  if (qobject_cast<QLabel*>(sender) == nullptr) return;
  openUrl_(ContactMailUrl(QString::fromUtf8(bmi::config::MakerContactAddress)));
}

void MainWindow::openRetailerLink(QObject* sender) {
  if (qobject_cast<QLabel*>(sender) == nullptr) return;
  openUrl_(ReferralUrl(QString::fromUtf8(bmi::config::RetailerHost),
                       QString::fromUtf8(bmi::config::AssociateTag)));
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ui_->calculateButton && event->type() == QEvent::KeyPress) {
    const auto& key = *static_cast<QKeyEvent*>(event);
    if ((key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) &&
        (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
      if (!key.isAutoRepeat()) ui_->calculateButton->click();
      return true;
    }
  }
  if (event->type() == QEvent::KeyPress && qobject_cast<QRadioButton*>(watched)) {
    return moveWithinRadioSet(static_cast<QRadioButton*>(watched),
                              static_cast<QKeyEvent*>(event)->key());
  }
  return QWidget::eventFilter(watched, event);
}

bool MainWindow::moveWithinRadioSet(QRadioButton* from, int key) {
  int step = 0;
  if (key == Qt::Key_Up || key == Qt::Key_Left) step = -1;
  if (key == Qt::Key_Down || key == Qt::Key_Right) step = 1;
  if (step == 0) return false;
  // Each set in its order on screen.
  for (const auto& set : {std::array{ui_->metricUnits, ui_->imperialUnits},
                          std::array{ui_->maleButton, ui_->femaleButton}}) {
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

void MainWindow::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LocaleChange) readDecimalSeparator();
  // Desktops switch between light and dark themes while programs run.
  if (event->type() == QEvent::PaletteChange) applyColours();
  QWidget::changeEvent(event);
}

}  // namespace bmi::ui
