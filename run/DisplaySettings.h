// The display settings of the result figures, shared by the report and the result viewers and
// held only while the program runs (in no file). Plain records: every array is indexed from 0
// and index 0 is not used unless stated; at program start every number is 0 and every string
// empty. The report adds the normalisations and the drawing; a run writes only the fields its
// functions below name.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "case/AnalysisCase.h"

namespace grova {

struct MaxResults;

// The panels of a depth-distribution figure; the value is what ColumnOrder holds and the index
// into every DepthViewSettings array.
enum DepthItem : std::int16_t {
  ItemDepth = 1,       // depth scale
  ItemVs = 2,          // initial Vs as numbers, m/s
  ItemUnitWeight = 3,  // unit weight as numbers, g/cm3
  ItemAcc = 4,         // cm/s2
  ItemVel = 5,         // cm/s
  ItemDisp = 6,        // cm
  ItemStress = 7,      // kN/m2
  ItemStrain = 8,      // %
  ItemVsPair = 9,      // initial and converged Vs, m/s
  ItemDamping = 10,    // converged damping, % (report only)
};
inline constexpr int kDepthItemCount = 10;

struct DepthViewSettings {
  std::array<std::int16_t, 21> ColumnOrder{};  // positions 1..10: the DepthItem drawn there
  std::int16_t SelectedItem = 0;               // 1..9, item edited in the item dialog
  std::array<std::int16_t, 21> ItemHidden{};   // items 1..9: 1 = not shown by the viewer
  std::array<float, 21> ItemWidthMm{};         // items 1..10, mm
  std::array<float, 21> AxisMin{};             // items 1..10, item unit
  std::array<float, 21> AxisMax{};             // items 1..10, item unit; 0 = automatic
  std::array<std::int16_t, 21> ItemShowMax{};  // items 1..9; kept, drawn by nothing
  std::array<float, 21> TickStep{};            // items 1..10, item unit; 0 = automatic
  std::int16_t LayerCurveStyle = 0;            // 0 polyline through centres, 1 steps
};

struct DepthScaleSettings {
  float DepthMin = 0;                // plot coordinate of the top of the displayed range
  float DepthMax = 0;                // bottom of the range; 0 = down to the top of the base layer
  float DepthAxisLengthMm = 0;       // mm
  std::int16_t DepthRangeMode = 0;   // 0 by depth (m), 1 by layer number
  std::int16_t DepthAxisFormat = 0;  // 0 scaled by depth, 1 every layer the same height
  // Plot coordinate of the bottom (BoundaryCoord) and centre (CentreCoord) of layer i,
  // i = 1..NLAY-1; BoundaryCoord[0] = 0 is the surface. Metres below the surface with
  // DepthAxisFormat 0; i and i - 0.5 with format 1.
  Numbered<float, kMaxLayers> BoundaryCoord{};
  Numbered<float, kMaxLayers> CentreCoord{};
};

inline constexpr int kMaxSheets = 20;
inline constexpr int kMaxSheetWaves = 20;

struct WaveSheetLayout {
  std::int16_t SheetCount = 0;                    // 1..20
  std::array<std::int16_t, 21> SheetWaveCount{};  // sheets 1..20: panels on the sheet, 1..20
  // [sheet][slot]: layer x 10 + WaveKindNumber(kind); 0 = empty slot.
  std::array<std::array<std::int16_t, 21>, 21> WaveCode{};
  std::array<std::string, 21> SheetTitle{};
  std::array<float, 21> SheetLength{};  // s; 0 = the whole record
  // [sheet][slot]: value drawn at the top and bottom of the panel's band; 0 = automatic.
  std::array<std::array<float, 21>, 21> WaveScale{};
  std::array<std::int16_t, 21> SheetOrientation{};  // 1 portrait, 2 landscape
};

// The display settings held beside the case.
struct DisplaySettings {
  DepthViewSettings depthView;
  DepthScaleSettings depthScale;
  WaveSheetLayout waveSheets;
};

// Writes BoundaryCoord and CentreCoord of layers 1..NLAY-1 from the maxima in the form that
// DepthAxisFormat holds (depths in m for 0, layer indices for 1); BoundaryCoord[0] := 0 and the
// entries from NLAY on are cleared, so no value of a run with more layers stays behind.
void FillLayerCoordinates(DepthScaleSettings& scale, const MaxResults& max);

// What a successful run changes in the display settings: the layer coordinates (above), and
// AxisMax and TickStep of items 1..10 := 0, so every depth view chooses its maximum and its
// step from the new results.
void ApplyRunToDisplaySettings(DisplaySettings& settings, const MaxResults& max);

}  // namespace grova
