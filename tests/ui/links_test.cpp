// What the two links hand to the URL opener: the e-mail message with its
// subject, and the retailer's redirect with the associates tag. What the
// desktop's own opener does with them is links_desktop_opener_test.cpp.
#include <QLabel>
#include <QUrlQuery>
#include <QtTest>

#include "build_config.h"
#include "test_application.h"
#include "window_fixture.h"

// Clicks the window's two link labels and compares the URLs that reach the opener with the exact
// text expected. The fixture's opened_ list collects them in click order, so the index of an entry
// tells which click produced it. The expected addresses are put together from the same build
// configuration values, so the test holds for any configured address, host or tag that needs no
// escaping.
class LinksTest : public QObject, WindowFixture {
  Q_OBJECT

 private slots:
  void init() { showWindow(); }
  void cleanup() { closeWindow(); }

  void linksHandTheirUrlsToTheOpener() {
    QTest::mouseClick(FindChild<QLabel>(form_, "contactLink"), Qt::LeftButton);
    QTest::mouseClick(FindChild<QLabel>(form_, "retailerLink"), Qt::LeftButton);
    QTest::mouseClick(FindChild<QLabel>(form_, "retailerLink"), Qt::LeftButton);
    // Stops the test on a wrong count, so the indexes 0 to 2 used below exist.
    QCOMPARE(opened_.size(), 3);

    const QUrl mail = opened_[0];
    QCOMPARE(mail.scheme(), QStringLiteral("mailto"));
    QCOMPARE(mail.path(), QString::fromUtf8(bmi::config::MakerContactAddress));
    QCOMPARE(QUrlQuery(mail).queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
             QStringLiteral("BMI calculator (new version request)"));
    // The encoded form is checked too: spaces must become %20, not plus signs, while the
    // parentheses stay as they are.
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
};

int main(int argc, char** argv) {
  TestApplication app(argc, argv);
  LinksTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "links_test.moc"
