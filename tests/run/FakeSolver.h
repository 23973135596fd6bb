// A stand-in for the solver program in the run tests: a process runner that, instead of
// starting a program, writes into the working folder what the solver would (or a broken part
// of it) and reports the exit it is told to.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "run/ProcessRunner.h"

namespace grova::testing {

// Writes a consistent set of solver outputs for a case with `layers` layers and `steps` steps:
// "result.max", "fort.tmp" (EFA, EFD, STN, STR1 of every layer), "time.out" (EFA of layer 1,
// STN of layer 5), "transf.out", "resp.out" and "result.lst" with `logSummary` as its last line.
void WriteSolverOutputs(const std::string& folder,
                        int layers,
                        int steps,
                        const std::string& logSummary);

class FakeSolver : public ProcessRunner {
 public:
  // What the solver does in its working folder before it "exits".
  std::function<void(const std::string& workingFolder)> action;
  ProcessOutcome outcome{true, false, 0, "", ""};

  // What the run asked for.
  int calls = 0;
  std::string program;
  std::vector<std::string> arguments;
  std::string workingFolder;
  bool deckPresent = false;
  bool wavePresent = false;

  ProcessOutcome Run(const std::string& programPath,
                     const std::vector<std::string>& args,
                     const std::string& folder) override;
};

}  // namespace grova::testing
