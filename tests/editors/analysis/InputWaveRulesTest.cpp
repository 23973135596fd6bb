// The input-wave dialog's rules: points computed, and the accept and preview checks in order.
#include <gtest/gtest.h>

#include <limits>

#include "editors/analysis/InputWaveRules.h"

namespace grova {
namespace {

// Checks the input-wave rules as plain functions, without opening a dialog. One table feeds typed
// numbers to the point-count rule; the other feeds wave settings to the accept check, each row
// being a copy of a passing set with a few fields changed. Rows with several wrong fields fix the
// order of the checks, since one refusal is returned. The preview check is tested separately
// because it has its own count message and ignores the amplitude.
struct PointsCase {
  double typed;
  // Empty when the typed number is too large to serve; 0 is a real result and stands for an empty
  // field.
  std::optional<std::int32_t> points;
};

class PointsComputedTable : public ::testing::TestWithParam<PointsCase> {};

TEST_P(PointsComputedTable, RoundsUpToAPowerOfTwo) {
  EXPECT_EQ(PointsComputedFromNumber(GetParam().typed), GetParam().points)
      << "typed " << GetParam().typed;
}

// The fraction is cut before rounding up: 2.5 counts as 2 and stays 2, where rounding 2.5 itself
// would give 4. Negative input gives 1, and -0.5 does too, unlike 0.9, which gives 0. The largest
// result is 65536, so 65537, whose next power of two is 131072, gives no value.
INSTANTIATE_TEST_SUITE_P(TypedCounts,
                         PointsComputedTable,
                         ::testing::Values(PointsCase{3000, 4096},
                                           PointsCase{4096, 4096},
                                           PointsCase{4097, 8192},
                                           PointsCase{1, 1},
                                           PointsCase{2.5, 2},
                                           PointsCase{0, 0},
                                           PointsCase{0.9, 0},  // integer part 0: empty field
                                           PointsCase{-7, 1},
                                           PointsCase{-0.5, 1},
                                           PointsCase{65536, 65536},
                                           PointsCase{65537, std::nullopt},
                                           PointsCase{1e12, std::nullopt}));

// The baseline has to pass every accept check, otherwise a row would be refused for a field it did
// not change. A target of 0 is fine here because the multiplier is 1.
WaveSettings Passing() {
  WaveSettings s;
  s.NACC = 2688;
  s.DT = 0.02f;
  s.targetMaximum = 0;
  s.multiplier = 1;
  s.formatText = "(8F10.2)";
  return s;
}

struct AcceptCase {
  const char* what;
  WaveSettings settings;
  // Empty means the settings are accepted.
  std::optional<Refusal> refusal;
};

// GoogleTest prints a parameter through this operator, so a failing row is named by its
// description. It must stay in the namespace of AcceptCase to be found.
std::ostream& operator<<(std::ostream& out, const AcceptCase& c) {
  return out << c.what;
}

// Works on a fresh copy, so rows do not affect each other. The parameter is a plain function
// pointer, which accepts a lambda only if it captures nothing.
WaveSettings With(void (*change)(WaveSettings&)) {
  WaveSettings s = Passing();
  change(s);
  return s;
}

class WaveAcceptTable : public ::testing::TestWithParam<AcceptCase> {};

TEST_P(WaveAcceptTable, FirstFailingCheckSpeaks) {
  // Compares the whole refusal, so both the message and the name of the control have to match.
  EXPECT_EQ(CheckWaveAccept(GetParam().settings), GetParam().refusal);
}

// Boundaries come in pairs. For the format, "(8F10.2," has 8 characters, so 31 blanks and the
// closing parenthesis make 40, and 32 blanks make 41.
INSTANTIATE_TEST_SUITE_P(
    Checks,
    WaveAcceptTable,
    ::testing::Values(
        AcceptCase{"all pass", Passing(), std::nullopt},
        AcceptCase{"40000 passes", With([](WaveSettings& s) { s.NACC = 40000; }), std::nullopt},
        AcceptCase{"40001 fails",
                   With([](WaveSettings& s) { s.NACC = 40001; }),
                   Refusal{"波形のデータ数が40000点を超えています", "txtNACC"}},
        AcceptCase{"count 0 before everything else",
                   With([](WaveSettings& s) {
                     // Count, time step and format are all wrong here; the count has to be the one
                     // reported.
                     s.NACC = 0;
                     s.DT = 0;
                     s.formatText = "";
                   }),
                   Refusal{"波形のデータ数が0もしくは負の値です", "txtNACC"}},
        AcceptCase{"time step before amplitude",
                   With([](WaveSettings& s) {
                     // Negative on purpose: the same message covers zero and negative steps.
                     s.DT = -0.01f;
                     s.multiplier = 0;
                   }),
                   Refusal{"時間刻みが0もしくは負の値です", "txtDT"}},
        AcceptCase{"amplitude before format",
                   With([](WaveSettings& s) {
                     s.multiplier = 0;
                     s.formatText = " ";
                   }),
                   Refusal{"波形の振幅が0になっています", "txtEQMULT"}},
        AcceptCase{"target alone is an amplitude",
                   With([](WaveSettings& s) {
                     // The amplitude is refused when target and multiplier are both 0, so a target
                     // of 300 is enough alone.
                     s.multiplier = 0;
                     s.targetMaximum = 300;
                   }),
                   std::nullopt},
        AcceptCase{"blank format",
                   With([](WaveSettings& s) { s.formatText = "   "; }),
                   Refusal{"データフォーマットを入力して下さい", ""}},
        AcceptCase{"no opening parenthesis",
                   With([](WaveSettings& s) { s.formatText = "8F10.2)"; }),
                   Refusal{"フォーマットの両端は「（」と「）」を入力して下さい", ""}},
        AcceptCase{"blank in front of the parenthesis",
                   With([](WaveSettings& s) { s.formatText = " (8F10.2)"; }),
                   Refusal{"フォーマットの両端は「（」と「）」を入力して下さい", ""}},
        // The deck carries 40 columns of the format: 40 pass, 41 are refused.
        AcceptCase{
            "format of 40 characters",
            With([](WaveSettings& s) { s.formatText = "(8F10.2," + std::string(31, ' ') + ")"; }),
            std::nullopt},
        AcceptCase{
            "format of 41 characters",
            With([](WaveSettings& s) { s.formatText = "(8F10.2," + std::string(32, ' ') + ")"; }),
            Refusal{"データフォーマットは40文字以内で入力して下さい", "txtFORMT"}},
        // Typed values beyond single precision are held as infinities, which Save refuses.
        AcceptCase{
            "target beyond single precision",
            With([](WaveSettings& s) { s.targetMaximum = std::numeric_limits<float>::infinity(); }),
            Refusal{"最大値指定の値が範囲を超えています", "txtEQMAX"}},
        AcceptCase{
            "multiplier beyond single precision",
            With([](WaveSettings& s) { s.multiplier = -std::numeric_limits<float>::infinity(); }),
            Refusal{"振幅倍数の値が範囲を超えています", "txtEQMULT"}},
        AcceptCase{"time step beyond single precision",
                   With([](WaveSettings& s) { s.DT = std::numeric_limits<float>::infinity(); }),
                   Refusal{"時間刻みの値が範囲を超えています", "txtDT"}}));

TEST(CheckWavePreview, RefusesAFormatLongerThanTheDeckCarries) {
  WaveSettings s = Passing();
  // 1 + 34 + 7 = 42 characters, with both parentheses in place, so the length is what gets
  // refused.
  s.formatText = "(" + std::string(34, ' ') + "8F10.2)";
  EXPECT_EQ(CheckWavePreview(s),
            (Refusal{"データフォーマットは40文字以内で入力して下さい", "txtFORMT"}));
}

TEST(CheckWavePreview, HasItsOwnCountMessage) {
  WaveSettings s = Passing();
  s.NACC = 0;
  // The outer parentheses keep the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ(CheckWavePreview(s), (Refusal{"データ数が0もしくは負の値です", "txtNACC"}));
  // Starts again from the baseline, since the count of 0 would be refused first.
  s = Passing();
  s.multiplier = 0;  // the preview does not look at the amplitude
  EXPECT_EQ(CheckWavePreview(s), std::nullopt);
  // The multiplier is still 0 here, so the refusal must name the time step.
  s.DT = 0;
  EXPECT_EQ(CheckWavePreview(s), (Refusal{"時間刻みが0もしくは負の値です", "txtDT"}));
}

}  // namespace
}  // namespace grova
