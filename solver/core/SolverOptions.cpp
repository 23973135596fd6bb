/*
 * Validates the solver's input record and supplies the numeric rules that go with it: curve
 * interpolation, complex modulus, damping limits and power-of-two rounding. CheckSolverOptions
 * stops at the first broken rule and reports it through the caller's error string, handing parts
 * of the work to CheckStrainCurve and CheckFrequencyDependence. StrainCurve::At does not test its
 * table, so a curve should pass CheckStrainCurve first. DampingLimit links the checks to the
 * formulas: both the accepted input and the cap in DampingAt follow from it. The functions share
 * no mutable state.
 */
#include "solver/core/SolverOptions.h"

#include <cmath>
#include <limits>

#include "solver/core/FastNumberText.h"

namespace grova::solver {
namespace {

// The case's limits (case/AnalysisCase.h), which the solver does not link.
constexpr int kMaxLayers = 100;
constexpr int kMaxWavePoints = 40000;

// The constant false result lets a check write its message and leave in one return statement. A
// null error pointer drops the text but still fails the check.
bool Fail(std::string* error, std::string message) {
  if (error != nullptr) *error = std::move(message);
  return false;
}

std::string Num(double v) {
  return ShortNumberText(v);
}

// Takes the 0-based index and counts from 1 in the message, so index 0 reads "1層目の".
std::string LayerName(std::size_t index) {
  return std::to_string(index + 1) + "層目の";
}

}  // namespace

bool StrainCurve::At(double shearStrain, double& gRatioOut, double& dampingOut) const {
  if (!std::isfinite(shearStrain)) {
    gRatioOut = std::numeric_limits<double>::quiet_NaN();
    dampingOut = gRatioOut;
    return false;
  }
  const std::size_t n = strain.size();
  // An empty curve means full stiffness and no damping, and counts as success.
  if (n == 0) {
    gRatioOut = 1;
    dampingOut = 0;
    return true;
  }
  // Zero and negative strains end here, so the logarithm below sees only positive ratios.
  if (n == 1 || !(shearStrain > strain.front())) {
    gRatioOut = gRatio.front();
    dampingOut = damping.front();
    return true;
  }
  // This return also bounds the scan below: the last point is then above the strain, so hi cannot
  // run past the table.
  if (shearStrain >= strain.back()) {
    gRatioOut = gRatio.back();
    dampingOut = damping.back();
    return true;
  }
  // Linear in log10 strain between the two points around the strain (theory.md, eq. 4.2).
  std::size_t hi = 1;
  while (strain[hi] < shearStrain) ++hi;
  const std::size_t lo = hi - 1;
  // The base of the logarithm cancels in the quotient. Between points 1e-4 and 1e-2, a strain of
  // 1e-3 gives t = 0.5, so G/G0 values of 1.0 and 0.6 interpolate to 0.8.
  const double t = std::log(shearStrain / strain[lo]) / std::log(strain[hi] / strain[lo]);
  gRatioOut = gRatio[lo] + t * (gRatio[hi] - gRatio[lo]);
  dampingOut = damping[lo] + t * (damping[hi] - damping[lo]);
  return true;
}

bool CheckStrainCurve(const StrainCurve& curve, const std::string& name, std::string* error) {
  // The binding goes by the declaration order of StrainCurve's members. All three have the same
  // type, so reordering them there would swap their meaning here without a compile error.
  const auto& [strain, gRatio, damping] = curve;
  if (strain.empty() || strain.size() != gRatio.size() || strain.size() != damping.size()) {
    return Fail(error, name + "のひずみ依存曲線に点がありません");
  }
  for (std::size_t p = 0; p < strain.size(); ++p) {
    const std::string point = name + "の" + std::to_string(p + 1) + "点目の";
    // Comparisons are written in negated form so that NaN fails them. The strict rise keeps the
    // divisor in StrainCurve::At, the log of two neighbouring strains' ratio, away from zero.
    if (!(strain[p] > 0) || !std::isfinite(strain[p]) || (p > 0 && !(strain[p] > strain[p - 1]))) {
      return Fail(error,
                  point + "ひずみ " + Num(strain[p]) + ": 0より大きく、前の点より大きくして下さい");
    }
    if (!(gRatio[p] > 0) || !std::isfinite(gRatio[p])) {
      return Fail(error, point + "G/G0 " + Num(gRatio[p]) + ": 0より大きくして下さい");
    }
    if (!(damping[p] >= 0 && damping[p] < 1)) {
      return Fail(error,
                  point + "減衰定数 " + Num(damping[p] * 100) + "%: 0以上100%未満にして下さい");
    }
  }
  return true;
}

bool CheckSolverOptions(const SolverOptions& options, int sampleCount, std::string* error) {
  const int nlay = static_cast<int>(options.layers.size());
  if (nlay < 2 || nlay > kMaxLayers) {
    return Fail(error,
                "層数 " + std::to_string(nlay) + ": 2以上" + std::to_string(kMaxLayers) +
                    "以下にして下さい");
  }
  // The enum has int as its underlying type, so it can hold a number cast from input that matches
  // no enumerator.
  if (options.modulusForm != ModulusForm::kSimple &&
      options.modulusForm != ModulusForm::kUnitModulus &&
      options.modulusForm != ModulusForm::kScaled) {
    return Fail(error,
                "複素剛性の式 IDMP " + std::to_string(static_cast<int>(options.modulusForm)) +
                    ": 1から3のいずれかにして下さい");
  }
  if (!(options.gravity > 0) || !std::isfinite(options.gravity)) {
    return Fail(error, "重力加速度 ACCG " + Num(options.gravity) + ": 0より大きくして下さい");
  }
  if (options.iterations < 0) {
    return Fail(error,
                "反復回数 ITER0 " + std::to_string(options.iterations) + ": 0以上にして下さい");
  }
  if (options.iterations > 0 && !(options.tolerancePercent > 0)) {
    return Fail(error,
                "収束判定値 ERR0 " + Num(options.tolerancePercent) + "%: 0より大きくして下さい");
  }
  if (!(options.strainRatio > 0 && options.strainRatio <= 1)) {
    return Fail(
        error, "有効ひずみ比 ALPHA " + Num(options.strainRatio) + ": 0より大きく1以下にして下さい");
  }
  const double dampingLimit = DampingLimit(options.modulusForm);
  // The percentages in these texts repeat DampingLimit in words; a change to one needs the other.
  const std::string dampingRule = options.modulusForm == ModulusForm::kScaled
                                      ? "%: 0以上50%未満にして下さい"
                                      : "%: 0以上100%未満にして下さい";
  // Every curve is checked, including one that no layer refers to.
  for (std::size_t c = 0; c < options.curves.size(); ++c) {
    // curveNames may be shorter than curves or hold blanks; the third curve without a name is
    // reported as "材料3".
    const std::string name = c < options.curveNames.size() && !options.curveNames[c].empty()
                                 ? options.curveNames[c]
                                 : "材料" + std::to_string(c + 1);
    if (!CheckStrainCurve(options.curves[c], name, error)) return false;
    for (double h : options.curves[c].damping) {
      // The curve check above allows anything below 1. A damping of 0.6 passes it but is refused
      // here for kScaled, where 1 - 4h^2 would be -0.44.
      if (!(h < dampingLimit)) {
        return Fail(error, name + "の減衰定数 " + Num(h * 100) + dampingRule);
      }
    }
  }
  for (std::size_t i = 0; i < options.layers.size(); ++i) {
    const SoilLayer& layer = options.layers[i];
    // Only the thickness is waived for the base layer; its other properties must pass like any
    // layer's.
    const bool base = static_cast<int>(i) == nlay - 1;
    if (!base && !(layer.thickness > 0 && std::isfinite(layer.thickness))) {
      return Fail(error, LayerName(i) + "層厚 " + Num(layer.thickness) + ": 0より大きくして下さい");
    }
    if (!(layer.unitWeight > 0) || !std::isfinite(layer.unitWeight)) {
      return Fail(
          error,
          LayerName(i) + "単位体積重量 " + Num(layer.unitWeight) + ": 0より大きくして下さい");
    }
    if (!(layer.g0 > 0) || !std::isfinite(layer.g0)) {
      return Fail(error,
                  LayerName(i) + "初期せん断剛性 " + Num(layer.g0) + ": 0より大きくして下さい");
    }
    if (!(layer.initialDamping >= 0 && layer.initialDamping < dampingLimit)) {
      return Fail(error,
                  LayerName(i) + "減衰定数 " + Num(layer.initialDamping * 100) + dampingRule);
    }
    // The index is 0-based but shown from 1. With no curves at all, the first layer fails here, so
    // at least one curve is required.
    if (layer.curve < 0 || layer.curve >= static_cast<int>(options.curves.size())) {
      return Fail(error,
                  LayerName(i) + "材料番号 " + std::to_string(layer.curve + 1) + ": 1以上" +
                      std::to_string(options.curves.size()) + "以下にして下さい");
    }
    if (!(layer.strainRatio >= 0 && layer.strainRatio <= 1)) {
      return Fail(error,
                  LayerName(i) + "有効ひずみ比 " + Num(layer.strainRatio) +
                      ": 0より大きく1以下にして下さい");
    }
  }
  if (options.inputLayer < 1 || options.inputLayer > nlay) {
    return Fail(error,
                "入力層 LIPT " + std::to_string(options.inputLayer) + ": 1以上" +
                    std::to_string(nlay) + "以下にして下さい");
  }
  const int wave = static_cast<int>(options.inputWave);
  if (wave < 1 || wave > 4) {
    return Fail(error,
                "入力波の種類 LTYP " + std::to_string(wave) + ": 1から4のいずれかにして下さい");
  }
  if (sampleCount < 1 || sampleCount > kMaxWavePoints) {
    return Fail(error,
                "波のデータ数 NACC " + std::to_string(sampleCount) + ": 1以上" +
                    std::to_string(kMaxWavePoints) + "以下にして下さい");
  }
  if (!(options.dt > 0) || !std::isfinite(options.dt)) {
    return Fail(error, "時間刻み DT " + Num(options.dt) + ": 0より大きくして下さい");
  }
  // NextPowerOfTwo returns its argument unchanged only for a power of two: 3000 becomes 4096 and
  // is refused. The separate test against 2 is needed because 1 is itself a power of two.
  if (options.fftLength < sampleCount || options.fftLength < 2 ||
      NextPowerOfTwo(options.fftLength) != options.fftLength) {
    return Fail(error,
                "計算点数 NT1 " + std::to_string(options.fftLength) + ": データ数" +
                    std::to_string(sampleCount) + "以上の2のべき乗にして下さい");
  }
  if (!CheckFrequencyDependence(options.frequencyDependence,
                                options.frequencyExponent,
                                options.smoothingHalfWidth,
                                options.zeroStrainHz,
                                error)) {
    return false;
  }
  const int combination = static_cast<int>(options.strainCombination);
  if (combination < 1 || combination > 3) {
    return Fail(error,
                "2方向入射時の最大ひずみの計算 ISHCON " + std::to_string(combination) +
                    ": 1から3のいずれかにして下さい");
  }
  // Safe from division by zero only after the checks of dt and fftLength above. With 4096 points
  // at 0.01 s the step is 1/40.96, about 0.0244 Hz.
  const double frequencyStep = 1.0 / (options.fftLength * options.dt);
  if (!(options.cutoffHz >= frequencyStep * (1 - kBinTolerance)) ||
      !std::isfinite(options.cutoffHz)) {
    return Fail(error,
                "カットオフ振動数 CUTFQ " + Num(options.cutoffHz) + "Hz: " + Num(frequencyStep) +
                    "Hz以上にして下さい");
  }
  return true;
}

bool CheckFrequencyDependence(FrequencyDependence mode,
                              double exponent,
                              int halfWidth,
                              double zeroStrainHz,
                              std::string* error) {
  const int code = static_cast<int>(mode);
  if (code < 1 || code > 5) {
    return Fail(error,
                "有効ひずみの周波数依存性 IANATP " + std::to_string(code) +
                    ": 1から5のいずれかにして下さい");
  }
  // The exponent and the band matter only where the properties depend on frequency; a
  // negative a of IANATP 4 makes the damping fall with frequency.
  const bool strainByFrequency =
      mode == FrequencyDependence::kLogFall || mode == FrequencyDependence::kSpectrumRatio;
  if (mode != FrequencyDependence::kNone) {
    if (!std::isfinite(exponent) || (strainByFrequency && exponent < 0)) {
      return Fail(error, "周波数のべき数 DMPF " + Num(exponent) + ": 0以上にして下さい");
    }
    if (halfWidth < 0) {
      return Fail(error,
                  "平滑化の片側バンド幅 NBND " + std::to_string(halfWidth) + ": 0以上にして下さい");
    }
  }
  if (mode == FrequencyDependence::kLogFall && !(zeroStrainHz > 0 && std::isfinite(zeroStrainHz))) {
    return Fail(
        error,
        "有効ひずみを0とする周波数 DYNFRQ " + Num(zeroStrainHz) + "Hz: 0より大きくして下さい");
  }
  return true;
}

std::complex<double> ComplexModulus(ModulusForm form, double g, double h) {
  switch (form) {
    case ModulusForm::kSimple:
      return {g, 2 * g * h};
    case ModulusForm::kUnitModulus:
      // With g = 100 and h = 0.1 this is 98 + 19.9i, whose magnitude is 100. An h above 1 would
      // make the root NaN.
      return {g * (1 - 2 * h * h), 2 * g * h * std::sqrt(1 - h * h)};
    case ModulusForm::kScaled:
      // With g = 100 and h = 0.1 the divisor is 0.96, giving about 104.2 + 20.8i. At h = 0.5 the
      // divisor is zero, hence the lower limit for this form.
      return std::complex<double>(g, 2 * g * h) / (1 - 4 * h * h);
  }
  return {g, 2 * g * h};
}

double DampingLimit(ModulusForm form) {
  // Form 3 divides by 1 - 4h^2; form 2 takes sqrt(1 - h^2).
  return form == ModulusForm::kScaled ? 0.5 : 1.0;
}

AddedDamping InverseAndProportionalDamping(double alpha, double beta) {
  // Captures by value, so the returned function outlives this call. It divides by omega; DampingAt
  // returns before calling any term when omega is not positive.
  return [alpha, beta](double omega) { return alpha / omega + beta * omega; };
}

double DampingAt(const SoilLayer& layer, ModulusForm form, double hysteretic, double omega) {
  // This path returns the hysteretic ratio as given, without the cap or the floor applied below.
  if (layer.addedDamping.empty() || !(omega > 0)) return hysteretic;
  double h = hysteretic;
  for (const AddedDamping& term : layer.addedDamping) h += term(omega);
  // The cap is 0.495 for kScaled and 0.99 otherwise, which keeps 1 - 4h^2 and 1 - h^2 above zero
  // in ComplexModulus.
  const double cap = 0.99 * DampingLimit(form);
  if (!(h < cap)) return cap;  // also a non-finite sum
  // Added terms may be negative; a sum below zero is held at zero.
  return h > 0 ? h : 0.0;
}

int NextPowerOfTwo(int n) {
  int p = 1;
  while (p < n && p < (1 << 30)) p <<= 1;
  // The bound in the loop stops the shift before int overflows. For n above 2^30 the result is
  // therefore 2^30, less than n.
  return p;
}

}  // namespace grova::solver
