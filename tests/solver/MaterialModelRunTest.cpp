// The further material models in an analysis: a case written as the deck, read back and turned
// into the solver's input, then run in process. The curves are those of the case library's curve
// engine, a pressure-dependent curve at each layer's own stress.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "case/AnalysisCase.h"
#include "case/MaterialModels.h"
#include "case/SampleData.h"
#include "case/SolverDeck.h"
#include "case/SolverDeckReader.h"
#include "solver/SolverInput.h"
#include "solver/core/ScatteringDamping.h"
#include "solver/core/SiteResponse.h"
#include "tests/case/WorkedExampleCase.h"

namespace grova::solver {
namespace {

// Three soil layers of material 1 over an elastic base of material 2.
std::unique_ptr<AnalysisCase> Column(const std::function<void(MaterialTable&)>& material) {
  auto c = testing_support::NewCase();
  c->control.ITER0 = 60;
  c->control.ERR0 = 0.01f;  // tight, so that two equal curves converge to the same point
  MaterialTable& m = c->materials;
  m.NMAT = 2;
  material(m);
  m.MTYP[2] = MatElastic;
  m.DMP[2] = 2;
  SoilProfile& s = c->profile;
  s.NLAY = 4;
  s.WLAY = 2;
  const float thickness[] = {2, 4, 6, 0};
  const float vs[] = {140, 180, 220, 600};
  const float weight[] = {1.8f, 1.9f, 2.0f, 2.1f};
  const std::int16_t materials[] = {1, 1, 1, 2};
  for (int i = 1; i <= 4; ++i) {
    s.LayerThickness[i] = thickness[i - 1];
    s.LayerVs[i] = vs[i - 1];
    s.LayerUnitWeight[i] = weight[i - 1];
    s.LayerMaterial[i] = materials[i - 1];
  }
  InputMotion& w = c->motion;
  w.NACC = 2048;
  w.NT1 = 2048;
  w.DT = 0.01f;
  w.CUTFQ = 25;
  w.LIPT = 4;
  w.LTYP = 3;
  w.EQMULT = 0.01f;
  w.FORMT = "(8F10.2)";
  return c;
}

bool Input(AnalysisCase& c, SolverInput& input, std::string& error) {
  std::vector<std::string> lines;
  if (!BuildSolverDeck(c, lines, error)) return false;
  SolverDeckData deck;
  SolverDeckError deckError;
  if (!ParseSolverDeck(lines, "data.dat", deck, deckError)) {
    error = deckError.message;
    return false;
  }
  return BuildSolverInput(deck, input, error);
}

// A pulse of some 250 gal that strains the upper layers into the curves' bend.
std::vector<double> Record(int n, double dt) {
  std::vector<double> a(n, 0.0);
  for (int i = 0; i < n; ++i) {
    const double t = i * dt - 2.0;
    a[i] = 2.5 * std::exp(-t * t / 0.3) * std::sin(2 * std::numbers::pi * 3 * t);
  }
  return a;
}

std::vector<LayerResult> Analyse(AnalysisCase& c) {
  SolverInput input;
  std::string error;
  EXPECT_TRUE(Input(c, input, error)) << error;
  if (!error.empty()) return {};
  SiteResponse response(input.options, Record(c.motion.NACC, c.motion.DT));
  const SolverSummary summary = response.Run();
  EXPECT_EQ(summary.termination, Termination::kConverged);
  return response.layerResults();
}

// The hardin-drnevich curve of model 1 and a 100-point table of the same function converge to
// the same properties: within the table's interpolation in log strain, 0.2 % of G/G0 and 2e-4 of
// the damping ratio.
TEST(MaterialModelRun, HdModelEqualsItsDenseTable) {
  const float gammaRef = 4e-4f, hmax = 0.22f, hmin = 0.01f;
  auto model = Column([&](MaterialTable& m) {
    m.MTYP[1] = MatHD;
    m.GammaRef[1] = gammaRef;
    m.HMaxEq[1] = hmax;
    m.HMinEq[1] = hmin;
  });
  auto table = Column([&](MaterialTable& m) {
    m.MTYP[1] = MatTable;
    m.NTAB[1] = 100;
    for (int p = 1; p <= 100; ++p) {
      const float s = static_cast<float>(std::pow(10.0, -6 + 5.0 * (p - 1) / 99));
      const float g = 1 / (s / gammaRef + 1);
      m.StrainTable[1][p] = s;
      m.GRatioTable[1][p] = g;
      m.DampingTable[1][p] = std::max(hmax * (1 - g), hmin) * 100;
    }
  });
  const auto a = Analyse(*model);
  const auto b = Analyse(*table);
  ASSERT_EQ(a.size(), 4u);
  ASSERT_EQ(b.size(), 4u);
  for (int m = 0; m < 3; ++m) {
    EXPECT_LT(a[m].gRatio, 0.95) << "layer " << m + 1 << " must reach the bend of the curve";
    EXPECT_NEAR(a[m].gRatio, b[m].gRatio, 2e-3 * b[m].gRatio) << "layer " << m + 1;
    EXPECT_NEAR(a[m].damping, b[m].damping, 2e-4) << "layer " << m + 1;
  }
}

// The pressure-dependent curves at each layer's own stress: sigma'v at mid-depth with the water
// taken off from the top of layer 2 (WLAY); models 12 and 13 read sigma'm = (1 + 2 K0) / 3
// sigma'v in units of PressureUnit, models 14 and 16 sigma'v itself, as the graph reads its
// pressure field (K0 0.5 and PressureUnit 10 do not enter them). The row of 5e-4: model 12's
// first class 0.43 sigma^0.16 with 8 % damping, the clay 0.705 sigma^0.185 (at most 1) with
// 7.3 %, the sand 0.5 sigma^0.26 (at most 1) with (1 - G/G0) 20 %.
struct StressRow {
  const char* name;
  std::int16_t type;
  bool mean;  // reads sigma'm
  double a, b;
  std::function<double(double)> damping;
};

class LayerStress : public ::testing::TestWithParam<StressRow> {};

TEST_P(LayerStress, CurvesFollowTheLayersStress) {
  const StressRow& row = GetParam();
  auto c = Column([&](MaterialTable& m) {
    m.MTYP[1] = row.type;
    m.K0[1] = 0.5f;
    m.PressureUnit[1] = 10;
    m.HMaxEq[1] = 20;
  });
  SolverInput input;
  std::string error;
  ASSERT_TRUE(Input(*c, input, error)) << error;
  const double sigmaV[] = {1.8 * 1, 1.8 * 2 + 0.9 * 2, 1.8 * 2 + 0.9 * 4 + 1.0 * 3};
  for (int m = 0; m < 3; ++m) {
    const StrainCurve& curve = input.options.curves[input.options.layers[m].curve];
    const double sigma = row.mean ? 2.0 / 3.0 * sigmaV[m] / 10 : sigmaV[m];
    const double expected = std::min(1.0, row.a * std::pow(sigma, row.b));
    double g = 0, h = 0;
    curve.At(5e-4, g, h);
    // Single-precision rows and stress: 1e-5.
    EXPECT_NEAR(g, expected, 1e-5) << row.name << ", layer " << m + 1;
    EXPECT_NEAR(h, row.damping(expected), 1e-6) << row.name << ", layer " << m + 1;
  }
  // And the analysis runs with them.
  EXPECT_EQ(Analyse(*c).size(), 4u);
}

INSTANTIATE_TEST_SUITE_P(
    Models,
    LayerStress,
    ::testing::Values(
        StressRow{"port guideline", MatPort, true, 0.43, 0.16, [](double) { return 0.080; }},
        // Layer 3's 0.705 x 10.2^0.185 = 1.08 is held at 1.
        StressRow{"PWRI clay", MatPwriClay, false, 0.705, 0.185, [](double) { return 0.073; }},
        StressRow{
            "PWRI sand", MatPwriSand, false, 0.5, 0.26, [](double g) { return (1 - g) * 0.2; }}),
    [](const ::testing::TestParamInfo<StressRow>& info) {
      return std::to_string(info.param.type);
    });

// A Ramberg-Osgood material without GMAX takes each layer's own G0 = rho Vs^2: the same
// column with one material per layer, each with GMAX that layer's rho Vs^2, converges to the
// same properties; TfRO < 0 (the strain at half modulus) goes through the same G0.
class RambergOsgoodG0 : public ::testing::TestWithParam<float> {};

TEST_P(RambergOsgoodG0, BlankGmaxIsTheLayersOwnG0) {
  const float tf = GetParam();
  auto ro = [tf](MaterialTable& m, int k, float gmax) {
    m.MTYP[k] = MatRambergOsgood;
    m.GMAX[k] = gmax;
    m.TfRO[k] = tf;
    m.AlphaRO[k] = 1;
    m.BetaRO[k] = 1;
    m.HMinEq[k] = 0.01f;
  };
  auto blank = Column([&](MaterialTable& m) { ro(m, 1, 0); });
  auto given = Column([&](MaterialTable& m) {
    m.NMAT = 4;
    for (int k = 1; k <= 3; ++k) ro(m, k, 0);
    m.MTYP[4] = MatElastic;
    m.DMP[4] = 2;
  });
  for (int i = 1; i <= 3; ++i) {
    const float vs = given->profile.LayerVs[i];
    ro(given->materials, i, given->profile.LayerUnitWeight[i] / given->control.ACCG * vs * vs);
    given->profile.LayerMaterial[i] = static_cast<std::int16_t>(i);
  }
  given->profile.LayerMaterial[4] = 4;
  const auto a = Analyse(*blank);
  const auto b = Analyse(*given);
  ASSERT_EQ(a.size(), 4u);
  ASSERT_EQ(b.size(), 4u);
  // The deck's GMAX in its printed digits: 1e-4 of G/G0, 1e-5 of the damping ratio.
  for (int m = 0; m < 3; ++m) {
    EXPECT_LT(a[m].gRatio, 0.95) << "layer " << m + 1 << " must reach the bend of the curve";
    EXPECT_NEAR(a[m].gRatio, b[m].gRatio, 1e-4) << "layer " << m + 1;
    EXPECT_NEAR(a[m].damping, b[m].damping, 1e-5) << "layer " << m + 1;
  }
}

// TfRO 1 tf/m2, and -5e-4 (the strain at half modulus, times G0).
INSTANTIATE_TEST_SUITE_P(Strengths, RambergOsgoodG0, ::testing::Values(1.0f, -5e-4f));

// SIGM0 and GMXPWR scale G0 by (sigma'm / SIGM0)^GMXPWR, sigma'm in tf/m2.
TEST(MaterialModelRun, ConfiningPressureScalesG0) {
  auto plain = Column([](MaterialTable& m) { m.MTYP[1] = MatStdSand; });
  auto scaled = Column([](MaterialTable& m) {
    m.MTYP[1] = MatStdSand;
    m.SIGM0[1] = 5;
    m.GMXPWR[1] = 0.5f;
  });
  SolverInput a, b;
  std::string error;
  ASSERT_TRUE(Input(*plain, a, error)) << error;
  ASSERT_TRUE(Input(*scaled, b, error)) << error;
  const double sigmaV[] = {1.8, 5.4, 10.2};
  for (int m = 0; m < 3; ++m) {
    const double factor = std::sqrt(2.0 / 3.0 * sigmaV[m] / 5);
    // The deck's single-precision fields: 1e-6.
    EXPECT_NEAR(b.options.layers[m].g0 / a.options.layers[m].g0, factor, 1e-6 * factor);
    EXPECT_NEAR(b.initialVs[m] / a.initialVs[m], std::sqrt(factor), 1e-6);
  }
}

struct RefusalRow {
  const char* source;
  std::function<void(MaterialTable&)> material;
  const char* message;
};

class MaterialRefusals : public ::testing::TestWithParam<RefusalRow> {};

// A curve the engine cannot finish is refused, naming the material and the field.
TEST_P(MaterialRefusals, NamesTheMaterialAndTheField) {
  const RefusalRow& row = GetParam();
  auto c = Column(row.material);
  SolverInput input;
  std::string error;
  EXPECT_FALSE(Input(*c, input, error)) << row.source;
  EXPECT_EQ(error, row.message) << row.source;
}

INSTANTIATE_TEST_SUITE_P(
    Table,
    MaterialRefusals,
    ::testing::Values(
        RefusalRow{"R-O BetaRO -2",
                   [](MaterialTable& m) {
                     m.MTYP[1] = MatRambergOsgood;
                     m.GMAX[1] = 4000;
                     m.TfRO[1] = 5;
                     m.AlphaRO[1] = 1;
                     m.BetaRO[1] = -2;
                   },
                   "材料1の曲線の値が有限になりません（BetaRO -2）: 値を見直して下さい"},
        // Without GMAX the curve is the first layer's, made with its G0.
        RefusalRow{"R-O BetaRO -2 without GMAX",
                   [](MaterialTable& m) {
                     m.MTYP[1] = MatRambergOsgood;
                     m.TfRO[1] = 5;
                     m.AlphaRO[1] = 1;
                     m.BetaRO[1] = -2;
                   },
                   "材料1（1層目）の曲線の値が有限になりません（BetaRO -2）: 値を見直して下さい"},
        // The damping bounds of models 1 to 3 are ratios; 20 is 20 % typed as the label says.
        RefusalRow{"HD HMaxEq in percent",
                   [](MaterialTable& m) {
                     m.MTYP[1] = MatHD;
                     m.GammaRef[1] = 0.001f;
                     m.HMaxEq[1] = 20;
                     m.HMinEq[1] = 0.01f;
                   },
                   "材料1の最大等価減衰定数 HMaxEq 20: 比で1未満にして下さい（20%は0.2）"},
        RefusalRow{"HD HMinEq in percent",
                   [](MaterialTable& m) {
                     m.MTYP[1] = MatHD;
                     m.GammaRef[1] = 0.001f;
                     m.HMaxEq[1] = 0.2f;
                     m.HMinEq[1] = 1;
                   },
                   "材料1の最小等価減衰定数 HMinEq 1: 比で1未満にして下さい（1%は0.01）"},
        RefusalRow{"hyperbolic HMinEq in percent",
                   [](MaterialTable& m) {
                     m.MTYP[1] = MatHyperbolic;
                     m.GammaRef[1] = 0.001f;
                     m.HMinEq[1] = 2.5f;
                   },
                   "材料1の最小等価減衰定数 HMinEq 2.5: 比で1未満にして下さい（2.5%は0.025）"},
        RefusalRow{"R-O HMinEq in percent",
                   [](MaterialTable& m) {
                     m.MTYP[1] = MatRambergOsgood;
                     m.GMAX[1] = 4000;
                     m.TfRO[1] = 5;
                     m.HMinEq[1] = 3;
                   },
                   "材料1の最小等価減衰定数 HMinEq 3: 比で1未満にして下さい（3%は0.03）"},
        RefusalRow{"HD negative GammaRef without GMAX",
                   [](MaterialTable& m) {
                     m.MTYP[1] = MatHD;
                     m.GammaRef[1] = -2;
                   },
                   "材料1の曲線: 基準値が負の値なので GMAX 0 を正の値で入力して下さい"},
        RefusalRow{"HD GammaRef 0",
                   [](MaterialTable& m) { m.MTYP[1] = MatHD; },
                   "材料1の曲線が求まりません（GammaRef 0）: 0以外にして下さい"},
        RefusalRow{"PWRI sand negative HMaxEq",
                   [](MaterialTable& m) {
                     m.MTYP[1] = MatPwriSand;
                     m.HMaxEq[1] = -5;
                   },
                   "材料1の最大減衰定数 HMaxEq -5%: 0以上にして下さい"},
        RefusalRow{"port guideline with a negative K0",
                   [](MaterialTable& m) {
                     m.MTYP[1] = MatPort;
                     m.K0[1] = -1;
                   },
                   "材料1（1層目）の曲線の値が有限になりません（K0 -1）: 値を見直して下さい"},
        RefusalRow{"type 11 with the pressure coefficients",
                   [](MaterialTable& m) {
                     m.MTYP[1] = MatTableConfined;
                     m.NTAB[1] = 1;
                     m.StrainTable[1][1] = 1e-6f;
                     m.GRatioTable[1][1] = 1;
                     m.DampingTable[1][1] = 2;
                     m.CoefA[1] = 100;
                   },
                   "材料1の拘束圧から求める Gmax と τmax（CoefA 100, CoefB 0, ExpAM 0, ExpAN "
                   "0）はこの解析プログラムでは扱えません"}));

// Every further type analyses, with the parameters of the graph's examples.
TEST(MaterialModelRun, EveryFurtherTypeAnalyses) {
  const std::function<void(MaterialTable&)> types[] = {
      [](MaterialTable& m) {
        m.MTYP[1] = MatHD, m.GammaRef[1] = 0.001f, m.HMaxEq[1] = 0.2f, m.HMinEq[1] = 0.01f;
      },
      [](MaterialTable& m) { m.MTYP[1] = MatHyperbolic, m.GammaRef[1] = 0.001f; },
      [](MaterialTable& m) {
        m.MTYP[1] = MatRambergOsgood, m.GMAX[1] = 10000, m.TfRO[1] = 10, m.AlphaRO[1] = 1,
        m.BetaRO[1] = 1;
      },
      [](MaterialTable& m) { m.MTYP[1] = MatPort, m.PlasticityIndex[1] = 20; },
      [](MaterialTable& m) { m.MTYP[1] = MatYasudaYamaguchi, m.D50[1] = 0.2f; },
      [](MaterialTable& m) { m.MTYP[1] = MatPwriClay; },
      [](MaterialTable& m) { m.MTYP[1] = 15; },
      [](MaterialTable& m) { m.MTYP[1] = MatPwriSand, m.HMaxEq[1] = 20; },
      [](MaterialTable& m) { m.MTYP[1] = 19; },
      [](MaterialTable& m) { m.MTYP[1] = 20; },
      [](MaterialTable& m) { m.MTYP[1] = 21; },
      [](MaterialTable& m) { m.MTYP[1] = 22; },
  };
  for (const auto& set : types) {
    auto c = Column(set);
    c->control.ERR0 = 2;
    SolverInput input;
    std::string error;
    ASSERT_TRUE(Input(*c, input, error)) << "MTYP " << c->materials.MTYP[1] << ": " << error;
    SiteResponse response(input.options, Record(c->motion.NACC, c->motion.DT));
    const SolverSummary summary = response.Run();
    EXPECT_NE(summary.termination, Termination::kFailed) << "MTYP " << c->materials.MTYP[1];
    for (const LayerResult& r : response.layerResults()) {
      EXPECT_TRUE(std::isfinite(r.gRatio) && std::isfinite(r.damping))
          << "MTYP " << c->materials.MTYP[1];
    }
  }
}

// The hidden sample button's "KokujiSand" is model 1 with its 20 points; once a reference
// strain and a maximum damping are entered it analyses.
TEST(MaterialModelRun, SampleCurveAnalyses) {
  auto c = Column([](MaterialTable& m) {
    const SampleStrainTable& table = SampleCurve();
    m.MTYP[1] = kSampleCurveType;
    m.CNAM[1] = std::string(kSampleCurveName);
    m.NTAB[1] = kSampleTablePoints;
    for (int p = 1; p <= kSampleTablePoints; ++p) {
      m.StrainTable[1][p] = table.strain[static_cast<std::size_t>(p - 1)];
      m.GRatioTable[1][p] = table.gRatio[static_cast<std::size_t>(p - 1)];
      m.DampingTable[1][p] = table.damping[static_cast<std::size_t>(p - 1)] * 100;
    }
    m.GammaRef[1] = 0.0007f;
    m.HMaxEq[1] = 0.28f;
  });
  const auto results = Analyse(*c);
  ASSERT_EQ(results.size(), 4u);
  for (int m = 0; m < 3; ++m) {
    // Converged onto model 1's curve at the layer's effective strain (ERR0 0.01 %).
    const double expected = 1 / (results[m].effectiveStrain / 0.0007 + 1);
    EXPECT_NEAR(results[m].gRatio, expected, 2e-3) << "layer " << m + 1;
  }
}

// HSCAT and HVOGT damp the soil layers of their material, not the half-space: one elastic layer
// (H 10 m, Vs 200 m/s, 5 %) over a base (Vs 600 m/s, 2 %) whose material carries HSCAT 5 and
// HVOGT 0.01. The surface over the base's incident wave is 2 / |cos k*H + i a* sin k*H| with
// the base at its own 2 % (Kramer 1996, section 7.2.1; E1 = F1 = 1).
TEST(MaterialModelRun, FrequencyDependentDampingLeavesTheBaseOut) {
  auto c = Column([](MaterialTable& m) {
    m.MTYP[1] = MatElastic;
    m.DMP[1] = 5;
  });
  c->materials.HSCAT[2] = 5;
  c->materials.HVOGT[2] = 0.01f;
  SoilProfile& s = c->profile;
  s.NLAY = 2;
  s.WLAY = 0;
  s.LayerThickness[1] = 10;
  s.LayerVs[1] = 200;
  s.LayerUnitWeight[1] = 1.8f;
  s.LayerVs[2] = 600;
  s.LayerUnitWeight[2] = 2.0f;
  s.LayerMaterial[2] = 2;
  c->motion.LIPT = 2;
  SolverInput input;
  std::string error;
  ASSERT_TRUE(Input(*c, input, error)) << error;
  SiteResponse response(input.options, Record(c->motion.NACC, c->motion.DT));
  response.Run();
  const double g = c->control.ACCG;
  const double rho1 = 1.8f / g, rho2 = 2.0f / g;
  const ModulusForm form = input.options.modulusForm;
  const std::complex<double> g1 = ComplexModulus(form, rho1 * 200 * 200, 0.05f);
  const std::complex<double> g2 = ComplexModulus(form, rho2 * 600 * 600, 0.02f);
  const std::complex<double> alpha = std::sqrt(rho1 * g1) / std::sqrt(rho2 * g2);
  const std::vector<double> hz{0.5, 2.0, 5.0, 7.5, 12.0, 20.0};
  const std::vector<double> t = response.TransferAmplitudes(1, -2, hz);
  for (std::size_t k = 0; k < hz.size(); ++k) {
    const double omega = 2 * std::numbers::pi * hz[k];
    const std::complex<double> kh = omega * std::sqrt(rho1 / g1) * 10.0;
    const double expected =
        2 / std::abs(std::cos(kh) + std::complex<double>(0, 1) * alpha * std::sin(kh));
    // The deck's single-precision damping (1e-9) and the recursion's rounding: 1e-7 relative.
    EXPECT_NEAR(t[k], expected, 1e-7 * expected) << hz[k] << " Hz";
  }
}

// ISCAT 1 with MSCT 1 gives each layer of the material the material's own pattern, not the
// ground's pattern (which differs), at every frequency.
TEST(MaterialModelRun, OwnScatteringPatternOfTheMaterial) {
  const ScatteringPattern own{2, 0.2f, -1.0f, 0, 0, 15.0f, 0, 0.03f};
  const ScatteringPattern ground{1, 0.05f, -0.5f, 0, 1.0f, 10.0f, 0, 0};
  auto c = Column([&](MaterialTable& m) {
    m.MTYP[1] = MatStdSand;
    m.MSCT[1] = 1;
    m.MaterialScatter[1] = own;
  });
  c->response.ISCAT = 1;
  c->response.GroundScatter = ground;
  SolverInput input;
  std::string error;
  ASSERT_TRUE(Input(*c, input, error)) << error;
  const ScatteringShape shape{2, 0.2f, -1.0f, 0, 0, 15.0f, 0, 0.03f};
  const ScatteringShape groundShape{1, 0.05f, -0.5f, 0, 1.0f, 10.0f, 0, 0};
  for (int layer = 0; layer < 3; ++layer) {
    const SoilLayer& l = input.options.layers[static_cast<std::size_t>(layer)];
    ASSERT_EQ(l.addedDamping.size(), 1u) << "layer " << layer + 1;
    for (double hz : {1.0, 5.0, 8.0, 20.0}) {
      const double omega = 2 * std::numbers::pi * hz;
      EXPECT_EQ(l.addedDamping[0](omega), ScatteringDampingAt(shape, hz)) << hz << " Hz";
      EXPECT_NE(l.addedDamping[0](omega), ScatteringDampingAt(groundShape, hz)) << hz << " Hz";
    }
  }
  EXPECT_TRUE(input.options.layers.back().addedDamping.empty());
}

}  // namespace
}  // namespace grova::solver
