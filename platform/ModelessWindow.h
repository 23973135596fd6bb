// Modeless windows: one instance of each kind. Showing a window that is not open creates it
// (its constructor is its load handling) and shows it; showing one that is open brings it to
// the front. A window closed by the program is deleted (Qt::WA_DeleteOnClose), so the next
// showing loads it afresh, with a new working copy.
#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

namespace grova {

// Shows or raises the window held in `slot`; `create` makes a new one when the slot is empty.
// Returns the window shown (nullptr when `create` returned nullptr).
QWidget* ShowOrRaise(QPointer<QWidget>& slot, const std::function<QWidget*()>& create);

// Brings an open window to the front and activates it.
void BringToFront(QWidget* window);

}  // namespace grova
