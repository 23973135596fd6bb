/*
 * Moves text between UTF-8 in memory and CP932 on disk, and replaces files as a whole. Reading
 * goes from bytes to lines to decoded text; writing encodes every line first and then hands the
 * bytes to the atomic writer, so a character that cannot be stored is found before any file is
 * created. The writer fills a temporary file beside the target, flushes it, closes it and renames
 * it over the target, in that order. Failures come back as false or an empty optional, and the
 * file functions add a Japanese message built from the path and, for writes, errno.
 */
#include "case/TextFile.h"

#include <fcntl.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <filesystem>

namespace grova {
namespace {

// One iconv conversion descriptor for one call; closed on every path.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (ok()) iconv_close(cd_);
  }
  // A copy would close the same descriptor a second time.
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  // iconv_open reports failure as the value -1 cast to iconv_t, not as a null pointer.
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // Converts all of `in`. On failure returns false and `failedAt` is the input offset of the
  // character that could not be converted.
  bool Convert(std::string_view in, std::string& out, std::size_t& failedAt) {
    out.clear();
    if (!ok()) {
      failedAt = 0;
      return false;
    }
    char* inPtr = const_cast<char*>(in.data());
    std::size_t inLeft = in.size();
    // Twice the input is a first guess, not a bound: 100 half-width katakana are 100 bytes in
    // CP932 but 300 in UTF-8, while the buffer starts at 216 and has to grow once.
    std::string buffer(in.size() * 2 + 16, '\0');
    char* outPtr = buffer.data();
    std::size_t outLeft = buffer.size();
    while (inLeft > 0) {
      std::size_t r = iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft);
      if (r != static_cast<std::size_t>(-1)) break;
      // The output is full. iconv has already moved its pointers past what it converted, so the
      // loop resumes there; outPtr is rebuilt from the offset because resize may move the buffer.
      if (errno == E2BIG) {
        std::size_t used = buffer.size() - outLeft;
        buffer.resize(buffer.size() * 2);
        outPtr = buffer.data() + used;
        outLeft = buffer.size() - used;
        continue;
      }
      // On an invalid or cut-off sequence iconv leaves inPtr at the start of that sequence, which
      // gives the offset directly.
      failedAt = static_cast<std::size_t>(inPtr - in.data());
      return false;
    }
    buffer.resize(buffer.size() - outLeft);
    out = std::move(buffer);
    return true;
  }

 private:
  iconv_t cd_;
};

// The UTF-8 character that begins at `offset` (one byte when the lead byte is malformed).
std::string Utf8CharAt(std::string_view text, std::size_t offset) {
  if (offset >= text.size()) return {};
  unsigned char lead = static_cast<unsigned char>(text[offset]);
  std::size_t length = 1;
  if (lead >= 0xF0) {
    length = 4;
  } else if (lead >= 0xE0) {
    length = 3;
  } else if (lead >= 0xC0) {
    length = 2;
  }
  // substr stops at the end of the text, so a character cut short there yields the bytes that
  // exist.
  return std::string(text.substr(offset, length));
}

}  // namespace

std::string WriteFailureReason(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT:
      return "（ディスクの空き容量が足りません）";
    case EFBIG:
      return "（ファイルの大きさの上限を超えました）";
    case EACCES:
    case EPERM:
    case EROFS:
      return "（書き込みが許可されていません）";
    case ENOENT:
    case ENOTDIR:
      return "（フォルダがありません）";
    case EISDIR:
      return "（同じ名前のフォルダがあります）";
    case EIO:
      return "（ディスクの読み書きに失敗しました）";
    default:
      return "（システムのエラー番号 " + std::to_string(error) + "）";
  }
}

void IgnoreFileSizeSignal() {
  // The initialiser of a function-local static runs once per process, even when threads call at
  // the same time; later calls do nothing.
  static const bool ignored = [] {
    std::signal(SIGXFSZ, SIG_IGN);
    return true;
  }();
  static_cast<void>(ignored);
}

namespace {

std::string CannotRead(const std::string& path) {
  return "「" + path + "」を読み込めませんでした";
}
std::string CannotWrite(const std::string& path, int error) {
  return "「" + path + "」に書き込めませんでした" + WriteFailureReason(error);
}

// write may accept fewer bytes than asked, so the written part is dropped and the rest tried
// again. An interrupted call is repeated; on another error errno is left for the caller's message.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// The rename is an entry in the folder, so the folder needs its own fsync to make the new name
// last through a power loss. Failures are ignored because the file is already in place by then. A
// bare name such as "data.dat" has no parent path and stands for the current folder.
void SyncFolderOf(const std::string& path) {
  std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (folder.empty()) folder = ".";
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

int CreateTemporaryBeside(const std::string& path, std::string& tempPath) {
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 1000; ++attempt) {
    // The process number separates running programs and the atomic counter separates threads and
    // calls, for example "data.dat.~4711-1.tmp". Staying in the target's folder keeps the later
    // rename within one file system.
    tempPath = path + ".~" + std::to_string(::getpid()) + "-" + std::to_string(++counter) + ".tmp";
    const int fd =
        ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    // Only a name already taken is worth another attempt; success and other errors return at once,
    // with errno as open set it.
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

std::optional<std::string> Utf8ToCp932(std::string_view utf8, std::string* bad) {
  Converter converter("CP932", "UTF-8");
  std::string out;
  std::size_t failedAt = 0;
  if (!converter.Convert(utf8, out, failedAt)) {
    if (bad) *bad = Utf8CharAt(utf8, failedAt);
    return std::nullopt;
  }
  return out;
}

std::optional<std::string> Cp932ToUtf8(std::string_view cp932) {
  Converter converter("UTF-8", "CP932");
  std::string out;
  std::size_t failedAt = 0;
  if (!converter.Convert(cp932, out, failedAt)) return std::nullopt;
  return out;
}

std::size_t CharacterCount(std::string_view utf8) {
  std::size_t count = 0;
  for (char ch : utf8) {
    // UTF-8 continuation bytes have the form 10xxxxxx; counting the others counts one byte per
    // character, so "あ" with its three bytes adds 1.
    if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) ++count;
  }
  return count;
}

bool ReadFileBytes(const std::string& path, std::string& bytes, std::string& error) {
  bytes.clear();
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = CannotRead(path);
    return false;
  }
  struct stat info {};
  // Opening a folder for reading succeeds, so the type is checked here, on the descriptor that
  // will be read.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    error = CannotRead(path);
    return false;
  }
  // Read straight into the text, sized by the file (a result file may hold hundreds of
  // megabytes); a file that grows meanwhile is read to its end all the same.
  std::size_t used = 0;
  // The extra byte leaves room for the read that finds the end: a 1000-byte file fills 1000 of
  // 1001 bytes, and the next read returns 0 without the buffer being doubled.
  bytes.resize(static_cast<std::size_t>(std::max<off_t>(info.st_size, 0)) + 1);
  while (true) {
    if (used == bytes.size()) bytes.resize(bytes.size() * 2);
    ssize_t n = ::read(fd, bytes.data() + used, bytes.size() - used);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      bytes.clear();
      error = CannotRead(path);
      return false;
    }
    if (n == 0) break;
    used += static_cast<std::size_t>(n);
  }
  bytes.resize(used);
  ::close(fd);
  return true;
}

// "a\r\n\nb" gives "a", an empty line and "b". One CR directly before the LF, or at the end of the
// last line, is dropped; a CR elsewhere stays in the line.
std::vector<std::string> SplitLines(std::string_view bytes) {
  std::vector<std::string> lines;
  while (!bytes.empty()) {
    std::size_t end = bytes.find('\n');
    std::string_view line = bytes.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    if (end == std::string_view::npos) break;
    bytes.remove_prefix(end + 1);
  }
  return lines;
}

bool ReadTextLines(const std::string& path, TextLines& out, std::string& error) {
  std::string bytes;
  if (!ReadFileBytes(path, bytes, error)) return false;
  // CP932 trail bytes are never CR or LF, so the lines can be split before decoding.
  std::vector<std::string> raw = SplitLines(bytes);
  std::vector<std::string> lines;
  lines.reserve(raw.size());
  for (std::size_t i = 0; i < raw.size(); ++i) {
    std::optional<std::string> text = Cp932ToUtf8(raw[i]);
    if (!text) {
      error = "「" + path + "」の" + std::to_string(i + 1) +
              "行目を読み込めませんでした（Shift_JISの文字ではないデータがあります）";
      return false;
    }
    lines.push_back(std::move(*text));
  }
  // Assigned after every line has decoded, so a failed read leaves the caller's lines as they
  // were.
  out.lines = std::move(lines);
  return true;
}

bool EncodeTextLines(const std::string& path,
                     const std::vector<std::string>& lines,
                     std::string& bytes,
                     std::string& error) {
  // On failure `bytes` keeps the lines encoded before the bad one, so it is of use only when the
  // result is true.
  bytes.clear();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string bad;
    std::optional<std::string> encoded = Utf8ToCp932(lines[i], &bad);
    if (!encoded) {
      error = "「" + path + "」の" + std::to_string(i + 1) + "行目の文字「" + bad +
              "」はShift_JISで保存できません";
      return false;
    }
    bytes += *encoded;
    bytes += "\r\n";
  }
  return true;
}

bool WriteTextLines(const std::string& path,
                    const std::vector<std::string>& lines,
                    std::string& error) {
  std::string bytes;
  if (!EncodeTextLines(path, lines, bytes, error)) return false;
  return WriteFileAtomically(path, bytes, error);
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& error) {
  return WriteFileAtomically(path, std::span<const std::string_view>(&bytes, 1), error);
}

bool WriteFileAtomically(const std::string& path,
                         std::span<const std::string_view> pieces,
                         std::string& error) {
  IgnoreFileSizeSignal();
  std::string tempPath;
  int fd = CreateTemporaryBeside(path, tempPath);
  if (fd < 0) {
    error = CannotWrite(path, errno);
    return false;
  }
  // A replaced file keeps its permissions.
  struct stat old {};
  // The temporary file was created with default permissions, so those of an existing regular file
  // are copied before the rename; the mask strips the file-type bits from the mode.
  if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) ::fchmod(fd, old.st_mode & 07777);

  // Stops at the first piece that fails and then skips the fsync, which leaves errno describing
  // the first failure.
  bool ok = std::all_of(pieces.begin(),
                        pieces.end(),
                        [fd](std::string_view piece) { return WriteAll(fd, piece); }) &&
            ::fsync(fd) == 0;
  // Saved at once, since close and unlink below may overwrite errno before the message is built.
  int savedErrno = errno;
  // close can still report a delayed write error, so it counts as a failure and prevents the
  // rename; an earlier error keeps precedence.
  if (::close(fd) != 0 && ok) {
    ok = false;
    savedErrno = errno;
  }
  if (ok && ::rename(tempPath.c_str(), path.c_str()) != 0) {
    ok = false;
    savedErrno = errno;
  }
  if (!ok) {
    ::unlink(tempPath.c_str());
    error = CannotWrite(path, savedErrno);
    return false;
  }
  SyncFolderOf(path);
  return true;
}

}  // namespace grova
