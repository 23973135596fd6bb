#include "app/ApplicationIcon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace grova {

namespace {

// One size of the icon, drawn in a 16 x 16 design grid scaled to `size` pixels.
QPixmap DrawIcon(int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(size / 16.0, size / 16.0);

  // Three soil layers above the base, lighter towards the surface.
  const QColor layers[] = {QColor(214, 178, 120), QColor(176, 130, 80), QColor(128, 90, 56)};
  const double tops[] = {6, 9, 12};
  for (int i = 0; i < 3; ++i) {
    painter.fillRect(QRectF(1, tops[i], 14, (i < 2 ? tops[i + 1] : 15) - tops[i]), layers[i]);
  }
  painter.setPen(QPen(QColor(60, 40, 24), 0.6));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(QRectF(1, 6, 14, 9));

  // The wave at the surface.
  QPainterPath wave(QPointF(1, 3.5));
  const double xs[] = {3, 4.5, 6, 7.5, 9, 10.5, 12, 15};
  const double ys[] = {3.5, 1, 5.5, 1.5, 5, 2.5, 4, 3.5};
  for (int i = 0; i < 8; ++i) wave.lineTo(xs[i], ys[i]);
  painter.setPen(QPen(QColor(200, 30, 30), 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.drawPath(wave);
  return pixmap;
}

}  // namespace

QIcon ApplicationIcon() {
  QIcon icon;
  for (int size : {16, 24, 32, 48, 64}) icon.addPixmap(DrawIcon(size));
  return icon;
}

}  // namespace grova
