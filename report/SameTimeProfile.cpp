/*
 * Picks the time step at which the column's relative displacement peaks and formats the state of
 * the layers at that one step. The writer asks for the lines and the lines ask for the step, so a
 * call works only from the results passed in. Nothing is kept between calls.
 */
#include "report/SameTimeProfile.h"

#include <algorithm>
#include <cmath>

#include "case/NumberText.h"
#include "case/TextFile.h"

namespace grova {

namespace {

// A count outside the array bounds is cut to 0..kMaxLayers, so the layer loops stay within the
// arrays.
int LayersOf(const RunResults& results) {
  return std::clamp<int>(results.NLAY, 0, kMaxLayers);
}

std::string Field(const std::string& text) {
  return RightAlign(text, 9);
}

}  // namespace

std::int32_t SameTimeProfileStep(const RunResults& results) {
  std::int32_t step = 0;
  float largest = 0;
  for (int i = 1; i <= LayersOf(results); ++i) {
    const std::int32_t s = results.waves.WaveMaxStep[WaveKind::EFD][static_cast<std::size_t>(i)];
    const float v = std::fabs(results.waves.Value(WaveKind::EFD, i, s));
    if (v > largest) {
      largest = v;
      step = s;
    }
  }
  // No displacement anywhere (a zero record, or no history read): the first step, time 0.
  return std::max<std::int32_t>(step, 1);
}

std::vector<std::string> SameTimeProfileLines(const RunResults& results) {
  const std::int32_t a = SameTimeProfileStep(results);
  // Step 1 is time 0: with DT = 0.01, step 101 gives 1.01 - 0.01 = 1.00 s.
  const float time = results.DT * static_cast<float>(a) - results.DT;
  std::vector<std::string> lines;
  lines.push_back(
      "Relative Displacement at the same time (Time=" + FormatMaskSingle(time, "0.000") + "sec)");
  lines.push_back("Layer No., Depth(m),Disp.(cm),Strain(%),Stress(kN/m2)");
  const WaveData& w = results.waves;
  for (int i = 1; i <= LayersOf(results); ++i) {
    // The bottom of layer i - 1 is the top of layer i, so the depth printed is that of the layer's
    // top.
    const auto top = static_cast<std::size_t>(i - 1);
    lines.push_back(Field(FormatMask(i, "0")) + "," +
                    Field(FormatMaskSingle(results.max.ResBottomDepth[top], "0.000")) + "," +
                    Field(FormatMaskSingle(w.Value(WaveKind::EFD, i, a), "0.0000")) + "," +
                    Field(FormatMaskSingle(w.Value(WaveKind::STN, i, a), "0.000E+0")) + "," +
                    Field(FormatMaskSingle(w.Value(WaveKind::STR1, i, a), "0.000")));
  }
  return lines;
}

bool WriteSameTimeProfileFile(const std::string& path,
                              const RunResults& results,
                              std::string& error) {
  return WriteTextLines(path, SameTimeProfileLines(results), error);
}

}  // namespace grova
