// A complete case for the run tests: the sample materials and the sample profile of the soil
// editors, the sample wave, and one request of each kind, as an engineer would set them up.
#pragma once

#include <memory>
#include <string>

#include "case/AnalysisCase.h"

namespace grova::testing {

// `waveFolder` holds "ELCenNS.acc" (ends in "/").
std::unique_ptr<AnalysisCase> SampleRunCase(const std::string& waveFolder);

}  // namespace grova::testing
