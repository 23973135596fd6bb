// The output spectra of SiteResponse: the spectrum and history of a requested quantity,
// the Fourier amplitudes, the amplitudes of the waves at a frequency and the transfer
// functions between layers.
#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <utility>
#include <vector>

#include "solver/core/SiteResponseImpl.h"

namespace grova::solver {
namespace {

// |W(target) / W(reference)| of signed layers: +n is E+F at layer n, -n is E there. A vanishing
// reference (a node of an undamped column) gives a large finite ratio.
double Ratio(int target, int reference, const Complex* up, const Complex* down) {
  // Layer numbers are 1-based and the sign only selects the wave, so -3 reads up[2] alone and +3
  // reads up[2] + down[2]. Zero is not a valid layer, as it would index -1.
  const int t = std::abs(target) - 1;
  const int r = std::abs(reference) - 1;
  const Complex wt = target < 0 ? up[t] : up[t] + down[t];
  const Complex wr = reference < 0 ? up[r] : up[r] + down[r];
  // Both waves enter the scale even for an E-only reference, so the floor follows the size of the
  // amplitudes and the ratio doesn't depend on their common factor.
  const double scale = Magnitude1(up[r]) + Magnitude1(down[r]);
  const double denominator = std::max(std::abs(wr), kVanishingReference * scale);
  return denominator > 0 ? std::abs(wt) / denominator : 0.0;
}

}  // namespace

// The first call sizes the vector for the whole pool, so it has to come from the calling thread
// before a parallel loop starts. Afterwards a worker touches only its own slot, and the returned
// reference stays valid because the vector is not resized again here.
SiteResponse::Impl::Scratch& SiteResponse::Impl::ScratchOf(int worker) const {
  if (scratch.empty()) scratch.resize(static_cast<std::size_t>(WorkerPool::Shared().size()));
  Scratch& s = scratch[static_cast<std::size_t>(worker)];
  // The spectrum pointer stands for the whole set of buffers, which a worker allocates on its
  // first use and then keeps.
  if (!s.spectrum) {
    s.spectrum = fft.MakeComplexBuffer();
    s.real = fft.MakeRealBuffer();
    s.history.resize(nSamples);
    s.singleSpectrum = peakFft.MakeComplexBuffer();
    s.singleReal = peakFft.MakeRealBuffer();
  }
  return s;
}

// Reads the spectra stored by an earlier sweep, including the wave spectra for motions and the
// base strain for the base layer. It writes exactly nActive bins, so the caller's buffer must hold
// at least that many.
void SiteResponse::Impl::FillSpectrum(const HistoryRequest& request, Complex* bins) const {
  const int m = request.layer - 1;
  const int base = nLayers - 1;
  const bool incident = request.wave == Wave::kIncident;
  // Spectra are stored layer by layer in rows of nActive: with nActive = 1000, layer index 2 at k
  // = 5 is entry 2005.
  auto wave = [&](int layer, int k) {
    const std::size_t at = static_cast<std::size_t>(layer) * nActive + k;
    return incident ? upSpec[at] : upSpec[at] + downSpec[at];
  };
  auto strain = [&](int k) {
    // strainSpec has rows for the soil layers only; the base has its own row, taken at its top
    // rather than at mid-depth.
    return m < base ? strainSpec[static_cast<std::size_t>(m) * nActive + k] : baseStrainSpec[k];
  };
  bins[0] = Complex{};
  for (int k = 0; k < nActive; ++k) {
    const double omega = k * dOmega;
    Complex v{};
    switch (request.quantity) {
      case Quantity::kAcceleration:
        v = wave(m, k);
        break;
      case Quantity::kVelocity:
        // Dividing by i omega integrates once in time. At k = 0 that would divide by zero, so the
        // bin keeps its zero.
        if (k > 0) v = wave(m, k) / (kI * omega);
        break;
      case Quantity::kRelativeVelocity:
        // The base motion is taken with the same wave choice as the layer's, so an incident
        // request subtracts the incident base wave.
        if (k > 0) v = (wave(m, k) - wave(base, k)) / (kI * omega);
        break;
      case Quantity::kRelativeDisplacement:
        if (k > 0) v = (wave(m, k) - wave(base, k)) / (-omega * omega);
        break;
      case Quantity::kStrain:
        v = strain(k);
        break;
      case Quantity::kStress:
      case Quantity::kDampedStress: {
        // The plain stress uses the modulus g alone, while the damped stress uses the complex one,
        // which also shifts the phase against the strain.
        Complex modulus = request.quantity == Quantity::kStress ? g[m] : media[m].gStar;
        if (varying) {
          double gm = 0, hm = 0;
          PropertiesAt(m, omega, gm, hm);
          modulus = request.quantity == Quantity::kStress
                        ? Complex(gm)
                        : ComplexModulus(options.modulusForm, gm, hm);
        }
        v = strain(k) * modulus;
        break;
      }
    }
    bins[k] = v;
  }
}

std::vector<std::vector<double>> SiteResponse::Histories(
    const std::vector<HistoryRequest>& requests) const {
  std::vector<std::vector<double>> out;
  Histories(requests, out);
  return out;
}

void SiteResponse::Histories(const std::vector<HistoryRequest>& requests,
                             std::vector<std::vector<double>>& out) const {
  Histories(requests, out, [](int) {});
}

// The other overloads end up here. When the loop runs in parallel, `ready` is called from the
// workers in no fixed order, so it must tolerate concurrent calls; history `index` is complete by
// then.
void SiteResponse::Histories(const std::vector<HistoryRequest>& requests,
                             std::vector<std::vector<double>>& out,
                             const std::function<void(int index)>& ready) const {
  const Impl& s = *impl_;
  out.resize(requests.size());
  const int count = static_cast<int>(requests.size());
  // With nFft = 16384, three requests (49152) run serially and four (65536) in parallel.
  const bool parallel = static_cast<long>(count) * s.nFft > 50000;
  // Sizes the scratch vector before workers can reach it at the same time.
  s.ScratchOf(0);
  WorkerPool::Shared().For(
      count,
      [&](int i, int worker) {
        Impl::Scratch& buffers = s.ScratchOf(worker);
        out[i].resize(s.nSamples);
        s.ToHistory([&](Complex* bins) { s.FillSpectrum(requests[i], bins); },
                    buffers.spectrum,
                    buffers.real,
                    out[i].data());
        ready(i);
      },
      parallel);
}

std::vector<double> SiteResponse::History(const HistoryRequest& request) const {
  return std::move(Histories({request}).front());
}

void SiteResponse::Spectrum(const HistoryRequest& request, Complex* bins) const {
  impl_->FillSpectrum(request, bins);
}

int SiteResponse::fftLength() const {
  return impl_->nFft;
}

// Solves one arbitrary frequency without scaling to the input motion, so the results are
// meaningful relative to each other, as Ratio uses them.
void SiteResponse::Amplitudes(double omega,
                              std::vector<Complex>& up,
                              std::vector<Complex>& down) const {
  const Impl& s = *impl_;
  const int n = s.nLayers;
  std::vector<Medium> varyingMedia;
  const Medium* md = s.media.data();
  if (s.varying) {
    // The media of this frequency go into a local vector, leaving the shared ones untouched, so
    // several workers can call this at once.
    varyingMedia.resize(n);
    s.MediaAt(omega, varyingMedia.data());
    md = varyingMedia.data();
  }
  std::vector<Complex> full(n), fullInv(n);
  for (int m = 0; m < n; ++m) {
    const Complex phase = kI * omega * md[m].tau;
    full[m] = std::exp(phase);
    fullInv[m] = std::exp(-phase);
  }
  up.resize(n);
  down.resize(n);
  Complex* const fullRow = full.data();
  Complex* const fullInvRow = fullInv.data();
  Complex* const upRow = up.data();
  Complex* const downRow = down.data();
  Recurse<1>(n, md, &fullRow, &fullInvRow, &upRow, &downRow);
}

std::vector<double> SiteResponse::FourierAmplitudes(const HistoryRequest& request) const {
  const Impl& s = *impl_;
  std::vector<Complex> bins(static_cast<std::size_t>(s.nActive));
  s.FillSpectrum(request, bins.data());
  std::vector<double> out(bins.size());
  // The factor dt turns the discrete sum into an approximation of the Fourier integral: a bin of
  // magnitude 200 at dt = 0.005 gives 1.0.
  for (std::size_t k = 0; k < bins.size(); ++k) out[k] = std::abs(bins[k]) * s.options.dt;
  return out;
}

std::vector<std::vector<double>> SiteResponse::TransferAmplitudes(
    const std::vector<std::pair<int, int>>& pairs, double step, int count) const {
  const Impl& s = *impl_;
  // Full size from the start, so that workers write separate elements and nothing is reallocated.
  std::vector<std::vector<double>> out(pairs.size(), std::vector<double>(count, 0.0));
  const double omegaStep = 2 * std::numbers::pi * step;
  if (s.varying) {
    // No uniform phase steps: each frequency on its own.
    WorkerPool::Shared().For(
        count,
        [&](int k, int) {
          std::vector<Complex> up, down;
          Amplitudes(k * omegaStep, up, down);
          for (std::size_t p = 0; p < pairs.size(); ++p) {
            out[p][k] = Ratio(pairs[p].first, pairs[p].second, up.data(), down.data());
          }
        },
        count > 2000);
    return out;
  }
  // One pass over the layers serves every pair at a frequency. The waves arrive unscaled, which
  // the ratio cancels.
  s.UniformSweep(
      count,
      omegaStep,
      static_cast<long>(count) * s.nLayers > 20000,
      [&](int k, int, const Complex* up, const Complex* down, const Complex*, const Complex*) {
        for (std::size_t p = 0; p < pairs.size(); ++p) {
          out[p][k] = Ratio(pairs[p].first, pairs[p].second, up, down);
        }
      });
  return out;
}

std::vector<double> SiteResponse::TransferAmplitudes(int target,
                                                     int reference,
                                                     const std::vector<double>& frequencies) const {
  std::vector<double> out(frequencies.size(), 0.0);
  const int count = static_cast<int>(frequencies.size());
  // Blocks of frequencies, each with its own amplitude vectors.
  constexpr int kBlock = 512;
  // Rounds up: 1000 frequencies give 1511 / 512 = 2 blocks, the second holding 488, and an empty
  // list gives none.
  const int blocks = (count + kBlock - 1) / kBlock;
  WorkerPool::Shared().For(
      blocks,
      [&](int block, int) {
        std::vector<Complex> up, down;
        for (int i = block * kBlock; i < std::min(count, (block + 1) * kBlock); ++i) {
          Amplitudes(2 * std::numbers::pi * frequencies[i], up, down);
          out[i] = Ratio(target, reference, up.data(), down.data());
        }
      },
      count > 2000);
  return out;
}

}  // namespace grova::solver
