#include "run/ResultPlacement.h"

#include <fcntl.h>
#include <stdlib.h>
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

// A folder made fresh inside the result folder and removed with its contents on every way out.
class PrivateFolder {
 public:
  ~PrivateFolder() {
    if (!path_.empty()) {
      std::error_code ec;
      fs::remove_all(path_, ec);
    }
  }
  bool Create(const std::string& parent, const char* kind) {
    std::string pattern = parent + ".grova-" + kind + "-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) return false;
    path_ = pattern + "/";
    return true;
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

std::string CannotWriteResult(const std::string& path, int error) {
  return "結果ファイル「" + path + "」を書き込めませんでした" + WriteFailureReason(error);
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

}  // namespace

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

  PrivateFolder incoming;
  PrivateFolder older;
  if (!incoming.Create(resultFolder, "new") || !older.Create(resultFolder, "old")) {
    error =
        "結果フォルダ「" + resultFolder + "」に書き込めませんでした" + WriteFailureReason(errno);
    return false;
  }
  // 1. The whole new set beside the older one. Nothing of the older set has changed yet.
  for (const std::string& name : names) {
    int reason = 0;
    if (!CopyIntoSet(stage + name, incoming.path() + name, reason)) {
      error = CannotWriteResult(resultFolder + name, reason);
      return false;
    }
  }

  // 2. Each older file aside, the new one into place; on a failure everything goes back.
  struct Placed {
    std::string name;
    bool hadOlder = false;
    bool newInPlace = false;
  };
  std::vector<Placed> placed;
  auto rollBack = [&] {
    for (auto it = placed.rbegin(); it != placed.rend(); ++it) {
      const std::string target = resultFolder + it->name;
      if (it->newInPlace) ::unlink(target.c_str());
      if (it->hadOlder) std::rename((older.path() + it->name).c_str(), target.c_str());
    }
    SyncFolder(resultFolder);
  };
  for (const std::string& name : names) {
    const std::string target = resultFolder + name;
    Placed step{name};
    struct stat info {};
    if (::lstat(target.c_str(), &info) == 0) {
      if (S_ISDIR(info.st_mode)) {
        error = CannotWriteResult(target, EISDIR);
        rollBack();
        return false;
      }
      if (std::rename(target.c_str(), (older.path() + name).c_str()) != 0) {
        error = CannotWriteResult(target, errno);
        rollBack();
        return false;
      }
      step.hadOlder = true;
    }
    placed.push_back(step);
    if (std::rename((incoming.path() + name).c_str(), target.c_str()) != 0) {
      error = CannotWriteResult(target, errno);
      rollBack();
      return false;
    }
    placed.back().newInPlace = true;
  }
  SyncFolder(resultFolder);
  return true;
}

}  // namespace grova
