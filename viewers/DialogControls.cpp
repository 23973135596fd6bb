/*
 * Supplies event filters, overlay lines and number conversions for dialog boxes. OnFocusLoss and
 * MakeLeaderLine each create an object as a child of the widget they are given, so Qt deletes it
 * with that widget and callers free nothing. The two number functions keep no state.
 */
#include "viewers/DialogControls.h"

#include <QEvent>
#include <QPainter>
#include <QPointer>
#include <QWidget>
#include <cmath>

#include "case/NumberText.h"
#include "platform/QtText.h"

namespace grova {

namespace {

class FocusLossFilter : public QObject {
 public:
  FocusLossFilter(QWidget* field, std::function<void()> handler)
      : QObject(field), handler_(std::move(handler)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::FocusOut) return QObject::eventFilter(watched, event);
    // The box finishes losing the focus first (a line edit drops its selection there), so a
    // handler that refuses the value and selects the text again keeps that selection.
    const QPointer<QObject> alive = watched;
    const bool handled = watched->event(event);
    // The event may destroy the field, and this filter with it as its child, so handler_ is read
    // only while the field still exists.
    if (!alive.isNull()) handler_();
    return handled;
  }

 private:
  std::function<void()> handler_;
};

class LeaderLine : public QWidget {
 public:
  LeaderLine(QWidget* parent, QPoint from, QPoint to, QColor color)
      : QWidget(parent), color_(color) {
    // With both end pixels counted, (10,20) to (50,20) spans 41 by 1 and grows to 42 by 2; inside
    // the widget the ends become (0,0) and (40,0).
    const QRect box = QRect(from, to).normalized().adjusted(0, 0, 1, 1);
    setGeometry(box);
    from_ = from - box.topLeft();
    to_ = to - box.topLeft();
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setPen(QPen(color_, 0));
    painter.drawLine(from_, to_);
  }

 private:
  QColor color_;
  QPoint from_, to_;
};

}  // namespace

QWidget* MakeLeaderLine(QWidget* parent, const char* name, QPoint from, QPoint to, QColor color) {
  auto* line = new LeaderLine(parent, from, to, color);
  line->setObjectName(QString::fromUtf8(name));
  return line;
}

void OnFocusLoss(QWidget* field, std::function<void()> handler) {
  field->installEventFilter(new FocusLossFilter(field, std::move(handler)));
}

float LeadingNumber(const QString& text) {
  const double value = NumberFromText(text.toStdString());
  // Checked before the cast, because a double beyond the float range has no defined conversion:
  // 1e39 gives 0.
  if (!std::isfinite(value) || std::fabs(value) > 3.4e38) return 0;
  return static_cast<float>(value);
}

QString PlainNumberText(float value) {
  return ToQString(ShortestNumberText(value));
}

}  // namespace grova
