/*
 * Judges names proposed for request output files and makes refused names printable. A name passes
 * through a chain of tests that stops at the first failure and returns that reason; an empty
 * result means the name got through them all. The comparison with reserved names runs on
 * lower-cased copies, while the other tests look at the name as given. Nothing here touches the
 * disk or keeps state between calls.
 */
#include "case/SolverFiles.h"

#include <array>
#include <string>

#include "case/TextFile.h"

namespace grova {
namespace {

// Changes the ASCII letters alone, whatever the locale, so the bytes of multi-byte UTF-8
// characters pass through unaltered.
std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& ch : out) {
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  }
  return out;
}

}  // namespace

// The order matters: the empty test comes first because back() further down needs at least one
// character, and a name of blanks gets its own reason instead of the one about a trailing blank.
std::string RequestFileNameProblem(std::string_view name) {
  using namespace solver_files;
  if (name.empty()) return "名前がありません";
  if (name.find_first_not_of(' ') == std::string_view::npos) return "空白だけの名前です";
  if (name == "." || name == "..") return "「.」と「..」は使用できません";
  // Scanning byte by byte is enough, as the bytes of a multi-byte UTF-8 character are all 0x80 or
  // above and cannot equal a slash, a colon or a control code.
  for (char ch : name) {
    if (ch == '/' || ch == '\\' || ch == ':') return "「/」「\\」「:」は使用できません";
    if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F) return "制御文字が含まれています";
  }
  // Counts characters, not bytes: 20 hiragana take 60 bytes and still pass.
  if (CharacterCount(name) > kMaxRequestFileNameCharacters) {
    return std::to_string(kMaxRequestFileNameCharacters) + "文字を超えています";
  }
  if (name.back() == ' ') return "末尾に空白があります";
  static constexpr std::array kReserved = {kSolverProgram,
                                           kDeck,
                                           kWave,
                                           kWave2,
                                           kMaxResult,
                                           kAllLayerHistory,
                                           kLog,
                                           kSolverLock,
                                           kScratch1,
                                           kScratch2,
                                           kWorkCopy,
                                           kRedirectName,
                                           kMaxResponseCsv,
                                           kSampleWave,
                                           kApplicationProgram};
  const std::string lower = Lower(name);
  for (std::string_view reserved : kReserved) {
    if (lower == Lower(reserved)) return "解析で使用するファイルと同じ名前です";
  }
  const std::string suffix = Lower(kWorkCopySuffix);
  // The size test keeps the subtraction from wrapping below zero. For "a.m.tmp" (7 bytes) the 6
  // bytes from offset 1 are compared and the name is refused.
  if (lower.size() >= suffix.size() &&
      lower.compare(lower.size() - suffix.size(), suffix.size(), suffix) == 0) {
    return "「" + std::string(kWorkCopySuffix) + "」で終わる名前は使用できません";
  }
  return {};
}

bool IsAcceptableRequestFileName(std::string_view name) {
  return RequestFileNameProblem(name).empty();
}

std::string ShownName(std::string_view name) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(name.size());
  for (char ch : name) {
    // Plain char may be signed, and a byte such as 0xE3 would then be negative and pass for a
    // control code below 0x20.
    const auto byte = static_cast<unsigned char>(ch);
    if (ch == '\n') {
      out += "\\n";
    } else if (ch == '\r') {
      out += "\\r";
    } else if (ch == '\t') {
      out += "\\t";
    } else if (ch == '\\') {
      // Doubling keeps the output unambiguous: a typed backslash followed by "n" shows two
      // backslashes, a real line feed one.
      out += "\\\\";
    } else if (byte < 0x20 || byte == 0x7F) {
      out += "\\x";
      // High digit first: 0x1B gives "1", then "B".
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    } else {
      out += ch;
    }
  }
  return out;
}

}  // namespace grova
