// Results of a run built by hand for the figure and report tests: a column of layers of given
// thickness with simple maxima, and acceleration histories that are sine bursts.
#pragma once

#include <QPointF>
#include <cmath>
#include <memory>
#include <vector>

#include "plot/PlotCanvasBackends.h"
#include "run/DisplaySettings.h"
#include "run/Results.h"

namespace grova::testing {

// NLAY layers (the last the base layer), each `thickness` m thick; maxima that grow with
// depth so that every column has a curve; histories of `steps` steps at dt for every layer's
// E+F acceleration, displacement, strain and stress.
inline std::shared_ptr<RunResults> MakeResults(int NLAY,
                                               float thickness = 2,
                                               std::int32_t steps = 500,
                                               float dt = 0.02f) {
  auto r = std::make_shared<RunResults>();
  r->NLAY = static_cast<std::int16_t>(NLAY);
  r->max.NLAY = r->NLAY;
  r->StepCount = steps;
  r->waves.WaveStepCount = steps;
  r->DT = dt;
  MaxResults& m = r->max;
  for (int i = 1; i <= NLAY; ++i) {
    m.ResThickness[i] = i < NLAY ? thickness : 0;
    m.ResUnitWeight[i] = 1.8f;
    m.ResInitialVs[i] = 150.4f + 10 * static_cast<float>(i);
    if (i < NLAY) {
      m.ResBottomDepth[i] = m.ResBottomDepth[i - 1] + thickness;
      m.ResMidDepth[i] = m.ResBottomDepth[i - 1] + thickness / 2;
    }
    m.MaxResponseTable[MaxColumn::MaxAcc][i] = 250 - 10 * static_cast<float>(i - 1);
    m.MaxResponseTable[MaxColumn::MaxVel][i] = 30 - static_cast<float>(i - 1) * 0.5f;
    m.MaxResponseTable[MaxColumn::MaxDisp][i] = 10 - static_cast<float>(i - 1) * 0.2f;
    m.MaxResponseTable[MaxColumn::InitVs][i] = m.ResInitialVs[i];
    if (i < NLAY) {
      m.MaxResponseTable[MaxColumn::MaxStress][i] = 10 + 3 * static_cast<float>(i);
      m.MaxResponseTable[MaxColumn::MaxStrain][i] = 0.05f * static_cast<float>(i);
      m.MaxResponseTable[MaxColumn::ConvVs][i] = m.ResInitialVs[i] * 0.8f;
      m.MaxResponseTable[MaxColumn::InitDamping][i] = 2;
      m.MaxResponseTable[MaxColumn::ConvDamping][i] = 5 + static_cast<float>(i % 3);
    }
  }
  const double pi = 3.14159265358979;
  for (int i = 1; i <= NLAY; ++i) {
    for (const WaveKind kind : {WaveKind::EFA, WaveKind::EFD, WaveKind::STN, WaveKind::STR1}) {
      std::vector<float>& h = r->waves.AllocateHistory(kind, i, steps);
      float largest = 0;
      std::int32_t at = 1;
      for (std::int32_t s = 1; s <= steps; ++s) {
        const double t = (s - 1) * dt;
        h[static_cast<std::size_t>(s)] = static_cast<float>(
            (100 + i) * std::sin(2 * pi * t) * std::exp(-0.2 * t) / WaveKindNumber(kind));
        if (std::fabs(h[static_cast<std::size_t>(s)]) > largest) {
          largest = std::fabs(h[static_cast<std::size_t>(s)]);
          at = s;
        }
      }
      r->waves.WaveMax[kind][i] = largest;
      r->waves.WaveMaxStep[kind][i] = at;
      r->waves.WaveAvailable[kind][i] = 1;
    }
  }
  return r;
}

// Display settings as the run leaves them: layer coordinates by depth, automatic axes.
inline DisplaySettings SettingsFor(const RunResults& r) {
  DisplaySettings s;
  ApplyRunToDisplaySettings(s, r.max);
  return s;
}

// Whether every coordinate a recording holds is finite.
inline bool AllFinite(const RecordingBackend& recording) {
  auto finite = [](QPointF p) { return std::isfinite(p.x()) && std::isfinite(p.y()); };
  for (const auto& p : recording.primitives()) {
    if (!finite(p.a) || !finite(p.b) || !std::isfinite(p.radius) || !std::isfinite(p.width)) {
      return false;
    }
  }
  return true;
}

}  // namespace grova::testing
