// The run of an analysis ("解析"): the checks before a run, the solver run in a private working
// folder, and the post-processing of the solver's outputs into the results and the result
// files of the case's result folder.
#pragma once

#include <optional>
#include <string>

#include "case/AnalysisCase.h"
#include "run/DisplaySettings.h"
#include "run/ProcessRunner.h"
#include "run/Results.h"

namespace grova {

// The windows a failed check opens, through the main window's step buttons.
enum class StepWindow {
  None,
  Layer,         // frmLAYER (comLAYER)
  Earthquake,    // frmEARTHQUAKE (comEARTHQUAKE)
  TimeResponse,  // frmTIMERESP (comTIMERESP)
  AmpResponse,   // frmAMPRESP (comAMPRESP)
  SpecOut,       // frmSPECOUT (comSPECOUT)
};

// What the run needs of the windows. The main window implements it; tests record the calls.
class RunUi {
 public:
  virtual ~RunUi() = default;
  // A message box with the application title and an OK button.
  virtual void ShowMessage(const std::string& text) = 0;
  // Opens the window of a step, as its button on the main window does.
  virtual void OpenStepWindow(StepWindow window) = 0;
  // The checks passed and the run begins: hourglass, "解析" and the result frame disabled.
  virtual void RunStarted() = 0;
  // The solver and the post-processing are over (called once on every path after
  // RunStarted, before the closing message): the mouse pointer back to the arrow; after a
  // failure the results of an earlier run are taken out of sight before the message shows.
  virtual void RunEnded(bool succeeded) = 0;
};

// One failed check: the message and the window it opens.
struct RunCheckFailure {
  std::string message;
  StepWindow window = StepWindow::None;
};

// The checks before a run, in their order; the first failure, or nullopt when the case may be
// run. `programFolder` is the folder of the program's executables.
std::optional<RunCheckFailure> CheckBeforeRun(const AnalysisCase& c,
                                              const CasePaths& paths,
                                              const std::string& programFolder);

// CheckBeforeRun, then on a failure its message and its window through `ui`. Returns whether
// the case may be run.
bool ValidateBeforeRun(const AnalysisCase& c,
                       const CasePaths& paths,
                       const std::string& programFolder,
                       RunUi& ui);

struct RunEnvironment {
  std::string programFolder;  // holds the solver "GROVA-L.exe"
  // Where the private working folder of each run is made; empty: $TMPDIR, else "/tmp".
  std::string tempFolder;
};

enum class RunStatus {
  CheckFailed,  // a check failed; nothing else changed
  Failed,       // the run failed after the checks; the message says which step and why
  Succeeded,    // the results are new; a warning may follow the end message
};

struct RunOutcome {
  RunStatus status = RunStatus::CheckFailed;
  std::string message;    // the failure's message, or "解析終了しました"
  std::string warning;    // after success: e.g. the iteration did not converge; else empty
  RunResultsPtr results;  // the new results, only on success
};

// The click of "解析": checks, deck, wave copy, solver, post-processing, result files. Shows
// its messages through `ui` (the failure message, or "解析終了しました" and then the warning
// if any). On success `results` and `display` are replaced (layer coordinates, AxisMax and TickStep
// := 0); on failure they are left as they were and the caller must keep the old results out of
// sight. The deck writer's adjustments (thickness rounding) reach `c`; everything after the
// deck works on a copy of the case taken then, so windows edited during the run change nothing.
RunOutcome RunAnalysis(AnalysisCase& c,
                       const CasePaths& paths,
                       const RunEnvironment& env,
                       ProcessRunner& process,
                       RunUi& ui,
                       RunResultsPtr& results,
                       DisplaySettings& display);

}  // namespace grova
