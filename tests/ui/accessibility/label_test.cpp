// The results as assistive technology reads them: named by their own
// text, labelled by their captions.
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

  // Each result is labelled by its caption, as each field by its label,
  // and named by its own text alone: before any calculation its name is
  // empty, not the caption's words, which review would read where the
  // empty value stands; after one, the value. The captions keep theirs.
  void resultsAreLabelledByTheirCaptions_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("captionText");
    QTest::addColumn<QString>("result");
    QTest::newRow("BMI") << "bmiValue"
                         << "bmiCaption"
                         << "Your Body Mass Index:"
                         << "22.8571428571429";
    QTest::newRow("status") << "statusValue"
                            << "statusCaption"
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
};

int main(int argc, char** argv) {
  TestApplication app(argc, argv);
  LabelTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "label_test.moc"
