// The material editor's working copy and its rules that need no window: opening (with the
// corrections it makes in the case), the checks and the store of "Close", the copy from the
// previous material, the sample data, the strain-table cell store and the point-count and
// material-count take-ins, and the texts the grid and the damping field show.
//
// The working copy is a MaterialTable whose dampings (DMP and DampingTable) are fractions;
// the case holds them in percent.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "case/AnalysisCase.h"
#include "case/MaterialModels.h"

namespace grova {

// The strain-table grid's columns.
inline constexpr int kStrainColStrain = 1;
inline constexpr int kStrainColGRatio = 2;
inline constexpr int kStrainColDamping = 3;
inline constexpr int kStrainLastColumn = 3;
inline constexpr std::int16_t kDefaultTablePoints = 20;

// Percent (the case) <-> fraction (the working copy and what the fields show), by the curve
// engine's one conversion.
inline float DampingFraction(float percent) {
  return PercentToFraction(percent);
}
inline float DampingPercent(float fraction) {
  return FractionToPercent(fraction);
}

// Materials the loops may touch: 1..count, bounded by the arrays (so a count above 100 that
// was typed never indexes past them). The same for table points.
int MaterialLoopEnd(std::int16_t count);
int PointLoopEnd(std::int16_t count);

// Opening: NMAT 0 becomes 1 and a point count of 0 becomes 20 in the case itself; then the
// copy takes materials 1..NMAT, dampings divided by 100. The copy starts empty otherwise.
std::unique_ptr<MaterialTable> LoadMaterials(MaterialTable& kase);
// "Close" after the checks passed: NMAT, MaterialHeaderExtra and materials 1..NMAT (table rows
// 1..NTAB), dampings multiplied by 100. Materials above the count keep what the case held.
void CommitMaterials(const MaterialTable& work, MaterialTable& kase);
// Closing: NMAT and MaterialHeaderExtra 0, materials 1..NMAT cleared.
void ClearMaterials(MaterialTable& work);

// "前の材料と同じにする": material `current` takes every value of `current - 1`.
void CopyPreviousMaterial(MaterialTable& work, int current);

// The first problem of the working copy, or nullopt when every check passes.
struct MaterialProblem {
  std::string message;
  bool focusCount = false;   // the material-count field gets the focus
  bool focusPoints = false;  // the point-count field gets the focus
};
std::optional<MaterialProblem> ValidateMaterials(const MaterialTable& work);

// "Sample Data": four sample materials (three tables and an elastic base).
void LoadSampleMaterials(MaterialTable& work);
// The hidden sample button: the sample table "KokujiSand" into material m, as a table
// material (type 10), so the table is what the deck carries.
void LoadSampleCurve(MaterialTable& work, int m);

// The take-in of the material-count field: nearest, halves to even, within the 16-bit range.
// nullopt when the text is not a number (the field then refuses it and keeps its value).
std::optional<std::int16_t> MaterialCountFromText(std::string_view text);
// The elastic damping (%) of a text: empty is 0; nullopt when the text is not a number or
// beyond a single.
std::optional<float> ElasticDampingFromText(std::string_view text);

// The take-in of the point-count field: the number rounded down. Counts outside 1..100 are
// refused with a message (the count stays).
struct PointCountTakeIn {
  bool accepted = false;
  std::int16_t count = 0;
  std::string message;
};
PointCountTakeIn TakeInPointCount(std::string_view text);

// StoreStrainCell: the value of `text` into point `row` of the column's table of material m.
// Returns the text the box then shows (a strain that is not 0 is re-shown as "0.000E+00").
std::string StoreStrainCell(MaterialTable& work, int m, int row, int col, const std::string& text);
// The text of a strain-table cell as the grid shows it when a material is shown: empty when
// the value is not above 0.
std::string StrainCellText(const MaterialTable& work, int m, int row, int col);

// LayoutStrainGrid's size of the strain-table grid for n points, in twips: 4707 wide (4980
// with the vertical scroll bar, from 14 points on), n x 300 + 450 high up to 4350 (13 points).
struct GridSizeTwips {
  int width = 0;
  int height = 0;
  friend bool operator==(const GridSizeTwips&, const GridSizeTwips&) = default;
};
GridSizeTwips StrainGridSize(int points);
inline constexpr int kStrainVisibleRows = 13;

// Texts of the editor.
inline const std::string kPointCountAboveMaximum =
    "表入力のデータ数は" + std::to_string(kMaxTablePoints) + "以内にして下さい";
inline constexpr std::string_view kPointCountNotANumber = "表入力のデータ数は数値で入力して下さい";
inline constexpr std::string_view kMaterialCountNotANumber = "材料数は数値で入力して下さい";
inline constexpr std::string_view kDampingNotANumber = "減衰定数は数値で入力して下さい";

}  // namespace grova
