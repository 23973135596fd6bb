/*
 * Turns option numbers, and for one button the material table, into plain show-or-hide data,
 * keeping no state. In both tables of cases the braces follow the member order of the struct, so
 * reordering its fields changes what is shown.
 */
#include "editors/analysis/ResponseRules.h"

#include <algorithm>

namespace grova {

FrequencyDependenceGroups FrequencyDependenceGroupsFor(std::int16_t ianatp) {
  switch (ianatp) {
    case 2:
      return {true, "γeff=γmax-A{Log(f)-Log(fp)}^m", "m=", true, "0のとき m=2.0", true, true};
    case 3:
      return {true, "γeff(ω)=α*γmax{F(ω)/Fmax}^m", "m=", true, "0のとき m=1.0", true, false};
    case 4:
      return {true, "h=ho×f^a", "a=", false, "", true, false};
    case 5:
      return {false, "", "", false, "", true, false};
    // Option 1 ends here too, with all three groups hidden.
    default:
      return {};
  }
}

bool GroundPatternButtonShown(std::int16_t iscat, const MaterialTable& materials) {
  if (iscat == 2) return true;
  if (iscat != 1) return false;
  const int last = std::clamp<int>(materials.NMAT, 0, kMaxMaterials);
  // Starts at material 0, so one material is examined even when NMAT is 0.
  for (int m = 0; m <= last; ++m) {
    if (materials.MSCT[m] == 2) return true;
  }
  return false;
}

PatternFields PatternFieldsFor(std::int16_t mhtp) {
  switch (mhtp) {
    case 1:
      return {true, false, false, false};
    case 2:
      return {false, true, false, false};
    case 3:
      return {true, false, true, true};
    case 4:
      return {true, true, true, true};
    default:
      return {};
  }
}

}  // namespace grova
