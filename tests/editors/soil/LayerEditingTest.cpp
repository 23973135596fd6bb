// The soil-layer editor's rules without a window: storing a cell, the layer-count take-in,
// the accept's checks, the sample profile, loading and committing the working copy.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "case/SampleData.h"
#include "editors/soil/LayerEditing.h"

namespace grova {
namespace {

// Eighteen layers with the base at number 18. The default of 4 materials matches the NMAT that the
// accept's checks below use.
std::unique_ptr<LayerWorkingCopy> SampleCopy(std::int16_t materialCount = 4) {
  auto copy = std::make_unique<LayerWorkingCopy>();
  ApplySampleProfile(*copy, materialCount);
  return copy;
}

// Looks up what the editor was told to show in a cell. Rows are layer numbers and columns count
// from 1 for the depth. A cell that is not in the list yields a marker no real text equals, so a
// test can also assert that a cell was left alone.
std::string TextOf(const std::vector<LayerCellText>& cells, int row, int col) {
  for (const auto& cell : cells) {
    if (cell.row == row && cell.col == col) return cell.text;
  }
  return "(untouched)";
}

// A new depth moves one boundary: the layer above it grows and the one below shrinks, while deeper
// boundaries stay. Layer 3 becomes 5.5 - 2.0 = 3.5 thick.
TEST(StoreLayerCell, DepthChangesOwnAndNextThicknessOnly) {
  // Sample profile: depths 2.0 (layer 2), 3.1 (layer 3), 4.2 (layer 4).
  auto copy = SampleCopy();
  const auto cells = StoreLayerCell(*copy, 3, kLayerColDepth, "5.5", true);
  EXPECT_FLOAT_EQ(copy->depth[3], 5.5f);
  EXPECT_FLOAT_EQ(copy->thickness[3], 3.5f);
  // The boundary now lies below the bottom of layer 4, so its thickness turns negative. Storing
  // accepts that; it is the accept's check that refuses a thickness of zero or less.
  EXPECT_FLOAT_EQ(copy->thickness[4], 4.2f - 5.5f);
  EXPECT_FLOAT_EQ(copy->depth[4], 4.2f);
  EXPECT_EQ(TextOf(cells, 3, 1), "5.500");
  EXPECT_EQ(TextOf(cells, 3, 2), "3.500");
  EXPECT_EQ(TextOf(cells, 4, 2), "-1.300");
  EXPECT_EQ(TextOf(cells, 4, 1), "(untouched)");
  // The size shows that no further cell was rewritten, which the single look-ups above could miss.
  EXPECT_EQ(cells.size(), 3u);
}

// A new thickness pushes down every boundary from that layer to the one above the base. Layer 1
// grows from 1.0 to 2.0, so the depths of layers 1 to 17 all increase by 1.0.
TEST(StoreLayerCell, ThicknessMovesDepthsDownToTheLayerAboveTheBase) {
  auto copy = SampleCopy();
  // The base gets values of its own first, so the checks at the end can tell an untouched base
  // from one that was recalculated.
  copy->depth[18] = 30;
  copy->thickness[18] = 9;
  const auto& sample = SampleProfile();
  const auto cells = StoreLayerCell(*copy, 1, kLayerColThickness, "2.0", true);
  for (int i = 1; i <= 17; ++i) {
    SCOPED_TRACE(i);
    // The sample list counts from 0, so layer i is entry i - 1. The tolerance absorbs float
    // rounding in the shifted depths.
    EXPECT_NEAR(copy->depth[i], sample[static_cast<std::size_t>(i - 1)].bottomDepth + 1.0f, 1e-5);
    EXPECT_NE(TextOf(cells, i, 1), "(untouched)");
  }
  EXPECT_EQ(TextOf(cells, 17, 1), "22.000");
  EXPECT_FLOAT_EQ(copy->depth[18], 30);
  EXPECT_FLOAT_EQ(copy->thickness[18], 9);
  EXPECT_EQ(TextOf(cells, 18, 1), "(untouched)");
}

// The base has no bottom, so its thickness is kept in the table but shown as a dash, and it moves
// no depth. The one returned cell is the dash that replaces the typed 7.
TEST(StoreLayerCell, BaseRowThicknessIsStoredAndShownAsDash) {
  auto copy = SampleCopy();
  const float depth17 = copy->depth[17];
  const auto cells = StoreLayerCell(*copy, 18, kLayerColThickness, "7", true);
  EXPECT_FLOAT_EQ(copy->thickness[18], 7);
  EXPECT_EQ(TextOf(cells, 18, 2), "-");
  EXPECT_FLOAT_EQ(copy->depth[17], depth17);
  EXPECT_EQ(cells.size(), 1u);
}

// One text typed into layer 2 and what its cell shows afterwards. The flag matters for column 5,
// which holds the material number when it is true and the damping when it is false.
struct ColumnCase {
  int col;
  bool equivalentLinear;
  const char* typed;
  const char* shown;  // "(untouched)": the cell keeps the typed text
};

class StoreLayerColumns : public ::testing::TestWithParam<ColumnCase> {};

TEST_P(StoreLayerColumns, FormatsTheStoredValue) {
  const ColumnCase& c = GetParam();
  auto copy = SampleCopy();
  const auto cells = StoreLayerCell(*copy, 2, c.col, c.typed, c.equivalentLinear);
  EXPECT_EQ(TextOf(cells, 2, c.col), c.shown);
}

// Each column has its own number of decimals: two for the unit weight, none for Vs, four for the
// damping. A material number returns no new text, so the typed one stays. Letters in the Vs column
// are not refused but shown as 0.
INSTANTIATE_TEST_SUITE_P(Columns,
                         StoreLayerColumns,
                         ::testing::Values(ColumnCase{3, true, "1.666", "1.67"},
                                           ColumnCase{4, true, "135.4", "135"},
                                           ColumnCase{5, true, "3", "(untouched)"},
                                           ColumnCase{5, false, "0.05", "0.0500"},
                                           ColumnCase{4, true, "abc", "0"}));

// A tie goes to the even neighbour, so 2.5 gives 2 where rounding up would give 3. A number too
// large for 16 bits is held at 32767 instead of wrapping round to some other material.
TEST(StoreLayerCell, MaterialIsRoundedHalfToEven) {
  auto copy = SampleCopy();
  StoreLayerCell(*copy, 2, kLayerColMaterial, "2.5", true);
  EXPECT_EQ(copy->material[2], 2);
  StoreLayerCell(*copy, 2, kLayerColMaterial, "99999", true);
  EXPECT_EQ(copy->material[2], 32767);
}

// A typed layer count, the count in force and the result. For a refusal the expected count is the
// current one, so a caller can use the result's count either way.
struct CountCase {
  const char* text;
  std::int16_t current;
  LayerCountTakeIn::Outcome outcome;
  std::int16_t count;
  const char* message;
};

class LayerCountCases : public ::testing::TestWithParam<CountCase> {};

TEST_P(LayerCountCases, TakesInOrRefuses) {
  const CountCase& c = GetParam();
  const LayerCountTakeIn result = TakeInLayerCount(c.text, c.current);
  EXPECT_EQ(result.outcome, c.outcome);
  EXPECT_EQ(result.count, c.count);
  EXPECT_EQ(result.message, c.message);
}

using O = LayerCountTakeIn::Outcome;
INSTANTIATE_TEST_SUITE_P(
    Texts,
    LayerCountCases,
    ::testing::Values(CountCase{"150", 3, O::Refused, 3, "層数は100以内にして下さい"},
                      CountCase{"0", 3, O::Refused, 3, "層数は0もしくは負の値です"},
                      CountCase{"-3", 3, O::Refused, 3, "層数は0もしくは負の値です"},
                      CountCase{"0.3", 3, O::Refused, 3, "層数は0もしくは負の値です"},
                      CountCase{"5.5", 3, O::Changed, 6, ""},
                      CountCase{"4.5", 3, O::Changed, 4, ""},
                      CountCase{"5.7", 5, O::Unchanged, 5, ""},
                      CountCase{"5a", 3, O::Refused, 3, "層数は数値で入力して下さい"},
                      CountCase{"abc", 3, O::Refused, 3, "層数は数値で入力して下さい"},
                      CountCase{"", 3, O::Refused, 3, "層数は数値で入力して下さい"},
                      CountCase{" 1 2 ", 3, O::Changed, 12, ""},
                      CountCase{"100", 3, O::Changed, 100, ""}));

// The flags follow the water layer: 1 from that layer down to the base, 0 above it. Layer number 0
// means no water table, so all flags are 0.
TEST(WaterLayer, ColoursFromTheWaterLayerDown) {
  auto copy = SampleCopy();
  // The sample profile starts with water layer 3, so 0 is a change and the call returns true.
  EXPECT_TRUE(TakeInWaterLayer("0", *copy));
  for (int i = 1; i <= 18; ++i) EXPECT_EQ(copy->belowWater[i], 0);
  EXPECT_TRUE(TakeInWaterLayer("3", *copy));
  EXPECT_EQ(copy->waterLayer, 3);
  EXPECT_EQ(copy->belowWater[2], 0);
  for (int i = 3; i <= 18; ++i) EXPECT_EQ(copy->belowWater[i], 1);
  // The fraction is cut off, not rounded: 3.9 is layer 3, which is already in force, so nothing
  // changes and the call returns false.
  EXPECT_FALSE(TakeInWaterLayer("3.9", *copy));
}

// Material numbers above the given count are lowered to it. With 2 materials the deepest layers
// end at 2, while layer 1 keeps its 1.
TEST(SampleProfile, BoundsMaterialsByTheMaterialCount) {
  auto copy = SampleCopy(2);
  EXPECT_EQ(copy->count, 18);
  EXPECT_EQ(copy->waterLayer, 3);
  for (int i = 14; i <= 18; ++i) EXPECT_EQ(copy->material[i], 2);
  EXPECT_EQ(copy->material[1], 1);
  EXPECT_FLOAT_EQ(copy->damping[1], 0.0625f);
}

// The five texts of a row in column order. The last one is the material number or the damping,
// depending on the flag. The base row has dashes for depth and thickness whatever the table holds
// there.
TEST(LayerRows, FillTextsOfAnOrdinaryAndTheBaseRow) {
  auto copy = SampleCopy();
  EXPECT_EQ(LayerRowTexts(*copy, 3, true),
            (std::vector<std::string>{"3.100", "1.100", "1.75", "130", "1"}));
  EXPECT_EQ(LayerRowTexts(*copy, 1, false),
            (std::vector<std::string>{"1.000", "1.000", "1.65", "120", "0.0625"}));
  EXPECT_EQ(LayerRowTexts(*copy, 18, true),
            (std::vector<std::string>{"-", "-", "2.10", "480", "4"}));
}

// The height is 300 for each layer plus 600, so 2 layers give 1200 and 10 give 3600. From 11
// layers on the test expects no further growth in height, but 250 more in width.
TEST(LayerGridSize, FollowsTheCount) {
  EXPECT_EQ(LayerGridSize(2), (LayerGridSizeTwips{8170, 1200}));
  EXPECT_EQ(LayerGridSize(9), (LayerGridSizeTwips{8170, 3300}));
  EXPECT_EQ(LayerGridSize(10), (LayerGridSizeTwips{8170, 3600}));
  EXPECT_EQ(LayerGridSize(11), (LayerGridSizeTwips{8420, 3600}));
}

// Loading divides the damping by 100 and committing multiplies it again: 5.77 becomes 0.0577 and
// returns as 5.77. Code that works on the copy must therefore use fractions.
TEST(LoadAndCommit, DampingIsAFractionInTheCopyAndPercentInTheCase) {
  auto profile = std::make_unique<SoilProfile>();
  profile->NLAY = 3;
  profile->WLAY = 2;
  profile->WLAYView = 2;
  profile->LayerDamping[2] = 5.77f;
  profile->LayerField7[2] = 3;
  profile->LayerDepth[9] = 99;  // above the count: kept by the commit
  auto copy = std::make_unique<LayerWorkingCopy>();
  LoadLayers(*profile, *copy);
  EXPECT_FLOAT_EQ(copy->damping[2], 0.0577f);
  copy->waterLayer = 1;
  CommitLayers(*copy, *profile);
  // Compared with a tolerance, because dividing and multiplying floats need not return exactly the
  // same number.
  EXPECT_NEAR(profile->LayerDamping[2], 5.77f, 1e-5);
  EXPECT_NEAR(profile->LayerField7[2], 3, 1e-5);
  // The commit writes the copy's one water layer to both fields of the profile, so the two cannot
  // drift apart here.
  EXPECT_EQ(profile->WLAY, 1);
  EXPECT_EQ(profile->WLAYView, 1);
  EXPECT_FLOAT_EQ(profile->LayerDepth[9], 99);
  // Clearing affects the copy alone and comes last, after the profile has been checked.
  ClearLayers(*copy);
  EXPECT_EQ(copy->count, 0);
  EXPECT_FLOAT_EQ(copy->damping[2], 0);
}

// ---- The accept's checks --------------------------------------------------------------------

struct CheckCase {
  // Each case edits a valid sample, so the outcome follows from that edit alone. The edit also
  // gets the material table, because a layer may borrow values from its material.
  const char* name;
  std::function<void(LayerWorkingCopy&, MaterialTable&)> edit;
  std::int16_t iter0;
  LayerCheck::Outcome outcome;
  std::string message;
  // True when the layer count itself is at fault, and false for faults inside a layer.
  bool focusCount;
};

class LayerChecks : public ::testing::TestWithParam<CheckCase> {};

// The message is compared for passing cases too, so a pass must leave it empty. Only the first
// problem is reported, even if the edit causes several.
TEST_P(LayerChecks, ReportTheFirstProblem) {
  const CheckCase& c = GetParam();
  auto copy = SampleCopy();
  auto materials = std::make_unique<MaterialTable>();
  // Limits which entries of the material table count. An edit may fill an entry beyond it to show
  // that it is ignored.
  materials->NMAT = 4;
  c.edit(*copy, *materials);
  const LayerCheck check = ValidateLayers(*copy, *materials, c.iter0);
  EXPECT_EQ(check.outcome, c.outcome);
  EXPECT_EQ(check.message, c.message);
  EXPECT_EQ(check.focusCount, c.focusCount);
}

using C = LayerCheck::Outcome;
const auto kNoEdit = [](LayerWorkingCopy&, MaterialTable&) {};

// The count is checked first, then the layers from the top down, each with its thickness before
// its unit weight and Vs. The value of iter0 selects further checks: at 20 the material number
// must be within NMAT and a damping of 0 passes, while at 0 the damping of a layer above the base
// must lie between 0 and 1, both excluded.
INSTANTIATE_TEST_SUITE_P(
    Messages,
    LayerChecks,
    ::testing::Values(CheckCase{"SampleProfilePasses", kNoEdit, 20, C::Pass, "", false},
                      CheckCase{"OneLayer",
                                [](auto& l, auto&) { l.count = 1; },
                                20,
                                C::Refuse,
                                "層の数が少ないです",
                                true},
                      CheckCase{"AboveHundred",
                                [](auto& l, auto&) { l.count = 101; },
                                20,
                                C::Refuse,
                                "層の数が多すぎます（100以内）",
                                true},
                      CheckCase{"NewCase",
                                [](auto& l, auto&) {
                                  // Clearing sets everything to zero, so with a count of 2 every
                                  // value is missing and the very first check, the thickness of
                                  // layer 1, gives the message.
                                  ClearLayers(l);
                                  l.count = 2;
                                },
                                20,
                                C::Refuse,
                                "1層目の層厚を設定して下さい",
                                false},
                      CheckCase{"Thickness",
                                [](auto& l, auto&) { l.thickness[3] = 0; },
                                20,
                                C::Refuse,
                                "3層目の層厚を設定して下さい",
                                false},
                      // The thickness of layer 5 fails before the unit weight of layer 6.
                      CheckCase{"LayerOrder",
                                [](auto& l, auto&) {
                                  // Negative here where the case before uses 0, as both are
                                  // refused. The second fault lies one layer deeper and must stay
                                  // unmentioned.
                                  l.thickness[5] = -1;
                                  l.unitWeight[6] = 0;
                                },
                                20,
                                C::Refuse,
                                "5層目の層厚を設定して下さい",
                                false},
                      // Within a layer the thickness comes before the unit weight.
                      CheckCase{"CheckOrder",
                                [](auto& l, auto&) {
                                  // Three faults in the same layer, so just their order decides
                                  // which message appears.
                                  l.thickness[4] = 0;
                                  l.unitWeight[4] = 0;
                                  l.vs[4] = 0;
                                },
                                20,
                                C::Refuse,
                                "4層目の層厚を設定して下さい",
                                false},
                      CheckCase{"UnitWeight",
                                [](auto& l, auto&) { l.unitWeight[7] = 0; },
                                20,
                                C::Refuse,
                                "7層目の単位体積重量を設定して下さい",
                                false},
                      CheckCase{"UnitWeightOfTheMaterial",
                                [](auto& l, auto& m) {
                                  l.unitWeight[7] = 0;
                                  // The layer has no unit weight of its own, and the one of its
                                  // material fills in, so the check passes.
                                  m.ROW[1] = 1.7f;
                                },
                                20,
                                C::Pass,
                                "",
                                false},
                      CheckCase{"Vs",
                                [](auto& l, auto&) { l.vs[18] = 0; },
                                20,
                                C::Refuse,
                                "18層目のVsを設定して下さい",
                                false},
                      CheckCase{"VsFromG0",
                                [](auto& l, auto&) {
                                  l.vs[2] = 0;
                                  // G0 is the second source of stiffness: a value above zero makes
                                  // a missing Vs acceptable.
                                  l.g0[2] = 5000;
                                },
                                20,
                                C::Pass,
                                "",
                                false},
                      CheckCase{"VsOfTheMaterial",
                                [](auto& l, auto& m) {
                                  l.vs[2] = 0;
                                  // The third way to satisfy the Vs check: neither the layer's Vs
                                  // nor its G0 is needed when its material has a Vs.
                                  m.VS[1] = 150;
                                },
                                20,
                                C::Pass,
                                "",
                                false},
                      // A material number beyond NMAT does not lend its values and is refused.
                      CheckCase{"MaterialBeyondCount",
                                [](auto& l, auto& m) {
                                  // Entry 5 is filled but lies beyond the NMAT of 4. Layer 2 keeps
                                  // its own Vs, so the refusal is about the material number
                                  // itself.
                                  m.VS[5] = 150;
                                  l.material[2] = 5;
                                },
                                20,
                                C::Refuse,
                                "2層目の材料No.は材料数以内にして下さい",
                                false},
                      CheckCase{"NegativeMaterial",
                                [](auto& l, auto&) { l.material[2] = -1; },
                                20,
                                C::Refuse,
                                "2層目の材料No.は材料数以内にして下さい",
                                false},
                      CheckCase{"HugeMaterialCountsAsNone",
                                [](auto& l, auto& m) {
                                  // Would save the layer if it still had material 1. With 32767 it
                                  // has no usable material, and since iter0 is 0 here the number
                                  // is not refused as such; the missing Vs is what gets reported.
                                  m.VS[1] = 150;
                                  l.vs[2] = 0;
                                  l.material[2] = 32767;
                                },
                                0,
                                C::Refuse,
                                "2層目のVsを設定して下さい",
                                false},
                      CheckCase{"LinearDampingOne",
                                [](auto& l, auto&) { l.damping[4] = 1; },
                                0,
                                C::Refuse,
                                "4層目の初期減衰定数は1より小さい実数にして下さい",
                                false},
                      CheckCase{"LinearDampingZero",
                                [](auto& l, auto&) { l.damping[4] = 0; },
                                0,
                                C::Refuse,
                                "4層目の初期減衰定数に正の実数を入力して下さい",
                                false},
                      CheckCase{"DampingNotCheckedInEquivalentLinear",
                                [](auto& l, auto&) { l.damping[4] = 0; },
                                20,
                                C::Pass,
                                "",
                                false},
                      CheckCase{"LinearBaseDampingOne",
                                [](auto& l, auto&) { l.damping[18] = 1; },
                                0,
                                C::Refuse,
                                "18層目の初期減衰定数は1より小さい実数にして下さい",
                                false},
                      CheckCase{"LinearNegativeBaseDampingPasses",
                                [](auto& l, auto&) { l.damping[18] = -0.1f; },
                                0,
                                C::Pass,
                                "",
                                false},
                      CheckCase{"BaseDampingZeroWithMaterial",
                                [](auto& l, auto&) { l.damping[18] = 0; },
                                0,
                                C::Refuse,
                                "18層目の初期減衰定数に正の実数を入力して下さい",
                                false},
                      CheckCase{"BaseDampingZeroWithoutMaterial",
                                [](auto& l, auto&) {
                                  // A base damping of 0 is a question to the user when the base
                                  // has no material, but a refusal when it has one, as the case
                                  // before shows. Both values must be 0 for the question to
                                  // appear.
                                  l.damping[18] = 0;
                                  l.material[18] = 0;
                                },
                                0,
                                C::AskBaseDamping,
                                "基盤の減衰定数を0にすると基盤は地下逸散減衰のみの考慮となります."
                                "よろしいでしょうか ",
                                false}),
    [](const auto& info) { return std::string(info.param.name); });

// A water-table text that is no number is refused and changes nothing; an empty one is 0.
TEST(WaterLayerTakeIn, LettersAreRefusedAndEmptyIsNoWaterTable) {
  // A refusal comes back as the message to show, and an empty optional means the text is
  // acceptable. Digits followed by a letter are refused as a whole, not read up to the letter.
  EXPECT_EQ(WaterLayerRefusal("abc"),
            std::optional<std::string>("水位の層番号は数値で入力して下さい"));
  EXPECT_EQ(WaterLayerRefusal("3x"),
            std::optional<std::string>("水位の層番号は数値で入力して下さい"));
  EXPECT_EQ(WaterLayerRefusal(" 3 "), std::nullopt);
  EXPECT_EQ(WaterLayerRefusal(""), std::nullopt);
  LayerWorkingCopy copy;
  copy.count = 5;
  copy.waterLayer = 3;
  // False also results when an acceptable text changes nothing, so this return value cannot tell
  // the user why. WaterLayerRefusal exists for that question.
  EXPECT_FALSE(TakeInWaterLayer("abc", copy));
  EXPECT_EQ(copy.waterLayer, 3);
  // The empty text takes the water layer from 3 to 0. That is a real change, hence true.
  EXPECT_TRUE(TakeInWaterLayer("", copy));
  EXPECT_EQ(copy.waterLayer, 0);
}

}  // namespace
}  // namespace grova
