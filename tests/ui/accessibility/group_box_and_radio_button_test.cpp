// The unit and gender sets as assistive technology reads them: each
// button its own text, the gender group named once.
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QRadioButton>
#include <QtTest>

#include "accessible_of.h"
#include "expected_by_qt_version.h"
#include "test_application.h"
#include "window_fixture.h"

class GroupBoxAndRadioButtonTest : public QObject, WindowFixture {
  Q_OBJECT

 private slots:
  void init() { showWindow(); }
  void cleanup() { closeWindow(); }

  // Each radio button reads its own text, and no more: a screen reader
  // names the group box the focus enters ("Gender panel."), and a button
  // labelled by the box's title would have the group named again before
  // it ("Gender."), and on every arrow key within the set. The box keeps
  // its name. Each button is still a radio button whose area takes a
  // click, and whose toggle action checks it.
  void radioButtonsReadTheirOwnText_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("other");  // the other button of its set
    QTest::addColumn<QString>("group");
    QTest::newRow("metric") << "metricUnits"
                            << "centimeters/kilograms"
                            << "imperialUnits"
                            << "";
    QTest::newRow("imperial") << "imperialUnits"
                              << "inches/pounds"
                              << "metricUnits"
                              << "";
    QTest::newRow("male") << "maleButton"
                          << "Male"
                          << "femaleButton"
                          << "Gender";
    QTest::newRow("female") << "femaleButton"
                            << "Female"
                            << "maleButton"
                            << "Gender";
  }

  void radioButtonsReadTheirOwnText() {
    QFETCH(QString, button);
    QFETCH(QString, name);
    QFETCH(QString, other);
    QFETCH(QString, group);
    auto* radio = FindChild<QRadioButton>(form_, button.toLatin1().constData());
    auto* partner = FindChild<QRadioButton>(form_, other.toLatin1().constData());
    QAccessibleInterface* iface = of(radio);
    QCOMPARE(iface->role(), QAccessible::RadioButton);
    QCOMPARE(iface->text(QAccessible::Name), name);
    const auto labels = iface->relations(QAccessible::Label);
    if (expected::kBoxTitleLabelsButtons) {
      // Orca 48 names a button's group by its label: the box's title
      // labels the buttons in the box, and the box is a section, which
      // Orca does not name again as the focus enters it.
      QCOMPARE(labels.size(), group.isEmpty() ? 0 : 1);
      if (!group.isEmpty()) QCOMPARE(labels.front().first->object(), radio->parentWidget());
    } else {
      // Orca 43 names the group from the box as the focus enters it; a
      // label would have it named again before each button.
      QVERIFY(labels.isEmpty());
    }
    if (!group.isEmpty()) {
      QAccessibleInterface* box = iface->parent();
      QCOMPARE(box->role(), expected::kGenderBoxRole);
      QCOMPARE(box->text(QAccessible::Name), group);
    }

    partner->setChecked(true);
    QVERIFY(iface->state().checkable);
    QVERIFY(!iface->state().checked);
    const QRect area = iface->rect();
    QVERIFY(QRect(radio->mapToGlobal(QPoint(0, 0)), radio->size()).contains(area));
    QTest::mouseClick(radio, Qt::LeftButton, {}, radio->mapFromGlobal(area.center()));
    QVERIFY(radio->isChecked());
    QVERIFY(iface->state().checked);

    partner->setChecked(true);
    QVERIFY(iface->actionInterface()->actionNames().contains(
        QAccessibleActionInterface::toggleAction()));
    iface->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QVERIFY(radio->isChecked());
  }
};

int main(int argc, char** argv) {
  TestApplication app(argc, argv);
  GroupBoxAndRadioButtonTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "group_box_and_radio_button_test.moc"
