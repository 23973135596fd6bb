#include "app/StartApplication.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>

#include "app/ApplicationIcon.h"
#include "app/RunWiring.h"
#include "app/frmSplash.h"
#include "platform/Hourglass.h"
#include "platform/QtTranslation.h"
#include "run/WorkingFolder.h"

namespace grova {

void EndProgram() {
  for (QWidget* window : QApplication::topLevelWidgets()) window->hide();
  // Not QApplication::quit(): that asks every window to close and is dropped when one refuses.
  QCoreApplication::exit(0);
}

Application StartApplication(std::chrono::milliseconds minimumSplash) {
  // The standard dialogs speak Japanese like the program's own messages.
  InstallQtJapaneseTranslation();
  // Every window, the splash first, takes the application icon.
  QApplication::setWindowIcon(ApplicationIcon());
  frmSplash splash;
  splash.show();
  splash.repaint();
  QApplication::processEvents();

  // Working folders that runs killed on the way left in the temporary folder go now.
  RemoveDeadWorkingFolders({});

  Application app;
  app.state = std::make_unique<ProgramState>();
  app.main = std::make_unique<frmMain>(*app.state);
  ConnectRun(*app.main);
  QObject::connect(app.main.get(), &frmMain::programEnded, &EndProgram);

  {
    // Events are processed until the timer (monotonic, never early) ends the wait.
    HourglassGuard hourglass;
    QEventLoop waiting;
    QTimer::singleShot(std::max(minimumSplash, std::chrono::milliseconds(0)),
                       Qt::PreciseTimer,
                       &waiting,
                       &QEventLoop::quit);
    waiting.exec();
  }
  splash.Unload();
  app.main->show();
  return app;
}

}  // namespace grova
