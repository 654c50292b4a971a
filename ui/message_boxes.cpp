#include "message_boxes.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <memory>

#include "application_title.h"

namespace bmi::ui {

namespace {

// What every box shares. Without a parent a box centres itself on the
// screen, not over the window, once it knows its final size.
std::unique_ptr<QMessageBox> NewBox(QMessageBox::Icon icon, const QString& objectName,
                                    const QString& text) {
  auto box = std::make_unique<QMessageBox>(icon, ApplicationTitle(), text, QMessageBox::Ok);
  box->setObjectName(objectName);
  box->setTextFormat(Qt::PlainText);
  box->setWindowModality(Qt::ApplicationModal);
  return box;
}

}  // namespace

void ShowMessage(const QString& text) {
  NewBox(QMessageBox::NoIcon, QStringLiteral("MessageBox"), text)->exec();
}

void ShowErrorReport(const QString& errorText) {
  QString text = errorText;
  if (!text.endsWith(u'.')) text += u'.';
  NewBox(QMessageBox::Critical, QStringLiteral("ErrorReport"), text)->exec();
}

void ShowUnopenedLink(const QString& address) {
  // Says what happened, shows the address on a line of its own and what
  // the user can still do.
  const QString text =
      QCoreApplication::translate("Links",
                                  "The link could not be opened.\n\n%1\n\n"
                                  "No program on this computer opened this address. You can "
                                  "copy it and open it yourself.")
          .arg(address);
  QMetaObject::invokeMethod(
      qApp,
      [text] {
        QMessageBox* box =
            NewBox(QMessageBox::Warning, QStringLiteral("LinkFailure"), text).release();
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setTextInteractionFlags(Qt::TextSelectableByMouse);
        box->show();
      },
      Qt::QueuedConnection);
}

}  // namespace bmi::ui
