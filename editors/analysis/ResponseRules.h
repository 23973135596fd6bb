// What the response-options and scattering-pattern windows show for the option chosen, as
// plain data the windows apply and the tests read.
#pragma once

#include <cstdint>
#include <string_view>

#include "case/AnalysisCase.h"

namespace grova {

// The three groups beside the frequency-dependence options: the exponent (formula, "m="/"a=",
// the note under the field), the smoothing band and the cut-off frequency.
struct FrequencyDependenceGroups {
  bool exponentShown = false;
  std::string_view formula;  // lblDMPF1
  std::string_view symbol;   // lblDMPF2
  bool noteShown = false;    // lblDMPF3
  std::string_view note;
  bool smoothingShown = false;
  bool cutOffShown = false;
};

// IANATP 1..5; any other value shows none of the groups. Option 5 (h = ho(1+f-fmax)) has no
// exponent, so its exponent group is hidden.
FrequencyDependenceGroups FrequencyDependenceGroupsFor(std::int16_t ianatp);

// The pattern button "減衰ﾊﾟﾀｰﾝの設定・確認": shown for ISCAT 2, and for ISCAT 1 when a material
// 0..NMAT uses the whole-ground pattern (MSCT 2).
bool GroundPatternButtonShown(std::int16_t iscat, const MaterialTable& materials);

// The corner fields of the pattern type 1..4 (the ho, a and upper-corner fields always show).
struct PatternFields {
  bool FUNDR = false;
  bool HUPER = false;
  bool FLOW = false;
  bool HLOW = false;
};
PatternFields PatternFieldsFor(std::int16_t mhtp);

}  // namespace grova
