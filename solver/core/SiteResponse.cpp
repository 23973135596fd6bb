#include "solver/core/SiteResponse.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "solver/core/RealFft.h"
#include "solver/core/WorkerPool.h"

namespace grova::solver {
namespace {

using Complex = std::complex<double>;
constexpr Complex kI{0.0, 1.0};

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

// |W(target) / W(reference)| of signed layers: +n is E+F at layer n, -n is E there. A vanishing
// reference (a node of an undamped column) gives a large finite ratio.
double Ratio(int target, int reference, const Complex* up, const Complex* down) {
  const int t = std::abs(target) - 1;
  const int r = std::abs(reference) - 1;
  const Complex wt = target < 0 ? up[t] : up[t] + down[t];
  const Complex wr = reference < 0 ? up[r] : up[r] + down[r];
  const double scale = Magnitude1(up[r]) + Magnitude1(down[r]);
  const double denominator = std::max(std::abs(wr), kVanishingReference * scale);
  return denominator > 0 ? std::abs(wt) / denominator : 0.0;
}

}  // namespace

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

  std::vector<double> density;
  std::vector<double> g;  // current shear modulus, tf/m2
  std::vector<double> h;  // current damping ratio
  std::vector<Medium> media;
  std::vector<Complex> inputSpectrum;  // active part, m/s2 x s

  // Spectra of the last sweep, [layer * nActive + k]: strain at mid-depth of the soil
  // layers, and the acceleration of E and F at every layer top.
  std::vector<Complex> strainSpec;
  std::vector<Complex> upSpec;
  std::vector<Complex> downSpec;
  std::vector<Complex> baseStrainSpec;  // strain at the top of the base layer
  std::vector<LayerResult> results;

  Impl(SolverOptions o, std::vector<double> acc)
      : options(std::move(o)),
        input(std::move(acc)),
        nSamples(static_cast<int>(input.size())),
        nLayers(static_cast<int>(options.layers.size())),
        nFft(options.fftLength),
        nSpec(options.fftLength / 2 + 1),
        fft(options.fftLength) {
    df = 1.0 / (nFft * options.dt);
    dOmega = 2 * std::numbers::pi * df;
    nActive = std::min(nSpec, static_cast<int>(std::floor(options.cutoffHz / df + 1e-9)) + 1);
    density.resize(nLayers);
    g.resize(nLayers);
    h.resize(nLayers);
    for (int m = 0; m < nLayers; ++m) {
      const SoilLayer& layer = options.layers[m];
      density[m] = layer.unitWeight / options.gravity;
      g[m] = layer.g0;
      h[m] = layer.initialDamping;
    }
    // The input record, zero-padded to the FFT length; frequencies above the cut-off are
    // dropped (theory.md, section 3).
    auto real = fft.MakeRealBuffer();
    auto spectrum = fft.MakeComplexBuffer();
    std::copy(input.begin(), input.end(), real.get());
    fft.Forward(real.get(), spectrum.get());
    inputSpectrum.assign(spectrum.get(), spectrum.get() + nActive);
    results.resize(nLayers);
    UpdateMedia();
  }

  int SoilLayers() const { return nLayers - 1; }

  void UpdateMedia() {
    media.resize(nLayers);
    std::vector<Complex> impedance(nLayers);
    for (int m = 0; m < nLayers; ++m) {
      Medium& md = media[m];
      md.gStar = ComplexModulus(options.modulusForm, g[m], h[m]);
      md.slowness = std::sqrt(density[m] / md.gStar);
      impedance[m] = std::sqrt(density[m] * md.gStar);
      const double thickness = m + 1 < nLayers ? options.layers[m].thickness : 0.0;
      md.tau = thickness * md.slowness;
    }
    for (int m = 0; m + 1 < nLayers; ++m) {
      const Complex alpha = impedance[m] / impedance[m + 1];
      media[m].halfAlpha = 0.5 * alpha;
    }
  }

  // E and F at every layer top for E1 = F1 = 1 (theory.md, eq. 1.4), from the phase factors
  // exp(+-i w tau) of each layer.
  void Recurse(const Complex* full, const Complex* fullInv, Complex* up, Complex* down) const {
    up[0] = 1.0;
    down[0] = 1.0;
    for (int m = 0; m + 1 < nLayers; ++m) {
      const Medium& md = media[m];
      // E' = ((1 + a) E e + (1 - a) F / e) / 2 and F' likewise (theory.md, eq. 1.4), as the
      // half sum plus and minus alpha times the half difference.
      const Complex a = up[m] * full[m];
      const Complex b = down[m] * fullInv[m];
      const Complex sum = 0.5 * (a + b);
      const Complex difference = md.halfAlpha * (a - b);
      up[m + 1] = sum + difference;
      down[m + 1] = sum - difference;
      if (Magnitude1(up[m + 1]) + Magnitude1(down[m + 1]) > kRescaleAbove) {
        for (int j = 0; j <= m + 1; ++j) {
          up[j] *= kRescaleBy;
          down[j] *= kRescaleBy;
        }
      }
    }
  }

  // The input wave at the input layer in the unit-surface solution (theory.md, eq. 3.1).
  Complex Reference(const Complex* up, const Complex* down, double* scale) const {
    const int l = options.inputLayer - 1;
    *scale = Magnitude1(up[l]) + Magnitude1(down[l]);
    switch (options.inputWave) {
      case InputWave::kIncident:
        return up[l];
      case InputWave::kWithin:
        return up[l] + down[l];
      case InputWave::kOutcrop:
        return 2.0 * up[l];
      case InputWave::kReflected:
        return down[l];
    }
    return up[l];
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
            RecurseWays(full, fullInv, up, down);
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

  // Recurse for kWays frequencies at once (the same layers, independent chains).
  void RecurseWays(Complex* const* full,
                   Complex* const* fullInv,
                   Complex* const* up,
                   Complex* const* down) const {
    for (int w = 0; w < kWays; ++w) {
      up[w][0] = 1.0;
      down[w][0] = 1.0;
    }
    for (int m = 0; m + 1 < nLayers; ++m) {
      const Complex halfAlpha = media[m].halfAlpha;
      bool large = false;
      for (int w = 0; w < kWays; ++w) {
        const Complex a = up[w][m] * full[w][m];
        const Complex b = down[w][m] * fullInv[w][m];
        const Complex sum = 0.5 * (a + b);
        const Complex difference = halfAlpha * (a - b);
        up[w][m + 1] = sum + difference;
        down[w][m + 1] = sum - difference;
        large |= Magnitude1(up[w][m + 1]) + Magnitude1(down[w][m + 1]) > kRescaleAbove;
      }
      if (large) {
        for (int w = 0; w < kWays; ++w) {
          if (Magnitude1(up[w][m + 1]) + Magnitude1(down[w][m + 1]) <= kRescaleAbove) continue;
          for (int j = 0; j <= m + 1; ++j) {
            up[w][j] *= kRescaleBy;
            down[w][j] *= kRescaleBy;
          }
        }
      }
    }
  }

  // One pass over the active frequencies with the current properties: the strain spectra
  // of the soil layers and/or the wave spectra of every layer top.
  void Sweep(bool wantStrain, bool wantMotion) {
    UpdateMedia();
    const int n = nLayers;
    const int soil = SoilLayers();
    // Every entry is written by the sweep.
    if (wantStrain) strainSpec.resize(static_cast<std::size_t>(soil) * nActive);
    if (wantMotion) {
      upSpec.resize(static_cast<std::size_t>(n) * nActive);
      downSpec.resize(static_cast<std::size_t>(n) * nActive);
      baseStrainSpec.resize(nActive);
    }
    const bool parallel = static_cast<long>(nActive) * n > 20000;
    // Each worker gathers a chunk [layer][frequency] and copies whole rows out: writing
    // straight into the layer-major spectra would touch a different page per layer.
    struct Local {
      std::vector<Complex> strain, up, down, base;
    };
    std::vector<Local> local(static_cast<std::size_t>(WorkerPool::Shared().size()));
    auto localOf = [&](int worker) -> Local& {
      Local& l = local[static_cast<std::size_t>(worker)];
      if (wantStrain && l.strain.empty()) l.strain.resize(static_cast<std::size_t>(soil) * kChunk);
      if (wantMotion && l.up.empty()) {
        l.up.resize(static_cast<std::size_t>(n) * kChunk);
        l.down.resize(static_cast<std::size_t>(n) * kChunk);
        l.base.resize(kChunk);
      }
      return l;
    };
    UniformSweep(
        nActive,
        dOmega,
        parallel,
        [&](int k,
            int worker,
            const Complex* up,
            const Complex* down,
            const Complex* half,
            const Complex* halfInv) {
          Local& l = localOf(worker);
          const int kk = k % kChunk;
          const double omega = k * dOmega;
          double scale = 0;
          const Complex ref = Reference(up, down, &scale);
          Complex s{};
          if (std::abs(ref) > kVanishingReference * scale && std::isfinite(scale)) {
            s = inputSpectrum[k] / ref;
          }
          if (wantStrain) {
            // strain = du/dz = i k* (E e^{ik*z} - F e^{-ik*z}) at z = H/2, displacement =
            // acc / (-w^2) (theory.md, eq. 1.6); nothing at 0 Hz.
            const Complex factor = k > 0 ? -kI * s / omega : Complex{};
            for (int m = 0; m < soil; ++m) {
              l.strain[static_cast<std::size_t>(m) * kChunk + kk] =
                  factor * media[m].slowness * (up[m] * half[m] - down[m] * halfInv[m]);
            }
          }
          if (wantMotion) {
            for (int m = 0; m < n; ++m) {
              l.up[static_cast<std::size_t>(m) * kChunk + kk] = up[m] * s;
              l.down[static_cast<std::size_t>(m) * kChunk + kk] = down[m] * s;
            }
            l.base[kk] = k > 0 ? -kI * s / omega * media[n - 1].slowness * (up[n - 1] - down[n - 1])
                               : Complex{};
          }
        },
        [&](int k0, int k1, int worker) {
          Local& l = localOf(worker);
          const std::size_t length = static_cast<std::size_t>(k1 - k0);
          auto rows = [&](const std::vector<Complex>& from, std::vector<Complex>& to, int layers) {
            for (int m = 0; m < layers; ++m) {
              std::copy_n(from.begin() + static_cast<std::ptrdiff_t>(m) * kChunk,
                          length,
                          to.begin() + static_cast<std::ptrdiff_t>(m) * nActive + k0);
            }
          };
          if (wantStrain) rows(l.strain, strainSpec, soil);
          if (wantMotion) {
            rows(l.up, upSpec, n);
            rows(l.down, downSpec, n);
            std::copy_n(l.base.begin(), length, baseStrainSpec.begin() + k0);
          }
        });
  }

  // FFT buffers of one worker, made on its first use.
  struct Scratch {
    RealFft::ComplexBuffer spectrum;
    RealFft::RealBuffer real;
    std::vector<double> history;
  };
  // One set per worker, kept for the life of the analysis (the loops that use it run one at
  // a time).
  mutable std::vector<Scratch> scratch;
  Scratch& ScratchOf(int worker) const {
    if (scratch.empty()) scratch.resize(static_cast<std::size_t>(WorkerPool::Shared().size()));
    Scratch& s = scratch[static_cast<std::size_t>(worker)];
    if (!s.spectrum) {
      s.spectrum = fft.MakeComplexBuffer();
      s.real = fft.MakeRealBuffer();
      s.history.resize(nSamples);
    }
    return s;
  }

  // Inverse transform of an active spectrum into the first nSamples values (divided by N).
  template <class Fill>
  void ToHistory(Fill fill,
                 RealFft::ComplexBuffer& spectrum,
                 RealFft::RealBuffer& real,
                 double* out) const {
    Complex* spec = spectrum.get();
    fill(spec);
    std::fill(spec + nActive, spec + nSpec, Complex{});
    fft.Inverse(spec, real.get());
    const double scale = 1.0 / nFft;
    const double* r = real.get();
    for (int i = 0; i < nSamples; ++i) out[i] = r[i] * scale;
  }

  std::vector<double> MaxStrains() const {
    const int soil = SoilLayers();
    std::vector<double> peaks(soil, 0.0);
    const bool parallel = static_cast<long>(soil) * nFft > 50000;
    ScratchOf(0);
    WorkerPool::Shared().For(
        soil,
        [&](int m, int worker) {
          Scratch& s = ScratchOf(worker);
          const Complex* src = strainSpec.data() + static_cast<std::size_t>(m) * nActive;
          ToHistory([&](Complex* spec) { std::copy(src, src + nActive, spec); },
                    s.spectrum,
                    s.real,
                    s.history.data());
          double peak = 0;
          for (double v : s.history) peak = std::max(peak, std::fabs(v));
          peaks[m] = peak;
        },
        parallel);
    return peaks;
  }

  void FillSpectrum(const HistoryRequest& request, Complex* spec) const {
    const int m = request.layer - 1;
    const int base = nLayers - 1;
    const bool incident = request.wave == Wave::kIncident;
    auto wave = [&](int layer, int k) {
      const std::size_t at = static_cast<std::size_t>(layer) * nActive + k;
      return incident ? upSpec[at] : upSpec[at] + downSpec[at];
    };
    auto strain = [&](int k) {
      return m < base ? strainSpec[static_cast<std::size_t>(m) * nActive + k] : baseStrainSpec[k];
    };
    spec[0] = Complex{};
    for (int k = 0; k < nActive; ++k) {
      const double omega = k * dOmega;
      Complex v{};
      switch (request.quantity) {
        case Quantity::kAcceleration:
          v = wave(m, k);
          break;
        case Quantity::kVelocity:
          if (k > 0) v = wave(m, k) / (kI * omega);
          break;
        case Quantity::kRelativeVelocity:
          if (k > 0) v = (wave(m, k) - wave(base, k)) / (kI * omega);
          break;
        case Quantity::kRelativeDisplacement:
          if (k > 0) v = (wave(m, k) - wave(base, k)) / (-omega * omega);
          break;
        case Quantity::kStrain:
          v = strain(k);
          break;
        case Quantity::kStress:
          v = strain(k) * g[m];
          break;
        case Quantity::kDampedStress:
          v = strain(k) * media[m].gStar;
          break;
      }
      spec[k] = v;
    }
  }
};

SiteResponse::SiteResponse(SolverOptions options, std::vector<double> inputAcceleration)
    : impl_(std::make_unique<Impl>(std::move(options), std::move(inputAcceleration))) {}

SiteResponse::~SiteResponse() = default;

SolverSummary SiteResponse::Run() {
  Impl& s = *impl_;
  SolverSummary summary;
  summary.tolerancePercent = s.options.tolerancePercent;
  const int soil = s.SoilLayers();
  auto curveAt = [&](int m, double strain, double& gRatio, double& damping) {
    s.options.curves[s.options.layers[m].curve].At(strain, gRatio, damping);
  };
  auto strainRatio = [&](int m) {
    const double r = s.options.layers[m].strainRatio;
    return r > 0 ? r : s.options.strainRatio;
  };
  std::vector<double> maxStrain;
  if (s.options.iterations == 0) {
    s.Sweep(true, false);
    maxStrain = s.MaxStrains();
    summary.termination = Termination::kLinear;
    summary.iterations = 1;
  } else {
    for (int iteration = 1;; ++iteration) {
      s.Sweep(true, false);
      maxStrain = s.MaxStrains();
      IterationRecord record;
      record.iteration = iteration;
      double change = 0;
      std::vector<double> nextG(s.g), nextH(s.h);
      for (int m = 0; m < soil; ++m) {
        const double g0 = s.options.layers[m].g0;
        record.gRatio.push_back(s.g[m] / g0);
        record.damping.push_back(s.h[m]);
        record.maxStrain.push_back(maxStrain[m]);
        const double effective = strainRatio(m) * maxStrain[m];
        record.effectiveStrain.push_back(effective);
        double gRatio = 1;
        double damping = 0;
        curveAt(m, effective, gRatio, damping);
        nextG[m] = gRatio * g0;
        nextH[m] = damping;
        // Relative changes in percent (theory.md, eq. 5.3).
        change = std::max(change, std::fabs(nextG[m] - s.g[m]) / nextG[m] * 100);
        if (nextH[m] > 0) {
          change = std::max(change, std::fabs(nextH[m] - s.h[m]) / nextH[m] * 100);
        } else if (s.h[m] > 0) {
          change = std::max(change, 100.0);
        }
      }
      record.changePercent = change;
      summary.log.push_back(std::move(record));
      summary.iterations = iteration;
      summary.lastChangePercent = change;
      if (change < s.options.tolerancePercent) {
        summary.termination = Termination::kConverged;
        break;
      }
      if (iteration >= s.options.iterations) {
        summary.termination = Termination::kNotConverged;
        break;
      }
      s.g = std::move(nextG);
      s.h = std::move(nextH);
    }
  }
  // The strain spectra are those of the final properties; add the waves of every layer top.
  s.Sweep(false, true);
  for (int m = 0; m < s.nLayers; ++m) {
    LayerResult& r = s.results[m];
    r.g = s.g[m];
    r.gRatio = s.g[m] / s.options.layers[m].g0;
    r.damping = s.h[m];
    r.maxStrain = m < soil ? maxStrain[m] : 0.0;
    r.effectiveStrain = m < soil ? strainRatio(m) * maxStrain[m] : 0.0;
  }
  return summary;
}

const std::vector<LayerResult>& SiteResponse::layerResults() const {
  return impl_->results;
}
int SiteResponse::sampleCount() const {
  return impl_->nSamples;
}
double SiteResponse::frequencyStep() const {
  return impl_->df;
}
int SiteResponse::activeFrequencyCount() const {
  return impl_->nActive;
}

std::vector<std::vector<double>> SiteResponse::Histories(
    const std::vector<HistoryRequest>& requests) const {
  std::vector<std::vector<double>> out;
  Histories(requests, out);
  return out;
}

void SiteResponse::Histories(const std::vector<HistoryRequest>& requests,
                             std::vector<std::vector<double>>& out) const {
  const Impl& s = *impl_;
  out.resize(requests.size());
  const int count = static_cast<int>(requests.size());
  const bool parallel = static_cast<long>(count) * s.nFft > 50000;
  s.ScratchOf(0);
  WorkerPool::Shared().For(
      count,
      [&](int i, int worker) {
        Impl::Scratch& buffers = s.ScratchOf(worker);
        out[i].resize(s.nSamples);
        s.ToHistory([&](Complex* spec) { s.FillSpectrum(requests[i], spec); },
                    buffers.spectrum,
                    buffers.real,
                    out[i].data());
      },
      parallel);
}

std::vector<double> SiteResponse::History(const HistoryRequest& request) const {
  return std::move(Histories({request}).front());
}

void SiteResponse::Amplitudes(double omega,
                              std::vector<Complex>& up,
                              std::vector<Complex>& down) const {
  const Impl& s = *impl_;
  const int n = s.nLayers;
  std::vector<Complex> full(n), fullInv(n);
  for (int m = 0; m < n; ++m) {
    const Complex phase = kI * omega * s.media[m].tau;
    full[m] = std::exp(phase);
    fullInv[m] = std::exp(-phase);
  }
  up.resize(n);
  down.resize(n);
  s.Recurse(full.data(), fullInv.data(), up.data(), down.data());
}

std::vector<std::vector<double>> SiteResponse::TransferAmplitudes(
    const std::vector<std::pair<int, int>>& pairs, double step, int count) const {
  const Impl& s = *impl_;
  std::vector<std::vector<double>> out(pairs.size(), std::vector<double>(count, 0.0));
  const double omegaStep = 2 * std::numbers::pi * step;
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
