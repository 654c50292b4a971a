// The links handed to the desktop's real opener, here a stand-in xdg-open
// on PATH: the click returns at once, and an opener that cannot open the
// link leads to a message box with the address to copy.
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QtTest>
#include <memory>

#include "application_title.h"
#include "build_config.h"
#include "find_child.h"
#include "links.h"
#include "main_window.h"
#include "test_application.h"

namespace {

// A stand-in for xdg-open: writes down its arguments, then waits until the
// test lets it go (or gives up after 20 s and says so) and exits with the
// given status, as xdg-open does when no program takes the link (4).
QByteArray OpenerScript(int exitStatus) {
  return QByteArrayLiteral(
             "#!/bin/sh\n"
             "PATH=/usr/bin:/bin\n"
             "dir=$(dirname \"$0\")\n"
             // Written whole, then named: the test reads it once it exists.
             "printf '%s\\n' \"$@\" > \"$dir/arguments.part\"\n"
             "mv \"$dir/arguments.part\" \"$dir/arguments\"\n"
             "i=0\n"
             "while [ ! -e \"$dir/go\" ]; do\n"
             "  sleep 0.05; i=$((i + 1))\n"
             "  if [ $i -ge 400 ]; then touch \"$dir/gave-up\"; break; fi\n"
             "done\n"
             "touch \"$dir/done\"\n"
             "exit ") +
         QByteArray::number(exitStatus) + '\n';
}

// Openers that never run: none on PATH; one whose interpreter is missing,
// which the system refuses to start; one without its run bit, which is no
// program to find at all.
constexpr int kNoOpener = -1;
constexpr int kCannotStart = -2;
constexpr int kNotRunnable = -3;

QMessageBox* ShownBox() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) return box;
  }
  return nullptr;
}

}  // namespace

class LinksDesktopOpenerTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<bmi::ui::MainWindow> form_;
  QByteArray savedPath_;

 private slots:
  void init() {
    savedPath_ = qgetenv("PATH");
    form_ = std::make_unique<bmi::ui::MainWindow>();  // with the desktop's opener
    form_->show();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
  }

  void cleanup() {
    qputenv("PATH", savedPath_);
    form_.reset();
    while (QMessageBox* box = ShownBox()) box->done(QMessageBox::Ok);
  }

  void aLinkNothingOpensIsReported_data() {
    QTest::addColumn<int>("opener");  // exit status of the stand-in, or one that never runs
    QTest::addColumn<bool>("mail");   // the e-mail link clicked, else Alt+R
    QTest::addColumn<bool>("reported");
    QTest::newRow("opener fails, e-mail link clicked") << 4 << true << true;
    QTest::newRow("opener fails, retailer link by Alt+R") << 4 << false << true;
    QTest::newRow("opener finds no tool (3)") << 3 << true << true;
    QTest::newRow("opener succeeds") << 0 << true << false;
    QTest::newRow("no opener at all, e-mail link") << kNoOpener << true << true;
    QTest::newRow("no opener at all, retailer link") << kNoOpener << false << true;
    QTest::newRow("opener cannot start, e-mail link") << kCannotStart << true << true;
    QTest::newRow("opener cannot start, retailer link by Alt+R") << kCannotStart << false << true;
    QTest::newRow("opener not runnable") << kNotRunnable << true << true;
  }

  void aLinkNothingOpensIsReported() {
    QFETCH(int, opener);
    QFETCH(bool, mail);
    QFETCH(bool, reported);
    QTemporaryDir bin;
    QVERIFY(bin.isValid());
    if (opener != kNoOpener) {
      QFile script(bin.filePath(QStringLiteral("xdg-open")));
      QVERIFY(script.open(QIODevice::WriteOnly));
      script.write(opener == kCannotStart ? QByteArrayLiteral("#!/nonexistent/interpreter\n")
                                          : OpenerScript(opener));
      script.close();
      script.setPermissions(QFile::ReadOwner | QFile::WriteOwner |
                            (opener == kNotRunnable ? QFile::Permissions() : QFile::ExeOwner));
    }
    // Nothing else on PATH: no other opener or browser can be found.
    qputenv("PATH", QFile::encodeName(bin.path()));
    // Nor named by the environment.
    qunsetenv("BROWSER");
    qunsetenv("DEFAULT_BROWSER");

    const QUrl url =
        mail ? bmi::ui::ContactMailUrl(QString::fromUtf8(bmi::config::MakerContactAddress))
             : bmi::ui::ReferralUrl(QString::fromUtf8(bmi::config::RetailerHost),
                                    QString::fromUtf8(bmi::config::AssociateTag));
    if (mail) {
      QTest::mouseClick(FindChild<QLabel>(form_, "contactLink"), Qt::LeftButton);
    } else {
      QTest::keyClick(form_.get(), Qt::Key_R, Qt::AltModifier);
    }
    const auto exists = [&bin](const char* name) {
      return QFile::exists(bin.filePath(QString::fromLatin1(name)));
    };
    // The click has returned; the opener cannot have finished, it waits for
    // "go". A click that waited for the opener would have let it give up.
    QVERIFY(!exists("gave-up"));
    QVERIFY(!exists("done"));
    if (opener >= 0) {
      QVERIFY(QTest::qWaitFor([&] { return exists("arguments"); }));
      QVERIFY(ShownBox() == nullptr);
      QFile arguments(bin.filePath(QStringLiteral("arguments")));
      QVERIFY(arguments.open(QIODevice::ReadOnly));
      QCOMPARE(arguments.readAll(), url.toEncoded() + '\n');
      QFile go(bin.filePath(QStringLiteral("go")));
      QVERIFY(go.open(QIODevice::WriteOnly));
      go.close();
      QVERIFY(QTest::qWaitFor([&] { return exists("done"); }));
    }

    if (!reported) {
      QTest::qWait(300);
      QVERIFY(ShownBox() == nullptr);
      return;
    }
    QVERIFY(QTest::qWaitFor([] { return ShownBox() != nullptr; }));
    QMessageBox* box = ShownBox();
    QCOMPARE(box->windowTitle(), bmi::ui::ApplicationTitle());
    QCOMPARE(box->icon(), QMessageBox::Warning);
    QVERIFY(box->text().startsWith(QStringLiteral("The link could not be opened.")));
    // The address whole, on a line of its own, selectable for copying.
    QVERIFY(box->text().split(QLatin1Char('\n')).contains(QString::fromLatin1(url.toEncoded())));
    auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    QVERIFY(label != nullptr);
    QCOMPARE(label->text(), box->text());
    QVERIFY(label->textInteractionFlags() & Qt::TextSelectableByMouse);
    QCOMPARE(box->buttons().size(), 1);
    box->done(QMessageBox::Ok);
    QVERIFY(QTest::qWaitFor([] { return ShownBox() == nullptr; }));
  }
};

int main(int argc, char** argv) {
  TestApplication app(argc, argv);
  LinksDesktopOpenerTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "links_desktop_opener_test.moc"
