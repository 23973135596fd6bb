// The frequency-dependent options of the engine against their equations: scattering patterns at
// their corners, a zero scattering damping against the plain run, the effective strain of the
// spectrum ratio against a direct computation, the log fall reaching 0, the damping laws, and
// two input directions against one of the combined amplitude.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#include "case/StandardCurves.h"
#include "solver/core/ScatteringDamping.h"
#include "solver/core/SiteResponse.h"
#include "solver/core/SolverOptions.h"

namespace grova::solver {
namespace {

using Complex = std::complex<double>;
constexpr double kPi = std::numbers::pi;

StrainCurve Standard(int type) {
  StrainCurve c;
  for (int row = 1; row <= kStandardCurveRows; ++row) {
    c.strain.push_back(StandardCurveTable(row, 1));
    c.gRatio.push_back(StandardCurveTable(row, StandardGRatioColumn(type)));
    c.damping.push_back(StandardCurveTable(row, StandardDampingColumn(type)) / 100);
  }
  return c;
}

SoilLayer Layer(double thickness, double unitWeight, double vs, double damping, int curve) {
  SoilLayer l;
  l.thickness = thickness;
  l.unitWeight = unitWeight;
  l.g0 = unitWeight / 9.80665 * vs * vs;
  l.initialDamping = damping;
  l.curve = curve;
  return l;
}

// Three soil layers of the standard curves over an elastic base, outcrop input at the base.
SolverOptions Column() {
  SolverOptions o;
  o.curves = {Standard(17), Standard(18), StrainCurve{{1e-6}, {1.0}, {0.02}}};
  o.layers = {Layer(4, 1.6, 120, 0, 0),
              Layer(6, 1.8, 180, 0, 1),
              Layer(8, 1.9, 250, 0, 0),
              Layer(0, 2.0, 600, 0.02, 2)};
  for (int m = 0; m < 3; ++m) o.layers[m].initialDamping = o.curves[m % 2].damping.front();
  o.iterations = 20;
  o.tolerancePercent = 0.5;
  o.inputLayer = 4;
  o.inputWave = InputWave::kOutcrop;
  o.dt = 0.01;
  o.fftLength = 4096;
  o.cutoffHz = 25;
  return o;
}

std::vector<double> Record(int n, double dt, double peak) {
  std::vector<double> a(n, 0.0);
  for (int i = 0; i < n; ++i) {
    const double t = i * dt;
    a[i] = peak * std::exp(-std::pow((t - 6) / 2.5, 2)) *
           (std::sin(2 * kPi * 1.7 * t) + 0.6 * std::sin(2 * kPi * 4.3 * t + 1) +
            0.3 * std::sin(2 * kPi * 9.1 * t + 2));
  }
  return a;
}

// ---- Scattering patterns: each type's value at its corners and between them (the sketches).

struct ShapeRow {
  const char* name;
  ScatteringShape shape;
  double hz;
  double expected;
};

class ScatteringAtCorners : public ::testing::TestWithParam<ShapeRow> {};

TEST_P(ScatteringAtCorners, FollowsTheSketch) {
  const ShapeRow row = GetParam();
  // Closed forms of a few operations: rounding only.
  EXPECT_NEAR(ScatteringDampingAt(row.shape, row.hz), row.expected, 1e-12) << row.name;
}

// h0 = 0.1, a = -1: the fall is 0.1 / f. FLOW 0.5, FUNDR 2, FUPER 10, HLOW 0.01, HUPER 0.04.
constexpr ScatteringShape Shape(int type) {
  return {type, 0.1, -1.0, 0.5, 2.0, 10.0, 0.01, 0.04};
}

INSTANTIATE_TEST_SUITE_P(
    Types,
    ScatteringAtCorners,
    ::testing::Values(
        // Type 1: level h0 FUNDR^a up to FUNDR, the fall to FUPER, level beyond.
        ShapeRow{"1 below", Shape(1), 0.3, 0.05},
        ShapeRow{"1 at FUNDR", Shape(1), 2.0, 0.05},
        ShapeRow{"1 falling", Shape(1), 5.0, 0.02},
        ShapeRow{"1 at FUPER", Shape(1), 10.0, 0.01},
        ShapeRow{"1 beyond", Shape(1), 40.0, 0.01},
        // Type 2: the fall held below the cap, level beyond FUPER.
        ShapeRow{"2 capped", Shape(2), 1.0, 0.04},
        ShapeRow{"2 meets the cap", Shape(2), 2.5, 0.04},
        ShapeRow{"2 falling", Shape(2), 5.0, 0.02},
        ShapeRow{"2 beyond", Shape(2), 20.0, 0.01},
        // Type 3: HLOW to FLOW, a rise (straight in log f) to the fall's start at FUNDR.
        ShapeRow{"3 low", Shape(3), 0.2, 0.01},
        ShapeRow{"3 at FLOW", Shape(3), 0.5, 0.01},
        ShapeRow{"3 rising midway", Shape(3), 1.0, 0.03},
        ShapeRow{"3 at FUNDR", Shape(3), 2.0, 0.05},
        ShapeRow{"3 at FUPER", Shape(3), 10.0, 0.01},
        // Type 4: type 3 with the cap: the rise ends at HUPER, the fall starts below it.
        ShapeRow{"4 low", Shape(4), 0.5, 0.01},
        ShapeRow{"4 rising midway", Shape(4), 1.0, 0.025},
        ShapeRow{"4 at FUNDR", Shape(4), 2.0, 0.04},
        ShapeRow{"4 capped", Shape(4), 2.4, 0.04},
        ShapeRow{"4 falling", Shape(4), 5.0, 0.02},
        ShapeRow{"4 beyond", Shape(4), 12.0, 0.01},
        ShapeRow{"no type", Shape(0), 5.0, 0.0},
        // A blank FUPER is no upper corner: the fall goes on.
        ShapeRow{"1 without FUPER", {1, 0.1, -1.0, 0.5, 2.0, 0.0, 0.01, 0.04}, 40.0, 0.0025},
        ShapeRow{"2 without FUPER", {2, 0.1, -1.0, 0.5, 2.0, -1.0, 0.01, 0.04}, 20.0, 0.005},
        // No rise without a positive FLOW below FUNDR: HLOW up to the larger of the two.
        ShapeRow{"3 FLOW 0", {3, 0.1, -1.0, 0.0, 2.0, 10.0, 0.01, 0.04}, 1.9, 0.01},
        ShapeRow{"3 FLOW 0 at FUNDR", {3, 0.1, -1.0, 0.0, 2.0, 10.0, 0.01, 0.04}, 2.0, 0.05},
        ShapeRow{"3 FUNDR below FLOW", {3, 0.1, -1.0, 3.0, 2.0, 10.0, 0.01, 0.04}, 3.0, 0.01},
        ShapeRow{
            "3 FUNDR below FLOW beyond", {3, 0.1, -1.0, 3.0, 2.0, 10.0, 0.01, 0.04}, 4.0, 0.025},
        ShapeRow{"4 FLOW 0", {4, 0.1, -1.0, 0.0, 2.0, 10.0, 0.01, 0.04}, 1.0, 0.01}),
    [](const ::testing::TestParamInfo<ShapeRow>& info) {
      std::string name = info.param.name;
      for (char& c : name) {
        if (c == ' ') c = '_';
      }
      return name;
    });

// A pattern whose power overflows is above every damping: the cap of the added damping holds
// the layer's damping (0.99 of form 2's limit), not 0; a pattern of h0 0 stays 0 whatever the
// power.
TEST(ScatteringDamping, AnOverflowingPowerIsHeldAtTheCap) {
  const ScatteringShape steep{1, 0.1, 400.0, 0.5, 2.0, 0.0, 0.0, 0.0};
  SoilLayer layer;
  layer.addedDamping.push_back(
      [steep](double omega) { return ScatteringDampingAt(steep, omega / (2 * kPi)); });
  EXPECT_EQ(DampingAt(layer, ModulusForm::kUnitModulus, 0.03, 2 * kPi * 100), 0.99);
  EXPECT_EQ(DampingAt(layer, ModulusForm::kScaled, 0.03, 2 * kPi * 100), 0.495);
  const ScatteringShape none{1, 0.0, 400.0, 0.5, 2.0, 0.0, 0.0, 0.0};
  EXPECT_EQ(ScatteringDampingAt(none, 100), 0.0);
}

// ---- A scattering damping of 0 takes the per-frequency path and gives the plain run.

TEST(ScatteringDamping, ZeroGivesThePlainRun) {
  const SolverOptions plain = Column();
  ASSERT_TRUE(CheckSolverOptions(plain, 1500, nullptr));
  SolverOptions zero = plain;
  const ScatteringShape none{1, 0.0, -1.0, 0, 2, 10, 0, 0};
  for (int m = 0; m < 3; ++m) {
    zero.layers[m].addedDamping.push_back(
        [none](double omega) { return ScatteringDampingAt(none, omega / (2 * kPi)); });
  }
  SiteResponse a(plain, Record(1500, 0.01, 2.5));
  SiteResponse b(zero, Record(1500, 0.01, 2.5));
  const SolverSummary sa = a.Run();
  const SolverSummary sb = b.Run();
  EXPECT_EQ(sa.iterations, sb.iterations);
  // The plain run carries its phase factors by products, the per-frequency path takes exp() at
  // every frequency: they differ by rounding (1e-12 relative), and the single-precision peak
  // search of the iteration by up to 1e-6.
  for (int m = 0; m < 4; ++m) {
    const LayerResult& ra = a.layerResults()[m];
    const LayerResult& rb = b.layerResults()[m];
    EXPECT_NEAR(rb.g, ra.g, 1e-6 * ra.g) << m;
    EXPECT_NEAR(rb.damping, ra.damping, 1e-6 * ra.damping + 1e-12) << m;
    EXPECT_NEAR(rb.maxStrain, ra.maxStrain, 1e-6 * ra.maxStrain + 1e-15) << m;
  }
  const HistoryRequest surface{Quantity::kAcceleration, Wave::kComposite, 1};
  const std::vector<double> ha = a.History(surface);
  const std::vector<double> hb = b.History(surface);
  double peak = 0, difference = 0;
  for (std::size_t i = 0; i < ha.size(); ++i) {
    peak = std::max(peak, std::fabs(ha[i]));
    difference = std::max(difference, std::fabs(ha[i] - hb[i]));
  }
  EXPECT_LT(difference, 1e-6 * peak);
  const auto ta = a.TransferAmplitudes({{1, -4}}, 0.01, 2000);
  const auto tb = b.TransferAmplitudes({{1, -4}}, 0.01, 2000);
  for (int k = 0; k < 2000; ++k) EXPECT_NEAR(tb[0][k], ta[0][k], 1e-6 * ta[0][k]) << k;
}

TEST(ScatteringDamping, AddsToTheHystereticDampingAtEachFrequency) {
  SolverOptions o = Column();
  const ScatteringShape shape = Shape(1);
  for (int m = 0; m < 3; ++m) {
    o.layers[m].addedDamping.push_back(
        [shape](double omega) { return ScatteringDampingAt(shape, omega / (2 * kPi)); });
  }
  SiteResponse r(o, Record(1500, 0.01, 2.5));
  r.Run();
  for (int layer = 1; layer <= 3; ++layer) {
    const double hysteretic = r.layerResults()[layer - 1].damping;
    for (double hz : {0.3, 2.0, 5.0, 10.0, 20.0}) {
      double g = 0, h = 0;
      r.PropertiesAt(layer, hz, g, h);
      EXPECT_NEAR(h, hysteretic + ScatteringDampingAt(shape, hz), 1e-12);
      EXPECT_EQ(g, r.layerResults()[layer - 1].g);
    }
  }
  // Damping slows the column: more scattering damping, smaller surface peak.
  SiteResponse plain(Column(), Record(1500, 0.01, 2.5));
  plain.Run();
  const HistoryRequest surface{Quantity::kAcceleration, Wave::kComposite, 1};
  auto peakOf = [](const std::vector<double>& v) {
    double p = 0;
    for (double x : v) p = std::max(p, std::fabs(x));
    return p;
  };
  EXPECT_LT(peakOf(r.History(surface)), peakOf(plain.History(surface)));
}

// ---- IANATP 3: the effective strain follows the strain spectrum.

// One elastic layer over a half-space (the curve is flat, so the properties stay): the strain
// spectrum at mid-depth computed here from the layer recursion and a direct DFT of the input.
TEST(SpectrumRatio, EffectiveStrainIsAlphaGmaxTimesTheSpectrumOverItsPeak) {
  SolverOptions o;
  o.curves = {{{1e-6}, {1.0}, {0.05}}, {{1e-6}, {1.0}, {0.02}}};
  o.layers = {Layer(10, 1.8, 150, 0.05, 0), Layer(0, 2.0, 500, 0.02, 1)};
  o.iterations = 1;
  o.inputLayer = 2;
  o.inputWave = InputWave::kOutcrop;
  o.dt = 0.02;
  o.fftLength = 256;
  o.cutoffHz = 20;  // below the Nyquist bin, which the sum below would count twice
  o.strainRatio = 0.65;
  o.frequencyDependence = FrequencyDependence::kSpectrumRatio;
  o.frequencyExponent = 0;   // m = 1.0
  o.smoothingHalfWidth = 0;  // no smoothing
  ASSERT_TRUE(CheckSolverOptions(o, 200, nullptr));
  const std::vector<double> input = Record(200, 0.02, 1.0);
  SiteResponse r(o, input);
  r.Run();
  const std::vector<double> effective = r.EffectiveStrains(1);

  const int n = 256;
  const int active = r.activeFrequencyCount();
  const double df = 1.0 / (n * o.dt);
  std::vector<Complex> strain(active);
  for (int k = 1; k < active; ++k) {
    Complex x{};
    for (int i = 0; i < 200; ++i) x += input[i] * std::exp(Complex(0, -2 * kPi * k * i / n));
    std::vector<Complex> up, down;
    const double omega = 2 * kPi * k * df;
    r.Amplitudes(omega, up, down);
    const Complex gStar = ComplexModulus(o.modulusForm, o.layers[0].g0, 0.05);
    const Complex slowness = std::sqrt(o.layers[0].unitWeight / 9.80665 / gStar);
    const Complex half = std::exp(Complex(0, 0.5) * omega * 10.0 * slowness);
    const Complex s = x / (2.0 * up[1]);
    strain[k] = Complex(0, -1) * s / omega * slowness * (up[0] * half - down[0] / half);
  }
  // The largest strain of the record: the inverse DFT's first 200 samples.
  double gmax = 0;
  for (int i = 0; i < 200; ++i) {
    double v = 0;
    for (int k = 1; k < active; ++k) {
      v += 2 * (strain[k] * std::exp(Complex(0, 2 * kPi * k * i / n))).real();
    }
    gmax = std::max(gmax, std::fabs(v / n));
  }
  double fmax = 0;
  for (int k = 1; k < active; ++k) fmax = std::max(fmax, std::abs(strain[k]));
  ASSERT_EQ(static_cast<int>(effective.size()), active);
  // Direct DFT against FFTW and one recursion against another: rounding, 1e-9 relative.
  for (int k = 1; k < active; ++k) {
    const double expected = 0.65 * gmax * std::abs(strain[k]) / fmax;
    EXPECT_NEAR(effective[k], expected, 1e-9 * 0.65 * gmax) << k;
  }
  EXPECT_NEAR(r.layerResults()[0].maxStrain, gmax, 1e-9 * gmax);
}

TEST(SpectrumRatio, AVanishingExponentGivesTheFrequencyIndependentRun) {
  SolverOptions o = Column();
  SolverOptions f = o;
  f.frequencyDependence = FrequencyDependence::kSpectrumRatio;
  f.frequencyExponent = 1e-9;  // (F / Fmax)^m = 1 to 1e-8 wherever F is not tiny
  SiteResponse a(o, Record(1500, 0.01, 2.5));
  SiteResponse b(f, Record(1500, 0.01, 2.5));
  a.Run();
  b.Run();
  for (int m = 0; m < 3; ++m) {
    EXPECT_NEAR(b.layerResults()[m].g, a.layerResults()[m].g, 1e-4 * a.layerResults()[m].g);
    EXPECT_NEAR(b.layerResults()[m].maxStrain,
                a.layerResults()[m].maxStrain,
                1e-4 * a.layerResults()[m].maxStrain);
  }
}

TEST(SpectrumRatio, StiffensTheHighFrequencies) {
  SolverOptions o = Column();
  o.frequencyDependence = FrequencyDependence::kSpectrumRatio;
  o.smoothingHalfWidth = 40;
  SiteResponse r(o, Record(1500, 0.01, 2.5));
  r.Run();
  for (int layer = 1; layer <= 3; ++layer) {
    double gLow = 0, gHigh = 0, h = 0;
    r.PropertiesAt(layer, 1.7, gLow, h);
    r.PropertiesAt(layer, 20.0, gHigh, h);
    EXPECT_GT(gHigh, gLow) << layer;
    EXPECT_LE(gHigh, r.layerResults()[layer - 1].g / r.layerResults()[layer - 1].gRatio * 1.0001);
  }
}

// ---- IANATP 2: from alpha gmax at the spectrum's peak down to 0 at DYNFRQ.

TEST(LogFall, EffectiveStrainReachesZeroAtTheCutOffFrequency) {
  SolverOptions o = Column();
  o.frequencyDependence = FrequencyDependence::kLogFall;
  o.frequencyExponent = 0;  // m = 2.0
  o.zeroStrainHz = 8;
  o.smoothingHalfWidth = 10;
  SiteResponse r(o, Record(1500, 0.01, 2.5));
  r.Run();
  const double df = r.frequencyStep();
  for (int layer = 1; layer <= 3; ++layer) {
    const std::vector<double> e = r.EffectiveStrains(layer);
    const double top = r.layerResults()[layer - 1].effectiveStrain;
    ASSERT_GT(top, 0);
    // From the peak on the strain falls without rising again and is 0 from DYNFRQ.
    std::size_t peak = 0;
    while (peak < e.size() && e[peak] == top) ++peak;
    ASSERT_GT(peak, 1u);
    for (std::size_t k = peak; k < e.size(); ++k) {
      EXPECT_LE(e[k], e[k - 1]) << k;
      if (k * df >= 8.0) {
        EXPECT_EQ(e[k], 0.0) << k;
      }
    }
    const std::size_t before = static_cast<std::size_t>(std::ceil(8.0 / df)) - 1;
    EXPECT_GT(e[before], 0.0);
    // The quadratic fall in log f (m = 2): at the midpoint in log f three quarters remain.
    const double fp = (peak - 1) * df;
    const double mid = std::sqrt(fp * 8.0);
    const std::size_t k = static_cast<std::size_t>(std::round(mid / df));
    const double t = std::log(k * df / fp) / std::log(8.0 / fp);
    EXPECT_NEAR(e[k], top * (1 - t * t), 1e-12 * top);
    // At DYNFRQ and above the layer has its small-strain properties.
    double g = 0, h = 0;
    r.PropertiesAt(layer, 9.0, g, h);
    EXPECT_NEAR(g, o.layers[layer - 1].g0, 1e-9 * g);
  }
}

// ---- IANATP 4 and 5: G of the effective strain, the damping by frequency.

TEST(DampingByFrequency, PowerAndLinearLawsAroundThePeakFrequency) {
  SolverOptions power = Column();
  power.frequencyDependence = FrequencyDependence::kDampingPower;
  power.frequencyExponent = 0.5;
  SolverOptions linear = Column();
  linear.frequencyDependence = FrequencyDependence::kDampingLinear;
  SiteResponse p(power, Record(1500, 0.01, 2.5));
  SiteResponse l(linear, Record(1500, 0.01, 2.5));
  p.Run();
  l.Run();
  for (int layer = 1; layer <= 3; ++layer) {
    double g1 = 0, h1 = 0, g2 = 0, h2 = 0;
    p.PropertiesAt(layer, 1.0, g1, h1);
    p.PropertiesAt(layer, 4.0, g2, h2);
    EXPECT_EQ(g1, g2) << "G does not depend on frequency";
    EXPECT_NEAR(h2 / h1, 2.0, 1e-12) << "h = h0 (f / fp)^0.5";
    l.PropertiesAt(layer, 1.0, g1, h1);
    l.PropertiesAt(layer, 1.5, g2, h2);
    const double h0 = l.layerResults()[layer - 1].damping;
    EXPECT_NEAR(h2 - h1, 0.5 * h0, 1e-12) << "h = h0 (1 + f - fmax)";
  }
}

// IANATP 4 and 5 at the predominant frequency fp of the strain spectrum, computed here: one
// layer (H 10 m, Vs 150 m/s, 5 %, its G/G0 flat at 1 with 3 %) over a half-space, so that the
// first pass runs at 5 % and the second, at the reference 3 %, takes fp from the first pass's
// strain spectrum at mid-depth. For E1 = F1 = 1 the strain there is -2 k* sin(k* H / 2) and the
// outcrop motion 2 (cos k*H + i a* sin k*H): per unit input acceleration A the strain is
// A k* sin(k* H / 2) / (w^2 (cos k*H + i a* sin k*H)). The input is a burst at `carrierHz`, so
// that fp follows it.
struct PeakFrequencyRow {
  const char* name;
  double carrierHz;
};

class DampingLawsAtThePeak : public ::testing::TestWithParam<PeakFrequencyRow> {};

TEST_P(DampingLawsAtThePeak, FollowThePredominantFrequencyOfTheStrainSpectrum) {
  const PeakFrequencyRow row = GetParam();
  const int n = 1000, nFft = 1024;
  const double dt = 0.01;
  std::vector<double> input(n);
  for (int i = 0; i < n; ++i) {
    const double t = i * dt;
    input[i] = std::exp(-std::pow((t - 5) / 1.5, 2)) * std::sin(2 * kPi * row.carrierHz * t);
  }
  SolverOptions o;
  o.curves = {{{1e-6}, {1.0}, {0.03}}, {{1e-6}, {1.0}, {0.02}}};
  o.layers = {Layer(10, 1.8, 150, 0.05, 0), Layer(0, 2.0, 500, 0.02, 1)};
  o.iterations = 5;
  o.tolerancePercent = 1;
  o.inputLayer = 2;
  o.inputWave = InputWave::kOutcrop;
  o.dt = dt;
  o.fftLength = nFft;
  o.cutoffHz = 25;
  o.smoothingHalfWidth = 0;

  // The first pass's strain spectrum and its peak.
  const double df = 1.0 / (nFft * dt);
  const int active = static_cast<int>(std::floor(25 / df + 1e-9)) + 1;
  const Complex g1 = ComplexModulus(o.modulusForm, o.layers[0].g0, 0.05);
  const Complex g2 = ComplexModulus(o.modulusForm, o.layers[1].g0, 0.02);
  const double rho1 = 1.8 / 9.80665, rho2 = 2.0 / 9.80665;
  const Complex ratio = std::sqrt(rho1 * g1) / std::sqrt(rho2 * g2);
  int top = 1;
  double peak = 0;
  for (int k = 1; k < active; ++k) {
    Complex a{};
    for (int i = 0; i < n; ++i) a += input[i] * std::exp(Complex(0, -2 * kPi * k * i / nFft));
    const double omega = 2 * kPi * k * df;
    const Complex wave = omega * std::sqrt(rho1 / g1);
    const Complex strain =
        a * wave * std::sin(wave * 5.0) /
        (omega * omega * (std::cos(wave * 10.0) + Complex(0, 1) * ratio * std::sin(wave * 10.0)));
    if (std::abs(strain) > peak) peak = std::abs(strain), top = k;
  }
  const double fp = top * df;

  SolverOptions power = o;
  power.frequencyDependence = FrequencyDependence::kDampingPower;
  power.frequencyExponent = 0.5;
  SolverOptions linear = o;
  linear.frequencyDependence = FrequencyDependence::kDampingLinear;
  ASSERT_TRUE(CheckSolverOptions(power, n, nullptr));
  ASSERT_TRUE(CheckSolverOptions(linear, n, nullptr));
  SiteResponse p(power, input);
  SiteResponse l(linear, input);
  EXPECT_EQ(p.Run().iterations, 2);
  EXPECT_EQ(l.Run().iterations, 2);
  ASSERT_EQ(p.activeFrequencyCount(), active);
  // Closed forms of a few operations: rounding.
  for (double hz : {1.0, fp, 6.0, 9.5}) {
    double g = 0, h = 0;
    p.PropertiesAt(1, hz, g, h);
    EXPECT_NEAR(h, 0.03 * std::sqrt(hz / fp), 1e-12) << "h = h0 (f / fp)^0.5 at " << hz;
    l.PropertiesAt(1, hz, g, h);
    EXPECT_NEAR(h, std::max(0.0, 0.03 * (1 + hz - fp)), 1e-12) << "h = h0 (1 + f - fp) at " << hz;
  }
}

INSTANTIATE_TEST_SUITE_P(Bursts,
                         DampingLawsAtThePeak,
                         ::testing::Values(PeakFrequencyRow{"At2Hz", 2.0},
                                           PeakFrequencyRow{"At4_5Hz", 4.5}),
                         [](const ::testing::TestParamInfo<PeakFrequencyRow>& info) {
                           return std::string(info.param.name);
                         });

// ---- Two directions: the same wave twice is one direction of sqrt(2) times the amplitude.

class TwoDirections : public ::testing::TestWithParam<StrainCombination> {};

TEST_P(TwoDirections, SameWaveTwiceIsOneOfTheCombinedAmplitude) {
  SolverOptions two = Column();
  two.strainCombination = GetParam();
  const std::vector<double> wave = Record(1500, 0.01, 2.0);
  std::vector<double> combined = wave;
  for (double& v : combined) v *= std::sqrt(2.0);
  SiteResponse a(two, wave, wave);
  SiteResponse b(Column(), combined);
  const SolverSummary sa = a.Run();
  const SolverSummary sb = b.Run();
  EXPECT_EQ(sa.iterations, sb.iterations);
  // The one-direction iteration searches its peaks in single precision (1e-6 relative).
  for (int m = 0; m < 3; ++m) {
    const LayerResult& ra = a.layerResults()[m];
    const LayerResult& rb = b.layerResults()[m];
    EXPECT_NEAR(ra.maxStrain, rb.maxStrain, 1e-5 * rb.maxStrain) << m;
    EXPECT_NEAR(ra.g, rb.g, 1e-5 * rb.g) << m;
    EXPECT_NEAR(ra.damping, rb.damping, 1e-5 * rb.damping) << m;
  }
  // The histories are of the first direction: 1 / sqrt(2) of the combined run's.
  const HistoryRequest surface{Quantity::kAcceleration, Wave::kComposite, 1};
  const std::vector<double> ha = a.History(surface);
  const std::vector<double> hb = b.History(surface);
  double peak = 0, difference = 0;
  for (std::size_t i = 0; i < ha.size(); ++i) {
    peak = std::max(peak, std::fabs(hb[i]));
    difference = std::max(difference, std::fabs(ha[i] * std::sqrt(2.0) - hb[i]));
  }
  EXPECT_LT(difference, 1e-4 * peak);
}

INSTANTIATE_TEST_SUITE_P(Combinations,
                         TwoDirections,
                         ::testing::Values(StrainCombination::kPeakVector,
                                           StrainCombination::kVectorPeak,
                                           StrainCombination::kVectorSpectrum));

// Two different components, the record and the same record reversed in time: every
// combination converges, the vector spectrum (whose phase must not jump where the two
// amplitudes cross) as the others do.
TEST_P(TwoDirections, DifferentComponentsConverge) {
  SolverOptions two = Column();
  two.strainCombination = GetParam();
  two.tolerancePercent = 0.5;
  two.iterations = 40;
  const std::vector<double> x = Record(1500, 0.01, 3.0);
  const std::vector<double> y(x.rbegin(), x.rend());
  SiteResponse r(two, x, y);
  const SolverSummary summary = r.Run();
  EXPECT_EQ(summary.termination, Termination::kConverged) << summary.lastChangePercent;
}

TEST(TwoDirections, PerpendicularHalvesAddAsAVector) {
  // x = a cos, y = a sin of one harmonic: the vector's length is a at every instant, while each
  // direction peaks at a; the peak vector is sqrt(2) a.
  SolverOptions o = Column();
  o.iterations = 0;
  std::vector<double> x(1500), y(1500);
  for (int i = 0; i < 1500; ++i) {
    const double t = i * 0.01;
    const double w = std::exp(-std::pow((t - 7) / 3.0, 2));
    x[i] = w * std::cos(2 * kPi * 2 * t);
    y[i] = w * std::sin(2 * kPi * 2 * t);
  }
  auto peak = [&](StrainCombination c) {
    SolverOptions with = o;
    with.strainCombination = c;
    SiteResponse r(with, x, y);
    r.Run();
    return r.layerResults()[0].maxStrain;
  };
  const double vectorOfPeaks = peak(StrainCombination::kPeakVector);
  const double peakOfVector = peak(StrainCombination::kVectorPeak);
  EXPECT_GT(vectorOfPeaks, 1.2 * peakOfVector);
  EXPECT_LT(vectorOfPeaks, 1.5 * peakOfVector);
}

// The exponent and the band are checked only where the properties depend on frequency; a
// negative a of the power law is a damping that falls with frequency.
TEST(FrequencyOptions, CheckedWhereTheyMatter) {
  SolverOptions o = Column();
  o.frequencyExponent = -1;
  o.smoothingHalfWidth = -3;
  EXPECT_TRUE(CheckSolverOptions(o, 1500, nullptr));
  o.frequencyDependence = FrequencyDependence::kDampingPower;
  o.smoothingHalfWidth = 0;
  EXPECT_TRUE(CheckSolverOptions(o, 1500, nullptr));
  std::string error;
  o.frequencyDependence = FrequencyDependence::kSpectrumRatio;
  EXPECT_FALSE(CheckSolverOptions(o, 1500, &error));
  EXPECT_EQ(error, "周波数のべき数 DMPF -1: 0以上にして下さい");
  o.frequencyExponent = 0;
  o.smoothingHalfWidth = -3;
  EXPECT_FALSE(CheckSolverOptions(o, 1500, &error));
  EXPECT_EQ(error, "平滑化の片側バンド幅 NBND -3: 0以上にして下さい");
  o.smoothingHalfWidth = 0;
  o.frequencyDependence = FrequencyDependence::kLogFall;
  o.zeroStrainHz = 0;
  EXPECT_FALSE(CheckSolverOptions(o, 1500, &error));
  EXPECT_EQ(error, "有効ひずみを0とする周波数 DYNFRQ 0Hz: 0より大きくして下さい");
}

TEST(Smoothing, AveragesOverTheBandAndKeepsTheEnds) {
  const std::vector<double> v{0, 0, 3, 0, 0};
  EXPECT_EQ(SmoothAmplitudes(v, 0), v);
  const std::vector<double> s = SmoothAmplitudes(v, 1);
  EXPECT_DOUBLE_EQ(s[0], 0);
  EXPECT_DOUBLE_EQ(s[1], 1);
  EXPECT_DOUBLE_EQ(s[2], 1);
  EXPECT_DOUBLE_EQ(s[3], 1);
  EXPECT_DOUBLE_EQ(s[4], 0);
}

}  // namespace
}  // namespace grova::solver
