// The two outbound links of the support area.
#ifndef BMI_UI_LINKS_H
#define BMI_UI_LINKS_H

#include <QString>
#include <QUrl>
#include <functional>

namespace bmi::ui {

inline constexpr char kMailSubject[] = "BMI calculator (new version request)";

// "mailto:<address>?subject=BMI calculator (new version request)", with the
// subject's spaces written as %20 so that mail programs read it back whole:
//   "bmi@tovix.net" ->
//   mailto:bmi@tovix.net?subject=BMI%20calculator%20(new%20version%20request)
QUrl ContactMailUrl(const QString& contactAddress);

// The retailer's redirect with the associates tag:
//   ("www.amazon.com", "brenvo-20") ->
//   http://www.amazon.com/exec/obidos/redirect?tag=brenvo-20&path=subst/home/home.html
QUrl ReferralUrl(const QString& retailerHost, const QString& associateTag);

// Hands a URL to whatever opens it (the desktop's URL opener by default).
// Must return at once.
using UrlOpener = std::function<void(const QUrl&)>;

// Hands the URL to the desktop's opener, xdg-open, and returns while it runs.
// When the opener cannot be started or reports failure, a message box says
// the link could not be opened and shows the address for copying.
UrlOpener DesktopUrlOpener();

}  // namespace bmi::ui

#endif  // BMI_UI_LINKS_H
