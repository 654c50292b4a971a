// The two link labels clicked with the mouse: a click opens a link once,
// a double-click too, and no other label reacts.
#include <QLabel>
#include <QtTest>

#include "test_application.h"
#include "window_fixture.h"

class ClickLabelTest : public QObject, WindowFixture {
  Q_OBJECT

 private slots:
  void init() { showWindow(); }
  void cleanup() { closeWindow(); }

  // A double-click opens a link once; two separate clicks open it twice.
  // The clicks go through the window, where Qt tells the two apart.
  void aDoubleClickOpensALinkOnce() {
    for (const char* name : {"contactLink", "retailerLink"}) {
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
      const bool link = label->objectName() == QLatin1String("contactLink") ||
                        label->objectName() == QLatin1String("retailerLink");
      QCOMPARE(label->cursor().shape() == Qt::PointingHandCursor, link);
      if (!link && label->isVisible() && !label->text().isEmpty()) {
        QTest::mouseClick(label, Qt::LeftButton);
      }
    }
    QVERIFY(opened_.isEmpty());
    // A press on the link that is let go elsewhere is no click.
    auto* link = FindChild<QLabel>(form_, "retailerLink");
    QTest::mousePress(link, Qt::LeftButton);
    QTest::mouseRelease(link, Qt::LeftButton, {}, QPoint(-5, -5));
    QVERIFY(opened_.isEmpty());
  }
};

int main(int argc, char** argv) {
  TestApplication app(argc, argv);
  ClickLabelTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "click_label_test.moc"
