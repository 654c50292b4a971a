#include "accessibility/focus_selection.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>

namespace bmi::ui {

namespace {

// Held back where Qt hands its events to the bridge: the entry itself tells
// of its selection from inside its focus handler, where an event filter
// cannot stop it, and selecting the text only after the focus has gone out
// would be told, and said, on its own.

// The handler Qt had before this one, if any; without one Qt hands each
// event to the platform's bridge (AT-SPI on Linux).
QAccessible::UpdateHandler passOn = nullptr;
// What assistive technology was last told has the focus.
QPointer<QObject> toldFocus;

bool HeldBack(const QAccessibleEvent& event) {
  if (event.type() == QAccessible::Focus) {
    toldFocus = event.object();
    return false;
  }
  if (event.type() != QAccessible::TextSelectionChanged &&
      event.type() != QAccessible::TextCaretMoved) {
    return false;
  }
  auto* field = qobject_cast<QLineEdit*>(event.object());
  if (field == nullptr) return false;
  // During a focus change QApplication already names the new widget while
  // the entries select and deselect: the entry gaining the focus has not
  // been told of yet, the one losing it no longer has it.
  return field != QApplication::focusWidget() || field != toldFocus;
}

void Deliver(QAccessibleEvent* event) {
  if (HeldBack(*event)) return;
  if (passOn != nullptr) {
    passOn(event);
    return;
  }
  // Qt gives an event to the platform's bridge only while no handler is
  // installed, and has no public call for the bridge itself: this handler
  // steps aside for the one event. (A table model change would reach its
  // table twice this way; this program has no tables.)
  QAccessible::installUpdateHandler(nullptr);
  QAccessible::updateAccessibility(event);
  QAccessible::installUpdateHandler(&Deliver);
}

}  // namespace

void HoldBackFocusSelections() {
  const QAccessible::UpdateHandler before = QAccessible::installUpdateHandler(&Deliver);
  if (before != &Deliver) passOn = before;
}

}  // namespace bmi::ui
