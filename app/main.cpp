// GROVA-Zude: one-dimensional seismic response analysis of a layered soil column.
#include <QApplication>

#include "app/StartApplication.h"
#include "case/TextFile.h"

int main(int argc, char* argv[]) {
  // A file-size limit makes a write fail with its message instead of ending the program.
  grova::IgnoreFileSizeSignal();
  QApplication application(argc, argv);
  application.setApplicationName(QStringLiteral("GROVA-Zude"));
  // The program ends only through "終了" (StartApplication wires it); closing other windows
  // never ends it.
  QApplication::setQuitOnLastWindowClosed(false);
  grova::Application app = grova::StartApplication();
  return application.exec();
}
