// Damping that depends on frequency, h(w) = h + alpha / w + beta w, against the closed form of a
// uniform damped layer over a half-space whose modulus is taken at each frequency's damping.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#include "solver/core/SiteResponse.h"
#include "solver/core/SolverOptions.h"

namespace grova::solver {
namespace {

using Complex = std::complex<double>;
constexpr double kPi = std::numbers::pi;
constexpr double kGravity = 9.80665;

SolverOptions Column(double soilDamping, double alpha, double beta) {
  SolverOptions o;
  o.curves = {{{1e-6}, {1.0}, {soilDamping}}, {{1e-6}, {1.0}, {0.0}}};
  SoilLayer soil;
  soil.thickness = 20;
  soil.unitWeight = 1.8;
  soil.g0 = 1.8 / kGravity * 200 * 200;
  soil.initialDamping = soilDamping;
  soil.curve = 0;
  soil.addedDamping.push_back(InverseAndProportionalDamping(alpha, beta));
  SoilLayer rock;
  rock.unitWeight = 2.1;
  rock.g0 = 2.1 / kGravity * 800 * 800;
  rock.curve = 1;
  o.layers = {soil, rock};
  o.modulusForm = ModulusForm::kUnitModulus;
  o.iterations = 0;
  o.inputLayer = 2;
  o.inputWave = InputWave::kOutcrop;
  o.dt = 0.01;
  o.fftLength = 4096;
  o.cutoffHz = 50;
  return o;
}

// 2 / |cos k*H + i a* sin k*H| with G* of the soil at h(w) (Kramer 1996, section 7.2.1), h(w)
// held at 0.99 where alpha / w makes it larger (theory.md, eq. 11.1).
double ClosedForm(double f, double h, double alpha, double beta) {
  const double omega = 2 * kPi * f;
  const double hw = std::min(h + alpha / omega + beta * omega, 0.99);
  const double rhoS = 1.8 / kGravity;
  const double rhoR = 2.1 / kGravity;
  const Complex gS = ComplexModulus(ModulusForm::kUnitModulus, rhoS * 200 * 200, hw);
  const Complex vS = std::sqrt(gS / rhoS);
  const double vR = 800;
  const Complex a = rhoS * vS / (rhoR * vR);
  const Complex k = omega / vS;
  return 2.0 / std::abs(std::cos(k * 20.0) + Complex(0, 1) * a * std::sin(k * 20.0));
}

struct Row {
  const char* source;
  double h, alpha, beta;
};

class FrequencyDependentDamping : public ::testing::TestWithParam<Row> {};

TEST_P(FrequencyDependentDamping, TransferMatchesClosedForm) {
  const Row row = GetParam();
  const SolverOptions o = Column(row.h, row.alpha, row.beta);
  ASSERT_TRUE(CheckSolverOptions(o, 1000, nullptr));
  SiteResponse response(o, std::vector<double>(1000, 0.0));
  response.Run();
  std::vector<double> f;
  for (double x = 0.3; x < 12; x += 0.0371) f.push_back(x);
  const std::vector<double> amplitude = response.TransferAmplitudes(1, -2, f);
  // Both sides evaluate the same closed form in double precision: 1e-9 relative.
  for (std::size_t i = 0; i < f.size(); ++i) {
    const double expected = ClosedForm(f[i], row.h, row.alpha, row.beta);
    EXPECT_NEAR(amplitude[i], expected, 1e-9 * expected) << row.source << " at " << f[i] << " Hz";
  }
  // The grid form gives the same values frequency by frequency.
  const auto grid = response.TransferAmplitudes({{1, -2}}, 0.05, 200);
  for (int k = 1; k < 200; ++k) {
    const double expected = ClosedForm(k * 0.05, row.h, row.alpha, row.beta);
    EXPECT_NEAR(grid[0][k], expected, 1e-9 * expected) << k;
  }
}

INSTANTIATE_TEST_SUITE_P(Terms,
                         FrequencyDependentDamping,
                         ::testing::Values(Row{"alpha / w only", 0.02, 0.5, 0.0},
                                           Row{"beta w only", 0.02, 0.0, 0.002},
                                           Row{"both terms", 0.01, 0.3, 0.001}));

// The history of a harmonic on the grid comes out with the closed-form amplitude at its own
// frequency: the sweep takes each frequency's damping too.
TEST(FrequencyDependentDampingHistory, HarmonicSteadyStateAmplitude) {
  const double alpha = 0.4, beta = 0.001;
  SolverOptions o = Column(0.02, alpha, beta);
  const int n = o.fftLength;
  const double f0 = 205 / (n * o.dt);
  std::vector<double> input(n);
  for (int i = 0; i < n; ++i) input[i] = std::sin(2 * kPi * f0 * i * o.dt);
  SiteResponse response(o, input);
  response.Run();
  const std::vector<double> surface =
      response.History({Quantity::kAcceleration, Wave::kComposite, 1});
  double peak = 0;
  for (double v : surface) peak = std::max(peak, std::fabs(v));
  const double expected = ClosedForm(f0, 0.02, alpha, beta) / 2;  // the input is 2E
  // The record starts from rest, so the first cycles are not yet steady (as for the
  // frequency-independent layer): 2e-3.
  EXPECT_NEAR(peak, expected, 2e-3 * expected);
}

// Terms that add nothing leave every result as the frequency-independent sweep gives it.
TEST(FrequencyDependentDampingHistory, ZeroTermsMatchTheFastPath) {
  SolverOptions varying = Column(0.05, 0.0, 0.0);
  SolverOptions fixed = varying;
  fixed.layers[0].addedDamping.clear();
  std::vector<double> input(1500);
  for (int i = 0; i < 1500; ++i) input[i] = std::sin(0.07 * i) * std::exp(-0.002 * i);
  varying.iterations = fixed.iterations = 5;
  varying.curves[0] = fixed.curves[0] = {{1e-6, 1e-2}, {1.0, 0.2}, {0.02, 0.2}};
  SiteResponse a(varying, input), b(fixed, input);
  a.Run();
  b.Run();
  const auto ha = a.History({Quantity::kStrain, Wave::kComposite, 1});
  const auto hb = b.History({Quantity::kStrain, Wave::kComposite, 1});
  double peak = 0;
  for (double v : hb) peak = std::max(peak, std::fabs(v));
  // The stepped phase factors of the fast path agree with exp() to about 1e-12.
  for (std::size_t i = 0; i < ha.size(); ++i) EXPECT_NEAR(ha[i], hb[i], 1e-9 * peak) << i;
  EXPECT_NEAR(a.layerResults()[0].gRatio, b.layerResults()[0].gRatio, 1e-9);
}

// alpha / w grows without bound towards 0 Hz: the damping is held below the form's limit.
TEST(FrequencyDependentDampingLimit, HeldBelowTheFormsLimit) {
  SoilLayer layer;
  layer.addedDamping.push_back(InverseAndProportionalDamping(1.0, 0.0));
  EXPECT_DOUBLE_EQ(DampingAt(layer, ModulusForm::kUnitModulus, 0.05, 0.001), 0.99);
  EXPECT_DOUBLE_EQ(DampingAt(layer, ModulusForm::kScaled, 0.05, 0.001), 0.495);
  EXPECT_DOUBLE_EQ(DampingAt(layer, ModulusForm::kUnitModulus, 0.05, 10.0), 0.15);
  EXPECT_DOUBLE_EQ(DampingAt(layer, ModulusForm::kUnitModulus, 0.05, 0.0), 0.05);
}

}  // namespace
}  // namespace grova::solver
