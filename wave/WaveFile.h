// The input wave file: header lines, then acceleration values in gal laid out in fixed columns
// by a Fortran-style read format such as "(8F10.2)". The input-wave dialog's preview and the
// solver read a file with this one code, so what the user previews is what the solver computes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace grova {

inline constexpr int kMaxFormatLevels = 10;  // level 1 outside all parentheses, 9 nested groups
inline constexpr int kMaxRepeatCount = 32767;
inline constexpr int kMaxMaskColumns = 32767;
inline constexpr int kMaxWaveFields = 100;              // value fields per data line
inline constexpr std::int32_t kMaxWaveValues = 100000;  // values one read may hold

// Turns a read format into its column mask: one character per column of a data line, "2" for
// the first column of a value field (E, F, D, I), "1" for each further column of it, "0" for a
// skipped column (X, H, A). "(8F10.2)" gives 8 x "2111111111"; "(5X,F10.2)" gives "00000"
// then "2111111111". Characters the mask has no use for (blanks, commas, G, L, P, T, "/") are
// passed over; digits in front of them join the next item's repeat count. Fails with a Japanese
// message on unbalanced parentheses, more than 9 nested groups, a repeat count above 32767 or
// a mask wider than 32767 columns.
bool FormatToColumnMask(std::string_view format, std::string& mask, std::string& error);

// A value field of a data line: its first column (from 1) and its width.
struct WaveField {
  int firstColumn = 0;
  int width = 0;
};

// The value fields of a mask, left to right. Fails on a mask without a field and on more than
// 100 fields.
bool ColumnMaskFields(std::string_view mask, std::vector<WaveField>& fields, std::string& error);

struct WaveReadRequest {
  std::string path;
  int headerLines = 0;     // NSKP: lines read and ignored before the data
  std::int32_t count = 0;  // NACC: values wanted
  // Read format; empty (after trimming) reads free-format numbers separated by commas, blanks
  // or line breaks.
  std::string format;
};

enum class WaveReadStatus {
  Complete,  // all `count` values read
  Short,     // the file held fewer values, but at least one that is not 0
  Failed,    // nothing usable; `message` says why
};

inline constexpr std::string_view kWaveShortageTitle = "波形データが少ない";

// What one read gives. Each read starts afresh: nothing of an earlier read stays in it.
struct WaveReadResult {
  WaveReadStatus status = WaveReadStatus::Failed;
  std::int32_t requested = 0;  // the count asked for
  std::vector<float> values;   // in gal as read; values[i - 1] is sample i, time (i - 1) x DT
  float peak = 0;              // largest absolute value
  float peakValue = 0;         // the value with that magnitude, with its sign (its first sample)
  std::int32_t peakIndex = 0;  // its sample number, from 1; 0 when nothing was read
  // Short: the dialog's text "波形データ数を2688に縮小します" (title kWaveShortageTitle).
  // Failed: the reason, naming the file and, where one is to blame, the line.
  std::string message;
  // Values the lenient number-reading rule read other than as written: a text that is no number
  // ("NaN", "inf", "abc") read as 0, and a number followed by other characters ("12x0.") read
  // as far as the number goes. A blank field reads 0 by the rule and counts in neither.
  std::int32_t nonNumbers = 0;
  std::int32_t partNumbers = 0;

  std::int32_t found() const { return static_cast<std::int32_t>(values.size()); }
};

// Reads the header lines, then `count` values by the format's fields, line by line: each line
// holds one pass of the fields; a field that starts beyond the line's end ends the reading (a
// short line, also an empty first data line), one cut short by it is read as far as it goes.
// A field's text is read by the number-reading rule (blanks anywhere ignored, E or D
// exponents, blank reads 0); the decimals of a descriptor are not applied. Lines end in CR LF
// or LF; data lines are code page 932. A file that ends within the header, holds no value, or
// holds only zeros fails (a zero record cannot be scaled or drawn). `result` is reset first, so
// a caller may reuse one result to keep its buffer.
void ReadWaveFile(const WaveReadRequest& request, WaveReadResult& result);

// The warning that a read held values read leniently, one line per kind, each line beginning
// with `lead` (such as the file's name); empty when every value read as written or the read
// failed. The input-wave window's preview and the run show it; the reading goes on.
std::string LenientValuesWarning(const WaveReadResult& result, const std::string& lead = {});

// The solver's message for a file that holds fewer values than the deck's count.
std::string WaveShortageError(std::int32_t found, std::int32_t wanted);

// Scales values read in gal to m/s2 as the solver takes them: when eqmax (the target peak in
// m/s2) is above 0, values x eqmax / peak, so that the largest magnitude becomes eqmax; else
// values x eqmult (gal x eqmult = m/s2). Fails, with a message, on a peak of 0 under a target
// peak, on a negative target, and on a factor of 0 (the record would vanish).
bool ScaleWaveToSI(const WaveReadResult& wave,
                   float eqmax,
                   float eqmult,
                   std::vector<double>& out,
                   std::string& error);

}  // namespace grova
