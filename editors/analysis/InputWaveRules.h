// The rules of the input-wave dialog that need no window: the power-of-two rounding of the
// points computed, the checks of its accept button and of its preview, in their order and
// with their messages, and the sample wave's settings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "case/AnalysisCase.h"

namespace grova {

// A refused entry or accept: the message (OK button, no title of its own) and the control
// that then gets the focus with its whole text selected (empty: the focus stays).
struct Refusal {
  std::string message;
  std::string focus;  // objectName of the control
  bool operator==(const Refusal&) const = default;
};

// The text with its leading and trailing half-width blanks removed.
std::string_view TrimFieldBlanks(std::string_view text);

// The largest count of points computed: the deck holds NT1 in a five-column field, and 2^16
// is the largest power of two that fits.
inline constexpr std::int32_t kMaxPointsComputed = 65536;

// NT1 from the text's number n (integer part, towards minus infinity): 0 for n = 0 (the field
// becomes empty), 1 for every n below 1, else the least power of two not below n.
// nullopt when that power would exceed kMaxPointsComputed.
std::optional<std::int32_t> PointsComputedFromNumber(double number);
inline constexpr std::string_view kPointsComputedTooLarge = "計算するデータ数が65536を超えています";

// The working values the accept and the preview check.
struct WaveSettings {
  std::int32_t NACC = 0;
  float DT = 0;
  float targetMaximum = 0;  // gal, as entered
  float multiplier = 0;     // as entered
  std::string formatText;   // the text of txtFORMT, untrimmed
};

// The deck carries the read format in 40 columns: a longer one would be cut before the solver.
inline constexpr std::size_t kMaxFormatCharacters = 40;
inline constexpr std::string_view kFormatTooLong = "データフォーマットは40文字以内で入力して下さい";

// The accept's own checks, in order; the preview (when none has succeeded since the last
// change) follows them. 40000 points pass, 40001 fail.
std::optional<Refusal> CheckWaveAccept(const WaveSettings& settings);

// The preview's checks before it reads the file (the file name is checked before these).
std::optional<Refusal> CheckWavePreview(const WaveSettings& settings);

inline constexpr std::string_view kNoWaveFile = "波形ファイルを指定して下さい";

// Texts of the count fields that cannot hold what was typed (the old value stays).
inline constexpr std::string_view kWavePointsNotPositive = "波形のデータ数が0もしくは負の値です";
inline const std::string kWavePointsTooMany =
    "波形のデータ数が" + std::to_string(kMaxWavePoints) + "点を超えています";
inline constexpr std::string_view kHeaderLinesOutOfRange =
    "ヘッダの行数は0から32767の範囲で入力して下さい";

// "Sample Data": the sample record "ELCenNS.acc" of the program folder.
inline constexpr std::int32_t kSampleWavePoints = 2688;
inline constexpr std::int32_t kSamplePointsComputed = 4096;
inline constexpr float kSampleTimeStep = 0.02f;
inline constexpr float kSampleHighestFrequency = 20;
inline constexpr std::int16_t kSampleHeaderLines = 2;
inline constexpr std::int16_t kSampleWaveType = 3;
inline constexpr std::string_view kSampleWaveTitle = "Sample";
inline constexpr std::string_view kSampleWaveFormat = "(8F10.2)";

}  // namespace grova
