// Small pieces shared by the viewers' dialogs (their controls are built with the platform's
// family, platform/PlacedControls.h): the plain number text of the boxes, and the take-in at
// a box's focus loss (the item-axis and depth-scale dialogs have no key handling of their own).
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <QString>
#include <functional>

#include "platform/PlacedControls.h"

class QWidget;

namespace grova {

// Runs `handler` whenever `field` loses the focus.
void OnFocusLoss(QWidget* field, std::function<void()> handler);

// The number at the start of a text (0 when there is none), as a single.
float LeadingNumber(const QString& text);

// The plain text of a number in a box: shortest form, no leading blank ("0", "35.002").
QString PlainNumberText(float value);

// A line drawn on `parent` from `from` to `to` (pixels of the parent), one pixel wide, that
// lets the mouse through to what lies under it: a note's leader to the field it explains.
QWidget* MakeLeaderLine(QWidget* parent, const char* name, QPoint from, QPoint to, QColor color);

}  // namespace grova
