#include "editors/soil/SoilWidgets.h"

#include <QRect>
#include <algorithm>

#include "platform/Twips.h"

namespace grova {

QLabel* MakeLabel(QWidget* parent,
                  const QString& name,
                  const QString& text,
                  int left,
                  int top,
                  const QColor& color) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  if (color.isValid()) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
  }
  label->move(TwipsToPixels(left), TwipsToPixels(top));
  label->adjustSize();
  return label;
}

QPushButton* MakeButton(QWidget* parent,
                        const QString& name,
                        const QString& caption,
                        int left,
                        int top,
                        int width,
                        int height) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(name);
  button->setAutoDefault(false);
  PlaceTwips(button, left, top, width, height);
  return button;
}

void SetOuterSizeFittingControls(FormWindow* window, int outerWidth, int outerHeight) {
  QRect used;
  for (QObject* child : window->children()) {
    auto* widget = qobject_cast<QWidget*>(child);
    if (widget != nullptr && !widget->isHidden() && !widget->isWindow()) {
      used = used.united(widget->geometry());
    }
  }
  const int margin = 120;
  const int neededHeight = PixelsToTwips(used.bottom() + 1) + margin + kFrameHeightTwips;
  window->SetOuterSizeTwips(outerWidth, std::max(outerHeight, neededHeight));
}

void TakeFocusForButton(QWidget* button) {
  if (button != nullptr && !button->hasFocus()) button->setFocus(Qt::OtherFocusReason);
}

}  // namespace grova
