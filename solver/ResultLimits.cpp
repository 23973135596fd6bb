/*
 * Turns impossible analysis results into a message for the user, with an empty string meaning that
 * nothing was found. Both checks walk the layers from the top and stop at the first value over its
 * limit, so one message names one layer. They share the limit test and the text describing the
 * input motion.
 */
#include "solver/ResultLimits.h"

#include "solver/core/FastNumberText.h"

namespace grova::solver {
namespace {

// Negated so that NaN, for which every comparison is false, also counts as beyond; a value equal
// to the limit passes.
bool Beyond(double value, double limit) {
  return !(value <= limit);
}

std::string InputText(const InputSummary& s) {
  return "入力波（最大加速度 " + ShortNumberText(s.peak * 100) + " gal，入力層 LIPT " +
         std::to_string(s.layer) + "，波の種類 LTYP " + std::to_string(s.wave) + "）";
}

}  // namespace

std::string StrainBeyondSoilProblem(const std::vector<LayerResult>& results,
                                    const SolverInput& input,
                                    const InputSummary& summary) {
  const auto& layers = input.options.layers;
  // The last result is left out, so with 5 results only layers 1 to 4 are checked.
  for (std::size_t i = 0; i + 1 < results.size() && i < layers.size(); ++i) {
    if (!Beyond(results[i].maxStrain, kLargestStrain)) continue;
    const std::string n = std::to_string(i + 1) + "層目";
    const double vs = i < input.initialVs.size() ? input.initialVs[i] : 0.0;
    // Strain is a ratio here and a percentage in the text: 1.2 is shown as 120 %, against a limit
    // of 100 %.
    return "解析結果が地盤として有り得ない値になりました（" + n + "の最大ひずみ " +
           ShortNumberText(results[i].maxStrain * 100) + " %，上限 " +
           ShortNumberText(kLargestStrain * 100) + " %）: " + n + "のせん断波速度 Vs " +
           ShortNumberText(vs) + " m/s（G0 " + ShortNumberText(layers[i].g0) + " tf/m2）と" +
           InputText(summary) + "を見直して下さい";
  }
  return {};
}

std::string MotionBeyondEarthquakeProblem(const std::vector<LayerPeaks>& peaks,
                                          const InputSummary& summary) {
  struct Quantity {
    const char* name;
    double LayerPeaks::*value;
    double limit;
    const char* unit;  // of the value x 100
  };
  // Limits are in metre units like the peaks; the factor 100 in the message converts both to the
  // unit named here.
  static constexpr Quantity kQuantities[] = {
      {"最大加速度", &LayerPeaks::acceleration, kLargestAcceleration, "gal"},
      {"最大速度", &LayerPeaks::velocity, kLargestVelocity, "cm/s"},
      {"最大相対変位", &LayerPeaks::displacement, kLargestDisplacement, "cm"},
  };
  // Layer order comes before quantity order: a displacement in layer 1 is reported ahead of an
  // acceleration in layer 2.
  for (std::size_t i = 0; i < peaks.size(); ++i) {
    for (const Quantity& q : kQuantities) {
      const double value = peaks[i].*q.value;
      if (!Beyond(value, q.limit)) continue;
      return "解析結果が地震の揺れとして有り得ない値になりました（" + std::to_string(i + 1) +
             "層目の" + q.name + " " + ShortNumberText(value * 100) + " " + q.unit + "，上限 " +
             ShortNumberText(q.limit * 100) + " " + q.unit + "）: " + InputText(summary) +
             "と各層のせん断波速度を見直して下さい";
    }
  }
  return {};
}

}  // namespace grova::solver
