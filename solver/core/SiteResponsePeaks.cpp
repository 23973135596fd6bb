// The strain peaks of SiteResponse: the largest strain over the record at each soil layer,
// of one input direction or of the two combined, and the vector search of a peak.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "solver/core/SiteResponseImpl.h"

namespace grova::solver {

// The largest |strain| over the record at each soil layer's mid-depth, from the strain
// spectra. The iteration's search may use the single-precision transform (core/RealFft.h):
// there the peak only steers the next properties. The reported peak is searched in double
// precision, so that it is the peak of the strain history that is written.
std::vector<double> SiteResponse::Impl::MaxStrains(bool single) const {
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
                  bins[k] = phase == Complex{} ? Complex{} : amplitude * (phase / std::abs(phase));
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

std::vector<double> SiteResponse::Impl::MaxStrainsOf(const Spectra& spectra, bool single) const {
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

}  // namespace grova::solver
