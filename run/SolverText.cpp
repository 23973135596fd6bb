/*
 * Carries solver text in both directions. Reading goes through LineReader, which cuts lines out of
 * a fixed buffer refilled from the file, and ItemReader on top of it, which keeps one line and a
 * position in it so that number items and whole lines can be mixed. Writing collects lines in
 * ResultFileBuilder, which remembers the first text it could not convert and then refuses to write
 * the file.
 */
#include "run/SolverText.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "case/NumberText.h"
#include "case/TextFile.h"

namespace grova {
namespace {

constexpr std::size_t kBufferSize = 1 << 16;

bool IsItemEnd(char ch) {
  return ch == ' ' || ch == ',' || ch == '\t';
}

}  // namespace

LineReader::~LineReader() {
  if (file_ != nullptr) std::fclose(file_);
}

bool LineReader::Open(const std::string& path) {
  // Opening again drops the old file and resets the reading state. After a failed open file_ is
  // null, so Fill gives nothing and reads report the end.
  if (file_ != nullptr) std::fclose(file_);
  file_ = std::fopen(path.c_str(), "rb");
  buffer_.assign(kBufferSize, '\0');
  pos_ = end_ = 0;
  eof_ = false;
  lineNumber_ = 0;
  return file_ != nullptr;
}

bool LineReader::Fill() {
  if (file_ == nullptr || eof_) return false;
  std::size_t n = std::fread(buffer_.data(), 1, buffer_.size(), file_);
  pos_ = 0;
  end_ = n;
  if (n == 0) eof_ = true;
  return n > 0;
}

bool LineReader::AtEnd() {
  return pos_ >= end_ && !Fill();
}

bool LineReader::ReadLine(std::string& line) {
  line.clear();
  if (AtEnd()) return false;
  for (;;) {
    const char* begin = buffer_.data() + pos_;
    const void* lf = std::memchr(begin, '\n', end_ - pos_);
    if (lf != nullptr) {
      std::size_t len = static_cast<const char*>(lf) - begin;
      line.append(begin, len);
      pos_ += len + 1;
      break;
    }
    // The line runs past the buffer: keep this piece and go on after the refill, so a line may be
    // longer than the buffer.
    line.append(begin, end_ - pos_);
    pos_ = end_;
    if (!Fill()) break;  // a last line without a line end
  }
  // Done on the joined line, so a CR LF split between two fills still loses its CR.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  ++lineNumber_;
  return true;
}

bool ItemReader::NextLine() {
  if (!lines_.ReadLine(line_)) return false;
  pos_ = 0;
  haveLine_ = true;
  return true;
}

bool ItemReader::ReadLine(std::string& line) {
  if (haveLine_) {
    line = line_.substr(pos_);
    haveLine_ = false;
    return true;
  }
  return lines_.ReadLine(line);
}

bool ItemReader::ReadNumber(double& value, std::string* bad) {
  // Skip blanks and line ends up to the item.
  for (;;) {
    if (!haveLine_ && !NextLine()) return false;
    while (pos_ < line_.size() && (line_[pos_] == ' ' || line_[pos_] == '\t')) ++pos_;
    if (pos_ < line_.size()) break;
    haveLine_ = false;
  }
  std::size_t start = pos_;
  while (pos_ < line_.size() && !IsItemEnd(line_[pos_])) ++pos_;
  std::string_view item(line_.data() + start, pos_ - start);
  // The blanks after it, then one comma or the line end.
  while (pos_ < line_.size() && (line_[pos_] == ' ' || line_[pos_] == '\t')) ++pos_;
  // For "5 , 6" the blank and the comma go with 5, and the next item is looked for from " 6"; a
  // second comma would start an empty item.
  if (pos_ < line_.size() && line_[pos_] == ',') ++pos_;
  // An item that used up its line releases it, so the next read of either kind starts on the
  // following line.
  if (pos_ >= line_.size()) haveLine_ = false;
  std::optional<double> number = StrictNumberFromText(item);
  if (!number) {
    if (bad != nullptr) *bad = std::string(item);
    return false;
  }
  value = *number;
  return true;
}

std::string_view Columns(std::string_view line, int first, int last) {
  std::size_t from = static_cast<std::size_t>(first - 1);
  if (from >= line.size()) return {};
  // substr cuts the count at the line's end: columns 43 to 50 of a 45-byte line give 3 bytes.
  return line.substr(from, static_cast<std::size_t>(last - first + 1));
}

double FieldNumber(std::string_view line, int first, int last) {
  return NumberFromText(Columns(line, first, last));
}

std::optional<double> ValueField(std::string_view line, int first, int last) {
  const std::string_view text = TrimBlanks(Columns(line, first, last));
  if (text.empty()) return 0.0;
  return WholeNumberFromText(text);
}

std::string SolverTextToUtf8(std::string_view cp932) {
  if (std::optional<std::string> text = Cp932ToUtf8(cp932)) return *text;
  std::string ascii(cp932);
  for (char& ch : ascii) {
    if (static_cast<unsigned char>(ch) >= 0x80) ch = '?';
  }
  return ascii;
}

std::string FirstCharacters(std::string_view utf8, std::size_t count) {
  std::size_t i = 0;
  for (std::size_t n = 0; i < utf8.size() && n < count; ++n) {
    // Step over the lead byte, then its continuation bytes (10xxxxxx), so a character stays whole:
    // the first character of "層1" takes 3 bytes.
    ++i;
    while (i < utf8.size() && (static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80) ++i;
  }
  return std::string(utf8.substr(0, i));
}

std::string_view TrimBlanks(std::string_view text) {
  std::size_t b = text.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  std::size_t e = text.find_last_not_of(' ');
  return text.substr(b, e - b + 1);
}

bool ResultFileBuilder::Line(std::string_view utf8) {
  // ASCII is the same in code page 932: most lines of a result file are numbers.
  if (std::all_of(utf8.begin(), utf8.end(), [](char ch) { return (ch & 0x80) == 0; })) {
    RawLine(utf8);
    return true;
  }
  std::string bad;
  std::optional<std::string> bytes = Utf8ToCp932(utf8, &bad);
  if (!bytes) {
    if (badText_.empty()) badText_ = bad.empty() ? std::string(utf8) : bad;
    return false;
  }
  bytes_ += *bytes;
  bytes_ += "\r\n";
  return true;
}

void ResultFileBuilder::RawLine(std::string_view bytes) {
  bytes_ += bytes;
  bytes_ += "\r\n";
}

void ResultFileBuilder::Append(ResultFileBuilder&& other) {
  // This builder's own text becomes a part first, so that the other's parts and its open text
  // follow it in order.
  if (!bytes_.empty()) earlier_.push_back(std::move(bytes_));
  bytes_.clear();
  for (std::string& part : other.earlier_) earlier_.push_back(std::move(part));
  bytes_ = std::move(other.bytes_);
  if (badText_.empty()) badText_ = std::move(other.badText_);
  other = ResultFileBuilder();
}

bool ResultFileBuilder::Write(const std::string& path, std::string& error) const {
  if (!badText_.empty()) {
    error = path + " に書き込めない文字「" + badText_ + "」があります";
    return false;
  }
  // The pieces are views in file order, so a large file is not joined into one string here.
  std::vector<std::string_view> pieces(earlier_.begin(), earlier_.end());
  pieces.push_back(bytes_);
  return WriteFileAtomically(path, pieces, error);
}

}  // namespace grova
