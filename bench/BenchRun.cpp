/*
 * Runs the solver once on the largest case and lets later analysis runs reuse its output files.
 * PrepareLargestRun builds the output, case and program folders under one root, fills them and
 * runs the solver in the first. RunWithPreparedOutputs then gives RunAnalysis a process runner
 * that puts those outputs into the working folder instead of starting a program. Look at the
 * prepared run's error text before using it, since an early failure leaves its paths and
 * environment unset.
 */
#include "bench/BenchRun.h"

#include <filesystem>
#include <system_error>

#include "bench/BenchCases.h"
#include "case/SolverDeck.h"
#include "case/TextFile.h"
#include "solver/SolverProgram.h"

namespace grova::bench {
namespace {

namespace fs = std::filesystem;

// Puts the prepared outputs into the run's working folder, as the solver would write them.
class PreparedSolver : public ProcessRunner {
 public:
  explicit PreparedSolver(std::string outputs) : outputs_(std::move(outputs)) {}
  ProcessOutcome Run(const std::string&,
                     const std::vector<std::string>&,
                     const std::string& workingFolder) override {
    ProcessOutcome outcome{true, false, 0, "", ""};
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(outputs_, ec)) {
      const std::string name = entry.path().filename().string();
      // These two are the solver's inputs, and the run under test supplies its own.
      if (name == "data.dat" || name == "inp.wav") continue;
      const fs::path to = fs::path(workingFolder) / name;
      // A hard link cannot be made over an existing name; removing a name that is absent is no
      // error.
      fs::remove(to, ec);
      fs::create_hard_link(entry.path(), to, ec);
      // Linking fails across file systems, for example. A successful copy clears `ec`, so the next
      // test sees only the final result.
      if (ec) fs::copy_file(entry.path(), to, ec);
      if (ec) {
        outcome.exitCode = 3;
        outcome.standardError = ec.message();
        return outcome;
      }
    }
    return outcome;
  }

 private:
  std::string outputs_;
};

class SilentUi : public RunUi {
 public:
  void ShowMessage(const std::string&) override {}
  void OpenStepWindow(StepWindow) override {}
  void RunStarted() override {}
  void RunEnded(bool) override {}
};

}  // namespace

PreparedRun PrepareLargestRun() {
  PreparedRun run;
  const std::string root = MakeFolder("post-processing");
  run.outputs = root + "/solver";
  const std::string caseFolder = root + "/case/";
  const std::string programFolder = root + "/program/";
  fs::create_directories(run.outputs);
  fs::create_directories(caseFolder);
  fs::create_directories(programFolder);

  run.kase = LargestCase(caseFolder);
  std::string error;
  // The deck goes beside the future outputs because the solver works in that folder. The program
  // file is empty, as PreparedSolver never starts it.
  if (!WriteSolverDeck(*run.kase, run.outputs + "/data.dat", error) ||
      !WriteFileAtomically(programFolder + "GROVA-L.exe", "", error)) {
    run.error = error;
    return run;
  }
  // The solver reads the wave from its own folder, so the copy must come before the run.
  fs::copy_file(caseFolder + "inp.wav", run.outputs + "/inp.wav");
  const solver::SolverRunReport report = solver::RunSolverInFolder(run.outputs);
  if (report.exitCode != solver::kExitSuccess) run.error = report.message;
  run.paths.CaseFolder = caseFolder;
  run.paths.CaseName = "largest";
  run.environment.programFolder = programFolder;
  run.environment.tempFolder = root;
  return run;
}

RunOutcome RunWithPreparedOutputs(PreparedRun& run,
                                  RunResultsPtr& results,
                                  DisplaySettings& display) {
  PreparedSolver solver(run.outputs);
  SilentUi ui;
  return RunAnalysis(*run.kase, run.paths, run.environment, solver, ui, results, display);
}

}  // namespace grova::bench
