// What assistive technology is told about the window, read through Qt's
// accessibility interfaces as the AT-SPI bridge reads them: the entries'
// text runs and geometry, the results' captions, the radio buttons and
// panels, and with Qt 6.4 the status area each result is said through.
// What the bridge is handed as events is in accessibility_events_test.cpp;
// the screen reader itself is heard in tests/a11y/orca_speech.py.
#include <QAccessible>
#include <QAccessibleTextInterface>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <functional>
#include <memory>

#include "find_child.h"
#include "main_window.h"
#include "modal_box_watcher.h"
#include "test_application.h"

namespace {

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
const QString kResult =
    QStringLiteral("Your Body Mass Index: 22.8571428571429. Weight Status: Normal.");

// The roles above `iface`, up to the window.
QList<QAccessible::Role> AncestorRoles(QAccessibleInterface* iface) {
  QList<QAccessible::Role> roles;
  for (QAccessibleInterface* p = iface->parent(); p != nullptr; p = p->parent()) {
    roles << p->role();
    if (p->role() == QAccessible::Window) break;
  }
  return roles;
}
#endif

// Every role reachable from `root` by its children, as review walks them.
void CollectRoles(QAccessibleInterface* root, QList<QAccessible::Role>& roles) {
  roles << root->role();
  for (int i = 0; i < root->childCount(); ++i) {
    if (QAccessibleInterface* child = root->child(i)) CollectRoles(child, roles);
  }
}

}  // namespace

class AccessibilityTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<bmi::ui::MainWindow> form_;
  ModalBoxWatcher* boxes_ = nullptr;

  QLineEdit* height() const { return FindChild<QLineEdit>(form_, "Height"); }
  QLineEdit* weight() const { return FindChild<QLineEdit>(form_, "Weight"); }
  QPushButton* calculate() const { return FindChild<QPushButton>(form_, "btnCalculate"); }
  static QAccessibleInterface* of(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
  }
  static QAccessibleTextInterface* textOf(QObject* object) {
    QAccessibleInterface* iface = of(object);
    return iface != nullptr ? iface->textInterface() : nullptr;
  }
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
  // Qt's accessibility events reach no bridge on the offscreen platform, so
  // what a screen reader is shown is read from the objects themselves: the
  // notifications the window holds. Each announcement is a new one; it
  // becomes showing once, which is when a screen reader says it.
  QList<QAccessibleInterface*> notifications() const {
    QList<QAccessibleInterface*> found;
    for (QObject* object : form_->findChildren<QObject*>()) {
      QAccessibleInterface* iface = of(object);
      if (iface != nullptr && iface->role() == QAccessible::Notification) found << iface;
    }
    return found;
  }
  // The one notification there is, checked as a screen reader reads it.
  QObject* announced(const QString& text) const {
    const QList<QAccessibleInterface*> found = notifications();
    if (found.size() != 1) {
      qWarning("%d notifications", static_cast<int>(found.size()));
      return nullptr;
    }
    QAccessibleInterface* note = found.front();
    if (note->text(QAccessible::Name) != text) {
      qWarning("said: %s", qPrintable(note->text(QAccessible::Name)));
      return nullptr;
    }
    // In a status bar, Orca says it without its role name.
    if (AncestorRoles(note) != QList{QAccessible::StatusBar, QAccessible::Window}) return nullptr;
    if (note->state().invisible) return nullptr;
    return note->object();
  }
#endif
  // The entries typed in, and the focus on Calculate, as Tab leaves it.
  void typeEntries(const QString& w, const QString& h) {
    height()->setFocus();
    QTest::keyClicks(height(), h);
    weight()->setFocus();
    QTest::keyClicks(weight(), w);
    calculate()->setFocus();
  }

 private slots:
  void initTestCase() { boxes_ = new ModalBoxWatcher; }
  void cleanupTestCase() { delete boxes_; }

  void init() {
    form_ = std::make_unique<bmi::ui::MainWindow>();
    form_->show();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    boxes_->take();
  }
  void cleanup() {
    form_.reset();
    QVERIFY(boxes_->take().isEmpty());
  }

  // Orca splits what it says at the attribute runs it is told: each field
  // is one run, from anywhere in it, so that "175" selected is said whole.
  void fieldTextIsOneRun_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::newRow("height") << "Height"
                            << "175";
    QTest::newRow("weight") << "Weight"
                            << "70";
    QTest::newRow("decimal") << "Height"
                             << "1.75";
    QTest::newRow("empty") << "Weight"
                           << "";
  }
  void fieldTextIsOneRun() {
    QFETCH(QString, field);
    QFETCH(QString, text);
    auto* edit = FindChild<QLineEdit>(form_, field.toLatin1().constData());
    edit->setText(text);
    edit->selectAll();
    QAccessibleTextInterface* t = textOf(edit);
    QVERIFY(t != nullptr);
    const int n = static_cast<int>(text.size());
    for (int offset = 0; offset <= n; ++offset) {
      int start = -1;
      int end = -1;
      t->attributes(offset, &start, &end);
      QCOMPARE(start, 0);
      QCOMPARE(end, n);
    }
    QCOMPARE(t->characterCount(), n);
    QCOMPARE(t->text(0, n), text);
    int start = -1;
    int end = -1;
    t->selection(0, &start, &end);
    QCOMPARE(t->selectionCount(), n > 0 ? 1 : 0);
    if (n > 0) QCOMPARE(std::pair(start, end), std::pair(0, n));
    // Still the entry it was: its role, its name from its label, its value.
    QAccessibleInterface* iface = of(edit);
    QCOMPARE(iface->role(), QAccessible::EditableText);
    QCOMPARE(iface->text(QAccessible::Name), field + u':');
    QCOMPARE(iface->text(QAccessible::Value), text);
    QVERIFY(iface->state().editable);
    QVERIFY(iface->state().focusable);
    QVERIFY(iface->editableTextInterface() != nullptr);
  }

  // Where each character is on screen, wherever the caret stands and
  // however far a long entry is scrolled: a point inside a character's
  // rectangle leads back to it.
  void fieldCharactersAreWhereTheyShow_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::newRow("caret at end") << "175" << 3;
    QTest::newRow("caret at start") << "175" << 0;
    QTest::newRow("caret inside") << "1.75" << 2;
    QTest::newRow("scrolled to its end") << QString(60, u'7') << 60;
  }
  void fieldCharactersAreWhereTheyShow() {
    QFETCH(QString, text);
    QFETCH(int, caret);
    height()->setFocus();
    height()->setText(text);
    height()->setCursorPosition(caret);
    // The field scrolls its text as it paints.
    height()->repaint();
    QAccessibleTextInterface* t = textOf(height());
    const QRect field(height()->mapToGlobal(QPoint(0, 0)), height()->size());
    QRect previous;
    int checked = 0;
    for (int i = 0; i < text.size(); ++i) {
      const QRect r = t->characterRect(i);
      QVERIFY2(r.isValid(), qPrintable(QString::number(i)));
      if (i > 0) QVERIFY(r.left() >= previous.right() - 1 && r.left() > previous.left());
      previous = r;
      if (!field.contains(r)) continue;  // scrolled out of sight
      ++checked;
      const QPoint inside(r.left() + r.width() / 4, r.center().y());
      QCOMPARE(t->offsetAtPoint(inside), i);
    }
    QVERIFY(checked >= 3);
    QVERIFY(t->characterRect(static_cast<int>(text.size())).isNull());
  }

  // Assistive technology edits a field as a paste does: the field's rule
  // keeps the first line of what comes in, and the caret stands behind it.
  // An edit the field cannot take (outside its text, or read-only) leaves
  // text, caret and selection as they were: Qt's edit calls return nothing,
  // so that is all a client has to go by.
  void fieldEditsGoInAsPastes_data() {
    QTest::addColumn<QString>("edit");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("caret");
    // The field holds "175", caret after the 1, nothing selected.
    QTest::newRow("set, first line") << "set" << 0 << 0 << "180\n90" << false << "180" << 3;
    QTest::newRow("set, CR LF") << "set" << 0 << 0 << "180\r\n" << false << "180" << 3;
    QTest::newRow("insert, first line") << "insert" << 1 << 1 << "5\n6" << false << "1575" << 2;
    QTest::newRow("insert at the end") << "insert" << 3 << 3 << ".5" << false << "175.5" << 5;
    QTest::newRow("replace, first line") << "replace" << 0 << 2 << "18\n9" << false << "185" << 2;
    QTest::newRow("delete") << "delete" << 1 << 2 << "" << false << "15" << 1;
    QTest::newRow("insert past the end") << "insert" << 5 << 5 << "0" << false << "175" << 1;
    QTest::newRow("insert before the start") << "insert" << -1 << -1 << "9" << false << "175" << 1;
    QTest::newRow("replace past the end") << "replace" << 1 << 9 << "0" << false << "175" << 1;
    QTest::newRow("delete backwards") << "delete" << 2 << 1 << "" << false << "175" << 1;
    QTest::newRow("set, read-only") << "set" << 0 << 0 << "180" << true << "175" << 1;
    QTest::newRow("insert, read-only") << "insert" << 0 << 0 << "2" << true << "175" << 1;
  }
  void fieldEditsGoInAsPastes() {
    QFETCH(QString, edit);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(QString, text);
    QFETCH(bool, readOnly);
    QFETCH(QString, expected);
    QFETCH(int, caret);
    height()->setText(QStringLiteral("175"));
    height()->setCursorPosition(1);
    height()->setReadOnly(readOnly);
    QAccessibleInterface* iface = of(height());
    QAccessibleEditableTextInterface* editable = iface->editableTextInterface();
    QVERIFY(editable != nullptr);
    if (edit == u"set") {
      iface->setText(QAccessible::Value, text);
    } else if (edit == u"insert") {
      editable->insertText(start, text);
    } else if (edit == u"delete") {
      editable->deleteText(start, end);
    } else {
      editable->replaceText(start, end, text);
    }
    QCOMPARE(height()->text(), expected);
    QCOMPARE(iface->text(QAccessible::Value), expected);
    QCOMPARE(height()->cursorPosition(), caret);
    QVERIFY(!height()->hasSelectedText());
  }

  // Each result is labelled by its caption, as each field by its label,
  // and named by its own text alone: before any calculation its name is
  // empty, not the caption's words, which review would read where the
  // empty value stands; after one, the value. The captions keep theirs.
  void resultsAreLabelledByTheirCaptions_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("captionText");
    QTest::addColumn<QString>("result");
    QTest::newRow("BMI") << "BMI"
                         << "Label4"
                         << "Your Body Mass Index:"
                         << "22.8571428571429";
    QTest::newRow("status") << "Wstatus"
                            << "Label3"
                            << "Weight Status:"
                            << "Normal";
  }
  void resultsAreLabelledByTheirCaptions() {
    QFETCH(QString, value);
    QFETCH(QString, caption);
    QFETCH(QString, captionText);
    QFETCH(QString, result);
    QAccessibleInterface* valueIface = of(FindChild<QLabel>(form_, value.toLatin1().constData()));
    QAccessibleInterface* captionIface =
        of(FindChild<QLabel>(form_, caption.toLatin1().constData()));
    // Each pair names the relation of the other object to this one.
    const auto related = [](QAccessibleInterface* from, QAccessible::Relation relation,
                            QAccessibleInterface* to) {
      bool found = false;
      for (const auto& [other, r] : from->relations(relation)) {
        found = found || other->object() == to->object();
      }
      return found;
    };
    QCOMPARE(valueIface->role(), QAccessible::StaticText);
    QCOMPARE(valueIface->text(QAccessible::Name), QString());
    QVERIFY(related(valueIface, QAccessible::Label, captionIface));
    QVERIFY(related(captionIface, QAccessible::Labelled, valueIface));

    typeEntries(QStringLiteral("70"), QStringLiteral("175"));
    QTest::keyClick(calculate(), Qt::Key_Space);
    QCOMPARE(valueIface->text(QAccessible::Name), result);
    QCOMPARE(captionIface->text(QAccessible::Name), captionText);
    QVERIFY(related(valueIface, QAccessible::Label, captionIface));
    QVERIFY(related(captionIface, QAccessible::Labelled, valueIface));
  }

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
    QTest::newRow("metric") << "Ecm"
                            << "centimeters/kilograms"
                            << "Einch"
                            << "";
    QTest::newRow("imperial") << "Einch"
                              << "inches/pounds"
                              << "Ecm"
                              << "";
    QTest::newRow("male") << "RadioGenderMale"
                          << "Male"
                          << "RadioGenderFemale"
                          << "Gender";
    QTest::newRow("female") << "RadioGenderFemale"
                            << "Female"
                            << "RadioGenderMale"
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
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // Orca 48 names a button's group by its label: the box's title labels
    // the buttons in the box, and the box is a section, which Orca does not
    // name again as the focus enters it.
    const auto labels = iface->relations(QAccessible::Label);
    QCOMPARE(labels.size(), group.isEmpty() ? 0 : 1);
    if (!group.isEmpty()) QCOMPARE(labels.front().first->object(), radio->parentWidget());
    const QAccessible::Role groupRole = QAccessible::Section;
#else
    // Orca 43 names the group from the box as the focus enters it; a label
    // would have it named again before each button.
    QVERIFY(iface->relations(QAccessible::Label).isEmpty());
    const QAccessible::Role groupRole = QAccessible::Grouping;
#endif
    if (!group.isEmpty()) {
      QAccessibleInterface* box = iface->parent();
      QCOMPARE(box->role(), groupRole);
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

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
  // Before Qt 6.8 the program says results through a status area of its
  // own; what the bridge is handed is in ui_accessibility_events_test.
  // Each way of pressing Calculate that shows a result announces it,
  // with its captions, from a status area; the focus stays, no widget
  // appears, and the same result asked for again is said again.
  void eachResultIsAnnounced() {
    typeEntries(QStringLiteral("70"), QStringLiteral("175"));
    QVERIFY(notifications().isEmpty());
    const QList<QWidget*> widgetsBefore = form_->findChildren<QWidget*>();
    QPointer<QObject> before;
    const std::pair<const char*, std::function<void()>> presses[] = {
        {"Space", [this] { QTest::keyClick(calculate(), Qt::Key_Space); }},
        {"Enter", [this] { QTest::keyClick(calculate(), Qt::Key_Return); }},
        {"keypad Enter",
         [this] { QTest::keyClick(calculate(), Qt::Key_Enter, Qt::KeypadModifier); }},
        {"click", [this] { QTest::mouseClick(calculate(), Qt::LeftButton); }},
    };
    for (const auto& [how, press] : presses) {
      press();
      QObject* now = announced(kResult);
      QVERIFY2(now != nullptr, how);
      // A new one, so said again; the one before is gone, so none piles up.
      QVERIFY2(now != before, how);
      QVERIFY2(before.isNull(), how);
      before = now;
      QCOMPARE(QApplication::focusWidget(), calculate());
      QCOMPARE(form_->findChildren<QWidget*>(), widgetsBefore);
    }

    // A new result is said as calculated, whole, however little of it the
    // label has room for.
    FindChild<QRadioButton>(form_, "RadioGenderFemale")->setChecked(true);
    weight()->setText(QStringLiteral("85"));
    height()->setText(QStringLiteral("180"));
    QTest::keyClick(calculate(), Qt::Key_Space);
    QVERIFY(announced(QStringLiteral(
                "Your Body Mass Index: 26.2345679012346. Weight Status: Overweight.")) != nullptr);
  }

  // Review walks the window by its children and never meets an
  // announcement, so nothing said before is said again there.
  void announcementsStayOutOfTheWindowTree() {
    typeEntries(QStringLiteral("70"), QStringLiteral("175"));
    QTest::keyClick(calculate(), Qt::Key_Space);
    QVERIFY(announced(kResult) != nullptr);
    QList<QAccessible::Role> roles;
    CollectRoles(of(form_.get()), roles);
    QVERIFY(roles.contains(QAccessible::EditableText));
    QVERIFY(!roles.contains(QAccessible::Notification));
    QVERIFY(!roles.contains(QAccessible::StatusBar));
  }

#endif

  // The window is the one window a screen reader finds: the bevelled
  // panels inside it are panes. Presented as frames, the role of a window,
  // a mouse click on a control in one made Orca take it for a window just
  // entered and say the focused control again before the click's result.
  void panelsAreNoWindowsOfTheirOwn() {
    for (const char* panel : {"Panel1", "Panel2", "Bevel1"}) {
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

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
  // Runs that end in a message box, an error report or no result at all
  // announce nothing new; the box is what is said.
  void noAnnouncementWithoutAResult_data() {
    QTest::addColumn<QString>("weightText");
    QTest::addColumn<QString>("heightText");
    QTest::addColumn<QString>("box");
    QTest::newRow("weight missing") << ""
                                    << "175"
                                    << "Please, enter weight.";
    QTest::newRow("height missing") << "70"
                                    << ""
                                    << "Please, enter height.";
    QTest::newRow("weight zero") << "0"
                                 << "175"
                                 << "";
    QTest::newRow("overflow") << "1e300"
                              << "1e-10"
                              << "Floating point overflow.";
  }
  void noAnnouncementWithoutAResult() {
    QFETCH(QString, weightText);
    QFETCH(QString, heightText);
    QFETCH(QString, box);
    typeEntries(QStringLiteral("70"), QStringLiteral("175"));
    QTest::keyClick(calculate(), Qt::Key_Space);
    QObject* first = announced(kResult);
    QVERIFY(first != nullptr);
    // Pasting is how an exponent gets in.
    for (auto [field, text] : {std::pair{weight(), weightText}, std::pair{height(), heightText}}) {
      QApplication::clipboard()->setText(text);
      field->selectAll();
      if (text.isEmpty()) {
        field->del();
      } else {
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
      }
      QCOMPARE(field->text(), text);
    }
    QTest::keyClick(calculate(), Qt::Key_Space);
    const QList<SeenBox> seen = boxes_->take();
    QCOMPARE(seen.size(), box.isEmpty() ? 0 : 1);
    if (!box.isEmpty()) QCOMPARE(seen.front().text, box);
    QCOMPARE(announced(kResult), first);
  }
#endif
};

int main(int argc, char** argv) {
  TestApplication app(argc, argv);
  AccessibilityTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "accessibility_test.moc"
