/*
 * Moves a soil profile's layers into a working copy, changes them there from cell and field texts,
 * and writes them back. LoadLayers fills the copy, StoreLayerCell and the take-ins alter it, a
 * validation reads it and CommitLayers stores it. CommitLayers makes no checks itself, so a caller
 * has to validate first. Depths and thicknesses hold the same geometry twice and the below-water
 * flags derive from waterLayer, so code that changes one side must bring the other into line.
 * Loops over layers start at 1, and depth[0] serves as the surface in the differences.
 */
#include "editors/soil/LayerEditing.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "case/NumberText.h"
#include "case/SampleData.h"

namespace grova {
namespace {

// The masks shape cell texts only; the copy keeps the value as it was read, so later sums and
// checks do not work on rounded numbers.
constexpr std::string_view kDepthMask = "0.000";
constexpr std::string_view kUnitWeightMask = "0.00";
constexpr std::string_view kVsMask = "0";
constexpr std::string_view kDampingMask = "0.0000";

std::string Masked(float value, std::string_view mask) {
  return FormatMaskSingle(value, mask);
}

// A 16-bit integer from a read number: nearest, halves to the even one; beyond the range the
// nearest end of it.
std::int16_t ClampedInt16(double value) {
  // NaN would fail both range tests below and reach the cast, whose result is undefined for it, so
  // it becomes 0 first. Otherwise 2.5 gives 2, 3.5 gives 4 and 40000 gives 32767.
  if (std::isnan(value)) return 0;
  const double rounded = RoundHalfEven(value);
  if (rounded >= std::numeric_limits<std::int16_t>::max()) {
    return std::numeric_limits<std::int16_t>::max();
  }
  if (rounded <= std::numeric_limits<std::int16_t>::min()) {
    return std::numeric_limits<std::int16_t>::min();
  }
  return static_cast<std::int16_t>(rounded);
}

// Where ToSingle yields nothing, the largest finite single with the value's sign stands in, so a
// huge typed number still leaves something finite to store.
float SingleFrom(double value) {
  const std::optional<float> single = ToSingle(value);
  if (single) return *single;
  return value < 0 ? -std::numeric_limits<float>::max() : std::numeric_limits<float>::max();
}

// Keeps at most one entry per cell: a second text for the same row and column replaces the first
// in place. StoreLayerCell relies on this when it turns a number it has just listed into "-".
void SetCellText(std::vector<LayerCellText>& cells, int row, int col, std::string text) {
  for (LayerCellText& cell : cells) {
    if (cell.row == row && cell.col == col) {
      cell.text = std::move(text);
      return;
    }
  }
  cells.push_back({row, col, std::move(text)});
}

std::string LayerText(int layer, std::string_view text) {
  return std::to_string(layer) + std::string(text);
}

// The material a layer names, when its number lies in 1..NMAT; else none.
std::optional<int> MaterialOfLayer(std::int16_t number, const MaterialTable& materials) {
  // NMAT is capped at the array size, so a number returned from here can index the material arrays
  // even if NMAT itself is too large.
  const int count = std::min<int>(materials.NMAT, kMaxMaterials);
  if (number < 1 || number > count) return std::nullopt;
  return number;
}

}  // namespace

int LayerLoopEnd(std::int16_t count) {
  return std::clamp<int>(count, 0, kMaxLayers);
}

void LoadLayers(const SoilProfile& profile, LayerWorkingCopy& copy) {
  copy.count = profile.NLAY;
  // The profile holds two water-table values. Both are loaded, but the edits here change
  // waterLayer alone, and CommitLayers writes that one to both places.
  copy.secondWaterLayer = profile.WLAY;
  copy.waterLayer = profile.WLAYView;
  for (int i = 1; i <= LayerLoopEnd(profile.NLAY); ++i) {
    copy.belowWater[i] = profile.LayerBelowWater[i];
    copy.depth[i] = profile.LayerDepth[i];
    copy.material[i] = profile.LayerMaterial[i];
    copy.thickness[i] = profile.LayerThickness[i];
    copy.g0[i] = profile.LayerG0[i];
    copy.vs[i] = profile.LayerVs[i];
    copy.unitWeight[i] = profile.LayerUnitWeight[i];
    copy.field5[i] = profile.LayerField5[i];
    // Percent to fraction: 5 becomes 0.05. CommitLayers multiplies by 100 again, so the two
    // functions must change together.
    copy.damping[i] = profile.LayerDamping[i] / 100;
    copy.field7[i] = profile.LayerField7[i] / 100;
    copy.extra[i] = profile.LayerExtra[i];
  }
}

void CommitLayers(const LayerWorkingCopy& copy, SoilProfile& profile) {
  // The count is stored as it is, while the loop below stops at the array end; the count is not
  // corrected here.
  profile.NLAY = copy.count;
  profile.WLAY = copy.waterLayer;
  profile.WLAYView = copy.waterLayer;
  for (int i = 1; i <= LayerLoopEnd(copy.count); ++i) {
    profile.LayerBelowWater[i] = copy.belowWater[i];
    profile.LayerDepth[i] = copy.depth[i];
    profile.LayerMaterial[i] = copy.material[i];
    profile.LayerThickness[i] = copy.thickness[i];
    profile.LayerG0[i] = copy.g0[i];
    profile.LayerVs[i] = copy.vs[i];
    profile.LayerUnitWeight[i] = copy.unitWeight[i];
    profile.LayerField5[i] = copy.field5[i];
    profile.LayerExtra[i] = copy.extra[i];
    profile.LayerDamping[i] = copy.damping[i] * 100;
    profile.LayerField7[i] = copy.field7[i] * 100;
  }
}

void ClearLayers(LayerWorkingCopy& copy) {
  copy.waterLayer = 0;
  copy.secondWaterLayer = 0;
  for (int i = 1; i <= LayerLoopEnd(copy.count); ++i) {
    copy.belowWater[i] = 0;
    copy.depth[i] = 0;
    copy.material[i] = 0;
    copy.thickness[i] = 0;
    copy.g0[i] = 0;
    copy.vs[i] = 0;
    copy.unitWeight[i] = 0;
    copy.field5[i] = 0;
    copy.damping[i] = 0;
    copy.field7[i] = 0;
    copy.extra[i] = 0;
  }
  // The count goes last because it bounds the loop above; zeroed earlier, it would leave the layer
  // values standing.
  copy.count = 0;
}

void UpdateBelowWater(LayerWorkingCopy& copy) {
  const int water = copy.waterLayer;
  for (int i = 1; i <= LayerLoopEnd(copy.count); ++i) {
    // With water table layer 3 and five layers the flags become 0, 0, 1, 1, 1. The flags are
    // rewritten for the whole count, so marks from an earlier water layer disappear.
    copy.belowWater[i] = (water > 0 && i >= water) ? 1 : 0;
  }
}

std::vector<LayerCellText> StoreLayerCell(
    LayerWorkingCopy& copy, int row, int col, std::string_view text, bool equivalentLinear) {
  std::vector<LayerCellText> cells;
  const int count = LayerLoopEnd(copy.count);
  // A row outside the layers stores nothing and returns an empty list, so no cell text changes.
  if (row < 1 || row > count) return cells;
  // The double is kept beside the single because the material number is rounded and clamped from
  // it directly.
  const double read = NumberFromText(text);
  const float v = SingleFrom(read);
  switch (col) {
    case kLayerColDepth:
      copy.depth[row] = v;
      SetCellText(cells, row, kLayerColDepth, Masked(copy.depth[row], kDepthMask));
      // For row 1 the layer above is index 0, the surface, so the thickness equals the depth. A
      // depth smaller than the one above gives a negative thickness, which is stored here and
      // refused later by the validations.
      if (row < count) {
        copy.thickness[row] = copy.depth[row] - copy.depth[row - 1];
        SetCellText(cells, row, kLayerColThickness, Masked(copy.thickness[row], kDepthMask));
      } else {
        SetCellText(cells, row, kLayerColThickness, "-");
      }
      // The layer below keeps its bottom, so its thickness takes up the change. With depths 2, 5,
      // 9 above the base, setting the second to 6 makes thickness 2 equal 4 and thickness 3 equal
      // 3. The test leaves the base layer out.
      if (row < count - 1) {
        copy.thickness[row + 1] = copy.depth[row + 1] - copy.depth[row];
        SetCellText(
            cells, row + 1, kLayerColThickness, Masked(copy.thickness[row + 1], kDepthMask));
      }
      // The base layer's typed depth stays in the copy, but its cell shows "-"; this replaces the
      // number listed above.
      if (row == count) SetCellText(cells, row, kLayerColDepth, "-");
      break;
    case kLayerColThickness:
      copy.thickness[row] = v;
      SetCellText(cells, row, kLayerColThickness, Masked(copy.thickness[row], kDepthMask));
      // Runs downward because each depth adds to the new depth just above it. Thicknesses 2, 3, 4
      // with the first set to 2.5 give depths 2.5, 5.5, 9.5. For the base layer the loop does not
      // run at all.
      for (int k = row; k <= count - 1; ++k) {
        copy.depth[k] = copy.depth[k - 1] + copy.thickness[k];
        SetCellText(cells, k, kLayerColDepth, Masked(copy.depth[k], kDepthMask));
      }
      if (row == count) SetCellText(cells, row, kLayerColThickness, "-");
      break;
    case kLayerColUnitWeight:
      copy.unitWeight[row] = v;
      SetCellText(cells, row, col, Masked(v, kUnitWeightMask));
      break;
    case kLayerColVs:
      copy.vs[row] = v;
      SetCellText(cells, row, col, Masked(v, kVsMask));
      break;
    case kLayerColMaterial:
      // No cell text is listed for a material number, and it is not compared with the material
      // count here; ValidateLayers does that on accept.
      if (equivalentLinear) {
        copy.material[row] = ClampedInt16(read);
      } else {
        // The typed damping is taken as a fraction already, so it is not divided by 100 as in
        // LoadLayers.
        copy.damping[row] = v;
        SetCellText(cells, row, col, Masked(v, kDampingMask));
      }
      break;
    default:
      break;
  }
  return cells;
}

std::vector<std::string> LayerRowTexts(const LayerWorkingCopy& copy,
                                       int row,
                                       bool equivalentLinear) {
  // The base layer has no bottom to show, so its depth and thickness read "-" whatever the copy
  // holds for them.
  const bool base = row == copy.count;
  std::vector<std::string> texts;
  texts.push_back(base ? "-" : Masked(copy.depth[row], kDepthMask));
  texts.push_back(base ? "-" : Masked(copy.thickness[row], kDepthMask));
  texts.push_back(Masked(copy.unitWeight[row], kUnitWeightMask));
  texts.push_back(ShortestNumberText(copy.vs[row]));
  texts.push_back(equivalentLinear ? std::to_string(copy.material[row])
                                   : Masked(copy.damping[row], kDampingMask));
  return texts;
}

bool LayerRowHoldsValues(const LayerWorkingCopy& copy, int row, bool equivalentLinear) {
  if (row < 1 || row > LayerLoopEnd(copy.count)) return false;
  const bool base = row == copy.count;
  // A base layer's depth and thickness do not count, since its row shows "-" in their place.
  if (!base && (copy.depth[row] != 0 || copy.thickness[row] != 0)) return true;
  if (copy.unitWeight[row] != 0 || copy.vs[row] != 0) return true;
  // Only the quantity that column 5 shows in the current analysis counts; a value in the other one
  // stays unseen.
  return equivalentLinear ? copy.material[row] != 0 : copy.damping[row] != 0;
}

LayerGridSizeTwips LayerGridSize(int count) {
  LayerGridSizeTwips size;
  size.width = count + 1 > 11 ? 8420 : 8170;
  // The two branches meet at ten layers: nine give 3300, and 300 x 10 + 600 is the fixed 3600. The
  // width changes one layer later, at eleven.
  size.height = count < 10 ? 300 * count + 600 : 3600;
  return size;
}

LayerCountTakeIn TakeInLayerCount(std::string_view text, std::int16_t currentCount) {
  LayerCountTakeIn result;
  result.count = currentCount;
  const std::optional<double> number = WholeNumberFromText(text);
  if (!number) {
    result.outcome = LayerCountTakeIn::Outcome::Refused;
    result.message = "層数は数値で入力して下さい";
    return result;
  }
  const double v = *number;
  // The upper limit is tested on the unrounded number, so a value slightly above kMaxLayers is
  // refused even if it would round down to it.
  if (v > kMaxLayers) {
    result.outcome = LayerCountTakeIn::Outcome::Refused;
    result.message = "層数は" + std::to_string(kMaxLayers) + "以内にして下さい";
    return result;
  }
  // A count that rounds to 0 (a text such as 0.3) is no count either.
  if (!(v > 0) || RoundHalfEven(v) < 1) {
    result.outcome = LayerCountTakeIn::Outcome::Refused;
    result.message = "層数は0もしくは負の値です";
    return result;
  }
  if (std::floor(v) == currentCount) return result;
  result.outcome = LayerCountTakeIn::Outcome::Changed;
  // The checks above leave a rounded value between 1 and kMaxLayers, so the cast cannot overflow.
  result.count = static_cast<std::int16_t>(RoundHalfEven(v));
  return result;
}

std::optional<std::string> WaterLayerRefusal(std::string_view text) {
  // all_of is true for a text of no characters, so an empty field passes along with a blank one.
  const bool empty = std::all_of(text.begin(), text.end(), [](char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
  });
  if (empty || WholeNumberFromText(text)) return std::nullopt;
  return "水位の層番号は数値で入力して下さい";
}

bool TakeInWaterLayer(std::string_view text, LayerWorkingCopy& copy) {
  if (WaterLayerRefusal(text)) return false;
  const double v = NumberFromText(text);
  if (std::isnan(v) || std::floor(v) == copy.waterLayer) return false;
  // The new water layer must be in place before UpdateBelowWater, which reads it from the copy.
  // Emptying the field after layer 3 stores 0 and so clears the flags.
  copy.waterLayer = ClampedInt16(v);
  UpdateBelowWater(copy);
  return true;
}

void ApplySampleProfile(LayerWorkingCopy& copy, std::int16_t materialCount) {
  copy.count = kSampleLayerCount;
  const auto& sample = SampleProfile();
  for (int i = 1; i <= kSampleLayerCount; ++i) {
    const SampleLayer& layer = sample[static_cast<std::size_t>(i - 1)];
    // The base layer's own depth and thickness are left alone. G0, field5, field7 and extra are
    // not set for any layer and keep their earlier values.
    if (i < kSampleLayerCount) {
      copy.depth[i] = layer.bottomDepth;
      copy.thickness[i] = layer.thickness;
    }
    copy.unitWeight[i] = layer.unitWeight;
    copy.vs[i] = layer.vs;
    copy.damping[i] = layer.damping;
    // With two materials in the table, a sample layer naming material 5 gets 2, so the number
    // stays within the table.
    copy.material[i] = std::min(layer.material, materialCount);
  }
  copy.waterLayer = kSampleWaterTableLayer;
  UpdateBelowWater(copy);
}

namespace {

LayerCheck Refusal(std::string message, bool focusCount = false) {
  LayerCheck check;
  check.outcome = LayerCheck::Outcome::Refuse;
  check.message = std::move(message);
  check.focusCount = focusCount;
  return check;
}

// The checks both stores make of layer i before its damping: a thickness above 0 (not for the
// base layer), a material number the table holds (equivalent-linear analysis), a unit weight
// and a Vs of its own or of its material.
std::optional<std::string> LayerValueProblem(const LayerWorkingCopy& copy,
                                             int i,
                                             const MaterialTable& materials,
                                             bool linear) {
  const int materialCount = std::min<int>(materials.NMAT, kMaxMaterials);
  // Written as a negated comparison so that NaN is refused together with 0 and negative
  // thicknesses; the tests below use the same form.
  if (i < copy.count && !(copy.thickness[i] > 0)) {
    return LayerText(i, "層目の層厚を設定して下さい");
  }
  // In linear analysis a number outside the table is no error: MaterialOfLayer then finds no
  // material. Number 0 passes in both analyses and also means no material.
  if (!linear && (copy.material[i] < 0 || copy.material[i] > materialCount)) {
    return LayerText(i, "層目の材料No.は材料数以内にして下さい");
  }
  const std::optional<int> m = MaterialOfLayer(copy.material[i], materials);
  // Without a material its values count as 0, so the layer must bring its own. With one, a layer
  // unit weight of 0 passes if the material's ROW is above 0.
  const float materialRow = m ? materials.ROW[*m] : 0.0f;
  const float materialGmax = m ? materials.GMAX[*m] : 0.0f;
  const float materialVs = m ? materials.VS[*m] : 0.0f;
  if (!(copy.unitWeight[i] > 0) && !(materialRow > 0)) {
    return LayerText(i, "層目の単位体積重量を設定して下さい");
  }
  // One positive value out of four is enough: the layer's G0 or Vs, or its material's GMAX or VS.
  if (!(copy.g0[i] > 0) && !(copy.vs[i] > 0) && !(materialGmax > 0) && !(materialVs > 0)) {
    return LayerText(i, "層目のVsを設定して下さい");
  }
  return std::nullopt;
}

}  // namespace

LayerCheck ValidateLayers(const LayerWorkingCopy& copy,
                          const MaterialTable& materials,
                          std::int16_t iter0) {
  const int count = copy.count;
  if (count < 2) return Refusal("層の数が少ないです", true);
  // Must come before the loop, which runs to the raw count and would otherwise index past the
  // arrays.
  if (count > kMaxLayers)
    return Refusal("層の数が多すぎます（" + std::to_string(kMaxLayers) + "以内）", true);
  const bool linear = iter0 == 0;
  for (int i = 1; i <= count; ++i) {
    if (std::optional<std::string> problem = LayerValueProblem(copy, i, materials, linear)) {
      return Refusal(std::move(*problem));
    }
    if (linear) {
      if (copy.damping[i] >= 1) {
        return Refusal(LayerText(i, "層目の初期減衰定数は1より小さい実数にして下さい"));
      }
      // The base layer is exempt here because a zero damping there is handled after the loop.
      if (i != count && !(copy.damping[i] > 0)) {
        return Refusal(LayerText(i, "層目の初期減衰定数に正の実数を入力して下さい"));
      }
    }
  }
  LayerCheck check;
  // Reached only when the layers have passed. A base damping of 0 with a material number, say 2,
  // is refused; with number 0 the outcome is a question, and the caller has to act on the answer
  // before storing.
  if (linear && copy.damping[count] == 0) {
    if (copy.material[count] != 0) {
      return Refusal(LayerText(count, "層目の初期減衰定数に正の実数を入力して下さい"));
    }
    check.outcome = LayerCheck::Outcome::AskBaseDamping;
    check.message = std::string(kBaseDampingQuestion);
  }
  return check;
}

LayerCheck ValidateLayersQuiet(const LayerWorkingCopy& copy,
                               const MaterialTable& materials,
                               std::int16_t iter0) {
  if (copy.count < 1) return Refusal("層数を設定して下さい", true);
  // There is no upper limit on the count here, so the loop end is clamped to keep the indices
  // inside the arrays.
  for (int i = 1; i <= LayerLoopEnd(copy.count); ++i) {
    if (std::optional<std::string> problem = LayerValueProblem(copy, i, materials, iter0 == 0)) {
      return Refusal(std::move(*problem));
    }
    if (copy.damping[i] >= 1) {
      return Refusal(LayerText(i, "層目の初期減衰定数は1以下の実数にして下さい"));
    }
  }
  return LayerCheck{};
}

void RoundThicknessesFromDepths(LayerWorkingCopy& copy) {
  // Each depth rounded to 0.0001 m, so the thicknesses add up to the depths shown.
  auto rounded = [](float depth) { return std::floor(static_cast<double>(depth) * 10000 + 0.5); };
  for (int i = 1; i <= LayerLoopEnd(copy.count); ++i) {
    // The subtraction works on whole units of 0.0001 m in double, and the division comes once at
    // the end. Depths 1.23456 and 3 become 12346 and 30000 units, giving thicknesses 1.2346 and
    // 1.7654, which again add up to 3. The depths themselves are not changed.
    copy.thickness[i] =
        static_cast<float>((rounded(copy.depth[i]) - rounded(copy.depth[i - 1])) / 10000);
  }
}

}  // namespace grova
