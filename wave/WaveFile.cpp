/*
 * Reads the numbers of a waveform from a text file, follows their peak and scales them to a wanted
 * maximum. ReadWaveFile checks the request, turns a Fortran style format into a column mask and
 * then into fields, loads the whole file, skips the header lines and hands the rest to the
 * fixed-column or the free-format reader. The readers return false only after Fail has recorded
 * the reason; data that ends early is no failure but gives the status Short. ScaleWaveToSI relies
 * on the peak that Store gathered during the reading.
 */
#include "wave/WaveFile.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>

#include "case/NumberText.h"
#include "case/TextFile.h"

namespace grova {
namespace {

std::string IntegerText(long long value) {
  std::array<char, 24> buffer{};
  auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  (void)ec;  // 24 characters hold every 64-bit integer
  return std::string(buffer.data(), end);
}

// Line ends are deliberately not blanks here, as the free-format reader treats them separately.
bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Appends `piece` `times` times to `text`, keeping the text within the widest mask.
bool AppendRepeated(std::string& text, std::string_view piece, long long times) {
  // The new length is worked out in 64 bits before anything is appended. A refusal therefore
  // leaves the text unchanged, and 32767 copies of a piece of 32767 columns do not overflow.
  const long long grown =
      static_cast<long long>(text.size()) + static_cast<long long>(piece.size()) * times;
  if (grown > kMaxMaskColumns) return false;
  text.reserve(static_cast<std::size_t>(grown));
  for (long long i = 0; i < times; ++i) text.append(piece);
  return true;
}

const char* const kMaskTooWide = "フォーマットの桁数が32767を超えています";

// The whole file as bytes; false when it cannot be opened or read.
bool ReadFileBytes(const std::string& path, std::string& bytes) {
  struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  // Binary mode delivers the CR bytes unchanged; the code that walks the lines drops them.
  std::unique_ptr<std::FILE, Closer> file(std::fopen(path.c_str(), "rb"));
  if (!file) return false;
  bytes.clear();
  std::array<char, 65536> chunk;
  std::size_t got = 0;
  while ((got = std::fread(chunk.data(), 1, chunk.size(), file.get())) > 0) {
    bytes.append(chunk.data(), got);
  }
  // fread returns 0 at the end of the file and on an error alike; ferror tells the two apart.
  return std::ferror(file.get()) == 0;
}

// Walks the lines of a byte buffer: LF ends a line, a CR before it is dropped, and a last
// line without a line end counts.
class LineCursor {
 public:
  explicit LineCursor(std::string_view bytes) : bytes_(bytes) {}

  // The line handed out is a view into the buffer, which must therefore outlive it.
  bool Next(std::string_view& line) {
    if (pos_ >= bytes_.size()) return false;
    std::size_t end = bytes_.find('\n', pos_);
    if (end == std::string_view::npos) end = bytes_.size();
    line = bytes_.substr(pos_, end - pos_);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // After a last line without LF this lies one past the end of the buffer, so position() must be
    // limited before it is used as an offset.
    pos_ = end + 1;
    ++number_;
    return true;
  }
  int number() const { return number_; }  // of the last line returned, from 1
  std::size_t position() const { return pos_; }

 private:
  std::string_view bytes_;
  std::size_t pos_ = 0;
  int number_ = 0;
};

// Byte offsets of the characters of a UTF-8 line, plus its length at the end, so that
// column c (from 1) is bytes [starts[c - 1], starts[c]).
void CharacterStarts(std::string_view utf8, std::vector<std::size_t>& starts) {
  starts.clear();
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    // Bytes of the form 10xxxxxx continue a character and start no column. A letter, a three-byte
    // kana and a digit give the offsets 0, 1, 4 and the end 5.
    if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80) starts.push_back(i);
  }
  starts.push_back(utf8.size());
}

bool IsAscii(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

std::string LineMessage(const std::string& path, int line, std::string_view what) {
  return "波形ファイル「" + path + "」の" + IntegerText(line) + "行目: " + std::string(what);
}

// Records value number `index` (from 1) in the result and follows the peak.
void Store(WaveReadResult& result, float value) {
  result.values.push_back(value);
  const float magnitude = std::fabs(value);
  // Only a larger magnitude replaces the peak, so the first of equal ones is kept: 3, -5, 5 gives
  // peak 5, peakValue -5 and peakIndex 2. The value is appended before this, so found() is already
  // its number.
  if (magnitude > result.peak) {
    result.peak = magnitude;
    result.peakValue = value;
    result.peakIndex = result.found();
  }
}

// Counts a value's text that the lenient rule read other than as written (see WaveReadResult).
void CountLenient(std::string_view text, WaveReadResult& result) {
  // Text that is wholly a number is counted nowhere. What the strict rule refuses counts as no
  // number, and what remains is a number followed by other characters. A blank field is stored as
  // a value but not counted.
  if (WholeNumberFromText(text)) return;
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return;  // a blank field
  if (!StrictNumberFromText(text)) {
    ++result.nonNumbers;
  } else if (text[first] != '&') {  // &H and &O integers are numbers of the rule
    ++result.partNumbers;
  }
}

void Fail(WaveReadResult& result, std::string message) {
  result.status = WaveReadStatus::Failed;
  result.message = std::move(message);
}

// Reads the values by the fields, one pass of the fields per line. Returns false on a
// failure (already recorded in the result).
bool ReadFixedColumns(LineCursor& cursor,
                      const std::string& path,
                      const std::vector<WaveField>& fields,
                      WaveReadResult& result) {
  const std::int32_t count = result.requested;
  const std::int32_t perLine = static_cast<std::int32_t>(fields.size());
  // Rounds up: 10 values at 8 per line need (10 - 1) / 8 + 1 = 2 lines. The count must be at least
  // 1 and the fields must not be empty, which ReadWaveFile and ColumnMaskFields ensure; without a
  // field this would divide by zero.
  const std::int32_t linesNeeded = (count - 1) / perLine + 1;
  std::string converted;
  std::vector<std::size_t> starts;
  for (std::int32_t j = 1; j <= linesNeeded; ++j) {
    std::string_view raw;
    if (!cursor.Next(raw)) return true;  // the file ended: a shortage
    std::string_view line = raw;
    // An ASCII line reads the same in both encodings and is used in place. Others are converted,
    // so that a column is one character and a two-byte character takes one column, not two.
    if (!IsAscii(raw)) {
      auto utf8 = Cp932ToUtf8(raw);
      if (!utf8) {
        Fail(result,
             LineMessage(path, cursor.number(), "文字コード932として読めない文字があります"));
        return false;
      }
      converted = std::move(*utf8);
      line = converted;
    }
    CharacterStarts(line, starts);
    const int columns = static_cast<int>(starts.size()) - 1;
    for (const WaveField& field : fields) {
      // This ends the whole reading, not just the line, so a blank line among the data stops it
      // there.
      if (field.firstColumn > columns) return true;  // a short line: a shortage
      // A field cut off by the line end is read from what is left: columns 11 to 20 on a line of
      // 15 give the text of 11 to 15.
      const int last = std::min(field.firstColumn + field.width - 1, columns);
      const std::size_t from = starts[field.firstColumn - 1];
      const std::size_t to = starts[last];
      const std::string_view text = line.substr(from, to - from);
      const float value = static_cast<float>(NumberFromText(text));
      CountLenient(text, result);
      // Tested after the narrowing, so a number that fits a double but not a float is refused too.
      if (!std::isfinite(value)) {
        Fail(result,
             LineMessage(path,
                         cursor.number(),
                         IntegerText(field.firstColumn) + "桁目からの値が大きすぎます"));
        return false;
      }
      Store(result, value);
      if (result.found() == count) return true;
    }
  }
  return true;
}

// Free-format reading: numbers separated by commas, blanks or line breaks. Each item skips
// blanks and line ends before it, ends at a blank, comma or line end, and consumes one comma
// or line end after it (blanks first), as the case file reads its numbers.
bool ReadFreeFormat(std::string_view bytes, const std::string& path, WaveReadResult& result) {
  std::size_t pos = 0;
  auto isLineEnd = [](char c) { return c == '\r' || c == '\n'; };
  auto consumeLineEnd = [&] {
    // Takes CR LF as one line end, and either character alone as well.
    if (pos < bytes.size() && bytes[pos] == '\r') ++pos;
    if (pos < bytes.size() && bytes[pos] == '\n') ++pos;
  };
  while (result.found() < result.requested) {
    while (pos < bytes.size() && (IsBlank(bytes[pos]) || isLineEnd(bytes[pos]))) ++pos;
    if (pos >= bytes.size()) return true;  // the file ended: a shortage
    const std::size_t start = pos;
    // An item can be empty only where a comma stands, and that comma is consumed below, so each
    // round moves forward. "1,,2" gives three values, the middle one from an empty text.
    while (pos < bytes.size() && !IsBlank(bytes[pos]) && bytes[pos] != ',' &&
           !isLineEnd(bytes[pos])) {
      ++pos;
    }
    const std::string_view text = bytes.substr(start, pos - start);
    const float value = static_cast<float>(NumberFromText(text));
    CountLenient(text, result);
    if (!std::isfinite(value)) {
      Fail(result,
           "波形ファイル「" + path + "」の" + IntegerText(result.found() + 1) +
               "番目の値が大きすぎます");
      return false;
    }
    Store(result, value);
    while (pos < bytes.size() && IsBlank(bytes[pos])) ++pos;
    // Either a comma or a line end is consumed, not both. A line end after the comma is skipped
    // before the next item, but a comma opening the next line makes an empty item.
    if (pos < bytes.size() && bytes[pos] == ',') {
      ++pos;
    } else {
      consumeLineEnd();
    }
  }
  return true;
}

}  // namespace

// The mask has one character per column: 0 for a skipped column, 2 for the first column of a value
// and 1 for its others. "(2X,3F4.1)" gives 00211121112111. Each open parenthesis collects its text
// on a level of its own, and the closing one appends it, repeated, to the level outside.
bool FormatToColumnMask(std::string_view format, std::string& mask, std::string& error) {
  // Index 0 is unused: levels run from 1 (outside all parentheses) to kMaxFormatLevels.
  std::array<std::string, kMaxFormatLevels + 1> text;
  std::array<int, kMaxFormatLevels + 1> repeat{};
  int level = 1;
  int pending = 0;
  mask.clear();
  for (std::size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    if (c == '(') {
      if (level == kMaxFormatLevels) {
        error = "フォーマットのかっこの入れ子が9重を超えています";
        return false;
      }
      ++level;
      // The number before the parenthesis belongs to the group and is kept until it closes:
      // "2(F3.0,X)" yields 2110 twice.
      repeat[level] = pending > 0 ? pending : 1;
      pending = 0;
    } else if (c == ')') {
      if (level == 1) {
        error = "フォーマットのかっこの対応が正しくありません（「）」が多すぎます）";
        return false;
      }
      if (!AppendRepeated(text[level - 1], text[level], repeat[level])) {
        error = kMaskTooWide;
        return false;
      }
      // Emptied so that the next group at the same depth does not start with this one's columns.
      text[level].clear();
      repeat[level] = 0;
      --level;
    } else if (std::string_view("XxHhAaEeFfDdIi").find(c) != std::string_view::npos) {
      std::size_t end = format.find_first_of(",)", i + 1);
      if (end == std::string_view::npos) end = format.size();
      // The floor drops the decimals part: F10.3 is 10 columns wide. A letter without a width,
      // such as the X in "2X", gets one column, and the number before it repeats it.
      const double number = std::floor(NumberFromText(format.substr(i + 1, end - i - 1)));
      if (number > kMaxMaskColumns) {
        error = kMaskTooWide;
        return false;
      }
      const int width = number < 1 ? 1 : static_cast<int>(number);
      const bool skipped = std::string_view("XxHhAa").find(c) != std::string_view::npos;
      const std::string piece =
          skipped ? std::string(width, '0') : "2" + std::string(width - 1, '1');
      if (!AppendRepeated(text[level], piece, pending > 0 ? pending : 1)) {
        error = kMaskTooWide;
        return false;
      }
      pending = 0;
      i = end - 1;  // the loop's step lands on the "," or ")"
    } else if (c >= '0' && c <= '9') {
      pending = pending * 10 + (c - '0');
      // Tested at each digit, so pending cannot overflow however long the number is.
      if (pending > kMaxRepeatCount) {
        error = "フォーマットの繰り返し数が32767を超えています";
        return false;
      }
    }
  }
  if (level != 1) {
    error = "フォーマットのかっこの対応が正しくありません（「）」が足りません）";
    return false;
  }
  mask = std::move(text[1]);
  return true;
}

bool ColumnMaskFields(std::string_view mask, std::vector<WaveField>& fields, std::string& error) {
  fields.clear();
  std::size_t i = 0;
  while (i < mask.size()) {
    // Every value starts with its own 2, which keeps neighbours apart: 21112111 is one field at
    // column 1 and another at column 5, each 4 wide.
    if (mask[i] != '2') {
      ++i;
      continue;
    }
    WaveField field;
    field.firstColumn = static_cast<int>(i) + 1;
    std::size_t end = i + 1;
    while (end < mask.size() && mask[end] == '1') ++end;
    field.width = static_cast<int>(end - i);
    if (static_cast<int>(fields.size()) == kMaxWaveFields) {
      error = "フォーマットのデータ項目が1行に100個を超えています";
      return false;
    }
    fields.push_back(field);
    i = end;
  }
  // A format with only skipped columns ends here; ReadFixedColumns divides by the number of fields
  // and needs at least one.
  if (fields.empty()) {
    error = "フォーマットにデータの項目（E, F, D, I）がありません";
    return false;
  }
  return true;
}

void ReadWaveFile(const WaveReadRequest& request, WaveReadResult& result) {
  // All members are reset, so a result object can be used again. Values read before a failure stay
  // in it, so callers must go by the status and not by whether values are present.
  result.status = WaveReadStatus::Failed;
  result.requested = request.count;
  result.values.clear();
  result.peak = 0;
  result.peakValue = 0;
  result.peakIndex = 0;
  result.message.clear();
  result.nonNumbers = 0;
  result.partNumbers = 0;

  if (request.count <= 0) return Fail(result, "データ数が0もしくは負の値です");
  if (request.count > kMaxWaveValues) return Fail(result, "データ数が100000を超えています");
  if (request.headerLines < 0) return Fail(result, "ヘッダー行数が負の値です");

  // A format of blanks alone counts as none and selects free-format reading.
  const std::string_view format = Trim(request.format);
  std::vector<WaveField> fields;
  if (!format.empty()) {
    std::string mask;
    std::string error;
    if (!FormatToColumnMask(format, mask, error) || !ColumnMaskFields(mask, fields, error)) {
      return Fail(result, error);
    }
  }

  std::string bytes;
  if (!ReadFileBytes(request.path, bytes)) {
    return Fail(result, "波形ファイル「" + request.path + "」を読めません");
  }
  LineCursor cursor(bytes);
  std::string_view line;
  for (int h = 0; h < request.headerLines; ++h) {
    if (!cursor.Next(line)) {
      return Fail(result,
                  "波形ファイル「" + request.path + "」はヘッダー行（" +
                      IntegerText(request.headerLines) + "行）の途中で終わっています");
    }
  }

  result.values.reserve(static_cast<std::size_t>(request.count));
  // The position is limited to the buffer's size because it can lie one past it, and substr throws
  // for such an offset.
  const bool read = format.empty() ? ReadFreeFormat(std::string_view(bytes).substr(
                                                        std::min(cursor.position(), bytes.size())),
                                                    request.path,
                                                    result)
                                   : ReadFixedColumns(cursor, request.path, fields, result);
  if (!read) return;
  if (result.values.empty()) {
    return Fail(result,
                "波形ファイル「" + request.path + "」のヘッダー行のあとに波形データがありません");
  }
  // Zero here means that every value read was 0. Such a wave cannot be scaled to a maximum, which
  // would divide by the peak.
  if (result.peak == 0) {
    return Fail(result, "波形ファイル「" + request.path + "」の波形データがすべて0です");
  }
  if (result.found() < request.count) {
    // The values found remain usable; the caller decides whether a shorter wave will do.
    result.status = WaveReadStatus::Short;
    result.message = "波形データ数を" + IntegerText(result.found()) + "に縮小します";
  } else {
    result.status = WaveReadStatus::Complete;
  }
}

std::string LenientValuesWarning(const WaveReadResult& result, const std::string& lead) {
  if (result.status == WaveReadStatus::Failed) return {};
  std::string warning;
  auto line = [&](std::int32_t count, std::string_view what) {
    // A kind that did not occur adds no line, so the warning is empty when both counts are 0. Each
    // line begins with the lead.
    if (count == 0) return;
    if (!warning.empty()) warning += "\n";
    warning += lead + "波形データのうち" + IntegerText(count) + "個は" + std::string(what);
  };
  line(result.nonNumbers, "数値でないため0として読みました");
  line(result.partNumbers, "数値のあとに余分な文字があるため数値の部分だけを読みました");
  return warning;
}

std::string WaveShortageError(std::int32_t found, std::int32_t wanted) {
  return "波形データが" + IntegerText(wanted) + "個必要ですが、入力波形ファイルには" +
         IntegerText(found) + "個しかありません";
}

// A positive eqmax takes precedence and eqmult is used only when eqmax is 0. With a peak of 5 and
// an eqmax of 2 the factor is 0.4, so a value of -5 becomes -2: the peak is a magnitude and signs
// are kept. On failure the output is left as it was.
bool ScaleWaveToSI(const WaveReadResult& wave,
                   float eqmax,
                   float eqmult,
                   std::vector<double>& out,
                   std::string& error) {
  double factor = 0;
  if (eqmax < 0 || !std::isfinite(eqmax)) {
    error = "目標最大加速度が負の値です";
    return false;
  }
  if (eqmax > 0) {
    if (wave.peak == 0) {
      error = "波形データがすべて0のため、最大加速度を合わせられません";
      return false;
    }
    factor = static_cast<double>(eqmax) / wave.peak;
  } else {
    factor = eqmult;
  }
  // Reached with 0 when neither a maximum nor a multiplier is given. A negative multiplier passes
  // and turns the wave over.
  if (factor == 0 || !std::isfinite(factor)) {
    error = "最大加速度と振幅倍率がともに0です";
    return false;
  }
  out.resize(wave.values.size());
  for (std::size_t i = 0; i < wave.values.size(); ++i) out[i] = wave.values[i] * factor;
  return true;
}

}  // namespace grova
