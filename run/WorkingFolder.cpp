/*
 * Claims a private folder per run and clears away those whose run has ended. Create first sweeps
 * the parent folder, then makes a uniquely named folder and marks it with a locked owner file.
 * That lock is the only link between runs: a sweep in another process tries to take it, and
 * success means the owner is gone. The descriptor therefore has to stay open as long as the folder
 * is in use.
 */
#include "run/WorkingFolder.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace grova {
namespace {

constexpr std::string_view kPrefix = "grova-run-";
constexpr const char* kOwner = "/owner";
constexpr std::time_t kUnmarkedAge = 600;  // seconds; making and marking a folder takes far less

std::string WithSlash(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

// Whether the run that made `folder` has ended: its owner lock can be taken.
bool OwnerHasEnded(const std::string& folder, const struct stat& info) {
  const int fd = ::open((folder + kOwner).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  // Without an owner file the run may still be between mkdtemp and the rename, so only age
  // decides. Any other open failure counts as alive, which keeps the folder.
  if (fd < 0) return errno == ENOENT && std::time(nullptr) - info.st_mtime > kUnmarkedAge;
  const bool ended = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  ::close(fd);
  return ended;
}

}  // namespace

std::string WorkingFoldersParent(const std::string& tempFolder) {
  std::error_code ec;
  std::string base = tempFolder;
  if (base.empty()) base = fs::temp_directory_path(ec).string();
  if (ec || base.empty()) base = "/tmp";
  return WithSlash(base);
}

void RemoveDeadWorkingFolders(const std::string& tempFolder) {
  const std::string parent = WorkingFoldersParent(tempFolder);
  std::error_code ec;
  // Collected first and removed after the loop, so the directory does not change while it is being
  // iterated.
  std::vector<std::string> dead;
  for (const fs::directory_entry& entry : fs::directory_iterator(parent, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.size() != kPrefix.size() + 6 || name.compare(0, kPrefix.size(), kPrefix) != 0) {
      continue;
    }
    const std::string folder = parent + name;
    struct stat info {};
    // lstat does not follow a symbolic link, so a link with a matching name is skipped.
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        info.st_uid != ::geteuid()) {
      continue;
    }
    if (OwnerHasEnded(folder, info)) dead.push_back(folder);
  }
  for (const std::string& folder : dead) fs::remove_all(folder, ec);
}

WorkingFolder::~WorkingFolder() {
  if (!root_.empty()) {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  // Closed last: the lock stays held while the folder is being removed.
  if (owner_ >= 0) ::close(owner_);
}

bool WorkingFolder::Create(const std::string& tempFolder, std::string& error) {
  const std::string base = WorkingFoldersParent(tempFolder);
  RemoveDeadWorkingFolders(base);
  std::string pattern = base + std::string(kPrefix) + "XXXXXX";
  // mkdtemp replaces the six X characters inside `pattern` itself, so afterwards it holds the real
  // path.
  if (mkdtemp(pattern.data()) == nullptr) {
    error = "作業フォルダを作成できませんでした（" + base + "）";
    return false;
  }
  // Set before the steps that can still fail, so that the destructor removes a half-made folder.
  root_ = pattern;
  // The owner file is locked under another name and only then given its own, so an "owner"
  // that another process finds unlocked always belongs to a run that has ended.
  const std::string marking = root_ + "/owner.new";
  // O_CLOEXEC matters for the lock: a program started from here would otherwise inherit the
  // descriptor and could keep the lock after this process ends.
  owner_ = ::open(marking.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  const std::string pid = std::to_string(::getpid()) + "\n";
  std::error_code ec;
  if (owner_ < 0 || ::flock(owner_, LOCK_EX | LOCK_NB) != 0 ||
      ::write(owner_, pid.data(), pid.size()) != static_cast<ssize_t>(pid.size()) ||
      ::rename(marking.c_str(), (root_ + kOwner).c_str()) != 0 ||
      !fs::create_directory(solver(), ec) || !fs::create_directory(results(), ec)) {
    error = "作業フォルダを作成できませんでした（" + root_ + "）";
    return false;
  }
  return true;
}

}  // namespace grova
