/*
 * Starts a program through posix_spawn, waits for it and turns its wait status into a
 * ProcessOutcome. Standard error goes to a temporary file, so a talkative program cannot block on
 * a full pipe while the caller waits.
 */
#include "tests/run/PosixProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include "tests/run/TestFolders.h"

extern char** environ;

namespace grova::testing {

ProcessOutcome PosixProcess::Run(const std::string& program,
                                 const std::vector<std::string>& arguments,
                                 const std::string& workingFolder) {
  ProcessOutcome outcome;
  TempFolder errors;
  const std::string errorFile = errors.path() + "stderr";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
  posix_spawn_file_actions_addopen(
      &actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  // argv needs writable, null-terminated strings, so the arguments are copied; the copies must
  // outlive the spawn call.
  std::vector<std::string> args = arguments;
  std::vector<char*> argv;
  std::string name = program;
  argv.push_back(name.data());
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn returns the error number itself instead of setting errno.
  if (rc != 0) {
    outcome.startError = std::strerror(rc);
    return outcome;
  }
  outcome.started = true;
  int status = 0;
  // The error file is complete only once the child has ended, so it is read after the wait.
  waitpid(pid, &status, 0);
  outcome.standardError = FileBytes(errorFile);
  if (WIFEXITED(status)) {
    outcome.exitCode = WEXITSTATUS(status);
  } else {
    outcome.crashed = true;
  }
  return outcome;
}

}  // namespace grova::testing
