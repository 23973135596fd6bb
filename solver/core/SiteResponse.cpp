/*
 * Computes the response of a layered soil column in the frequency domain, adjusting stiffness and
 * damping to the strain they produce. The constructor turns the input records into spectra cut at
 * the highest active bin and sets the starting properties. Run then repeats a sweep, a search for
 * the largest strains and a look-up on the layers' curves until the properties settle, and ends
 * with a sweep for the wave spectra. The state lives in Impl, so the effective strains and layer
 * results have meaning only after a Run that did not fail.
 */
#include "solver/core/SiteResponse.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>

#include "solver/core/SiteResponseImpl.h"

namespace grova::solver {

// The sizes are read from the members input and options because the parameters have been moved
// from. Members are initialized in declaration order, so input and options must be declared ahead
// of the members that use them.
SiteResponse::Impl::Impl(SolverOptions o, std::vector<double> acc, std::vector<double> acc2)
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
  // The extra 1 counts the bin at 0 Hz. With 4096 points at 0.01 s, df is about 0.0244 Hz; a 20 Hz
  // cut-off lies at 819.2 bins, so bins 0 to 819 are kept and nActive is 820. The minimum stops a
  // cut-off above the Nyquist frequency at the last bin, here 2049 bins.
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
    // The buffer still holds the first record, since Forward keeps its input. Without this
    // clearing, a shorter second record would carry the first one's tail. A longer one is clipped
    // to the FFT length.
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

// An empty second record leaves inputSpectrum2 empty.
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
    // Returns a copy of the summary, including the iterations logged so far. The layer results are
    // written only at the end of Run, so a failure leaves them untouched.
    summary.termination = Termination::kFailed;
    summary.failure = std::move(why);
    return summary;
  };
  // Returns the reason why the sweep was not made, or an empty text once it has been made.
  auto sweep = [&](bool wantStrain, bool wantMotion) {
    std::string why = s.Unrepresentable();
    if (why.empty()) s.Sweep(wantStrain, wantMotion);
    return why;
  };
  auto nonFinite = [](int m) {
    return std::to_string(m + 1) + "層目の応答が数値で表せない大きさになりました";
  };
  // A layer's own ratio wins when positive; zero or less selects the common one.
  auto strainRatio = [&](int m) {
    const double r = s.options.layers[m].strainRatio;
    return r > 0 ? r : s.options.strainRatio;
  };
  std::vector<double> maxStrain;
  // Zero iterations means one linear pass with the initial properties: the curves are not
  // consulted and the log stays empty.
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
      // These two modes keep a whole row of effective strains per soil layer, appended in layer
      // order; the other modes with frequency dependence keep just one peak value per layer.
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
        // The record holds the properties this sweep used, next to the strains they gave, not the
        // ones about to follow.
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
        // Changes are relative to the new value: a modulus going from 50000 to 40000 counts as 25
        // percent, not 20. A damping that drops to zero would divide by zero, so it counts as 100
        // percent; zero staying zero is no change.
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
      // The comparison is strict, so a tolerance of 0 is never met and the run goes on to the
      // iteration limit.
      if (change < s.options.tolerancePercent) {
        summary.termination = Termination::kConverged;
        break;
      }
      if (iteration >= s.options.iterations) {
        summary.termination = Termination::kNotConverged;
        break;
      }
      // Reached only when another sweep follows. Both exits above drop the next properties, so g
      // and h remain those behind the current strain spectra, and the final wave sweep and the
      // results agree with them.
      s.g = std::move(nextG);
      s.h = std::move(nextH);
      s.effStrain = std::move(nextEffective);
      s.peakHz = std::move(nextPeak);
    }
    // The strain spectra are those of the final properties; their reported peaks are
    // searched again in double precision.
    maxStrain = s.MaxStrains(false);
  }
  // For a linear run this is the first check of the strains, as no curve look-up has seen them.
  for (int m = 0; m < soil; ++m) {
    if (!std::isfinite(maxStrain[m])) return fail(nonFinite(m));
  }
  // The strain spectra are those of the final properties; add the waves of every layer top.
  if (std::string why = sweep(false, true); !why.empty()) return fail(why);
  for (const Spectra* spectra : {&s.upSpec, &s.downSpec}) {
    if (const int m = s.FirstNonFiniteRow(*spectra, s.nLayers); m >= 0) return fail(nonFinite(m));
  }
  // The base strain is a single row, reported under the number of the bottom layer.
  if (s.FirstNonFiniteRow(s.baseStrainSpec, 1) >= 0) return fail(nonFinite(s.nLayers - 1));
  for (int m = 0; m < s.nLayers; ++m) {
    LayerResult& r = s.results[m];
    r.g = s.g[m];
    r.gRatio = s.g[m] / s.options.layers[m].g0;
    r.damping = s.h[m];
    // Layers from index soil on have no strain computed and report zero.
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

// Layers count from 1 here and from 0 inside. The row is built from the effective strain Run
// stored for the layer; the null pointer means the peak is not wanted.
std::vector<double> SiteResponse::EffectiveStrains(int layer) const {
  const Impl& s = *impl_;
  const int m = layer - 1;
  const LayerResult& r = s.results[m];
  return s.EffectiveStrainRow(m, r.effectiveStrain, nullptr);
}

// Takes the frequency in Hz and passes it on as angular frequency, 2 pi f.
void SiteResponse::PropertiesAt(int layer, double hz, double& g, double& damping) const {
  impl_->PropertiesAt(layer - 1, 2 * std::numbers::pi * hz, g, damping);
}

}  // namespace grova::solver
