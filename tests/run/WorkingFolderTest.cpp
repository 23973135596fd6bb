// The working folders of runs: those of ended runs are removed, a live run's never.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "run/WorkingFolder.h"
#include "tests/run/TestFolders.h"

namespace grova {
namespace {

namespace fs = std::filesystem;
using testing::EntryNames;
using testing::TempFolder;
using testing::WriteBytes;

// A child process makes a working folder and then waits for a byte on `hold` (a live run) or
// ends at once without removing it (a killed run). Returns the child and its folder's name.
pid_t RunThatMakesAFolder(const std::string& temp, int hold, int report) {
  const pid_t child = ::fork();
  if (child != 0) return child;
  WorkingFolder work;
  std::string error;
  const std::string name =
      work.Create(temp, error) ? fs::path(work.root()).filename().string() : "";
  [[maybe_unused]] ssize_t n = ::write(report, name.data(), name.size());
  ::close(report);
  char byte;
  if (hold >= 0) n = ::read(hold, &byte, 1);
  ::_exit(0);  // no destructor: the folder stays as a kill leaves it
}

TEST(WorkingFolder, FoldersOfEndedRunsGoAndALiveRunsStays) {
  TempFolder temp;
  auto start = [&](int hold) {
    int report[2];
    EXPECT_EQ(::pipe(report), 0);
    const pid_t child = RunThatMakesAFolder(temp.path(), hold, report[1]);
    ::close(report[1]);
    std::string name;
    char chunk[64];
    for (ssize_t n; (n = ::read(report[0], chunk, sizeof chunk)) > 0;) name.append(chunk, n);
    ::close(report[0]);
    return std::make_pair(child, name);
  };
  const auto [dead, deadFolder] = start(-1);
  int status = 0;
  ASSERT_EQ(::waitpid(dead, &status, 0), dead);
  int hold[2];
  ASSERT_EQ(::pipe(hold), 0);
  const auto [live, liveFolder] = start(hold[0]);
  ASSERT_FALSE(deadFolder.empty());
  ASSERT_FALSE(liveFolder.empty());
  EXPECT_EQ(testing::FileBytes(temp.path() + liveFolder + "/owner"), std::to_string(live) + "\n");
  // Not working folders, or one still being made: they stay.
  fs::create_directory(temp.path() + "grova-run-fresh0");
  WriteBytes(temp.path() + "grova-run-file00", "a file");
  fs::create_directory(temp.path() + "other");

  RemoveDeadWorkingFolders(temp.path());
  std::vector<std::string> expected{"grova-run-file00", "grova-run-fresh0", liveFolder, "other"};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(EntryNames(temp.path()), expected);

  // The next run's own folder removes the dead ones too, and goes with the run.
  ASSERT_EQ(::write(hold[1], "x", 1), 1);
  ASSERT_EQ(::waitpid(live, &status, 0), live);
  {
    WorkingFolder next;
    std::string error;
    ASSERT_TRUE(next.Create(temp.path(), error)) << error;
    std::vector<std::string> during{
        "grova-run-file00", "grova-run-fresh0", fs::path(next.root()).filename().string(), "other"};
    std::sort(during.begin(), during.end());
    EXPECT_EQ(EntryNames(temp.path()), during);
  }
  EXPECT_EQ(EntryNames(temp.path()),
            (std::vector<std::string>{"grova-run-file00", "grova-run-fresh0", "other"}));
  ::close(hold[0]);
  ::close(hold[1]);
}

}  // namespace
}  // namespace grova
