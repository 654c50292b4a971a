#include "links.h"

#include <QDesktopServices>
#include <QUrlQuery>

namespace bmi::ui {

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
  // On Linux this starts xdg-open (or asks the desktop portal) directly,
  // with the encoded URL as one argument: no shell ever parses it.
  return [](const QUrl& url) { QDesktopServices::openUrl(url); };
}

}  // namespace bmi::ui
