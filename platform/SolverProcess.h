// The run's process interface over QProcess: the program by its absolute path with an argument
// list (no shell), in the given working folder, waited for while the event loop runs, so every
// window stays live during the solver run.
#pragma once

#include "run/ProcessRunner.h"

namespace grova {

class SolverProcess : public ProcessRunner {
 public:
  // Returns when the program has ended. Its standard output is discarded; its standard error
  // is returned. Windows keep processing their events meanwhile (no busy polling).
  ProcessOutcome Run(const std::string& program,
                     const std::vector<std::string>& arguments,
                     const std::string& workingFolder) override;
};

}  // namespace grova
