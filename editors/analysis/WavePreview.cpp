#include "editors/analysis/WavePreview.h"

#include <algorithm>
#include <cmath>

namespace grova {

QString WavePreviewCaption(float targetMaximum, float peak) {
  return QStringLiteral("max=") + NumberPrintForm(targetMaximum) + QStringLiteral("gal") +
         QStringLiteral(" (original=") + NumberPrintForm(peak) + QStringLiteral("gal)");
}

bool DrawWavePreview(PlotCanvas& canvas, const WavePreviewData& data) {
  canvas.Cls();
  const std::int32_t count =
      std::min<std::int32_t>(data.count, static_cast<std::int32_t>(data.values.size()));
  if (count < 1 || !(data.peak > 0) || !(data.timeStep > 0)) return false;

  const auto width = static_cast<float>(count);
  canvas.Scale(0, 1.5f, width, -1.5f);
  canvas.MoveTo(0, 0);
  for (std::int32_t i = 1; i <= count; ++i) {
    canvas.LineTo(static_cast<float>(i), data.values[i - 1] / data.peak);
  }
  canvas.Line(0, 0, width, 0);
  canvas.Line(0, -1, width, -1);

  // One tick per whole second of the record, up to the right edge. A time step of seconds or
  // more gives ticks closer than the samples; beyond kMaxPreviewTicks they would only fill the
  // base line, so the drawing stops there (and a huge step cannot keep it drawing forever).
  for (std::int64_t t = 0; t < kMaxPreviewTicks; ++t) {
    const double x = static_cast<double>(t) / data.timeStep;
    // A single-precision step such as 0.01 puts the record's last whole second a hair beyond
    // the edge (10 / 0.01f = 1000.00002); that tick belongs to the record.
    if (x > width * (1 + 1e-6)) break;
    const float bottom = t % 10 == 0 ? -1.2f : -1.1f;
    canvas.Line(static_cast<float>(x), -1, static_cast<float>(x), bottom);
  }

  // The caption stands at the top right, clear of the curve (which keeps within +-1) and of
  // the preview button at the top left.
  const QString caption = WavePreviewCaption(data.targetMaximum, data.peak);
  const float margin = width / 100;
  canvas.SetCurrentX(std::max(0.0f, width - canvas.TextWidth(caption) - margin));
  canvas.SetCurrentY(1.45f);
  canvas.PrintText(caption);
  return true;
}

}  // namespace grova
