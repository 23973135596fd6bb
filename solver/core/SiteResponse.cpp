#include "solver/core/SiteResponse.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <numbers>
#include <string>
#include <utility>

#include "solver/core/FastNumberText.h"
#include "solver/core/RealFft.h"
#include "solver/core/WorkerPool.h"

namespace grova::solver {
namespace {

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

// The input wave at the input layer in the unit-surface solution (theory.md, eq. 3.1), from E
// and F there; `scale` is their size, against which a vanishing reference is judged.
Complex InputReference(InputWave wave, const Complex& up, const Complex& down, double* scale) {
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

// kWays neighbouring frequencies side by side, one per lane: the layer loops of the strain
// sweep then run on vectors. Each lane performs exactly the operations of the complex
// arithmetic of one frequency, in the same order (products (ac - bd, ad + bc), no fused
// multiply-add), so the lanes give the same bits as a frequency handled alone.
using Lanes = double __attribute__((vector_size(kWays * sizeof(double))));
using LaneBits = std::int64_t __attribute__((vector_size(kWays * sizeof(double))));
static_assert(kWays == 4, "the lane initialisers below list four values");

struct StrainSweepSetup {
  int layers = 0;  // the base layer included
  int soil = 0;
  int count = 0;       // active frequencies
  double step = 0;     // rad/s
  int inputLayer = 0;  // 0-based
  InputWave inputWave = InputWave::kOutcrop;
  const Complex* inputSpectrum = nullptr;
  const Complex* slowness = nullptr;  // per layer
  const Complex* tau = nullptr;
  const Complex* halfAlpha = nullptr;
};

// The strain spectra at mid-depth of the soil layers for the frequencies k0..k1-1 of one chunk
// into strain[m * kChunk + (k - k0)]: the phase factors, the recursion (theory.md, eq. 1.4)
// and the strain (eq. 1.6), as Sweep() computes them frequency by frequency.
// (Not under clang, the fuzzing build's compiler, nor under the address or thread sanitizer,
// whose run-time is not yet set up when the clones' resolver runs at load.)
#if defined(__x86_64__) && defined(__linux__) && !defined(__SANITIZE_ADDRESS__) && \
    !defined(__SANITIZE_THREAD__) && !defined(__clang__)
__attribute__((target_clones("avx2", "default")))
#endif
void StrainChunk(const StrainSweepSetup& q, int k0, int k1, Complex* strain) {
  const int n = q.layers;
  // Eight rows of n lane vectors, aligned by hand (the allocator does not honour the vector
  // type's alignment).
  std::vector<double> storage(static_cast<std::size_t>(n) * 8 * kWays + kWays);
  void* start = storage.data();
  std::size_t room = storage.size() * sizeof(double);
  Lanes* hr = static_cast<Lanes*>(std::align(sizeof(Lanes), sizeof(Lanes) * 8 * n, start, room));
  // exp(+i w tau / 2)
  Lanes* hi = hr + n;
  Lanes* gr = hi + n;  // exp(-i w tau / 2)
  Lanes* gi = gr + n;
  Lanes* ur = gi + n;  // E
  Lanes* ui = ur + n;
  Lanes* dr = ui + n;  // F
  Lanes* di = dr + n;
  std::vector<Complex> stepUp(n), stepDown(n);
  for (int m = 0; m < n; ++m) {
    stepUp[m] = std::exp(0.5 * kI * (kWays * q.step) * q.tau[m]);
    stepDown[m] = 1.0 / stepUp[m];
  }
  const Lanes half = Lanes{0.5, 0.5, 0.5, 0.5};
  const Lanes limit = {kRescaleAbove, kRescaleAbove, kRescaleAbove, kRescaleAbove};
  // Clears the sign bit: the lanes' fabs.
  const LaneBits magnitude = LaneBits{} + std::numeric_limits<std::int64_t>::max();
  for (int k = k0; k < k1; k += kWays) {
    if ((k - k0) % kReseed == 0) {
      for (int w = 0; w < kWays; ++w) {
        for (int m = 0; m < n; ++m) {
          const Complex h = std::exp(0.5 * kI * ((k + w) * q.step) * q.tau[m]);
          const Complex g = 1.0 / h;
          hr[m][w] = h.real();
          hi[m][w] = h.imag();
          gr[m][w] = g.real();
          gi[m][w] = g.imag();
        }
      }
    }
    // E and F of the layer top in hand are carried in registers down the column (the stored
    // rows are for the strain below); a rescale reloads them.
    Lanes er = {1.0, 1.0, 1.0, 1.0};
    Lanes ei = {0.0, 0.0, 0.0, 0.0};
    Lanes fr = {1.0, 1.0, 1.0, 1.0};
    Lanes fi = {0.0, 0.0, 0.0, 0.0};
    ur[0] = er;
    ui[0] = ei;
    dr[0] = fr;
    di[0] = fi;
    for (int m = 0; m + 1 < n; ++m) {
      const Lanes pr = hr[m] * hr[m] - hi[m] * hi[m];
      const Lanes pi = hr[m] * hi[m] + hi[m] * hr[m];
      const Lanes qr = gr[m] * gr[m] - gi[m] * gi[m];
      const Lanes qi = gr[m] * gi[m] + gi[m] * gr[m];
      const Lanes ar = er * pr - ei * pi;
      const Lanes ai = er * pi + ei * pr;
      const Lanes br = fr * qr - fi * qi;
      const Lanes bi = fr * qi + fi * qr;
      const Lanes sr = half * (ar + br);
      const Lanes si = half * (ai + bi);
      const Lanes cr = ar - br;
      const Lanes ci = ai - bi;
      const double alphaRe = q.halfAlpha[m].real();
      const double alphaIm = q.halfAlpha[m].imag();
      const Lanes xr = alphaRe * cr - alphaIm * ci;
      const Lanes xi = alphaRe * ci + alphaIm * cr;
      er = sr + xr;
      ei = si + xi;
      fr = sr - xr;
      fi = si - xi;
      ur[m + 1] = er;
      ui[m + 1] = ei;
      dr[m + 1] = fr;
      di[m + 1] = fi;
      const Lanes size = ((Lanes)((LaneBits)er & magnitude) + (Lanes)((LaneBits)ei & magnitude)) +
                         ((Lanes)((LaneBits)fr & magnitude) + (Lanes)((LaneBits)fi & magnitude));
      const LaneBits large = size > limit;
      if ((large[0] | large[1]) | (large[2] | large[3])) {
        for (int w = 0; w < kWays; ++w) {
          if (large[w] == 0) continue;
          for (int j = 0; j <= m + 1; ++j) {
            ur[j][w] *= kRescaleBy;
            ui[j][w] *= kRescaleBy;
            dr[j][w] *= kRescaleBy;
            di[j][w] *= kRescaleBy;
          }
        }
        er = ur[m + 1];
        ei = ui[m + 1];
        fr = dr[m + 1];
        fi = di[m + 1];
      }
    }
    // The scale of each frequency to the input motion, then the strain per layer.
    Lanes zr, zi;  // the factor of each lane
    for (int w = 0; w < kWays; ++w) {
      Complex factor{};
      if (k + w < q.count && k + w > 0) {
        const int l = q.inputLayer;
        double scale = 0;
        const Complex ref = InputReference(
            q.inputWave, Complex(ur[l][w], ui[l][w]), Complex(dr[l][w], di[l][w]), &scale);
        Complex s{};
        if (std::abs(ref) > kVanishingReference * scale && std::isfinite(scale)) {
          s = q.inputSpectrum[k + w] / ref;
        }
        const double omega = (k + w) * q.step;
        factor = -kI * s / omega;
      }
      zr[w] = factor.real();
      zi[w] = factor.imag();
    }
    // The lanes past the last frequency are not stored.
    const int stored = std::min(kWays, k1 - k);
    for (int m = 0; m < q.soil; ++m) {
      const double slownessRe = q.slowness[m].real();
      const double slownessIm = q.slowness[m].imag();
      const Lanes sr = {slownessRe, slownessRe, slownessRe, slownessRe};
      const Lanes si = {slownessIm, slownessIm, slownessIm, slownessIm};
      const Lanes yr = zr * sr - zi * si;
      const Lanes yi = zr * si + zi * sr;
      const Lanes tr = (ur[m] * hr[m] - ui[m] * hi[m]) - (dr[m] * gr[m] - di[m] * gi[m]);
      const Lanes ti = (ur[m] * hi[m] + ui[m] * hr[m]) - (dr[m] * gi[m] + di[m] * gr[m]);
      const Lanes vr = yr * tr - yi * ti;
      const Lanes vi = yr * ti + yi * tr;
      Complex* out =
          strain + static_cast<std::size_t>(m) * kChunk + static_cast<std::size_t>(k - k0);
      for (int w = 0; w < stored; ++w) out[w] = Complex(vr[w], vi[w]);
    }
    for (int m = 0; m < n; ++m) {
      const double upRe = stepUp[m].real(), upIm = stepUp[m].imag();
      const double downRe = stepDown[m].real(), downIm = stepDown[m].imag();
      const Lanes ar = {upRe, upRe, upRe, upRe};
      const Lanes ai = {upIm, upIm, upIm, upIm};
      const Lanes br = {downRe, downRe, downRe, downRe};
      const Lanes bi = {downIm, downIm, downIm, downIm};
      const Lanes nhr = hr[m] * ar - hi[m] * ai;
      const Lanes nhi = hr[m] * ai + hi[m] * ar;
      const Lanes ngr = gr[m] * br - gi[m] * bi;
      const Lanes ngi = gr[m] * bi + gi[m] * br;
      hr[m] = nhr;
      hi[m] = nhi;
      gr[m] = ngr;
      gi[m] = ngi;
    }
  }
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

  Impl(SolverOptions o, std::vector<double> acc, std::vector<double> acc2)
      : options(std::move(o)),
        input(std::move(acc)),
        nSamples(static_cast<int>(input.size())),
        nLayers(static_cast<int>(options.layers.size())),
        nFft(options.fftLength),
        nSpec(options.fftLength / 2 + 1),
        fft(options.fftLength),
        peakFft(options.fftLength) {
    df = 1.0 / (nFft * options.dt);
    dOmega = 2 * std::numbers::pi * df;
    nActive =
        std::min(nSpec, static_cast<int>(std::floor(options.cutoffHz / df + kBinTolerance)) + 1);
    density.resize(nLayers);
    g.resize(nLayers);
    h.resize(nLayers);
    for (int m = 0; m < nLayers; ++m) {
      const SoilLayer& layer = options.layers[m];
      density[m] = layer.unitWeight / options.gravity;
      g[m] = layer.g0;
      h[m] = layer.initialDamping;
      dampingVaries = dampingVaries || !layer.addedDamping.empty();
    }
    // The input record, zero-padded to the FFT length; frequencies above the cut-off are
    // dropped (theory.md, section 3).
    auto real = fft.MakeRealBuffer();
    auto spectrum = fft.MakeComplexBuffer();
    std::copy(input.begin(), input.end(), real.get());
    fft.Forward(real.get(), spectrum.get());
    inputSpectrum.assign(spectrum.get(), spectrum.get() + nActive);
    if (!acc2.empty()) {
      std::fill(real.get(), real.get() + nFft, 0.0);
      std::copy(
          acc2.begin(),
          acc2.begin() + std::min<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(acc2.size()), nFft),
          real.get());
      fft.Forward(real.get(), spectrum.get());
      inputSpectrum2.assign(spectrum.get(), spectrum.get() + nActive);
    }
    results.resize(nLayers);
    UpdateMedia();
  }

  int SoilLayers() const { return nLayers - 1; }

  // Why the current properties cannot be computed in doubles, naming the layer, or empty: a
  // wave that would grow across a layer beyond what the recursion can carry.
  std::string Unrepresentable() const {
    const double omegaMax = (nActive - 1) * dOmega;
    // The growth rises with frequency, also where damping is added per frequency.
    std::vector<Medium> highest(static_cast<std::size_t>(nLayers));
    MediaAt(omegaMax, highest.data());
    for (int m = 0; m + 1 < nLayers; ++m) {
      const Medium& md = highest[static_cast<std::size_t>(m)];
      const double growth = omegaMax * std::fabs(md.tau.imag());
      if (!(growth <= kLargestLayerGrowth) || !std::isfinite(std::abs(md.slowness))) {
        return std::to_string(m + 1) + "層目の波の減衰が大きすぎて計算できません（層厚 " +
               ShortNumberText(options.layers[m].thickness) + " m，せん断波速度 " +
               ShortNumberText(std::sqrt(g[m] / density[m])) + " m/s，減衰定数 " +
               ShortNumberText(h[m] * 100) + " %）";
      }
      if (!(std::abs(md.halfAlpha) <= kLargestImpedanceRatio)) {
        return std::to_string(m + 1) + "層目と" + std::to_string(m + 2) +
               "層目のせん断剛性の差が大きすぎて計算できません";
      }
    }
    return {};
  }

  // The first layer (0-based) of `rows` rows of nActive values that holds a value that is not
  // finite, or -1; the rows are looked at in parallel.
  int FirstNonFiniteRow(const Spectra& spectra, int rows) const {
    std::vector<char> bad(static_cast<std::size_t>(rows), 0);
    WorkerPool::Shared().For(
        rows,
        [&](int m, int) {
          const Complex* row = spectra.data() + static_cast<std::size_t>(m) * nActive;
          double sum = 0;
          for (int k = 0; k < nActive; ++k) sum += Magnitude1(row[k]);
          bad[static_cast<std::size_t>(m)] = !std::isfinite(sum);
        },
        static_cast<long>(rows) * nActive > 50000);
    for (int m = 0; m < rows; ++m) {
      if (bad[static_cast<std::size_t>(m)]) return m;
    }
    return -1;
  }

  void UpdateMedia() {
    media.resize(nLayers);
    MediaAt(0.0, media.data());
    varying = dampingVaries || !effStrain.empty() || !peakHz.empty();
  }

  // The effective strain of soil layer m at frequency hz, between the bins of effStrain.
  double EffectiveStrainAt(int m, double hz) const {
    const double* row = effStrain.data() + static_cast<std::size_t>(m) * nActive;
    const double x = hz / df;
    if (!(x < nActive - 1)) return row[nActive - 1];
    const int k = static_cast<int>(x);
    const double t = x - k;
    return row[k] + t * (row[k + 1] - row[k]);
  }

  // G and h of layer m at circular frequency omega (theory.md, sections 11 and 13): the
  // current values, for IANATP 2 and 3 those of the frequency's effective strain, for IANATP 4
  // and 5 with the damping's frequency law, then with the layer's added damping terms. At
  // omega = 0 the current values alone; a frequency below the grid's first step takes that
  // step's values.
  void PropertiesAt(int m, double omega, double& gm, double& hm) const {
    gm = g[m];
    hm = h[m];
    const SoilLayer& layer = options.layers[m];
    if (omega > 0 && m + 1 < nLayers && (!effStrain.empty() || !peakHz.empty())) {
      const double f = std::max(omega / (2 * std::numbers::pi), df);
      if (!effStrain.empty()) {
        double ratio = 1;
        options.curves[layer.curve].At(EffectiveStrainAt(m, f), ratio, hm);
        gm = layer.g0 * ratio;
      } else if (options.frequencyDependence == FrequencyDependence::kDampingPower) {
        hm *= std::pow(f / peakHz[m], options.frequencyExponent);
      } else {
        hm *= 1 + f - peakHz[m];
      }
      // The power and linear laws grow without bound; held as the added terms are.
      const double cap = 0.99 * DampingLimit(options.modulusForm);
      hm = hm < cap ? std::max(hm, 0.0) : cap;
    }
    hm = DampingAt(layer, options.modulusForm, hm, omega);
  }

  // The per-layer constants at circular frequency omega: the current G and h plus the layers'
  // added damping at omega (theory.md, section 11); at omega = 0 those of G and h alone.
  void MediaAt(double omega, Medium* md) const {
    Complex impedance[2];
    for (int m = 0; m < nLayers; ++m) {
      Medium& here = md[m];
      double gm = 0, damping = 0;
      PropertiesAt(m, omega, gm, damping);
      here.gStar = ComplexModulus(options.modulusForm, gm, damping);
      here.slowness = std::sqrt(density[m] / here.gStar);
      impedance[m % 2] = std::sqrt(density[m] * here.gStar);
      const double thickness = m + 1 < nLayers ? options.layers[m].thickness : 0.0;
      here.tau = thickness * here.slowness;
      // alpha of the layer above, now that this layer's impedance is known.
      if (m > 0) md[m - 1].halfAlpha = 0.5 * (impedance[(m - 1) % 2] / impedance[m % 2]);
    }
  }

  // E and F at every layer top for E1 = F1 = 1 (theory.md, eq. 1.4), from the phase factors
  // exp(+-i w tau) of each layer.
  void Recurse(const Medium* column,
               const Complex* full,
               const Complex* fullInv,
               Complex* up,
               Complex* down) const {
    up[0] = 1.0;
    down[0] = 1.0;
    for (int m = 0; m + 1 < nLayers; ++m) {
      const Medium& md = column[m];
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
    return InputReference(options.inputWave, up[l], down[l], scale);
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
    if (varying) {
      VaryingSweep(wantStrain, wantMotion, inputSpectrum, strainSpec);
      if (wantStrain && !inputSpectrum2.empty()) {
        VaryingSweep(true, false, inputSpectrum2, strainSpec2);
      }
      return;
    }
    if (wantStrain && !inputSpectrum2.empty()) StrainSweep(inputSpectrum2, strainSpec2);
    if (wantStrain && !wantMotion) {
      StrainSweep(inputSpectrum, strainSpec);
      return;
    }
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
          auto rows = [&](const std::vector<Complex>& from, Spectra& to, int layers) {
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

  // The sweep of a column whose damping depends on frequency: the layer constants, and with
  // them the phase factors, are computed anew at every frequency (theory.md, section 11).
  // The strain spectra are those of `input` into `strain`.
  void VaryingSweep(bool wantStrain,
                    bool wantMotion,
                    const std::vector<Complex>& input,
                    Spectra& strain) {
    const int n = nLayers;
    const int soil = SoilLayers();
    if (wantStrain) strain.resize(static_cast<std::size_t>(soil) * nActive);
    if (wantMotion) {
      upSpec.resize(static_cast<std::size_t>(n) * nActive);
      downSpec.resize(static_cast<std::size_t>(n) * nActive);
      baseStrainSpec.resize(nActive);
    }
    const int chunks = (nActive + kChunk - 1) / kChunk;
    WorkerPool::Shared().For(
        chunks,
        [&](int c, int) {
          std::vector<Medium> md(n);
          std::vector<Complex> half(n), halfInv(n), full(n), fullInv(n), up(n), down(n);
          for (int k = c * kChunk; k < std::min(nActive, (c + 1) * kChunk); ++k) {
            const double omega = k * dOmega;
            MediaAt(omega, md.data());
            for (int m = 0; m < n; ++m) {
              half[m] = std::exp(0.5 * kI * omega * md[m].tau);
              halfInv[m] = 1.0 / half[m];
              full[m] = half[m] * half[m];
              fullInv[m] = halfInv[m] * halfInv[m];
            }
            Recurse(md.data(), full.data(), fullInv.data(), up.data(), down.data());
            double scale = 0;
            const Complex ref = Reference(up.data(), down.data(), &scale);
            Complex s{};
            if (std::abs(ref) > kVanishingReference * scale && std::isfinite(scale)) {
              s = input[k] / ref;
            }
            const Complex factor = k > 0 ? -kI * s / omega : Complex{};
            if (wantStrain) {
              for (int m = 0; m < soil; ++m) {
                strain[static_cast<std::size_t>(m) * nActive + k] =
                    factor * md[m].slowness * (up[m] * half[m] - down[m] * halfInv[m]);
              }
            }
            if (wantMotion) {
              for (int m = 0; m < n; ++m) {
                upSpec[static_cast<std::size_t>(m) * nActive + k] = up[m] * s;
                downSpec[static_cast<std::size_t>(m) * nActive + k] = down[m] * s;
              }
              baseStrainSpec[k] = factor * md[n - 1].slowness * (up[n - 1] - down[n - 1]);
            }
          }
        },
        static_cast<long>(nActive) * n > 20000);
  }

  // Each worker's chunk of strain spectra [layer][frequency], kept from sweep to sweep.
  std::vector<std::vector<Complex>> strainLocal;

  // The strain spectra alone (the sweep of every iteration), on lanes of kWays frequencies.
  void StrainSweep(const std::vector<Complex>& input, Spectra& strain) {
    const int soil = SoilLayers();
    strain.resize(static_cast<std::size_t>(soil) * nActive);
    std::vector<Complex> slowness(nLayers), tau(nLayers), halfAlpha(nLayers);
    for (int m = 0; m < nLayers; ++m) {
      slowness[m] = media[m].slowness;
      tau[m] = media[m].tau;
      halfAlpha[m] = media[m].halfAlpha;
    }
    StrainSweepSetup q;
    q.layers = nLayers;
    q.soil = soil;
    q.count = nActive;
    q.step = dOmega;
    q.inputLayer = options.inputLayer - 1;
    q.inputWave = options.inputWave;
    q.inputSpectrum = input.data();
    q.slowness = slowness.data();
    q.tau = tau.data();
    q.halfAlpha = halfAlpha.data();
    const int chunks = (nActive + kChunk - 1) / kChunk;
    // Each worker gathers a chunk [layer][frequency] and copies whole rows out: writing
    // straight into the layer-major spectra costs more (measured).
    strainLocal.resize(static_cast<std::size_t>(WorkerPool::Shared().size()));
    WorkerPool::Shared().For(
        chunks,
        [&](int c, int worker) {
          std::vector<Complex>& l = strainLocal[static_cast<std::size_t>(worker)];
          l.resize(static_cast<std::size_t>(soil) * kChunk);
          const int k0 = c * kChunk;
          const int k1 = std::min(nActive, k0 + kChunk);
          StrainChunk(q, k0, k1, l.data());
          for (int m = 0; m < soil; ++m) {
            std::copy_n(l.begin() + static_cast<std::ptrdiff_t>(m) * kChunk,
                        k1 - k0,
                        strain.begin() + static_cast<std::ptrdiff_t>(m) * nActive + k0);
          }
        },
        static_cast<long>(nActive) * nLayers > 20000);
  }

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
  Scratch& ScratchOf(int worker) const {
    if (scratch.empty()) scratch.resize(static_cast<std::size_t>(WorkerPool::Shared().size()));
    Scratch& s = scratch[static_cast<std::size_t>(worker)];
    if (!s.spectrum) {
      s.spectrum = fft.MakeComplexBuffer();
      s.real = fft.MakeRealBuffer();
      s.history.resize(nSamples);
      s.singleSpectrum = peakFft.MakeComplexBuffer();
      s.singleReal = peakFft.MakeRealBuffer();
    }
    return s;
  }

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

  // The largest |strain| over the record at each soil layer's mid-depth, from the strain
  // spectra. The iteration's search may use the single-precision transform (core/RealFft.h):
  // there the peak only steers the next properties. The reported peak is searched in double
  // precision, so that it is the peak of the strain history that is written.
  std::vector<double> MaxStrains(bool single) const {
    if (inputSpectrum2.empty()) return MaxStrainsOf(strainSpec, single);
    const int soil = SoilLayers();
    std::vector<double> peaks(soil, 0.0);
    if (options.strainCombination == StrainCombination::kPeakVector) {
      const std::vector<double> x = MaxStrainsOf(strainSpec, single);
      const std::vector<double> y = MaxStrainsOf(strainSpec2, single);
      for (int m = 0; m < soil; ++m) peaks[m] = std::hypot(x[m], y[m]);
      return peaks;
    }
    // The strain vector of the two directions over the record, or the strain of their vector
    // spectrum (theory.md, section 15); double precision, as the two-direction run is rare.
    ScratchOf(0);
    WorkerPool::Shared().For(
        soil,
        [&](int m, int worker) {
          Scratch& s = ScratchOf(worker);
          const Complex* x = strainSpec.data() + static_cast<std::size_t>(m) * nActive;
          const Complex* y = strainSpec2.data() + static_cast<std::size_t>(m) * nActive;
          double peak = 0;
          if (options.strainCombination == StrainCombination::kVectorPeak) {
            std::vector<double> hx(nSamples);
            ToHistory([&](Complex* bins) { std::copy(x, x + nActive, bins); },
                      s.spectrum,
                      s.real,
                      hx.data());
            ToHistory([&](Complex* bins) { std::copy(y, y + nActive, bins); },
                      s.spectrum,
                      s.real,
                      s.history.data());
            for (int i = 0; i < nSamples; ++i) {
              const double v = std::hypot(hx[i], s.history[i]);
              peak = v > peak || v != v ? v : peak;
            }
          } else {
            ToHistory(
                [&](Complex* bins) {
                  // The vector amplitude with the phase of the sum of the two components
                  // (theory.md, eq. 15.1): continuous in the two spectra wherever they do not
                  // cancel, where the phase of the larger one would jump at every crossing of
                  // the two amplitudes. Where they cancel exactly the first one's phase.
                  for (int k = 0; k < nActive; ++k) {
                    const double amplitude = std::hypot(std::abs(x[k]), std::abs(y[k]));
                    const Complex sum = x[k] + y[k];
                    const Complex& phase = sum != Complex{} ? sum : x[k];
                    bins[k] =
                        phase == Complex{} ? Complex{} : amplitude * (phase / std::abs(phase));
                  }
                },
                s.spectrum,
                s.real,
                s.history.data());
            peak = PeakMagnitude(s.history.data(), s.history.size());
          }
          peaks[m] = peak;
        },
        static_cast<long>(soil) * nFft > 50000);
    return peaks;
  }

  std::vector<double> MaxStrainsOf(const Spectra& spectra, bool single) const {
    const int soil = SoilLayers();
    std::vector<double> peaks(soil, 0.0);
    const bool parallel = static_cast<long>(soil) * nFft > 50000;
    ScratchOf(0);
    WorkerPool::Shared().For(
        soil,
        [&](int m, int worker) {
          Scratch& s = ScratchOf(worker);
          const Complex* src = spectra.data() + static_cast<std::size_t>(m) * nActive;
          if (!single) {
            ToHistory([&](Complex* bins) { std::copy(src, src + nActive, bins); },
                      s.spectrum,
                      s.real,
                      s.history.data());
            peaks[m] = PeakMagnitude(s.history.data(), s.history.size());
            return;
          }
          std::complex<float>* bins = s.singleSpectrum.get();
          for (int k = 0; k < nActive; ++k) {
            bins[k] = {static_cast<float>(src[k].real()), static_cast<float>(src[k].imag())};
          }
          std::fill(bins + nActive, bins + nSpec, std::complex<float>{});
          peakFft.Inverse(bins, s.singleReal.get());
          const float peak = PeakMagnitude(s.singleReal.get(), static_cast<std::size_t>(nSamples));
          peaks[m] = static_cast<double>(peak) / nFft;
        },
        parallel);
    return peaks;
  }

  // The exponent m of IANATP 2 and 3 (0 standing for 2.0 and 1.0) or a of IANATP 4.
  double Exponent() const {
    const double e = options.frequencyExponent;
    if (e != 0) return e;
    switch (options.frequencyDependence) {
      case FrequencyDependence::kLogFall:
        return 2.0;
      case FrequencyDependence::kSpectrumRatio:
        return 1.0;
      default:
        return 0.0;
    }
  }

  // The effective strain of soil layer m at every active bin from its current strain spectrum,
  // `effective` being alpha x its largest strain (theory.md, eq. 13.2 and 13.3); the frequency
  // of the smoothed spectrum's peak into *peak.
  std::vector<double> EffectiveStrainRow(int m, double effective, double* peak) const {
    std::vector<double> amplitude(nActive);
    const Complex* row = strainSpec.data() + static_cast<std::size_t>(m) * nActive;
    for (int k = 0; k < nActive; ++k) amplitude[k] = std::abs(row[k]);
    amplitude = SmoothAmplitudes(amplitude, options.smoothingHalfWidth);
    int top = 1;
    for (int k = 2; k < nActive; ++k) {
      if (amplitude[k] > amplitude[top]) top = k;
    }
    const double fp = top * df;
    if (peak != nullptr) *peak = fp;
    std::vector<double> out(nActive, effective);
    const double e = Exponent();
    if (options.frequencyDependence == FrequencyDependence::kSpectrumRatio) {
      const double fmax = amplitude[top];
      for (int k = 0; k < nActive; ++k) {
        out[k] = fmax > 0 ? effective * std::pow(amplitude[k] / fmax, e) : effective;
      }
    } else if (options.frequencyDependence == FrequencyDependence::kLogFall) {
      const double zero = options.zeroStrainHz;
      for (int k = 0; k < nActive; ++k) {
        const double f = k * df;
        if (f >= zero) {
          out[k] = 0;
        } else if (f > fp) {
          const double t = std::log(f / fp) / std::log(zero / fp);
          out[k] = effective * (1 - std::pow(t, e));
        }
      }
    }
    return out;
  }

  void FillSpectrum(const HistoryRequest& request, Complex* bins) const {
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
    bins[0] = Complex{};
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
        case Quantity::kDampedStress: {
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
};

SiteResponse::SiteResponse(SolverOptions options, std::vector<double> inputAcceleration)
    : impl_(std::make_unique<Impl>(
          std::move(options), std::move(inputAcceleration), std::vector<double>{})) {}

SiteResponse::SiteResponse(SolverOptions options,
                           std::vector<double> inputAcceleration,
                           std::vector<double> secondAcceleration)
    : impl_(std::make_unique<Impl>(
          std::move(options), std::move(inputAcceleration), std::move(secondAcceleration))) {}

SiteResponse::~SiteResponse() = default;

SolverSummary SiteResponse::Run() {
  Impl& s = *impl_;
  SolverSummary summary;
  summary.tolerancePercent = s.options.tolerancePercent;
  const int soil = s.SoilLayers();
  auto curveAt = [&](int m, double strain, double& gRatio, double& damping) {
    return s.options.curves[s.options.layers[m].curve].At(strain, gRatio, damping);
  };
  // Every value computed stays finite, or the run stops naming the layer (theory.md, section 7).
  auto fail = [&](std::string why) {
    summary.termination = Termination::kFailed;
    summary.failure = std::move(why);
    return summary;
  };
  auto sweep = [&](bool wantStrain, bool wantMotion) {
    std::string why = s.Unrepresentable();
    if (why.empty()) s.Sweep(wantStrain, wantMotion);
    return why;
  };
  auto nonFinite = [](int m) {
    return std::to_string(m + 1) + "層目の応答が数値で表せない大きさになりました";
  };
  auto strainRatio = [&](int m) {
    const double r = s.options.layers[m].strainRatio;
    return r > 0 ? r : s.options.strainRatio;
  };
  std::vector<double> maxStrain;
  if (s.options.iterations == 0) {
    if (std::string why = sweep(true, false); !why.empty()) return fail(why);
    maxStrain = s.MaxStrains(false);
    summary.termination = Termination::kLinear;
    summary.iterations = 1;
  } else {
    for (int iteration = 1;; ++iteration) {
      if (std::string why = sweep(true, false); !why.empty()) return fail(why);
      maxStrain = s.MaxStrains(true);
      IterationRecord record;
      record.iteration = iteration;
      double change = 0;
      std::vector<double> nextG(s.g), nextH(s.h);
      // The frequency dependence of the next properties (theory.md, section 13).
      const FrequencyDependence mode = s.options.frequencyDependence;
      const bool strainByFrequency =
          mode == FrequencyDependence::kLogFall || mode == FrequencyDependence::kSpectrumRatio;
      std::vector<double> nextEffective, nextPeak;
      if (mode != FrequencyDependence::kNone) {
        if (strainByFrequency) nextEffective.reserve(static_cast<std::size_t>(soil) * s.nActive);
        for (int m = 0; m < soil; ++m) {
          double peak = 0;
          const std::vector<double> row =
              s.EffectiveStrainRow(m, strainRatio(m) * maxStrain[m], &peak);
          if (strainByFrequency) {
            nextEffective.insert(nextEffective.end(), row.begin(), row.end());
          } else {
            nextPeak.push_back(peak);
          }
        }
      }
      for (int m = 0; m < soil; ++m) {
        const double g0 = s.options.layers[m].g0;
        record.gRatio.push_back(s.g[m] / g0);
        record.damping.push_back(s.h[m]);
        record.maxStrain.push_back(maxStrain[m]);
        const double effective = strainRatio(m) * maxStrain[m];
        record.effectiveStrain.push_back(effective);
        double gRatio = 1;
        double damping = 0;
        if (!curveAt(m, effective, gRatio, damping)) return fail(nonFinite(m));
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
      s.effStrain = std::move(nextEffective);
      s.peakHz = std::move(nextPeak);
    }
    // The strain spectra are those of the final properties; their reported peaks are
    // searched again in double precision.
    maxStrain = s.MaxStrains(false);
  }
  for (int m = 0; m < soil; ++m) {
    if (!std::isfinite(maxStrain[m])) return fail(nonFinite(m));
  }
  // The strain spectra are those of the final properties; add the waves of every layer top.
  if (std::string why = sweep(false, true); !why.empty()) return fail(why);
  for (const Spectra* spectra : {&s.upSpec, &s.downSpec}) {
    if (const int m = s.FirstNonFiniteRow(*spectra, s.nLayers); m >= 0) return fail(nonFinite(m));
  }
  if (s.FirstNonFiniteRow(s.baseStrainSpec, 1) >= 0) return fail(nonFinite(s.nLayers - 1));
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
  Histories(requests, out, [](int) {});
}

void SiteResponse::Histories(const std::vector<HistoryRequest>& requests,
                             std::vector<std::vector<double>>& out,
                             const std::function<void(int index)>& ready) const {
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

void SiteResponse::Amplitudes(double omega,
                              std::vector<Complex>& up,
                              std::vector<Complex>& down) const {
  const Impl& s = *impl_;
  const int n = s.nLayers;
  std::vector<Medium> varyingMedia;
  const Medium* md = s.media.data();
  if (s.varying) {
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
  s.Recurse(md, full.data(), fullInv.data(), up.data(), down.data());
}

std::vector<double> SiteResponse::FourierAmplitudes(const HistoryRequest& request) const {
  const Impl& s = *impl_;
  std::vector<Complex> bins(static_cast<std::size_t>(s.nActive));
  s.FillSpectrum(request, bins.data());
  std::vector<double> out(bins.size());
  for (std::size_t k = 0; k < bins.size(); ++k) out[k] = std::abs(bins[k]) * s.options.dt;
  return out;
}

std::vector<double> SiteResponse::EffectiveStrains(int layer) const {
  const Impl& s = *impl_;
  const int m = layer - 1;
  const LayerResult& r = s.results[m];
  return s.EffectiveStrainRow(m, r.effectiveStrain, nullptr);
}

void SiteResponse::PropertiesAt(int layer, double hz, double& g, double& damping) const {
  impl_->PropertiesAt(layer - 1, 2 * std::numbers::pi * hz, g, damping);
}

namespace {
// PeakMagnitude on lanes of 16 bytes (the processor's vectors in every build), four vectors
// a step (independent chains of maxima); the maximum of magnitudes is exact in any order, so
// the lanes give the scalar loop's value.
template <class T, class Bits, class Lanes, class LaneMask>
T PeakOnLanes(const T* values, std::size_t count) {
  constexpr std::size_t kLanes = sizeof(Lanes) / sizeof(T);
  constexpr std::size_t kStep = 4 * kLanes;
  const LaneMask magnitude = LaneMask{} + std::numeric_limits<Bits>::max();
  Lanes peak[4] = {};
  // All ones in a lane while every value of that lane was a number (equal to itself).
  LaneMask numbers = LaneMask{} - 1;
  std::size_t i = 0;
  for (; i + kStep <= count; i += kStep) {
    for (std::size_t v = 0; v < 4; ++v) {
      Lanes a;
      std::memcpy(&a, values + i + v * kLanes, sizeof a);
      numbers &= (LaneMask)(a == a);
      a = (Lanes)((LaneMask)a & magnitude);
      const LaneMask larger = (LaneMask)(a > peak[v]);
      peak[v] = (Lanes)(((LaneMask)a & larger) | ((LaneMask)peak[v] & ~larger));
    }
  }
  T result = 0;
  bool notANumber = false;
  for (std::size_t w = 0; w < kLanes; ++w) {
    for (std::size_t v = 0; v < 4; ++v) result = peak[v][w] > result ? peak[v][w] : result;
    notANumber = notANumber || numbers[w] == 0;
  }
  for (; i < count; ++i) {
    const T a = std::fabs(values[i]);
    result = a > result ? a : result;
    notANumber = notANumber || values[i] != values[i];
  }
  return notANumber ? std::numeric_limits<T>::quiet_NaN() : result;
}
}  // namespace

double PeakMagnitude(const double* values, std::size_t count) {
  using Lanes = double __attribute__((vector_size(16)));
  using LaneMask = std::int64_t __attribute__((vector_size(16)));
  return PeakOnLanes<double, std::int64_t, Lanes, LaneMask>(values, count);
}

float PeakMagnitude(const float* values, std::size_t count) {
  using Lanes = float __attribute__((vector_size(16)));
  using LaneMask = std::int32_t __attribute__((vector_size(16)));
  return PeakOnLanes<float, std::int32_t, Lanes, LaneMask>(values, count);
}

std::vector<double> SmoothAmplitudes(const std::vector<double>& values, int halfWidth) {
  const int n = static_cast<int>(values.size());
  if (halfWidth <= 0 || n == 0) return values;
  std::vector<double> sum(n + 1, 0.0);
  for (int k = 0; k < n; ++k) sum[k + 1] = sum[k] + values[k];
  std::vector<double> out(n);
  for (int k = 0; k < n; ++k) {
    const int lo = std::max(0, k - halfWidth);
    const int hi = std::min(n - 1, k + halfWidth);
    out[k] = (sum[hi + 1] - sum[lo]) / (hi - lo + 1);
  }
  return out;
}

std::vector<std::vector<double>> SiteResponse::TransferAmplitudes(
    const std::vector<std::pair<int, int>>& pairs, double step, int count) const {
  const Impl& s = *impl_;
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
