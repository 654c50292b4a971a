#include "links.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <QUrlQuery>

#include "application.h"

namespace bmi::ui {

namespace {

// Says what happened, shows the address on a line of its own and what the
// user can still do.
QString LinkFailureText(const QUrl& url) {
  return QCoreApplication::translate("Links",
                                     "The link could not be opened.\n\n%1\n\n"
                                     "No program on this computer opened this address. You can "
                                     "copy it and open it yourself.")
      .arg(QString::fromLatin1(url.toEncoded()));
}

// Says so without waiting for the user: the box appears from the event loop,
// never inside the click that asked for the link.
void ReportUnopenedLink(const QUrl& url) {
  QMetaObject::invokeMethod(
      qApp,
      [url] {
        auto* box = new QMessageBox(QMessageBox::Warning, ApplicationTitle(), LinkFailureText(url),
                                    QMessageBox::Ok);
        box->setObjectName(QStringLiteral("LinkFailure"));
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setTextFormat(Qt::PlainText);
        // So that the address can be selected and copied.
        box->setTextInteractionFlags(Qt::TextSelectableByMouse);
        box->setWindowModality(Qt::ApplicationModal);
        box->show();
      },
      Qt::QueuedConnection);
}

void OpenWithDesktop(const QUrl& url) {
  // The encoded URL as one argument, as Qt's own opener passes it: no
  // shell ever parses it.
  const QString address = QString::fromLatin1(url.toEncoded());
  const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
  if (opener.isEmpty()) {
    // Qt's own search: the BROWSER variable, desktop-specific launchers.
    if (!QDesktopServices::openUrl(url)) ReportUnopenedLink(url);
    return;
  }
  // Not detached, so that its exit status is heard. It is not owned by the
  // window either: closing the program must not end an opener still busy
  // starting a browser.
  auto* process = new QProcess;
  process->setProgram(opener);
  process->setArguments({address});
  process->setStandardInputFile(QProcess::nullDevice());
  process->setProcessChannelMode(QProcess::ForwardedChannels);
  QObject::connect(process, &QProcess::errorOccurred, process,
                   [process, url](QProcess::ProcessError error) {
                     if (error != QProcess::FailedToStart) return;  // the rest end in finished()
                     ReportUnopenedLink(url);
                     process->deleteLater();
                   });
  QObject::connect(process, &QProcess::finished, process,
                   [process, url](int exitCode, QProcess::ExitStatus status) {
                     if (status != QProcess::NormalExit || exitCode != 0) ReportUnopenedLink(url);
                     process->deleteLater();
                   });
  process->start();
}

}  // namespace

QUrl ContactMailUrl(const QString& contactAddress) {
  QUrl url;
  url.setScheme(QStringLiteral("mailto"));
  url.setPath(contactAddress);
  QUrlQuery query;
  query.addQueryItem(QStringLiteral("subject"), QString::fromLatin1(kMailSubject));
  url.setQuery(query);
  return url;
}

QUrl ReferralUrl(const QString& retailerHost, const QString& associateTag) {
  QUrl url;
  url.setScheme(QStringLiteral("http"));
  url.setHost(retailerHost);
  url.setPath(QStringLiteral("/exec/obidos/redirect"));
  QUrlQuery query;
  query.addQueryItem(QStringLiteral("tag"), associateTag);
  query.addQueryItem(QStringLiteral("path"), QStringLiteral("subst/home/home.html"));
  url.setQuery(query);
  return url;
}

UrlOpener DesktopUrlOpener() {
  return OpenWithDesktop;
}

}  // namespace bmi::ui
