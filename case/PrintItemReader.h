// Free-format files read item by item: the case file and the layer table. A number item
// skips blanks and line ends before it, ends at a blank, a comma or the line end, and takes
// the blanks after it and then one comma or the line end with it; a text item is a quoted text
// or the text up to the next comma or line end; a text line is the whole rest of a line.
// Items may cross line ends, so the reader knows where a group ends only from the counts
// read before it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace grova {

// "「path」のN行目を読み込めませんでした（problem）"; without the line when it is 0.
std::string CannotReadMessage(const std::string& path, int line, const std::string& problem);

class PrintItemReader {
 public:
  // How an item that is no number reads: the case file fails on it; the layer table reads it
  // as 0 (its "-" cells).
  enum class NonNumber { Fails, ReadsZero };

  explicit PrintItemReader(std::vector<std::string> lines, NonNumber nonNumber = NonNumber::Fails);

  // After the first failure every read returns 0 or an empty text and changes nothing.
  bool failed() const { return failed_; }
  int failedLine() const { return failedLine_; }
  const std::string& problem() const { return problem_; }
  // The 1-based line of the last number item read.
  int itemLine() const { return itemLine_; }

  // Number items converted to their field: a value beyond the field's range fails the read.
  std::int16_t Int16(const char* what);
  std::int32_t Int32(const char* what);
  float Single(const char* what);
  // A count that bounds the lines that follow: beyond `bound` it fails the read.
  std::int16_t Count(const char* what, int bound);

  // The whole rest of the current line. A text holding a carriage return (kept by the line
  // split when it stands alone) fails the read, here and in TextItem: no file can hold it
  // again, so what was read could not be saved.
  std::string TextLine(const char* what);
  // A quoted text, or the text up to a comma or the line end without the blanks around it;
  // the comma or line end after it is taken with it.
  std::string TextItem(const char* what);

  // An empty line at the reading position (the thickness line of a profile without layers).
  void SkipEmptyLine();
  // True when the last item ended inside its line (more cells follow on it, as in 18,3,,,).
  bool InsideLine() const { return column_ > 0; }

  // Fails the read at `line` (1-based) unless it failed before.
  void Fail(int line, std::string problem);

 private:
  void NextLine();
  void SkipBlanks();
  std::optional<double> Number(const char* what);
  void OutOfRange(const char* what);
  void RefuseLineEnd(const char* what, const std::string& text);
  void EndOfFile(const char* what);
  bool AtEnd(const char* what);

  std::vector<std::string> lines_;
  NonNumber nonNumber_;
  std::size_t line_ = 0;
  std::size_t column_ = 0;
  int itemLine_ = 0;
  bool failed_ = false;
  int failedLine_ = 0;
  std::string problem_;
};

}  // namespace grova
