// The layer properties of SiteResponse: G and h of each layer at a frequency, the per-layer
// constants of the recursion, and the check that they can be carried in doubles.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "solver/core/FastNumberText.h"
#include "solver/core/SiteResponseImpl.h"

namespace grova::solver {

// Why the current properties cannot be computed in doubles, naming the layer, or empty: a
// wave that would grow across a layer beyond what the recursion can carry.
std::string SiteResponse::Impl::Unrepresentable() const {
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

void SiteResponse::Impl::UpdateMedia() {
  media.resize(nLayers);
  MediaAt(0.0, media.data());
  varying = dampingVaries || !effStrain.empty() || !peakHz.empty();
}

// The effective strain of soil layer m at frequency hz, between the bins of effStrain.
double SiteResponse::Impl::EffectiveStrainAt(int m, double hz) const {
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
void SiteResponse::Impl::PropertiesAt(int m, double omega, double& gm, double& hm) const {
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
void SiteResponse::Impl::MediaAt(double omega, Medium* md) const {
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

}  // namespace grova::solver
