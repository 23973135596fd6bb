// Small pieces shared by the viewers' dialogs: controls placed in twips with their names, the
// plain number text of the boxes, and the take-in at a box's focus loss (the item-axis and
// depth-scale dialogs have no key handling of their own).
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <QString>
#include <functional>

#include "platform/Twips.h"

class QWidget;

namespace grova {

// Runs `handler` whenever `field` loses the focus.
void OnFocusLoss(QWidget* field, std::function<void()> handler);

// The number at the start of a text (0 when there is none), as a single.
float LeadingNumber(const QString& text);

// The plain text of a number in a box: shortest form, no leading blank ("0", "35.002").
QString PlainNumberText(float value);

// A control with a caption (label, button, option, check box, frame) placed in twips.
template <class T>
T* MakeControl(QWidget* parent, const char* name, const char* caption, int l, int t, int w, int h) {
  auto* widget = new T(QString::fromUtf8(caption), parent);
  widget->setObjectName(QString::fromUtf8(name));
  PlaceTwips(widget, l, t, w, h);
  return widget;
}

// A text box placed in twips.
QLineEdit* MakeTextBox(QWidget* parent, const char* name, int l, int t, int w, int h);

// A label of its text's size with its top-left corner at (left, top) twips.
QLabel* MakeLabelAt(QWidget* parent, const char* text, int left, int top);

// A line drawn on `parent` from `from` to `to` (pixels of the parent), one pixel wide, that
// lets the mouse through to what lies under it: a note's leader to the field it explains.
QWidget* MakeLeaderLine(QWidget* parent, const char* name, QPoint from, QPoint to, QColor color);

}  // namespace grova
