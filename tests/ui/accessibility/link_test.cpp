// The two links opened from the keyboard, and through assistive
// technology's "press" action, which names the shortcut.
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QtTest>

#include "accessible_of.h"
#include "test_application.h"
#include "window_fixture.h"

class LinkTest : public QObject, WindowFixture {
  Q_OBJECT

 private slots:
  void init() { showWindow(); }
  void cleanup() { closeWindow(); }

  void linksOpenFromTheKeyboardAndThroughAssistiveTechnology() {
    height()->setFocus();
    QTest::keyClick(height(), Qt::Key_E, Qt::AltModifier);
    QTest::keyClick(weight(), Qt::Key_R, Qt::AltModifier);
    QCOMPARE(opened_.size(), 2);
    QCOMPARE(opened_[0].scheme(), QStringLiteral("mailto"));
    QCOMPARE(opened_[1].scheme(), QStringLiteral("http"));
    QVERIFY(height()->text().isEmpty());

    for (auto [name, keys] :
         {std::pair{"contactLink", "Alt+E"}, std::pair{"retailerLink", "Alt+R"}}) {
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
};

int main(int argc, char** argv) {
  TestApplication app(argc, argv);
  LinkTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "link_test.moc"
