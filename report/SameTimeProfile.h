// The same-time profile file "RDisp.out": the relative displacement, shear strain and shear
// stress of every layer at one time step, the step of the largest relative displacement of the
// whole column. Text in code page 932 with CR LF, written atomically.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "run/Results.h"

namespace grova {

inline constexpr const char* kSameTimeProfileName = "RDisp.out";

// The step of the largest absolute relative displacement (E+F) over layers 1..NLAY, each
// layer's own largest value taken at its WaveMaxStep; on equal values the shallower layer
// keeps its step. A column without any displacement gives step 1.
std::int32_t SameTimeProfileStep(const RunResults& results);

// The file's lines: the time line, the heading and one line per layer 1..NLAY, each field
// right-aligned in 9 characters.
std::vector<std::string> SameTimeProfileLines(const RunResults& results);

// Writes the lines to `path`; false with a message naming the file when it cannot be written.
bool WriteSameTimeProfileFile(const std::string& path,
                              const RunResults& results,
                              std::string& error);

}  // namespace grova
