// The window, driven the way a person drives it: real key presses, mouse
// clicks and choices on the offscreen platform. What typing, pasting, the
// links, message boxes and assistive technology get has a test of its own,
// named after the file that does it.
#include <QButtonGroup>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QtTest>
#include <algorithm>

#include "build_config.h"
#include "group_title.h"
#include "test_application.h"
#include "window_fixture.h"

namespace {

// The configured title is UTF-8 bytes, so it is decoded here before windowIsFixed compares it with
// the window's own QString.
const QString kTitle = QString::fromUtf8(bmi::config::WindowTitle);

}  // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data fills a table first,
// and the slot it is named after then runs once for each row. QObject has to stay the first base,
// because moc requires it. The fixture is inherited privately and supplies the window, the
// accessors for its widgets and the records of message boxes and opened links.
class MainWindowTest : public QObject, WindowFixture {
  Q_OBJECT

 private slots:
  // Qt Test calls init before every test and before every row of a table, and cleanup after each
  // of them, even a failed one. So no test may rely on entries, choices or results left by an
  // earlier one; what it starts from is the state that startState checks.
  void init() { showWindow(); }
  void cleanup() { closeWindow(); }

  void startState() {
    // Focus starts in the height field, which is also where tabCycle begins its round.
    QCOMPARE(QApplication::focusWidget(), height());
    QVERIFY(height()->text().isEmpty());
    QVERIFY(weight()->text().isEmpty());
    QVERIFY(FindChild<QRadioButton>(form_, "metricUnits")->isChecked());
    QVERIFY(!FindChild<QRadioButton>(form_, "imperialUnits")->isChecked());
    QVERIFY(FindChild<QRadioButton>(form_, "maleButton")->isChecked());
    QVERIFY(!FindChild<QRadioButton>(form_, "femaleButton")->isChecked());
    QVERIFY(bmiLabel()->text().isEmpty());
    QVERIFY(status()->text().isEmpty());
    QCOMPARE(FindChild<QLabel>(form_, "contactLink")->text(),
             QString::fromUtf8(bmi::config::MakerContactAddress));
    // The configuration holds the bare host, so the label's text is the scheme put in front of it.
    QCOMPARE(FindChild<QLabel>(form_, "retailerLink")->text(),
             QStringLiteral("http://") + QString::fromUtf8(bmi::config::RetailerHost));
    QCOMPARE(FindChild<QLabel>(form_, "referralProgram")->text(),
             QStringLiteral("a portion of the cost through the ") +
                 QString::fromUtf8(bmi::config::RetailerName) +
                 QStringLiteral(" associates program."));
  }

  void windowIsFixed() {
    QCOMPARE(form_->windowTitle(), kTitle);
    QCOMPARE(form_->size(), QSize(429, 355));
    // Equal minimum and maximum sizes are what stop the window from being resized; checking size()
    // alone would pass for a window that merely starts at 429 by 355.
    QCOMPARE(form_->minimumSize(), QSize(429, 355));
    QCOMPARE(form_->maximumSize(), QSize(429, 355));
    QCOMPARE(form_->pos(), QPoint(294, 196));
    const Qt::WindowFlags flags = form_->windowFlags();
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(flags & Qt::WindowSystemMenuHint);
    QPushButton* button = calculate();
    QVERIFY(button->text().isEmpty());
    QVERIFY(!button->icon().isNull());
    QCOMPARE(button->iconSize(), QSize(113, 25));
    // If the button were a default or auto-default one, Enter could press it from elsewhere in a
    // dialog. keysPressTheFocusedButton checks the behaviour that depends on this.
    QVERIFY(!button->isDefault());
    QVERIFY(!button->autoDefault());
    // QFontInfo reports the font really in use, while font().family() would only repeat the name
    // asked for. This therefore fails on a machine where the family is missing and another is
    // substituted, and the text widths measured elsewhere would differ there too.
    QCOMPARE(QFontInfo(form_->font()).family(), QStringLiteral("Liberation Sans"));
  }

  void calculatesResults_data() {
    // The order of the columns is the order in which each row streams its values: weight comes
    // before height. A bare string literal is stored as a QString, so it fits the text columns.
    QTest::addColumn<QString>("weightText");
    QTest::addColumn<QString>("heightText");
    QTest::addColumn<bool>("imperial");
    QTest::addColumn<bool>("female");
    QTest::addColumn<QString>("bmiText");
    QTest::addColumn<QString>("statusText");
    // 70 / 1.75² = 70 / 3.0625 = 22.857142857142858, shown with 15 significant digits as
    // 22.8571428571429.
    QTest::newRow("metric male") << "70"
                                 << "175" << false << false << "22.8571428571429"
                                 << "Normal";
    QTest::newRow("metric female") << "85"
                                   << "180" << false << true << "26.2345679012346"
                                   << "Overweight";
    // Same entries as the row above, 85 / 1.8² = 26.23, with only the gender changed. The number
    // stays the same and the word goes from Overweight to Normal, so the limits depend on gender.
    QTest::newRow("same entry, male") << "85"
                                      << "180" << false << false << "26.2345679012346"
                                      << "Normal";
    // 50 / 1.6² = 50 / 2.56 = 19.53125 exactly, so the text ends there and is not padded with
    // zeros to 15 digits.
    QTest::newRow("underweight man, normal woman") << "50"
                                                   << "160" << false << false << "19.53125"
                                                   << "Underweight";
    // Pounds and inches: 150 × 703 / 65² = 105450 / 4225 = 24.958..., using the customary factor
    // of 703.
    QTest::newRow("imperial male") << "150"
                                   << "65" << true << false << "24.9585798816568"
                                   << "Normal";
    QTest::newRow("imperial female") << "200"
                                     << "70" << true << true << "28.6938775510204"
                                     << "Overweight";
    QTest::newRow("obese") << "100"
                           << "170" << false << true << "34.6020761245675"
                           << "Obese";
    // Spaces around a number are ignored and an exponent is accepted: 1.75e2 is 175, so the result
    // equals that of the first row.
    QTest::newRow("spaces and exponent") << " 70 "
                                         << "1.75e2" << false << false << "22.8571428571429"
                                         << "Normal";
  }

  void calculatesResults() {
    QFETCH(QString, weightText);
    QFETCH(QString, heightText);
    QFETCH(bool, imperial);
    QFETCH(bool, female);
    QFETCH(QString, bmiText);
    QFETCH(QString, statusText);
    // Choices are made with the mouse, as a person would.
    QTest::mouseClick(FindChild<QRadioButton>(form_, imperial ? "imperialUnits" : "metricUnits"),
                      Qt::LeftButton);
    QTest::mouseClick(FindChild<QRadioButton>(form_, female ? "femaleButton" : "maleButton"),
                      Qt::LeftButton);
    // The choices have to be made before this call. Changing one afterwards leaves the shown
    // result as it is, which changingChoicesKeepsTheShownResult checks.
    showResult(weightText, heightText);
    QCOMPARE(bmiLabel()->text(), bmiText);
    QCOMPARE(status()->text(), statusText);
    // The status label fits its word; the BMI label keeps its width and
    // shows only the start of a long number.
    QVERIFY(status()->width() >= status()->fontMetrics().horizontalAdvance(statusText));
    QCOMPARE(bmiLabel()->width(), 25);
    QVERIFY(boxes_->take().isEmpty());
  }

  // Each row has one entry that counts as zero, including a separator with no digits. Zero is
  // treated differently from an empty weight, which brings up a message box, as
  // holdingAKeyOnCalculateCalculatesOnce shows.
  void zeroEntriesChangeNothing_data() {
    QTest::addColumn<QString>("weightText");
    QTest::addColumn<QString>("heightText");
    QTest::newRow("zero weight") << "0"
                                 << "175";
    QTest::newRow("zero point zero") << "0.0"
                                     << "175";
    QTest::newRow("lone separator") << "."
                                    << "175";
    QTest::newRow("zero height") << "70"
                                 << "0";
  }

  void zeroEntriesChangeNothing() {
    QFETCH(QString, weightText);
    QFETCH(QString, heightText);
    // A good result is put up first, because otherwise empty labels could not tell "left alone"
    // from "cleared". The 26.23 and Normal of 85 and 180 must still be there after the zero entry.
    showResult(QStringLiteral("85"), QStringLiteral("180"));
    showResult(weightText, heightText);
    QVERIFY(boxes_->take().isEmpty());
    QCOMPARE(bmiLabel()->text(), QStringLiteral("26.2345679012346"));
    QCOMPARE(status()->text(), QStringLiteral("Normal"));
  }

  // A choice takes effect only at the next calculation. At a BMI of 26.23 a man is Normal and a
  // woman Overweight, so the word reveals which gender was used: it stays Normal through three
  // clicks on choices and changes only after Calculate. The clicks also show that switching units
  // leaves the gender alone.
  void changingChoicesKeepsTheShownResult() {
    showResult(QStringLiteral("85"), QStringLiteral("180"));
    QTest::mouseClick(FindChild<QRadioButton>(form_, "femaleButton"), Qt::LeftButton);
    QTest::mouseClick(FindChild<QRadioButton>(form_, "imperialUnits"), Qt::LeftButton);
    QCOMPARE(status()->text(), QStringLiteral("Normal"));
    QVERIFY(!FindChild<QRadioButton>(form_, "metricUnits")->isChecked());
    QVERIFY(FindChild<QRadioButton>(form_, "femaleButton")->isChecked());
    QTest::mouseClick(FindChild<QRadioButton>(form_, "metricUnits"), Qt::LeftButton);
    QVERIFY(!FindChild<QRadioButton>(form_, "imperialUnits")->isChecked());
    QVERIFY(FindChild<QRadioButton>(form_, "femaleButton")->isChecked());
    clickCalculate();
    QCOMPARE(status()->text(), QStringLiteral("Overweight"));
  }

  // The design's type: its colours are main_window_colours_test's to check, from
  // the pixels drawn.
  void fontsFollowTheDesign() {
    for (const char* bold :
         {"instructions", "statusCaption", "bmiCaption", "bmiValue", "statusValue", "resultsBox"}) {
      // The widget's name doubles as the failure message, so a failed check says which widget in
      // the loop was wrong.
      QVERIFY2(FindChild<QWidget>(form_, bold)->font().bold(), bold);
    }
    for (const char* underlined : {"contactLink", "retailerLink"}) {
      QVERIFY2(FindChild<QWidget>(form_, underlined)->font().underline(), underlined);
    }
    // pixelSize() gives -1 for a font sized in points, so these two checks also require that the
    // sizes are set in pixels.
    QCOMPARE(FindChild<QWidget>(form_, "instructions")->font().pixelSize(), 12);
    QCOMPARE(FindChild<QWidget>(form_, "referralOffer")->font().pixelSize(), 10);
  }

  void tabCycle_data() {
    QTest::addColumn<bool>("otherChoices");
    QTest::addColumn<QStringList>("forward");
    // Only the checked button of each set is a Tab stop, so five presses go once round the window
    // from the height field and back to it. The second row checks the other button of both sets
    // and expects those names instead.
    QTest::newRow("as started") << false
                                << QStringList{"weightEntry", "maleButton", "calculateButton",
                                               "metricUnits", "heightEntry"};
    QTest::newRow("female, inches") << true
                                    << QStringList{"weightEntry", "femaleButton", "calculateButton",
                                                   "imperialUnits", "heightEntry"};
  }

  void tabCycle() {
    QFETCH(bool, otherChoices);
    QFETCH(QStringList, forward);
    if (otherChoices) {
      QTest::mouseClick(FindChild<QRadioButton>(form_, "imperialUnits"), Qt::LeftButton);
      QTest::mouseClick(FindChild<QRadioButton>(form_, "femaleButton"), Qt::LeftButton);
    }
    height()->setFocus();
    QStringList seen;
    for (int i = 0; i < forward.size(); ++i) {
      // The focused widget is looked up again for every key, since the previous Tab has moved the
      // focus.
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      seen << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(seen, forward);
    QStringList back;
    for (int i = 0; i < forward.size(); ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
      back << QApplication::focusWidget()->objectName();
    }
    // Going back visits the same stops in reverse, but the start needs adjusting. Reversed, the
    // first row reads height, metric, calculate, male, weight. Height is where the walk begins and
    // not its first stop, so it is removed from the front and added at the end, giving metric,
    // calculate, male, weight, height.
    QStringList expectedBack = forward;
    std::reverse(expectedBack.begin(), expectedBack.end());
    expectedBack.removeFirst();
    expectedBack << forward.last();
    QCOMPARE(back, expectedBack);
  }

  void tabIntoAFieldSelectsItsText() {
    weight()->setText(QStringLiteral("82.5"));
    height()->setFocus();
    QTest::keyClick(height(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), weight());
    QCOMPARE(weight()->selectedText(), QStringLiteral("82.5"));
    QTest::keyClick(weight(), Qt::Key_6);  // typed over the selection
    QCOMPARE(weight()->text(), QStringLiteral("6"));
  }

  // Space, Enter and keypad Enter press the focused button; it is no
  // default button, so in the fields Enter does nothing, with or without a
  // selection (over one, Enter reaches the field itself).
  void keysPressTheFocusedButton_data() {
    // Keys and modifiers are stored as int, so the rows cast the Qt enums: the type streamed has
    // to match the type of the column. The test turns them back into Qt types. A row may set
    // "selected" only if it names an entry field, because the test then selects that field's text.
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("calculates");
    const int keypad = Qt::KeypadModifier;
    const int none = Qt::NoModifier;
    // clang-format off
    QTest::newRow("space on the button") << "calculateButton" << int(Qt::Key_Space) << none << false << true;
    QTest::newRow("return on the button") << "calculateButton" << int(Qt::Key_Return) << none << false << true;
    QTest::newRow("keypad enter on the button") << "calculateButton" << int(Qt::Key_Enter) << keypad << false << true;
    QTest::newRow("return in height") << "heightEntry" << int(Qt::Key_Return) << none << false << false;
    QTest::newRow("enter in height") << "heightEntry" << int(Qt::Key_Enter) << none << false << false;
    QTest::newRow("return over the text of height") << "heightEntry" << int(Qt::Key_Return) << none << true << false;
    QTest::newRow("return in weight") << "weightEntry" << int(Qt::Key_Return) << none << false << false;
    QTest::newRow("enter in weight") << "weightEntry" << int(Qt::Key_Enter) << none << false << false;
    QTest::newRow("keypad enter in weight") << "weightEntry" << int(Qt::Key_Enter) << keypad << false << false;
    QTest::newRow("return over the text of weight") << "weightEntry" << int(Qt::Key_Return) << none << true << false;
    QTest::newRow("return on a gender button") << "maleButton" << int(Qt::Key_Return) << none << false << false;
    // clang-format on
  }

  void keysPressTheFocusedButton() {
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, selected);
    QFETCH(bool, calculates);
    // Valid entries are in place before the key is sent, so a calculation would show Normal.
    // Labels that are still empty therefore prove that the key did not calculate.
    enter(QStringLiteral("70"), QStringLiteral("175"));
    auto* target = FindChild<QWidget>(form_, focus.toLatin1().constData());
    target->setFocus();
    auto* field = qobject_cast<QLineEdit*>(target);
    if (selected) field->selectAll();
    const QString text = field != nullptr ? field->text() : QString();
    QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(status()->text(), calculates ? QStringLiteral("Normal") : QString());
    QCOMPARE(bmiLabel()->text().isEmpty(), !calculates);
    QCOMPARE(QApplication::focusWidget(), target);
    // Enter pressed over a selection must not replace the selected text either.
    if (field != nullptr) QCOMPARE(field->text(), text);
  }

  // A key held down on Calculate repeats: X11 sends a release and a press,
  // both marked as repeats, for each repetition. Holding it still presses
  // the button once, on the press for Enter and on the release for Space.
  void holdingAKeyOnCalculateCalculatesOnce_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::newRow("space") << int(Qt::Key_Space) << int(Qt::NoModifier) << " ";
    QTest::newRow("return") << int(Qt::Key_Return) << int(Qt::NoModifier) << "\r";
    QTest::newRow("keypad enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << "\r";
  }

  // The events are built by hand because the repeat flag has to be set on them. The order sent is
  // one real press, five pairs of repeated release and press, and one real release. Were repeats
  // taken as real ones, Enter would see six presses and Space six releases, giving six message
  // boxes where one is expected.
  void holdingAKeyOnCalculateCalculatesOnce() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, text);
    // Every calculation with an empty weight shows a message box of its own.
    enter(QString(), QStringLiteral("175"));
    calculate()->setFocus();
    const auto send = [&](QEvent::Type type, bool repeated) {
      QKeyEvent event(type, key, Qt::KeyboardModifiers(modifiers), text, repeated);
      QCoreApplication::sendEvent(calculate(), &event);
    };
    send(QEvent::KeyPress, false);
    for (int i = 0; i < 5; ++i) {
      send(QEvent::KeyRelease, true);
      send(QEvent::KeyPress, true);
    }
    send(QEvent::KeyRelease, false);
    const QList<SeenBox> seen = boxes_->take();
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen.front().text, QStringLiteral("Please, enter weight."));
  }

  // Up/Left and Down/Right go to the previous and the next button of the
  // set, round from the last to the first, leaving the other set alone.
  void arrowKeysGoRoundEachSet_data() {
    QTest::addColumn<QStringList>("set");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("to");
    // Two sets, two starting buttons and four keys make 16 rows, with names such as "units: up
    // from metricUnits".
    const QList<std::pair<const char*, QStringList>> sets{
        {"units", {"metricUnits", "imperialUnits"}}, {"gender", {"maleButton", "femaleButton"}}};
    const QList<std::pair<const char*, int>> keys{{"up", Qt::Key_Up},
                                                  {"left", Qt::Key_Left},
                                                  {"down", Qt::Key_Down},
                                                  {"right", Qt::Key_Right}};
    for (const auto& [setName, set] : sets) {
      for (int from = 0; from < set.size(); ++from) {
        for (const auto& [keyName, key] : keys) {
          const int step = key == Qt::Key_Up || key == Qt::Key_Left ? -1 : 1;
          // Adding the size keeps the left side of % from going negative, which in C++ would give
          // a negative index. From button 0 with Up: (0 - 1 + 2) % 2 = 1, the last button. From
          // button 1 with Down: (1 + 1 + 2) % 2 = 0, the first.
          const int to = int((from + step + set.size()) % set.size());
          QTest::addRow("%s: %s from %s", setName, keyName, qPrintable(set[from]))
              << set << from << key << to;
        }
      }
    }
  }

  void arrowKeysGoRoundEachSet() {
    QFETCH(QStringList, set);
    QFETCH(int, from);
    QFETCH(int, key);
    QFETCH(int, to);
    const auto button = [this, &set](qsizetype i) {
      return FindChild<QRadioButton>(form_, set[i].toLatin1().constData());
    };
    const bool units = set.contains(QStringLiteral("metricUnits"));
    // The other set on its second button, to see that it stays there.
    QTest::mouseClick(FindChild<QRadioButton>(form_, units ? "femaleButton" : "imperialUnits"),
                      Qt::LeftButton);
    QTest::mouseClick(button(from), Qt::LeftButton);
    button(from)->setFocus();
    QTest::keyClick(button(from), Qt::Key(key));
    QCOMPARE(QApplication::focusWidget(), button(to));
    // Checks every button in the set, so the arrow must both check the target and uncheck the one
    // it came from; moving the focus alone is not enough.
    for (qsizetype i = 0; i < set.size(); ++i) QCOMPARE(button(i)->isChecked(), i == to);
    QVERIFY(FindChild<QRadioButton>(form_, units ? "femaleButton" : "imperialUnits")->isChecked());
  }

  // The handlers act only for a label as sender.
  void linkHandlersActOnlyForALabel() {
    // A push button and a null sender must open nothing. The referral offer then does open a link
    // although it is not the retailer link itself: what counts is that the sender is a label, not
    // which one.
    form_->openEmailLink(calculate());
    form_->openRetailerLink(nullptr);
    QVERIFY(opened_.isEmpty());
    form_->openRetailerLink(FindChild<QLabel>(form_, "referralOffer"));
    QCOMPARE(opened_.size(), 1);
  }

  void separatorFollowsTheLocale() {
    form_->setLocaleSource([] { return QLocale(QLocale::German, QLocale::Germany); });
    // The new source takes effect at once, without a locale event. From here on the comma is used
    // both for reading the entries and for writing the result.
    QCOMPARE(form_->decimalSeparator(), ',');
    showResult(QStringLiteral("82,5"), QStringLiteral("180,5"));
    QCOMPARE(bmiLabel()->text(), QStringLiteral("25,3220893025683"));
    // Below 1 the separator still follows the locale.
    showResult(QStringLiteral("1"), QStringLiteral("175"));
    QCOMPARE(bmiLabel()->text(), QStringLiteral("0,326530612244898"));
    // With a comma as separator, "82.5" is not a number, so the click brings up exactly one
    // message box.
    showResult(QStringLiteral("82.5"), QStringLiteral("180"));
    QCOMPARE(boxes_->take().size(), 1);

    // A separator that is not one ASCII character falls back to '.'.
    form_->setLocaleSource([] { return QLocale(QLocale::Arabic, QLocale::Egypt); });
    QCOMPARE(form_->decimalSeparator(), '.');

    // The window reads the settings again when the locale changes.
    QLocale current(QLocale::English, QLocale::UnitedStates);
    // The source captures the variable by reference, so assigning French to it below changes what
    // the next call returns without installing a new source. The LocaleChange event is then what
    // makes the window ask again.
    form_->setLocaleSource([&current] { return current; });
    QCOMPARE(form_->decimalSeparator(), '.');
    current = QLocale(QLocale::French, QLocale::France);
    QEvent change(QEvent::LocaleChange);
    QCoreApplication::sendEvent(form_.get(), &change);
    QCOMPARE(form_->decimalSeparator(), ',');
  }

  // Run by CTest a second time with LC_ALL=de_DE.UTF-8.
  void germanLocaleAtStartUp() {
    // This test sets no locale source, so it sees what the window picked up by itself when it was
    // created. It means something only where the system separator is a comma, and is skipped
    // elsewhere.
    if (QLocale::system().decimalPoint() != QLatin1String(",")) {
      QSKIP("needs a system locale with ',' as decimal separator");
    }
    QCOMPARE(form_->decimalSeparator(), ',');
    showResult(QStringLiteral("82,5"), QStringLiteral("180,5"));
    QCOMPARE(bmiLabel()->text(), QStringLiteral("25,3220893025683"));
  }

  // No text may be cut off or run into a neighbour. The design lays only
  // the unit buttons over their empty group frame and the support texts over
  // their bevel; the BMI label alone cuts its text off on purpose.
  void layoutKeepsEveryTextVisible() {
    showResult(QStringLiteral("50"), QStringLiteral("160"));  // the longest status word
    QCOMPARE(status()->text(), QStringLiteral("Underweight"));
    // Problems are collected and reported together at the end, so one run names every widget that
    // is wrong and not just the first.
    QStringList problems;
    const auto name = [](const QWidget* w) { return w->objectName(); };

    for (QWidget* w : form_->findChildren<QWidget*>()) {
      // Hidden widgets, Qt's own helpers with names starting "qt_" and unnamed widgets are passed
      // over. A new widget is therefore checked only once it has an object name.
      if (!w->isVisible() || w->objectName().startsWith(QLatin1String("qt_"))) continue;
      if (w->objectName().isEmpty()) continue;
      QWidget* parent = w->parentWidget();
      // A widget's geometry is in its parent's coordinates, and so is the parent's rect(), so the
      // two can be compared directly.
      if (!parent->rect().contains(w->geometry())) {
        problems << name(w) + QStringLiteral(" sticks out of ") + name(parent);
      }
      if (auto* label = qobject_cast<QLabel*>(w); label && label != bmiLabel()) {
        const QFontMetrics m = label->fontMetrics();
        if (m.horizontalAdvance(label->text()) > label->contentsRect().width() ||
            m.height() > label->contentsRect().height()) {
          problems << name(w) + QStringLiteral(" cuts its text off");
        }
      }
      if (auto* button = qobject_cast<QPushButton*>(w)) {
        // The picture must fit inside the bevel, whatever margins the style
        // would like around it.
        QStyleOptionButton option;
        option.initFrom(button);
        const QRect contents =
            button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        if (contents.width() < button->iconSize().width() ||
            contents.height() < button->iconSize().height()) {
          problems << name(w) + QStringLiteral(" cuts its picture off");
        }
      }
      if (qobject_cast<QRadioButton*>(w)) {
        const QSize hint = w->sizeHint();
        if (hint.width() > w->width() || hint.height() > w->height()) {
          problems << name(w) + QStringLiteral(" is smaller than its content");
        }
      }
      if (auto* group = qobject_cast<QGroupBox*>(w)) {
        const QRect title = GroupTitleRect(group);
        if (title.width() < group->fontMetrics().horizontalAdvance(group->title()) ||
            !group->rect().contains(title)) {
          problems << name(w) + QStringLiteral(" cuts its title off");
        }
        // Whatever sits in or over the group must keep clear of its title.
        const QRect titleInParent = title.translated(group->pos());
        for (QWidget* other : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
          if (other != group && other->isVisible() && other->geometry().intersects(titleInParent)) {
            problems << name(other) + QStringLiteral(" covers the title of ") + name(w);
          }
        }
        for (QWidget* child : group->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
          if (child->isVisible() && child->geometry().intersects(title)) {
            problems << name(child) + QStringLiteral(" covers the title of ") + name(w);
          }
        }
      }
    }

    // Either widget of a pair may be the lower one, so both orders are tried. A unit button may
    // overlap its frame in any way, but a label over the support frame must lie wholly inside it;
    // one that crosses the edge is still reported.
    const auto allowedOverlap = [](const QWidget* a, const QWidget* b) {
      const auto is = [](const QWidget* w, const char* n) {
        return w->objectName() == QLatin1String(n);
      };
      for (auto [under, over] : {std::pair{a, b}, std::pair{b, a}}) {
        if (is(under, "unitsFrame") && (is(over, "metricUnits") || is(over, "imperialUnits")))
          return true;
        if (is(under, "supportFrame") && qobject_cast<const QLabel*>(over) &&
            under->geometry().contains(over->geometry())) {
          return true;
        }
      }
      return false;
    };
    QList<QWidget*> parents = form_->findChildren<QWidget*>();
    // findChildren returns descendants only, so the window is added by hand; otherwise the widgets
    // placed directly on it would never be compared with each other.
    parents << form_.get();
    for (QWidget* parent : parents) {
      const QList<QWidget*> siblings = parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
      for (qsizetype i = 0; i < siblings.size(); ++i) {
        // Starting at i + 1 takes each pair once and never compares a widget with itself.
        for (qsizetype j = i + 1; j < siblings.size(); ++j) {
          QWidget* a = siblings[i];
          QWidget* b = siblings[j];
          if (!a->isVisible() || !b->isVisible() || a->objectName().isEmpty() ||
              b->objectName().isEmpty()) {
            continue;
          }
          if (a->geometry().intersects(b->geometry()) && !allowedOverlap(a, b)) {
            problems << name(a) + QStringLiteral(" overlaps ") + name(b);
          }
        }
      }
    }
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));
  }

  // Run by CTest a second time with QT_SCALE_FACTOR=2: the window doubles,
  // and the button picture and the icon come from their own 2x images
  // rather than being blown up from the 1x ones.
  void highDensityDrawing() {
    if (form_->devicePixelRatio() != 2.0) QSKIP("needs QT_SCALE_FACTOR=2");
    const QPixmap shot = form_->grab();
    // grab() returns device pixels, so at a ratio of 2 the 429 by 355 window gives 858 by 710.
    QCOMPARE(shot.size(), QSize(858, 710));

    // Images are equal only if their formats match too, so the window and the picture are both
    // converted to RGB32 before they are compared.
    const QImage window = shot.toImage().convertToFormat(QImage::Format_RGB32);
    const QImage picture =
        QImage(QStringLiteral(":/images/calculate@2x.png")).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(picture.size(), QSize(226, 50));
    // Widget positions and sizes are in logical pixels, and doubling them gives the button's place
    // in the grabbed image.
    const QRect button(calculate()->mapTo(form_.get(), QPoint(0, 0)) * 2, calculate()->size() * 2);
    bool found = false;
    // The picture's exact place inside the button is not assumed: every offset where it fits is
    // tried until one matches. QRect's bottom() and right() are the last pixel inside, hence the +
    // 1. For a button of height H at top T, the last y tried is T + H - 50.
    for (int y = button.top(); y + picture.height() <= button.bottom() + 1 && !found; ++y) {
      for (int x = button.left(); x + picture.width() <= button.right() + 1 && !found; ++x) {
        found = window.copy(x, y, picture.width(), picture.height()) == picture;
      }
    }
    QVERIFY2(found, "the button shows its 2x picture pixel for pixel");

    // The icon need not be there as soon as the window is, so the test waits for it.
    QVERIFY(QTest::qWaitFor([] { return !QApplication::windowIcon().isNull(); }));
    // 32 logical pixels at a ratio of 2 ask for 64 device pixels, which the 64-pixel image can
    // supply without scaling.
    const QPixmap icon = QApplication::windowIcon().pixmap(QSize(32, 32), 2.0);
    QCOMPARE(icon.size(), QSize(64, 64));
    QImage dense =
        QImage(QStringLiteral(":/icons/64/bmicalc.png")).convertToFormat(QImage::Format_ARGB32);
    // QCOMPARE also compares the device pixel ratio of images. The file loads with a ratio of 1,
    // so without this line the comparison would fail on equal pixels.
    dense.setDevicePixelRatio(2.0);
    QCOMPARE(icon.toImage().convertToFormat(QImage::Format_ARGB32), dense);
  }
};

// The application object has to exist before any widget is created. Passing on the arguments lets
// a single test or row be chosen on the command line, and the returned count of failures becomes
// the exit code, which is zero only if nothing failed.
int main(int argc, char** argv) {
  TestApplication app(argc, argv);
  MainWindowTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "main_window_test.moc"
