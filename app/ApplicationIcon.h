// The application icon: a layered soil column with a seismic wave over it, drawn in code at
// the sizes a window's title bar, the task list and the window switcher ask for. Set once on
// the QApplication, so every window of the program takes it.
#pragma once

#include <QIcon>

namespace grova {

QIcon ApplicationIcon();

}  // namespace grova
