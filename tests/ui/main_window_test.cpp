// The window, driven the way a person drives it: real key presses, mouse
// clicks and pastes on the offscreen platform.
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QButtonGroup>
#include <QClipboard>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QUrlQuery>
#include <QtTest>
#include <memory>
#include <stdexcept>

#include "application_title.h"
#include "build_config.h"
#include "find_child.h"
#include "group_title.h"
#include "main_window.h"
#include "modal_box_watcher.h"
#include "test_application.h"

namespace {

const QString kTitle = QStringLiteral("Brenvo Body Mass Index calculator :: ") +
                       QString::fromUtf8(bmi::config::MakerSiteAddress);

}  // namespace

class MainWindowTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<bmi::ui::MainWindow> form_;
  QList<QUrl> opened_;
  ModalBoxWatcher* boxes_ = nullptr;

  QLineEdit* height() const { return FindChild<QLineEdit>(form_, "Height"); }
  QLineEdit* weight() const { return FindChild<QLineEdit>(form_, "Weight"); }
  QLabel* bmiLabel() const { return FindChild<QLabel>(form_, "BMI"); }
  QLabel* status() const { return FindChild<QLabel>(form_, "Wstatus"); }
  QPushButton* calculate() const { return FindChild<QPushButton>(form_, "btnCalculate"); }

  // A field holding text, focused, with the given selection (or, for
  // length 0, the caret at start).
  QLineEdit* prepareField(const QString& name, const QString& text, int start, int length) {
    auto* field = FindChild<QLineEdit>(form_, name.toLatin1().constData());
    field->setText(text);
    field->setFocus();
    if (length > 0) {
      field->setSelection(start, length);
    } else {
      field->setCursorPosition(start);
    }
    return field;
  }
  void clickCalculate() { QTest::mouseClick(calculate(), Qt::LeftButton); }
  void enter(const QString& w, const QString& h) {
    weight()->setText(w);
    height()->setText(h);
  }
  void showResult(const QString& w, const QString& h) {
    enter(w, h);
    clickCalculate();
  }

 private slots:
  void initTestCase() { boxes_ = new ModalBoxWatcher; }
  void cleanupTestCase() { delete boxes_; }

  void init() {
    opened_.clear();
    form_ = std::make_unique<bmi::ui::MainWindow>();
    form_->setUrlOpener([this](const QUrl& url) { opened_ << url; });
    form_->show();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    boxes_->take();
  }

  void cleanup() {
    form_.reset();
    const QList<SeenBox> stray = boxes_->take();
    QVERIFY2(stray.isEmpty(), qPrintable(stray.isEmpty() ? QString() : stray.front().text));
  }

  void startState() {
    QCOMPARE(QApplication::focusWidget(), height());
    QVERIFY(height()->text().isEmpty());
    QVERIFY(weight()->text().isEmpty());
    QVERIFY(FindChild<QRadioButton>(form_, "Ecm")->isChecked());
    QVERIFY(!FindChild<QRadioButton>(form_, "Einch")->isChecked());
    QVERIFY(FindChild<QRadioButton>(form_, "RadioGenderMale")->isChecked());
    QVERIFY(!FindChild<QRadioButton>(form_, "RadioGenderFemale")->isChecked());
    QVERIFY(bmiLabel()->text().isEmpty());
    QVERIFY(status()->text().isEmpty());
    QCOMPARE(FindChild<QLabel>(form_, "Label9")->text(),
             QString::fromUtf8(bmi::config::MakerContactAddress));
    QCOMPARE(FindChild<QLabel>(form_, "amazonLNK")->text(),
             QStringLiteral("http://") + QString::fromUtf8(bmi::config::RetailerHost));
    QCOMPARE(FindChild<QLabel>(form_, "Label12")->text(),
             QStringLiteral("a portion of the cost through the ") +
                 QString::fromUtf8(bmi::config::RetailerName) +
                 QStringLiteral(" associates program."));
  }

  void windowIsFixed() {
    QCOMPARE(form_->windowTitle(), kTitle);
    QCOMPARE(form_->size(), QSize(429, 355));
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
    QVERIFY(!button->isDefault());
    QVERIFY(!button->autoDefault());
    QCOMPARE(QFontInfo(form_->font()).family(), QStringLiteral("Liberation Sans"));
  }

  // What a title bar's maximise button, a window manager's shortcut or a
  // compositor's configure does: the window system reports the new state.
  void desktopRequestsKeepTheWindowAsItIs_data() {
    QTest::addColumn<Qt::WindowState>("requested");
    QTest::newRow("maximised") << Qt::WindowMaximized;
    QTest::newRow("full screen") << Qt::WindowFullScreen;
  }

  void desktopRequestsKeepTheWindowAsItIs() {
    QFETCH(Qt::WindowState, requested);
    QTest::keyClicks(height(), QStringLiteral("175"));
    QWindow* window = form_->windowHandle();
    window->setWindowStates(requested);
    QVERIFY2(QTest::qWaitFor([window] { return window->windowStates() == Qt::WindowNoState; }),
             "the window stayed out of its normal state");
    QTest::qWait(50);
    QCOMPARE(window->windowStates(), Qt::WindowStates(Qt::WindowNoState));
    QCOMPARE(form_->windowState() & ~Qt::WindowActive, Qt::WindowStates(Qt::WindowNoState));
    QCOMPARE(form_->size(), QSize(429, 355));
    QCOMPARE(window->size(), QSize(429, 355));
    QVERIFY(form_->updatesEnabled());
    QCOMPARE(height()->text(), QStringLiteral("175"));
  }

  void calculatesResults_data() {
    QTest::addColumn<QString>("weightText");
    QTest::addColumn<QString>("heightText");
    QTest::addColumn<bool>("imperial");
    QTest::addColumn<bool>("female");
    QTest::addColumn<QString>("bmiText");
    QTest::addColumn<QString>("statusText");
    QTest::newRow("metric male") << "70"
                                 << "175" << false << false << "22.8571428571429"
                                 << "Normal";
    QTest::newRow("metric female") << "85"
                                   << "180" << false << true << "26.2345679012346"
                                   << "Overweight";
    QTest::newRow("same entry, male") << "85"
                                      << "180" << false << false << "26.2345679012346"
                                      << "Normal";
    QTest::newRow("underweight man, normal woman") << "50"
                                                   << "160" << false << false << "19.53125"
                                                   << "Underweight";
    QTest::newRow("imperial male") << "150"
                                   << "65" << true << false << "24.9585798816568"
                                   << "Normal";
    QTest::newRow("imperial female") << "200"
                                     << "70" << true << true << "28.6938775510204"
                                     << "Overweight";
    QTest::newRow("obese") << "100"
                           << "170" << false << true << "34.6020761245675"
                           << "Obese";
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
    QTest::mouseClick(FindChild<QRadioButton>(form_, imperial ? "Einch" : "Ecm"), Qt::LeftButton);
    QTest::mouseClick(
        FindChild<QRadioButton>(form_, female ? "RadioGenderFemale" : "RadioGenderMale"),
        Qt::LeftButton);
    showResult(weightText, heightText);
    QCOMPARE(bmiLabel()->text(), bmiText);
    QCOMPARE(status()->text(), statusText);
    // The status label fits its word; the BMI label keeps its width and
    // shows only the start of a long number.
    QVERIFY(status()->width() >= status()->fontMetrics().horizontalAdvance(statusText));
    QCOMPARE(bmiLabel()->width(), 25);
    QVERIFY(boxes_->take().isEmpty());
  }

  void badEntriesShowOneMessageAndKeepTheResult_data() {
    QTest::addColumn<QString>("weightText");
    QTest::addColumn<QString>("heightText");
    QTest::addColumn<QString>("message");
    const QString w = QStringLiteral("Please, enter weight.");
    const QString h = QStringLiteral("Please, enter height.");
    QTest::newRow("both empty") << ""
                                << "" << w;
    QTest::newRow("height empty") << "70"
                                  << "" << h;
    QTest::newRow("both text") << "abc"
                               << "abc" << w;
    QTest::newRow("weight beyond range") << "1e400"
                                         << "175" << w;
    QTest::newRow("wrong separator") << "82,5"
                                     << "180" << w;
    QTest::newRow("zero weight, bad height") << "0"
                                             << "x" << h;
    QTest::newRow("weight cleared") << ""
                                    << "175" << w;
  }

  void badEntriesShowOneMessageAndKeepTheResult() {
    QFETCH(QString, weightText);
    QFETCH(QString, heightText);
    QFETCH(QString, message);
    showResult(QStringLiteral("70"), QStringLiteral("175"));
    QCOMPARE(boxes_->take().size(), 0);

    showResult(weightText, heightText);
    const QList<SeenBox> seen = boxes_->take();
    QCOMPARE(seen.size(), 1);
    const SeenBox& box = seen.front();
    QCOMPARE(box.objectName, QStringLiteral("MessageBox"));
    QCOMPARE(box.text, message);
    QCOMPARE(box.title, bmi::ui::ApplicationTitle());
    QCOMPARE(box.icon, QMessageBox::NoIcon);
    QCOMPARE(box.buttons, QStringList{QStringLiteral("OK")});
    QVERIFY(box.applicationModal);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY2((box.frame.center() - screen.center()).manhattanLength() <= 2,
             "the message box is centred on the screen");
    QCOMPARE(bmiLabel()->text(), QStringLiteral("22.8571428571429"));
    QCOMPARE(status()->text(), QStringLiteral("Normal"));
  }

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
    showResult(QStringLiteral("85"), QStringLiteral("180"));
    showResult(weightText, heightText);
    QVERIFY(boxes_->take().isEmpty());
    QCOMPARE(bmiLabel()->text(), QStringLiteral("26.2345679012346"));
    QCOMPARE(status()->text(), QStringLiteral("Normal"));
  }

  void changingChoicesKeepsTheShownResult() {
    showResult(QStringLiteral("85"), QStringLiteral("180"));
    QTest::mouseClick(FindChild<QRadioButton>(form_, "RadioGenderFemale"), Qt::LeftButton);
    QTest::mouseClick(FindChild<QRadioButton>(form_, "Einch"), Qt::LeftButton);
    QCOMPARE(status()->text(), QStringLiteral("Normal"));
    QVERIFY(!FindChild<QRadioButton>(form_, "Ecm")->isChecked());
    QVERIFY(FindChild<QRadioButton>(form_, "RadioGenderFemale")->isChecked());
    QTest::mouseClick(FindChild<QRadioButton>(form_, "Ecm"), Qt::LeftButton);
    QVERIFY(!FindChild<QRadioButton>(form_, "Einch")->isChecked());
    QVERIFY(FindChild<QRadioButton>(form_, "RadioGenderFemale")->isChecked());
    clickCalculate();
    QCOMPARE(status()->text(), QStringLiteral("Overweight"));
  }

  void overflowFromPastedTextIsReportedAndTheProgramGoesOn() {
    showResult(QStringLiteral("70"), QStringLiteral("175"));
    // Typing cannot produce an exponent; pasting over a selection can.
    for (auto [field, text] : {std::pair{weight(), "1e300"}, std::pair{height(), "1e-10"}}) {
      QApplication::clipboard()->setText(QString::fromLatin1(text));
      field->setFocus();
      field->selectAll();
      QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
      QCOMPARE(field->text(), QString::fromLatin1(text));
    }
    clickCalculate();
    const QList<SeenBox> seen = boxes_->take();
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen.front().objectName, QStringLiteral("ErrorReport"));
    QCOMPARE(seen.front().text, QStringLiteral("Floating point overflow."));
    QCOMPARE(seen.front().icon, QMessageBox::Critical);
    QCOMPARE(seen.front().buttons, QStringList{QStringLiteral("OK")});
    QCOMPARE(seen.front().title, bmi::ui::ApplicationTitle());
    QCOMPARE(bmiLabel()->text(), QStringLiteral("22.8571428571429"));
    QCOMPARE(status()->text(), QStringLiteral("Normal"));

    showResult(QStringLiteral("100"), QStringLiteral("170"));
    QCOMPARE(status()->text(), QStringLiteral("Obese"));
  }

  void exceptionsReachingTheApplicationAreReported_data() {
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("reported");
    QTest::newRow("full stop added") << "Something broke"
                                     << "Something broke.";
    QTest::newRow("full stop kept") << "Something broke."
                                    << "Something broke.";
  }

  void exceptionsReachingTheApplicationAreReported() {
    QFETCH(QString, what);
    QFETCH(QString, reported);
    // Anything that escapes a handler without its own guard still ends as
    // the error report, not as a crash.
    struct Throwing : QObject {
      std::string what;
      bool event(QEvent*) override { throw std::runtime_error(what); }
    } object;
    object.what = what.toStdString();
    QEvent event(QEvent::User);
    QCoreApplication::sendEvent(&object, &event);
    const QList<SeenBox> seen = boxes_->take();
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen.front().text, reported);
    QCOMPARE(seen.front().icon, QMessageBox::Critical);
  }

  void keyFilter_data() {
    QTest::addColumn<QString>("fieldName");
    QTest::addColumn<QString>("initial");
    QTest::addColumn<int>("selectionStart");
    QTest::addColumn<int>("selectionLength");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("keyText");
    QTest::addColumn<QString>("expected");
    const int none = Qt::NoModifier;
    const int ctrl = Qt::ControlModifier;
    const int alt = Qt::AltModifier;
    const int meta = Qt::MetaModifier;
    const int altGr = Qt::GroupSwitchModifier;
    // clang-format off
    QTest::newRow("fifth character accepted") << "Height" << "1234" << 4 << 0 << int(Qt::Key_5) << none << "5" << "12345";
    QTest::newRow("sixth character refused") << "Height" << "12345" << 5 << 0 << int(Qt::Key_6) << none << "6" << "12345";
    QTest::newRow("limit counts the whole text") << "Weight" << "12345" << 0 << 0 << int(Qt::Key_1) << none << "1" << "12345";
    QTest::newRow("backspace at the limit") << "Height" << "12345" << 5 << 0 << int(Qt::Key_Backspace) << none << "" << "1234";
    QTest::newRow("selection typed over") << "Weight" << "12345" << 0 << 5 << int(Qt::Key_7) << none << "7" << "7";
    QTest::newRow("letter over a selection") << "Weight" << "123" << 1 << 1 << int(Qt::Key_A) << none << "a" << "1a3";
    QTest::newRow("letter refused") << "Weight" << "12" << 2 << 0 << int(Qt::Key_A) << none << "a" << "12";
    QTest::newRow("minus refused") << "Height" << "" << 0 << 0 << int(Qt::Key_Minus) << none << "-" << "";
    QTest::newRow("plus refused") << "Height" << "" << 0 << 0 << int(Qt::Key_Plus) << none << "+" << "";
    QTest::newRow("space refused") << "Height" << "" << 0 << 0 << int(Qt::Key_Space) << none << " " << "";
    QTest::newRow("exponent refused") << "Height" << "1" << 1 << 0 << int(Qt::Key_E) << none << "e" << "1";
    QTest::newRow("comma accepted") << "Height" << "1" << 1 << 0 << int(Qt::Key_Comma) << none << "," << "1,";
    QTest::newRow("point accepted") << "Height" << "1" << 1 << 0 << int(Qt::Key_Period) << none << "." << "1.";
    QTest::newRow("second point passes the filter") << "Height" << "1.2" << 3 << 0 << int(Qt::Key_Period) << none << "." << "1.2.";
    QTest::newRow("non-ASCII refused") << "Weight" << "7" << 1 << 0 << int(Qt::Key_Eacute) << none << QString(QChar(0xe9)) << "7";
    QTest::newRow("non-ASCII over a selection") << "Weight" << "7" << 0 << 1 << int(Qt::Key_Eacute) << none << QString(QChar(0xe9)) << QString(QChar(0xe9));
    QTest::newRow("paste refused without selection") << "Weight" << "7" << 1 << 0 << int(Qt::Key_V) << ctrl << "" << "7";
    QTest::newRow("paste over a selection") << "Weight" << "7" << 0 << 1 << int(Qt::Key_V) << ctrl << "" << "clip board 1e9";
    QTest::newRow("cut refused without selection") << "Weight" << "75" << 1 << 0 << int(Qt::Key_X) << ctrl << "" << "75";
    QTest::newRow("cut with a selection") << "Weight" << "75" << 1 << 1 << int(Qt::Key_X) << ctrl << "" << "7";
    QTest::newRow("escape refused") << "Weight" << "75" << 2 << 0 << int(Qt::Key_Escape) << none << "" << "75";
    QTest::newRow("arrow keys are not characters") << "Height" << "12345" << 5 << 0 << int(Qt::Key_Left) << none << "" << "12345";
    QTest::newRow("delete is not a character") << "Height" << "12345" << 0 << 0 << int(Qt::Key_Delete) << none << "" << "2345";
    QTest::newRow("ctrl+backspace refused") << "Height" << "175.5" << 5 << 0 << int(Qt::Key_Backspace) << ctrl << "" << "175.5";
    // Alt and Meta combinations are commands: they type nothing, whatever
    // text the keyboard gives them. Alt+E and Alt+R belong to the links.
    QTest::newRow("alt+letter") << "Height" << "" << 0 << 0 << int(Qt::Key_A) << alt << "a" << "";
    QTest::newRow("alt+space") << "Height" << "" << 0 << 0 << int(Qt::Key_Space) << alt << " " << "";
    QTest::newRow("alt+minus") << "Height" << "" << 0 << 0 << int(Qt::Key_Minus) << alt << "-" << "";
    QTest::newRow("alt+plus") << "Height" << "" << 0 << 0 << int(Qt::Key_Plus) << alt << "+" << "";
    QTest::newRow("alt+digit") << "Weight" << "12" << 2 << 0 << int(Qt::Key_6) << alt << "6" << "12";
    QTest::newRow("alt+digit on a full field") << "Weight" << "12345" << 5 << 0 << int(Qt::Key_6) << alt << "6" << "12345";
    QTest::newRow("alt+point on a full field") << "Weight" << "12345" << 5 << 0 << int(Qt::Key_Period) << alt << "." << "12345";
    QTest::newRow("alt+digit over a selection") << "Weight" << "12345" << 0 << 5 << int(Qt::Key_7) << alt << "7" << "12345";
    QTest::newRow("meta+letter") << "Height" << "" << 0 << 0 << int(Qt::Key_X) << meta << "x" << "";
    QTest::newRow("meta+digit on a full field") << "Height" << "12345" << 5 << 0 << int(Qt::Key_9) << meta << "9" << "12345";
    QTest::newRow("ctrl+alt+letter") << "Height" << "1" << 1 << 0 << int(Qt::Key_A) << int(Qt::ControlModifier | Qt::AltModifier) << "a" << "1";
    // AltGr (the third level of the keyboard) types characters like any key.
    QTest::newRow("altgr at sign refused") << "Height" << "1" << 1 << 0 << int(Qt::Key_At) << altGr << "@" << "1";
    QTest::newRow("altgr at sign over a selection") << "Height" << "1" << 0 << 1 << int(Qt::Key_At) << altGr << "@" << "@";
    QTest::newRow("altgr superscript refused") << "Height" << "1" << 1 << 0 << int(Qt::Key_twosuperior) << altGr << QString(QChar(0xb2)) << "1";
    // clang-format on
  }

  void keyFilter() {
    QFETCH(QString, fieldName);
    QFETCH(QString, initial);
    QFETCH(int, selectionStart);
    QFETCH(int, selectionLength);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, keyText);
    QFETCH(QString, expected);
    QApplication::clipboard()->setText(QStringLiteral("clip board 1e9"));
    // The other field's content must not matter.
    FindChild<QLineEdit>(form_, fieldName == QLatin1String("Height") ? "Weight" : "Height")
        ->setText(QStringLiteral("1"));
    QLineEdit* field = prepareField(fieldName, initial, selectionStart, selectionLength);
    const auto mods = Qt::KeyboardModifiers(modifiers);
    QTest::sendKeyEvent(QTest::Press, field, Qt::Key(key), keyText, mods);
    QTest::sendKeyEvent(QTest::Release, field, Qt::Key(key), keyText, mods);
    QCOMPARE(field->text(), expected);
  }

  // Dead keys and compose sequences reach a field as committed input-method
  // text; each character is judged as if typed.
  void inputMethodTextGoesThroughTheFilter_data() {
    QTest::addColumn<QString>("initial");
    QTest::addColumn<int>("selectionLength");
    QTest::addColumn<QString>("commit");
    QTest::addColumn<QString>("expected");
    QTest::newRow("digits") << "1" << 0 << "75"
                            << "175";
    QTest::newRow("letters and signs refused") << "" << 0 << "a-5 e"
                                               << "5";
    QTest::newRow("stops at five") << "1234" << 0 << "56"
                                   << "12345";
    QTest::newRow("composed letter refused") << "7" << 0 << QStringLiteral("\u00ea") << "7";
    QTest::newRow("composed letter over a selection")
        << "7" << 1 << QStringLiteral("\u00ea") << QStringLiteral("\u00ea");
    QTest::newRow("surrogate pair over a selection")
        << "7" << 1 << QStringLiteral("\U0001F600") << QStringLiteral("\U0001F600");
  }

  void inputMethodTextGoesThroughTheFilter() {
    QFETCH(QString, initial);
    QFETCH(int, selectionLength);
    QFETCH(QString, commit);
    QFETCH(QString, expected);
    // The caret at the end, or the first selectionLength characters selected.
    const int start = selectionLength > 0 ? 0 : int(initial.size());
    QLineEdit* field = prepareField(QStringLiteral("Height"), initial, start, selectionLength);
    QInputMethodEvent event;
    event.setCommitString(commit);
    QCoreApplication::sendEvent(field, &event);
    QCOMPARE(field->text(), expected);
  }

  // A pasted line keeps what comes before its first line break, whichever
  // way it is pasted; everything else about pasting stays unfiltered.
  void pastedTextKeepsItsFirstLine_data() {
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("initial");
    QTest::addColumn<int>("selectionStart");
    QTest::addColumn<int>("selectionLength");
    QTest::addColumn<QString>("expected");
    // clang-format off
    QTest::newRow("ctrl+v, LF") << "ctrl+v" << "175\n" << "1" << 0 << 1 << "175";
    QTest::newRow("ctrl+v, CRLF") << "ctrl+v" << "175\r\n" << "1" << 0 << 1 << "175";
    QTest::newRow("ctrl+v, CR") << "ctrl+v" << "175\r" << "1" << 0 << 1 << "175";
    QTest::newRow("ctrl+v, second line dropped") << "ctrl+v" << "7\r\n8\n9" << "1x34" << 1 << 1 << "1734";
    QTest::newRow("ctrl+v, only a line break") << "ctrl+v" << "\n70" << "82" << 0 << 2 << "";
    QTest::newRow("ctrl+v, one line unfiltered") << "ctrl+v" << " 1e9 ab\t" << "1" << 0 << 1 << " 1e9 ab\t";
    QTest::newRow("shift+insert, LF") << "shift+insert" << "175\n" << "" << 0 << 0 << "175";
    QTest::newRow("shift+insert, CRLF into the middle") << "shift+insert" << "5\r\n6" << "1234" << 2 << 0 << "12534";
    QTest::newRow("menu, LF") << "menu" << "175\n" << "" << 0 << 0 << "175";
    QTest::newRow("menu, CRLF over a selection") << "menu" << "70\r\n" << "82.5" << 0 << 4 << "70";
    // clang-format on
  }

  void pastedTextKeepsItsFirstLine() {
    QFETCH(QString, way);
    QFETCH(QString, clipboard);
    QFETCH(QString, initial);
    QFETCH(int, selectionStart);
    QFETCH(int, selectionLength);
    QFETCH(QString, expected);
    QApplication::clipboard()->setText(clipboard);
    QLineEdit* field =
        prepareField(QStringLiteral("Height"), initial, selectionStart, selectionLength);
    if (way == QLatin1String("ctrl+v")) {
      QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    } else if (way == QLatin1String("shift+insert")) {
      QTest::keyClick(field, Qt::Key_Insert, Qt::ShiftModifier);
    } else {
      // The field's own context menu, its Paste entry chosen.
      QContextMenuEvent event(QContextMenuEvent::Mouse, field->rect().center(),
                              field->mapToGlobal(field->rect().center()));
      QCoreApplication::sendEvent(field, &event);
      QWidget* menu = QApplication::activePopupWidget();
      QVERIFY(menu != nullptr);
      QAction* paste = nullptr;
      for (QAction* action : menu->actions()) {
        if (action->text().startsWith(QCoreApplication::translate("QLineEdit", "&Paste"))) {
          paste = action;
        }
      }
      QVERIFY(paste != nullptr && paste->isEnabled());
      paste->trigger();
      menu->close();
    }
    QCOMPARE(field->text(), expected);
  }

  void pastedLineCalculates() {
    weight()->setText(QStringLiteral("70"));
    QApplication::clipboard()->setText(QStringLiteral("175\r\n"));
    height()->setFocus();
    QTest::keyClick(height(), Qt::Key_Insert, Qt::ShiftModifier);
    clickCalculate();
    QVERIFY(boxes_->take().isEmpty());
    QCOMPARE(bmiLabel()->text(), QStringLiteral("22.8571428571429"));
  }

  void shortcutsWorkOnlyOverASelection() {
    QLineEdit* field = weight();
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("12"));
    QApplication::clipboard()->setText(QStringLiteral("untouched"));
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QVERIFY(!field->hasSelectedText());
    QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(field->text(), QStringLiteral("12"));
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("untouched"));

    field->setSelection(0, 1);
    QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("1"));
    // Input methods would bypass the filter, so the fields take none.
    QVERIFY(!height()->testAttribute(Qt::WA_InputMethodEnabled));
    QVERIFY(!weight()->testAttribute(Qt::WA_InputMethodEnabled));
  }

  // The design's type: its colours are the palette test's to check, from
  // the pixels drawn.
  void fontsFollowTheDesign() {
    for (const char* bold : {"Label5", "Label3", "Label4", "BMI", "Wstatus", "GroupBox1"}) {
      QVERIFY2(FindChild<QWidget>(form_, bold)->font().bold(), bold);
    }
    for (const char* underlined : {"Label9", "amazonLNK"}) {
      QVERIFY2(FindChild<QWidget>(form_, underlined)->font().underline(), underlined);
    }
    QCOMPARE(FindChild<QWidget>(form_, "Label5")->font().pixelSize(), 12);
    QCOMPARE(FindChild<QWidget>(form_, "Label6")->font().pixelSize(), 10);
  }

  void tabCycle_data() {
    QTest::addColumn<bool>("otherChoices");
    QTest::addColumn<QStringList>("forward");
    QTest::newRow("as started") << false
                                << QStringList{"Weight", "RadioGenderMale", "btnCalculate", "Ecm",
                                               "Height"};
    QTest::newRow("female, inches")
        << true << QStringList{"Weight", "RadioGenderFemale", "btnCalculate", "Einch", "Height"};
  }

  void tabCycle() {
    QFETCH(bool, otherChoices);
    QFETCH(QStringList, forward);
    if (otherChoices) {
      QTest::mouseClick(FindChild<QRadioButton>(form_, "Einch"), Qt::LeftButton);
      QTest::mouseClick(FindChild<QRadioButton>(form_, "RadioGenderFemale"), Qt::LeftButton);
    }
    height()->setFocus();
    QStringList seen;
    for (int i = 0; i < forward.size(); ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      seen << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(seen, forward);
    QStringList back;
    for (int i = 0; i < forward.size(); ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
      back << QApplication::focusWidget()->objectName();
    }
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
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("calculates");
    const int keypad = Qt::KeypadModifier;
    const int none = Qt::NoModifier;
    // clang-format off
    QTest::newRow("space on the button") << "btnCalculate" << int(Qt::Key_Space) << none << false << true;
    QTest::newRow("return on the button") << "btnCalculate" << int(Qt::Key_Return) << none << false << true;
    QTest::newRow("keypad enter on the button") << "btnCalculate" << int(Qt::Key_Enter) << keypad << false << true;
    QTest::newRow("return in height") << "Height" << int(Qt::Key_Return) << none << false << false;
    QTest::newRow("enter in height") << "Height" << int(Qt::Key_Enter) << none << false << false;
    QTest::newRow("return over the text of height") << "Height" << int(Qt::Key_Return) << none << true << false;
    QTest::newRow("return in weight") << "Weight" << int(Qt::Key_Return) << none << false << false;
    QTest::newRow("enter in weight") << "Weight" << int(Qt::Key_Enter) << none << false << false;
    QTest::newRow("keypad enter in weight") << "Weight" << int(Qt::Key_Enter) << keypad << false << false;
    QTest::newRow("return over the text of weight") << "Weight" << int(Qt::Key_Return) << none << true << false;
    QTest::newRow("return on a gender button") << "RadioGenderMale" << int(Qt::Key_Return) << none << false << false;
    // clang-format on
  }

  void keysPressTheFocusedButton() {
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, selected);
    QFETCH(bool, calculates);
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
    const QList<std::pair<const char*, QStringList>> sets{
        {"units", {"Ecm", "Einch"}}, {"gender", {"RadioGenderMale", "RadioGenderFemale"}}};
    const QList<std::pair<const char*, int>> keys{{"up", Qt::Key_Up},
                                                  {"left", Qt::Key_Left},
                                                  {"down", Qt::Key_Down},
                                                  {"right", Qt::Key_Right}};
    for (const auto& [setName, set] : sets) {
      for (int from = 0; from < set.size(); ++from) {
        for (const auto& [keyName, key] : keys) {
          const int step = key == Qt::Key_Up || key == Qt::Key_Left ? -1 : 1;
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
    const bool units = set.contains(QStringLiteral("Ecm"));
    // The other set on its second button, to see that it stays there.
    QTest::mouseClick(FindChild<QRadioButton>(form_, units ? "RadioGenderFemale" : "Einch"),
                      Qt::LeftButton);
    QTest::mouseClick(button(from), Qt::LeftButton);
    button(from)->setFocus();
    QTest::keyClick(button(from), Qt::Key(key));
    QCOMPARE(QApplication::focusWidget(), button(to));
    for (qsizetype i = 0; i < set.size(); ++i) QCOMPARE(button(i)->isChecked(), i == to);
    QVERIFY(FindChild<QRadioButton>(form_, units ? "RadioGenderFemale" : "Einch")->isChecked());
  }

  void linksHandTheirUrlsToTheOpener() {
    QTest::mouseClick(FindChild<QLabel>(form_, "Label9"), Qt::LeftButton);
    QTest::mouseClick(FindChild<QLabel>(form_, "amazonLNK"), Qt::LeftButton);
    QTest::mouseClick(FindChild<QLabel>(form_, "amazonLNK"), Qt::LeftButton);
    QCOMPARE(opened_.size(), 3);

    const QUrl mail = opened_[0];
    QCOMPARE(mail.scheme(), QStringLiteral("mailto"));
    QCOMPARE(mail.path(), QString::fromUtf8(bmi::config::MakerContactAddress));
    QCOMPARE(QUrlQuery(mail).queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
             QStringLiteral("BMI calculator (new version request)"));
    QCOMPARE(mail.toString(QUrl::FullyEncoded),
             QStringLiteral("mailto:") + QString::fromUtf8(bmi::config::MakerContactAddress) +
                 QStringLiteral("?subject=BMI%20calculator%20(new%20version%20request)"));

    const QString referral =
        QStringLiteral("http://") + QString::fromUtf8(bmi::config::RetailerHost) +
        QStringLiteral("/exec/obidos/redirect?tag=") +
        QString::fromUtf8(bmi::config::AssociateTag) + QStringLiteral("&path=subst/home/home.html");
    QCOMPARE(opened_[1].toString(QUrl::FullyEncoded), referral);
    QCOMPARE(opened_[2], opened_[1]);
  }

  // A double-click opens a link once; two separate clicks open it twice.
  // The clicks go through the window, where Qt tells the two apart.
  void aDoubleClickOpensALinkOnce() {
    for (const char* name : {"Label9", "amazonLNK"}) {
      auto* link = FindChild<QLabel>(form_, name);
      const QPoint at = link->mapTo(form_.get(), link->rect().center());
      opened_.clear();
      QTest::mouseDClick(form_->windowHandle(), Qt::LeftButton, {}, at);
      QCOMPARE(opened_.size(), 1);
      QTest::mouseClick(form_->windowHandle(), Qt::LeftButton, {}, at);
      QTest::mouseClick(form_->windowHandle(), Qt::LeftButton, {}, at);
      QCOMPARE(opened_.size(), 3);
      QCOMPARE(opened_[2], opened_[0]);
    }
  }

  void onlyTheTwoLinksReactToClicks() {
    for (QLabel* label : form_->findChildren<QLabel*>()) {
      const bool link = label->objectName() == QLatin1String("Label9") ||
                        label->objectName() == QLatin1String("amazonLNK");
      QCOMPARE(label->cursor().shape() == Qt::PointingHandCursor, link);
      if (!link && label->isVisible() && !label->text().isEmpty()) {
        QTest::mouseClick(label, Qt::LeftButton);
      }
    }
    QVERIFY(opened_.isEmpty());
    // A press on the link that is let go elsewhere is no click.
    auto* link = FindChild<QLabel>(form_, "amazonLNK");
    QTest::mousePress(link, Qt::LeftButton);
    QTest::mouseRelease(link, Qt::LeftButton, {}, QPoint(-5, -5));
    QVERIFY(opened_.isEmpty());
    // The handlers act only for a label as sender.
    form_->openEmailLink(calculate());
    form_->openRetailerLink(nullptr);
    QVERIFY(opened_.isEmpty());
    form_->openRetailerLink(FindChild<QLabel>(form_, "Label6"));
    QCOMPARE(opened_.size(), 1);
  }

  void controlsHaveUsefulAccessibleNames() {
    showResult(QStringLiteral("70"), QStringLiteral("175"));
    const auto a11y = [this](const char* name) {
      return QAccessible::queryAccessibleInterface(FindChild<QWidget>(form_, name));
    };
    const auto nameOf = [&](const char* name) { return a11y(name)->text(QAccessible::Name); };
    QCOMPARE(QAccessible::queryAccessibleInterface(form_.get())->role(), QAccessible::Window);
    QCOMPARE(QAccessible::queryAccessibleInterface(form_.get())->text(QAccessible::Name), kTitle);
    QCOMPARE(nameOf("Height"), QStringLiteral("Height:"));
    QCOMPARE(nameOf("Weight"), QStringLiteral("Weight:"));
    QCOMPARE(nameOf("btnCalculate"), QStringLiteral("Calculate"));
    QCOMPARE(a11y("btnCalculate")->role(), QAccessible::Button);
    QCOMPARE(nameOf("Ecm"), QStringLiteral("centimeters/kilograms"));
    QCOMPARE(nameOf("Einch"), QStringLiteral("inches/pounds"));
    QCOMPARE(nameOf("RadioGenderMale"), QStringLiteral("Male"));
    QCOMPARE(nameOf("RadioGenderFemale"), QStringLiteral("Female"));
    // The whole number, though the label shows only its start.
    QCOMPARE(nameOf("BMI"), QStringLiteral("22.8571428571429"));
    QCOMPARE(nameOf("Wstatus"), QStringLiteral("Normal"));
    // Each result says what it is through its caption.
    for (auto [result, caption] : {std::pair{"BMI", "Label4"}, std::pair{"Wstatus", "Label3"}}) {
      const auto relations = a11y(result)->relations(QAccessible::Label);
      QVERIFY2(!relations.isEmpty() &&
                   relations.front().first->object()->objectName() == QLatin1String(caption),
               result);
    }
    QCOMPARE(nameOf("Label9"), QString::fromUtf8(bmi::config::MakerContactAddress));
    QCOMPARE(a11y("Label9")->role(), QAccessible::Link);
    QCOMPARE(a11y("amazonLNK")->role(), QAccessible::Link);
    QCOMPARE(nameOf("amazonLNK"), FindChild<QLabel>(form_, "amazonLNK")->text());
  }

  void linksOpenFromTheKeyboardAndThroughAssistiveTechnology() {
    height()->setFocus();
    QTest::keyClick(height(), Qt::Key_E, Qt::AltModifier);
    QTest::keyClick(weight(), Qt::Key_R, Qt::AltModifier);
    QCOMPARE(opened_.size(), 2);
    QCOMPARE(opened_[0].scheme(), QStringLiteral("mailto"));
    QCOMPARE(opened_[1].scheme(), QStringLiteral("http"));
    QVERIFY(height()->text().isEmpty());

    for (auto [name, keys] : {std::pair{"Label9", "Alt+E"}, std::pair{"amazonLNK", "Alt+R"}}) {
      QAccessibleActionInterface* actions =
          QAccessible::queryAccessibleInterface(FindChild<QWidget>(form_, name))->actionInterface();
      QVERIFY(actions != nullptr);
      QCOMPARE(actions->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
      QCOMPARE(actions->keyBindingsForAction(QAccessibleActionInterface::pressAction()),
               QStringList{QString::fromLatin1(keys)});
      QVERIFY(FindChild<QWidget>(form_, name)
                  ->accessibleDescription()
                  .contains(QString::fromLatin1(keys)));
      actions->doAction(QAccessibleActionInterface::pressAction());
      // The call returns before anything is opened, as a click would.
      QCOMPARE(opened_.size(), 2);
    }
    QVERIFY(QTest::qWaitFor([this] { return opened_.size() >= 4; }));
    QCOMPARE(opened_.size(), 4);
    QCOMPARE(opened_[2], opened_[0]);
    QCOMPARE(opened_[3], opened_[1]);
  }

  void separatorFollowsTheLocale() {
    form_->setLocaleSource([] { return QLocale(QLocale::German, QLocale::Germany); });
    QCOMPARE(form_->decimalSeparator(), ',');
    showResult(QStringLiteral("82,5"), QStringLiteral("180,5"));
    QCOMPARE(bmiLabel()->text(), QStringLiteral("25,3220893025683"));
    // Below 1 the separator still follows the locale.
    showResult(QStringLiteral("1"), QStringLiteral("175"));
    QCOMPARE(bmiLabel()->text(), QStringLiteral("0,326530612244898"));
    showResult(QStringLiteral("82.5"), QStringLiteral("180"));
    QCOMPARE(boxes_->take().size(), 1);

    // A separator that is not one ASCII character falls back to '.'.
    form_->setLocaleSource([] { return QLocale(QLocale::Arabic, QLocale::Egypt); });
    QCOMPARE(form_->decimalSeparator(), '.');

    // The window reads the settings again when the locale changes.
    QLocale current(QLocale::English, QLocale::UnitedStates);
    form_->setLocaleSource([&current] { return current; });
    QCOMPARE(form_->decimalSeparator(), '.');
    current = QLocale(QLocale::French, QLocale::France);
    QEvent change(QEvent::LocaleChange);
    QCoreApplication::sendEvent(form_.get(), &change);
    QCOMPARE(form_->decimalSeparator(), ',');
  }

  // Run by CTest a second time with LC_ALL=de_DE.UTF-8.
  void germanLocaleAtStartUp() {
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
    QStringList problems;
    const auto name = [](const QWidget* w) { return w->objectName(); };

    for (QWidget* w : form_->findChildren<QWidget*>()) {
      if (!w->isVisible() || w->objectName().startsWith(QLatin1String("qt_"))) continue;
      if (w->objectName().isEmpty()) continue;
      QWidget* parent = w->parentWidget();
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

    const auto allowedOverlap = [](const QWidget* a, const QWidget* b) {
      const auto is = [](const QWidget* w, const char* n) {
        return w->objectName() == QLatin1String(n);
      };
      for (auto [under, over] : {std::pair{a, b}, std::pair{b, a}}) {
        if (is(under, "RadioGroup1") && (is(over, "Ecm") || is(over, "Einch"))) return true;
        if (is(under, "Bevel1") && qobject_cast<const QLabel*>(over) &&
            under->geometry().contains(over->geometry())) {
          return true;
        }
      }
      return false;
    };
    QList<QWidget*> parents = form_->findChildren<QWidget*>();
    parents << form_.get();
    for (QWidget* parent : parents) {
      const QList<QWidget*> siblings = parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
      for (qsizetype i = 0; i < siblings.size(); ++i) {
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
    QCOMPARE(shot.size(), QSize(858, 710));

    const QImage window = shot.toImage().convertToFormat(QImage::Format_RGB32);
    const QImage picture =
        QImage(QStringLiteral(":/images/calculate@2x.png")).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(picture.size(), QSize(226, 50));
    const QRect button(calculate()->mapTo(form_.get(), QPoint(0, 0)) * 2, calculate()->size() * 2);
    bool found = false;
    for (int y = button.top(); y + picture.height() <= button.bottom() + 1 && !found; ++y) {
      for (int x = button.left(); x + picture.width() <= button.right() + 1 && !found; ++x) {
        found = window.copy(x, y, picture.width(), picture.height()) == picture;
      }
    }
    QVERIFY2(found, "the button shows its 2x picture pixel for pixel");

    QVERIFY(QTest::qWaitFor([] { return !QApplication::windowIcon().isNull(); }));
    const QPixmap icon = QApplication::windowIcon().pixmap(QSize(32, 32), 2.0);
    QCOMPARE(icon.size(), QSize(64, 64));
    QImage dense =
        QImage(QStringLiteral(":/icons/64/bmicalc.png")).convertToFormat(QImage::Format_ARGB32);
    dense.setDevicePixelRatio(2.0);
    QCOMPARE(icon.toImage().convertToFormat(QImage::Format_ARGB32), dense);
  }

  // Task switchers and window lists pick the size they draw from what the
  // window carries: every size the icon theme has, each its own drawing.
  void windowIconHasEveryThemeSize() {
    QVERIFY(QTest::qWaitFor([] { return !QApplication::windowIcon().isNull(); }));
    const QIcon icon = QApplication::windowIcon();
    QList<QSize> expected;
    for (const int size : {BMI_ICON_SIZES}) expected << QSize(size, size);
    QCOMPARE(icon.availableSizes(), expected);
    QCOMPARE(form_->windowIcon().availableSizes(), expected);
    for (const QSize& size : expected) {
      const QImage drawn(QStringLiteral(BMI_ICON_DIR "/%1/bmicalc.png").arg(size.width()));
      QCOMPARE(icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32),
               drawn.convertToFormat(QImage::Format_ARGB32));
    }
    // Between the drawn sizes the next larger drawing is scaled down; above
    // them all the largest drawing is given, never a blown-up one.
    QCOMPARE(icon.pixmap(QSize(40, 40)).size(), QSize(40, 40));
    QCOMPARE(icon.pixmap(QSize(512, 512)).size(), expected.back());
  }
};

int main(int argc, char** argv) {
  TestApplication app(argc, argv);
  MainWindowTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "main_window_test.moc"
