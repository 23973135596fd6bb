#include "solver/core/ResponseSpectrum.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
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

// Several oscillators stepped side by side through the record, one per lane of a vector, in
// kGroups independent vectors so that the recurrence's chains of dependent products overlap.
// Each lane performs the scalar recurrence's operations in the same order (no fused
// multiply-add), so a lane gives the same bits as an oscillator alone.
constexpr int kWidth = 4;
constexpr int kGroups = 2;
constexpr int kLanes = kWidth * kGroups;
using Lanes = double __attribute__((vector_size(kWidth * sizeof(double))));
using LaneBits = std::int64_t __attribute__((vector_size(kWidth * sizeof(double))));

// Only the peak of `Kind` is tracked (0: all three). Built for AVX2 as well where the processor
// has it.
template <int Kind>
// (Not under clang, the fuzzing build's compiler: it cannot clone templates.)
#if defined(__x86_64__) && defined(__linux__) && !defined(__SANITIZE_ADDRESS__) && \
    !defined(__clang__)
__attribute__((target_clones("avx2", "default")))
#endif
void PeaksOfLanes(std::span<const double> acc, const Coefficients* q, int lanes, PeakResponse* out) {
  Lanes a11[kGroups], a12[kGroups], a21[kGroups], a22[kGroups];
  Lanes b11[kGroups], b12[kGroups], b21[kGroups], b22[kGroups], c[kGroups], k[kGroups];
  for (int j = 0; j < kLanes; ++j) {
    const Coefficients& r = q[j < lanes ? j : 0];
    const int g = j / kWidth;
    const int l = j % kWidth;
    a11[g][l] = r.a11, a12[g][l] = r.a12, a21[g][l] = r.a21, a22[g][l] = r.a22;
    b11[g][l] = r.b11, b12[g][l] = r.b12, b21[g][l] = r.b21, b22[g][l] = r.b22;
    c[g][l] = r.c, k[g][l] = r.k;
  }
  // Clears the sign bit: the lanes' fabs.
  const LaneBits magnitude = LaneBits{} + std::numeric_limits<std::int64_t>::max();
  Lanes x[kGroups] = {}, v[kGroups] = {}, maxX[kGroups] = {}, maxV[kGroups] = {},
        maxA[kGroups] = {};
  const std::size_t n = acc.size();
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const double ai = acc[i];
    const double aj = acc[i + 1];
#pragma GCC unroll 4
    for (int g = 0; g < kGroups; ++g) {
      const Lanes xn = a11[g] * x[g] + a12[g] * v[g] + b11[g] * ai + b12[g] * aj;
      const Lanes vn = a21[g] * x[g] + a22[g] * v[g] + b21[g] * ai + b22[g] * aj;
      x[g] = xn;
      v[g] = vn;
      // std::max(m, |y|) lane by lane: |y| when m < |y|, else m.
      if constexpr (Kind == 0 || Kind == 3) {
        const Lanes y = (Lanes)((LaneBits)xn & magnitude);
        maxX[g] = maxX[g] < y ? y : maxX[g];
      }
      if constexpr (Kind == 0 || Kind == 2) {
        const Lanes y = (Lanes)((LaneBits)vn & magnitude);
        maxV[g] = maxV[g] < y ? y : maxV[g];
      }
      if constexpr (Kind == 0 || Kind == 1) {
        const Lanes y = (Lanes)((LaneBits)(c[g] * vn + k[g] * xn) & magnitude);
        maxA[g] = maxA[g] < y ? y : maxA[g];
      }
    }
  }
  for (int j = 0; j < lanes; ++j) {
    out[j].absoluteAcceleration = maxA[j / kWidth][j % kWidth];
    out[j].relativeVelocity = maxV[j / kWidth][j % kWidth];
    out[j].relativeDisplacement = maxX[j / kWidth][j % kWidth];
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
