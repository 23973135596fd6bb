/*
 * Checks the wave dialog's entries and rounds its point count, without touching a window or a
 * file. The checks return the first refusal they meet, so the order of the tests decides which
 * message appears; nullopt means accepted. Accept and preview both end in the same format test.
 */
#include "editors/analysis/InputWaveRules.h"

#include <cmath>

#include "case/AnalysisCase.h"
#include "case/TextFile.h"

namespace grova {
namespace {

// A value typed beyond single precision is stored as an infinity, which no file can hold.
bool Finite(float value) {
  return std::isfinite(value);
}

std::optional<Refusal> CheckFormatText(std::string_view format) {
  // Blanks are ignored only for this emptiness test. The length and bracket tests use the text as
  // typed, so " (8F10.2)" with its leading blank is refused.
  if (TrimFieldBlanks(format).empty()) return Refusal{"データフォーマットを入力して下さい", ""};
  if (CharacterCount(format) > kMaxFormatCharacters) {
    return Refusal{std::string(kFormatTooLong), "txtFORMT"};
  }
  if (format.front() != '(' || format.back() != ')') {
    return Refusal{"フォーマットの両端は「（」と「）」を入力して下さい", ""};
  }
  return std::nullopt;
}

}  // namespace

std::string_view TrimFieldBlanks(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// For example, 0.5 gives 0, -3 gives 1 and 1000 gives 1024. The limit is tested before the
// doubling, which therefore stays within 32 bits.
std::optional<std::int32_t> PointsComputedFromNumber(double number) {
  const double n = std::floor(number);
  if (n == 0) return 0;
  if (n < 1) return 1;
  if (n > kMaxPointsComputed) return std::nullopt;
  std::int32_t power = 1;
  while (power < n) power *= 2;
  return power;
}

std::optional<Refusal> CheckWaveAccept(const WaveSettings& s) {
  if (s.NACC <= 0) return Refusal{std::string(kWavePointsNotPositive), "txtNACC"};
  if (s.NACC > kMaxWavePoints) return Refusal{std::string(kWavePointsTooMany), "txtNACC"};
  if (s.DT <= 0) return Refusal{"時間刻みが0もしくは負の値です", "txtDT"};
  if (!Finite(s.DT)) return Refusal{"時間刻みの値が範囲を超えています", "txtDT"};
  if (!Finite(s.multiplier)) return Refusal{"振幅倍数の値が範囲を超えています", "txtEQMULT"};
  if (!Finite(s.targetMaximum)) return Refusal{"最大値指定の値が範囲を超えています", "txtEQMAX"};
  // Either amplitude setting alone may be 0; only both at 0 are refused.
  if (s.targetMaximum == 0 && s.multiplier == 0) {
    return Refusal{"波形の振幅が0になっています", "txtEQMULT"};
  }
  return CheckFormatText(s.formatText);
}

std::optional<Refusal> CheckWavePreview(const WaveSettings& s) {
  if (s.NACC <= 0) return Refusal{"データ数が0もしくは負の値です", "txtNACC"};
  if (s.DT <= 0) return Refusal{"時間刻みが0もしくは負の値です", "txtDT"};
  return CheckFormatText(s.formatText);
}

}  // namespace grova
