#include "platform/ModelessWindow.h"

namespace grova {

void BringToFront(QWidget* window) {
  if (window->isMinimized()) window->showNormal();
  window->show();
  window->raise();
  window->activateWindow();
}

QWidget* ShowOrRaise(QPointer<QWidget>& slot, const std::function<QWidget*()>& create) {
  // A window closed by the program waits for its deletion; it is gone for the user, so a new
  // one is loaded.
  if (!slot.isNull() && !slot->isVisible() && slot->testAttribute(Qt::WA_DeleteOnClose)) {
    slot = nullptr;
  }
  if (slot.isNull()) {
    QWidget* window = create();
    if (window == nullptr) return nullptr;
    window->setAttribute(Qt::WA_DeleteOnClose);
    slot = window;
  }
  BringToFront(slot.data());
  return slot.data();
}

}  // namespace grova
