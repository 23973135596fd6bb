// The engine against closed forms: a uniform damped layer over a half-space, a column of one
// material, flat curves, the converged iteration, stress against strain, harmonic spectra.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <random>
#include <vector>

#include "case/StandardCurves.h"
#include "solver/core/RealFft.h"
#include "solver/core/ResponseSpectrum.h"
#include "solver/core/SiteResponse.h"
#include "solver/core/SolverOptions.h"

namespace grova::solver {
namespace {

using Complex = std::complex<double>;
constexpr double kPi = std::numbers::pi;

StrainCurve Flat(double damping) {
  return {{1e-6}, {1.0}, {damping}};
}

StrainCurve Standard(int type) {
  StrainCurve c;
  for (int row = 1; row <= kStandardCurveRows; ++row) {
    c.strain.push_back(StandardCurveTable(row, 1));
    c.gRatio.push_back(StandardCurveTable(row, StandardGRatioColumn(type)));
    c.damping.push_back(StandardCurveTable(row, StandardDampingColumn(type)) / 100);
  }
  return c;
}

SoilLayer Layer(double thickness,
                double unitWeight,
                double vs,
                double damping,
                int curve,
                double gravity = 9.80665) {
  SoilLayer l;
  l.thickness = thickness;
  l.unitWeight = unitWeight;
  l.g0 = unitWeight / gravity * vs * vs;
  l.initialDamping = damping;
  l.curve = curve;
  return l;
}

// One layer of thickness H over a half-space, input as outcrop motion (2E) at the base.
SolverOptions UniformLayer(ModulusForm form, double soilDamping, double rockDamping) {
  SolverOptions o;
  o.curves = {Flat(soilDamping), Flat(rockDamping)};
  o.layers = {Layer(20, 1.8, 200, soilDamping, 0), Layer(0, 2.1, 800, rockDamping, 1)};
  o.modulusForm = form;
  o.iterations = 0;
  o.inputLayer = 2;
  o.inputWave = InputWave::kOutcrop;
  o.dt = 0.01;
  o.fftLength = 4096;
  o.cutoffHz = 50;
  return o;
}

std::vector<double> Pulse(int n, double dt) {
  std::vector<double> a(n, 0.0);
  for (int i = 0; i < n; ++i) {
    const double t = i * dt - 1.0;
    a[i] = std::exp(-t * t / 0.005) * std::cos(30 * t);
  }
  return a;
}

struct UniformRow {
  const char* source;
  ModulusForm form;
  double soilDamping;
  double rockDamping;
  double peakToleranceHz;  // damping moves the first peak below Vs / 4H
};

class UniformLayerTransfer : public ::testing::TestWithParam<UniformRow> {};

// Closed form (Kramer 1996, section 7.2.1, with the complex impedance ratio): the surface over the
// rock outcrop is 1 / (cos k*H + i a* sin k*H); the solver's |(E+F)_1 / E_2| is twice that.
TEST_P(UniformLayerTransfer, MatchesClosedForm) {
  const UniformRow row = GetParam();
  const SolverOptions o = UniformLayer(row.form, row.soilDamping, row.rockDamping);
  ASSERT_TRUE(CheckSolverOptions(o, 1000, nullptr));
  SiteResponse response(o, Pulse(1000, o.dt));
  response.Run();
  std::vector<double> f;
  for (double x = 0.05; x < 12; x += 0.0371) f.push_back(x);
  const std::vector<double> amplitude = response.TransferAmplitudes(1, -2, f);
  const double rhoS = 1.8 / 9.80665;
  const double rhoR = 2.1 / 9.80665;
  const Complex gS = ComplexModulus(row.form, rhoS * 200 * 200, row.soilDamping);
  const Complex gR = ComplexModulus(row.form, rhoR * 800 * 800, row.rockDamping);
  const Complex vS = std::sqrt(gS / rhoS);
  const Complex vR = std::sqrt(gR / rhoR);
  const Complex alpha = rhoS * vS / (rhoR * vR);
  for (std::size_t i = 0; i < f.size(); ++i) {
    const Complex k = 2 * kPi * f[i] / vS;
    const double expected =
        2.0 / std::abs(std::cos(k * 20.0) + Complex(0, 1) * alpha * std::sin(k * 20.0));
    EXPECT_NEAR(amplitude[i], expected, 1e-9 * expected) << row.source << " at " << f[i] << " Hz";
  }
  // The grid form (stepped phase factors) gives the same values as the exact one.
  const double step = 0.0125;
  std::vector<double> grid;
  for (int k = 0; k < 960; ++k) grid.push_back(k * step);
  const auto stepped = response.TransferAmplitudes({{1, -2}, {-1, 2}}, step, 960);
  const auto exact = response.TransferAmplitudes(1, -2, grid);
  const auto exactOther = response.TransferAmplitudes(-1, 2, grid);
  for (int k = 0; k < 960; ++k) {
    EXPECT_NEAR(stepped[0][k], exact[k], 1e-10 * exact[k]) << k;
    EXPECT_NEAR(stepped[1][k], exactOther[k], 1e-10 * exactOther[k]) << k;
  }
  // The first peak lies at Vs / 4H = 2.5 Hz: exactly without damping, a little lower with it.
  std::vector<double> fine;
  for (double x = 2.0; x < 3.0; x += 0.0005) fine.push_back(x);
  const std::vector<double> a = response.TransferAmplitudes(1, -2, fine);
  const auto peak = std::max_element(a.begin(), a.end()) - a.begin();
  EXPECT_NEAR(fine[static_cast<std::size_t>(peak)], 200.0 / (4 * 20), row.peakToleranceHz)
      << row.source;
}

INSTANTIATE_TEST_SUITE_P(
    Forms,
    UniformLayerTransfer,
    ::testing::Values(
        UniformRow{"G(1+2ih), 5 %, elastic rock", ModulusForm::kSimple, 0.05, 0.0, 0.05},
        UniformRow{"|G*| = G, 10 %, elastic rock", ModulusForm::kUnitModulus, 0.10, 0.0, 0.1},
        UniformRow{"(1+2ih)/(1-4h^2), 3 %, 2 % rock", ModulusForm::kScaled, 0.03, 0.02, 0.03},
        UniformRow{"undamped over elastic rock", ModulusForm::kUnitModulus, 0.0, 0.0, 0.001}));

// The time-domain route agrees with the frequency-domain one: a harmonic of a grid frequency,
// periodic over the FFT length, comes out at the surface with the closed-form amplitude.
TEST(UniformLayerHistory, HarmonicSteadyStateAmplitude) {
  SolverOptions o = UniformLayer(ModulusForm::kSimple, 0.05, 0.0);
  const int n = 4096;
  o.fftLength = n;
  const double f0 = 205 / (n * o.dt);  // about 5 Hz, exactly on the grid
  std::vector<double> input(n);
  for (int i = 0; i < n; ++i) input[i] = std::sin(2 * kPi * f0 * i * o.dt);
  SiteResponse response(o, input);
  response.Run();
  const std::vector<double> surface =
      response.History({Quantity::kAcceleration, Wave::kComposite, 1});
  double peak = 0;
  for (double v : surface) peak = std::max(peak, std::fabs(v));
  const double expected = response.TransferAmplitudes(1, -2, {f0})[0] / 2;  // input is 2E
  EXPECT_NEAR(peak, expected, 2e-3 * expected);
}

// A column of one material: no impedance contrast, so the upgoing wave reaches the surface
// delayed by H / Vs and doubles there; the surface E+F equals the 2E input.
TEST(OneMaterialColumn, SurfaceEqualsOutcropInputDelayed) {
  SolverOptions o;
  o.curves = {Flat(0.0)};
  o.layers = {Layer(25, 2.0, 250, 0.0, 0), Layer(0, 2.0, 250, 0.0, 0)};  // 0.1 s = 10 steps
  o.iterations = 0;
  o.inputLayer = 2;
  o.inputWave = InputWave::kOutcrop;
  o.dt = 0.01;
  o.fftLength = 2048;
  o.cutoffHz = 50;  // the Nyquist frequency: nothing is cut
  const std::vector<double> input = Pulse(1500, o.dt);
  SiteResponse response(o, input);
  response.Run();
  const std::vector<double> surface =
      response.History({Quantity::kAcceleration, Wave::kComposite, 1});
  for (int i = 10; i < 1500; ++i) EXPECT_NEAR(surface[i], input[i - 10], 1e-9);
  // Given at the surface itself, the 2E input is the surface motion.
  o.inputLayer = 1;
  SiteResponse atTop(o, input);
  atTop.Run();
  const std::vector<double> top = atTop.History({Quantity::kAcceleration, Wave::kComposite, 1});
  for (int i = 0; i < 1500; ++i) EXPECT_NEAR(top[i], input[i], 1e-9);
}

// An undamped column of one material under a within motion at depth H: with E1 = F1 = 1 the
// motion there is 2 cos(wH/Vs), which vanishes at Vs / 4H. That frequency gets no response;
// at any other the surface is the within motion over cos(wH/Vs) and the strain at mid-depth
// the same times sin(wH/2Vs) / (w Vs) (u = -a / w^2 with the column's cosine shape).
TEST(OneMaterialColumn, WithinInputAtANodeGivesNoResponseThere) {
  const int n = 2048;
  const double dt = 0.01;
  const double df = 1 / (n * dt);
  const double thickness = 25;
  const int node = 51;                          // Vs / 4H on the grid
  const int other = 30;                         // a grid frequency off every node
  const double vs = 4 * thickness * node * df;  // 249.0234375 m/s, exact in binary
  SolverOptions o;
  o.curves = {Flat(0.0)};
  o.layers = {Layer(thickness, 2.0, vs, 0.0, 0), Layer(0, 2.0, vs, 0.0, 0)};
  o.iterations = 0;
  o.inputLayer = 2;
  o.inputWave = InputWave::kWithin;
  o.dt = dt;
  o.fftLength = n;
  o.cutoffHz = 50;
  std::vector<double> input(n), kept(n);
  for (int i = 0; i < n; ++i) {
    kept[i] = std::sin(2 * kPi * other * i / n);
    input[i] = std::sin(2 * kPi * node * i / n) + kept[i];
  }
  ASSERT_TRUE(CheckSolverOptions(o, n, nullptr));
  SiteResponse response(o, input);
  EXPECT_EQ(response.Run().termination, Termination::kLinear);
  const double omega = 2 * kPi * other * df;
  const double kh = omega * thickness / vs;
  const double surfaceFactor = 1 / std::cos(kh);
  const double strainFactor = std::sin(kh / 2) / (omega * vs * std::cos(kh));
  const std::vector<double> surface =
      response.History({Quantity::kAcceleration, Wave::kComposite, 1});
  const std::vector<double> strain = response.History({Quantity::kStrain, Wave::kComposite, 1});
  // Round-off of transforms of 2048 points, amplified some tens of times next to the node.
  for (int i = 0; i < n; ++i) {
    EXPECT_NEAR(surface[i], kept[i] * surfaceFactor, 1e-9) << i;
    EXPECT_NEAR(strain[i], kept[i] * strainFactor, 1e-9 * strainFactor) << i;
  }
}

SolverOptions ThreeLayers(std::vector<StrainCurve> curves, int iterations) {
  SolverOptions o;
  o.curves = std::move(curves);
  o.layers = {Layer(4, 1.7, 140, 0.0, 0),
              Layer(6, 1.8, 180, 0.0, 1),
              Layer(8, 1.9, 260, 0.0, 0),
              Layer(0, 2.1, 600, 0.02, 2)};
  for (SoilLayer& l : o.layers) l.initialDamping = o.curves[l.curve].damping.front();
  o.iterations = iterations;
  o.tolerancePercent = 1;
  o.inputLayer = 4;
  o.inputWave = InputWave::kOutcrop;
  o.dt = 0.01;
  o.fftLength = 4096;
  o.cutoffHz = 25;
  return o;
}

std::vector<double> Shaking(int n, double dt, double peak) {
  std::mt19937 random(7);
  std::normal_distribution<double> noise;
  std::vector<double> a(n);
  double max = 0;
  for (int i = 0; i < n; ++i) {
    const double t = i * dt;
    a[i] = noise(random) * std::exp(-std::pow((t - 8) / 4, 2));
    max = std::max(max, std::fabs(a[i]));
  }
  for (double& v : a) v *= peak / max;
  return a;
}

TEST(EquivalentLinear, FlatCurvesEqualTheLinearRun) {
  const std::vector<StrainCurve> flat = {Flat(0.04), Flat(0.07), Flat(0.02)};
  const std::vector<double> input = Shaking(3000, 0.01, 3.0);
  SiteResponse linear(ThreeLayers(flat, 0), input);
  SiteResponse iterated(ThreeLayers(flat, 10), input);
  EXPECT_EQ(linear.Run().termination, Termination::kLinear);
  const SolverSummary s = iterated.Run();
  EXPECT_EQ(s.termination, Termination::kConverged);
  EXPECT_EQ(s.iterations, 1);
  for (int layer = 1; layer <= 4; ++layer) {
    const HistoryRequest r{Quantity::kAcceleration, Wave::kComposite, layer};
    const auto a = linear.History(r);
    const auto b = iterated.History(r);
    for (std::size_t i = 0; i < a.size(); ++i) ASSERT_DOUBLE_EQ(a[i], b[i]) << "layer " << layer;
  }
}

// At convergence each layer's G/G0 and h equal its curve at ALPHA x its largest strain within
// the tolerance (the check that the iteration really converges on the curves).
TEST(EquivalentLinear, ConvergedPropertiesLieOnTheCurves) {
  SolverOptions o = ThreeLayers({Standard(18), Standard(17), Flat(0.02)}, 30);
  SiteResponse response(o, Shaking(3000, 0.01, 4.0));
  const SolverSummary s = response.Run();
  ASSERT_EQ(s.termination, Termination::kConverged) << s.BriefReport();
  EXPECT_GT(s.iterations, 2);
  for (int m = 0; m < 3; ++m) {
    const LayerResult& r = response.layerResults()[m];
    EXPECT_GT(r.maxStrain, 1e-5) << "the motion strains layer " << m + 1;
    double g = 0;
    double h = 0;
    o.curves[o.layers[m].curve].At(o.strainRatio * r.maxStrain, g, h);
    EXPECT_NEAR(r.gRatio, g, g * o.tolerancePercent / 100) << "layer " << m + 1;
    EXPECT_NEAR(r.damping, h, h * o.tolerancePercent / 100) << "layer " << m + 1;
    EXPECT_LT(r.gRatio, 0.999) << "layer " << m + 1 << " softened";
  }
  // The strain history's peak is the strain the iteration used.
  const auto strain = response.History({Quantity::kStrain, Wave::kComposite, 2});
  double peak = 0;
  for (double v : strain) peak = std::max(peak, std::fabs(v));
  EXPECT_DOUBLE_EQ(peak, response.layerResults()[1].maxStrain);
}

TEST(EquivalentLinear, StressOverStrainIsTheConvergedModulus) {
  SiteResponse response(ThreeLayers({Standard(18), Standard(17), Flat(0.02)}, 30),
                        Shaking(3000, 0.01, 4.0));
  response.Run();
  for (int layer = 1; layer <= 3; ++layer) {
    const auto strain = response.History({Quantity::kStrain, Wave::kComposite, layer});
    const auto stress = response.History({Quantity::kStress, Wave::kComposite, layer});
    const auto damped = response.History({Quantity::kDampedStress, Wave::kComposite, layer});
    const double g = response.layerResults()[layer - 1].g;
    const double peak = response.layerResults()[layer - 1].maxStrain;
    double dampedDiffers = 0;
    for (std::size_t i = 0; i < strain.size(); ++i) {
      if (std::fabs(strain[i]) > 0.1 * peak) {
        EXPECT_NEAR(stress[i] / strain[i], g, 1e-9 * g);
      }
      dampedDiffers = std::max(dampedDiffers, std::fabs(damped[i] - stress[i]));
    }
    EXPECT_GT(dampedDiffers, 0.01 * g * peak) << "G* adds the damping force";
  }
}

// Closed-form steady state of x'' + 2hw x' + w^2 x = -A sin(W t): the amplitude of x is
// A / sqrt((w^2 - W^2)^2 + (2hwW)^2), of x' W times that, of the absolute acceleration
// sqrt(w^4 + (2hwW)^2) times that. The input is faded in slowly so no transient shows.
struct HarmonicRow {
  double oscillatorHz;
  double damping;
};

class HarmonicSpectrum : public ::testing::TestWithParam<HarmonicRow> {};

TEST_P(HarmonicSpectrum, PeaksMatchSteadyState) {
  const HarmonicRow row = GetParam();
  const double dt = 0.005;
  const double drive = 2.0;  // Hz
  const double amplitude = 1.5;
  const int n = static_cast<int>(120 / dt);
  std::vector<double> a(n);
  for (int i = 0; i < n; ++i) {
    const double t = i * dt;
    const double fade = t < 60 ? 0.5 * (1 - std::cos(kPi * t / 60)) : 1.0;
    a[i] = amplitude * fade * std::sin(2 * kPi * drive * t);
  }
  const double w = 2 * kPi * row.oscillatorHz;
  const double W = 2 * kPi * drive;
  const double x = amplitude / std::hypot(w * w - W * W, 2 * row.damping * w * W);
  const PeakResponse p = OscillatorPeaks(a, dt, row.oscillatorHz, row.damping);
  EXPECT_NEAR(p.relativeDisplacement, x, 2e-3 * x);
  EXPECT_NEAR(p.relativeVelocity, W * x, 2e-3 * W * x);
  const double acc = x * std::hypot(w * w, 2 * row.damping * w * W);
  EXPECT_NEAR(p.absoluteAcceleration, acc, 2e-3 * acc);
}

INSTANTIATE_TEST_SUITE_P(Oscillators,
                         HarmonicSpectrum,
                         ::testing::Values(HarmonicRow{0.5, 0.05},
                                           HarmonicRow{1.9, 0.05},
                                           HarmonicRow{2.0, 0.2},
                                           HarmonicRow{8.0, 0.02},
                                           HarmonicRow{3.0, 0.0}));

// Band-limited spectra at a coarse step (DT 0.02 s, Nyquist 25 Hz): a steady sine of 1 m/s2 at
// the oscillator's own frequency, faded in and out slowly, against the closed-form steady
// state. Stepping the coarse samples as if the record were linear between them gives
// sinc^2(f DT) of it (0.872 at 10.1 Hz); the resampled, compensated record is within 1 % up to
// 0.8 of the Nyquist frequency (the tolerance covers the parabola's peak estimate between fine
// samples, a few tenths of a percent, and the fades' slight spread of the sine's spectrum).
struct CoarseRow {
  double hz;
  double damping;
  SpectrumKind kind;
};

class CoarseStepSpectrum : public ::testing::TestWithParam<CoarseRow> {};

TEST_P(CoarseStepSpectrum, MatchesSteadyStateUpToFourFifthsOfNyquist) {
  const CoarseRow row = GetParam();
  const double dt = 0.02;
  const int n = 3500;  // 70 s: 30 s fade-in, 30 s steady, 10 s fade-out
  std::vector<double> a(n);
  for (int i = 0; i < n; ++i) {
    const double t = i * dt;
    const double in = t < 30 ? 0.5 * (1 - std::cos(kPi * t / 30)) : 1.0;
    const double out = t > 60 ? 0.5 * (1 + std::cos(kPi * (t - 60) / 10)) : 1.0;
    a[i] = in * out * std::sin(2 * kPi * row.hz * t);
  }
  const int length = 4096;
  RealFft coarse(length);
  auto real = coarse.MakeRealBuffer();
  auto bins = coarse.MakeComplexBuffer();
  std::copy(a.begin(), a.end(), real.get());
  coarse.Forward(real.get(), bins.get());
  // The solver's path: the oscillator on the excitation resampled for its frequency.
  ResamplingPlans plans(length);
  const ResampledExcitation excitation(plans, bins.get(), coarse.spectrumSize(), n, dt, {row.hz});
  EXPECT_EQ(ResamplingFactor(dt, row.hz), row.hz * dt > 0.25 ? 4 : row.hz * dt > 0.125 ? 2 : 1);

  const double w = 2 * kPi * row.hz;
  const double x = 1.0 / (2 * row.damping * w * w);  // resonant displacement amplitude
  const double exact = row.kind == SpectrumKind::kRelativeDisplacement ? x
                       : row.kind == SpectrumKind::kRelativeVelocity
                           ? w * x
                           : x * w * w * std::sqrt(1 + 4 * row.damping * row.damping);
  const double value = excitation.Spectrum({row.hz}, row.damping, row.kind)[0];
  EXPECT_NEAR(value, exact, 0.01 * exact) << row.hz << " Hz";
  // Without the resampling the same oscillator reads low by about sinc^2(f DT).
  const double coarseValue = ResponseSpectrum(a, dt, {row.hz}, row.damping, row.kind)[0];
  const double sinc = std::sin(kPi * row.hz * dt) / (kPi * row.hz * dt);
  EXPECT_NEAR(coarseValue / exact, sinc * sinc, 0.05) << row.hz << " Hz";
}

INSTANTIATE_TEST_SUITE_P(
    Sines,
    CoarseStepSpectrum,
    ::testing::Values(CoarseRow{10.1, 0.05, SpectrumKind::kAbsoluteAcceleration},
                      CoarseRow{5.0, 0.05, SpectrumKind::kAbsoluteAcceleration},
                      CoarseRow{20.0, 0.05, SpectrumKind::kAbsoluteAcceleration},
                      CoarseRow{17.3, 0.02, SpectrumKind::kRelativeVelocity},
                      CoarseRow{12.5, 0.10, SpectrumKind::kRelativeDisplacement},
                      CoarseRow{20.0, 0.02, SpectrumKind::kRelativeDisplacement}));

// The recurrence is exact for input that is linear between samples: a fine Runge-Kutta
// integration of the same piecewise-linear input agrees to many digits.
TEST(NigamJennings, ExactForPiecewiseLinearInput) {
  std::mt19937 random(3);
  std::uniform_real_distribution<double> u(-1, 1);
  const double dt = 0.02;
  std::vector<double> a(400);
  for (double& v : a) v = u(random);
  const double f = 1.7;
  const double h = 0.05;
  const double w = 2 * kPi * f;
  double x = 0;
  double v = 0;
  double maxX = 0;
  const int sub = 200;
  const double step = dt / sub;
  for (std::size_t i = 0; i + 1 < a.size(); ++i) {
    for (int s = 0; s < sub; ++s) {
      auto ag = [&](double tau) { return a[i] + (a[i + 1] - a[i]) * tau / dt; };
      auto acc = [&](double t, double xx, double vv) {
        return -ag(t) - 2 * h * w * vv - w * w * xx;
      };
      const double t = s * step;
      const double k1x = v, k1v = acc(t, x, v);
      const double k2x = v + 0.5 * step * k1v, k2v = acc(t + step / 2, x + 0.5 * step * k1x, k2x);
      const double k3x = v + 0.5 * step * k2v, k3v = acc(t + step / 2, x + 0.5 * step * k2x, k3x);
      const double k4x = v + step * k3v, k4v = acc(t + step, x + step * k3x, k4x);
      x += step / 6 * (k1x + 2 * k2x + 2 * k3x + k4x);
      v += step / 6 * (k1v + 2 * k2v + 2 * k3v + k4v);
    }
    maxX = std::max(maxX, std::fabs(x));
  }
  EXPECT_NEAR(OscillatorPeaks(a, dt, f, h).relativeDisplacement, maxX, 1e-9 * maxX);
}

TEST(StandardCurves, DampingNeverFallsAndStiffnessNeverRisesWithStrain) {
  for (int type : {17, 18}) {
    const StrainCurve c = Standard(type);
    double lastG = 2;
    double lastH = -1;
    for (double e = -7; e <= 0; e += 0.01) {
      double g = 0;
      double h = 0;
      c.At(std::pow(10.0, e), g, h);
      EXPECT_LE(g, lastG) << type;
      EXPECT_GE(h, lastH) << type;
      lastG = g;
      lastH = h;
    }
  }
  EXPECT_FLOAT_EQ(StandardCurveTable(41, 2), 0.018f);
  EXPECT_FLOAT_EQ(StandardCurveTable(41, 5), 21.0f);
  EXPECT_FLOAT_EQ(StandardCurveTable(4, 1), 5e-6f);
}

TEST(StrainCurve, InterpolatesInLogStrainAndHoldsTheEnds) {
  const StrainCurve c{{1e-5, 1e-3}, {1.0, 0.5}, {0.02, 0.12}};
  double g = 0;
  double h = 0;
  c.At(1e-4, g, h);  // halfway in log strain
  EXPECT_DOUBLE_EQ(g, 0.75);
  EXPECT_DOUBLE_EQ(h, 0.07);
  c.At(1e-7, g, h);
  EXPECT_DOUBLE_EQ(g, 1.0);
  c.At(0.5, g, h);
  EXPECT_DOUBLE_EQ(h, 0.12);
}

// A strain that is not a number belongs to no point of the curve: the iteration cannot take the
// first point for it and carry on.
TEST(StrainCurve, NoPointForAStrainThatIsNotANumber) {
  const StrainCurve c{{1e-5, 1e-3}, {1.0, 0.5}, {0.02, 0.12}};
  for (double strain : {NAN, INFINITY}) {
    double g = 0;
    double h = 0;
    EXPECT_FALSE(c.At(strain, g, h)) << strain;
    EXPECT_TRUE(std::isnan(g));
    EXPECT_TRUE(std::isnan(h));
  }
  double g = 0;
  double h = 0;
  EXPECT_TRUE(c.At(1e-4, g, h));
}

// A layer across which the waves of the cut-off would grow beyond a double's range stops the
// run with its number, instead of results of zeros (the amplitudes were underflowing) or NaN.
// The lane search of the peak against the plain loop, on lengths around the lanes' widths
// (the tail is searched alone); the maximum of magnitudes is exact, so they agree exactly.
TEST(PeakMagnitude, AgreesWithThePlainSearchAndKeepsANumberThatIsNot) {
  std::mt19937 random(5);
  std::normal_distribution<double> noise;
  for (std::size_t count : {0, 1, 7, 8, 15, 16, 17, 31, 33, 1000, 40001}) {
    std::vector<double> values(count);
    for (double& v : values) v = noise(random) * std::pow(10.0, noise(random));
    std::vector<float> singles(values.begin(), values.end());
    double plain = 0;
    for (double v : values) plain = std::max(plain, std::fabs(v));
    float plainSingle = 0;
    for (float v : singles) plainSingle = std::max(plainSingle, std::fabs(v));
    EXPECT_EQ(PeakMagnitude(values.data(), count), plain) << count;
    EXPECT_EQ(PeakMagnitude(singles.data(), count), plainSingle) << count;
    for (std::size_t at : {std::size_t{0}, count / 2, count - 1}) {
      if (count == 0) break;
      std::vector<double> withNan = values;
      withNan[at] = std::nan("");
      std::vector<float> singleWithNan = singles;
      singleWithNan[at] = std::nanf("");
      EXPECT_TRUE(std::isnan(PeakMagnitude(withNan.data(), count))) << count << " " << at;
      EXPECT_TRUE(std::isnan(PeakMagnitude(singleWithNan.data(), count))) << count << " " << at;
    }
  }
}

TEST(SiteResponseLimits, ThickDampedLayerStopsTheRunNamingIt) {
  SolverOptions o = UniformLayer(ModulusForm::kUnitModulus, 0.05, 0.0);
  o.layers[0].thickness = 1e5;
  SiteResponse response(o, Pulse(2000, o.dt));
  const SolverSummary summary = response.Run();
  EXPECT_EQ(summary.termination, Termination::kFailed);
  EXPECT_EQ(summary.failure.rfind("1層目の波の減衰が大きすぎて計算できません（層厚 100000 m", 0),
            0u)
      << summary.failure;
}

// Ten damped layers of 1 km: each is within what one layer may grow by, but their product at
// the highest frequencies is far beyond a double, so the waves must be scaled down on the way.
// The run ends with finite motions, and the grid's transfer function (lanes of frequencies)
// agrees with the one of single frequencies.
TEST(SiteResponseLimits, DeepDampedColumnStaysFinite) {
  SolverOptions o = UniformLayer(ModulusForm::kUnitModulus, 0.05, 0.0);
  const SoilLayer rock = o.layers.back();
  o.layers.assign(10, Layer(1000, 1.8, 200, 0.05, 0));
  o.layers.push_back(rock);
  o.inputLayer = 11;
  SiteResponse response(o, Pulse(2000, o.dt));
  const SolverSummary summary = response.Run();
  ASSERT_EQ(summary.termination, Termination::kLinear) << summary.failure;
  for (const int layer : {1, 6, 11}) {
    for (const double v : response.History({Quantity::kAcceleration, Wave::kComposite, layer})) {
      ASSERT_TRUE(std::isfinite(v)) << "layer " << layer;
    }
  }
  const double step = response.frequencyStep();
  const int count = response.activeFrequencyCount();
  const std::vector<double> grid = response.TransferAmplitudes({{1, -11}}, step, count).front();
  std::vector<double> frequencies(static_cast<std::size_t>(count));
  for (int k = 0; k < count; ++k) frequencies[static_cast<std::size_t>(k)] = k * step;
  const std::vector<double> single = response.TransferAmplitudes(1, -11, frequencies);
  for (int k = 0; k < count; ++k) {
    ASSERT_TRUE(std::isfinite(grid[k]) && std::isfinite(single[k])) << k;
    // The grid's phase factors are products of one step, re-seeded every 32 steps.
    EXPECT_NEAR(grid[k], single[k], 1e-9 * std::max(1.0, single[k])) << k;
  }
}

struct InvalidRow {
  const char* change;
  void (*apply)(SolverOptions&);
  const char* message;
};

class InvalidOptions : public ::testing::TestWithParam<InvalidRow> {};

TEST_P(InvalidOptions, NamesFieldValueAndRule) {
  SolverOptions o = UniformLayer(ModulusForm::kUnitModulus, 0.05, 0.0);
  ASSERT_TRUE(CheckSolverOptions(o, 1000, nullptr));
  GetParam().apply(o);
  std::string error;
  EXPECT_FALSE(CheckSolverOptions(o, 1000, &error)) << GetParam().change;
  EXPECT_EQ(error, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Fields,
    InvalidOptions,
    ::testing::Values(InvalidRow{"ALPHA 1.3",
                                 [](SolverOptions& o) { o.strainRatio = 1.3; },
                                 "有効ひずみ比 ALPHA 1.3: 0より大きく1以下にして下さい"},
                      InvalidRow{"thickness 0",
                                 [](SolverOptions& o) { o.layers[0].thickness = 0; },
                                 "1層目の層厚 0: 0より大きくして下さい"},
                      InvalidRow{"NT1 not a power of two",
                                 [](SolverOptions& o) { o.fftLength = 3000; },
                                 "計算点数 NT1 3000: データ数1000以上の2のべき乗にして下さい"},
                      InvalidRow{"input layer 3 of 2",
                                 [](SolverOptions& o) { o.inputLayer = 3; },
                                 "入力層 LIPT 3: 1以上2以下にして下さい"},
                      InvalidRow{"form 3 with 60 %",
                                 [](SolverOptions& o) {
                                   o.modulusForm = ModulusForm::kScaled;
                                   o.layers[0].initialDamping = 0.6;
                                 },
                                 "1層目の減衰定数 60%: 0以上50%未満にして下さい"},
                      InvalidRow{
                          "falling strain",
                          [](SolverOptions& o) {
                            o.curves[0] = {{1e-4, 1e-5}, {1, 1}, {0, 0}};
                          },
                          "材料1の2点目のひずみ 1E-05: 0より大きく、前の点より大きくして下さい"}));

}  // namespace
}  // namespace grova::solver
