// The process adapter over QProcess, with /bin/sh standing in for the solver.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>
#include <filesystem>

#include "platform/SolverProcess.h"
#include "tests/run/TestFolders.h"

namespace grova {
namespace {

using testing::TempFolder;

// The script travels as one argument after -c, so its quotes, redirections and exit code are
// handled by sh and not by Run.
ProcessOutcome Shell(const std::string& script, const std::string& folder = "/") {
  SolverProcess process;
  return process.Run("/bin/sh", {"-c", script}, folder);
}

TEST(SolverProcess, EventLoopKeepsRunningWhileTheProgramWorks) {
  int ticks = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
  // Qt delivers the timeout only while an event loop turns, so ticks stays 0 if Run blocks. One
  // second at 20 ms allows about 50 ticks; asking for 10 leaves room for a loaded machine.
  timer.start(20);
  ProcessOutcome outcome = Shell("sleep 1");
  EXPECT_TRUE(outcome.started);
  EXPECT_EQ(outcome.exitCode, 0);
  EXPECT_GE(ticks, 10);
}

TEST(SolverProcess, ReturnsExitCodeAndStandardError) {
  ProcessOutcome outcome = Shell("echo to-stdout; echo 'deck unreadable' >&2; exit 3");
  EXPECT_TRUE(outcome.started);
  EXPECT_FALSE(outcome.crashed);
  EXPECT_EQ(outcome.exitCode, 3);
  EXPECT_EQ(outcome.standardError, "deck unreadable\n");
}

TEST(SolverProcess, RunsInTheWorkingFolderWithoutAShell) {
  TempFolder folder;
  // ">" and "tmp" reach the program as plain arguments: nothing is redirected.
  SolverProcess process;
  // sh -c takes the first word after the script as $0, so "sh" fills that place, ">" becomes $1
  // and "tmp" becomes $2.
  ProcessOutcome outcome = process.Run(
      "/bin/sh", {"-c", "pwd > here; echo \"$1 $2\" > args", "sh", ">", "tmp"}, folder.path());
  ASSERT_TRUE(outcome.started);
  EXPECT_EQ(outcome.exitCode, 0);
  EXPECT_TRUE(std::filesystem::exists(folder.path() + "here"));
  EXPECT_EQ(testing::FileBytes(folder.path() + "args"), "> tmp\n");
  EXPECT_FALSE(std::filesystem::exists(folder.path() + "tmp"));
}

TEST(SolverProcess, MissingProgramIsNotStarted) {
  SolverProcess process;
  ProcessOutcome outcome = process.Run("/nonexistent/GROVA-L.exe", {}, "/");
  EXPECT_FALSE(outcome.started);
  EXPECT_FALSE(outcome.startError.empty());
}

TEST(SolverProcess, KilledProgramCrashed) {
  // $$ is the shell's own process id and signal 9 cannot be caught, so the started program itself
  // ends by a signal.
  ProcessOutcome outcome = Shell("kill -9 $$");
  EXPECT_TRUE(outcome.started);
  EXPECT_TRUE(outcome.crashed);
}

}  // namespace
}  // namespace grova

int main(int argc, char** argv) {
  // The timer and process tests need the application object, so it is made before the first test
  // runs.
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
