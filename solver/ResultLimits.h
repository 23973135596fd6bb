// Results that no soil column can have: a strain beyond 100 %, or motions beyond any
// earthquake (theory.md, section 9). Such a result is a failed analysis, not an output: the
// program stops with a message that names the layer and the input that leads there.
#pragma once

#include <string>
#include <vector>

#include "solver/SolverInput.h"
#include "solver/core/SiteResponse.h"

namespace grova::solver {

inline constexpr double kLargestStrain = 1.0;        // 100 %
inline constexpr double kLargestAcceleration = 1e5;  // m/s2 (10^7 gal)
inline constexpr double kLargestVelocity = 1e4;      // m/s
inline constexpr double kLargestDisplacement = 1e4;  // m, relative to the base

// The largest motions at the top of one layer, m/s2, m/s and m.
struct LayerPeaks {
  double acceleration = 0;
  double velocity = 0;
  double displacement = 0;
};

// The input as the messages name it: the scaled record's peak (m/s2) and the deck's input
// layer and wave.
struct InputSummary {
  double peak = 0;
  int layer = 1;
  int wave = 3;
};

// The message on the first soil layer whose largest strain is beyond kLargestStrain (or not a
// number), or an empty text.
std::string StrainBeyondSoilProblem(const std::vector<LayerResult>& results,
                                    const SolverInput& input,
                                    const InputSummary& summary);

// The message on the first layer top whose largest acceleration, velocity or displacement is
// beyond its limit (or not a number), or an empty text.
std::string MotionBeyondEarthquakeProblem(const std::vector<LayerPeaks>& peaks,
                                          const InputSummary& summary);

}  // namespace grova::solver
