/*
 * Turns one sheet's wave slots into text lines. A first pass over the slots builds the heading and
 * a list of columns together; the second walks the steps and reads every listed column for each,
 * so values stand in the order of their headings.
 */
#include "viewers/WaveCsv.h"

#include <algorithm>

#include "case/NumberText.h"
#include "plot/WaveSheet.h"

namespace grova {

namespace {

// Column labels by kind, ten characters each.
constexpr WaveKindTable<const char*> kColumnLabels(std::array<const char*, kWaveKindCount + 1>{
    "",
    " ACC.(E+F)",
    " VEL.(E+F)",
    " DIS.(E+F)",
    " ACC. (E) ",
    " VEL. (E) ",
    " DIS. (E) ",
    " STRAIN   ",
    " STRESS   ",
    " STRS(w/D)"});

std::string LayerDigits(int layer) {
  std::string digits = std::to_string(layer);
  if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
  return digits;
}

// A value as " 1.2346E+02   " (a blank for a sign that is not minus) or "-5.0000E-01   ".
std::string ValueText(float value) {
  const std::string number = FormatMaskSingle(value, "0.0000E+00");
  return (number.front() == '-' ? number : " " + number) + "   ";
}

}  // namespace

std::vector<std::string> WaveCsvLines(const WaveSheetLayout& layout,
                                      int sheet,
                                      const WaveData& waves,
                                      int NLAY,
                                      std::int32_t steps,
                                      float DT) {
  const auto k = static_cast<std::size_t>(std::clamp(sheet, 1, kMaxSheets));
  const int count = std::clamp<int>(layout.SheetWaveCount[k], 0, kMaxSheetWaves);
  struct Column {
    int layer;
    WaveKind kind;  // of the samples
  };
  std::vector<Column> columns;
  std::string heading = "  time(s)";
  for (int s = 1; s <= count; ++s) {
    const WaveSlot slot = SlotOfCode(layout.WaveCode[k][static_cast<std::size_t>(s)]);
    // An unfilled slot is left out of heading and columns alike, which keeps the two in step.
    if (slot.layer == 0 || !slot.kind) continue;
    heading += ", Lay" + LayerDigits(slot.layer) + kColumnLabels[*slot.kind];
    // The label above uses the slot's own kind, while the values are read by the sample kind,
    // which can differ for layer NLAY + 1.
    columns.push_back({slot.layer, *SampleKindOfSlot(slot, NLAY)});
  }
  std::vector<std::string> lines;
  // A negative step count reserves room for the heading alone, and the loop below then adds
  // nothing.
  lines.reserve(static_cast<std::size_t>(std::max(steps, 0)) + 1);
  lines.push_back(heading);
  for (std::int32_t i = 1; i <= steps; ++i) {
    // Worked out from the step number, not summed up, so rounding errors do not pile up: step 1 is
    // time 0, and step 101 at DT 0.01 is 1.0000.
    const float time = DT * static_cast<float>(i - 1);
    std::string line = FormatMaskSingle(time, "0.0000");
    for (const Column& c : columns) line += ", " + ValueText(waves.Value(c.kind, c.layer, i));
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace grova
