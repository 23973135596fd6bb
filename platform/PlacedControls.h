// Controls built at their place in twips and named as the window's design names them: the one
// family every window builds its controls with. Names and captions come as a QString or as
// UTF-8 text.
#pragma once

#include <QColor>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include "platform/Twips.h"

namespace grova {

// A name or a caption of a control: a QString, or UTF-8 text. Implicit on purpose, so that a
// window's code passes either as it stands.
class ControlText {
 public:
  ControlText(const QString& text) : text_(text) {}
  ControlText(const char* utf8) : text_(QString::fromUtf8(utf8)) {}
  const QString& text() const { return text_; }

 private:
  QString text_;
};

// A control of type T named `name`, placed at (left, top) with the size width x height, all
// in twips, relative to its parent's client area.
template <class T>
T* MakeControl(QWidget* parent, const ControlText& name, int left, int top, int width, int height) {
  auto* widget = new T(parent);
  widget->setObjectName(name.text());
  PlaceTwips(widget, left, top, width, height);
  return widget;
}

// The same for a control that shows a caption (label, button, option, check box, frame) or
// starts with a text (field).
template <class T>
T* MakeControl(QWidget* parent,
               const ControlText& name,
               const ControlText& caption,
               int left,
               int top,
               int width,
               int height) {
  auto* widget = new T(caption.text(), parent);
  widget->setObjectName(name.text());
  PlaceTwips(widget, left, top, width, height);
  return widget;
}

// A command button that never acts as the window's default button: Enter in a field does not
// press it.
QPushButton* MakeButton(QWidget* parent,
                        const ControlText& name,
                        const ControlText& caption,
                        int left,
                        int top,
                        int width,
                        int height);

// A label of its text's size with its top-left corner at (left, top) twips; optionally
// coloured.
QLabel* MakeLabel(QWidget* parent,
                  const ControlText& name,
                  const ControlText& text,
                  int left,
                  int top,
                  const QColor& color = QColor());

}  // namespace grova
