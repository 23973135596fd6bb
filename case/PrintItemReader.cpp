/*
 * Walks a cursor (line_, column_) once over lines held in memory and hands out numbers or texts in
 * the order the caller asks for them. Number reads go through Number, which finds the item, moves
 * the cursor past it and converts it; the typed reads then narrow the double and turn a missing
 * result into 0. The failure flag is shared by all reads, so a caller may read a whole group and
 * test failed() once at the end.
 */
#include "case/PrintItemReader.h"

#include <algorithm>
#include <utility>

#include "case/NumberText.h"

namespace grova {
namespace {

bool IsBlank(char ch) {
  return ch == ' ' || ch == '\t';
}

}  // namespace

std::string CannotReadMessage(const std::string& path, int line, const std::string& problem) {
  std::string where = "「" + path + "」";
  if (line > 0) where += "の" + std::to_string(line) + "行目";
  return where + "を読み込めませんでした（" + problem + "）";
}

PrintItemReader::PrintItemReader(std::vector<std::string> lines, NonNumber nonNumber)
    : lines_(std::move(lines)), nonNumber_(nonNumber) {}

// Rounds halves to even through ToInt16, so "2.5" reads 2; 40000 is beyond 16 bits, fails the read
// and returns 0.
std::int16_t PrintItemReader::Int16(const char* what) {
  std::optional<double> v = Number(what);
  if (!v) return 0;
  std::optional<std::int16_t> r = ToInt16(*v);
  if (!r) OutOfRange(what);
  return r.value_or(0);
}

std::int32_t PrintItemReader::Int32(const char* what) {
  std::optional<double> v = Number(what);
  if (!v) return 0;
  std::optional<std::int32_t> r = ToInt32(*v);
  if (!r) OutOfRange(what);
  return r.value_or(0);
}

float PrintItemReader::Single(const char* what) {
  std::optional<double> v = Number(what);
  if (!v) return 0;
  std::optional<float> r = ToSingle(*v);
  if (!r) OutOfRange(what);
  return r.value_or(0);
}

// Only the upper bound is tested; a negative count is returned as read.
std::int16_t PrintItemReader::Count(const char* what, int bound) {
  std::int16_t n = Int16(what);
  if (!failed_ && n > bound) {
    Fail(itemLine_,
         std::string(what) + " " + std::to_string(n) + " が上限の " + std::to_string(bound) +
             " を超えています");
  }
  // failed_ is tested again because the bound check may just have set it; returning 0 keeps a
  // caller's loop from running on a refused count.
  return failed_ ? 0 : n;
}

std::string PrintItemReader::TextLine(const char* what) {
  if (AtEnd(what)) return {};
  // After a comma that ends the line, column_ equals the line's length and the rest is an empty
  // text.
  std::string text = lines_[line_].substr(std::min(column_, lines_[line_].size()));
  RefuseLineEnd(what, text);
  NextLine();
  return text;
}

std::string PrintItemReader::TextItem(const char* what) {
  if (AtEnd(what)) return {};
  SkipBlanks();
  const std::string& line = lines_[line_];
  std::string text;
  // A quoted text keeps its commas and blanks: from "a,b" , 3 the item is a,b and the cursor stops
  // after the second comma. Without a closing quote the rest of the line is the text.
  if (column_ < line.size() && line[column_] == '"') {
    const std::size_t close = line.find('"', column_ + 1);
    if (close == std::string::npos) {
      text = line.substr(column_ + 1);
      column_ = line.size();
    } else {
      text = line.substr(column_ + 1, close - column_ - 1);
      column_ = close + 1;
    }
    SkipBlanks();
  } else {
    const std::size_t end = std::min(line.find(',', column_), line.size());
    text = line.substr(column_, end - column_);
    while (!text.empty() && IsBlank(text.back())) text.pop_back();
    column_ = end;
  }
  // Must come before NextLine, since the failure takes its line number from line_.
  RefuseLineEnd(what, text);
  if (column_ < line.size() && line[column_] == ',') {
    ++column_;
  } else {
    NextLine();
  }
  return text;
}

void PrintItemReader::SkipEmptyLine() {
  if (!failed_ && line_ < lines_.size() && column_ == 0 && lines_[line_].empty()) NextLine();
}

// Keeps the first failure, as later ones would only follow from it.
void PrintItemReader::Fail(int line, std::string problem) {
  if (failed_) return;
  failed_ = true;
  failedLine_ = line;
  problem_ = std::move(problem);
}

void PrintItemReader::NextLine() {
  ++line_;
  column_ = 0;
}

void PrintItemReader::SkipBlanks() {
  const std::string& line = lines_[line_];
  while (column_ < line.size() && IsBlank(line[column_])) ++column_;
}

bool PrintItemReader::AtEnd(const char* what) {
  if (failed_) return true;
  if (line_ < lines_.size()) return false;
  EndOfFile(what);
  return true;
}

std::optional<double> PrintItemReader::Number(const char* what) {
  if (failed_) return std::nullopt;
  // Blanks and line ends before the item.
  while (line_ < lines_.size()) {
    SkipBlanks();
    if (column_ < lines_[line_].size()) break;
    NextLine();
  }
  if (line_ >= lines_.size()) {
    EndOfFile(what);
    return std::nullopt;
  }
  const std::string& line = lines_[line_];
  std::size_t end = column_;
  while (end < line.size() && !IsBlank(line[end]) && line[end] != ',') ++end;
  std::string item = line.substr(column_, end - column_);
  // Stored before the cursor can leave the line, so that range and bound errors name the line of
  // the item.
  itemLine_ = static_cast<int>(line_ + 1);
  column_ = end;
  // Blanks after it, then one comma or the line end belongs to it.
  SkipBlanks();
  if (column_ < line.size() && line[column_] == ',') {
    ++column_;
  } else if (column_ >= line.size()) {
    NextLine();
  }
  std::optional<double> value = WholeNumberFromText(item);
  if (!value) {
    if (nonNumber_ == NonNumber::ReadsZero) return 0.0;
    Fail(itemLine_, std::string(what) + "の位置に数値でない項目「" + item + "」があります");
  }
  return value;
}

void PrintItemReader::RefuseLineEnd(const char* what, const std::string& text) {
  if (text.find('\r') != std::string::npos) {
    Fail(static_cast<int>(line_) + 1, std::string(what) + "に改行文字（CR）があります");
  }
}

void PrintItemReader::OutOfRange(const char* what) {
  if (!failed_) Fail(itemLine_, std::string(what) + "の値が範囲を超えています");
}

void PrintItemReader::EndOfFile(const char* what) {
  Fail(static_cast<int>(lines_.size()) + 1,
       std::string("ファイルが途中で終わっています：") + what + "がありません");
}

}  // namespace grova
