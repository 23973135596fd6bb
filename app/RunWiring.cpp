#include "app/RunWiring.h"

#include <optional>

#include "app/frmMain.h"
#include "platform/DialogService.h"
#include "platform/FormWindow.h"
#include "platform/Hourglass.h"
#include "platform/ProgramFolder.h"
#include "platform/QtText.h"
#include "platform/SolverProcess.h"
#include "report/frmAllPrint.h"
#include "run/RunAnalysis.h"

namespace grova {

namespace {

// The windows that show the results of a run: the report and the two result viewers.
constexpr AppWindow kResultWindows[] = {AppWindow::AllPrint, AppWindow::ResDep, AppWindow::ResWav};

// What the run needs of the main window: its messages, the step windows of failed checks,
// the hourglass and the locked buttons while the solver works.
class MainWindowRunUi final : public RunUi {
 public:
  explicit MainWindowRunUi(frmMain& window) : window_(window) {}

  void ShowMessage(const std::string& text) override {
    grova::ShowMessage(&window_, ToQString(text));
  }

  void OpenStepWindow(StepWindow window) override {
    switch (window) {
      case StepWindow::Layer:
        window_.ShowWindow(AppWindow::Layer);
        break;
      case StepWindow::Earthquake:
        window_.ShowWindow(AppWindow::Earthquake);
        break;
      case StepWindow::TimeResponse:
        window_.ShowWindow(AppWindow::TimeResp);
        break;
      case StepWindow::AmpResponse:
        window_.ShowWindow(AppWindow::AmpResp);
        break;
      case StepWindow::SpecOut:
        window_.ShowWindow(AppWindow::SpecOut);
        break;
      case StepWindow::None:
        break;
    }
  }

  void RunStarted() override {
    window_.RunStarted();
    hourglass_.emplace();
  }

  void RunEnded(bool succeeded) override {
    hourglass_.reset();
    if (succeeded) return;
    // The results of an earlier run are not this run's: they go out of sight before the
    // failure is reported, and the windows that show them close.
    window_.state().results.reset();
    for (AppWindow kind : kResultWindows) {
      if (auto* shown = qobject_cast<FormWindow*>(window_.OpenWindow(kind))) {
        shown->CloseByProgram();
      }
    }
  }

 private:
  frmMain& window_;
  std::optional<HourglassGuard> hourglass_;
};

void RunFromMainWindow(frmMain& window) {
  ProgramState& state = window.state();
  MainWindowRunUi ui(window);
  SolverProcess process;
  RunEnvironment environment;
  environment.programFolder = ToUtf8(ProgramFolder());
  const RunOutcome outcome = RunAnalysis(
      state.analysisCase(), state.paths, environment, process, ui, state.results, state.display);
  if (outcome.status == RunStatus::CheckFailed) return;  // nothing began, nothing changed
  const bool succeeded = outcome.status == RunStatus::Succeeded;
  // After the closing message: the report button (on success), mark 6 hidden, "解析" disabled.
  window.RunEnded(succeeded);
  // An open report draws the new results at once.
  if (succeeded) {
    if (auto* report = qobject_cast<frmAllPrint*>(window.OpenWindow(AppWindow::AllPrint))) {
      report->RefreshIfResultsChanged();
    }
  }
}

}  // namespace

void ConnectRun(frmMain& window) {
  window.SetRunHook(&RunFromMainWindow);
}

}  // namespace grova
