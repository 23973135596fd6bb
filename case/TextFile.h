// Text files in code page 932 with CR LF line ends. Text inside the program is UTF-8; the
// conversion happens only here (glibc iconv, "CP932": "SHIFT_JIS" would turn 0x5C into a yen
// sign and corrupt stored Windows paths).
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace grova {

// UTF-8 <-> CP932. Conversion to CP932 fails (nullopt) on a character the code page cannot hold;
// `bad` then names it. Conversion from CP932 fails on bytes that are not CP932.
std::optional<std::string> Utf8ToCp932(std::string_view utf8, std::string* bad = nullptr);
std::optional<std::string> Cp932ToUtf8(std::string_view cp932);

// Characters of UTF-8 text (the deck's columns count characters, not bytes).
std::size_t CharacterCount(std::string_view utf8);

// A whole text file read as UTF-8 lines. Accepts CR LF and LF; a last line without a line end
// counts. Fails with a message (in Japanese, naming the file) when it cannot be read.
struct TextLines {
  std::vector<std::string> lines;
};
bool ReadTextLines(const std::string& path, TextLines& out, std::string& error);

// The bytes of a whole file, unchanged (wave copies, files read before their lines are decoded).
bool ReadFileBytes(const std::string& path, std::string& bytes, std::string& error);

// Splits bytes into lines at LF, dropping a CR before it; a last line without LF counts, a
// final LF adds no empty line.
std::vector<std::string> SplitLines(std::string_view bytes);

// The CP932 bytes of the lines, CR LF after each, without writing them; `path` only names the
// file in the message about a character CP932 cannot hold.
bool EncodeTextLines(const std::string& path,
                     const std::vector<std::string>& lines,
                     std::string& bytes,
                     std::string& error);

// Writes UTF-8 lines as CP932 with CR LF after each. The file is written atomically: a
// temporary file in the same folder, then a rename, so a failed write leaves the older file
// as it was. Fails with a message (naming the line of a character CP932 cannot hold).
bool WriteTextLines(const std::string& path,
                    const std::vector<std::string>& lines,
                    std::string& error);

// Why a write failed, for the end of a message: "（ディスクの空き容量が足りません）" and the like,
// from the errno value; an error without words of its own gives its number.
std::string WriteFailureReason(int error);

// Makes a write beyond the file-size limit (RLIMIT_FSIZE) fail with EFBIG, which the writers
// report with its reason, instead of ending the program with SIGXFSZ (whose default leaves the
// temporary file behind). The application and the solver call it at start; the atomic writer
// calls it too, so no program that saves through it can be ended that way.
void IgnoreFileSizeSignal();

// Creates a new file beside `path` for writing, under a name of its own (`tempPath`): created
// exclusively, so that an existing file or a link placed at that name is never opened or
// followed. Returns the descriptor, or -1 with errno set.
int CreateTemporaryBeside(const std::string& path, std::string& tempPath);

// Writes raw bytes atomically (used for copies and files already encoded): the data are
// flushed to the disk before the rename, and a replaced file keeps its permissions.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& error);
// The same for a file given as pieces, written one after the other.
bool WriteFileAtomically(const std::string& path,
                         std::span<const std::string_view> pieces,
                         std::string& error);

}  // namespace grova
