/*
 * Runs ReadMaxResults on maxima files and checks the numbers it leaves in MaxResults, the
 * ResultMx.csv it writes, and the message it gives when it refuses a file. The reading tests start
 * from one three-layer case, and the wave histories passed along supply the step shown in the
 * same-time tables. Good input is the fixture result.max or a short text written on the spot; bad
 * input is the fixture patched or cut, or a few literal lines. Folder paths end in a separator,
 * because file names are appended to them directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "run/MaxResultsFile.h"
#include "tests/run/TestFolders.h"

namespace grova {
namespace {

using testing::FileBytes;
using testing::FixtureFolder;
using testing::GoldenFolder;
using testing::TempFolder;
using testing::WriteBytes;

// Layers count from 1, so index 0 of the damping array is left alone. NLAY must equal the layer
// count in the file that is read, or ReadMaxResults refuses the file.
std::unique_ptr<AnalysisCase> ThreeLayerCase() {
  auto c = std::make_unique<AnalysisCase>();
  c->AnalysisTitle = "テスト解析";
  c->profile.NLAY = 3;
  c->profile.LayerDamping[1] = 2.5f;
  c->profile.LayerDamping[2] = 3.0f;
  c->motion.DT = 0.01f;
  return c;
}

// Steps count from 1, so values[0] lands in h[1]. The peak is kept as an absolute value together
// with its step: {0, 1, -2, 0.5} gives 2 at step 3. A history of zeros keeps the starting peak 0
// at step 1.
void SetHistory(WaveData& w, WaveKind kind, int layer, std::vector<float> values) {
  std::vector<float>& h = w.AllocateHistory(kind, layer, static_cast<std::int32_t>(values.size()));
  w.WaveMax[kind][layer] = 0;
  w.WaveMaxStep[kind][layer] = 1;
  for (std::size_t s = 0; s < values.size(); ++s) {
    h[s + 1] = values[s];
    // The strict comparison keeps the earliest step when two steps reach the same size.
    if (std::fabs(values[s]) > w.WaveMax[kind][layer]) {
      w.WaveMax[kind][layer] = std::fabs(values[s]);
      w.WaveMaxStep[kind][layer] = static_cast<std::int32_t>(s + 1);
    }
  }
}

// Histories of the golden same-time tables: the displacement peaks of layers 1 and 2 tie at 2
// cm (layer 1 at step 3 wins); the strain peak is layer 2's at step 2.
WaveData GoldenHistories() {
  // Layer 3 has a displacement history of zeros and no strain or stress history, so a search over
  // 3 layers has to cope with both.
  WaveData w;
  SetHistory(w, WaveKind::EFD, 1, {0, 1.0f, -2.0f, 0.5f});
  SetHistory(w, WaveKind::EFD, 2, {0, 2.0f, 0, 0});
  SetHistory(w, WaveKind::EFD, 3, {0, 0, 0, 0});
  SetHistory(w, WaveKind::STN, 1, {0, 0.01f, 0.02f, 0});
  SetHistory(w, WaveKind::STN, 2, {0, -0.03f, 0.01f, 0});
  SetHistory(w, WaveKind::STR1, 1, {0, 5, 8, 0});
  SetHistory(w, WaveKind::STR1, 2, {0, -30, 10, 0});
  return w;
}

TEST(ReadMaxResults, ReadsTheFixtureAndWritesTheTable) {
  TempFolder results;
  auto c = ThreeLayerCase();
  WaveData waves = GoldenHistories();
  MaxResults max;
  std::string error;
  ASSERT_TRUE(ReadMaxResults(FixtureFolder() + "result.max", *c, waves, results.path(), max, error))
      << error;
  // The comparison is byte for byte, so line ends and text encoding count as well as the numbers.
  EXPECT_EQ(FileBytes(results.path() + "ResultMx.csv"), FileBytes(GoldenFolder() + "ResultMx.csv"));

  const auto& t = max.MaxResponseTable;
  EXPECT_EQ(max.NLAY, 3);
  // Boundary 0 is the surface. Layer 2 ends at 5.0 with its middle at 3.5, which puts its top at
  // 2.0; the last layer has no middle depth and reads 0.
  EXPECT_FLOAT_EQ(max.ResBottomDepth[0], 0.0f);
  EXPECT_FLOAT_EQ(max.ResBottomDepth[2], 5.0f);
  EXPECT_FLOAT_EQ(max.ResMidDepth[2], 3.5f);
  EXPECT_FLOAT_EQ(max.ResMidDepth[3], 0.0f);
  // Damping and G keep their sign; strain, stress and the extra fields are absolute values.
  EXPECT_FLOAT_EQ(max.ResDamping[1], 3.5f);
  EXPECT_FLOAT_EQ(max.ResShearModulus[2], 7000.0f);
  EXPECT_FLOAT_EQ(t[MaxColumn::MaxStrain][1], 0.0123f);
  // Stress is expected multiplied by standard gravity: 3.2 becomes about 31.38.
  EXPECT_FLOAT_EQ(t[MaxColumn::MaxStress][1], 3.2f * 9.80665f);
  EXPECT_FLOAT_EQ(t[MaxColumn::MaxSixthValue][1], 2.0f);
  EXPECT_FLOAT_EQ(t[MaxColumn::MaxDisp][1], 1.23f);
  EXPECT_FLOAT_EQ(t[MaxColumn::InitVs][3], 400.0f);
  EXPECT_FLOAT_EQ(t[MaxColumn::InitDamping][2], 3.0f);
  EXPECT_FLOAT_EQ(t[MaxColumn::ConvDamping][3], 0.0f);
  // Velocity is the root of modulus over density, with density as unit weight over gravity: 3000 /
  // (1.8 / 9.80665) is about 16344, whose root is about 127.8.
  EXPECT_NEAR(t[MaxColumn::ConvVs][1], std::sqrt(3000.0 / (1.8 / 9.80665)), 1e-3);
}

TEST(ReadMaxResults, RelativeVelocityHeader) {
  TempFolder results;
  auto c = ThreeLayerCase();
  c->response.IVELOT = 1;
  MaxResults max;
  std::string error;
  ASSERT_TRUE(
      ReadMaxResults(FixtureFolder() + "result.max", *c, WaveData{}, results.path(), max, error));
  std::string csv = FileBytes(results.path() + "ResultMx.csv");
  // "相対速度" in code page 932.
  EXPECT_NE(csv.find("\x91\x8a\x91\xce\x91\xac\x93\x78"), std::string::npos);
}

TEST(ReadMaxResults, WithoutHistoriesTheSameTimeTablesShowStepOne) {
  TempFolder results;
  auto c = ThreeLayerCase();
  MaxResults max;
  std::string error;
  ASSERT_TRUE(
      ReadMaxResults(FixtureFolder() + "result.max", *c, WaveData{}, results.path(), max, error));
  std::string csv = FileBytes(results.path() + "ResultMx.csv");
  // Step 1 is time zero. A step of 0 would show as a negative time, which the second check rules
  // out.
  EXPECT_NE(csv.find("(Time=0.000sec)"), std::string::npos);
  EXPECT_EQ(csv.find("(Time=-"), std::string::npos);
}

TEST(SameTimeStep, UpperLayerWinsATieAndNothingAboveZeroGivesStepOne) {
  WaveData w = GoldenHistories();
  EXPECT_EQ(SameTimeStep(w, WaveKind::EFD, 3), 3);
  EXPECT_EQ(SameTimeStep(w, WaveKind::STN, 3), 2);
  EXPECT_EQ(SameTimeStep(WaveData{}, WaveKind::EFD, 3), 1);
}

// Layer 1 has unit weight 0.0, which would be a division by zero in the velocity formula, so the
// velocity has to come out as exactly 0.
TEST(ReadMaxResults, NonPositiveUnitWeightOrNegativeModulusGivesConvergedVsZero) {
  TempFolder work, results;
  WriteBytes(work.path() + "result.max",
             "2\n1 1.0 0.0 0 100\n2 0 2.0 0 300\n"
             "            1.0         1000.0\n"
             "            1.0            1.0            1.0\n"
             "            1.0            1.0            1.0\n");
  auto c = ThreeLayerCase();
  // Brought down to the 2 layers of the text above, since a differing count would fail before any
  // velocity is worked out.
  c->profile.NLAY = 2;
  MaxResults max;
  std::string error;
  ASSERT_TRUE(
      ReadMaxResults(work.path() + "result.max", *c, WaveData{}, results.path(), max, error))
      << error;
  EXPECT_EQ(max.MaxResponseTable[MaxColumn::ConvVs][1], 0.0f);
  // The short line's missing fields read 0.
  EXPECT_EQ(max.MaxResponseTable[MaxColumn::MaxStrain][1], 0.0f);
}

// The name becomes part of the test's name, so it may hold only letters, digits and underscores.
// The message is compared whole.
struct BadMaxCase {
  const char* name;
  std::string text;  // "" with `missing`: no file
  bool missing;
  std::string message;
};

class BadMaxFile : public ::testing::TestWithParam<BadMaxCase> {};

TEST_P(BadMaxFile, FailsWithItsMessageAndWritesNoTable) {
  TempFolder work, results;
  if (!GetParam().missing) WriteBytes(work.path() + "result.max", GetParam().text);
  auto c = ThreeLayerCase();
  MaxResults max;
  std::string error;
  EXPECT_FALSE(
      ReadMaxResults(work.path() + "result.max", *c, WaveData{}, results.path(), max, error));
  EXPECT_EQ(error, GetParam().message);
  // A table found here would mean that writing began before the whole input had been accepted.
  EXPECT_FALSE(std::filesystem::exists(results.path() + "ResultMx.csv"));
}

// The fixture with one text in place of the number at `from` (a solver that wrote a value it
// could not compute).
std::string FixtureWith(const std::string& from, const std::string& to) {
  std::string full = FileBytes(FixtureFolder() + "result.max");
  // Only the first match is replaced. The text must occur in the fixture, otherwise replace
  // throws; callers pad the new text to the same width so that the columns stay where they are.
  full.replace(full.find(from), from.size(), to);
  return full;
}

// The search starts one character before the end to pass over the closing line break. For "a\nb\n"
// it starts at index 2, finds the break at 1 and returns "a\n".
std::string Truncated() {
  std::string full = FileBytes(FixtureFolder() + "result.max");
  return full.substr(0, full.rfind("\n", full.size() - 2) + 1);  // the last line cut off
}

// The parameters are built while tests are registered, so the fixture must be readable by then.
// "4" alone must be reported as a wrong layer count and the line with x as a bad number, although
// both texts also end too early. 1E+39 is a valid number but lies above the largest float, about
// 3.4E+38, and so has its own message.
INSTANTIATE_TEST_SUITE_P(
    Failures,
    BadMaxFile,
    ::testing::Values(
        BadMaxCase{"missing", "", true, "解析結果ファイル「result.max」がありません"},
        BadMaxCase{"empty", "", false, "解析結果ファイル「result.max」が途中で終わっています"},
        BadMaxCase{"truncated",
                   Truncated(),
                   false,
                   "解析結果ファイル「result.max」が途中で終わっています"},
        BadMaxCase{"other_layer_count",
                   "4\n",
                   false,
                   "解析結果ファイル「result.max」の層数（4）が地盤の層数（3）と一致しません"},
        BadMaxCase{
            "not_a_number",
            "3\n1 2.0 x 0 150\n",
            false,
            "解析結果ファイル「result.max」の2行目が読み取れません：「x」は数値ではありません"},
        BadMaxCase{
            "not_a_number_strain",
            FixtureWith("        -0.0123", "            NaN"),
            false,
            "解析結果ファイル「result.max」の5行目が読み取れません：「NaN」は数値ではありません"},
        BadMaxCase{
            "infinite_acceleration",
            FixtureWith("          3.456", "            INF"),
            false,
            "解析結果ファイル「result.max」の7行目が読み取れません：「INF」は数値ではありません"},
        BadMaxCase{"beyond_single_precision",
                   FixtureWith("    2.0    1.8", "  1E+39    1.8"),
                   false,
                   "解析結果ファイル「result.max」の2行目が読み取れません：数値が大きすぎます"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace grova
