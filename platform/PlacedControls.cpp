/*
 * Builds buttons and labels already placed in twips and named, for windows that lay out their
 * controls by hand.
 */
#include "platform/PlacedControls.h"

#include <QPalette>

namespace grova {

QPushButton* MakeButton(QWidget* parent,
                        const ControlText& name,
                        const ControlText& caption,
                        int left,
                        int top,
                        int width,
                        int height) {
  auto* button = MakeControl<QPushButton>(parent, name, caption, left, top, width, height);
  // Inside a QDialog, Qt turns auto-default on for push buttons, and Enter would then press the
  // focused one.
  button->setAutoDefault(false);
  return button;
}

QLabel* MakeLabel(QWidget* parent,
                  const ControlText& name,
                  const ControlText& text,
                  int left,
                  int top,
                  const QColor& color) {
  auto* label = new QLabel(text.text(), parent);
  label->setObjectName(name.text());
  // An invalid colour, the default, leaves the label with its inherited palette.
  if (color.isValid()) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
  }
  label->move(TwipsToPixels(left), TwipsToPixels(top));
  // Sized once, for the present text and font; a later change of either needs another
  // adjustSize().
  label->adjustSize();
  return label;
}

}  // namespace grova
