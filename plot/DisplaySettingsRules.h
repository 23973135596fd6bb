// Rules on the shared display settings that the report (and later the result viewers) apply
// before drawing: the normalisations of the depth range, the report's reset of the depth items,
// and the report's own table of wave sheets. Plain functions on the plain records.
#pragma once

#include <cstdint>
#include <string>

#include "run/DisplaySettings.h"

namespace grova {

// The report's page state around the depth figure, in the units the figure uses.
inline constexpr float kDefaultDepthAxisLengthMm = 135;
// A depth axis longer than this selects the tall A3 portrait depth page.
inline constexpr float kTallDepthAxisMm = 150;

// A depth axis length of 0 becomes 135 mm; a DepthMax of 0 or beyond the top of the base layer
// (BoundaryCoord[NLAY - 1]) becomes that top. Both are stored back. NLAY is clamped to 1..100.
void NormaliseDepthScale(DepthScaleSettings& scale, int NLAY);

// What opening the report resets: ColumnOrder 1..10, the widths 15, 20, 20 and seven times
// 30 mm, and every TickStep back to automatic (0).
void ResetReportDepthItems(DepthViewSettings& view);

// Whether the depth page is the tall A3 portrait page (axis longer than 150 mm).
bool TallDepthPage(const DepthScaleSettings& scale);

// Number of report wave sheets for NLAY layers: one per six layers or part of six,
// (NLAY - 1) / 6 + 1; NLAY is clamped to 1..100, so the count is 1..17.
std::int16_t ReportSheetCountFor(int NLAY);

// The report's sheets: SheetCount sheets of six slots holding the E+F acceleration of layers
// 1..NLAY in order (code layer x 10 + 1, 0 for the slots after the last layer), titled
// "加速度時刻歴波形　#" and the sheet number. SheetLength, WaveScale, SheetOrientation and
// the sheets after the last are left as they are. Returns the sheet count.
std::int16_t BuildReportSheetTables(WaveSheetLayout& layout, int NLAY);

// The report's page indicator: "Page " page "/" pages, 1-based ("Page 1/18").
std::string ReportPageLabel(int currentPage, int sheetCount);

}  // namespace grova
