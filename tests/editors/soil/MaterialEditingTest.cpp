// The material editor's rules without a window: opening and committing the working copy,
// the checks of "Close", the copy from the previous material, the sample data and the
// strain-table cell store.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "case/NumberText.h"
#include "editors/soil/MaterialEditing.h"

namespace grova {
namespace {

// The case holds dampings in percent and the working copy holds them as fractions, so the load
// divides by 100 and the commit multiplies: 2 becomes 0.02 and then 2 again. Both the elastic
// damping DMP and the table dampings follow this rule.
TEST(DampingUnits, TwoPercentShowsAsTwoHundredthsAndCommitsBack) {
  auto kase = std::make_unique<MaterialTable>();
  kase->NMAT = 1;
  kase->DMP[1] = 2;
  auto work = LoadMaterials(*kase);
  EXPECT_EQ(ShortestNumberText(work->DMP[1]), "0.02");
  // The float nearest 0.02 is slightly below it, and a hundred times that is about 1.99999996. The
  // exact comparisons below therefore demand that the commit rounds back to 2, so repeated opening
  // and closing does not drift.
  work->DMP[1] = static_cast<float>(NumberFromText("0.02"));
  work->DampingTable[1][1] = static_cast<float>(NumberFromText("0.02"));
  CommitMaterials(*work, *kase);
  EXPECT_EQ(kase->DMP[1], 2.0f);
  EXPECT_EQ(kase->DampingTable[1][1], 2.0f);
}

// Loading writes to both sides: a count of 0 is raised to 1 and a point count of 0 to 20 in the
// case itself as well as in the working copy. Code that opens the editor must expect the case to
// change before anything is committed.
TEST(LoadMaterials, CorrectsTheCaseAndFillsOnlyTheCount) {
  auto kase = std::make_unique<MaterialTable>();
  kase->NMAT = 0;
  kase->NTAB[1] = 0;
  kase->NTAB[2] = -4;
  kase->CNAM[3] = "old";
  auto work = LoadMaterials(*kase);
  EXPECT_EQ(kase->NMAT, 1);
  EXPECT_EQ(kase->NTAB[1], 20);
  // Material 2 lies above the corrected count of 1, so its -4 stays. This does not tell what
  // happens to a negative point count within the count.
  EXPECT_EQ(kase->NTAB[2], -4);
  EXPECT_EQ(work->NMAT, 1);
  EXPECT_EQ(work->NTAB[1], 20);
  // The name "old" remains outside the working copy because material 3 is above the count; such
  // slots start out empty there.
  EXPECT_EQ(work->CNAM[3], "");
}

// The commit writes materials 1 to NMAT and, for each, the rows 1 to NTAB. Whatever lies beyond
// stays in the case, so lowering a count does not erase the data behind it.
TEST(CommitMaterials, KeepsMaterialsAboveTheCountAndRowsAboveThePoints) {
  auto kase = std::make_unique<MaterialTable>();
  kase->NMAT = 3;
  kase->CNAM[3] = "third";
  kase->NTAB[1] = 5;
  kase->StrainTable[1][6] = 0.5f;
  auto work = LoadMaterials(*kase);
  // The count falls from 3 to 2 after loading, so the commit must store the new count yet leave
  // "third" in slot 3.
  work->NMAT = 2;
  work->CNAM[1] = "first";
  work->StrainTable[1][6] = 0.9f;  // beyond NTAB: not stored
  CommitMaterials(*work, *kase);
  EXPECT_EQ(kase->NMAT, 2);
  EXPECT_EQ(kase->CNAM[1], "first");
  EXPECT_EQ(kase->CNAM[3], "third");
  EXPECT_EQ(kase->StrainTable[1][6], 0.5f);
}

TEST(SampleMaterials, PassTheChecksAndCommitDampingInPercent) {
  auto work = std::make_unique<MaterialTable>();
  // A count that differs from the sample's 4 shows that loading the samples replaces it and does
  // not just fill the slots.
  work->NMAT = 10;
  LoadSampleMaterials(*work);
  EXPECT_EQ(work->NMAT, 4);
  EXPECT_EQ(work->MaterialHeaderExtra, 2);
  EXPECT_EQ(work->CNAM[1], "Sand-1");
  EXPECT_EQ(work->CNAM[4], "Kiban");
  EXPECT_EQ(work->MTYP[4], 0);
  EXPECT_FALSE(ValidateMaterials(*work).has_value());
  auto kase = std::make_unique<MaterialTable>();
  CommitMaterials(*work, *kase);
  // These are the table dampings of "Sand-1" in percent, while the working copy holds fractions,
  // for example 0.021 for the 2.1 of point 7. The array starts at 0 and the table at point 1,
  // hence the p - 1 below.
  const float expected[20] = {2,    2, 2,  2,  2,     2,     2.1f,  2.3f,  2.9f,  4.2f,
                              5.3f, 7, 10, 13, 14.9f, 16.8f, 18.5f, 19.5f, 19.8f, 20};
  for (int p = 1; p <= 20; ++p) EXPECT_NEAR(kase->DampingTable[1][p], expected[p - 1], 1e-5);
  EXPECT_NEAR(kase->DMP[4], 1.5f, 1e-6);
}

// "KokujiSand" comes as model 1 with its 20 points in the table; model 1 is not checked.
TEST(SampleCurve, IsAnHdModelMaterial) {
  auto work = std::make_unique<MaterialTable>();
  work->NMAT = 1;
  LoadSampleCurve(*work, 1);
  EXPECT_EQ(work->MTYP[1], MatHD);
  EXPECT_EQ(work->NTAB[1], 20);
  EXPECT_EQ(work->CNAM[1], "KokujiSand");
  EXPECT_FALSE(ValidateMaterials(*work).has_value());
}

TEST(CopyPreviousMaterial, TakesEveryValueAndTheRowsOfTheCount) {
  auto work = std::make_unique<MaterialTable>();
  LoadSampleMaterials(*work);
  // The target starts with more points than its source, 25 against 20, so that row 22 is in use
  // before the copy and beyond the count after it.
  work->NTAB[3] = 25;
  work->StrainTable[3][22] = 0.7f;
  work->NTAB[2] = 20;
  work->GammaRef[2] = 3;
  CopyPreviousMaterial(*work, 3);
  EXPECT_EQ(work->CNAM[3], "Clay");
  EXPECT_EQ(work->NTAB[3], 20);
  EXPECT_EQ(work->GammaRef[3], 3);
  EXPECT_EQ(work->DampingTable[3][1], work->DampingTable[2][1]);
  EXPECT_EQ(work->StrainTable[3][22], 0.7f);  // beyond the copied count: kept
}

// ---- The checks of "Close" ------------------------------------------------------------------

struct CheckCase {
  // The name becomes the suffix of the generated test's name, so it must be unique and hold only
  // letters, digits and underscores.
  const char* name;
  std::function<void(MaterialTable&)> edit;
  std::string message;  // empty: every check passes
  // True for the two cases about the number of materials, false for problems inside a material. It
  // is compared only when a message is expected.
  bool focusCount;
};

class MaterialChecks : public ::testing::TestWithParam<CheckCase> {};

// Each case starts from the samples, which pass by themselves, so a reported problem can only come
// from the case's edit.
TEST_P(MaterialChecks, ReportTheFirstProblem) {
  const CheckCase& c = GetParam();
  auto work = std::make_unique<MaterialTable>();
  LoadSampleMaterials(*work);
  c.edit(*work);
  const auto problem = ValidateMaterials(*work);
  if (c.message.empty()) {
    // The streamed message is evaluated only if the expectation fails, which means a problem
    // exists; an empty optional is not dereferenced here.
    EXPECT_FALSE(problem.has_value()) << problem->message;
    return;
  }
  ASSERT_TRUE(problem.has_value());
  EXPECT_EQ(problem->message, c.message);
  EXPECT_EQ(problem->focusCount, c.focusCount);
}

// The cases fix the limits. A strain, a table damping or an elastic damping of 1 is refused, while
// G/G0 may be 1 and fails at 1.01. Equal neighbouring dampings pass, since "Sand-1" begins with
// six points of 2 %.
INSTANTIATE_TEST_SUITE_P(
    Messages,
    MaterialChecks,
    ::testing::Values(
        CheckCase{"Samples", [](MaterialTable&) {}, "", false},
        CheckCase{"NoMaterial",
                  [](MaterialTable& w) { w.NMAT = 0; },
                  "材料数が0もしくは負の値です",
                  true},
        CheckCase{"MoreThanHundred",
                  [](MaterialTable& w) { w.NMAT = 101; },
                  "材料数が100を超えています",
                  true},
        CheckCase{"ElasticDampingOne",
                  [](MaterialTable& w) { w.DMP[4] = 1; },
                  "弾性時の減衰定数の値が正しくありません",
                  false},
        CheckCase{"ElasticDampingZeroPasses", [](MaterialTable& w) { w.DMP[4] = 0; }, "", false},
        CheckCase{"NoPoints",
                  [](MaterialTable& w) { w.NTAB[2] = 0; },
                  "表入力のデータ数が0もしくは負の値です",
                  false},
        CheckCase{"TooManyPoints",
                  [](MaterialTable& w) { w.NTAB[2] = 101; },
                  "表入力のデータ数は100以内にして下さい",
                  false},
        CheckCase{"StrainOne",
                  [](MaterialTable& w) { w.StrainTable[1][20] = 1; },
                  "表入力のひずみ値が正しくありません",
                  false},
        CheckCase{"StrainsEqual",
                  [](MaterialTable& w) { w.StrainTable[1][3] = 2e-6f; },
                  "表中のひずみは昇順に入力して下さい",
                  false},
        CheckCase{"GRatioAboveOne",
                  [](MaterialTable& w) { w.GRatioTable[2][1] = 1.01f; },
                  "表入力のG/Goの値が正しくありません",
                  false},
        CheckCase{"GRatioRising",
                  [](MaterialTable& w) { w.GRatioTable[2][10] = 0.96f; },
                  "表中のG/Goは降順に入力して下さい",
                  false},
        CheckCase{
            "GRatioEqualPasses", [](MaterialTable& w) { w.GRatioTable[2][6] = 0.998f; }, "", false},
        CheckCase{"DampingOne",
                  [](MaterialTable& w) { w.DampingTable[3][20] = 1; },
                  "表入力の減衰定数の値が正しくありません",
                  false},
        CheckCase{"DampingFalling",
                  [](MaterialTable& w) { w.DampingTable[3][12] = 0.03f; },
                  "表中の減衰定数は昇順に入力して下さい",
                  false},
        // Within a point the strain comes first, then G/G0, then the damping.
        CheckCase{"OrderWithinAPoint",
                  [](MaterialTable& w) {
                    // A strain of 0 also breaks the ascending order after point 4, yet the range
                    // message is expected: the range is checked before the order.
                    w.StrainTable[1][5] = 0;
                    w.GRatioTable[1][5] = 0;
                  },
                  "表入力のひずみ値が正しくありません",
                  false},
        CheckCase{"StandardTypesPassAnyTable",
                  [](MaterialTable& w) {
                    // Both materials would fail as table types, one by its strain of 0 and the
                    // other by having no points. Types 17 and 18 do not use the table, so neither
                    // is reported.
                    w.MTYP[1] = 17;
                    w.MTYP[2] = 18;
                    w.StrainTable[1][3] = 0;
                    w.NTAB[2] = 0;
                  },
                  "",
                  false}),
    [](const auto& info) { return std::string(info.param.name); });

struct PointCountCase {
  const char* text;
  bool accepted;
  // A refused text gives 0 here, so callers must look at accepted before using the count.
  std::int16_t count;
  const char* message;
};

class PointCounts : public ::testing::TestWithParam<PointCountCase> {};

TEST_P(PointCounts, AreBoundedWhereTheyAreEntered) {
  const PointCountCase& c = GetParam();
  const PointCountTakeIn result = TakeInPointCount(c.text);
  EXPECT_EQ(result.accepted, c.accepted);
  EXPECT_EQ(result.count, c.count);
  EXPECT_EQ(result.message, c.message);
}

// The fraction is cut off before the range check: 12.9 gives 12, and 0.5 becomes 0 and gets the
// message for zero or negative counts. An empty text is treated like letters, not like 0.
INSTANTIATE_TEST_SUITE_P(
    Texts,
    PointCounts,
    ::testing::Values(PointCountCase{"12", true, 12, ""},
                      PointCountCase{"12.9", true, 12, ""},
                      PointCountCase{"100", true, 100, ""},
                      PointCountCase{"101", false, 0, "表入力のデータ数は100以内にして下さい"},
                      PointCountCase{"0.5", false, 0, "表入力のデータ数が0もしくは負の値です"},
                      PointCountCase{"-2", false, 0, "表入力のデータ数が0もしくは負の値です"},
                      PointCountCase{"abc", false, 0, "表入力のデータ数は数値で入力して下さい"},
                      PointCountCase{"", false, 0, "表入力のデータ数は数値で入力して下さい"}));

// Unlike the point count, this one rounds, with halves going to the even neighbour. A number too
// large for 16 bits stops at 32767 instead of wrapping, so the limit of 100 can still catch it
// later. Text that is not wholly a number gives no value.
TEST(MaterialCount, RoundsHalfToEvenAndRefusesLetters) {
  EXPECT_EQ(MaterialCountFromText("2.5"), 2);
  EXPECT_EQ(MaterialCountFromText("3.5"), 4);
  EXPECT_EQ(MaterialCountFromText("1e9"), 32767);
  EXPECT_EQ(MaterialCountFromText("abc"), std::nullopt);
  EXPECT_EQ(MaterialCountFromText("3x"), std::nullopt);
}

// An empty field counts as 0 and surrounding blanks are ignored. 1e39 is a number but exceeds the
// largest float, about 3.4e38, so it is refused like letters.
TEST(ElasticDamping, EmptyIsZeroAndLettersAreRefused) {
  EXPECT_EQ(ElasticDampingFromText(""), 0.0f);
  EXPECT_EQ(ElasticDampingFromText(" 2.5 "), 2.5f);
  EXPECT_EQ(ElasticDampingFromText("abc"), std::nullopt);
  EXPECT_EQ(ElasticDampingFromText("1e39"), std::nullopt);
}

TEST(StrainGridSize, FollowsThePointCount) {
  // The parentheses around each expected size keep the macro from splitting the braces at their
  // comma. The 13th point adds 300 twips of height; the 14th adds 273 of width and no more height.
  EXPECT_EQ(StrainGridSize(12), (GridSizeTwips{4707, 4050}));
  EXPECT_EQ(StrainGridSize(13), (GridSizeTwips{4707, 4350}));
  EXPECT_EQ(StrainGridSize(14), (GridSizeTwips{4980, 4350}));
}

// The arguments after the table are material, point, column and text, with column 1 for strain, 2
// for G/G0 and 3 for damping. The result is the text the cell shows afterwards.
TEST(StoreStrainCell, ReshowsStrainsAndKeepsOtherTexts) {
  auto work = std::make_unique<MaterialTable>();
  work->NMAT = 1;
  EXPECT_EQ(StoreStrainCell(*work, 1, 3, 1, "0.000123456"), "1.235E-04");
  EXPECT_FLOAT_EQ(work->StrainTable[1][3], 0.000123456f);
  // Storing the reshown text again replaces 0.000123456 by the rounded 0.0001235, because the
  // value is read from the text each time.
  EXPECT_EQ(StoreStrainCell(*work, 1, 3, 1, "1.235E-04"), "1.235E-04");
  EXPECT_FLOAT_EQ(work->StrainTable[1][3], 0.0001235f);
  // Unreadable text stays visible while 0 is stored. A strain of 0 is then shown as an empty cell,
  // as the last line checks.
  EXPECT_EQ(StoreStrainCell(*work, 1, 3, 1, "x"), "x");
  EXPECT_EQ(work->StrainTable[1][3], 0);
  EXPECT_EQ(StoreStrainCell(*work, 1, 3, 2, "1"), "1");
  // The typed "1" is returned unchanged; the fixed format, four decimals for G/G0 and five for
  // damping, appears only when the cell text is built anew.
  EXPECT_EQ(StrainCellText(*work, 1, 3, 2), "1.0000");
  EXPECT_EQ(StoreStrainCell(*work, 1, 3, 3, "0.02"), "0.02");
  EXPECT_EQ(StrainCellText(*work, 1, 3, 3), "0.02000");
  EXPECT_EQ(StrainCellText(*work, 1, 3, 1), "");
}

}  // namespace
}  // namespace grova
