// The one way the run starts another program: an absolute program path and an argument list,
// no command interpreter, in a given working folder; the call returns when the program ended.
// The window program implements it with the platform's process class (platform/SolverProcess);
// tests use a fake solver.
#pragma once

#include <string>
#include <vector>

namespace grova {

struct ProcessOutcome {
  bool started = false;       // false: the program could not be started (startError says why)
  bool crashed = false;       // ended by a signal or killed, not by its own exit
  int exitCode = 0;           // the program's exit status when it ended by itself
  std::string standardError;  // what it wrote to its standard error (as bytes, often UTF-8)
  std::string startError;     // why it could not be started, or why it crashed
};

class ProcessRunner {
 public:
  virtual ~ProcessRunner() = default;
  // Starts `program` (an absolute path) with `arguments` in `workingFolder` and waits until it
  // has ended. A window program keeps its windows live meanwhile.
  virtual ProcessOutcome Run(const std::string& program,
                             const std::vector<std::string>& arguments,
                             const std::string& workingFolder) = 0;
};

}  // namespace grova
