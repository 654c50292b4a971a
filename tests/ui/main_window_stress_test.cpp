// Thousands of random key presses, selections, pastes, choices and Calculate
// clicks on the real window, seeded and reproducible. After every event the
// program is still there, typing has obeyed the entry rule, and the results
// show either the last good result or exactly what the core computes.
//
// BMI_STRESS_SEED and BMI_STRESS_EVENTS override the seed and the length; a
// failure prints the seed and the event number to replay it.
#include <QButtonGroup>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <optional>
#include <random>
#include <string>

#include "application.h"
#include "bmi.h"
#include "find_child.h"
#include "main_window.h"
#include "modal_box_watcher.h"
#include "test_application.h"

namespace {

// A key as the keyboard sends it, and the character it types (none for keys
// that type nothing). Written out here rather than taken from the program.
struct Key {
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
  QString text;
  std::optional<char> typed;
};

const QList<Key>& Keys() {
  static const QList<Key> keys = [] {
    QList<Key> k;
    for (char c = '0'; c <= '9'; ++c) {
      k << Key{Qt::Key(Qt::Key_0 + (c - '0')), Qt::NoModifier, QString(QLatin1Char(c)), c};
    }
    k << Key{Qt::Key_Period, Qt::NoModifier, QStringLiteral("."), '.'}
      << Key{Qt::Key_Comma, Qt::NoModifier, QStringLiteral(","), ','}
      << Key{Qt::Key_E, Qt::NoModifier, QStringLiteral("e"), 'e'}
      << Key{Qt::Key_A, Qt::ShiftModifier, QStringLiteral("A"), 'A'}
      << Key{Qt::Key_Minus, Qt::NoModifier, QStringLiteral("-"), '-'}
      << Key{Qt::Key_Plus, Qt::ShiftModifier, QStringLiteral("+"), '+'}
      << Key{Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), ' '}
      << Key{Qt::Key_Eacute, Qt::NoModifier, QString(QChar(0xe9)), '\x80'}
      << Key{Qt::Key_unknown, Qt::NoModifier, QString(QChar(0x0667)), '\x80'}  // Arabic 7
      << Key{Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"), '\b'}
      << Key{Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), '\r'}
      << Key{Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"), '\x1b'}
      << Key{Qt::Key_A, Qt::ControlModifier, QString(), '\x01'}
      << Key{Qt::Key_C, Qt::ControlModifier, QString(), '\x03'}
      << Key{Qt::Key_V, Qt::ControlModifier, QString(), '\x16'}
      << Key{Qt::Key_X, Qt::ControlModifier, QString(), '\x18'}
      << Key{Qt::Key_Z, Qt::ControlModifier, QString(), '\x1a'}
      << Key{Qt::Key_Left, Qt::NoModifier, QString(), std::nullopt}
      << Key{Qt::Key_Right, Qt::ShiftModifier, QString(), std::nullopt}
      << Key{Qt::Key_Home, Qt::NoModifier, QString(), std::nullopt}
      << Key{Qt::Key_End, Qt::ShiftModifier, QString(), std::nullopt}
      << Key{Qt::Key_Delete, Qt::NoModifier, QString(), std::nullopt}
      << Key{Qt::Key_Insert, Qt::ShiftModifier, QString(), std::nullopt};
    return k;
  }();
  return keys;
}

bool Numeric(char c) {
  return (c >= '0' && c <= '9') || c == '.' || c == ',';
}

// Characters as a person counts them: an emoji is one, not two UTF-16 units.
qsizetype Characters(const QString& text) {
  return text.toUcs4().size();
}

}  // namespace

class StressTest : public QObject {
  Q_OBJECT

 private:
  std::mt19937_64 rng_;
  bmi::ui::MainWindow* form_ = nullptr;
  ModalBoxWatcher* boxes_ = nullptr;
  QString shownBmi_, shownStatus_;  // the last good result, as the model has it
  qint64 event_ = 0;
  quint64 seed_ = 0;
  QHash<QString, int> counts_;

  size_t pick(size_t n) { return static_cast<size_t>(rng_() % n); }
  bool chance(int percent) { return pick(100) < static_cast<size_t>(percent); }

  QString where() const { return QStringLiteral("seed %1, event %2").arg(seed_).arg(event_); }

  QLineEdit* someField() {
    return FindChild<QLineEdit>(form_, chance(50) ? "heightEntry" : "weightEntry");
  }

  // Text nobody could type: empty, huge, control and non-ASCII characters,
  // exponents in and far out of range, numbers with either separator.
  QString pasteText() {
    // A megabyte now and then: enough to show it is handled, rare enough to
    // keep the session quick.
    if (pick(250) == 0) {
      ++counts_[QStringLiteral("megabyte pastes")];
      return chance(50) ? QString(1'000'000, QLatin1Char('7'))
                        : QString(1'000'000, QLatin1Char('0')) + QStringLiteral("82,5");
    }
    switch (pick(12)) {
      case 0:
      case 1:
        return QString();
      case 2: {
        QString s;
        for (size_t i = pick(20); i > 0; --i) s += QChar(char16_t(pick(32)));
        return s;
      }
      case 3: {
        QString s;
        for (size_t i = pick(12); i > 0; --i) s += QChar(char16_t(0x80 + pick(0xd700)));
        return s;
      }
      case 4:
        return QStringLiteral("1e") + QString::number(qint64(rng_() >> 1));
      case 5:
        return QStringLiteral("1e-99999999999");
      case 6:
        return QStringLiteral("1e300");
      case 7:
        return QStringLiteral("1e-10");
      case 8:
        return QStringLiteral(" %1%2%3 ")
            .arg(pick(400))
            .arg(chance(50) ? QLatin1Char('.') : QLatin1Char(','))
            .arg(pick(100));
      case 9:
        return QStringLiteral("-") + QString::number(pick(200));
      case 10:
        return QString::fromUtf8("\xF0\x9F\x98\x80") + QStringLiteral("70");
      default: {
        QString s;
        const QString alphabet = QStringLiteral("0123456789.,eE+- \t");
        for (size_t i = pick(15); i > 0; --i)
          s += alphabet[qsizetype(pick(size_t(alphabet.size())))];
        return s;
      }
    }
  }

  void typeKey() {
    auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    if (field == nullptr) field = someField();
    const Key& key = Keys()[qsizetype(pick(size_t(Keys().size())))];
    const QString before = field->text();
    const int cursor = field->cursorPosition();
    const bool selection = field->hasSelectedText();
    if (key.key == Qt::Key_V) QApplication::clipboard()->setText(pasteText());
    QTest::sendKeyEvent(QTest::Press, field, key.key, key.text, key.modifiers);
    QTest::sendKeyEvent(QTest::Release, field, key.key, key.text, key.modifiers);
    ++counts_[QStringLiteral("key presses")];
    const QString after = field->text();

    // The entry rule, checked from outside: without a selection only digits
    // and separators go in, and only while the text is shorter than five.
    // (Keys that type nothing, such as Shift+Insert, are not typing.)
    const QString context = where() + QStringLiteral(": key %1 \"%2\" on \"%3\" gave \"%4\"")
                                          .arg(int(key.key), 0, 16)
                                          .arg(key.text, before.left(40), after.left(40));
    if (key.typed && !selection && *key.typed != '\b') {
      if (Numeric(*key.typed) && Characters(before) < 5) {
        QVERIFY2(after == before.left(cursor) + key.text + before.mid(cursor), qPrintable(context));
      } else {
        QVERIFY2(after == before, qPrintable(context));
      }
    }
  }

  void select() {
    QLineEdit* field = someField();
    field->setFocus();
    const int length = int(field->text().size());
    switch (pick(3)) {
      case 0:
        field->selectAll();
        break;
      case 1: {
        const int start = length ? int(pick(size_t(length) + 1)) : 0;
        field->setSelection(start, int(pick(size_t(length - start) + 1)));
        break;
      }
      default:
        field->deselect();
        field->setCursorPosition(length ? int(pick(size_t(length) + 1)) : 0);
    }
    ++counts_[QStringLiteral("selections")];
  }

  void paste() {
    QLineEdit* field = someField();
    field->setFocus();
    field->selectAll();
    const QString before = field->text();
    QApplication::clipboard()->setText(pasteText());
    // Half through the keyboard, which needs a selection (an empty field has
    // none), half as the context menu does it, which needs nothing.
    // A pasted text keeps only what comes before its first line break.
    const QString clip = QApplication::clipboard()->text();
    const QString firstLine = clip.left(clip.indexOf(QRegularExpression(QStringLiteral("[\r\n]"))));
    if (chance(50)) {
      QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
      QCOMPARE(field->text(), before.isEmpty() ? before : firstLine);
    } else {
      field->paste();
      QCOMPARE(field->text(), firstLine);
    }
    ++counts_[QStringLiteral("pastes")];
  }

  void choose() {
    const char* names[] = {"metricUnits", "imperialUnits", "maleButton", "femaleButton"};
    QTest::mouseClick(FindChild<QRadioButton>(form_, names[pick(4)]), Qt::LeftButton);
    QVERIFY(FindChild<QRadioButton>(form_, "metricUnits")->isChecked() !=
            FindChild<QRadioButton>(form_, "imperialUnits")->isChecked());
    QVERIFY(FindChild<QRadioButton>(form_, "maleButton")->isChecked() !=
            FindChild<QRadioButton>(form_, "femaleButton")->isChecked());
    ++counts_[QStringLiteral("choices")];
  }

  void calculate() {
    const QByteArray weight = FindChild<QLineEdit>(form_, "weightEntry")->text().toUtf8();
    const QByteArray height = FindChild<QLineEdit>(form_, "heightEntry")->text().toUtf8();
    const auto units = FindChild<QRadioButton>(form_, "metricUnits")->isChecked()
                           ? bmi::UnitSystem::Metric
                           : bmi::UnitSystem::Imperial;
    const auto gender = FindChild<QRadioButton>(form_, "maleButton")->isChecked()
                            ? bmi::Gender::Male
                            : bmi::Gender::Female;
    std::optional<bmi::CalculationOutcome> expected;
    try {
      expected = bmi::Calculate(weight.toStdString(), height.toStdString(), units, gender,
                                form_->decimalSeparator());
    } catch (const bmi::FloatingPointOverflow&) {
    }

    QTest::mouseClick(FindChild<QPushButton>(form_, "calculateButton"), Qt::LeftButton);
    ++counts_[QStringLiteral("Calculate clicks")];
    const QList<SeenBox> seen = boxes_->take();
    // A closed message box hands the activation back, as a window manager
    // would.
    if (!seen.isEmpty()) form_->activateWindow();
    if (!expected) {
      QVERIFY2(seen.size() == 1 && seen.front().text == QLatin1String("Floating point overflow."),
               qPrintable(where()));
      ++counts_[QStringLiteral("error reports")];
    } else if (const auto* message = std::get_if<bmi::Message>(&*expected)) {
      QVERIFY2(seen.size() == 1 && seen.front().text == QString::fromStdString(message->text),
               qPrintable(where()));
      ++counts_[QStringLiteral("messages")];
    } else if (const auto* result = std::get_if<bmi::Result>(&*expected)) {
      QVERIFY2(seen.isEmpty(), qPrintable(where()));
      shownBmi_ = QString::fromStdString(result->bmiText);
      shownStatus_ = QString::fromStdString(result->statusText);
      ++counts_[QStringLiteral("results")];
    } else {
      QVERIFY2(seen.isEmpty(), qPrintable(where()));
      ++counts_[QStringLiteral("no results")];
    }
    QCOMPARE(FindChild<QLabel>(form_, "bmiValue")->text(), shownBmi_);
    QCOMPARE(FindChild<QLabel>(form_, "statusValue")->text(), shownStatus_);
  }

 private slots:
  void initTestCase() {
    seed_ = qEnvironmentVariableIsSet("BMI_STRESS_SEED")
                ? qEnvironmentVariable("BMI_STRESS_SEED").toULongLong()
                : 20261215;
    rng_.seed(seed_);
    boxes_ = new ModalBoxWatcher;
    form_ = new bmi::ui::MainWindow;
    form_->setUrlOpener([](const QUrl&) {});
    form_->show();
    QVERIFY(QTest::qWaitForWindowActive(form_));
  }

  void cleanupTestCase() {
    delete form_;
    delete boxes_;
  }

  void randomSession() {
    const qint64 events = qEnvironmentVariableIsSet("BMI_STRESS_EVENTS")
                              ? qEnvironmentVariable("BMI_STRESS_EVENTS").toLongLong()
                              : 20000;
    for (event_ = 0; event_ < events; ++event_) {
      const size_t kind = pick(100);
      if (kind < 55) {
        typeKey();
      } else if (kind < 70) {
        select();
      } else if (kind < 78) {
        paste();
      } else if (kind < 85) {
        choose();
      } else if (kind < 88) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : form_, chance(50) ? Qt::Key_Tab : Qt::Key_Backtab);
      } else {
        calculate();
      }
      if (QTest::currentTestFailed()) return;
      QVERIFY2(form_->isVisible(), qPrintable(where()));
    }
    QStringList summary;
    for (auto it = counts_.cbegin(); it != counts_.cend(); ++it) {
      summary << QStringLiteral("%1 %2").arg(it.key()).arg(it.value());
    }
    summary.sort();
    qInfo("seed %llu: %lld events: %s", static_cast<unsigned long long>(seed_), events,
          qPrintable(summary.join(QStringLiteral(", "))));
  }
};

int main(int argc, char** argv) {
  TestApplication app(argc, argv);
  StressTest test;
  // The offscreen platform warns once per message box; there are thousands.
  QStringList arguments = QCoreApplication::arguments();
  arguments << QStringLiteral("-maxwarnings") << QStringLiteral("0");
  return QTest::qExec(&test, arguments);
}

#include "main_window_stress_test.moc"
