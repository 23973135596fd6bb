// The soil-layer editor's working copy and every rule of the editor that needs no window:
// loading and committing the copy, storing one grid cell with depths and thicknesses kept
// consistent, the texts the grid shows, the take-in of the layer-count and water-table fields,
// the sample profile and the checks of the accept button.
//
// Dampings are held as fractions in the copy (the case holds percent). Layer numbers run
// 1..count; the last layer is the base layer. Index 0 stands for the ground surface.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "case/AnalysisCase.h"

namespace grova {

struct LayerWorkingCopy {
  std::int16_t count = 0;             // NLAY, the base layer included
  std::int16_t waterLayer = 0;        // edited in txtWlay; WLAY and WLAYView at commit
  std::int16_t secondWaterLayer = 0;  // WLAY as loaded; read by the layer-file operations
  Numbered<std::int16_t, kMaxLayers> belowWater{};
  Numbered<float, kMaxLayers> depth{};  // bottom depth, m; depth[0] = 0 is the surface
  Numbered<std::int16_t, kMaxLayers> material{};
  Numbered<float, kMaxLayers> thickness{};
  Numbered<float, kMaxLayers> g0{};
  Numbered<float, kMaxLayers> vs{};
  Numbered<float, kMaxLayers> unitWeight{};
  Numbered<float, kMaxLayers> field5{};
  Numbered<float, kMaxLayers> damping{};  // fraction
  Numbered<float, kMaxLayers> field7{};   // fraction
  Numbered<float, kMaxLayers> extra{};
  friend bool operator==(const LayerWorkingCopy&, const LayerWorkingCopy&) = default;
};

// The grid's columns.
inline constexpr int kLayerColDepth = 1;
inline constexpr int kLayerColThickness = 2;
inline constexpr int kLayerColUnitWeight = 3;
inline constexpr int kLayerColVs = 4;
inline constexpr int kLayerColMaterial = 5;  // material number, or damping in linear analysis
inline constexpr int kLayerLastColumn = 5;

// Layers the loops may touch: 1..count, bounded by the arrays.
int LayerLoopEnd(std::int16_t count);

// Opening: the copy takes the profile's layers 1..NLAY, dampings divided by 100.
void LoadLayers(const SoilProfile& profile, LayerWorkingCopy& copy);
// The accept's store: NLAY, WLAY, WLAYView and layers 1..count; layers above the count keep
// what the profile held.
void CommitLayers(const LayerWorkingCopy& copy, SoilProfile& profile);
// Closing: every value of layers 1..count, both water-table values and the count become 0.
void ClearLayers(LayerWorkingCopy& copy);

// Below-water flags of layers 1..count from the water-table layer W: 1 when i >= W and W > 0.
void UpdateBelowWater(LayerWorkingCopy& copy);

struct LayerCellText {
  int row;
  int col;
  std::string text;
  friend bool operator==(const LayerCellText&, const LayerCellText&) = default;
};

// StoreLayerCell for (row, col): the value of `text` (the number-reading rule; 0 without a
// leading number) goes into the copy, and the cells it touched are returned with their new
// texts. A bottom depth changes the thickness of its own layer and of the layer below (never
// the base layer's); a thickness moves every bottom depth from its layer down to the layer
// above the base. `equivalentLinear` (ITER0 != 0): column 5 is the material number, whose
// cell keeps its text; else it is the initial damping.
std::vector<LayerCellText> StoreLayerCell(
    LayerWorkingCopy& copy, int row, int col, std::string_view text, bool equivalentLinear);

// The texts FillLayerGrid writes for one layer row, columns 1..5 (index 0 is column 1).
std::vector<std::string> LayerRowTexts(const LayerWorkingCopy& copy,
                                       int row,
                                       bool equivalentLinear);
// True when a layer holds a value that its row shows (so a row that appears when the count
// is raised shows what will be stored instead of staying empty).
bool LayerRowHoldsValues(const LayerWorkingCopy& copy, int row, bool equivalentLinear);

// The take-in of the layer-count field.
struct LayerCountTakeIn {
  enum class Outcome { Unchanged, Changed, Refused };
  Outcome outcome = Outcome::Unchanged;
  std::int16_t count = 0;  // the count after the take-in
  std::string message;     // Refused: the message to show; the field gets the focus back
};
LayerCountTakeIn TakeInLayerCount(std::string_view text, std::int16_t currentCount);

// The refusal of a water-table text that is no number (blanks aside); an empty field is 0, no
// water table.
std::optional<std::string> WaterLayerRefusal(std::string_view text);

// The take-in of the water-table field: true when the water-table layer changed (the flags
// are then redone and the rows recoloured). No range check: 0, a negative number or a number
// above the count marks no layer. A text WaterLayerRefusal refuses changes nothing.
bool TakeInWaterLayer(std::string_view text, LayerWorkingCopy& copy);

// The sample profile: 18 layers, water table at layer 3; material numbers above `materialCount`
// become `materialCount`. The base layer keeps its depth and thickness.
void ApplySampleProfile(LayerWorkingCopy& copy, std::int16_t materialCount);

// The checks of the accept button.
struct LayerCheck {
  enum class Outcome { Pass, Refuse, AskBaseDamping };
  Outcome outcome = Outcome::Pass;
  std::string message;      // Refuse: the message; AskBaseDamping: the Yes/No question
  bool focusCount = false;  // after the message the layer-count field gets the focus
};
// `materials` is the case's material table (the layers' materials supply unit weight and Vs);
// a material number outside 1..NMAT counts as no material. In equivalent-linear analysis a
// material number above NMAT (or below 0) is refused.
LayerCheck ValidateLayers(const LayerWorkingCopy& copy,
                          const MaterialTable& materials,
                          std::int16_t iter0);

// The checks of the store without a step mark: a count of at least 1, then per layer the
// thickness, material number, unit weight and Vs checks of the accept and an initial damping
// below 1, in linear and equivalent-linear analysis alike. No upper count limit, no positive
// damping check, no base-damping question.
LayerCheck ValidateLayersQuiet(const LayerWorkingCopy& copy,
                               const MaterialTable& materials,
                               std::int16_t iter0);

// FillLayerGridRounded's thicknesses: layer i's thickness becomes the difference of the depths
// of layers i and i - 1, each rounded to 0.0001 m (depth 0 is the surface); every layer 1..count,
// the base layer's included, is rewritten.
void RoundThicknessesFromDepths(LayerWorkingCopy& copy);

// ResizeLayerGrid's size of the layer grid in twips: 8170 wide (8420 with the vertical scroll
// bar, above 10 layers), 300 x count + 600 high below 10 layers, else 3600.
struct LayerGridSizeTwips {
  int width = 0;
  int height = 0;
  friend bool operator==(const LayerGridSizeTwips&, const LayerGridSizeTwips&) = default;
};
LayerGridSizeTwips LayerGridSize(int count);
inline constexpr int kLayerVisibleRows = 10;

// Texts of the editor.
inline constexpr std::string_view kBaseDampingQuestion =
    "基盤の減衰定数を0にすると基盤は地下逸散減衰のみの考慮となります.よろしいでしょうか ";

}  // namespace grova
