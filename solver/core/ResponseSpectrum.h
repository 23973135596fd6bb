// Response spectra of a ground acceleration record: the peak responses of damped
// single-degree-of-freedom oscillators, integrated by the recurrence of Nigam and Jennings
// (1969), which is exact for an excitation that is linear between samples
// (solver/docs/theory.md, section 8).
#pragma once

#include <span>
#include <vector>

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

// Peaks over the record of x'' + 2 h w x' + w^2 x = -a(t), starting at rest; a in m/s2 at
// step dt. frequencyHz > 0, 0 <= damping < 1. A frequency of 0 gives zeros.
PeakResponse OscillatorPeaks(std::span<const double> acceleration,
                             double dt,
                             double frequencyHz,
                             double damping);

// One spectrum of one kind at each frequency, computed in parallel.
std::vector<double> ResponseSpectrum(std::span<const double> acceleration,
                                     double dt,
                                     const std::vector<double>& frequencies,
                                     double damping,
                                     SpectrumKind kind);

}  // namespace grova::solver
