// What the window tests share: a new program window for each test, shown
// and active, its links handed to a list rather than to the desktop, every
// message box closed as it shows, and the controls a person uses, by name.
#ifndef BMI_TESTS_WINDOW_FIXTURE_H
#define BMI_TESTS_WINDOW_FIXTURE_H

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <memory>

#include "find_child.h"
#include "main_window.h"
#include "modal_box_watcher.h"

class WindowFixture {
 protected:
  // Created with the test object, after the application object.
  std::unique_ptr<ModalBoxWatcher> boxes_ = std::make_unique<ModalBoxWatcher>();
  std::unique_ptr<bmi::ui::MainWindow> form_;
  QList<QUrl> opened_;

  // For a test's init(): the window shown and active, no box seen yet.
  void showWindow() {
    opened_.clear();
    form_ = std::make_unique<bmi::ui::MainWindow>();
    form_->setUrlOpener([this](const QUrl& url) { opened_ << url; });
    form_->show();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    boxes_->take();
  }
  // For a test's cleanup(): the window gone, and no message box left over
  // that the test did not expect.
  void closeWindow() {
    form_.reset();
    const QList<SeenBox> stray = boxes_->take();
    QVERIFY2(stray.isEmpty(), qPrintable(stray.isEmpty() ? QString() : stray.front().text));
  }

  QLineEdit* height() const { return FindChild<QLineEdit>(form_, "heightEntry"); }
  QLineEdit* weight() const { return FindChild<QLineEdit>(form_, "weightEntry"); }
  QLabel* bmiLabel() const { return FindChild<QLabel>(form_, "bmiValue"); }
  QLabel* status() const { return FindChild<QLabel>(form_, "statusValue"); }
  QPushButton* calculate() const { return FindChild<QPushButton>(form_, "calculateButton"); }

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
  // The context menu a control has open, or null.
  static QMenu* openMenuOf(const QWidget* control) {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    return menu != nullptr && menu->parentWidget() == control ? menu : nullptr;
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
  // The entries typed in, and the focus on Calculate, as Tab leaves it.
  void typeEntries(const QString& w, const QString& h) {
    height()->setFocus();
    QTest::keyClicks(height(), h);
    weight()->setFocus();
    QTest::keyClicks(weight(), w);
    calculate()->setFocus();
  }
};

#endif  // BMI_TESTS_WINDOW_FIXTURE_H
