/*
 * Pushes the wait cursor on Qt's override stack and pops it again, so guards may nest.
 */
#include "platform/Hourglass.h"

#include <QApplication>

namespace grova {

HourglassGuard::HourglassGuard() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
}

HourglassGuard::~HourglassGuard() {
  QApplication::restoreOverrideCursor();
}

}  // namespace grova
