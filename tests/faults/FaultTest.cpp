// Faults of the machine around a run and a save, with the real solver program: each checks
// that nothing is lost (the earlier results and the case file keep their bytes, no temporary
// file stays) and that the message says what happened. Tests that need root (to mount a small
// file system) say so and are skipped without it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <thread>

#include "case/CaseFile.h"
#include "case/SolverDeck.h"
#include "case/SolverFiles.h"
#include "case/TextFile.h"
#include "run/ResultPlacement.h"
#include "run/RunAnalysis.h"
#include "run/WorkingFolder.h"
#include "tests/case/WorkedExampleCase.h"
#include "tests/run/SampleCase.h"
#include "tests/run/TestFolders.h"

namespace grova {
namespace {

namespace fs = std::filesystem;
using testing::FileBytes;
using testing::TempFolder;
using testing::WriteBytes;

constexpr const char* kNeedsRoot = "needs root: mounts a small file system of its own";

struct QuietUi : RunUi {
  std::vector<std::string> messages;
  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  void OpenStepWindow(StepWindow) override {}
  void RunStarted() override {}
  void RunEnded(bool) override {}
};

// Starts the solver as the program's process runner does (no shell, in its folder), with an
// optional address-space limit, and optionally kills it after a delay.
class FaultyProcess : public ProcessRunner {
 public:
  rlim_t addressSpace = RLIM_INFINITY;
  std::chrono::microseconds killAfter{-1};
  uid_t runAs = 0;      // another user than root, for a folder's mode to hold (0: as it is)
  bool killed = false;  // the kill reached a running solver

  ProcessOutcome Run(const std::string& program,
                     const std::vector<std::string>&,
                     const std::string& workingFolder) override {
    ProcessOutcome outcome;
    TempFolder errors;
    const std::string errorFile = errors.path() + "stderr";
    const pid_t pid = ::fork();
    if (pid < 0) return outcome;
    if (pid == 0) {
      const int fd = ::open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (fd < 0 || ::dup2(fd, 2) < 0 || ::chdir(workingFolder.c_str()) != 0) ::_exit(126);
      const int null = ::open("/dev/null", O_WRONLY);
      if (null >= 0) ::dup2(null, 1);
      const rlimit limit{addressSpace, addressSpace};
      if (addressSpace != RLIM_INFINITY) ::setrlimit(RLIMIT_AS, &limit);
      if (runAs != 0 && (::setgid(runAs) != 0 || ::setuid(runAs) != 0)) ::_exit(125);
      ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    outcome.started = true;
    int status = 0;
    if (killAfter.count() >= 0) {
      std::this_thread::sleep_for(killAfter);
      if (::waitpid(pid, &status, WNOHANG) == 0) {
        ::kill(pid, SIGKILL);
        killed = true;
        ::waitpid(pid, &status, 0);
      }
    } else {
      ::waitpid(pid, &status, 0);
    }
    outcome.standardError = FileBytes(errorFile);
    if (WIFEXITED(status)) {
      outcome.exitCode = WEXITSTATUS(status);
    } else {
      outcome.crashed = true;
    }
    return outcome;
  }
};

using FolderBytes = std::map<std::string, std::string>;

FolderBytes Snapshot(const std::string& folder) {
  FolderBytes files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) {
      files[fs::relative(entry.path(), folder).string()] = FileBytes(entry.path().string());
    } else {
      files[fs::relative(entry.path(), folder).string() + "/"] = "";
    }
  }
  return files;
}

// A case folder with the sample wave and the results of one successful run of the sample case.
class FaultTest : public ::testing::Test {
 protected:
  // `caseFolder` ends in "/"; empty: a fresh temporary folder.
  void Prepare(const std::string& caseFolder = {}) {
    folder_ = caseFolder.empty() ? cases_.path() : caseFolder;
    fs::copy_file(std::string(GROVA_SOURCE_DIR) + "/data/ELCenNS.acc", folder_ + "ELCenNS.acc");
    kase_ = testing::SampleRunCase(folder_);
    paths_ = CasePaths{folder_, "sample"};
    FaultyProcess normal;
    RunOutcome first = Run(normal);
    ASSERT_EQ(first.status, RunStatus::Succeeded) << first.message;
    earlier_ = Snapshot(paths_.ResultFolder());
    ASSERT_GE(earlier_.size(), 5u);
    // The next run's results differ from these in every file.
    kase_->AnalysisTitle = "second run";
    kase_->motion.EQMULT = 0.02f;
  }

  RunOutcome Run(ProcessRunner& process) {
    ui_.messages.clear();
    const RunEnvironment env{std::string(GROVA_PROGRAM_DIR) + "/", temp_.path()};
    return RunAnalysis(*kase_, paths_, env, process, ui_, results_, display_);
  }

  // The run failed with `message` at the start of its text, and lost nothing.
  void ExpectFailedKeepingTheEarlierResults(const RunOutcome& outcome, const std::string& message) {
    EXPECT_EQ(outcome.status, RunStatus::Failed);
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].rfind(message, 0), 0u) << ui_.messages[0];
    EXPECT_EQ(ui_.messages[0].find("解析終了しました"), std::string::npos);
    EXPECT_EQ(Snapshot(paths_.ResultFolder()), earlier_) << "the earlier results changed";
    EXPECT_TRUE(fs::is_empty(temp_.path())) << "the working folder stayed";
  }

  TempFolder cases_, temp_;
  std::string folder_;
  std::unique_ptr<AnalysisCase> kase_;
  CasePaths paths_;
  QuietUi ui_;
  RunResultsPtr results_;
  DisplaySettings display_;
  FolderBytes earlier_;
};

// A small file system of its own, mounted for one test (root only).
class SmallDisk {
 public:
  explicit SmallDisk(std::size_t bytes) {
    if (::geteuid() != 0) return;
    if (::mount("tmpfs",
                folder_.path().c_str(),
                "tmpfs",
                0,
                ("size=" + std::to_string(bytes)).c_str()) == 0) {
      mounted_ = true;
    }
  }
  ~SmallDisk() {
    if (mounted_) ::umount2(folder_.path().c_str(), MNT_DETACH);
  }
  bool mounted() const { return mounted_; }
  const std::string& path() const { return folder_.path(); }
  bool ReadOnly(bool on) {
    return ::mount("tmpfs",
                   folder_.path().c_str(),
                   "tmpfs",
                   MS_REMOUNT | (on ? MS_RDONLY : 0),
                   nullptr) == 0;
  }
  std::size_t FreeBytes() const {
    struct statvfs s {};
    ::statvfs(folder_.path().c_str(), &s);
    return static_cast<std::size_t>(s.f_bavail) * s.f_frsize;
  }

 private:
  TempFolder folder_;
  bool mounted_ = false;
};

std::size_t SetSize(const FolderBytes& files) {
  std::size_t size = 0;
  for (const auto& [name, bytes] : files) size += bytes.size();
  return size;
}

// The disk fills while the new results are put beside the earlier ones: the run fails saying
// the disk is full, and every earlier result file keeps its bytes.
TEST_F(FaultTest, FullDiskWhilePuttingResultsInPlace) {
  SmallDisk disk(8 << 20);
  if (!disk.mounted()) GTEST_SKIP() << kNeedsRoot;
  Prepare(disk.path());
  // Room for about half of a new set: the first files fit, a later one does not.
  const std::size_t room = SetSize(earlier_) / 2;
  ASSERT_GT(disk.FreeBytes(), room + 65536);
  WriteBytes(disk.path() + "filler", std::string(disk.FreeBytes() - room, 'f'));
  earlier_ = Snapshot(paths_.ResultFolder());
  FaultyProcess normal;
  const RunOutcome outcome = Run(normal);
  ExpectFailedKeepingTheEarlierResults(outcome, "結果ファイル「" + paths_.ResultFolder());
  EXPECT_NE(ui_.messages[0].find("（ディスクの空き容量が足りません）"), std::string::npos)
      << ui_.messages[0];
  EXPECT_NE(ui_.messages[0].find("結果フォルダには前回の結果がそのまま残っています"),
            std::string::npos);
}

// A file-size limit on the program and the solver it starts: the solver's output write fails
// with its reason (not a signal), the run says so, and the earlier results stay. The run is
// made in a child process, which alone carries the limit.
TEST_F(FaultTest, FileSizeLimitFailsTheRunWithItsReason) {
  Prepare();
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(pipeFds[0]);
    IgnoreFileSizeSignal();
    const rlimit limit{64 << 10, 64 << 10};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    FaultyProcess normal;
    const RunOutcome outcome = Run(normal);
    const std::string text = ui_.messages.empty() ? "" : ui_.messages[0];
    [[maybe_unused]] ssize_t n = ::write(pipeFds[1], text.data(), text.size());
    ::_exit(outcome.status == RunStatus::Failed ? 0 : 1);
  }
  ::close(pipeFds[1]);
  std::string message;
  char chunk[4096];
  for (ssize_t n; (n = ::read(pipeFds[0], chunk, sizeof chunk)) > 0;) message.append(chunk, n);
  ::close(pipeFds[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0) << message;
  EXPECT_NE(message.find("（ファイルの大きさの上限を超えました）"), std::string::npos) << message;
  EXPECT_EQ(Snapshot(paths_.ResultFolder()), earlier_);
  EXPECT_TRUE(fs::is_empty(temp_.path()));
}

// A result folder that cannot be written (a read-only file system for root, the folder's mode
// otherwise): the run fails saying writing is not allowed, and the earlier results stay.
TEST_F(FaultTest, ReadOnlyResultFolder) {
  SmallDisk disk(8 << 20);
  const bool root = disk.mounted();
  Prepare(root ? disk.path() : std::string());
  if (root) {
    ASSERT_TRUE(disk.ReadOnly(true));
  } else {
    ASSERT_EQ(::chmod(paths_.ResultFolder().c_str(), 0555), 0);
  }
  FaultyProcess normal;
  const RunOutcome outcome = Run(normal);
  if (root) {
    disk.ReadOnly(false);
  } else {
    ::chmod(paths_.ResultFolder().c_str(), 0755);
  }
  ExpectFailedKeepingTheEarlierResults(
      outcome,
      "結果フォルダ「" + paths_.ResultFolder() +
          "」に書き込めませんでした（書き込みが許可されていません）");
}

// A read-only case file is not replaced by Save, though its folder would allow it, and a case
// file in a read-only folder keeps its bytes when Save fails there.
TEST_F(FaultTest, ReadOnlyCaseFileAndFolder) {
  Prepare();
  const std::string path = folder_ + "sample.dat";
  std::string error;
  ASSERT_TRUE(WriteCaseFile(*kase_, path, error)) << error;
  const std::string saved = FileBytes(path);
  kase_->AnalysisTitle = "changed after the save";
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  EXPECT_FALSE(WriteCaseFile(*kase_, path, error));
  EXPECT_EQ(error, "「" + path + "」は読み取り専用のため保存できません");
  EXPECT_EQ(FileBytes(path), saved);
  ::chmod(path.c_str(), 0644);

  SmallDisk disk(1 << 20);
  if (!disk.mounted()) {
    if (::geteuid() == 0) GTEST_SKIP() << kNeedsRoot;
    ASSERT_EQ(::chmod(folder_.c_str(), 0555), 0);
    EXPECT_FALSE(WriteCaseFile(*kase_, path, error));
    ::chmod(folder_.c_str(), 0755);
    EXPECT_NE(error.find("（書き込みが許可されていません）"), std::string::npos) << error;
    EXPECT_EQ(FileBytes(path), saved);
  } else {
    const std::string there = disk.path() + "sample.dat";
    ASSERT_TRUE(WriteCaseFile(*kase_, there, error)) << error;
    const std::string before = FileBytes(there);
    ASSERT_TRUE(disk.ReadOnly(true));
    kase_->AnalysisTitle = "changed again";
    EXPECT_FALSE(WriteCaseFile(*kase_, there, error));
    // A file on a read-only file system is a read-only file.
    EXPECT_EQ(error, "「" + there + "」は読み取り専用のため保存できません");
    disk.ReadOnly(false);
    EXPECT_EQ(FileBytes(there), before);
    EXPECT_EQ(Snapshot(disk.path()).size(), 1u) << "a temporary file stayed";
  }
}

// The solver killed at several moments of its run: every time the run is reported as a crash
// (never as finished) and the earlier results stay.
TEST_F(FaultTest, SolverKilledMidRun) {
  Prepare();
  int kills = 0;
  for (int micros : {0, 2000, 5000, 10000, 20000, 40000}) {
    SCOPED_TRACE(micros);
    FaultyProcess process;
    process.killAfter = std::chrono::microseconds(micros);
    const RunOutcome outcome = Run(process);
    if (!process.killed) {
      // It had ended already: the run is then an ordinary success.
      EXPECT_EQ(outcome.status, RunStatus::Succeeded) << outcome.message;
      earlier_ = Snapshot(paths_.ResultFolder());
      continue;
    }
    ++kills;
    ExpectFailedKeepingTheEarlierResults(outcome, "解析プログラムが異常終了しました");
  }
  EXPECT_GE(kills, 1) << "the solver ended before every kill";
}

// The worked example with the motion given at the top of layer 2 and that layer's Vs at 2 m/s:
// the solver's strain no soil can have fails the run with the solver's message, never
// "解析終了しました", and the earlier results stay.
TEST_F(FaultTest, ResultNoSoilCanHaveFailsTheRun) {
  Prepare();
  const auto example = testing_support::WorkedExampleCase();
  kase_->control = example->control;
  kase_->materials = example->materials;
  kase_->profile = example->profile;
  kase_->timeRequests = example->timeRequests;
  kase_->transferRequests = example->transferRequests;
  kase_->spectrumRequests = example->spectrumRequests;
  kase_->motion.EQMULT = 0.01f;
  kase_->motion.LIPT = 2;
  kase_->motion.LTYP = 3;
  kase_->profile.LayerVs[2] = 2;
  FaultyProcess normal;
  const RunOutcome outcome = Run(normal);
  ExpectFailedKeepingTheEarlierResults(
      outcome,
      "解析プログラムがエラーで終了しました（終了コード 1）\nGROVA-L: "
      "解析結果が地盤として有り得ない値になりました（2層目の最大ひずみ ");
}

// The solver run on its own in a folder holding the deck and the wave of the sample case.
class SolverFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto kase = testing::SampleRunCase(std::string(GROVA_SOURCE_DIR) + "/data/");
    std::string error;
    ASSERT_TRUE(WriteSolverDeck(*kase, folder_.path() + "data.dat", error)) << error;
    fs::copy_file(std::string(GROVA_SOURCE_DIR) + "/data/ELCenNS.acc", folder_.path() + "inp.wav");
  }
  ProcessOutcome RunSolver(FaultyProcess& process) {
    return process.Run(std::string(GROVA_PROGRAM_DIR) + "/GROVA-L.exe", {}, folder_.path());
  }
  std::string LastLogLine() {
    const std::vector<std::string> lines = SplitLines(FileBytes(folder_.path() + "result.lst"));
    const std::optional<std::string> last =
        lines.empty() ? std::nullopt : Cp932ToUtf8(lines.back());
    return last ? *last : std::string();
  }
  TempFolder folder_;
};

// While another process holds the folder, the solver refuses at once, says why and touches
// nothing; once that process is killed, the folder is free again. A solver killed at any
// moment leaves it free too.
TEST_F(SolverFolderTest, OneRunAtATimeAndTheHoldDiesWithItsProcess) {
  FaultyProcess normal;
  ASSERT_EQ(RunSolver(normal).exitCode, 0);
  const FolderBytes before = Snapshot(folder_.path());
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t holder = ::fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    // Holds the folder as a run does, until killed.
    const std::string lock = folder_.path() + std::string(solver_files::kSolverLock);
    const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT, 0666);
    if (fd < 0 || ::flock(fd, LOCK_EX) != 0) ::_exit(1);
    [[maybe_unused]] ssize_t n = ::write(ready[1], "1", 1);
    while (true) ::pause();
  }
  char held = 0;
  ASSERT_EQ(::read(ready[0], &held, 1), 1);
  ::close(ready[0]);
  ::close(ready[1]);
  const ProcessOutcome refused = RunSolver(normal);
  ::kill(holder, SIGKILL);
  ::waitpid(holder, nullptr, 0);
  EXPECT_EQ(refused.exitCode, 4);
  EXPECT_NE(refused.standardError.find("別の解析がこのフォルダを使用中です"), std::string::npos)
      << refused.standardError;
  EXPECT_EQ(Snapshot(folder_.path()), before) << "the refused run touched the folder";

  for (int micros : {0, 5000, 20000}) {
    SCOPED_TRACE(micros);
    FaultyProcess killed;
    killed.killAfter = std::chrono::microseconds(micros);
    RunSolver(killed);
    const ProcessOutcome next = RunSolver(normal);
    EXPECT_EQ(next.exitCode, 0) << next.standardError;
    // The killed run's temporary files went with the next run.
    for (const auto& entry : fs::directory_iterator(folder_.path())) {
      EXPECT_EQ(entry.path().filename().string().find(".~"), std::string::npos) << entry.path();
    }
  }
  EXPECT_EQ(LastLogLine().rfind("収束しました", 0), 0u) << LastLogLine();
}

// A folder that takes no new file: the solver says why, and the log of the earlier success is
// overwritten with this run's failure. Root, for whom a folder's mode does not hold, runs the
// solver as another user.
TEST_F(SolverFolderTest, ReadOnlyFolderSaysWhyAndLeavesNoEarlierSuccess) {
  FaultyProcess process;
  ASSERT_EQ(RunSolver(process).exitCode, 0);
  ASSERT_EQ(LastLogLine().rfind("収束しました", 0), 0u) << LastLogLine();
  // The other user runs a copy of the program that it can reach wherever the build lies.
  TempFolder programFolder;
  std::string program = std::string(GROVA_PROGRAM_DIR) + "/GROVA-L.exe";
  if (::geteuid() == 0) {
    constexpr uid_t kNobody = 65534;
    for (const auto& entry : fs::recursive_directory_iterator(folder_.path())) {
      ASSERT_EQ(::lchown(entry.path().c_str(), kNobody, kNobody), 0);
    }
    ASSERT_EQ(::chown(folder_.path().c_str(), kNobody, kNobody), 0);
    process.runAs = kNobody;
    fs::copy_file(program, programFolder.path() + "GROVA-L.exe");
    program = programFolder.path() + "GROVA-L.exe";
    ASSERT_EQ(::chmod(programFolder.path().c_str(), 0755), 0);
  }
  ASSERT_EQ(::chmod(folder_.path().c_str(), 0555), 0);
  const ProcessOutcome outcome = process.Run(program, {}, folder_.path());
  ::chmod(folder_.path().c_str(), 0755);
  EXPECT_EQ(outcome.exitCode, 2) << outcome.standardError;
  EXPECT_NE(outcome.standardError.find("を作れません（書き込みが許可されていません）"),
            std::string::npos)
      << outcome.standardError;
  const std::string last = LastLogLine();
  EXPECT_EQ(last.rfind("解析を中止しました：", 0), 0u) << last;
  EXPECT_NE(last.find("（書き込みが許可されていません）"), std::string::npos) << last;
}

// An address-space limit on the solver: it ends with its memory message (exit 3) or, with room
// enough, succeeds; it never dies by a signal, and a failed run keeps the earlier results.
TEST_F(FaultTest, AddressSpaceLimitOnTheSolver) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer reserves more address space than any limit leaves";
#else
  Prepare();
  int refused = 0;
  for (rlim_t megabytes : {16, 32, 64, 128}) {
    SCOPED_TRACE(megabytes);
    FaultyProcess process;
    process.addressSpace = megabytes << 20;
    const RunOutcome outcome = Run(process);
    if (outcome.status == RunStatus::Succeeded) {
      earlier_ = Snapshot(paths_.ResultFolder());
      continue;
    }
    ++refused;
    ExpectFailedKeepingTheEarlierResults(outcome,
                                         "解析プログラムがエラーで終了しました（終了コード "
                                         "3）\nGROVA-L: 解析に必要なメモリを確保できません");
  }
  EXPECT_GE(refused, 1) << "no limit was tight enough to test";
#endif
}

// The step of the placement at which the application is killed: the hook's k-th call.
int killAtStep = 0;
int placementSteps = 0;
void KillAtStep(std::string_view) {
  if (++placementSteps == killAtStep) ::kill(::getpid(), SIGKILL);
}

// A result set with the solver's timing lines of its log left out: two runs of one case
// differ in them alone.
FolderBytes WithoutTimings(FolderBytes files) {
  auto log = files.find("result.lst");
  if (log == files.end()) return files;
  std::string kept;
  std::size_t at = 0;
  while (at < log->second.size()) {
    std::size_t end = log->second.find('\n', at);
    end = end == std::string::npos ? log->second.size() : end + 1;
    if (log->second.compare(at, 5, "TIME ") != 0) kept += log->second.substr(at, end - at);
    at = end;
  }
  log->second = kept;
  return files;
}

// The application killed at each step of putting a run's results in place (a child process
// runs the case and is killed by SIGKILL there). Whether the case folder is opened next
// (odd steps) or the next run fails with its solver killed (even steps), the result folder then
// holds one whole set, the earlier or the new one, with no hidden folder or journal, and the
// killed run's working folder is gone from the temporary folder.
TEST_F(FaultTest, ApplicationKilledWhilePuttingResultsInPlace) {
  Prepare();
  const std::string resultFolder = paths_.ResultFolder();
  std::vector<FolderBytes> recovered;
  for (int k = 1;; ++k) {
    SCOPED_TRACE("killed at step " + std::to_string(k));
    fs::remove_all(resultFolder);
    fs::create_directory(resultFolder);
    for (const auto& [name, bytes] : earlier_) {
      if (name.back() == '/') {
        fs::create_directories(resultFolder + name);
      } else {
        WriteBytes(resultFolder + name, bytes);
      }
    }
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      killAtStep = k;
      SetPlacementStepHook(&KillAtStep);
      FaultyProcess normal;
      ::_exit(Run(normal).status == RunStatus::Succeeded ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    if (WIFEXITED(status)) {  // every step passed: the run succeeded
      EXPECT_EQ(WEXITSTATUS(status), 0);
      break;
    }
    ASSERT_EQ(WTERMSIG(status), SIGKILL);
    ASSERT_FALSE(fs::is_empty(temp_.path())) << "no working folder of the killed run";
    if (k % 2 == 1) {
      RecoverResultPlacementsIn(folder_);
      RemoveDeadWorkingFolders(temp_.path());
    } else {
      FaultyProcess dying;
      dying.killAfter = std::chrono::microseconds(0);
      const RunOutcome next = Run(dying);
      EXPECT_EQ(next.status, dying.killed ? RunStatus::Failed : RunStatus::Succeeded);
    }
    recovered.push_back(WithoutTimings(Snapshot(resultFolder)));
    EXPECT_TRUE(fs::is_empty(temp_.path())) << "the killed run's working folder stayed";
  }
  const FolderBytes later = WithoutTimings(Snapshot(resultFolder));
  const FolderBytes earlier = WithoutTimings(earlier_);
  ASSERT_NE(later, earlier);
  int toEarlier = 0, toLater = 0;
  for (const FolderBytes& set : recovered) {
    if (set == earlier) {
      ++toEarlier;
    } else {
      EXPECT_EQ(set, later) << "a mixed set after kill " << toEarlier + toLater + 1;
      ++toLater;
    }
  }
  EXPECT_GE(toEarlier, 1);
  EXPECT_GE(toLater, 8) << "a kill after the journal did not lead to the new set";
}

}  // namespace
}  // namespace grova
