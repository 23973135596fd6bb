// The solver's input as plain data: the soil column, its strain-dependency curves and the
// analysis settings. The engine (SiteResponse) takes one validated options record; the
// program fills it from the deck. Units are the deck's: m, s, tf/m3, tf/m2, m/s2; damping
// here is a ratio (0.05), not percent. The equations are in solver/docs/theory.md.
#pragma once

#include <complex>
#include <functional>
#include <string>
#include <vector>

namespace grova::solver {

// Complex shear modulus from G and the damping ratio h (theory.md, section 2).
enum class ModulusForm : int {
  kSimple = 1,       // G* = G (1 + 2ih)
  kUnitModulus = 2,  // G* = G (1 - 2h^2 + 2ih sqrt(1 - h^2)), |G*| = G
  kScaled = 3,       // G* = G (1 + 2ih) / (1 - 4h^2)
};

// What the input record is at the input layer's top (theory.md, section 3).
enum class InputWave : int {
  kIncident = 1,   // E, the upgoing wave
  kWithin = 2,     // E + F, the motion inside the column
  kOutcrop = 3,    // 2E, the motion of an outcrop of that layer
  kReflected = 4,  // F, the downgoing wave
};

// G/G0 and damping against shear strain, interpolated linearly in log10 strain and held at
// the end values outside the table (theory.md, section 4). A curve of one point is
// strain-independent.
struct StrainCurve {
  std::vector<double> strain;   // ratio (not percent), > 0, strictly rising
  std::vector<double> gRatio;   // G/G0, > 0
  std::vector<double> damping;  // ratio, 0 <= h < 1

  // False, with both values NaN, for a strain that is not a number or not finite: no point of
  // the curve belongs to it.
  bool At(double shearStrain, double& gRatioOut, double& dampingOut) const;
};

// Whether the curve's points are usable (the table rules above); otherwise false with the
// message in `error`, `name` put in front of it ("材料 3").
bool CheckStrainCurve(const StrainCurve& curve, const std::string& name, std::string* error);

// A damping ratio that depends on the circular frequency omega (rad/s, > 0) and is added to a
// layer's hysteretic damping at each frequency (theory.md, section 11).
using AddedDamping = std::function<double(double omega)>;

// The added term alpha / omega + beta * omega (theory.md, eq. 11.2); alpha in rad/s, beta in s.
AddedDamping InverseAndProportionalDamping(double alpha, double beta);

// How the properties of the soil layers depend on frequency (IANATP; theory.md, section 13).
enum class FrequencyDependence : int {
  kNone = 1,           // one effective strain per layer
  kLogFall = 2,        // the effective strain falls as (log f - log fp)^m to 0 at zeroStrainHz
  kSpectrumRatio = 3,  // the effective strain follows the strain spectrum: a gmax (F/Fmax)^m
  kDampingPower = 4,   // G of the effective strain; h = h0 (f / fp)^a
  kDampingLinear = 5,  // G of the effective strain; h = h0 (1 + f - fmax)
};

// How the strains of two input directions are combined for the iteration (ISHCON).
enum class StrainCombination : int {
  kPeakVector = 1,      // the vector of the two directions' largest strains
  kVectorPeak = 2,      // the largest length of the strain vector over the record
  kVectorSpectrum = 3,  // the largest strain of the vector spectrum
};

struct SoilLayer {
  double thickness = 0;       // m; not used for the base layer (a half-space)
  double unitWeight = 0;      // tf/m3
  double g0 = 0;              // small-strain shear modulus, tf/m2
  double initialDamping = 0;  // ratio used in the first (or the only linear) pass
  int curve = 0;              // index into SolverOptions::curves
  double strainRatio = 0;     // effective strain / maximum strain; 0 takes the options' ratio
  // Terms added to the hysteretic damping per frequency; none keeps the layer's properties
  // independent of frequency (and the sweep on its fast path).
  std::vector<AddedDamping> addedDamping;
};

struct SolverOptions {
  std::vector<StrainCurve> curves;
  // The curves' names in messages ("材料3（2層目）"); a curve without one is "材料" + its number.
  std::vector<std::string> curveNames;
  std::vector<SoilLayer> layers;  // from the surface down; the last one is the base layer

  ModulusForm modulusForm = ModulusForm::kUnitModulus;
  double gravity = 9.80665;     // m/s2, turns unit weight into density
  int iterations = 20;          // equivalent-linear iterations; 0 = one linear pass
  double tolerancePercent = 5;  // stop when G and h change less than this
  double strainRatio = 0.65;    // effective strain / maximum strain

  int inputLayer = 1;  // 1-based, the motion is given at this layer's top
  InputWave inputWave = InputWave::kOutcrop;

  double dt = 0.01;     // s
  int fftLength = 0;    // a power of two >= the sample count
  double cutoffHz = 0;  // frequencies above it are zero; at least one step of the grid

  FrequencyDependence frequencyDependence = FrequencyDependence::kNone;
  double frequencyExponent = 0;  // m of kLogFall and kSpectrumRatio, a of kDampingPower
  int smoothingHalfWidth = 0;    // the strain spectrum is averaged over +-this many points
  double zeroStrainHz = 6;       // kLogFall: the effective strain is 0 from this frequency

  // Two input directions (a second record given to the engine): how their strains combine.
  StrainCombination strainCombination = StrainCombination::kPeakVector;
};

// Whether the engine can run these options on a record of `sampleCount` samples; otherwise
// false with a message that names the field, its value and the rule it broke, in the
// program's words.
bool CheckSolverOptions(const SolverOptions& options, int sampleCount, std::string* error);

// The frequency-dependence settings as CheckSolverOptions checks them (IANATP 1 to 5; the exponent
// and the band where the properties depend on frequency; the cut-off of kLogFall). The application
// makes the same check before it starts a run, so the user reads the same words.
bool CheckFrequencyDependence(FrequencyDependence mode,
                              double exponent,
                              int halfWidth,
                              double zeroStrainHz,
                              std::string* error);

// A frequency bin counts as below the cut-off when it lies within this share of the frequency
// step above it: DT and CUTFQ come as single-precision numbers, so a cut-off written as the
// Nyquist frequency 1/(2 DT) may lie a few millionths of a step below the computed last bin.
inline constexpr double kBinTolerance = 1e-2;

// Complex modulus of the chosen form (theory.md, equations 2.1 to 2.3).
std::complex<double> ComplexModulus(ModulusForm form, double g, double damping);

// The damping that the chosen form accepts stays below this ratio.
double DampingLimit(ModulusForm form);

// The layer's damping at circular frequency omega: the hysteretic ratio plus its added terms,
// held at 0.99 of the form's limit (theory.md, eq. 11.1). At omega <= 0 the hysteretic ratio.
double DampingAt(const SoilLayer& layer, ModulusForm form, double hysteretic, double omega);

// The smallest power of two that is at least n (n >= 1).
int NextPowerOfTwo(int n);

}  // namespace grova::solver
