// The curves of the further material models against the values the material graph is known to
// draw, and the inputs that must end a curve instead of failing or hanging.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "case/MaterialModels.h"
#include "case/SolverDeckReader.h"

namespace grova {
namespace {

// The callback sets only what a row is about; the other fields keep the defaults of
// MaterialModelInput, which rows such as "HD GammaRef 0" rely on.
MaterialModelInput Model(std::int16_t type, const std::function<void(MaterialModelInput&)>& set) {
  MaterialModelInput m;
  m.type = type;
  set(m);
  return m;
}

const CurvePoint* At(const MaterialCurvePoints& c, float strain) {
  for (const CurvePoint& p : c.points) {
    // The tolerance is relative because the strains span 1e-6 to 0.1: at 1e-6 it is 1e-12, at 0.1
    // it is 1e-7. One absolute limit could not absorb float rounding at the large end and still
    // tell the small strains apart. The result points into c.points, so the caller has to keep the
    // curve alive in a variable while using it.
    if (std::fabs(p.strain - strain) <= 1e-6f * strain) return &p;
  }
  return nullptr;
}

// One expected point of one curve. The source text is printed with a failed check, since the
// generated test names carry only an index.
struct ValueRow {
  const char* source;
  MaterialModelInput material;
  // Goes to MaterialCurve as it stands and not through ModelStress, so rows of models 12 and 13
  // give the mean effective stress here and rows of 14 and 16 the pressure.
  float stress;
  float strain;
  float gRatio;
  float damping;  // fraction
  // Absolute, and shared by the ratio and the damping: 1e-3 on a damping of 0.101 allows about one
  // percent.
  float tolerance;
};

class ModelValues : public ::testing::TestWithParam<ValueRow> {};

TEST_P(ModelValues, GivesTheKnownPoint) {
  const ValueRow& row = GetParam();
  const MaterialCurvePoints c = MaterialCurve(row.material, row.stress, ComputedStrainPoints());
  const CurvePoint* p = At(c, row.strain);
  // ASSERT leaves the test when the curve has no point at this strain, because the checks below
  // dereference p.
  ASSERT_NE(p, nullptr) << row.source;
  EXPECT_NEAR(p->gRatio, row.gRatio, row.tolerance) << row.source;
  EXPECT_NEAR(p->damping, row.damping, row.tolerance) << row.source;
}

// The mean effective stress of a pressure of 1 with K0 and PressureUnit left at 0: 1 x (1 + 2 x
// 0.5) / 3.
const float kTwoThirds = 2.0f / 3.0f;

// The R-O points satisfy GMAX x strain = tau (1 + AlphaRO (tau / TfRO)^(BetaRO + 1)). For (10000,
// 10, 1, 1) at 1e-2 the left side is 100 and tau = 20 solves it, 20 (1 + 4), so G/G0 is 20 / 100 =
// 0.2 and the damping (1 - 0.2) / pi = 0.255. At 1e-3 tau is about 6.82, which gives 0.682. PWRI
// clay at sigma 2 gives 0.705 x 2^0.185 = 0.801 at 5e-4, and 0.831 times that, 0.666, at 1e-3.
INSTANTIATE_TEST_SUITE_P(
    Table,
    ModelValues,
    ::testing::Values(
        // Model 1: G/G0 0.5 at the reference strain, h = HMaxEq / 2 there; at 1e-6 HMinEq wins.
        ValueRow{"HD at the reference strain",
                 Model(1, [](auto& m) { m.GammaRef = 0.001f, m.HMaxEq = 0.2f, m.HMinEq = 0.01f; }),
                 0,
                 0.001f,
                 0.5f,
                 0.1f,
                 1e-6f},
        ValueRow{"HD at 1e-6: the minimum damping",
                 Model(1, [](auto& m) { m.GammaRef = 0.001f, m.HMaxEq = 0.2f, m.HMinEq = 0.01f; }),
                 0,
                 1e-6f,
                 1.0f / 1.001f,
                 0.01f,
                 1e-6f},
        ValueRow{"HD: GammaRef -2 with GMAX 2000 is the reference strain 0.001",
                 Model(1, [](auto& m) { m.GammaRef = -2, m.GMAX = 2000, m.HMaxEq = 0.2f; }),
                 0,
                 0.001f,
                 0.5f,
                 0.1f,
                 1e-6f},
        // Model 2: the Masing damping at x = 1 is 2/pi (4 (1 - ln 2) - 1) = 0.1448.
        ValueRow{"hyperbolic at the reference strain",
                 Model(2, [](auto& m) { m.GammaRef = 0.001f; }),
                 0,
                 0.001f,
                 0.5f,
                 0.14477f,
                 1e-4f},
        // Model 3 with AlphaRO 0: linear backbone, the damping at HMinEq.
        ValueRow{"R-O with AlphaRO 0",
                 Model(3, [](auto& m) { m.TfRO = 10, m.BetaRO = 1, m.HMinEq = 0.02f; }),
                 0,
                 0.001f,
                 1.0f,
                 0.02f,
                 1e-5f},
        ValueRow{
            "R-O (10000, 10, 1, 1) at 1e-3",
            Model(3, [](auto& m) { m.GMAX = 10000, m.TfRO = 10, m.AlphaRO = 1, m.BetaRO = 1; }),
            0,
            0.001f,
            0.682f,
            0.101f,
            1e-3f},
        ValueRow{
            "R-O (10000, 10, 1, 1) at 1e-2",
            Model(3, [](auto& m) { m.GMAX = 10000, m.TfRO = 10, m.AlphaRO = 1, m.BetaRO = 1; }),
            0,
            0.01f,
            0.2f,
            0.255f,
            1e-3f},
        // Model 12: class 1 row 5 at sigma'm 2/3: 0.56 (2/3)^0.1.
        ValueRow{"port guideline class 1 at 2/3",
                 Model(12, [](auto& m) { m.PlasticityIndex = 5; }),
                 kTwoThirds,
                 2.5e-4f,
                 0.5378f,
                 0.055f,
                 1e-4f},
        // Model 13 with D50 0.005: no exponents, G/G0 = a + b D50.
        ValueRow{"Yasuda-Yamaguchi D50 0.005 row 3",
                 Model(13, [](auto& m) { m.D50 = 0.005f; }),
                 5.0f,
                 1e-3f,
                 0.387f - 0.099f * 0.005f,
                 0.136f + 0.036f * 0.005f,
                 1e-6f},
        // Model 13 above D50 0.007 mm: (a + b D50) sigma^(c + d D50), the damping
        // (e + f D50) sigma^(g + h D50); row 3 and damping row 2 at D50 0.2, sigma 2.
        ValueRow{"Yasuda-Yamaguchi D50 0.2 sigma 2 row 3",
                 Model(13, [](auto& m) { m.D50 = 0.2f; }),
                 2.0f,
                 1e-3f,
                 static_cast<float>((0.387 - 0.099 * 0.2) * std::pow(2.0, 0.277 + 0.130 * 0.2)),
                 static_cast<float>((0.136 + 0.036 * 0.2) * std::pow(2.0, -0.375 - 0.173 * 0.2)),
                 1e-5f},
        // D50 0.007 is still fine soil (no exponents); 0.008 takes them.
        ValueRow{"Yasuda-Yamaguchi D50 0.007 sigma 5 row 3",
                 Model(13, [](auto& m) { m.D50 = 0.007f; }),
                 5.0f,
                 1e-3f,
                 0.387f - 0.099f * 0.007f,
                 0.136f + 0.036f * 0.007f,
                 1e-6f},
        ValueRow{
            "Yasuda-Yamaguchi D50 0.008 sigma 5 row 3",
            Model(13, [](auto& m) { m.D50 = 0.008f; }),
            5.0f,
            1e-3f,
            static_cast<float>((0.387 - 0.099 * 0.008) * std::pow(5.0, 0.277 + 0.130 * 0.008)),
            static_cast<float>((0.136 + 0.036 * 0.008) * std::pow(5.0, -0.375 - 0.173 * 0.008)),
            1e-5f},
        // The damping at 3e-4 and 3e-3 lies on the straight line in log strain between its
        // neighbours: log10(3) = 0.47712 of the way (D50 0.005, no exponents).
        ValueRow{"Yasuda-Yamaguchi damping at 3e-4 in log strain",
                 Model(13, [](auto& m) { m.D50 = 0.005f; }),
                 5.0f,
                 3e-4f,
                 0.670f - 0.068f * 0.005f,
                 static_cast<float>(0.035025 + (0.13618 - 0.035025) * std::log10(3.0)),
                 1e-6f},
        ValueRow{"Yasuda-Yamaguchi damping at 3e-3 in log strain",
                 Model(13, [](auto& m) { m.D50 = 0.005f; }),
                 5.0f,
                 3e-3f,
                 0.189f - 0.089f * 0.005f,
                 static_cast<float>(0.13618 + (0.234185 - 0.13618) * std::log10(3.0)),
                 1e-6f},
        // Model 14 held at 1: 0.705 x 20^0.185 = 1.23 at 5e-4, the rows after it ratios of 1.
        ValueRow{"PWRI clay sigma 20 at 5e-4 is 1",
                 Model(14, [](auto&) {}),
                 20.0f,
                 5e-4f,
                 1.0f,
                 0.073f,
                 1e-6f},
        ValueRow{"PWRI clay sigma 20 at 1e-3",
                 Model(14, [](auto&) {}),
                 20.0f,
                 1e-3f,
                 0.831f,
                 0.092f,
                 1e-6f},
        // Model 2 with GammaRef < 0: (FrictionAngle Type11Value1 + Cohesion) / GMAX
        // = (30 x 0.1 + 2) / 5000 = 0.001.
        ValueRow{"hyperbolic negative GammaRef through GMAX",
                 Model(2,
                       [](auto& m) {
                         // A negative GammaRef does not mean the same as in model 1, where
                         // -GammaRef / GMAX is the reference strain. That rule would give 1 / 5000
                         // = 0.0002 here, and G/G0 at 0.001 would be 1 / (1 + 5) = 0.167 instead
                         // of 0.5.
                         m.GammaRef = -1, m.FrictionAngle = 30, m.Type11Value1 = 0.1f,
                         m.Cohesion = 2, m.GMAX = 5000;
                       }),
                 0,
                 0.001f,
                 0.5f,
                 0.14477f,
                 1e-4f},
        // Model 3 with TfRO < 0: tf = -TfRO GMAX = 10, the curve of (10000, 10, 1, 1).
        ValueRow{
            "R-O negative TfRO through GMAX",
            Model(3,
                  [](auto& m) { m.GMAX = 10000, m.TfRO = -0.001f, m.AlphaRO = 1, m.BetaRO = 1; }),
            0,
            0.001f,
            0.682f,
            0.101f,
            1e-3f},
        // Model 3 without GMAX in the graph: G0 1, so TfRO 0.001 is the same curve again.
        ValueRow{"R-O blank GMAX draws with G0 1",
                 Model(3, [](auto& m) { m.TfRO = 0.001f, m.AlphaRO = 1, m.BetaRO = 1; }),
                 0,
                 0.001f,
                 0.682f,
                 0.101f,
                 1e-3f},
        // Model 14: sigma 1 gives the A column, rows 10 on are ratios to row 9.
        ValueRow{"PWRI clay sigma 1 at 1e-3",
                 Model(14, [](auto&) {}),
                 1.0f,
                 1e-3f,
                 0.705f * 0.831f,
                 0.092f,
                 1e-5f},
        ValueRow{"PWRI clay sigma 2 at 5e-4",
                 Model(14, [](auto&) {}),
                 2.0f,
                 5e-4f,
                 0.801f,
                 0.073f,
                 1e-3f},
        ValueRow{"PWRI clay sigma 2 at 1e-3",
                 Model(14, [](auto&) {}),
                 2.0f,
                 1e-3f,
                 0.666f,
                 0.092f,
                 1e-3f},
        // Model 16: HMaxEq in percent, 20 % x (1 - 0.356) = 12.88 %.
        ValueRow{"PWRI sand HMaxEq 20 at 1e-3",
                 Model(16, [](auto& m) { m.HMaxEq = 20; }),
                 1.0f,
                 1e-3f,
                 0.356f,
                 0.1288f,
                 1e-5f},
        ValueRow{"PWRI sand negative HMaxEq is 0.3 %",
                 Model(16, [](auto& m) { m.HMaxEq = -5; }),
                 1.0f,
                 1e-2f,
                 0.058f,
                 0.003f * 0.942f,
                 1e-6f},
        ValueRow{"type 15 last row", Model(15, [](auto&) {}), 0, 1e-2f, 0.085f, 0.264f, 1e-6f},
        ValueRow{"type 19 first row", Model(19, [](auto&) {}), 0, 1e-6f, 1.0f, 0.02f, 1e-6f},
        ValueRow{"type 20 at 5e-3", Model(20, [](auto&) {}), 0, 5e-3f, 0.06f, 0.29f, 1e-6f},
        ValueRow{"type 22 last row", Model(22, [](auto&) {}), 0, 1e-2f, 0.12f, 0.145f, 1e-6f}));

// A plasticity index with two marks of the class it selects: the number of table rows and the
// damping in the last of them.
struct PortClassRow {
  float plasticityIndex;
  std::size_t rows;
  float lastDamping;
};

class PortGuidelineClasses : public ::testing::TestWithParam<PortClassRow> {};

TEST_P(PortGuidelineClasses, RowsAndDampingColumn) {
  const PortClassRow& row = GetParam();
  MaterialModelInput m;
  m.type = 12;
  m.PlasticityIndex = row.plasticityIndex;
  // The empty strain list is enough, since model 12 takes its points from the rows of its own
  // table.
  const MaterialCurvePoints c = MaterialCurve(m, kTwoThirds, {});
  // Has to be an ASSERT: back() on an empty vector is undefined.
  ASSERT_EQ(c.points.size(), row.rows);
  EXPECT_FLOAT_EQ(c.points.back().damping, row.lastDamping);
}

// An index of 30 still belongs to the nine-row class and 30.5 to the ten-row one, so the upper
// bound of the middle class is inclusive. A shifted bound shows in both the row count and the last
// damping.
INSTANTIATE_TEST_SUITE_P(Table,
                         PortGuidelineClasses,
                         ::testing::Values(PortClassRow{9.4f, 8, 0.174f},
                                           PortClassRow{30, 9, 0.200f},
                                           PortClassRow{30.5f, 10, 0.175f}));

TEST(HyperbolicDamping, SeriesAgreesWithTheClosedFormAtTheSwitch) {
  // The closed form in long double at x = 0.001 against the series (with its x^4 / 2.5 term,
  // 4e-13 there, far below single precision): six digits.
  const long double x = 0.001L;
  // The closed form cancels twice for small x: x - log1p(x) leaves about 5e-7 out of 1e-3, and the
  // product before the - 1 is about 1.0003. In single precision few digits would survive, hence
  // the long double here and a series in the function. The result is close to 2x / (3 pi) =
  // 2.12e-4.
  const long double closed =
      (2 * (1 + x) / x / x * (x - std::log1p(x)) - 1) * 2 / 3.14159265358979L;
  // The tolerance scales with the value, about 2.1e-10 here; a fixed 1e-6 would accept an error in
  // the third digit.
  EXPECT_NEAR(HyperbolicDamping(0.001f), static_cast<double>(closed), 1e-6 * closed);
  // The closed form is 0 / 0 at x = 0, so zero needs an answer of its own; a negative x gives no
  // damping either.
  EXPECT_EQ(HyperbolicDamping(0), 0);
  EXPECT_EQ(HyperbolicDamping(-0.5f), 0);
}

// One rule for the graph and the solver: models 12 and 13 the mean effective stress of the
// confining pressure, 14 and 16 the pressure itself, the others none.
TEST(ModelStress, MeanStressForTwelveAndThirteenThePressureForFourteenAndSixteen) {
  // K0 1 and PressureUnit 10 make the two rules differ: the mean stress of 30 is 30 x (1 + 2) / 3
  // / 10 = 3, the plain pressure stays 30.
  auto with = [](std::int16_t type) {
    return Model(type, [](auto& m) { m.K0 = 1, m.PressureUnit = 10; });
  };
  EXPECT_FLOAT_EQ(ModelStress(with(12), 30), 3);
  EXPECT_FLOAT_EQ(ModelStress(with(13), 30), 3);
  EXPECT_FLOAT_EQ(ModelStress(with(14), 30), 30);
  EXPECT_FLOAT_EQ(ModelStress(with(16), 30), 30);
  EXPECT_FLOAT_EQ(ModelStress(with(3), 30), 0);
}

TEST(MeanEffectiveStress, DefaultsOfK0AndPressureUnit) {
  // A K0 of 0 counts as 0.5 and a PressureUnit of 0 as 1, so blank fields neither drop the lateral
  // stress nor divide by zero.
  EXPECT_FLOAT_EQ(MeanEffectiveStress(1, 0, 0), kTwoThirds);
  // With K0 1 the three stresses are equal and the mean is the pressure itself.
  EXPECT_FLOAT_EQ(MeanEffectiveStress(3, 1, 0), 3);
  // Spelling out K0 0.5 gives the same as leaving it blank; the pressure 10 is then brought to 1
  // by its unit.
  EXPECT_FLOAT_EQ(MeanEffectiveStress(10, 0.5f, 10), kTwoThirds);
}

TEST(ComputedStrainPoints, TwentyStrainsFrom1e6To0_1) {
  const std::vector<float> s = ComputedStrainPoints();
  // Stops before the indexing below could run past a shorter list. The count and the order also
  // matter to the stop rows, where the number of points kept follows from the position of the
  // failing strain.
  ASSERT_EQ(s.size(), 20u);
  EXPECT_FLOAT_EQ(s[0], 1e-6f);
  EXPECT_FLOAT_EQ(s[3], 5e-6f);
  EXPECT_FLOAT_EQ(s[16], 0.01f);
  EXPECT_FLOAT_EQ(s[18], 0.05f);
  EXPECT_FLOAT_EQ(s[19], 0.1f);
}

// An input that gives no curve or only the start of one, with the way it must end. The stress is
// passed on unchanged, as in ValueRow.
struct StopRow {
  const char* source;
  MaterialModelInput material;
  float stress;
  CurveOutcome outcome;
  std::size_t points;  // kept before the end
  // The input the curve names as the cause, which need not be the one the row sets: a negative
  // GammaRef without GMAX names GMAX.
  const char* parameter;
};

class CurveStops : public ::testing::TestWithParam<StopRow> {};

// Each ends (the test would hang or crash otherwise) with the points up to the last finite one.
TEST_P(CurveStops, EndWithoutFailing) {
  const StopRow& row = GetParam();
  // The outcome is part of the returned curve, so a bad input is reported there and the points
  // computed before it remain usable.
  const MaterialCurvePoints c = MaterialCurve(row.material, row.stress, ComputedStrainPoints());
  EXPECT_EQ(c.outcome, row.outcome) << row.source;
  EXPECT_EQ(c.points.size(), row.points) << row.source;
  EXPECT_EQ(c.parameter, row.parameter) << row.source;
  for (const CurvePoint& p : c.points) {
    // The point that failed must not be among those kept: a NaN or infinity has to be found before
    // it is appended, in the damping as well as in the ratio.
    EXPECT_TRUE(std::isfinite(p.gRatio) && std::isfinite(p.damping)) << row.source;
  }
}

// Three endings are told apart. kNoCurve means the main parameter is 0 or the type is unknown,
// kNeedsGmax that a negative parameter has to be converted with a GMAX that is 0, and kEndedEarly
// that the arithmetic broke down on the way, possibly at the first point. For R-O with BetaRO -2
// and the other values 1, the strain is tau (1 + 1 / tau) = tau + 1. Halving tau brings it towards
// 1 but never down to a target of 0.1 or less, so the search needs a limit of its own.
INSTANTIATE_TEST_SUITE_P(
    Table,
    CurveStops,
    ::testing::Values(
        StopRow{"HD negative GammaRef without GMAX",
                Model(1, [](auto& m) { m.GammaRef = -2; }),
                0,
                CurveOutcome::kNeedsGmax,
                0,
                "GMAX"},
        StopRow{"HD GammaRef 0", Model(1, [](auto&) {}), 0, CurveOutcome::kNoCurve, 0, "GammaRef"},
        StopRow{"hyperbolic negative GammaRef with GMAX 0",
                Model(2, [](auto& m) { m.GammaRef = -1; }),
                0,
                CurveOutcome::kNeedsGmax,
                0,
                "GMAX"},
        // r = -1e-4 makes 1 + x zero at the strain 1e-4 (the ninth strain).
        StopRow{"hyperbolic 1 + x = 0",
                Model(2, [](auto& m) { m.GammaRef = -1, m.GMAX = -1, m.Cohesion = 1e-4f; }),
                0,
                CurveOutcome::kEndedEarly,
                8,
                "GMAX"},
        StopRow{"R-O negative TfRO without GMAX",
                Model(3, [](auto& m) { m.TfRO = -0.001f; }),
                0,
                CurveOutcome::kNeedsGmax,
                0,
                "GMAX"},
        StopRow{"R-O TfRO 0", Model(3, [](auto&) {}), 0, CurveOutcome::kNoCurve, 0, "TfRO"},
        StopRow{"R-O BetaRO -2: the halving never brings the strain below the target",
                Model(3, [](auto& m) { m.TfRO = 1, m.AlphaRO = 1, m.BetaRO = -2; }),
                0,
                CurveOutcome::kEndedEarly,
                0,
                "BetaRO"},
        StopRow{"R-O BetaRO -3",
                Model(3, [](auto& m) { m.TfRO = 1, m.AlphaRO = 1, m.BetaRO = -3; }),
                0,
                CurveOutcome::kEndedEarly,
                0,
                "BetaRO"},
        StopRow{
            "R-O negative GMAX: a fractional power of a negative stress",
            Model(3, [](auto& m) { m.GMAX = -100, m.TfRO = 1, m.AlphaRO = 1, m.BetaRO = 0.5f; }),
            0,
            CurveOutcome::kEndedEarly,
            0,
            "GMAX"},
        StopRow{"port guideline negative stress",
                Model(12, [](auto& m) { m.K0 = -1; }),
                -1.0f,
                CurveOutcome::kEndedEarly,
                1,
                "K0"},
        StopRow{"Yasuda-Yamaguchi stress 0 with negative damping exponents",
                Model(13, [](auto& m) { m.D50 = 0.1f; }),
                0.0f,
                CurveOutcome::kEndedEarly,
                0,
                "有効拘束圧"},
        StopRow{"Yasuda-Yamaguchi G[5] = 1: a division by zero in the last damping",
                Model(13, [](auto& m) { m.D50 = -100; }),
                1.0f,
                CurveOutcome::kEndedEarly,
                5,
                "D50"},
        StopRow{"PWRI clay negative stress",
                Model(14, [](auto&) {}),
                -2.0f,
                CurveOutcome::kEndedEarly,
                1,
                "有効拘束圧"},
        StopRow{"PWRI sand negative stress",
                Model(16, [](auto&) {}),
                -2.0f,
                CurveOutcome::kEndedEarly,
                1,
                "有効拘束圧"},
        StopRow{"unknown type", Model(7, [](auto&) {}), 0, CurveOutcome::kNoCurve, 0, "MTYP"}));

// The percent of the case's tables becomes a fraction at one place, for every type that holds it.
TEST(MaterialCurve, ElasticTableAndStandardTypesInFractions) {
  // Materials and table rows are both numbered from 1, and NTAB says how many rows of a material
  // count.
  MaterialTable t;
  t.MTYP[1] = MatElastic;
  t.DMP[1] = 2;
  t.MTYP[2] = MatTable;
  t.NTAB[2] = 2;
  t.StrainTable[2][1] = 1e-6f;
  t.StrainTable[2][2] = 1e-2f;
  t.GRatioTable[2][1] = 1;
  t.GRatioTable[2][2] = 0.2f;
  t.DampingTable[2][1] = 1;
  t.DampingTable[2][2] = 20;
  t.MTYP[3] = MatStdSand;
  // An elastic material has no dependence on strain and gives a single point, even with no strains
  // asked for.
  const auto elastic = MaterialCurve(ModelInputOf(t, 1), 0, {});
  ASSERT_EQ(elastic.points.size(), 1u);
  EXPECT_FLOAT_EQ(elastic.points[0].damping, 0.02f);
  const auto table = MaterialCurve(ModelInputOf(t, 2), 0, {});
  ASSERT_EQ(table.points.size(), 2u);
  // The table holds 20 percent damping and a ratio of 0.2. Only the damping is divided by 100, so
  // both come out as 0.2; scaling the ratio too would give 0.002.
  EXPECT_FLOAT_EQ(table.points[1].damping, 0.2f);
  EXPECT_FLOAT_EQ(table.points[1].gRatio, 0.2f);
  const auto sand = MaterialCurve(ModelInputOf(t, 3), 0, {});
  // The standard sand curve comes from built-in points, as nothing but MTYP is set for material 3.
  ASSERT_EQ(sand.points.size(), 41u);
  EXPECT_FLOAT_EQ(sand.points.back().damping, 0.21f);
  EXPECT_FLOAT_EQ(sand.points.back().gRatio, 0.01f);
}

// Every parameter a curve reads reaches it, from the case's table and from a deck's material
// alike, each from its own member (distinct values show a dropped or a crossed field).
TEST(ModelInputOf, CopiesEveryModelParameterFromTheCaseAndTheDeck) {
  MaterialTable t;
  DeckMaterial d;
  float value = 0;
  // Each call takes the next whole number and writes it to both sources, so the order of the calls
  // below fixes which value belongs to which field: GMAX 1, GammaRef 2, up to D50 14.
  auto set = [&](Numbered<float, kMaxMaterials>& stored, float& deck) {
    value += 1;
    // Slot 2 and not 1, so that a copy which ignores the material index shows up.
    stored[2] = value;
    deck = value;
  };
  set(t.GMAX, d.GMAX);
  set(t.GammaRef, d.GammaRef);
  set(t.HMaxEq, d.HMaxEq);
  set(t.HMinEq, d.HMinEq);
  set(t.Cohesion, d.Cohesion);
  set(t.FrictionAngle, d.FrictionAngle);
  set(t.Type11Value1, d.Type11Value1);
  set(t.TfRO, d.TfRO);
  set(t.AlphaRO, d.AlphaRO);
  set(t.BetaRO, d.BetaRO);
  set(t.PlasticityIndex, d.PlasticityIndex);
  set(t.K0, d.K0);
  set(t.PressureUnit, d.PressureUnit);
  set(t.D50, d.D50);
  // The same expectations serve both overloads, so the graph and the solver cannot drift apart in
  // what they read.
  for (const MaterialModelInput& in : {ModelInputOf(t, 2), ModelInputOf(d)}) {
    // Has to list the fields in the order of the set calls above. A new parameter needs a call
    // there, an entry here and a higher count in the loop below.
    const float got[] = {in.GMAX,
                         in.GammaRef,
                         in.HMaxEq,
                         in.HMinEq,
                         in.Cohesion,
                         in.FrictionAngle,
                         in.Type11Value1,
                         in.TfRO,
                         in.AlphaRO,
                         in.BetaRO,
                         in.PlasticityIndex,
                         in.K0,
                         in.PressureUnit,
                         in.D50};
    // Whole numbers this small are exact in a float, so plain equality holds. The field number
    // printed counts from 0: a failure at field 7 is TfRO, whose value is 8.
    for (int k = 0; k < 14; ++k) EXPECT_EQ(got[k], static_cast<float>(k + 1)) << "field " << k;
  }
}

}  // namespace
}  // namespace grova
