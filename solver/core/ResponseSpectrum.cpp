#include "solver/core/ResponseSpectrum.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "solver/core/WorkerPool.h"

namespace grova::solver {

PeakResponse OscillatorPeaks(std::span<const double> acc,
                             double dt,
                             double frequencyHz,
                             double h) {
  PeakResponse peaks;
  if (!(frequencyHz > 0) || acc.empty()) return peaks;
  // Coefficients of theory.md, eq. 8.2.
  const double w = 2 * std::numbers::pi * frequencyHz;
  const double root = std::sqrt(1 - h * h);
  const double wd = w * root;
  const double e = std::exp(-h * w * dt);
  const double sn = std::sin(wd * dt);
  const double cs = std::cos(wd * dt);
  const double hr = h / root;
  const double a11 = e * (hr * sn + cs);
  const double a12 = e * sn / wd;
  const double a21 = -w / root * e * sn;
  const double a22 = e * (cs - hr * sn);
  const double w2 = w * w;
  const double t1 = (2 * h * h - 1) / (w2 * dt);
  const double t2 = 2 * h / (w2 * w * dt);
  const double b11 = e * ((t1 + h / w) * sn / wd + (t2 + 1 / w2) * cs) - t2;
  const double b12 = -e * (t1 * sn / wd + t2 * cs) - 1 / w2 + t2;
  const double b21 = e * ((t1 + h / w) * (cs - hr * sn) - (t2 + 1 / w2) * (wd * sn + h * w * cs)) +
                     1 / (w2 * dt);
  const double b22 = -e * (t1 * (cs - hr * sn) - t2 * (wd * sn + h * w * cs)) - 1 / (w2 * dt);
  double x = 0;
  double v = 0;
  double maxX = 0;
  double maxV = 0;
  double maxA = 0;  // at rest the absolute acceleration -(2hw v + w^2 x) is 0
  const std::size_t n = acc.size();
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const double ai = acc[i];
    const double aj = acc[i + 1];
    const double xn = a11 * x + a12 * v + b11 * ai + b12 * aj;
    const double vn = a21 * x + a22 * v + b21 * ai + b22 * aj;
    x = xn;
    v = vn;
    maxX = std::max(maxX, std::fabs(x));
    maxV = std::max(maxV, std::fabs(v));
    maxA = std::max(maxA, std::fabs(2 * h * w * v + w2 * x));
  }
  peaks.absoluteAcceleration = maxA;
  peaks.relativeVelocity = maxV;
  peaks.relativeDisplacement = maxX;
  return peaks;
}

std::vector<double> ResponseSpectrum(std::span<const double> acceleration,
                                     double dt,
                                     const std::vector<double>& frequencies,
                                     double damping,
                                     SpectrumKind kind) {
  const int count = static_cast<int>(frequencies.size());
  std::vector<double> out(count, 0.0);
  const bool parallel = static_cast<long>(count) * static_cast<long>(acceleration.size()) > 200000;
  WorkerPool::Shared().For(count, [&](int i, int) {
    const PeakResponse p = OscillatorPeaks(acceleration, dt, frequencies[i], damping);
    switch (kind) {
      case SpectrumKind::kAbsoluteAcceleration:
        out[i] = p.absoluteAcceleration;
        break;
      case SpectrumKind::kRelativeVelocity:
        out[i] = p.relativeVelocity;
        break;
      case SpectrumKind::kRelativeDisplacement:
        out[i] = p.relativeDisplacement;
        break;
    }
  }, parallel);
  return out;
}

}  // namespace grova::solver
