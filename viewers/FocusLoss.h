// Text boxes of the viewers' dialogs take their value when they lose the focus (they have no
// key handling of their own).
#pragma once

#include <QObject>
#include <functional>

class QWidget;

namespace grova {

// Runs `handler` whenever `field` loses the focus.
void OnFocusLoss(QWidget* field, std::function<void()> handler);

// The number at the start of a text (0 when there is none), as a single.
float LeadingNumber(const QString& text);

}  // namespace grova
