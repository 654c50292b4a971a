#include "links.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QUrlQuery>

#include "message_boxes.h"

namespace bmi::ui {

namespace {

void OpenWithDesktop(const QUrl& url) {
  // The encoded URL as one argument, as Qt's own opener passes it: no
  // shell ever parses it.
  const QString address = QString::fromLatin1(url.toEncoded());
  const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
  if (opener.isEmpty()) {
    // Qt's own search: the BROWSER variable, desktop-specific launchers.
    if (!QDesktopServices::openUrl(url)) ShowUnopenedLink(address);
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
                   [process, address](QProcess::ProcessError error) {
                     if (error != QProcess::FailedToStart) return;  // the rest end in finished()
                     ShowUnopenedLink(address);
                     process->deleteLater();
                   });
  QObject::connect(process, &QProcess::finished, process,
                   [process, address](int exitCode, QProcess::ExitStatus status) {
                     if (status != QProcess::NormalExit || exitCode != 0) {
                       ShowUnopenedLink(address);
                     }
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
