// The results as assistive technology reads them: named by their own
// text, labelled by their captions, as the entries are by theirs.
#include <QAccessible>
#include <QLabel>
#include <QtTest>

#include "accessible_of.h"
#include "test_application.h"
#include "window_fixture.h"

class LabelTest : public QObject, WindowFixture {
  Q_OBJECT

 private slots:
  void init() { showWindow(); }
  void cleanup() { closeWindow(); }

  // Each result is labelled by its caption, as each entry by its caption,
  // and named by its own text alone: before any calculation its name is
  // empty, not the caption's words, which review would read where the
  // empty value stands; after one, the value. An entry is named by its
  // caption. The captions keep their names.
  void resultsAreLabelledByTheirCaptions_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("captionText");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<QString>("nameBefore");
    QTest::addColumn<QString>("result");
    QTest::newRow("BMI") << "bmiValue"
                         << "bmiCaption"
                         << "Your Body Mass Index:" << QAccessible::StaticText << QString()
                         << "22.8571428571429";
    QTest::newRow("status") << "statusValue"
                            << "statusCaption"
                            << "Weight Status:" << QAccessible::StaticText << QString() << "Normal";
    QTest::newRow("height") << "heightEntry"
                            << "heightCaption"
                            << "Height:" << QAccessible::EditableText << "Height:"
                            << "Height:";
    QTest::newRow("weight") << "weightEntry"
                            << "weightCaption"
                            << "Weight:" << QAccessible::EditableText << "Weight:"
                            << "Weight:";
  }

  void resultsAreLabelledByTheirCaptions() {
    QFETCH(QString, value);
    QFETCH(QString, caption);
    QFETCH(QString, captionText);
    QFETCH(QAccessible::Role, role);
    QFETCH(QString, nameBefore);
    QFETCH(QString, result);
    QAccessibleInterface* valueIface = of(FindChild<QWidget>(form_, value.toLatin1().constData()));
    QAccessibleInterface* captionIface =
        of(FindChild<QLabel>(form_, caption.toLatin1().constData()));
    // Each pair names the relation of the other object to this one: the
    // value is labelled by its caption (the caption is its Label), and the
    // caption labels the value (the value is Labelled by it). Every
    // relation `from` names `to` in, together.
    const auto relationsTo = [](QAccessibleInterface* from, QAccessibleInterface* to) {
      QAccessible::Relation found;
      for (const auto& [other, r] : from->relations(QAccessible::AllRelations)) {
        if (other->object() == to->object()) found |= r;
      }
      return found;
    };
    const auto labelledBy = [&] {
      QCOMPARE(relationsTo(valueIface, captionIface), QAccessible::Relation(QAccessible::Label));
      QCOMPARE(relationsTo(captionIface, valueIface), QAccessible::Relation(QAccessible::Labelled));
    };
    QCOMPARE(valueIface->role(), role);
    QCOMPARE(valueIface->text(QAccessible::Name), nameBefore);
    labelledBy();
    if (QTest::currentTestFailed()) return;

    typeEntries(QStringLiteral("70"), QStringLiteral("175"));
    QTest::keyClick(calculate(), Qt::Key_Space);
    QCOMPARE(valueIface->text(QAccessible::Name), result);
    QCOMPARE(captionIface->text(QAccessible::Name), captionText);
    labelledBy();
  }
};

int main(int argc, char** argv) {
  TestApplication app(argc, argv);
  LabelTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "label_test.moc"
