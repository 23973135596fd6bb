// The sweeps of SiteResponse over the active frequencies: the layer recursion, the strain
// sweep of every iteration on lanes of neighbouring frequencies, the sweep that adds the
// waves of every layer top, and the sweep of a column whose properties vary with frequency.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "solver/core/SiteResponseImpl.h"

namespace grova::solver {
namespace {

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
        const Complex s = InputScale(q.inputWave,
                                     Complex(ur[l][w], ui[l][w]),
                                     Complex(dr[l][w], di[l][w]),
                                     q.inputSpectrum[k + w]);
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

// The spectra of one frequency from E and F of every layer top for E1 = F1 = 1, the
// half-layer phase factors and the layer constants `column`: the strain at mid-depth of the
// soil layers into strain[m * stride] (strain = du/dz = i k* (E e^{ik*z} - F e^{-ik*z}) at
// z = H/2, `factor` being the displacement's scale -i s / w, zero at 0 Hz; theory.md,
// eq. 1.6) and the waves scaled by s into up[m * stride] and down[m * stride]; a null row is
// not wanted.
void SiteResponse::Impl::FrequencyOutputs(const Medium* column,
                                          const Complex* up,
                                          const Complex* down,
                                          const Complex* half,
                                          const Complex* halfInv,
                                          const Complex& s,
                                          const Complex& factor,
                                          std::size_t stride,
                                          Complex* strain,
                                          Complex* upOut,
                                          Complex* downOut) const {
  if (strain != nullptr) {
    for (int m = 0; m < SoilLayers(); ++m) {
      strain[static_cast<std::size_t>(m) * stride] =
          factor * column[m].slowness * (up[m] * half[m] - down[m] * halfInv[m]);
    }
  }
  if (upOut != nullptr) {
    for (int m = 0; m < nLayers; ++m) {
      upOut[static_cast<std::size_t>(m) * stride] = up[m] * s;
      downOut[static_cast<std::size_t>(m) * stride] = down[m] * s;
    }
  }
}

// One pass over the active frequencies with the current properties: the strain spectra
// of the soil layers and/or the wave spectra of every layer top.
void SiteResponse::Impl::Sweep(bool wantStrain, bool wantMotion) {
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
        const Complex s = ScaleAt(up, down, inputSpectrum[k]);
        const Complex factor = k > 0 ? -kI * s / omega : Complex{};
        FrequencyOutputs(media.data(),
                         up,
                         down,
                         half,
                         halfInv,
                         s,
                         factor,
                         kChunk,
                         wantStrain ? l.strain.data() + kk : nullptr,
                         wantMotion ? l.up.data() + kk : nullptr,
                         wantMotion ? l.down.data() + kk : nullptr);
        if (wantMotion) {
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
void SiteResponse::Impl::VaryingSweep(bool wantStrain,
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
        Complex* const fullRow = full.data();
        Complex* const fullInvRow = fullInv.data();
        Complex* const upRow = up.data();
        Complex* const downRow = down.data();
        for (int k = c * kChunk; k < std::min(nActive, (c + 1) * kChunk); ++k) {
          const double omega = k * dOmega;
          MediaAt(omega, md.data());
          for (int m = 0; m < n; ++m) {
            half[m] = std::exp(0.5 * kI * omega * md[m].tau);
            halfInv[m] = 1.0 / half[m];
            full[m] = half[m] * half[m];
            fullInv[m] = halfInv[m] * halfInv[m];
          }
          Recurse<1>(n, md.data(), &fullRow, &fullInvRow, &upRow, &downRow);
          const Complex s = ScaleAt(up.data(), down.data(), input[k]);
          const Complex factor = k > 0 ? -kI * s / omega : Complex{};
          FrequencyOutputs(md.data(),
                           up.data(),
                           down.data(),
                           half.data(),
                           halfInv.data(),
                           s,
                           factor,
                           static_cast<std::size_t>(nActive),
                           wantStrain ? strain.data() + k : nullptr,
                           wantMotion ? upSpec.data() + k : nullptr,
                           wantMotion ? downSpec.data() + k : nullptr);
          if (wantMotion) {
            baseStrainSpec[k] = factor * md[n - 1].slowness * (up[n - 1] - down[n - 1]);
          }
        }
      },
      static_cast<long>(nActive) * n > 20000);
}

// The strain spectra alone (the sweep of every iteration), on lanes of kWays frequencies.
void SiteResponse::Impl::StrainSweep(const std::vector<Complex>& input, Spectra& strain) {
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

// The first layer (0-based) of `rows` rows of nActive values that holds a value that is not
// finite, or -1; the rows are looked at in parallel.
int SiteResponse::Impl::FirstNonFiniteRow(const Spectra& spectra, int rows) const {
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

}  // namespace grova::solver
