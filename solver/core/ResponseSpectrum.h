// Response spectra of a ground acceleration record: the peak responses of damped
// single-degree-of-freedom oscillators, integrated by the recurrence of Nigam and Jennings
// (1969), which is exact for an excitation that is linear between samples, on the band-limited
// record resampled to a finer step (solver/docs/theory.md, section 8).
#pragma once

#include <complex>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "solver/core/RealFft.h"

namespace grova::solver {

enum class SpectrumKind : int {
  kAbsoluteAcceleration = 1,  // m/s2
  kRelativeVelocity = 2,      // m/s
  kRelativeDisplacement = 3,  // m
};

struct PeakResponse {
  double absoluteAcceleration = 0;
  double relativeVelocity = 0;
  double relativeDisplacement = 0;
};

// Peaks over the samples of the record of x'' + 2 h w x' + w^2 x = -a(t), starting at rest; a
// in m/s2 at step dt. frequencyHz > 0, 0 <= damping < 1. A frequency of 0 gives zeros.
PeakResponse OscillatorPeaks(std::span<const double> acceleration,
                             double dt,
                             double frequencyHz,
                             double damping);

// The factor (a power of two) by which a record of step dt is resampled for the recurrence of an
// oscillator of this frequency: the finer step is at most an eighth of its period.
int ResamplingFactor(double dt, double frequencyHz);

// The band-limited excitation at step dt / factor (theory.md, section 8): the signal whose
// spectrum is bins[0..active) of a record of coarseLength points (the forward transform, not
// divided), sampled over the span of its first `samples` points (factor (samples - 1) + 1
// values into `out`). Each bin is divided by sinc^2(f dt / factor), the filter of the
// recurrence's linear interpolation. `fine` has the length factor x coarseLength; `spectrum`
// and `real` are its buffers.
void BandLimitedRecord(const RealFft& fine,
                       const std::complex<double>* bins,
                       int active,
                       int coarseLength,
                       int samples,
                       int factor,
                       RealFft::ComplexBuffer& spectrum,
                       RealFft::RealBuffer& real,
                       std::vector<double>& out);

// FFT plans of the lengths factor x coarseLength, made on first use; any thread may ask.
class ResamplingPlans {
 public:
  explicit ResamplingPlans(int coarseLength);
  ~ResamplingPlans();
  const RealFft& Of(int factor);

 private:
  int coarseLength_;
  std::mutex mutex_;
  std::map<int, std::unique_ptr<RealFft>> plans_;
};

// The band-limited excitation with the bins bins[0..active) of a record of
// plans' coarse length points (`samples` of them kept, step dt), resampled for the oscillators
// of `frequencies`: one record for each factor they need.
class ResampledExcitation {
 public:
  ResampledExcitation(ResamplingPlans& plans,
                      const std::complex<double>* bins,
                      int active,
                      int samples,
                      double dt,
                      const std::vector<double>& frequencies);
  // The spectrum at each of the frequencies given to the constructor (or some of them), each
  // oscillator stepped on the record of its own factor; 0 Hz gives 0.
  std::vector<double> Spectrum(const std::vector<double>& frequencies,
                               double damping,
                               SpectrumKind kind) const;

 private:
  double dt_;
  std::map<int, std::vector<double>> records_;  // by factor
};

// One spectrum of one kind at each frequency, computed in parallel. Each peak is the vertex of
// the parabola through the largest sample and its two neighbours, so that a peak between
// samples is not cut short.
std::vector<double> ResponseSpectrum(std::span<const double> acceleration,
                                     double dt,
                                     const std::vector<double>& frequencies,
                                     double damping,
                                     SpectrumKind kind);

}  // namespace grova::solver
