// The start of the program: the splash while the main window loads, at least a minimum time
// of event processing with the hourglass, then the main window.
#pragma once

#include <chrono>
#include <memory>

#include "app/frmMain.h"
#include "state/ProgramState.h"

namespace grova {

struct Application {
  std::unique_ptr<ProgramState> state;
  std::unique_ptr<frmMain> main;
};

inline constexpr std::chrono::milliseconds kMinimumSplashTime{3000};

// Ends the program: every window goes at once (hidden without its close handling, so a step
// window's refusing close box or its question cannot keep the program alive; what those
// windows hold is what their キャンセル would drop), then the event loops end and exec()
// returns 0.
void EndProgram();

// Shows the splash, loads the main window, keeps processing events until `minimumSplash` has
// elapsed (a monotonic clock, so midnight does not matter), then closes the splash and shows
// the main window. The main window's "終了" ends the program through EndProgram. The program reads
// no command line or environment: main() passes the fixed 3 seconds; tests pass a short time. A
// QApplication must exist.
Application StartApplication(std::chrono::milliseconds minimumSplash = kMinimumSplashTime);

}  // namespace grova
