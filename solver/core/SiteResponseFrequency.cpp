// The frequency dependence of SiteResponse: the effective strain of a soil layer per
// frequency from its strain spectrum, and the moving average that smooths the spectrum.
#include <algorithm>
#include <cmath>
#include <vector>

#include "solver/core/SiteResponseImpl.h"

namespace grova::solver {

// The exponent m of IANATP 2 and 3 (0 standing for 2.0 and 1.0) or a of IANATP 4.
double SiteResponse::Impl::Exponent() const {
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
std::vector<double> SiteResponse::Impl::EffectiveStrainRow(int m,
                                                           double effective,
                                                           double* peak) const {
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

}  // namespace grova::solver
