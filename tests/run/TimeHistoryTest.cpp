/*
 * Checks the two readers of time-history files through the WaveData they fill, the files they
 * write and the error text they give. ConvertTimeHistories works from the requests of an
 * AnalysisCase, rewriting the file in the work folder and writing a merged one to the results
 * folder; ReadAllLayerHistories reads a single named file. Most inputs are built in place as a
 * title line, a header from Label and value lines, while the full conversion uses a fixture and
 * golden files. Both readers return false and set `error` on failure, so tests assert success
 * before looking at the waves.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "run/TimeHistoryFiles.h"
#include "tests/run/TestFolders.h"

namespace grova {
namespace {

using testing::FileBytes;
using testing::FixtureFolder;
using testing::GoldenFolder;
using testing::TempFolder;
using testing::WriteBytes;

// A case that requests one file, time.out. The request arrays are filled from index 1, matching
// TimeFileCount = 1. Tests adjust the returned case before converting, for example by setting the
// count to 0.
std::unique_ptr<AnalysisCase> RequestCase(int layers) {
  auto c = std::make_unique<AnalysisCase>();
  c->AnalysisTitle = "テスト解析";
  c->profile.NLAY = static_cast<std::int16_t>(layers);
  c->motion.DT = 0.01f;
  c->timeRequests.TimeFileCount = 1;
  c->timeRequests.TimeEntryCount[1] = 2;
  c->timeRequests.TimeFileName[1] = "time.out";
  return c;
}

// Builds a block's header line in fixed columns: the label padded or cut to 17 characters, 10
// blanks, the layer right-aligned in 8, 7 blanks, the step count right-aligned in 8. Layer 4 with
// 3 steps thus ends in columns 35 and 50. Both numbers must fit in 8 characters, since the padding
// is an unsigned subtraction that would wrap round.
std::string Label(const std::string& label, int layer, int steps) {
  std::string l = label;
  l.resize(17, ' ');
  std::string layerText = std::to_string(layer);
  std::string stepText = std::to_string(steps);
  return l + std::string(10, ' ') + std::string(8 - layerText.size(), ' ') + layerText +
         std::string(7, ' ') + std::string(8 - stepText.size(), ' ') + stepText;
}

TEST(ConvertTimeHistories, RewritesTheRequestAndWritesTheMergedFile) {
  TempFolder work, results;
  // The conversion rewrites time.out where it lies, so it gets a copy; run on the fixture folder
  // it would change the input of later runs.
  std::filesystem::copy_file(FixtureFolder() + "time.out", work.path() + "time.out");
  auto c = RequestCase(3);
  WaveData waves;
  std::string error;
  ASSERT_TRUE(ConvertTimeHistories(*c, work.path(), results.path(), waves, error)) << error;
  EXPECT_EQ(FileBytes(work.path() + "time.out"), FileBytes(GoldenFolder() + "time.out.rewritten"));
  EXPECT_EQ(FileBytes(results.path() + "time.out"), FileBytes(GoldenFolder() + "time.out.merged"));

  // Flags only for the requestable kinds the file held; velocity is stored but not flagged.
  EXPECT_EQ(waves.WaveAvailable[WaveKind::EFA][1], 1);
  EXPECT_EQ(waves.WaveAvailable[WaveKind::STN][2], 1);
  EXPECT_EQ(waves.WaveAvailable[WaveKind::EFV][1], 0);
  EXPECT_TRUE(waves.HasHistory(WaveKind::EFV, 1));
  // Steps count from 1 and WaveStepCount is 12 here, so this reads the last step.
  EXPECT_FLOAT_EQ(waves.Value(WaveKind::EFV, 1, 12), 1.0f);
  // Largest absolute acceleration 200 gal at step 7; strain -0.005 at step 7.
  EXPECT_FLOAT_EQ(waves.WaveMax[WaveKind::EFA][1], 200.0f);
  EXPECT_EQ(waves.WaveMaxStep[WaveKind::EFA][1], 7);
  EXPECT_FLOAT_EQ(waves.WaveMax[WaveKind::STN][2], 0.005f);
  EXPECT_EQ(waves.WaveMaxStep[WaveKind::STN][2], 7);
  // The empty field inside the block's steps reads 0.
  EXPECT_FLOAT_EQ(waves.Value(WaveKind::STN, 2, 2), 0.0f);
  EXPECT_EQ(waves.WaveTitleLine, "TIME HISTORY  テスト");
  EXPECT_EQ(waves.WaveStepCount, 12);
  // The unknown block ("Pore pressure") was passed over by its step count, stored nowhere.
  for (const WaveKind k : kAllWaveKinds) EXPECT_FALSE(waves.HasHistory(k, 2) && k != WaveKind::STN);
}

// The work folder holds no time.out either, so success also shows that with a count of 0 the named
// file is not demanded.
TEST(ConvertTimeHistories, DoesNothingWithoutARequest) {
  TempFolder work, results;
  auto c = RequestCase(3);
  c->timeRequests.TimeFileCount = 0;
  WaveData waves;
  std::string error;
  EXPECT_TRUE(ConvertTimeHistories(*c, work.path(), results.path(), waves, error));
  EXPECT_TRUE(std::filesystem::is_empty(results.path()));
}

// Velocity is a kind that is stored without being flagged, so a file holding nothing else succeeds
// but leaves nothing to merge.
TEST(ConvertTimeHistories, FileWithoutFlaggedKindsGivesAnEmptyMergedFile) {
  TempFolder work, results;
  WriteBytes(work.path() + "time.out", "t\n" + Label("Velocity    (E+F)", 1, 1) + "\n       1.0\n");
  auto c = RequestCase(3);
  WaveData waves;
  std::string error;
  ASSERT_TRUE(ConvertTimeHistories(*c, work.path(), results.path(), waves, error)) << error;
  EXPECT_EQ(FileBytes(results.path() + "time.out"), "");
}

TEST(ConvertTimeHistories, MissingRequestedFileFails) {
  TempFolder work, results;
  auto c = RequestCase(3);
  WaveData waves;
  std::string error;
  EXPECT_FALSE(ConvertTimeHistories(*c, work.path(), results.path(), waves, error));
  EXPECT_EQ(error, "解析結果ファイル「time.out」がありません");
}

// One block read from a small all-layer file: the rules of the step of maximum.
struct BlockCase {
  const char* name;
  // Each value takes a field 10 characters wide.
  std::string values;  // value lines
  int steps;
  // 100 times the file's figure: 0.03 in the file is expected as 3.0.
  float expectedMax;
  int expectedStep;
};

class HistoryBlock : public ::testing::TestWithParam<BlockCase> {};

TEST_P(HistoryBlock, LargestValueAndItsStep) {
  const BlockCase& p = GetParam();
  TempFolder work;
  WriteBytes(work.path() + "fort.tmp",
             "title\n" + Label("Displacement(E+F)", 4, p.steps) + "\n" + p.values);
  WaveData waves;
  std::string error;
  // A layer count of 0 demands no particular histories, so a file with this one block is accepted.
  // The BadHistoryFile cases with 2 layers show the demand.
  ASSERT_TRUE(ReadAllLayerHistories(work.path() + "fort.tmp", 0, waves, error)) << error;
  EXPECT_FLOAT_EQ(waves.WaveMax[WaveKind::EFD][4], p.expectedMax);
  EXPECT_EQ(waves.WaveMaxStep[WaveKind::EFD][4], p.expectedStep);
  EXPECT_EQ(waves.StepCount(WaveKind::EFD, 4), p.steps);
}

INSTANTIATE_TEST_SUITE_P(Rules,
                         HistoryBlock,
                         ::testing::Values(
                             // Two equal largest absolute values: the earlier step.
                             BlockCase{"tie", "      0.01     -0.03      0.03\n", 3, 3.0f, 2},
                             // A negative largest value is held as its absolute value.
                             BlockCase{"negative", "     -0.05      0.01\n", 2, 5.0f, 1},
                             // All zero: no value above 0, so the step stays 1.
                             BlockCase{"zeros", "       0.0       0.0       0.0\n", 3, 0.0f, 1},
                             // No steps: no value line.
                             BlockCase{"empty", "", 0, 0.0f, 1},
                             // Fields after the block's last value are not read.
                             BlockCase{
                                 "rest of line", "      0.01      0.02      9.99\n", 2, 2.0f, 2}),
                         [](const auto& info) {
                           // GoogleTest accepts only letters, digits and underscores in parameter
                           // names, so "rest of line" becomes "rest_of_line".
                           std::string n = info.param.name;
                           for (char& ch : n) {
                             if (ch == ' ') ch = '_';
                           }
                           return n;
                         });

// A value line holds 8 fields, so the unknown block's 9 steps take two lines: 80 characters, then
// "2.0". Skipping just one line would take "2.0" for the next title and lose step with the blocks.
// The title kept is "b", from the block that was read, and its 0.5 is held as 50.
TEST(ReadAllLayerHistories, SkipsUnknownBlockByItsStepCount) {
  TempFolder work;
  WriteBytes(work.path() + "fort.tmp",
             "a\n" + Label("Something else", 1, 9) + "\n" + std::string(80, '1') +
                 "\n       2.0\n" + "b\n" + Label("Acceleration(E+F)", 1, 1) + "\n       0.5\n");
  WaveData waves;
  std::string error;
  ASSERT_TRUE(ReadAllLayerHistories(work.path() + "fort.tmp", 0, waves, error)) << error;
  EXPECT_FLOAT_EQ(waves.Value(WaveKind::EFA, 1, 1), 50.0f);
  EXPECT_EQ(waves.WaveTitleLine, "b");
}

// The title line has 81 characters: 2 blanks, 75 x and 4 y. The cut at 77 drops the y's and the
// leading blanks go too, leaving 75 x. Trimming before the cut would let two y's through.
TEST(ReadAllLayerHistories, LongTitleKeepsItsFirst77Characters) {
  TempFolder work;
  std::string title = "  " + std::string(75, 'x') + "yyyy";
  WriteBytes(work.path() + "fort.tmp", title + "\n" + Label("Acceleration(E+F)", 1, 0) + "\n");
  WaveData waves;
  std::string error;
  ASSERT_TRUE(ReadAllLayerHistories(work.path() + "fort.tmp", 0, waves, error)) << error;
  EXPECT_EQ(waves.WaveTitleLine, std::string(75, 'x'));
}

struct BadFileCase {
  const char* name;
  std::string text;
  // Layers whose histories must be present; 0 asks for none, so those cases fail on the file's
  // form alone.
  int layers;
  // Compared as a whole, including the line number, which counts from 1 over the whole file.
  std::string message;
};

class BadHistoryFile : public ::testing::TestWithParam<BadFileCase> {};

TEST_P(BadHistoryFile, FailsWithItsMessage) {
  TempFolder work;
  WriteBytes(work.path() + "fort.tmp", GetParam().text);
  WaveData waves;
  std::string error;
  EXPECT_FALSE(ReadAllLayerHistories(work.path() + "fort.tmp", GetParam().layers, waves, error));
  EXPECT_EQ(error, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Failures,
    BadHistoryFile,
    ::testing::Values(
        BadFileCase{"ends_inside_block",
                    "t\n" + Label("Acceleration(E+F)", 1, 9) + "\n       1.0\n",
                    0,
                    "解析結果ファイル「fort.tmp」が途中で終わっています"},
        BadFileCase{
            "ends_after_title", "t\n", 0, "解析結果ファイル「fort.tmp」が途中で終わっています"},
        BadFileCase{
            "layer_101",
            "t\n" + Label("Acceleration(E+F)", 101, 1) + "\n       1.0\n",
            0,
            "解析結果ファイル「fort.tmp」の2行目が読み取れません：層番号が1～100ではありません"},
        BadFileCase{"steps_40001",
                    "t\n" + Label("Acceleration(E+F)", 1, 40001) + "\n",
                    0,
                    "解析結果ファイル「fort."
                    "tmp」の2行目が読み取れません：ステップ数が0～40000ではありません"},
        BadFileCase{"strain_missing",
                    "t\n" + Label("Acceleration(E+F)", 1, 0) + "\nt\n" +
                        Label("Displacement(E+F)", 1, 0) + "\nt\n" +
                        Label("Acceleration(E+F)", 2, 0) + "\nt\n" +
                        Label("Displacement(E+F)", 2, 0) + "\n",
                    2,
                    "解析結果ファイル「fort.tmp」に1層目のせん断ひずみの時刻歴がありません"},
        BadFileCase{
            "not_a_number",
            "t\n" + Label("Acceleration(E+F)", 1, 2) + "\n 1.000E+00       NaN\n",
            0,
            "解析結果ファイル「fort.tmp」の3行目が読み取れません：「NaN」は数値ではありません"},
        // The blocks are read in parallel, but the failure told is the first in the file.
        BadFileCase{"huge_value_before_a_bad_header",
                    "t\n" + Label("Acceleration(E+F)", 1, 1) + "\n   1.0E+99\nt\n" +
                        Label("Acceleration(E+F)", 101, 0) + "\n",
                    0,
                    "解析結果ファイル「fort.tmp」の3行目が読み取れません：数値が大きすぎます"},
        BadFileCase{"second_of_two_huge_values",
                    "t\n" + Label("Acceleration(E+F)", 1, 1) + "\n       1.0\nt\n" +
                        Label("Displacement(E+F)", 1, 9) + "\n       1.0\n   1.0E+99\n",
                    0,
                    "解析結果ファイル「fort.tmp」の7行目が読み取れません：数値が大きすぎます"},
        BadFileCase{"empty_file",
                    "",
                    2,
                    "解析結果ファイル「fort.tmp」に1層目の加速度(E+F)の時刻歴がありません"}),
    [](const auto& info) { return std::string(info.param.name); });

// With 2 layers demanded, an absent file is reported as absent, not as lacking layer 1 as the
// empty file is.
TEST(ReadAllLayerHistories, MissingFileFails) {
  TempFolder work;
  WaveData waves;
  std::string error;
  EXPECT_FALSE(ReadAllLayerHistories(work.path() + "fort.tmp", 2, waves, error));
  EXPECT_EQ(error, "解析結果ファイル「fort.tmp」がありません");
}

TEST(ReadAllLayerHistories, ReplacesWhatTheRequestGave) {
  TempFolder work, results;
  std::filesystem::copy_file(FixtureFolder() + "time.out", work.path() + "time.out");
  auto c = RequestCase(3);
  WaveData waves;
  std::string error;
  ASSERT_TRUE(ConvertTimeHistories(*c, work.path(), results.path(), waves, error)) << error;
  // The same `waves` goes into the second read. Its one-step block must replace the longer
  // acceleration history of layer 1 entirely, so the step count drops to 1 and no old steps remain
  // behind the new value.
  WriteBytes(work.path() + "fort.tmp", "t\n" + Label("Acceleration(E+F)", 1, 1) + "\n      0.07\n");
  ASSERT_TRUE(ReadAllLayerHistories(work.path() + "fort.tmp", 0, waves, error)) << error;
  EXPECT_EQ(waves.StepCount(WaveKind::EFA, 1), 1);
  EXPECT_FLOAT_EQ(waves.Value(WaveKind::EFA, 1, 1), 7.0f);
  EXPECT_EQ(waves.WaveAvailable[WaveKind::EFA][1], 1);  // flags stay as the request set them
}

}  // namespace
}  // namespace grova
