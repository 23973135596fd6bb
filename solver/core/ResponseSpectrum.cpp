#include "solver/core/ResponseSpectrum.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "solver/core/WorkerPool.h"

namespace grova::solver {

namespace {

// The recurrence coefficients of one oscillator (theory.md, eq. 8.2).
struct Coefficients {
  double a11, a12, a21, a22, b11, b12, b21, b22;
  double c, k;  // absolute acceleration = -(c v + k x)
};

Coefficients CoefficientsOf(double dt, double frequencyHz, double h) {
  const double w = 2 * std::numbers::pi * frequencyHz;
  const double root = std::sqrt(1 - h * h);
  const double wd = w * root;
  const double e = std::exp(-h * w * dt);
  const double sn = std::sin(wd * dt);
  const double cs = std::cos(wd * dt);
  const double hr = h / root;
  const double w2 = w * w;
  const double t1 = (2 * h * h - 1) / (w2 * dt);
  const double t2 = 2 * h / (w2 * w * dt);
  Coefficients q;
  q.a11 = e * (hr * sn + cs);
  q.a12 = e * sn / wd;
  q.a21 = -w / root * e * sn;
  q.a22 = e * (cs - hr * sn);
  q.b11 = e * ((t1 + h / w) * sn / wd + (t2 + 1 / w2) * cs) - t2;
  q.b12 = -e * (t1 * sn / wd + t2 * cs) - 1 / w2 + t2;
  q.b21 =
      e * ((t1 + h / w) * (cs - hr * sn) - (t2 + 1 / w2) * (wd * sn + h * w * cs)) + 1 / (w2 * dt);
  q.b22 = -e * (t1 * (cs - hr * sn) - t2 * (wd * sn + h * w * cs)) - 1 / (w2 * dt);
  q.c = 2 * h * w;
  q.k = w2;
  return q;
}

// Several oscillators stepped side by side through the record: the lanes are independent, so
// the compiler keeps them in vector registers.
constexpr int kLanes = 8;

// Only the peak of `Kind` is tracked (0: all three). Built for AVX2 as well where the processor
// has it.
template <int Kind>
#if defined(__x86_64__) && defined(__linux__) && !defined(__SANITIZE_ADDRESS__)
__attribute__((target_clones("avx2", "default")))
#endif
void PeaksOfLanes(std::span<const double> acc, const Coefficients* q, int lanes, PeakResponse* out) {
  double a11[kLanes], a12[kLanes], a21[kLanes], a22[kLanes];
  double b11[kLanes], b12[kLanes], b21[kLanes], b22[kLanes], c[kLanes], k[kLanes];
  double x[kLanes] = {}, v[kLanes] = {}, maxX[kLanes] = {}, maxV[kLanes] = {}, maxA[kLanes] = {};
  for (int j = 0; j < kLanes; ++j) {
    const Coefficients& r = q[j < lanes ? j : 0];
    a11[j] = r.a11, a12[j] = r.a12, a21[j] = r.a21, a22[j] = r.a22;
    b11[j] = r.b11, b12[j] = r.b12, b21[j] = r.b21, b22[j] = r.b22;
    c[j] = r.c, k[j] = r.k;
  }
  const std::size_t n = acc.size();
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const double ai = acc[i];
    const double aj = acc[i + 1];
    for (int j = 0; j < kLanes; ++j) {
      const double xn = a11[j] * x[j] + a12[j] * v[j] + b11[j] * ai + b12[j] * aj;
      const double vn = a21[j] * x[j] + a22[j] * v[j] + b21[j] * ai + b22[j] * aj;
      x[j] = xn;
      v[j] = vn;
      if constexpr (Kind == 0 || Kind == 3) maxX[j] = std::max(maxX[j], std::fabs(xn));
      if constexpr (Kind == 0 || Kind == 2) maxV[j] = std::max(maxV[j], std::fabs(vn));
      if constexpr (Kind == 0 || Kind == 1)
        maxA[j] = std::max(maxA[j], std::fabs(c[j] * vn + k[j] * xn));
    }
  }
  for (int j = 0; j < lanes; ++j) {
    out[j].absoluteAcceleration = maxA[j];
    out[j].relativeVelocity = maxV[j];
    out[j].relativeDisplacement = maxX[j];
  }
}

}  // namespace

PeakResponse OscillatorPeaks(std::span<const double> acc, double dt, double frequencyHz, double h) {
  PeakResponse peaks;
  if (!(frequencyHz > 0) || acc.empty()) return peaks;  // at rest: all peaks 0
  const Coefficients q = CoefficientsOf(dt, frequencyHz, h);
  PeaksOfLanes<0>(acc, &q, 1, &peaks);
  return peaks;
}

std::vector<double> ResponseSpectrum(std::span<const double> acceleration,
                                     double dt,
                                     const std::vector<double>& frequencies,
                                     double damping,
                                     SpectrumKind kind) {
  const int count = static_cast<int>(frequencies.size());
  std::vector<double> out(count, 0.0);
  const int groups = (count + kLanes - 1) / kLanes;
  const bool parallel = static_cast<long>(count) * static_cast<long>(acceleration.size()) > 200000;
  WorkerPool::Shared().For(
      groups,
      [&](int g, int) {
        const int first = g * kLanes;
        const int lanes = std::min(kLanes, count - first);
        Coefficients q[kLanes];
        PeakResponse peaks[kLanes];
        int active = 0;
        int index[kLanes];
        for (int j = 0; j < lanes; ++j) {
          if (frequencies[first + j] > 0) {
            q[active] = CoefficientsOf(dt, frequencies[first + j], damping);
            index[active++] = first + j;
          }
        }
        if (active == 0 || acceleration.empty()) return;
        switch (kind) {
          case SpectrumKind::kAbsoluteAcceleration:
            PeaksOfLanes<1>(acceleration, q, active, peaks);
            break;
          case SpectrumKind::kRelativeVelocity:
            PeaksOfLanes<2>(acceleration, q, active, peaks);
            break;
          case SpectrumKind::kRelativeDisplacement:
            PeaksOfLanes<3>(acceleration, q, active, peaks);
            break;
        }
        for (int j = 0; j < active; ++j) {
          const PeakResponse& p = peaks[j];
          out[index[j]] = kind == SpectrumKind::kAbsoluteAcceleration ? p.absoluteAcceleration
                          : kind == SpectrumKind::kRelativeVelocity   ? p.relativeVelocity
                                                                      : p.relativeDisplacement;
        }
      },
      parallel);
  return out;
}

}  // namespace grova::solver
