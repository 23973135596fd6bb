// Reading the solver's output files and building the result files: a line reader that streams
// large files (the all-layer history file may hold hundreds of megabytes), the free-format item
// reading of the case file applied to solver outputs, fixed-column fields, and a result file
// built in memory and written atomically in code page 932 with CR LF.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace grova {

// Reads a file line by line, as bytes (CP932 as the solver wrote it); the line end (LF, CR LF)
// is not part of a line, and a last line without a line end counts.
class LineReader {
 public:
  LineReader() = default;
  ~LineReader();
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  bool Open(const std::string& path);
  bool ReadLine(std::string& line);  // false at the end of the file
  bool AtEnd();
  int LineNumber() const { return lineNumber_; }  // 1-based number of the last line read

 private:
  bool Fill();
  std::FILE* file_ = nullptr;
  std::vector<char> buffer_;
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
  bool eof_ = false;
  int lineNumber_ = 0;
};

// Line and item reading over one file, as the case file reads its items: a number item skips
// blanks and line ends, ends at a blank, comma or line end, and then takes the blanks and one
// comma or the line end after it; a line read after an item is the rest of that item's line
// (nothing, when the item took the line end).
class ItemReader {
 public:
  bool Open(const std::string& path) { return lines_.Open(path); }
  // The rest of the current line, or the next line; false at the end of the file.
  bool ReadLine(std::string& line);
  // The next number item; false at the end of the file or when the item is not a number
  // (`bad` then holds its text).
  bool ReadNumber(double& value, std::string* bad = nullptr);
  int LineNumber() const { return lines_.LineNumber(); }

 private:
  bool NextLine();
  LineReader lines_;
  std::string line_;
  std::size_t pos_ = 0;
  bool haveLine_ = false;  // line_ holds a line whose rest is still unread
};

// Columns first..last (1-based) of a line; the part beyond the line's end is missing.
std::string_view Columns(std::string_view line, int first, int last);
// NumberFromText of columns first..last: a field without a number, or beyond the line, is 0.
double FieldNumber(std::string_view line, int first, int last);
// The number of a value field of a result file: a blank field (or one beyond the line) is 0, any
// other text must be one whole decimal number; nullopt for text that is none ("NaN", "INF",
// asterisks), so that the reader refuses the file.
std::optional<double> ValueField(std::string_view line, int first, int last);

// A CP932 line of a solver file as UTF-8 text; bytes that are not CP932 become "?".
std::string SolverTextToUtf8(std::string_view cp932);
// The first `count` characters of UTF-8 text.
std::string FirstCharacters(std::string_view utf8, std::size_t count);
// Blanks trimmed at both ends.
std::string_view TrimBlanks(std::string_view text);

// A result file built in memory: UTF-8 lines are converted to CP932 (raw lines are taken as
// they are), each followed by CR LF; Write puts it in place atomically.
class ResultFileBuilder {
 public:
  // False (and Write will fail) when the text holds a character CP932 cannot hold.
  bool Line(std::string_view utf8);
  void RawLine(std::string_view bytes);
  // Everything `other` holds, after what this one holds (taken over, not copied: the parts of
  // a large file are built apart and written one after the other).
  void Append(ResultFileBuilder&& other);
  bool Write(const std::string& path, std::string& error) const;

 private:
  std::vector<std::string> earlier_;  // parts taken over by Append, before bytes_
  std::string bytes_;
  std::string badText_;
};

}  // namespace grova
