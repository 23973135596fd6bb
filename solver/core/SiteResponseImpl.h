// The state of one analysis of SiteResponse and the pieces its source files share: the
// spectra's storage, the per-layer constants, and the sweep over a uniform frequency grid.
// Private to solver/core: the layer properties, the sweeps, the strain peaks, the frequency
// dependence and the output spectra are each defined in their own SiteResponse*.cpp.
#pragma once

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "solver/core/RealFft.h"
#include "solver/core/SiteResponse.h"
#include "solver/core/WorkerPool.h"

namespace grova::solver {
namespace site {

using Complex = std::complex<double>;
constexpr Complex kI{0.0, 1.0};

// An allocator that leaves the elements of a resize unwritten: the spectra below (up to a few
// hundred MB) are then first written, page by page, by the sweep's workers in parallel,
// instead of being zeroed by one thread before the sweep overwrites every entry.
template <class T>
struct UnwrittenAllocator : std::allocator<T> {
  UnwrittenAllocator() = default;
  template <class U>
  UnwrittenAllocator(const UnwrittenAllocator<U>&) noexcept {}
  template <class U>
  struct rebind {
    using other = UnwrittenAllocator<U>;
  };
  template <class U>
  void construct(U*) noexcept {}
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};
// Spectra [layer * nActive + k] of which a sweep writes every entry.
using Spectra = std::vector<Complex, UnwrittenAllocator<Complex>>;

// Frequencies handled by one task of the sweep; the phase factors are re-seeded exactly at
// every kReseed-th step so that the products never drift (theory.md, section 7).
constexpr int kChunk = 256;
constexpr int kReseed = 32;
constexpr int kWays = 4;  // divides kChunk and kReseed
// Amplitudes grow downwards at high frequencies in damped layers; they are scaled down
// before they could overflow (the upper layers' share then underflows, as it physically does).
constexpr double kRescaleAbove = 1e150;
constexpr double kRescaleBy = 1e-150;
// A reference motion smaller than this share of its wave amplitudes counts as zero.
constexpr double kVanishingReference = 1e-10;
// The largest growth (natural logarithm of the amplitude ratio) of a wave across one layer at
// the highest computed frequency: with amplitudes kept below kRescaleAbove, a layer's product
// then stays far inside the range of a double (theory.md, section 7).
constexpr double kLargestLayerGrowth = 300;
// The largest impedance ratio of two neighbouring layers, for the same reason.
constexpr double kLargestImpedanceRatio = 1e20;

// The per-layer constants of one set of properties (theory.md, section 1).
struct Medium {
  Complex gStar;
  Complex slowness;   // sqrt(rho / G*), s/m
  Complex tau;        // thickness x slowness, the complex travel time, s
  Complex halfAlpha;  // alpha / 2, alpha = impedance(m) / impedance(m + 1)
};

inline double Magnitude1(const Complex& z) {
  return std::fabs(z.real()) + std::fabs(z.imag());
}

// The input wave at the input layer in the unit-surface solution (theory.md, eq. 3.1), from E
// and F there; `scale` is their size, against which a vanishing reference is judged.
inline Complex InputReference(InputWave wave,
                              const Complex& up,
                              const Complex& down,
                              double* scale) {
  *scale = Magnitude1(up) + Magnitude1(down);
  switch (wave) {
    case InputWave::kIncident:
      return up;
    case InputWave::kWithin:
      return up + down;
    case InputWave::kOutcrop:
      return 2.0 * up;
    case InputWave::kReflected:
      return down;
  }
  return up;
}

// The factor that scales the unit-surface solution to the input motion `input` at the input
// layer, from E and F there (theory.md, eq. 3.1); zero where the reference vanishes.
inline Complex InputScale(InputWave wave,
                          const Complex& up,
                          const Complex& down,
                          const Complex& input) {
  double scale = 0;
  const Complex ref = InputReference(wave, up, down, &scale);
  Complex s{};
  if (std::abs(ref) > kVanishingReference * scale && std::isfinite(scale)) s = input / ref;
  return s;
}

// E and F at every layer top for E1 = F1 = 1 (theory.md, eq. 1.4) of W frequencies at once
// (the same layers, independent chains), from the phase factors exp(+-i w tau) of each
// layer and the layers' constants in `column`.
template <int W>
void Recurse(int layers,
             const Medium* column,
             Complex* const* full,
             Complex* const* fullInv,
             Complex* const* up,
             Complex* const* down) {
  for (int w = 0; w < W; ++w) {
    up[w][0] = 1.0;
    down[w][0] = 1.0;
  }
  for (int m = 0; m + 1 < layers; ++m) {
    const Complex halfAlpha = column[m].halfAlpha;
    bool large = false;
    for (int w = 0; w < W; ++w) {
      // E' = ((1 + a) E e + (1 - a) F / e) / 2 and F' likewise (theory.md, eq. 1.4), as the
      // half sum plus and minus alpha times the half difference.
      const Complex a = up[w][m] * full[w][m];
      const Complex b = down[w][m] * fullInv[w][m];
      const Complex sum = 0.5 * (a + b);
      const Complex difference = halfAlpha * (a - b);
      up[w][m + 1] = sum + difference;
      down[w][m + 1] = sum - difference;
      large |= Magnitude1(up[w][m + 1]) + Magnitude1(down[w][m + 1]) > kRescaleAbove;
    }
    if (large) {
      for (int w = 0; w < W; ++w) {
        if (Magnitude1(up[w][m + 1]) + Magnitude1(down[w][m + 1]) <= kRescaleAbove) continue;
        for (int j = 0; j <= m + 1; ++j) {
          up[w][j] *= kRescaleBy;
          down[w][j] *= kRescaleBy;
        }
      }
    }
  }
}

}  // namespace site

// The SiteResponse*.cpp files, the only ones that include this header, use these unqualified.
using namespace site;

struct SiteResponse::Impl {
  SolverOptions options;
  std::vector<double> input;
  int nSamples = 0;
  int nLayers = 0;
  int nFft = 0;
  int nSpec = 0;
  int nActive = 0;
  double df = 0;
  double dOmega = 0;
  RealFft fft;
  SingleInverseFft peakFft;  // MaxStrains() only

  std::vector<double> density;
  std::vector<double> g;  // current shear modulus, tf/m2
  std::vector<double> h;  // current damping ratio
  // Some layer's damping depends on frequency, so the media of `media` (those of 0 Hz) do not
  // hold at the other frequencies.
  bool varying = false;
  bool dampingVaries = false;  // some layer has added damping terms
  std::vector<Medium> media;
  std::vector<Complex> inputSpectrum;  // active part, m/s2 x s
  // The second input direction, when there is one: its spectrum and strain spectra.
  std::vector<Complex> inputSpectrum2;
  Spectra strainSpec2;

  // Frequency-dependent properties (theory.md, section 13). effStrain [layer * nActive + k]
  // holds the effective strain per frequency (IANATP 2, 3); peakHz the strain spectrum's peak
  // frequency per soil layer (IANATP 4, 5); both are empty until a strain spectrum exists.
  std::vector<double> effStrain;
  std::vector<double> peakHz;

  // Spectra of the last sweep, [layer * nActive + k]: strain at mid-depth of the soil
  // layers, and the acceleration of E and F at every layer top.
  Spectra strainSpec;
  Spectra upSpec;
  Spectra downSpec;
  Spectra baseStrainSpec;  // strain at the top of the base layer
  std::vector<LayerResult> results;

  Impl(SolverOptions o, std::vector<double> acc, std::vector<double> acc2);

  int SoilLayers() const { return nLayers - 1; }

  // Layer properties (SiteResponseLayers.cpp).
  std::string Unrepresentable() const;
  void UpdateMedia();
  double EffectiveStrainAt(int m, double hz) const;
  void PropertiesAt(int m, double omega, double& gm, double& hm) const;
  void MediaAt(double omega, Medium* md) const;

  // Sweeps (SiteResponseSweeps.cpp).
  void Sweep(bool wantStrain, bool wantMotion);
  void VaryingSweep(bool wantStrain,
                    bool wantMotion,
                    const std::vector<Complex>& input,
                    Spectra& strain);
  void StrainSweep(const std::vector<Complex>& input, Spectra& strain);
  void FrequencyOutputs(const Medium* column,
                        const Complex* up,
                        const Complex* down,
                        const Complex* half,
                        const Complex* halfInv,
                        const Complex& s,
                        const Complex& factor,
                        std::size_t stride,
                        Complex* strain,
                        Complex* upOut,
                        Complex* downOut) const;
  int FirstNonFiniteRow(const Spectra& spectra, int rows) const;

  // The factor that scales the unit-surface solution E, F to the input motion `input`.
  Complex ScaleAt(const Complex* up, const Complex* down, const Complex& input) const {
    const int l = options.inputLayer - 1;
    return InputScale(options.inputWave, up[l], down[l], input);
  }

  // Calls body(k, up, down, half, halfInv) for the frequencies k * step (rad/s), k = 0..count-1,
  // with E and F of every layer top for E1 = F1 = 1 and the half-layer phase factors
  // exp(+-i w tau / 2). The phase factors of a uniform grid are products of one step factor,
  // re-seeded exactly every kReseed steps (theory.md, section 7); chunks of frequencies run
  // in parallel.
  template <class Body, class EndChunk>
  void UniformSweep(
      int count, double step, bool parallel, const Body& body, const EndChunk& endChunk) const {
    const int n = nLayers;
    const int chunks = (count + kChunk - 1) / kChunk;
    WorkerPool::Shared().For(
        chunks,
        [&](int c, int worker) {
          // kWays neighbouring frequencies are carried through the layers side by side: the
          // recursion is a chain of dependent products, and independent chains overlap.
          std::vector<Complex> work(static_cast<std::size_t>(n) * (6 * kWays + 2));
          Complex* half[kWays];
          Complex* halfInv[kWays];
          Complex* up[kWays];
          Complex* down[kWays];
          Complex* full[kWays];
          Complex* fullInv[kWays];
          for (int w = 0; w < kWays; ++w) {
            Complex* base = work.data() + static_cast<std::size_t>(n) * 6 * w;
            half[w] = base;
            halfInv[w] = base + n;
            up[w] = base + 2 * n;
            down[w] = base + 3 * n;
            full[w] = base + 4 * n;
            fullInv[w] = base + 5 * n;
          }
          Complex* stepUp = work.data() + static_cast<std::size_t>(n) * 6 * kWays;
          Complex* stepDown = stepUp + n;
          // One step of kWays frequencies.
          for (int m = 0; m < n; ++m) {
            stepUp[m] = std::exp(0.5 * kI * (kWays * step) * media[m].tau);
            stepDown[m] = 1.0 / stepUp[m];
          }
          const int k0 = c * kChunk;
          const int k1 = std::min(count, k0 + kChunk);
          for (int k = k0; k < k1; k += kWays) {
            if ((k - k0) % kReseed == 0) {
              for (int w = 0; w < kWays; ++w) {
                for (int m = 0; m < n; ++m) {
                  half[w][m] = std::exp(0.5 * kI * ((k + w) * step) * media[m].tau);
                  halfInv[w][m] = 1.0 / half[w][m];
                }
              }
            }
            for (int w = 0; w < kWays; ++w) {
              for (int m = 0; m < n; ++m) {
                full[w][m] = half[w][m] * half[w][m];
                fullInv[w][m] = halfInv[w][m] * halfInv[w][m];
              }
            }
            Recurse<kWays>(n, media.data(), full, fullInv, up, down);
            for (int w = 0; w < kWays && k + w < k1; ++w) {
              body(k + w, worker, up[w], down[w], half[w], halfInv[w]);
            }
            for (int w = 0; w < kWays; ++w) {
              for (int m = 0; m < n; ++m) {
                half[w][m] *= stepUp[m];
                halfInv[w][m] *= stepDown[m];
              }
            }
          }
          endChunk(k0, k1, worker);
        },
        parallel);
  }

  template <class Body>
  void UniformSweep(int count, double step, bool parallel, const Body& body) const {
    UniformSweep(count, step, parallel, body, [](int, int, int) {});
  }

  // Each worker's chunk of strain spectra [layer][frequency], kept from sweep to sweep.
  std::vector<std::vector<Complex>> strainLocal;

  // Strain peaks (SiteResponsePeaks.cpp).
  std::vector<double> MaxStrains(bool single) const;
  std::vector<double> MaxStrainsOf(const Spectra& spectra, bool single) const;

  // Frequency dependence (SiteResponseFrequency.cpp).
  double Exponent() const;
  std::vector<double> EffectiveStrainRow(int m, double effective, double* peak) const;

  // Output spectra (SiteResponseOutput.cpp).
  void FillSpectrum(const HistoryRequest& request, Complex* bins) const;

  // FFT buffers of one worker, made on its first use.
  struct Scratch {
    RealFft::ComplexBuffer spectrum;
    RealFft::RealBuffer real;
    std::vector<double> history;
    SingleInverseFft::ComplexBuffer singleSpectrum;
    SingleInverseFft::RealBuffer singleReal;
  };
  // One set per worker, kept for the life of the analysis (the loops that use it run one at
  // a time).
  mutable std::vector<Scratch> scratch;
  Scratch& ScratchOf(int worker) const;

  // Inverse transform of an active spectrum into the first nSamples values (divided by N).
  template <class Fill>
  void ToHistory(Fill fill,
                 RealFft::ComplexBuffer& spectrum,
                 RealFft::RealBuffer& real,
                 double* out) const {
    Complex* bins = spectrum.get();
    fill(bins);
    std::fill(bins + nActive, bins + nSpec, Complex{});
    fft.Inverse(bins, real.get());
    const double scale = 1.0 / nFft;
    const double* r = real.get();
    for (int i = 0; i < nSamples; ++i) out[i] = r[i] * scale;
  }
};

}  // namespace grova::solver
