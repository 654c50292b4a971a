// Which interface assistive technology gets for what: the window's own
// controls the program's, named and with the roles they have; the same
// kinds of control in any other window Qt's own.
#include <QAccessible>
#include <QDialog>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QRadioButton>
#include <QtTest>
#include <algorithm>
#include <memory>

#include "accessible_of.h"
#include "build_config.h"
#include "expected_by_qt_version.h"
#include "test_application.h"
#include "window_fixture.h"

namespace {

const QString kTitle = QString::fromUtf8(bmi::config::WindowTitle);

}  // namespace

class FactoryTest : public QObject, WindowFixture {
  Q_OBJECT

 private slots:
  void init() { showWindow(); }
  void cleanup() { closeWindow(); }

  void controlsHaveUsefulAccessibleNames() {
    showResult(QStringLiteral("70"), QStringLiteral("175"));
    const auto a11y = [this](const char* name) {
      return QAccessible::queryAccessibleInterface(FindChild<QWidget>(form_, name));
    };
    const auto nameOf = [&](const char* name) { return a11y(name)->text(QAccessible::Name); };
    QCOMPARE(QAccessible::queryAccessibleInterface(form_.get())->role(), QAccessible::Window);
    QCOMPARE(QAccessible::queryAccessibleInterface(form_.get())->text(QAccessible::Name), kTitle);
    QCOMPARE(nameOf("heightEntry"), QStringLiteral("Height:"));
    QCOMPARE(nameOf("weightEntry"), QStringLiteral("Weight:"));
    QCOMPARE(nameOf("calculateButton"), QStringLiteral("Calculate"));
    QCOMPARE(a11y("calculateButton")->role(), QAccessible::Button);
    QCOMPARE(nameOf("metricUnits"), QStringLiteral("centimeters/kilograms"));
    QCOMPARE(nameOf("imperialUnits"), QStringLiteral("inches/pounds"));
    QCOMPARE(nameOf("maleButton"), QStringLiteral("Male"));
    QCOMPARE(nameOf("femaleButton"), QStringLiteral("Female"));
    // The whole number, though the label shows only its start.
    QCOMPARE(nameOf("bmiValue"), QStringLiteral("22.8571428571429"));
    QCOMPARE(nameOf("statusValue"), QStringLiteral("Normal"));
    // Each result says what it is through its caption.
    for (auto [result, caption] :
         {std::pair{"bmiValue", "bmiCaption"}, std::pair{"statusValue", "statusCaption"}}) {
      const auto relations = a11y(result)->relations(QAccessible::Label);
      QVERIFY2(!relations.isEmpty() &&
                   relations.front().first->object()->objectName() == QLatin1String(caption),
               result);
    }
    QCOMPARE(nameOf("contactLink"), QString::fromUtf8(bmi::config::MakerContactAddress));
    QCOMPARE(a11y("contactLink")->role(), QAccessible::Link);
    QCOMPARE(a11y("retailerLink")->role(), QAccessible::Link);
    QCOMPARE(nameOf("retailerLink"), FindChild<QLabel>(form_, "retailerLink")->text());
  }

  // The window is the one window a screen reader finds: the bevelled
  // panels inside it are panes. Presented as frames, the role of a window,
  // a mouse click on a control in one made Orca take it for a window just
  // entered and say the focused control again before the click's result.
  void panelsAreNoWindowsOfTheirOwn() {
    for (const char* panel : {"calculatorPanel", "entryPanel", "supportFrame"}) {
      QAccessibleInterface* iface = of(FindChild<QWidget>(form_, panel));
      QVERIFY2(iface != nullptr, panel);
      QCOMPARE(iface->role(), QAccessible::Pane);
    }
    QList<QAccessible::Role> roles;
    QAccessibleInterface* window = of(form_.get());
    for (int i = 0; i < window->childCount(); ++i) CollectRoles(window->child(i), roles);
    QVERIFY(!roles.contains(QAccessible::Window));
    QVERIFY(!roles.contains(QAccessible::Border));
  }

  // The program's interfaces are for its window's own controls. The same
  // kinds of control in another window, a message box of Qt's, are
  // presented as Qt presents them, side by side with the window's.
  void otherWindowsAreLeftToQt() {
    QMessageBox box;
    auto* caption = new QLabel(QStringLiteral("Caption:"), &box);
    auto* value = new QLabel(&box);
    caption->setBuddy(value);
    auto* panel = new QFrame(&box);
    auto* group = new QGroupBox(QStringLiteral("Group"), &box);
    auto* radio = new QRadioButton(QStringLiteral("Choice"), group);
    auto* field = new QLineEdit(QStringLiteral("175"), &box);

    QCOMPARE(of(form_.get())->role(), QAccessible::Window);
    QVERIFY(of(&box)->role() != QAccessible::Window);
    // Qt names an empty label after its caption; the window's empty result
    // reads as empty.
    QCOMPARE(of(value)->text(QAccessible::Name), QStringLiteral("Caption:"));
    QCOMPARE(of(bmiLabel())->text(QAccessible::Name), QString());
    // Qt's role for a plain frame, and the window's panels as panes.
    QCOMPARE(of(panel)->role(), QAccessible::Border);
    QCOMPARE(of(FindChild<QWidget>(form_, "calculatorPanel"))->role(), QAccessible::Pane);
    // Qt's entry tells of attribute runs one offset long; the window's
    // entries are one run.
    int start = -1;
    int end = -1;
    textOf(field)->attributes(1, &start, &end);
    QVERIFY2(std::pair(start, end) != std::pair(0, 3),
             qPrintable(QStringLiteral("%1-%2").arg(start).arg(end)));
    height()->setText(QStringLiteral("175"));
    textOf(height())->attributes(1, &start, &end);
    QCOMPARE(std::pair(start, end), std::pair(0, 3));
    // Qt labels the buttons in a group box by its title.
    const auto labels = of(radio)->relations(QAccessible::Label);
    QVERIFY(std::any_of(labels.begin(), labels.end(),
                        [group](const auto& label) { return label.first->object() == group; }));
    if (expected::kBoxTitleLabelsButtons) {
      // Qt's role for a group box; the window's gender box is a section.
      QCOMPARE(of(group)->role(), QAccessible::Grouping);
      QCOMPARE(of(FindChild<QWidget>(form_, "genderBox"))->role(), expected::kGenderBoxRole);
    } else {
      // The window's buttons go unlabelled.
      QVERIFY(of(FindChild<QWidget>(form_, "maleButton"))->relations(QAccessible::Label).isEmpty());
    }
  }

  // Which windows are the program's is said by the window itself, not
  // guessed from a class: a menu, a dialog and a plain window are all made
  // straight from QWidget, as the program's window is. Each window beside
  // it, the entry's own context menu among them, has Qt's own interface:
  // its role, and for a menu its items, which a screen reader moves through.
  void windowsBesideItAreQts() {
    QMenu menu;
    for (const char* item : {"Undo", "Paste", "Select All"})
      menu.addAction(QString::fromLatin1(item));
    QDialog dialog;
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("bmicalc"), QStringLiteral("Message"));
    QWidget plain;
    std::unique_ptr<QMenu> contextMenu(height()->createStandardContextMenu());

    QCOMPARE(of(form_.get())->role(), QAccessible::Window);
    QCOMPARE(of(&menu)->role(), QAccessible::PopupMenu);
    QCOMPARE(of(&menu)->childCount(), 3);
    QCOMPARE(of(&menu)->child(1)->role(), QAccessible::MenuItem);
    QCOMPARE(of(&menu)->child(1)->text(QAccessible::Name), QStringLiteral("Paste"));
    QCOMPARE(of(&dialog)->role(), QAccessible::Dialog);
    QCOMPARE(of(&box)->role(), QAccessible::AlertMessage);
    QCOMPARE(of(&plain)->role(), QAccessible::Client);

    QAccessibleInterface* context = of(contextMenu.get());
    QCOMPARE(context->role(), QAccessible::PopupMenu);
    QCOMPARE(context->childCount(), contextMenu->actions().size());
    QStringList items;
    for (int i = 0; i < context->childCount(); ++i) {
      // Qt names an item by its action's text, shortcut after a tab.
      if (context->child(i)->role() == QAccessible::MenuItem) {
        items << context->child(i)->text(QAccessible::Name).section(u'\t', 0, 0);
      }
    }
    for (const char* item : {"Undo", "Cut", "Copy", "Paste", "Select All"}) {
      QVERIFY2(items.contains(QString::fromLatin1(item)), qPrintable(items.join(u',')));
    }
  }
};

int main(int argc, char** argv) {
  TestApplication app(argc, argv);
  FactoryTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "factory_test.moc"
