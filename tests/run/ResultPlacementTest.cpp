// The result set put in place as one: a write that fails part-way leaves the earlier set whole.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "case/TextFile.h"
#include "run/ResultPlacement.h"
#include "tests/run/TestFolders.h"

namespace grova {
namespace {

namespace fs = std::filesystem;
using testing::FileBytes;
using testing::TempFolder;
using testing::WriteBytes;

// Sorted because directory iteration has no defined order. It lists everything in the folder, so a
// leftover temporary file breaks the comparisons.
std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST(PutResultsInPlace, ReplacesTheSetAndKeepsOtherFiles) {
  TempFolder stage, results;
  WriteBytes(stage.path() + "a.csv", "new a");
  WriteBytes(stage.path() + "b.out", "new b");
  WriteBytes(results.path() + "a.csv", "old a");
  WriteBytes(results.path() + "mine.txt", "the user's");
  std::string error;
  ASSERT_TRUE(PutResultsInPlace(stage.path(), results.path(), error)) << error;
  EXPECT_EQ(FileBytes(results.path() + "a.csv"), "new a");
  EXPECT_EQ(FileBytes(results.path() + "b.out"), "new b");
  EXPECT_EQ(FileBytes(results.path() + "mine.txt"), "the user's");
  EXPECT_EQ(Entries(results.path()), (std::vector<std::string>{"a.csv", "b.out", "mine.txt"}));
}

// The stage lies on another file system than the result folder (as the run's temporary folder
// may), so the new files are written there; a file-size limit stops the second of three. The
// placement runs in a child process, which alone carries the limit.
TEST(PutResultsInPlace, WriteFailingPartWayLeavesTheEarlierSetWhole) {
  TempFolder results;
  // mkdtemp replaces the X's in this string, so the separator can only be added afterwards.
  std::string stage = "/dev/shm/grova-stage-XXXXXX";
  struct stat shm {
  }, tmp{};
  // mkdtemp stands last in the chain, so no folder is created when an earlier condition already
  // skips the test.
  if (::stat("/dev/shm", &shm) != 0 || ::stat(results.path().c_str(), &tmp) != 0 ||
      shm.st_dev == tmp.st_dev || mkdtemp(stage.data()) == nullptr) {
    GTEST_SKIP() << "needs /dev/shm on a file system of its own";
  }
  stage += "/";
  // Against the limit of 1000 bytes, the first and third files fit with 100 and the second fails
  // with 5000.
  WriteBytes(stage + "a.csv", std::string(100, 'a'));
  WriteBytes(stage + "b.out", std::string(5000, 'b'));
  WriteBytes(stage + "c.lst", std::string(100, 'c'));
  for (const char* name : {"a.csv", "b.out", "c.lst"}) {
    WriteBytes(results.path() + name, std::string("older ") + name);
  }
  int message[2];
  ASSERT_EQ(::pipe(message), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(message[0]);
    // By default SIGXFSZ would kill the child at the limit; with the signal ignored the write
    // fails with an error that can be reported.
    IgnoreFileSizeSignal();
    const rlimit limit{1000, 1000};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::string failure;
    const bool placed = PutResultsInPlace(stage, results.path(), failure);
    // The limit applies to files, not to pipes, so the message still gets through. The child then
    // leaves by _exit, which skips the destructors and the test report that belong to the parent;
    // status 0 means the placement was refused, as expected.
    [[maybe_unused]] ssize_t n = ::write(message[1], failure.data(), failure.size());
    ::_exit(placed ? 1 : 0);
  }
  ::close(message[1]);
  std::string failure;
  char chunk[512];
  // Reading ends only when no write end is open, which is why the parent closes its own copy
  // first.
  for (ssize_t n; (n = ::read(message[0], chunk, sizeof chunk)) > 0;) failure.append(chunk, n);
  ::close(message[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  std::error_code ec;
  // Removed ahead of the checks, because a failing ASSERT would return and leave the stage in
  // shared memory.
  fs::remove_all(stage, ec);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0) << "placed beyond the limit";
  EXPECT_EQ(failure,
            "結果ファイル「" + results.path() +
                "b.out」を書き込めませんでした（ファイルの大きさの上限を超えました）");
  for (const char* name : {"a.csv", "b.out", "c.lst"}) {
    EXPECT_EQ(FileBytes(results.path() + name), std::string("older ") + name) << name;
  }
  EXPECT_EQ(Entries(results.path()), (std::vector<std::string>{"a.csv", "b.out", "c.lst"}));
}

}  // namespace
}  // namespace grova
