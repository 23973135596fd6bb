// The preview of an input wave: the record normalised to its largest magnitude, a zero line,
// a base line with a tick per second (long ones every 10 s), and a caption inside the picture
// with the target maximum and the largest magnitude read, both in gal.
#pragma once

#include <QString>
#include <cstdint>
#include <span>

#include "plot/PlotCanvas.h"

namespace grova {

struct WavePreviewData {
  std::span<const float> values;  // values[i - 1] is sample i, in gal
  float peak = 0;                 // largest magnitude of the values
  std::int32_t count = 0;         // samples drawn (at most values.size())
  float timeStep = 0;             // DT, s
  float targetMaximum = 0;        // gal, as entered (0: the multiplier scales the record)
};

// The most time ticks one preview draws (one per second of the record).
inline constexpr std::int64_t kMaxPreviewTicks = 100000;

// "max= 300 gal (original= 341.7 gal)".
QString WavePreviewCaption(float targetMaximum, float peak);

// Clears the canvas and draws the preview over its whole drawing area: x from 0 to count, y
// from +1.5 (top) to -1.5 (bottom). Draws nothing but the cleared area and returns false when
// there is nothing to draw (no sample, a peak of 0, a time step of 0 or less).
bool DrawWavePreview(PlotCanvas& canvas, const WavePreviewData& data);

}  // namespace grova
