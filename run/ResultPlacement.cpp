#include "run/ResultPlacement.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

#include "case/TextFile.h"

namespace fs = std::filesystem;

namespace grova {
namespace {

constexpr std::string_view kJournal = ".grova-placement";
constexpr std::string_view kJournalHeader = "grova-placement 1";
constexpr std::string_view kForward = "forward";
constexpr std::string_view kBack = "back";
constexpr std::string_view kNewPrefix = ".grova-new-";
constexpr std::string_view kOldPrefix = ".grova-old-";

PlacementStepHook stepHook = nullptr;

void Step(std::string_view step) {
  if (stepHook != nullptr) stepHook(step);
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

bool Exists(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

std::string CannotWriteResult(const std::string& path, int error) {
  return "結果ファイル「" + path + "」を書き込めませんでした" + WriteFailureReason(error);
}

std::string CannotWriteFolder(const std::string& folder, int error) {
  return "結果フォルダ「" + folder + "」に書き込めませんでした" + WriteFailureReason(error);
}

// A copy of a file of the stage into the new set: a rename when both lie on one file system,
// else the bytes, flushed to the disk. On failure `reason` is the errno value.
bool CopyIntoSet(const std::string& from, const std::string& to, int& reason) {
  if (std::rename(from.c_str(), to.c_str()) == 0) return true;
  std::string bytes, unused;
  if (!ReadFileBytes(from, bytes, unused)) {
    reason = EIO;
    return false;
  }
  const int fd = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) {
    reason = errno;
    return false;
  }
  std::string_view rest = bytes;
  bool ok = true;
  while (ok && !rest.empty()) {
    const ssize_t n = ::write(fd, rest.data(), rest.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ok = false;
      reason = errno;
    } else {
      rest.remove_prefix(static_cast<std::size_t>(n));
    }
  }
  if (ok && ::fsync(fd) != 0) {
    ok = false;
    reason = errno;
  }
  if (::close(fd) != 0 && ok) {
    ok = false;
    reason = errno;
  }
  return ok;
}

void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// The result folder's lock, held while its files are placed or put right. An advisory lock of
// the folder itself: it adds no file and ends with the process that holds it.
class FolderLock {
 public:
  ~FolderLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  // `wait`: until the lock is free; else false at once when another process holds it.
  bool Take(const std::string& folder, bool wait, int& reason) {
    fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) {
      reason = errno;
      return false;
    }
    int r;
    do {
      r = ::flock(fd_, LOCK_EX | (wait ? 0 : LOCK_NB));
    } while (r != 0 && errno == EINTR);
    reason = r == 0 ? 0 : errno;
    return r == 0;
  }

 private:
  int fd_ = -1;
};

// What the journal records: the two hidden folders (names inside the result folder), the
// names of the new set and which way the placement goes.
struct Journal {
  bool forward = true;
  std::string incoming;
  std::string older;
  std::vector<std::string> names;
};

bool IsPlainName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

std::string JournalText(const Journal& j) {
  std::string text = std::string(kJournalHeader) + "\n";
  text += std::string(j.forward ? kForward : kBack) + "\n";
  text += j.incoming + "\n" + j.older + "\n";
  for (const std::string& name : j.names) text += name + "\n";
  return text;
}

bool ParseJournal(const std::string& text, Journal& j) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find('\n', at);
    if (end == std::string::npos) return false;  // cut short: not written by this program
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  if (lines.size() < 4 || lines[0] != kJournalHeader) return false;
  if (lines[1] != kForward && lines[1] != kBack) return false;
  j.forward = lines[1] == kForward;
  j.incoming = lines[2];
  j.older = lines[3];
  if (!IsPlainName(j.incoming) || !StartsWith(j.incoming, kNewPrefix) || !IsPlainName(j.older) ||
      !StartsWith(j.older, kOldPrefix)) {
    return false;
  }
  j.names.assign(lines.begin() + 4, lines.end());
  return std::all_of(j.names.begin(), j.names.end(), [](const std::string& name) {
    return IsPlainName(name) && !StartsWith(name, ".grova-");
  });
}

bool WriteJournal(const std::string& resultFolder, const Journal& j, std::string& error) {
  Step("journal");
  return WriteFileAtomically(resultFolder + std::string(kJournal), JournalText(j), error);
}

// One name moved towards the new set. Each step is one rename, and the state of the three
// places tells how far the name got: while the new file is still in the incoming folder, the
// file at the target (if any) is the older one.
bool ForwardName(const std::string& resultFolder,
                 const Journal& j,
                 const std::string& name,
                 std::string& error) {
  const std::string target = resultFolder + name;
  const std::string incoming = resultFolder + j.incoming + "/" + name;
  const std::string older = resultFolder + j.older + "/" + name;
  if (!Exists(incoming)) return true;  // in place already
  struct stat info {};
  if (::lstat(target.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) {
      error = CannotWriteResult(target, EISDIR);
      return false;
    }
    if (!Exists(older)) {
      Step("rename");
      if (std::rename(target.c_str(), older.c_str()) != 0) {
        error = CannotWriteResult(target, errno);
        return false;
      }
    }
  }
  Step("rename");
  if (std::rename(incoming.c_str(), target.c_str()) != 0) {
    error = CannotWriteResult(target, errno);
    return false;
  }
  return true;
}

// One name moved back to the older set: the new file back into the incoming folder, the older
// one (if there was one) back into place. Repeating it changes nothing more.
bool BackName(const std::string& resultFolder, const Journal& j, const std::string& name) {
  const std::string target = resultFolder + name;
  const std::string incoming = resultFolder + j.incoming + "/" + name;
  const std::string older = resultFolder + j.older + "/" + name;
  bool ok = true;
  struct stat info {};
  if (!Exists(incoming) && ::lstat(target.c_str(), &info) == 0 && !S_ISDIR(info.st_mode)) {
    Step("rename");
    ok = std::rename(target.c_str(), incoming.c_str()) == 0;
  }
  if (ok && Exists(older)) {
    Step("rename");
    ok = std::rename(older.c_str(), target.c_str()) == 0;
  }
  return ok;
}

bool MoveBack(const std::string& resultFolder, const Journal& j) {
  bool ok = true;
  for (auto it = j.names.rbegin(); it != j.names.rend(); ++it) {
    ok = BackName(resultFolder, j, *it) && ok;
  }
  SyncFolder(resultFolder);
  return ok;
}

bool MoveForward(const std::string& resultFolder, const Journal& j, std::string& error) {
  for (const std::string& name : j.names) {
    if (!ForwardName(resultFolder, j, name, error)) return false;
  }
  SyncFolder(resultFolder);
  return true;
}

// The placement is over: the journal goes, then the hidden folders of this and of any earlier
// placement (what they still hold belongs to no set), and temporary files of journal writes.
void Tidy(const std::string& resultFolder) {
  const std::string journal = resultFolder + std::string(kJournal);
  if (Exists(journal)) {
    Step("finish");
    ::unlink(journal.c_str());
    SyncFolder(resultFolder);
  }
  std::error_code ec;
  std::vector<fs::path> leftovers;
  for (const fs::directory_entry& entry : fs::directory_iterator(resultFolder, ec)) {
    const std::string name = entry.path().filename().string();
    if (StartsWith(name, kNewPrefix) || StartsWith(name, kOldPrefix) ||
        StartsWith(name, std::string(kJournal) + ".~")) {
      leftovers.push_back(entry.path());
    }
  }
  for (const fs::path& path : leftovers) fs::remove_all(path, ec);
}

// Recovery with the folder's lock held.
bool RecoverLocked(const std::string& resultFolder, std::string& error) {
  const std::string journalPath = resultFolder + std::string(kJournal);
  if (Exists(journalPath)) {
    std::string text, unused;
    Journal j;
    if (!ReadFileBytes(journalPath, text, unused) || !ParseJournal(text, j)) {
      error = "結果フォルダ「" + resultFolder + "」の結果ファイルの置き換えの記録「" +
              std::string(kJournal) + "」を読めません";
      return false;
    }
    if (j.forward && !MoveForward(resultFolder, j, error)) {
      // The new set cannot be completed: the older one comes back instead.
      j.forward = false;
      std::string unusedError;
      WriteJournal(resultFolder, j, unusedError);
    }
    if (!j.forward && !MoveBack(resultFolder, j)) {
      error = "結果フォルダ「" + resultFolder + "」の前回の結果を元に戻せませんでした";
      return false;
    }
  }
  Tidy(resultFolder);
  return true;
}

}  // namespace

void SetPlacementStepHook(PlacementStepHook hook) {
  stepHook = hook;
}

bool RecoverResultPlacement(const std::string& resultFolder, std::string& error) {
  FolderLock lock;
  int reason = 0;
  if (!lock.Take(resultFolder, false, reason)) {
    if (reason == EWOULDBLOCK || reason == ENOENT) return true;  // in use, or no folder yet
    error = CannotWriteFolder(resultFolder, reason);
    return false;
  }
  return RecoverLocked(resultFolder, error);
}

void RecoverResultPlacementsIn(const std::string& caseFolder) {
  std::error_code ec;
  std::vector<std::string> folders;
  for (const fs::directory_entry& entry : fs::directory_iterator(caseFolder, ec)) {
    if (!entry.is_directory(ec) || entry.is_symlink(ec)) continue;
    const std::string folder = entry.path().string() + "/";
    bool placed = false;
    for (const fs::directory_entry& inner : fs::directory_iterator(folder, ec)) {
      const std::string name = inner.path().filename().string();
      if (name == kJournal || StartsWith(name, kNewPrefix) || StartsWith(name, kOldPrefix)) {
        placed = true;
        break;
      }
    }
    if (placed) folders.push_back(folder);
  }
  // A folder that cannot be put right now is put right, or reported, by the case's next run.
  for (const std::string& folder : folders) {
    std::string unused;
    RecoverResultPlacement(folder, unused);
  }
}

bool PutResultsInPlace(const std::string& stage,
                       const std::string& resultFolder,
                       std::string& error) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(stage, ec)) {
    names.push_back(entry.path().filename().string());
  }
  if (ec) {
    error = "結果ファイルを結果フォルダに移せませんでした";
    return false;
  }
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    // The journal holds one name a line.
    if (name.find('\n') != std::string::npos) {
      error = CannotWriteResult(resultFolder + name, EINVAL);
      return false;
    }
  }

  FolderLock lock;
  int reason = 0;
  if (!lock.Take(resultFolder, true, reason)) {
    error = CannotWriteFolder(resultFolder, reason);
    return false;
  }
  // A placement that an earlier process did not finish is finished first.
  if (!RecoverLocked(resultFolder, error)) return false;

  Journal j;
  j.names = names;
  for (std::string* folder : {&j.incoming, &j.older}) {
    std::string pattern =
        resultFolder + std::string(folder == &j.incoming ? kNewPrefix : kOldPrefix) + "XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
      error = CannotWriteFolder(resultFolder, errno);
      Tidy(resultFolder);
      return false;
    }
    *folder = pattern.substr(resultFolder.size());
  }
  // 1. The whole new set beside the older one. Nothing of the older set has changed yet, and
  // without a journal the hidden folders are only tidied away.
  for (const std::string& name : names) {
    if (!CopyIntoSet(stage + name, resultFolder + j.incoming + "/" + name, reason)) {
      error = CannotWriteResult(resultFolder + name, reason);
      Tidy(resultFolder);
      return false;
    }
  }
  SyncFolder(resultFolder + j.incoming);

  // 2. From the journal on, the new set is the one that a process dying now leaves.
  std::string journalError;
  if (!WriteJournal(resultFolder, j, journalError)) {
    error = journalError;
    Tidy(resultFolder);
    return false;
  }

  // 3. Each older file aside, the new one into place; on a failure everything goes back.
  if (!MoveForward(resultFolder, j, error)) {
    j.forward = false;
    std::string unused;
    WriteJournal(resultFolder, j, unused);
    // An older file that could not come back stays named in the journal for a later recovery.
    if (MoveBack(resultFolder, j)) Tidy(resultFolder);
    return false;
  }
  Tidy(resultFolder);
  return true;
}

}  // namespace grova
