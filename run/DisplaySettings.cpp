#include "run/DisplaySettings.h"

#include <algorithm>

#include "run/Results.h"

namespace grova {

void FillLayerCoordinates(DepthScaleSettings& scale, const MaxResults& max) {
  // The clamp keeps the loop inside the arrays; a count of 0 or 1 leaves all coordinates at 0.
  const int nlay = std::clamp<int>(max.NLAY, 0, kMaxLayers);
  scale.BoundaryCoord.fill(0);
  scale.CentreCoord.fill(0);
  for (int i = 1; i <= nlay - 1; ++i) {
    if (scale.DepthAxisFormat == 1) {
      scale.BoundaryCoord[i] = static_cast<float>(i);
      scale.CentreCoord[i] = static_cast<float>(i) - 0.5f;
    } else {
      scale.BoundaryCoord[i] = max.ResBottomDepth[i];
      scale.CentreCoord[i] = max.ResMidDepth[i];
    }
  }
}

void ApplyRunToDisplaySettings(DisplaySettings& settings, const MaxResults& max) {
  FillLayerCoordinates(settings.depthScale, max);
  // The axes are chosen anew from the new results, and so are their steps: a step kept from
  // other maxima would crowd or thin the numbers of the new axis.
  for (int item = 1; item <= kDepthItemCount; ++item) {
    settings.depthView.AxisMax[item] = 0;
    settings.depthView.TickStep[item] = 0;
  }
}

}  // namespace grova
