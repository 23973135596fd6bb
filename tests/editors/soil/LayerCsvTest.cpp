// The layer table as a file, without a window: writing, both readings, the fallback between
// them, and what a failed reading leaves (nothing); the quiet store's checks and the rounded
// thicknesses.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "case/TextFile.h"
#include "editors/soil/LayerCsv.h"
#include "editors/soil/LayerEditing.h"
#include "tests/case/TestFolder.h"

namespace grova {
namespace {

using testing_support::FileBytes;
using testing_support::TestFolder;

const std::string kHeadings = "地層番号,深度,層厚,単位体積重量,Vs,ひずみ依存曲線,初期h";
const std::string kUnits = ",(m),(m),(t/m3),(m/s),,";

// The 4 is the material count that bounds the profile's material numbers. It leaves the base
// layer, number 18, with material 4, which the last line of the golden file shows.
std::unique_ptr<LayerWorkingCopy> SampleTable() {
  auto table = std::make_unique<LayerWorkingCopy>();
  ApplySampleProfile(*table, 4);
  return table;
}

// A table whose every value is set, so a reading shows what it changed and what it kept.
std::unique_ptr<LayerWorkingCopy> FilledTable() {
  // Layers are numbered from 1, so the loop below starts there. It runs to kMaxLayers rather than
  // to the count of 5, so a reading that raises the count still lands on known values.
  auto table = std::make_unique<LayerWorkingCopy>();
  table->count = 5;
  table->waterLayer = 2;
  table->secondWaterLayer = 4;
  for (int i = 1; i <= kMaxLayers; ++i) {
    // Depths run 101, 102, 103 and so on while each thickness is 7. The two deliberately disagree,
    // so a value derived from the other column would not pass for one that was kept.
    table->depth[i] = 100.0f + i;
    table->thickness[i] = 7;
    table->unitWeight[i] = 1.5f;
    table->vs[i] = 99;
    table->material[i] = 9;
    table->damping[i] = 0.01f;
    table->g0[i] = 1234;
    table->field5[i] = 55;
    table->field7[i] = 0.07f;
    table->extra[i] = 77;
  }
  return table;
}

// Checks the writer twice: the file as bytes, so that encoding and line ends count too, and
// LayerCsvLines as text, so that a difference shows which line is wrong.
TEST(LayerCsv, SampleProfileIsTheGoldenFileByteForByte) {
  // Golden: tests/editors/soil/golden/sample_layers.csv (see the README beside it).
  TestFolder folder;
  std::string error;
  // ASSERT rather than EXPECT, because without a written file the comparison below has nothing to
  // compare.
  ASSERT_TRUE(WriteLayerCsvFile(folder.File("layers.csv"), *SampleTable(), error)) << error;
  const std::string golden =
      FileBytes(GROVA_SOURCE_DIR "/tests/editors/soil/golden/sample_layers.csv");
  EXPECT_EQ(FileBytes(folder.File("layers.csv")), golden);
  const std::vector<std::string> lines = LayerCsvLines(*SampleTable());
  // Three lines come before the layers (the counts, the headings, the units), then one line for
  // each of the 18 layers. The size is asserted first because lines[20] is indexed below.
  ASSERT_EQ(lines.size(), 21u);
  EXPECT_EQ(lines[0], "18,3");
  EXPECT_EQ(lines[3], " 1 ,1.000,1.000,1.65,120.0, 1 ,0.0625");
  // The base row differs from the others: dashes for depth and thickness, blanks instead of a
  // comma between unit weight and Vs, and a damping without its leading zero. The reader has to
  // accept all three.
  EXPECT_EQ(lines[20], " 18 ,-,-, 2.1  480 , 4 , .0156 ");
}

// Writes one table and reads it into another that starts with other values, so each expected
// number below must have travelled through the text.
TEST(LayerCsv, RoundTripRoundsTheLayersAboveTheBaseToTheirColumns) {
  auto written = FilledTable();
  written->count = 3;
  written->waterLayer = 1;
  // Has more decimals than its column keeps: 1.23456 is written as 1.235. The other values of
  // layer 1 are chosen in the same way, for instance 123.456 becomes 123.5 and 0.012345 becomes
  // 0.0123.
  written->depth[1] = 1.23456f;
  written->thickness[1] = 1.23456f;
  written->unitWeight[1] = 1.666f;
  written->vs[1] = 123.456f;
  written->material[1] = 2;
  written->damping[1] = 0.012345f;
  written->depth[2] = 3.0004f;
  written->thickness[2] = 1.7654f;
  written->unitWeight[2] = 1.8f;
  written->vs[2] = 150;
  written->material[2] = 1;
  written->damping[2] = 0.05f;
  // Layer 3 is the base because the count is 3. Its depth and thickness stay at FilledTable's 103
  // and 7, which the writer replaces with dashes.
  written->unitWeight[3] = 2.123456f;
  written->vs[3] = 456.7891f;
  written->material[3] = 3;
  written->damping[3] = 0.0123456f;

  // The target is filled as well, so a cell that the reader skipped would show its old value, for
  // example 103 for the base depth where 0 is expected.
  auto read = FilledTable();
  LayerFileError error;
  ASSERT_TRUE(ParseLayerCsv(LayerCsvLines(*written), "layers.csv", *read, error)) << error.message;
  EXPECT_EQ(read->count, 3);
  EXPECT_EQ(read->waterLayer, 1);
  // Depths and thicknesses to 0.001, unit weights to 0.01, Vs to 0.1, dampings to 0.0001.
  EXPECT_FLOAT_EQ(read->depth[1], 1.235f);
  EXPECT_FLOAT_EQ(read->thickness[1], 1.235f);
  EXPECT_FLOAT_EQ(read->unitWeight[1], 1.67f);
  EXPECT_FLOAT_EQ(read->vs[1], 123.5f);
  EXPECT_EQ(read->material[1], 2);
  EXPECT_FLOAT_EQ(read->damping[1], 0.0123f);
  EXPECT_FLOAT_EQ(read->depth[2], 3.0f);
  EXPECT_FLOAT_EQ(read->thickness[2], 1.765f);
  EXPECT_FLOAT_EQ(read->damping[2], 0.05f);
  // The base layer: its "-" cells read 0, the rest at 7 digits.
  EXPECT_FLOAT_EQ(read->depth[3], 0);
  EXPECT_FLOAT_EQ(read->thickness[3], 0);
  EXPECT_FLOAT_EQ(read->unitWeight[3], 2.123456f);
  EXPECT_FLOAT_EQ(read->vs[3], 456.7891f);
  EXPECT_EQ(read->material[3], 3);
  EXPECT_FLOAT_EQ(read->damping[3], 0.0123456f);
  // What the file does not hold is kept.
  for (int i = 1; i <= 3; ++i) {
    EXPECT_FLOAT_EQ(read->g0[i], 1234);
    EXPECT_FLOAT_EQ(read->field5[i], 55);
    EXPECT_FLOAT_EQ(read->field7[i], 0.07f);
    EXPECT_FLOAT_EQ(read->extra[i], 77);
  }
  EXPECT_EQ(read->secondWaterLayer, 4);
}

// One damping column in a three-layer file. Both vectors need three entries, as the test indexes
// them without a check.
struct DampingColumn {
  const char* name;
  std::vector<std::string> cells;  // the damping cells of layers 1, 2 and the base layer
  std::vector<float> expected;     // as fractions
};

class LayerCsvDampings : public testing::TestWithParam<DampingColumn> {};

// The largest value of the column settles its unit. With 6.25, 5.77 and 1.56 the largest is above
// 1, so the values are divided by 100 and layer 1 gets 0.0625. With 0.0625 as the largest, the
// values are taken as they are.
TEST_P(LayerCsvDampings, AColumnAboveOneIsInPercent) {
  const DampingColumn& p = GetParam();
  // Three layers with the water layer at 1. The last row is in the written base form, with blanks
  // between 2.1 and 480, so its damping is the sixth cell there and the seventh in the rows above.
  const std::vector<std::string> lines = {"3,1",
                                          kHeadings,
                                          kUnits,
                                          " 1 ,1.000,1.000,1.65,120.0, 1 ," + p.cells[0],
                                          " 2 ,2.000,1.000,1.65,120.0, 1 ," + p.cells[1],
                                          " 3 ,-,-, 2.1  480 , 2 ," + p.cells[2]};
  auto table = FilledTable();
  LayerFileError error;
  ASSERT_TRUE(ParseLayerCsv(lines, "layers.csv", *table, error)) << error.message;
  // The table counts layers from 1 and the expected values from 0, hence the i - 1.
  for (int i = 1; i <= 3; ++i) EXPECT_FLOAT_EQ(table->damping[i], p.expected[i - 1]) << i;
}

// The middle case fixes the boundary: a column of 1, 0.5 and 0 stays as it is, so the limit itself
// still means fractions. Were it taken as percent, layer 1 would get 0.01.
INSTANTIATE_TEST_SUITE_P(
    Table,
    LayerCsvDampings,
    testing::Values(DampingColumn{"Percent", {"6.25", "5.77", "1.56"}, {0.0625f, 0.0577f, 0.0156f}},
                    // The largest value exactly 1: fractions.
                    DampingColumn{"LargestExactlyOneIsFractions", {"1", "0.5", "0"}, {1, 0.5f, 0}},
                    DampingColumn{
                        "Fractions", {"0.0625", "0.0577", ".0156"}, {0.0625f, 0.0577f, 0.0156f}}),
    [](const testing::TestParamInfo<DampingColumn>& info) { return info.param.name; });

// The two lines of a three-layer file that may vary in form. The values in them must stay the same
// across the cases, since the test expects one set of results for all.
struct LayerCsvForm {
  const char* name;
  std::string firstLine;
  std::string baseLine;
};

class LayerCsvForms : public testing::TestWithParam<LayerCsvForm> {};

TEST_P(LayerCsvForms, ReadTheSameAsTheWrittenForm) {
  // Line 1 padded by a spreadsheet, and the base line with and without the comma between its
  // unit weight and Vs, read as the file the program writes.
  const std::vector<std::string> lines = {GetParam().firstLine,
                                          kHeadings,
                                          kUnits,
                                          " 1 ,1.000,1.000,1.65,120.0, 1 ,0.0625",
                                          " 2 ,3.100,2.100,1.75,130.0, 2 ,0.0577",
                                          GetParam().baseLine};
  // The filled table starts with a count of 5 and a base Vs of 99, so the 3 and the 480 below show
  // that the varied lines were really read.
  auto table = FilledTable();
  LayerFileError error;
  ASSERT_TRUE(ParseLayerCsv(lines, "layers.csv", *table, error)) << error.message;
  EXPECT_EQ(table->count, 3);
  EXPECT_EQ(table->waterLayer, 2);
  EXPECT_FLOAT_EQ(table->depth[2], 3.1f);
  EXPECT_FLOAT_EQ(table->vs[2], 130);
  // The base line carries 2.1 and 480 either as one cell split by blanks or as two cells. If the
  // split went wrong, the material and the damping after it would shift as well.
  EXPECT_FLOAT_EQ(table->unitWeight[3], 2.1f);
  EXPECT_FLOAT_EQ(table->vs[3], 480);
  EXPECT_EQ(table->material[3], 4);
  EXPECT_FLOAT_EQ(table->damping[3], 0.0156f);
}

// The cases vary one line at a time and then both together. Empty cells after the two counts are
// ignored, whether there is one comma or several.
INSTANTIATE_TEST_SUITE_P(
    Table,
    LayerCsvForms,
    testing::Values(LayerCsvForm{"AsWritten", "3,2", " 3 ,-,-, 2.1  480 , 4 , .0156 "},
                    LayerCsvForm{"PaddedFirstLine", "3,2,,,,,", " 3 ,-,-, 2.1  480 , 4 , .0156 "},
                    LayerCsvForm{"OneTrailingComma", "3,2,", " 3 ,-,-, 2.1  480 , 4 , .0156 "},
                    LayerCsvForm{"BaseLineWithComma", "3,2", " 3 ,-,-,2.1,480,4,0.0156"},
                    LayerCsvForm{"PaddedAndWithComma", "3,2,,,,,", "3,-,-,2.1,480,4,0.0156"}),
    [](const testing::TestParamInfo<LayerCsvForm>& info) { return info.param.name; });

// A 24-column row: cell 1 a text, then 23 numbers; cells 2, 3, 5, 6, 8 and 9 carry values.
std::string Row24(int layer, float depth, float thickness, float unitWeight, float vs) {
  // The first cell is text on purpose ("No1", "No2"), so the reader must pass over it without
  // asking for a number.
  std::string row = "No" + std::to_string(layer);
  for (int cell = 2; cell <= 24; ++cell) {
    // Cells whose content should go nowhere get 1000 plus their position, such as 1004 in cell 4.
    // If the reader took a value from the wrong column, the number would name the cell it came
    // from.
    float v = 1000 + cell;
    if (cell == 2) v = depth;
    if (cell == 3) v = thickness;
    if (cell == 5) v = unitWeight;
    // Cell 6 ends up in the extra value and cell 9 in g0. Both scale with the layer number, so
    // rows that were mixed up would be noticed.
    if (cell == 6) v = 0.5f * layer;
    if (cell == 8) v = vs;
    if (cell == 9) v = 10.0f * layer;
    row += "," + std::to_string(v);
  }
  return row;
}

// The argument counts the layers above the base, but the base has a row too, hence above + 1 rows.
// With 17 this gives 18 rows and, with the three leading lines, 21 lines. The caller must pass a
// first line that agrees with it.
std::vector<std::string> Profile24(int above, const std::string& firstLine) {
  std::vector<std::string> lines = {firstLine, "heading 1", "heading 2"};
  for (int i = 1; i <= above + 1; ++i) {
    lines.push_back(Row24(i, i * 1.5f, 1.5f, 1.7f, 100.0f + i));
  }
  return lines;
}

TEST(LayerProfile24, SeventeenLayersAboveTheBaseGiveEighteenLayers) {
  // The second text is the first one padded with empty cells, which must make no difference. Each
  // round starts from a freshly filled table.
  for (const std::string first : {"17,3", "17,3,,,,,,,,,,,,,,,,,,,,,,"}) {
    auto table = FilledTable();
    LayerFileError error;
    ASSERT_TRUE(ParseLayerProfile24(Profile24(17, first), "profile.csv", *table, error))
        << error.message;
    EXPECT_EQ(table->count, 18) << first;
    EXPECT_EQ(table->waterLayer, 3);
    for (int i = 1; i <= 18; ++i) {
      // Here the base row has a real depth, so layer 18 reads 18 * 1.5 = 27, not the 0 that a dash
      // gives in the layer table.
      EXPECT_FLOAT_EQ(table->depth[i], i * 1.5f) << i;
      EXPECT_FLOAT_EQ(table->thickness[i], 1.5f);
      EXPECT_FLOAT_EQ(table->unitWeight[i], 1.7f);
      EXPECT_FLOAT_EQ(table->extra[i], 0.5f * i);
      EXPECT_FLOAT_EQ(table->vs[i], 100.0f + i);
      EXPECT_FLOAT_EQ(table->g0[i], 10.0f * i);
      // Materials and dampings are no cells of this form.
      EXPECT_EQ(table->material[i], 9);
      EXPECT_FLOAT_EQ(table->damping[i], 0.01f);
    }
  }
}

TEST(LayerProfile24, ALayerTableIsNoProfileAndIsReadAsTheTableInstead) {
  const std::vector<std::string> lines = LayerCsvLines(*SampleTable());
  auto table = FilledTable();
  // A full copy, so that the comparison covers the whole table and not just a few picked fields.
  const auto before = std::make_unique<LayerWorkingCopy>(*table);
  LayerFileError error;
  EXPECT_FALSE(ParseLayerProfile24(lines, "layers.csv", *table, error));
  // Its misaligned cells (G0 and the extra value among them) reach nothing.
  EXPECT_TRUE(*table == *before);
  EXPECT_NE(error.message.find("layers.csv"), std::string::npos) << error.message;
  // The same lines, table and error object go on to the other reader. This works because the
  // failed first reading left the table as it was.
  ASSERT_TRUE(ParseLayerCsv(lines, "layers.csv", *table, error)) << error.message;
  EXPECT_EQ(table->count, 18);
  EXPECT_FLOAT_EQ(table->g0[1], 1234);
  EXPECT_FLOAT_EQ(table->extra[1], 77);
}

// A file that must be refused. The line counts from 1, and the problem is just the part of the
// message in brackets; the test builds the rest around it.
struct BadLayerFile {
  const char* name;
  bool profile24;  // which reader
  std::vector<std::string> lines;
  int line;  // where it fails
  std::string problem;
};

class BadLayerFiles : public testing::TestWithParam<BadLayerFile> {};

// Both readers share the message form and the rule that a failure changes nothing, even when
// earlier lines were good, as in the case that ends after its first layer.
TEST_P(BadLayerFiles, FailNamingTheLineAndLeaveTheTableUntouched) {
  const BadLayerFile& p = GetParam();
  auto table = FilledTable();
  const auto before = std::make_unique<LayerWorkingCopy>(*table);
  LayerFileError error;
  const bool ok = p.profile24 ? ParseLayerProfile24(p.lines, "bad.csv", *table, error)
                              : ParseLayerCsv(p.lines, "bad.csv", *table, error);
  EXPECT_FALSE(ok);
  EXPECT_TRUE(*table == *before);
  EXPECT_EQ(error.line, p.line);
  EXPECT_EQ(
      error.message,
      "「bad.csv」の" + std::to_string(p.line) + "行目を読み込めませんでした（" + p.problem + "）");
}

INSTANTIATE_TEST_SUITE_P(
    Table,
    BadLayerFiles,
    testing::Values(
        BadLayerFile{
            "CountZero", false, {"0,1", kHeadings, kUnits}, 1, "層数 0 が1～100の範囲外です"},
        BadLayerFile{"CountNegative",
                     false,
                     {"-2,1", kHeadings, kUnits, " 1 ,1,1,1,1,1,1"},
                     1,
                     "層数 -2 が1～100の範囲外です"},
        BadLayerFile{"CountAbove100",
                     false,
                     {"101,1", kHeadings, kUnits, " 1 ,1,1,1,1,1,1"},
                     1,
                     "層数 101 が1～100の範囲外です"},
        BadLayerFile{"EndsInsideTheRows",
                     false,
                     {"3,1", kHeadings, kUnits, " 1 ,1.000,1.000,1.65,120.0, 1 ,0.0625"},
                     5,
                     "ファイルが途中で終わっています：地層番号がありません"},
        BadLayerFile{"MaterialBeyond16Bits",
                     false,
                     {"2,1", kHeadings, kUnits, " 1 ,1,1,1,1,40000,1", " 2 ,-,-,2,2,1,1"},
                     4,
                     "ひずみ依存曲線の番号の値が範囲を超えています"},
        BadLayerFile{"ValueBeyondSingle",
                     false,
                     {"2,1", kHeadings, kUnits, " 1 ,1e39,1,1,1,1,1", " 2 ,-,-,2,2,1,1"},
                     4,
                     "深度の値が範囲を超えています"},
        BadLayerFile{"ProfileOf100AboveTheBase",
                     true,
                     {"100,1", "h", "h"},
                     1,
                     "基盤より上の層数 100 が0～99の範囲外です"},
        BadLayerFile{
            "ProfileEndsEarly",
            true,
            {"1,1", "h", "h", "a,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23"},
            5,
            "ファイルが途中で終わっています：1列目がありません"}),
    [](const testing::TestParamInfo<BadLayerFile>& info) { return info.param.name; });

TEST(LayerCsv, AMissingFileIsReportedAndAFailedWriteLeavesNoFile) {
  TestFolder folder;
  auto table = FilledTable();
  LayerFileError error;
  EXPECT_FALSE(ReadLayerCsvFile(folder.File("none.csv"), *table, error));
  EXPECT_EQ(error.line, 0);
  EXPECT_NE(error.message.find("none.csv"), std::string::npos) << error.message;

  std::string message;
  // The folder in this path does not exist, and the writer reports that instead of creating it.
  const std::string inMissingFolder = folder.File("missing/layers.csv");
  EXPECT_FALSE(WriteLayerCsvFile(inMissingFolder, *SampleTable(), message));
  EXPECT_NE(message.find("layers.csv"), std::string::npos) << message;
  EXPECT_FALSE(std::filesystem::exists(inMissingFolder));
}

// One change to the sample table and the message it must lead to. The setup is a plain function
// pointer, so the lambdas in the cases cannot capture anything.
struct QuietCheck {
  const char* name;
  void (*setup)(LayerWorkingCopy&);
  std::int16_t iter0;
  std::string message;  // empty: passes
};

class ValidateLayersQuietTest : public testing::TestWithParam<QuietCheck> {};

TEST_P(ValidateLayersQuietTest, ShowsTheFirstFailureInOrder) {
  auto table = SampleTable();
  GetParam().setup(*table);
  MaterialTable materials;
  // The same material count the sample table was made with, so its material numbers all lie within
  // this table.
  materials.NMAT = 4;
  const LayerCheck check = ValidateLayersQuiet(*table, materials, GetParam().iter0);
  if (GetParam().message.empty()) {
    EXPECT_EQ(check.outcome, LayerCheck::Outcome::Pass) << check.message;
    return;
  }
  EXPECT_EQ(check.outcome, LayerCheck::Outcome::Refuse);
  EXPECT_EQ(check.message, GetParam().message);
}

// Pins where the quiet check is milder than ValidateLayers: a single layer passes, and so does a
// damping of 0 with iter0 at 0, even in the base layer. A damping of 1 is refused with iter0 at 20
// as well as at 0.
INSTANTIATE_TEST_SUITE_P(
    Table,
    ValidateLayersQuietTest,
    testing::Values(QuietCheck{"SampleProfilePasses", [](LayerWorkingCopy&) {}, 20, ""},
                    QuietCheck{"OneLayerPasses", [](LayerWorkingCopy& t) { t.count = 1; }, 20, ""},
                    QuietCheck{"CountZero",
                               [](LayerWorkingCopy& t) { t.count = 0; },
                               20,
                               "層数を設定して下さい"},
                    QuietCheck{"ThicknessBeforeUnitWeight",
                               [](LayerWorkingCopy& t) {
                                 // Two faults in one layer, of which just the first may be
                                 // reported. This case and the next two together give the order
                                 // thickness, unit weight, Vs, damping.
                                 t.thickness[4] = 0;
                                 t.unitWeight[4] = 0;
                               },
                               20,
                               "4層目の層厚を設定して下さい"},
                    QuietCheck{"UnitWeightBeforeVs",
                               [](LayerWorkingCopy& t) {
                                 t.unitWeight[5] = 0;
                                 t.vs[5] = 0;
                               },
                               20,
                               "5層目の単位体積重量を設定して下さい"},
                    QuietCheck{"VsBeforeDamping",
                               [](LayerWorkingCopy& t) {
                                 t.vs[6] = 0;
                                 t.damping[6] = 1;
                               },
                               20,
                               "6層目のVsを設定して下さい"},
                    QuietCheck{"G0StandsForVs",
                               [](LayerWorkingCopy& t) {
                                 t.vs[6] = 0;
                                 // A G0 above zero makes up for the missing Vs, so this layer
                                 // passes.
                                 t.g0[6] = 7344;
                               },
                               20,
                               ""},
                    QuietCheck{"DampingOfOneInEquivalentLinear",
                               [](LayerWorkingCopy& t) { t.damping[7] = 1; },
                               20,
                               "7層目の初期減衰定数は1以下の実数にして下さい"},
                    QuietCheck{"DampingOfOneInLinear",
                               [](LayerWorkingCopy& t) { t.damping[18] = 1; },
                               0,
                               "18層目の初期減衰定数は1以下の実数にして下さい"},
                    QuietCheck{"NoPositiveDampingNeeded",
                               [](LayerWorkingCopy& t) {
                                 t.damping[3] = 0;
                                 t.damping[18] = 0;
                               },
                               0,
                               ""}),
    [](const testing::TestParamInfo<QuietCheck>& info) { return info.param.name; });

// The depths are rounded before they are subtracted, and the example tells the two orders apart:
// 2.5001 - 1.0000 = 1.5001, while the raw difference 1.50002 would round to 1.5000.
TEST(RoundThicknessesFromDepths, ThicknessesAreDifferencesOfDepthsRoundedToATenthOfAMillimetre) {
  LayerWorkingCopy table;
  table.count = 3;
  table.depth[1] = 1.00004f;  // rounds to 1.0000
  table.depth[2] = 2.50006f;  // rounds to 2.5001
  table.depth[3] = 0;         // the base layer has no depth
  // A value that no expected result has, so a thickness left alone would be noticed.
  table.thickness[1] = table.thickness[2] = table.thickness[3] = 9;
  RoundThicknessesFromDepths(table);
  EXPECT_FLOAT_EQ(table.thickness[1], 1.0f);
  EXPECT_FLOAT_EQ(table.thickness[2], 1.5001f);
  // The base layer's thickness is rewritten too.
  EXPECT_FLOAT_EQ(table.thickness[3], -2.5001f);
}

}  // namespace
}  // namespace grova
