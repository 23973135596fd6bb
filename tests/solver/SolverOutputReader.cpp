/*
 * Four readers turn the solver's text output into plain structs, stopping at the first thing that
 * does not fit and leaving a reason in the error string. Each loads the whole file into memory.
 * The history reader splits it into lines and cuts fixed columns, while the others walk one
 * ItemStream that mixes free number items with whole lines. That mix works because both kinds of
 * read move the same position, so calls must follow the file's order. Results are appended, so
 * callers pass empty output objects.
 */
#include "tests/solver/SolverOutputReader.h"

#include <cmath>

#include "case/NumberText.h"
#include "case/TextFile.h"

namespace grova::testing {

// The index is the history kind, and the search starts at 1. Each label is padded to 17 characters
// because it is compared with columns 1-17 whole, so trimming the blanks would break the match.
const char* const kHistoryLabels[10] = {"",
                                        "Acceleration(E+F)",
                                        "Velocity    (E+F)",
                                        "Displacement(E+F)",
                                        "Acceleration(E  )",
                                        "Velocity    (E  )",
                                        "Displacement(E  )",
                                        "S.strain    (%)  ",
                                        "S.Stress         ",
                                        "S.S.(w/d)   (w/D)"};

namespace {

// Columns count from 1 and include both ends: 16 to 30 takes 15 characters from offset 15. A line
// of 20 characters gives the 5 it has, and one shorter than first gives an empty string.
std::string Columns(const std::string& line, int first, int last) {
  if (static_cast<int>(line.size()) < first) return {};
  return line.substr(static_cast<std::size_t>(first - 1),
                     static_cast<std::size_t>(last - first + 1));
}

// The file as the case file's reader takes it: number items and text-line items.
class ItemStream {
 public:
  explicit ItemStream(std::string text) : text_(std::move(text)) {}

  // Skip blanks and line ends; read to the next blank, comma or line end; skip blanks, then
  // consume one comma or one line end.
  bool Number(double& value) {
    while (pos_ < text_.size() && (Blank(text_[pos_]) || LineEnd(text_[pos_]))) ++pos_;
    if (pos_ >= text_.size()) return false;
    const std::size_t start = pos_;
    while (pos_ < text_.size() && !Blank(text_[pos_]) && text_[pos_] != ',' &&
           !LineEnd(text_[pos_])) {
      ++pos_;
    }
    const std::optional<double> v = StrictNumberFromText(text_.substr(start, pos_ - start));
    // A malformed item leaves value untouched, but the position has already moved past it.
    if (!v) return false;
    value = *v;
    while (pos_ < text_.size() && Blank(text_[pos_])) ++pos_;
    if (pos_ < text_.size() && text_[pos_] == ',') {
      ++pos_;
    } else {
      // Taking the line end with the last item on a line lets a following Line() return the next
      // line rather than an empty remainder.
      ConsumeLineEnd();
    }
    return true;
  }

  // The rest of the current line, without its line end.
  bool Line(std::string& line) {
    // Only the end of the text fails; a blank line succeeds with an empty string.
    if (pos_ >= text_.size()) return false;
    const std::size_t start = pos_;
    while (pos_ < text_.size() && !LineEnd(text_[pos_])) ++pos_;
    line = text_.substr(start, pos_ - start);
    ConsumeLineEnd();
    return true;
  }

 private:
  static bool Blank(char c) { return c == ' ' || c == '\t'; }
  static bool LineEnd(char c) { return c == '\r' || c == '\n'; }
  // CR, LF and the pair CR LF each count as one line end.
  void ConsumeLineEnd() {
    if (pos_ < text_.size() && text_[pos_] == '\r') ++pos_;
    if (pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
  }
  std::string text_;
  std::size_t pos_ = 0;
};

bool Load(const std::string& path, std::string& bytes, std::string& error) {
  return ReadFileBytes(path, bytes, error);
}

bool EndsWith(const std::string& line, const char* tail) {
  const std::string t(tail);
  return line.size() >= t.size() && line.compare(line.size() - t.size(), t.size(), t) == 0;
}

// The marker line itself is consumed, so reading resumes on the line after it.
bool SkipToMarker(ItemStream& in, const char* marker) {
  std::string line;
  while (in.Line(line)) {
    if (EndsWith(line, marker)) return true;
  }
  return false;
}

// The vector has its full length before reading starts, so after a failure the unread places of a
// fresh vector hold zeros.
bool Numbers(ItemStream& in, int n, std::vector<double>& out) {
  out.resize(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    if (!in.Number(out[static_cast<std::size_t>(i)])) return false;
  }
  return true;
}

}  // namespace

bool ReadMaxFile(const std::string& path, MaxFile& out, std::string& error) {
  std::string bytes;
  if (!Load(path, bytes, error)) return false;
  ItemStream in(bytes);
  double count = 0;
  // The comma expression sets the reason and then yields false, which keeps each failure to one
  // return.
  if (!in.Number(count)) return (error = "no layer count", false);
  out.layers = static_cast<int>(RoundHalfEven(count));
  if (out.layers < 2 || out.layers > 100) return (error = "layer count out of range", false);
  for (int i = 1; i <= out.layers; ++i) {
    double number = 0;
    MaxFile::Record r;
    if (!in.Number(number) || !in.Number(r.thickness) || !in.Number(r.unitWeight) ||
        !in.Number(r.fourth) || !in.Number(r.initialVs)) {
      return (error = "block 1 ends early at layer " + std::to_string(i), false);
    }
    // The running number exposes a missing or extra item, which would otherwise shift every later
    // field.
    if (number != i)
      return (error = "block 1 numbers layer " + std::to_string(i) + " wrongly", false);
    out.block1.push_back(r);
  }
  std::string line;
  for (int i = 1; i < out.layers; ++i) {
    if (!in.Line(line)) return (error = "block 2 ends early", false);
    std::vector<double> fields;
    // Field f starts at column 15f + 1: f = 0 covers 1-15 and f = 5 covers 76-90.
    for (int f = 0; f < 6; ++f)
      fields.push_back(NumberFromText(Columns(line, 15 * f + 1, 15 * f + 15)));
    out.block2.push_back(fields);
  }
  for (int i = 1; i <= out.layers; ++i) {
    if (!in.Line(line)) return (error = "block 3 ends early", false);
    std::vector<double> fields;
    for (int f = 0; f < 3; ++f)
      fields.push_back(NumberFromText(Columns(line, 15 * f + 1, 15 * f + 15)));
    out.block3.push_back(fields);
  }
  return true;
}

bool ReadHistoryFile(const std::string& path, std::vector<HistoryBlock>& out, std::string& error) {
  std::string bytes;
  if (!Load(path, bytes, error)) return false;
  const std::vector<std::string> lines = SplitLines(bytes);
  std::size_t at = 0;
  while (at < lines.size()) {
    HistoryBlock b;
    b.title = lines[at++];
    if (at >= lines.size()) return (error = "a block ends after its title", false);
    const std::string& label = lines[at++];
    b.label = Columns(label, 1, 17);
    b.layer = static_cast<int>(RoundHalfEven(NumberFromText(Columns(label, 28, 35))));
    b.steps = static_cast<int>(RoundHalfEven(NumberFromText(Columns(label, 43, 50))));
    // No match leaves kind at 0, which is rejected below.
    for (int k = 1; k <= 9; ++k) {
      if (b.label == kHistoryLabels[k]) b.kind = k;
    }
    if (b.kind == 0) return (error = "unknown label \"" + b.label + "\"", false);
    // Eight values fit on a line, rounded up: 20 steps need 27 / 8 = 3 lines.
    const int valueLines = (b.steps + 7) / 8;
    for (int l = 0; l < valueLines; ++l) {
      if (at >= lines.size()) return (error = "a block ends early", false);
      const std::string& values = lines[at++];
      // The step count ends a partly filled last line: with 20 steps the third line gives 4
      // values.
      for (int k = 1; k <= 8 && static_cast<int>(b.values.size()) < b.steps; ++k) {
        b.values.push_back(NumberFromText(Columns(values, 10 * k - 9, 10 * k)));
      }
    }
    out.push_back(std::move(b));
  }
  return true;
}

bool ReadTransferFile(const std::string& path, int pairs, FrequencyFile& out, std::string& error) {
  std::string bytes;
  if (!Load(path, bytes, error)) return false;
  ItemStream in(bytes);
  std::string line;
  // The first line is passed over; the second one holds the count.
  if (!in.Line(line) || !in.Line(line)) return (error = "no count line", false);
  out.count = static_cast<int>(std::floor(NumberFromText(Columns(line, 56, 80))));
  if (!Numbers(in, out.count, out.frequencies)) return (error = "frequencies end early", false);
  for (int p = 0; p < pairs; ++p) {
    if (!SkipToMarker(in, "AMP"))
      return (error = "no AMP line for pair " + std::to_string(p + 1), false);
    // One line between the marker and the values is read and dropped.
    if (!in.Line(line)) return (error = "file ends after AMP", false);
    out.columns.emplace_back();
    if (!Numbers(in, out.count, out.columns.back())) return (error = "values end early", false);
  }
  return true;
}

bool ReadSpectrumFile(
    const std::string& path, int spectra, int dampings, FrequencyFile& out, std::string& error) {
  std::string bytes;
  if (!Load(path, bytes, error)) return false;
  ItemStream in(bytes);
  std::string line;
  if (!in.Line(line) || !in.Line(line)) return (error = "no count line", false);
  out.count = static_cast<int>(std::floor(NumberFromText(Columns(line, 67, 81))));
  if (!Numbers(in, out.count, out.frequencies)) return (error = "frequencies end early", false);
  for (int k = 0; k < spectra; ++k) {
    if (!SkipToMarker(in, "RSP")) return (error = "no opening RSP line", false);
    for (int d = 0; d < dampings; ++d) {
      if (!in.Line(line)) return (error = "file ends before a damping block", false);
      // Dampings run fastest, so spectrum k and damping d land in column k * dampings + d; with 3
      // dampings, k = 1 and d = 2 give column 5.
      out.columns.emplace_back();
      if (!Numbers(in, out.count, out.columns.back())) return (error = "values end early", false);
    }
    // The closing marker must be passed here, or the next search for an opening one would stop at
    // it. After the last spectrum nothing more is read, so its closing line is not required.
    if (k + 1 < spectra && !SkipToMarker(in, "RSP")) return (error = "no closing RSP line", false);
  }
  return true;
}

}  // namespace grova::testing
