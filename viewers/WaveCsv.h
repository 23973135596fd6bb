// "wave.csv": the waves of one viewer sheet over the whole record, as text in the system's code
// page with CR LF: a heading line "  time(s), Lay03 ACC.(E+F), ..." and one line per step with
// the time and each filled slot's value.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "run/DisplaySettings.h"
#include "run/Results.h"

namespace grova {

inline constexpr const char* kWaveCsvName = "wave.csv";

// The lines of sheet `sheet` (1..20) for `steps` steps of DT seconds; NLAY + 1 is a layer of its
// own (its E+F displacement reads the STR2 history), a layer beyond the tables reads zeros.
std::vector<std::string> WaveCsvLines(const WaveSheetLayout& layout,
                                      int sheet,
                                      const WaveData& waves,
                                      int NLAY,
                                      std::int32_t steps,
                                      float DT);

}  // namespace grova
