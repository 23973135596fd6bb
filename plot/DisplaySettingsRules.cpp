/*
 * Adjusts the caller's display records in place before drawing and keeps no state of its own; the
 * layer count is clamped before it is used as an index or to size the sheet table.
 */
#include "plot/DisplaySettingsRules.h"

#include <algorithm>

#include "platform/QtText.h"
#include "plot/PlotCanvas.h"
#include "run/Results.h"

namespace grova {

namespace {

// A count of 0 or less acts as 1, so the index NLAY - 1 below can't go negative.
int ClampLayers(int NLAY) {
  return std::clamp(NLAY, 1, kMaxLayers);
}

}  // namespace

void NormaliseDepthScale(DepthScaleSettings& scale, int NLAY) {
  if (scale.DepthAxisLengthMm == 0) scale.DepthAxisLengthMm = kDefaultDepthAxisLengthMm;
  const float baseTop = scale.BoundaryCoord[static_cast<std::size_t>(ClampLayers(NLAY) - 1)];
  if (scale.DepthMax == 0 || scale.DepthMax > baseTop) scale.DepthMax = baseTop;
}

void ResetReportDepthItems(DepthViewSettings& view) {
  // Entry 0 is padding, so item n indexes its own width; element 0 of the view's arrays is left
  // alone.
  static constexpr float kWidths[kDepthItemCount + 1] = {0, 15, 20, 20, 30, 30, 30, 30, 30, 30, 30};
  for (int n = 1; n <= kDepthItemCount; ++n) {
    view.ColumnOrder[static_cast<std::size_t>(n)] = static_cast<std::int16_t>(n);
    view.ItemWidthMm[static_cast<std::size_t>(n)] = kWidths[n];
    view.TickStep[static_cast<std::size_t>(n)] = 0;
  }
}

bool TallDepthPage(const DepthScaleSettings& scale) {
  return scale.DepthAxisLengthMm > kTallDepthAxisMm;
}

std::int16_t ReportSheetCountFor(int NLAY) {
  // Integer division starts a new sheet after each sixth layer: 6 layers give 5 / 6 + 1 = 1, 7
  // give 2.
  return static_cast<std::int16_t>((ClampLayers(NLAY) - 1) / 6 + 1);
}

std::int16_t BuildReportSheetTables(WaveSheetLayout& layout, int NLAY) {
  const int layers = ClampLayers(NLAY);
  const std::int16_t sheets = ReportSheetCountFor(layers);
  layout.SheetCount = sheets;
  // Runs on across sheets, so sheet 2 starts at layer 7.
  int layer = 0;
  for (int k = 1; k <= sheets; ++k) {
    const auto sheet = static_cast<std::size_t>(k);
    layout.SheetWaveCount[sheet] = 6;
    layout.SheetTitle[sheet] = "加速度時刻歴波形　#" + ToUtf8(StrForm(k));
    for (int s = 1; s <= 6; ++s) {
      ++layer;
      // Unused slots are written too, clearing old codes: with 8 layers, sheet 2 holds 71, 81 and
      // four zeros.
      layout.WaveCode[sheet][static_cast<std::size_t>(s)] =
          layer > layers ? std::int16_t{0}
                         : static_cast<std::int16_t>(layer * 10 + WaveKindNumber(WaveKind::EFA));
    }
  }
  return sheets;
}

std::string ReportPageLabel(int currentPage, int sheetCount) {
  // currentPage counts from 0, and the total is one page more than the wave sheets.
  return "Page " + std::to_string(currentPage + 1) + "/" + std::to_string(sheetCount + 1);
}

}  // namespace grova
