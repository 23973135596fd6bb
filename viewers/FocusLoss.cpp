/*
 * Calls a handler when a text box loses the focus and reads the number a box holds, as a finite
 * float.
 */
#include "viewers/FocusLoss.h"

#include <QEvent>
#include <QWidget>
#include <cmath>

#include "case/NumberText.h"

namespace grova {

namespace {

class FocusLossFilter : public QObject {
 public:
  FocusLossFilter(QWidget* field, std::function<void()> handler)
      : QObject(field), handler_(std::move(handler)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The handler runs before the box sees the event, which is still passed on.
    if (event->type() == QEvent::FocusOut) handler_();
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> handler_;
};

}  // namespace

void OnFocusLoss(QWidget* field, std::function<void()> handler) {
  field->installEventFilter(new FocusLossFilter(field, std::move(handler)));
}

float LeadingNumber(const QString& text) {
  const double value = NumberFromText(text.toStdString());
  // Infinity, NaN and magnitudes above 3.4e38 give 0.
  if (!std::isfinite(value) || std::fabs(value) > 3.4e38) return 0;
  return static_cast<float>(value);
}

}  // namespace grova
