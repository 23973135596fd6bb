#include "solver/core/ResponseSpectrum.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <mutex>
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
// The resampled step's share of the period of an oscillator: at most an eighth, eight samples
// or more a period (ten or more up to 0.8 of the Nyquist frequency).
constexpr double kLargestStepShare = 0.125;
using Lanes = double __attribute__((vector_size(kWidth * sizeof(double))));
using LaneBits = std::int64_t __attribute__((vector_size(kWidth * sizeof(double))));

// The running largest magnitude of one response, and with Refine the magnitudes of its two
// neighbouring samples, for the parabola through the three (theory.md, section 8): the peak is
// judged one step late, when the sample after it is known.
struct Track {
  Lanes peak = {}, left = {}, right = {}, last = {}, beforeLast = {};
};

template <bool Refine>
inline void Follow(Track& t, Lanes y) {
  if constexpr (Refine) {
    const LaneBits later = t.peak < t.last;
    t.peak = later ? t.last : t.peak;
    t.left = later ? t.beforeLast : t.left;
    t.right = later ? y : t.right;
    t.beforeLast = t.last;
    t.last = y;
  } else {
    // std::max(m, |y|) lane by lane: |y| when m < |y|, else m.
    t.peak = t.peak < y ? y : t.peak;
  }
}

// The largest magnitude of lane l: with Refine the vertex of the parabola through the largest
// sample and its neighbours (the last sample, when it is the largest, has no right neighbour
// and is taken as it stands).
template <bool Refine>
double PeakOf(const Track& t, int l) {
  if constexpr (!Refine) {
    return t.peak[l];
  } else {
    if (t.last[l] > t.peak[l]) return t.last[l];
    const double m = t.peak[l];
    const double b = 0.5 * (t.right[l] - t.left[l]);
    const double c = 0.5 * (t.left[l] + t.right[l]) - m;
    return c < 0 ? m - b * b / (4 * c) : m;
  }
}

// Only the peak of `Kind` is tracked (0: all three). Built for AVX2 as well where the processor
// has it.
template <int Kind, bool Refine>
// (Not under clang, the fuzzing build's compiler: it cannot clone templates; nor under the
// address or thread sanitizer, whose run-time is not yet set up when the resolver runs.)
#if defined(__x86_64__) && defined(__linux__) && !defined(__SANITIZE_ADDRESS__) && \
    !defined(__SANITIZE_THREAD__) && !defined(__clang__)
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
  Lanes x[kGroups] = {}, v[kGroups] = {};
  Track maxX[kGroups], maxV[kGroups], maxA[kGroups];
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
      if constexpr (Kind == 0 || Kind == 3) {
        Follow<Refine>(maxX[g], (Lanes)((LaneBits)xn & magnitude));
      }
      if constexpr (Kind == 0 || Kind == 2) {
        Follow<Refine>(maxV[g], (Lanes)((LaneBits)vn & magnitude));
      }
      if constexpr (Kind == 0 || Kind == 1) {
        Follow<Refine>(maxA[g], (Lanes)((LaneBits)(c[g] * vn + k[g] * xn) & magnitude));
      }
    }
  }
  for (int j = 0; j < lanes; ++j) {
    out[j].absoluteAcceleration = PeakOf<Refine>(maxA[j / kWidth], j % kWidth);
    out[j].relativeVelocity = PeakOf<Refine>(maxV[j / kWidth], j % kWidth);
    out[j].relativeDisplacement = PeakOf<Refine>(maxX[j / kWidth], j % kWidth);
  }
}

// sin(pi x) / (pi x).
double Sinc(double x) {
  if (x == 0) return 1;
  const double a = std::numbers::pi * x;
  return std::sin(a) / a;
}

}  // namespace

PeakResponse OscillatorPeaks(std::span<const double> acc, double dt, double frequencyHz, double h) {
  PeakResponse peaks;
  if (!(frequencyHz > 0) || acc.empty()) return peaks;  // at rest: all peaks 0
  const Coefficients q = CoefficientsOf(dt, frequencyHz, h);
  PeaksOfLanes<0, false>(acc, &q, 1, &peaks);
  return peaks;
}

int ResamplingFactor(double dt, double frequencyHz) {
  int factor = 1;
  while (factor < 64 && frequencyHz * dt / factor > kLargestStepShare) factor *= 2;
  return factor;
}

ResamplingPlans::ResamplingPlans(int coarseLength) : coarseLength_(coarseLength) {}
ResamplingPlans::~ResamplingPlans() = default;

const RealFft& ResamplingPlans::Of(int factor) {
  std::lock_guard<std::mutex> lock(mutex_);
  std::unique_ptr<RealFft>& plan = plans_[factor];
  if (!plan) plan = std::make_unique<RealFft>(factor * coarseLength_);
  return *plan;
}

ResampledExcitation::ResampledExcitation(ResamplingPlans& plans,
                                         const std::complex<double>* bins,
                                         int active,
                                         int samples,
                                         double dt,
                                         const std::vector<double>& frequencies)
    : dt_(dt) {
  for (double f : frequencies) {
    if (!(f > 0)) continue;
    std::vector<double>& record = records_[ResamplingFactor(dt, f)];
    if (!record.empty()) continue;
    const int factor = ResamplingFactor(dt, f);
    const RealFft& fine = plans.Of(factor);
    RealFft::ComplexBuffer spectrum = fine.MakeComplexBuffer();
    RealFft::RealBuffer real = fine.MakeRealBuffer();
    BandLimitedRecord(
        fine, bins, active, fine.length() / factor, samples, factor, spectrum, real, record);
  }
}

std::vector<double> ResampledExcitation::Spectrum(const std::vector<double>& frequencies,
                                                  double damping,
                                                  SpectrumKind kind) const {
  std::vector<double> out(frequencies.size(), 0.0);
  for (const auto& [factor, record] : records_) {
    std::vector<double> group;
    std::vector<std::size_t> where;
    for (std::size_t i = 0; i < frequencies.size(); ++i) {
      if (frequencies[i] > 0 && ResamplingFactor(dt_, frequencies[i]) == factor) {
        group.push_back(frequencies[i]);
        where.push_back(i);
      }
    }
    const std::vector<double> values = ResponseSpectrum(record, dt_ / factor, group, damping, kind);
    for (std::size_t j = 0; j < where.size(); ++j) out[where[j]] = values[j];
  }
  return out;
}

void BandLimitedRecord(const RealFft& fine,
                       const std::complex<double>* bins,
                       int active,
                       int coarseLength,
                       int samples,
                       int factor,
                       RealFft::ComplexBuffer& spectrum,
                       RealFft::RealBuffer& real,
                       std::vector<double>& out) {
  std::complex<double>* x = spectrum.get();
  std::fill(x, x + fine.spectrumSize(), std::complex<double>{});
  const double fineLength = static_cast<double>(coarseLength) * factor;
  for (int k = 0; k < active; ++k) {
    // The recurrence's linear interpolation at the fine step filters by sinc^2; the bins are
    // raised by as much beforehand.
    const double s = Sinc(k / fineLength);
    x[k] = bins[k] / (s * s);
  }
  // The coarse grid's DC and Nyquist bins are counted once (their real parts), every other bin
  // twice; on the finer grid the Nyquist bin is an ordinary one and counts twice.
  x[0] = x[0].real();
  if (active > coarseLength / 2) x[coarseLength / 2] = 0.5 * x[coarseLength / 2].real();
  fine.Inverse(x, real.get());
  const std::size_t count = static_cast<std::size_t>(factor) * (samples - 1) + 1;
  out.resize(count);
  const double scale = 1.0 / coarseLength;
  for (std::size_t j = 0; j < count; ++j) out[j] = real[j] * scale;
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
            PeaksOfLanes<1, true>(acceleration, q, active, peaks);
            break;
          case SpectrumKind::kRelativeVelocity:
            PeaksOfLanes<2, true>(acceleration, q, active, peaks);
            break;
          case SpectrumKind::kRelativeDisplacement:
            PeaksOfLanes<3, true>(acceleration, q, active, peaks);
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
