// A process runner for the core tests that start the real solver: posix_spawn in the working
// folder, waited for with waitpid, standard error collected in a file beside nothing else.
#pragma once

#include "run/ProcessRunner.h"

namespace grova::testing {

class PosixProcess : public ProcessRunner {
 public:
  ProcessOutcome Run(const std::string& program,
                     const std::vector<std::string>& arguments,
                     const std::string& workingFolder) override;
};

}  // namespace grova::testing
