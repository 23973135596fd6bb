// The equivalent-linear frequency-domain analysis of vertically propagating SH waves in a
// horizontally layered visco-elastic column over a visco-elastic half-space
// (solver/docs/theory.md). Build it from validated options and the input acceleration
// (m/s2, one value per time step), Run() it, then ask for histories, maxima and transfer
// functions of the final (converged or last) iteration.
#pragma once

#include <complex>
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "solver/core/SolverOptions.h"
#include "solver/core/SolverSummary.h"

namespace grova::solver {

// The wave a motion is taken of at a layer top.
enum class Wave {
  kComposite,  // E + F, the motion of the column there
  kIncident,   // E, the upgoing wave alone
};

enum class Quantity {
  kAcceleration,          // absolute, m/s2
  kVelocity,              // absolute, m/s
  kRelativeVelocity,      // minus the same wave's velocity at the top of the base layer, m/s
  kRelativeDisplacement,  // minus the same wave's displacement at the top of the base layer, m
  kStrain,                // shear strain at mid-depth (the base layer: at its top), ratio
  kStress,                // G x strain, tf/m2
  kDampedStress,          // the inverse transform of G* x strain, tf/m2
};

struct HistoryRequest {
  Quantity quantity = Quantity::kAcceleration;
  Wave wave = Wave::kComposite;  // motions only; strain and stress are of the column
  int layer = 1;                 // 1-based
};

// The properties of the final response, per layer (the base layer keeps G0 and its damping).
struct LayerResult {
  double g = 0;                // tf/m2
  double gRatio = 1;           // G / G0
  double damping = 0;          // ratio
  double maxStrain = 0;        // largest |strain| at mid-depth, ratio (0 for the base layer)
  double effectiveStrain = 0;  // strain ratio x max strain
};

class SiteResponse {
 public:
  // `options` must have passed CheckSolverOptions(options, inputAcceleration.size()).
  SiteResponse(SolverOptions options, std::vector<double> inputAcceleration);
  // Two input directions on the same column: their strains combine for the iteration as
  // options.strainCombination says; every history and spectrum is of the first direction.
  SiteResponse(SolverOptions options,
               std::vector<double> inputAcceleration,
               std::vector<double> secondAcceleration);
  ~SiteResponse();
  SiteResponse(const SiteResponse&) = delete;
  SiteResponse& operator=(const SiteResponse&) = delete;

  // The linear pass or the equivalent-linear iteration (theory.md, section 5).
  SolverSummary Run();

  const std::vector<LayerResult>& layerResults() const;
  int sampleCount() const;
  double frequencyStep() const;      // Hz of the FFT grid
  int activeFrequencyCount() const;  // grid points from 0 Hz up to the cut-off

  // One history of sampleCount() values per request, computed in parallel.
  std::vector<std::vector<double>> Histories(const std::vector<HistoryRequest>& requests) const;
  // The same into `out`, whose vectors are reused (no allocation once they have the size).
  void Histories(const std::vector<HistoryRequest>& requests,
                 std::vector<std::vector<double>>& out) const;
  // The same, calling ready(i) in the task that computed out[i] as soon as it is complete, so
  // that the caller's work on each history (formatting it) shares the same parallel loop.
  void Histories(const std::vector<HistoryRequest>& requests,
                 std::vector<std::vector<double>>& out,
                 const std::function<void(int index)>& ready) const;
  std::vector<double> History(const HistoryRequest& request) const;
  // The Fourier amplitude |X(f)| dt of a request's history at each active grid frequency
  // (theory.md, section 10), unsmoothed.
  std::vector<double> FourierAmplitudes(const HistoryRequest& request) const;
  // The spectrum of a history, the activeFrequencyCount() bins from 0 Hz of the transform of
  // length fftLength() (not divided), into `bins`.
  void Spectrum(const HistoryRequest& request, std::complex<double>* bins) const;
  int fftLength() const;

  // |W(target) / W(reference)| at each frequency (Hz) for signed layers: +n is E+F at layer n,
  // -n the incident wave E there (theory.md, section 6). Exact at any frequency.
  std::vector<double> TransferAmplitudes(int target,
                                         int reference,
                                         const std::vector<double>& frequencies) const;
  // The same for several (target, reference) pairs on the grid k x step Hz, k = 0..count-1.
  std::vector<std::vector<double>> TransferAmplitudes(const std::vector<std::pair<int, int>>& pairs,
                                                      double step,
                                                      int count) const;

  // The effective strain of a soil layer (1-based) at each active grid frequency, from the
  // final strain spectrum (theory.md, section 13): alpha x the largest strain everywhere when
  // the effective strain does not depend on frequency.
  std::vector<double> EffectiveStrains(int layer) const;
  // G (tf/m2) and the damping ratio of a layer (1-based) at a frequency (Hz), as the final
  // response uses them.
  void PropertiesAt(int layer, double hz, double& g, double& damping) const;

  // Up- and downgoing amplitudes at every layer top for a unit surface amplitude (E1 = F1 = 1)
  // at circular frequency omega with the current properties.
  void Amplitudes(double omega,
                  std::vector<std::complex<double>>& up,
                  std::vector<std::complex<double>>& down) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The largest magnitude of count values, or a NaN when one of them is not a number (so that
// it cannot pass unseen); searched on vectors of lanes.
double PeakMagnitude(const double* values, std::size_t count);
float PeakMagnitude(const float* values, std::size_t count);

// The moving average of `values` over +-halfWidth points (fewer at the ends); 0 leaves them.
std::vector<double> SmoothAmplitudes(const std::vector<double>& values, int halfWidth);

}  // namespace grova::solver
