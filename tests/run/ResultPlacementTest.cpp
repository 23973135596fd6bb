// The result set put in place as one: a write that fails part-way leaves the earlier set whole,
// and a process that dies at any step of the placement leaves one whole set once recovered.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "case/TextFile.h"
#include "run/ResultPlacement.h"
#include "tests/run/TestFolders.h"

namespace grova {
namespace {

namespace fs = std::filesystem;
using testing::EntryNames;
using testing::FileBytes;
using testing::TempFolder;
using testing::WriteBytes;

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
  EXPECT_EQ(EntryNames(results.path()), (std::vector<std::string>{"a.csv", "b.out", "mine.txt"}));
}

// The stage lies on another file system than the result folder (as the run's temporary folder
// may), so the new files are written there; a file-size limit stops the second of three. The
// placement runs in a child process, which alone carries the limit.
TEST(PutResultsInPlace, WriteFailingPartWayLeavesTheEarlierSetWhole) {
  TempFolder results;
  std::string stage = "/dev/shm/grova-stage-XXXXXX";
  struct stat shm {
  }, tmp{};
  if (::stat("/dev/shm", &shm) != 0 || ::stat(results.path().c_str(), &tmp) != 0 ||
      shm.st_dev == tmp.st_dev || mkdtemp(stage.data()) == nullptr) {
    GTEST_SKIP() << "needs /dev/shm on a file system of its own";
  }
  stage += "/";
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
    IgnoreFileSizeSignal();
    const rlimit limit{1000, 1000};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::string failure;
    const bool placed = PutResultsInPlace(stage, results.path(), failure);
    [[maybe_unused]] ssize_t n = ::write(message[1], failure.data(), failure.size());
    ::_exit(placed ? 1 : 0);
  }
  ::close(message[1]);
  std::string failure;
  char chunk[512];
  for (ssize_t n; (n = ::read(message[0], chunk, sizeof chunk)) > 0;) failure.append(chunk, n);
  ::close(message[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  std::error_code ec;
  fs::remove_all(stage, ec);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0) << "placed beyond the limit";
  EXPECT_EQ(failure,
            "結果ファイル「" + results.path() +
                "b.out」を書き込めませんでした（ファイルの大きさの上限を超えました）");
  for (const char* name : {"a.csv", "b.out", "c.lst"}) {
    EXPECT_EQ(FileBytes(results.path() + name), std::string("older ") + name) << name;
  }
  EXPECT_EQ(EntryNames(results.path()), (std::vector<std::string>{"a.csv", "b.out", "c.lst"}));
}

using Files = std::map<std::string, std::string>;  // name (folders end in "/") -> bytes

Files Contents(const std::string& folder) {
  Files files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    files[entry.is_directory() ? name + "/" : name] =
        entry.is_directory() ? "" : FileBytes(entry.path().string());
  }
  return files;
}

void Fill(const std::string& folder, const Files& files) {
  for (const auto& [name, bytes] : files) {
    if (name.back() == '/') {
      fs::create_directory(folder + name);
    } else {
      WriteBytes(folder + name, bytes);
    }
  }
}

// The step at which the placing process dies: the hook's k-th call.
int stepToDieAt = 0;
int stepsSeen = 0;
void DieAtStep(std::string_view) {
  if (++stepsSeen == stepToDieAt) ::_exit(0);
}

struct KillCase {
  const char* what;
  Files older;     // the result folder before the placement
  Files incoming;  // the new set in the stage
  Files placed;    // the result folder after a placement that succeeds; empty: it fails
};

class PlacementKilledTest : public ::testing::TestWithParam<KillCase> {};

// The placing process dies at each of its steps in turn (the hook ends it as a kill would,
// without unwinding); recovery then leaves the earlier set or the new one whole, and no hidden
// folder or journal. A placement that fails on its own (a folder where a file belongs) only
// ever comes back to the earlier set.
TEST_P(PlacementKilledTest, RecoveryLeavesOneWholeSet) {
  const KillCase& c = GetParam();
  int earlier = 0, later = 0;
  for (int k = 1;; ++k) {
    SCOPED_TRACE("died at step " + std::to_string(k));
    TempFolder stage, results;
    Fill(stage.path(), c.incoming);
    Fill(results.path(), c.older);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      stepToDieAt = k;
      SetPlacementStepHook(&DieAtStep);
      std::string error;
      const bool placed = PutResultsInPlace(stage.path(), results.path(), error);
      ::_exit(placed ? 2 : 3);  // came to the end without dying
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    const bool died = WEXITSTATUS(status) == 0;
    if (!died) {
      EXPECT_EQ(WEXITSTATUS(status), c.placed.empty() ? 3 : 2);
      EXPECT_EQ(Contents(results.path()), c.placed.empty() ? c.older : c.placed);
      break;
    }
    std::string error;
    ASSERT_TRUE(RecoverResultPlacement(results.path(), error)) << error;
    const Files after = Contents(results.path());
    if (after == c.older) {
      ++earlier;
    } else {
      ASSERT_FALSE(c.placed.empty()) << "a failing placement did not come back";
      ASSERT_EQ(after, c.placed) << "a mixed set";
      ++later;
    }
  }
  EXPECT_GE(earlier, 1);
  if (!c.placed.empty()) {
    EXPECT_GE(later, 2) << "the new set was never the one recovered";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table,
    PlacementKilledTest,
    ::testing::Values(
        KillCase{"replaces two files, adds one, keeps two",
                 {{"a.csv", "old a"}, {"b.out", "old b"}, {"c.lst", "old c"}, {"mine", "user"}},
                 {{"a.csv", "new a"}, {"b.out", "new b"}, {"d.out", "new d"}},
                 {{"a.csv", "new a"},
                  {"b.out", "new b"},
                  {"c.lst", "old c"},
                  {"d.out", "new d"},
                  {"mine", "user"}}},
        KillCase{"a folder where the last file belongs turns the placement back",
                 {{"a.csv", "old a"}, {"b.out", "old b"}, {"z.tbl/", ""}},
                 {{"a.csv", "new a"}, {"b.out", "new b"}, {"c.new", "new c"}, {"z.tbl", "z"}},
                 {}}),
    [](const ::testing::TestParamInfo<KillCase>& info) {
      return info.index == 0 ? std::string("Succeeds") : std::string("FailsOnItsOwn");
    });

// A journal that this program did not write, or that a cut left unreadable, is not guessed at:
// recovery says so and changes nothing.
TEST(RecoverResultPlacement, UnreadableJournalChangesNothing) {
  TempFolder results;
  WriteBytes(results.path() + "a.csv", "old a");
  WriteBytes(results.path() + ".grova-placement", "grova-placement 1\nforward\n.grova-new-x");
  const Files before = Contents(results.path());
  std::string error;
  EXPECT_FALSE(RecoverResultPlacement(results.path(), error));
  EXPECT_EQ(error,
            "結果フォルダ「" + results.path() +
                "」の結果ファイルの置き換えの記録「.grova-placement」を読めません");
  EXPECT_EQ(Contents(results.path()), before);
}

}  // namespace
}  // namespace grova
