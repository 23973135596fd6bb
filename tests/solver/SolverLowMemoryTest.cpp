// The program under an address-space limit: whatever the limit, it either finishes or ends with
// the low-memory message and status 3, never with a signal (an unchecked buffer written to, a
// library's abort, a worker thread that cannot start).
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "case/TextFile.h"
#include "tests/case/TestFolder.h"
#include "tests/run/ParallelForTestSupport.h"

namespace grova {
namespace {

using testing_support::TestFolder;

constexpr const char* kNoMemory = "解析に必要なメモリを確保できません";

struct LimitedRun {
  bool exited = false;  // false: ended by a signal
  int status = -1;
  int signal = 0;
  std::string stderrText;
};

// Runs the program in `folder` with the address space limited to `megabytes` and, when `cpus`
// is above 0, the first `cpus` processors it may use (the worker count follows them).
LimitedRun RunLimited(const TestFolder& folder, long megabytes, int cpus, long stackMegabytes) {
  const std::string program = std::string(GROVA_PROGRAM_DIR) + "/GROVA-L.exe";
  const std::string errors = folder.File("stderr.txt");
  const pid_t child = fork();
  if (child == 0) {
    if (chdir(folder.path().c_str()) != 0) _exit(120);
    if (freopen(errors.c_str(), "w", stderr) == nullptr) _exit(121);
    if (freopen("/dev/null", "w", stdout) == nullptr) _exit(122);
    if (cpus > 0) {
      cpu_set_t usable;
      CPU_ZERO(&usable);
      sched_getaffinity(0, sizeof usable, &usable);
      test::NarrowToFirstProcessors(usable, cpus);
    }
    if (stackMegabytes > 0) {
      // Threads take the stack limit as their stack size.
      const rlimit stack{static_cast<rlim_t>(stackMegabytes) << 20,
                         static_cast<rlim_t>(stackMegabytes) << 20};
      setrlimit(RLIMIT_STACK, &stack);
    }
    const rlimit space{static_cast<rlim_t>(megabytes) << 20, static_cast<rlim_t>(megabytes) << 20};
    setrlimit(RLIMIT_AS, &space);
    execl(program.c_str(), program.c_str(), " > tmp", static_cast<char*>(nullptr));
    _exit(127);
  }
  LimitedRun run;
  int raw = 0;
  waitpid(child, &raw, 0);
  run.exited = WIFEXITED(raw);
  run.status = run.exited ? WEXITSTATUS(raw) : -1;
  run.signal = WIFSIGNALED(raw) ? WTERMSIG(raw) : 0;
  std::string error;
  ReadFileBytes(errors, run.stderrText, error);
  return run;
}

// The worked example with the largest transform the sample wave allows (NT1 65536): its buffers
// are what a limit of some tens of megabytes leaves no room for.
void PrepareLargeCase(const TestFolder& folder) {
  std::string deck;
  std::string error;
  ASSERT_TRUE(ReadFileBytes(
      std::string(GROVA_SOURCE_DIR) + "/tests/deck/fixtures/worked_example.dat", deck, error))
      << error;
  const std::string from = " 2688 4096";
  const std::size_t at = deck.find(from);
  ASSERT_NE(at, std::string::npos);
  deck.replace(at, from.size(), " 268865536");
  ASSERT_TRUE(WriteFileAtomically(folder.File("data.dat"), deck, error)) << error;
  std::filesystem::copy_file(std::string(GROVA_SOURCE_DIR) + "/data/ELCenNS.acc",
                             folder.File("inp.wav"));
}

bool SanitizedBuild() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  return true;
#else
  return false;
#endif
#else
  return false;
#endif
}

// Either a finished run or the low-memory end; the dynamic loader itself may find no room at
// the smallest limits, before the program runs.
void ExpectCleanEnd(const TestFolder& folder, const LimitedRun& run, const std::string& where) {
  ASSERT_TRUE(run.exited) << where << ": signal " << run.signal << "\n" << run.stderrText;
  if (run.status == 127) {
    EXPECT_NE(run.stderrText.find("error while loading shared libraries"), std::string::npos)
        << where << run.stderrText;
    return;
  }
  if (run.status == 0) return;
  EXPECT_EQ(run.status, 3) << where << run.stderrText;
  EXPECT_NE(run.stderrText.find(kNoMemory), std::string::npos) << where << run.stderrText;
  TextLines log;
  std::string error;
  if (ReadTextLines(folder.File("result.lst"), log, error) && !log.lines.empty()) {
    EXPECT_EQ(log.lines.back(), std::string("解析を中止しました：") + kNoMemory) << where;
  }
  EXPECT_FALSE(std::filesystem::exists(folder.File("result.max"))) << where;
}

// The address space grows from what the program's libraries need to what the run needs: every
// step ends cleanly, and the steps cover both ends.
TEST(SolverLowMemory, EveryLimitEndsWithTheResultsOrTheMessage) {
  if (SanitizedBuild()) GTEST_SKIP() << "the sanitizers reserve far more address space";
  TestFolder folder;
  PrepareLargeCase(folder);
  int finished = 0;
  int refused = 0;
  for (long megabytes = 8; megabytes <= 64; megabytes += 2) {
    const LimitedRun run = RunLimited(folder, megabytes, 1, 0);
    ExpectCleanEnd(folder, run, std::to_string(megabytes) + " MB: ");
    finished += run.exited && run.status == 0;
    refused += run.exited && run.status == 3;
  }
  EXPECT_GT(refused, 0);
  EXPECT_GT(finished, 0);
}

// Worker threads whose stacks (here 256 MB each) do not fit: the same message, not "Resource
// temporarily unavailable".
TEST(SolverLowMemory, WorkersThatCannotStartEndWithTheMessage) {
  if (SanitizedBuild()) GTEST_SKIP() << "the sanitizers reserve far more address space";
  cpu_set_t usable;
  CPU_ZERO(&usable);
  sched_getaffinity(0, sizeof usable, &usable);
  if (CPU_COUNT(&usable) < 2) GTEST_SKIP() << "one processor: the program starts no worker";
  TestFolder folder;
  PrepareLargeCase(folder);
  const LimitedRun run = RunLimited(folder, 400, 4, 256);
  ExpectCleanEnd(folder, run, "threads: ");
  EXPECT_EQ(run.status, 3) << run.stderrText;
}

}  // namespace
}  // namespace grova
