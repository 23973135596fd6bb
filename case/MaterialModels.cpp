/*
 * Computes curves of stiffness ratio and damping against strain for each material type.
 * ModelInputOf first copies a material, from the case's table or from a deck, into one common
 * input; ModelStress turns a confining pressure into the stress the pressure-dependent models
 * expect; MaterialCurve then picks the model by type. The formula models evaluate the strains the
 * caller supplies, while the table-based ones bring their own. A model that cannot go on returns
 * the points gathered so far, with an outcome and the parameter to blame. TablePointsProblem
 * checks entered points separately; MaterialCurve does not call it.
 */
#include "case/MaterialModels.h"

#include <algorithm>
#include <cmath>

#include "case/NumberText.h"
#include "case/SolverDeckReader.h"
#include "case/StandardCurves.h"

namespace grova {

// Rows rise in strain, and PortGuideline uses the first 8, 9 or 10 of them, so a row may not be
// inserted without adjusting those counts. The two triples hold the factor and the stress exponent
// for the three plasticity classes; the last two values are damping fractions.
const PortGuidelineRow kPortGuidelineTable[10] = {
    {1e-6f, {1.0f, 1.0f, 1.0f}, {0, 0, 0}, 0.026f, 0.025f},
    {1e-5f, {0.93f, 0.96f, 0.97f}, {0.01f, 0, 0}, 0.030f, 0.030f},
    {5e-5f, {0.83f, 0.91f, 0.93f}, {0.03f, 0.01f, 0}, 0.033f, 0.034f},
    {1e-4f, {0.75f, 0.84f, 0.89f}, {0.05f, 0.02f, 0}, 0.037f, 0.038f},
    {2.5e-4f, {0.56f, 0.74f, 0.82f}, {0.10f, 0.05f, 0}, 0.055f, 0.050f},
    {5e-4f, {0.43f, 0.59f, 0.70f}, {0.16f, 0.09f, 0}, 0.080f, 0.066f},
    {1e-3f, {0.30f, 0.45f, 0.58f}, {0.22f, 0.16f, 0}, 0.120f, 0.086f},
    {2.5e-3f, {0.15f, 0.26f, 0.42f}, {0.30f, 0.22f, 0}, 0.174f, 0.118f},
    {5e-3f, {0.15f, 0.12f, 0.28f}, {0.30f, 0.26f, 0}, 0.200f, 0.144f},
    {1e-2f, {0.15f, 0.12f, 0.18f}, {0.30f, 0.26f, 0}, 0.220f, 0.175f},
};

// After the strain come a, b, c and d of G/G0 = (a + b D50) sigma^(c + d D50).
const YasudaStiffnessRow kYasudaStiffnessTable[6] = {
    {1e-4f, 0.827f, -0.044f, 0.056f, 0.026f},
    {3e-4f, 0.670f, -0.068f, 0.184f, 0.086f},
    {1e-3f, 0.387f, -0.099f, 0.277f, 0.130f},
    {3e-3f, 0.189f, -0.089f, 0.315f, 0.147f},
    {1e-2f, 0.061f, -0.054f, 0.365f, 0.167f},
    {3e-2f, 0.041f, -0.019f, 0.403f, 0.183f},
};

// These strains have to equal those of stiffness rows 0, 2 and 4. YasudaYamaguchi pairs the two
// tables by index and never compares the strains.
const YasudaDampingRow kYasudaDampingTable[3] = {
    {1e-4f, 0.035f, 0.005f, -0.559f, -0.258f},
    {1e-3f, 0.136f, 0.036f, -0.375f, -0.173f},
    {1e-2f, 0.234f, 0.037f, 0, 0},
};

// The second column changes meaning at the tenth row. Up to 5e-4 it is the factor of a power of
// the stress; from 1e-3 on it is a ratio to the ninth row's result, which is why it jumps from
// 0.705 up to 0.831.
const PwriRow kPwriClayTable[16] = {
    {1e-6f, 1.0f, 0, 2.0f},
    {2e-6f, 0.991f, 0.00258f, 2.3f},
    {5e-6f, 0.965f, 0.016f, 2.8f},
    {1e-5f, 0.938f, 0.0275f, 3.2f},
    {2e-5f, 0.908f, 0.0443f, 3.6f},
    {5e-5f, 0.863f, 0.0727f, 4.4f},
    {1e-4f, 0.820f, 0.101f, 5.1f},
    {2e-4f, 0.780f, 0.129f, 5.7f},
    {5e-4f, 0.705f, 0.185f, 7.3f},
    {1e-3f, 0.831f, 0, 9.2f},
    {2e-3f, 0.655f, 0, 11.0f},
    {5e-3f, 0.431f, 0, 14.0f},
    {1e-2f, 0.282f, 0, 16.1f},
    {2e-2f, 0.170f, 0, 17.6f},
    {5e-2f, 0.060f, 0, 19.2f},
    {0.1f, 0.030f, 0, 20.0f},
};

// The damping column stays 0 because PwriSand derives the damping from HMaxEq and does not read
// it.
const PwriRow kPwriSandTable[16] = {
    {1e-6f, 1.0f, 0, 0},
    {2e-6f, 0.989f, 0.018f, 0},
    {5e-6f, 0.978f, 0.028f, 0},
    {1e-5f, 0.959f, 0.040f, 0},
    {2e-5f, 0.928f, 0.058f, 0},
    {3e-5f, 0.905f, 0.064f, 0},
    {5e-5f, 0.867f, 0.080f, 0},
    {1e-4f, 0.789f, 0.116f, 0},
    {2e-4f, 0.689f, 0.156f, 0},
    {3e-4f, 0.606f, 0.190f, 0},
    {5e-4f, 0.500f, 0.260f, 0},
    {1e-3f, 0.356f, 0.350f, 0},
    {2e-3f, 0.228f, 0.422f, 0},
    {3e-3f, 0.170f, 0.448f, 0},
    {5e-3f, 0.108f, 0.476f, 0},
    {1e-2f, 0.058f, 0.480f, 0},
};

const TabulatedRow kType15Table[19] = {
    {1e-6f, 1.0f, 0.7f},    {2e-6f, 0.99f, 0.9f},     {5e-6f, 0.97f, 1.3f},
    {1e-5f, 0.95f, 1.6f},   {2e-5f, 0.928f, 1.9f},    {3e-5f, 0.908f, 2.3f},
    {5e-5f, 0.88f, 2.8f},   {1e-4f, 0.834f, 3.7f},    {2e-4f, 0.769f, 5.0f},
    {3e-4f, 0.715f, 6.3f},  {5e-4f, 0.627f, 8.4f},    {7e-4f, 0.563f, 9.9f},
    {1e-3f, 0.491f, 11.9f}, {1.5e-3f, 0.415f, 14.2f}, {2e-3f, 0.362f, 15.8f},
    {3e-3f, 0.288f, 18.3f}, {5e-3f, 0.200f, 21.7f},   {7e-3f, 0.145f, 23.3f},
    {1e-2f, 0.085f, 26.4f},
};

// Column 0 is the strain; after it come pairs of stiffness ratio and damping percent, one pair for
// each of the types 19 to 22. TypeTables computes the pair's position from the type number.
const float kType19To22Table[10][9] = {
    {1e-6f, 1.0f, 2.0f, 1.0f, 0.5f, 1.0f, 3.0f, 1.0f, 2.0f},
    {1e-5f, 0.99f, 2.4f, 0.99f, 0.7f, 0.98f, 3.2f, 0.98f, 2.0f},
    {5e-5f, 0.90f, 4.5f, 0.89f, 3.6f, 0.90f, 4.1f, 0.85f, 2.0f},
    {1e-4f, 0.82f, 5.8f, 0.80f, 6.4f, 0.80f, 5.1f, 0.77f, 2.3f},
    {2.5e-4f, 0.64f, 7.7f, 0.66f, 11.4f, 0.59f, 6.9f, 0.65f, 2.5f},
    {5e-4f, 0.48f, 9.3f, 0.50f, 17.4f, 0.40f, 9.0f, 0.55f, 4.0f},
    {1e-3f, 0.32f, 11.1f, 0.32f, 23.5f, 0.27f, 11.5f, 0.46f, 7.1f},
    {2.5e-3f, 0.15f, 12.6f, 0.12f, 28.4f, 0.16f, 15.1f, 0.32f, 12.0f},
    {5e-3f, 0.08f, 12.4f, 0.06f, 29.0f, 0.10f, 17.2f, 0.20f, 15.1f},
    {1e-2f, 0.06f, 12.2f, 0.05f, 28.2f, 0.07f, 18.0f, 0.12f, 14.5f},
};

namespace {

constexpr double kPi = 3.14159265358979;
// The Ramberg-Osgood bracket halves the trial stress at most this often: a single-precision
// stress has reached 0 long before, so a backbone that never falls below the target strain
// (BetaRO <= -2) ends the curve instead of halving for ever.
constexpr int kMaxHalvings = 200;

// A power as the models take it: in double precision, the result a single.
float Power(float base, float exponent) {
  return static_cast<float>(std::pow(static_cast<double>(base), static_cast<double>(exponent)));
}

// Add relies on this to keep infinities and NaN out of the curves, so the formulas can divide and
// take powers without testing each operand.
bool Finite(const CurvePoint& p) {
  return std::isfinite(p.strain) && std::isfinite(p.gRatio) && std::isfinite(p.damping);
}

// Appends a point; a point that is not finite ends the curve at the last finite one.
bool Add(MaterialCurvePoints& curve, const CurvePoint& p, const char* parameter) {
  if (!Finite(p)) {
    curve.outcome = CurveOutcome::kEndedEarly;
    curve.parameter = parameter;
    return false;
  }
  curve.points.push_back(p);
  return true;
}

// The result has no points, so callers have to look at the outcome before they use the first or
// last point.
MaterialCurvePoints Stop(CurveOutcome outcome, const char* parameter) {
  MaterialCurvePoints curve;
  curve.outcome = outcome;
  curve.parameter = parameter;
  return curve;
}

// The field a non-finite pressure power is owed to.
const char* PressureParameter(const MaterialModelInput& m) {
  // MeanEffectiveStress multiplies by 2 K0 + 1, which turns negative below -0.5, and a negative
  // stress raised to a fractional power is not a number. A negative PressureUnit flips the sign in
  // the same way. K0 is tested first, so it is the one named when both are negative.
  if (m.K0 < -0.5f) return "K0";
  if (m.PressureUnit < 0) return "PressureUnit";
  return "有効拘束圧";
}

MaterialCurvePoints HdModel(const MaterialModelInput& m, const std::vector<float>& strains) {
  float r = m.GammaRef;
  // A negative GammaRef holds a stress with its sign reversed, and dividing by GMAX makes it a
  // strain: -50 with a GMAX of 50000 gives 0.001. The negated test also refuses a GMAX that is
  // NaN.
  if (m.GammaRef < 0) {
    if (!(m.GMAX > 0)) return Stop(CurveOutcome::kNeedsGmax, "GMAX");
    r = -m.GammaRef / m.GMAX;
  }
  // A reference strain of 0 would divide by zero at every point, so no curve is started.
  if (r == 0) return Stop(CurveOutcome::kNoCurve, "GammaRef");
  MaterialCurvePoints curve;
  for (float s : strains) {
    // At s = r the ratio is 1 / (1 + 1) = 0.5. Damping grows with the stiffness lost, and HMinEq
    // is its floor.
    const float g = 1.0f / (s / r + 1.0f);
    float h = m.HMaxEq * (1.0f - g);
    if (m.HMinEq > h) h = m.HMinEq;
    if (!Add(curve, {s, g, h}, "GammaRef")) break;
  }
  return curve;
}

MaterialCurvePoints Hyperbolic(const MaterialModelInput& m, const std::vector<float>& strains) {
  float r = m.GammaRef;
  if (m.GammaRef < 0) {
    if (m.GMAX == 0) return Stop(CurveOutcome::kNeedsGmax, "GMAX");
    r = (m.FrictionAngle * m.Type11Value1 + m.Cohesion) / m.GMAX;
  }
  if (r == 0) return Stop(CurveOutcome::kNoCurve, "GammaRef");
  MaterialCurvePoints curve;
  for (float s : strains) {
    const float x = s / r;
    const float g = 1.0f / (1.0f + x);
    // The damping follows from x alone, so at s = r it is about 0.145 whatever the soil, unless
    // HMinEq is higher.
    float h = HyperbolicDamping(x);
    if (m.HMinEq > h) h = m.HMinEq;
    // When GammaRef is negative r was derived with GMAX, so a point that fails is put down to GMAX
    // rather than to GammaRef.
    if (!Add(curve, {s, g, h}, m.GammaRef < 0 ? "GMAX" : "GammaRef")) break;
  }
  return curve;
}

MaterialCurvePoints RambergOsgood(const MaterialModelInput& m, const std::vector<float>& strains) {
  const float n = m.BetaRO + 1.0f;
  const float alpha = m.AlphaRO;
  float tf = m.TfRO;
  // A negative TfRO gives the strength as a multiple of GMAX: -0.001 with a GMAX of 50000 gives
  // 50. That form needs a positive GMAX, while a positive TfRO also works without one.
  if (m.TfRO < 0) {
    if (!(m.GMAX > 0)) return Stop(CurveOutcome::kNeedsGmax, "GMAX");
    tf = -m.TfRO * m.GMAX;
  }
  // With a GMAX of 0 the stiffness is taken as 1. This avoids a division by zero, and TfRO is then
  // compared with a stress scaled by that 1.
  const float g0 = m.GMAX == 0 ? 1.0f : m.GMAX;
  if (tf == 0) return Stop(CurveOutcome::kNoCurve, "TfRO");
  // A negative GMAX makes the starting stress negative, and a negative base with a fractional
  // exponent has no real power; GMAX is then the field to name.
  const char* parameter = g0 < 0 ? "GMAX" : "BetaRO";
  // The curve gives strain as a function of stress, but the caller asks by strain, so each point
  // has to be solved for its stress numerically.
  auto strainOf = [&](float tau) { return tau / g0 * (1.0f + alpha * Power(tau / tf, n)); };
  MaterialCurvePoints curve;
  for (float s : strains) {
    // Bracket from G0 s downwards by halving.
    float t = g0 * s;
    float tau = t / 2;
    float gamma = strainOf(tau);
    int halvings = 1;
    // Leaves tau at a stress whose strain is below s, the starting point for the iteration. A NaN
    // also ends this loop, since the comparison is then false; it runs through the steps below and
    // is stopped by Add.
    while (gamma >= s && halvings < kMaxHalvings) {
      t = tau;
      tau = t / 2;
      gamma = strainOf(tau);
      ++halvings;
    }
    if (gamma >= s) {
      curve.outcome = CurveOutcome::kEndedEarly;
      curve.parameter = "BetaRO";
      break;
    }
    // Newton's steps on gamma(tau) = s; the factor alpha n (not alpha (n + 1)) as drawn.
    for (int step = 0; step < 30; ++step) {
      if (static_cast<float>(std::fabs(gamma - s) / s) <= 1e-7f) break;
      tau = tau + (s - gamma) * g0 / (1.0f + alpha * n * Power(tau / tf, n));
      gamma = strainOf(tau);
    }
    const float g = tau / s / g0;
    // With BetaRO = 1, n is 2 and the factor is 0.637 x 2 / 4 = 0.318, so a ratio of 0.5 gives a
    // damping of 0.159.
    float h = static_cast<float>(2 / kPi) * n / (n + 2.0f) * (1.0f - g);
    if (m.HMinEq > h) h = m.HMinEq;
    if (!Add(curve, {s, g, h}, parameter)) break;
  }
  return curve;
}

MaterialCurvePoints PortGuideline(const MaterialModelInput& m, float sigma) {
  // Three classes: up to 9.4, above 9.4 up to 30, and above 30. An index of exactly 30 stays in
  // the middle class, whose curve ends at a strain of 5e-3; the lowest ends at 2.5e-3 and the
  // highest at 1e-2.
  const float pi = m.PlasticityIndex;
  int c = 1;
  int last = 9;
  bool secondDamping = false;
  if (pi <= 9.4f) {
    c = 0;
    last = 8;
  } else if (pi > 30) {
    c = 2;
    last = 10;
    secondDamping = true;
  }
  MaterialCurvePoints curve;
  for (int k = 0; k < last; ++k) {
    const PortGuidelineRow& row = kPortGuidelineTable[k];
    const float g = row.a[c] * Power(sigma, row.b[c]);
    if (!Add(curve, {row.strain, g, secondDamping ? row.d2 : row.d1}, PressureParameter(m))) {
      break;
    }
  }
  return curve;
}

MaterialCurvePoints YasudaYamaguchi(const MaterialModelInput& m, float sigma) {
  const float d = m.D50;
  // Fine soils (D50 at most 0.007 mm) take no pressure dependence.
  const bool exponents = d > 0.007f;
  float g[6], h[6], l[6];
  // All six ratios are computed before any point is added, because the last damping needs both
  // g[4] and g[5]. The cap at 1 keeps a high stress from raising a ratio above the initial
  // stiffness.
  for (int i = 0; i < 6; ++i) {
    const YasudaStiffnessRow& r = kYasudaStiffnessTable[i];
    const float exponent = exponents ? r.c + r.d * d : 0.0f;
    g[i] = (r.a + r.b * d) * Power(sigma, exponent);
    if (g[i] > 1) g[i] = 1;
    l[i] = Log10(r.strain);
  }
  // The three damping rows fill indices 0, 2 and 4; the gaps are closed below. For D50 above 0.007
  // the exponent of the first row is negative, so a stress of 0 gives an infinite damping and the
  // curve ends before its first point.
  for (int j = 0; j < 3; ++j) {
    const YasudaDampingRow& r = kYasudaDampingTable[j];
    const float exponent = exponents ? r.g + r.h * d : 0.0f;
    h[2 * j] = (r.e + r.f * d) * Power(sigma, exponent);
  }
  // The gaps are filled linearly in the logarithm of the strain. From 1e-4 to 1e-3, the strain
  // 3e-4 lies 0.477 of the way, so h[1] = h[0] + 0.477 (h[2] - h[0]).
  h[1] = h[0] + (h[2] - h[0]) * (l[1] - l[0]) / (l[2] - l[0]);
  h[3] = h[2] + (h[4] - h[2]) * (l[3] - l[2]) / (l[4] - l[2]);
  // No damping row exists at 3e-2, so the value at 1e-2 is scaled by the stiffness lost. With D50
  // = 0.1 and a stress of 1, g[4] = 0.0556, g[5] = 0.0391 and h[4] = 0.2377, which gives about
  // 0.242.
  h[5] = h[4] / (1 - g[4]) * (1 - g[5]);
  MaterialCurvePoints curve;
  for (int i = 0; i < 6; ++i) {
    // G[5] = 1 divides by zero in the last damping.
    const char* parameter = i == 5 && g[4] == 1 ? "D50" : PressureParameter(m);
    if (!Add(curve, {kYasudaStiffnessTable[i].strain, g[i], h[i]}, parameter)) break;
  }
  return curve;
}

MaterialCurvePoints PwriAlluvialClay(const MaterialModelInput& m, float sigma) {
  MaterialCurvePoints curve;
  float g9 = 0;
  for (int k = 0; k < 16; ++k) {
    const PwriRow& row = kPwriClayTable[k];
    // The first row keeps a ratio of 1 at any stress.
    float g = 1.0f;
    if (k >= 1 && k <= 8) {
      g = row.a * Power(sigma, row.b);
      if (g > 1) g = 1;
    } else if (k >= 9) {
      g = g9 * row.a;  // rows 10 to 16 are ratios to row 9
    }
    // Stored after the cap and before the tenth row needs it. At a stress of 1 it is 0.705, so the
    // tenth row gives 0.705 x 0.831 = 0.586. The stress thus reaches the later rows through this
    // value.
    if (k == 8) g9 = g;
    if (!Add(curve, {row.strain, g, PercentToFraction(row.dampingPercent)}, PressureParameter(m))) {
      break;
    }
  }
  return curve;
}

MaterialCurvePoints PwriSand(const MaterialModelInput& m, float sigma) {
  // HMaxEq in percent; a negative one is drawn as 0.3 %.
  const float hmax = m.HMaxEq < 0 ? 0.3f : m.HMaxEq;
  MaterialCurvePoints curve;
  for (const PwriRow& row : kPwriSandTable) {
    float g = row.a * Power(sigma, row.b);
    // At a stress of 10 the second row gives 0.989 x 10^0.018 = 1.031, which is cut to 1. Without
    // the cut its damping would be negative.
    if (g > 1) g = 1;
    const float percent = (1 - g) * hmax;
    if (!Add(curve, {row.strain, g, PercentToFraction(percent)}, PressureParameter(m))) break;
  }
  return curve;
}

// The count is not checked against the array, so the caller must pass its exact number of rows.
MaterialCurvePoints Tabulated(const TabulatedRow* rows, int count) {
  MaterialCurvePoints curve;
  for (int k = 0; k < count; ++k) {
    curve.points.push_back(
        {rows[k].strain, rows[k].gRatio, PercentToFraction(rows[k].dampingPercent)});
  }
  return curve;
}

MaterialCurvePoints TypeTables(std::int16_t type) {
  // Type 19 reads columns 1 and 2, type 22 columns 7 and 8. Any other type would read the wrong
  // column or leave the row, so MaterialCurve calls this for 19 to 22 alone.
  const int gColumn = 2 * type - 37;  // 0-based: columns 2t - 36 and 2t - 35 of the table
  MaterialCurvePoints curve;
  for (const auto& row : kType19To22Table) {
    curve.points.push_back({row[0], row[gColumn], PercentToFraction(row[gColumn + 1])});
  }
  return curve;
}

MaterialCurvePoints StandardCurves(std::int16_t type) {
  MaterialCurvePoints curve;
  const int gColumn = StandardGRatioColumn(type);
  const int hColumn = StandardDampingColumn(type);
  // The standard table is addressed from row 1 and column 1, unlike the arrays above, and column 1
  // is the strain.
  for (int row = 1; row <= kStandardCurveRows; ++row) {
    curve.points.push_back({StandardCurveTable(row, 1),
                            StandardCurveTable(row, gColumn),
                            PercentToFraction(StandardCurveTable(row, hColumn))});
  }
  return curve;
}

MaterialCurvePoints TablePoints(const MaterialModelInput& m) {
  MaterialCurvePoints curve;
  // The shortest list sets the number of points, so lists of unequal length are never read past
  // their end.
  const std::size_t n = std::min({m.strain.size(), m.gRatio.size(), m.dampingPercent.size()});
  for (std::size_t p = 0; p < n; ++p) {
    curve.points.push_back({m.strain[p], m.gRatio[p], PercentToFraction(m.dampingPercent[p])});
  }
  if (curve.points.empty()) return Stop(CurveOutcome::kNoCurve, "NTAB");
  return curve;
}

// The parameters the curves read, each with its place in the case's table and in a deck's
// material: the one list both ModelInputOf overloads copy. The macro names each member once,
// so no row can pair two different fields.
struct ModelField {
  float MaterialModelInput::*input;
  Numbered<float, kMaxMaterials> MaterialTable::*stored;
  float DeckMaterial::*deck;
};
#define GROVA_MODEL_FIELD(name)                                          \
  ModelField {                                                           \
    &MaterialModelInput::name, &MaterialTable::name, &DeckMaterial::name \
  }
// A parameter that a model starts to read needs a row here, or both overloads leave it at its
// default. The type, the elastic damping and the table points are copied outside this list.
constexpr ModelField kModelFields[] = {
    GROVA_MODEL_FIELD(GMAX),
    GROVA_MODEL_FIELD(GammaRef),
    GROVA_MODEL_FIELD(HMaxEq),
    GROVA_MODEL_FIELD(HMinEq),
    GROVA_MODEL_FIELD(Cohesion),
    GROVA_MODEL_FIELD(FrictionAngle),
    GROVA_MODEL_FIELD(Type11Value1),
    GROVA_MODEL_FIELD(TfRO),
    GROVA_MODEL_FIELD(AlphaRO),
    GROVA_MODEL_FIELD(BetaRO),
    GROVA_MODEL_FIELD(PlasticityIndex),
    GROVA_MODEL_FIELD(K0),
    GROVA_MODEL_FIELD(PressureUnit),
    GROVA_MODEL_FIELD(D50),
};
#undef GROVA_MODEL_FIELD

}  // namespace

MaterialModelInput ModelInputOf(const MaterialTable& t, int m) {
  MaterialModelInput in;
  // Material numbers start at 1. One outside the table yields a default input instead of reading
  // beyond the arrays.
  if (m < 1 || m > kMaxMaterials) return in;
  in.type = t.MTYP[m];
  in.elasticDampingPercent = t.DMP[m];
  const int n = std::clamp<int>(t.NTAB[m], 0, kMaxTablePoints);
  // Points are numbered from 1 in the case but from 0 in the input, so point 1 becomes strain[0].
  // The clamp guards against a stored count that is negative or beyond the array.
  for (int p = 1; p <= n; ++p) {
    in.strain.push_back(t.StrainTable[m][p]);
    in.gRatio.push_back(t.GRatioTable[m][p]);
    in.dampingPercent.push_back(t.DampingTable[m][p]);
  }
  for (const ModelField& f : kModelFields) in.*f.input = (t.*f.stored)[m];
  return in;
}

MaterialModelInput ModelInputOf(const DeckMaterial& d) {
  MaterialModelInput in;
  in.type = d.MTYP;
  in.elasticDampingPercent = d.DMP;
  // A negative NTAB counts as 0, and a count above the values present is cut down: NTAB = 12 with
  // 10 damping values gives 10 points.
  const std::size_t n = std::min<std::size_t>(
      static_cast<std::size_t>(std::max<int>(0, d.NTAB)),
      std::min({d.StrainTable.size(), d.GRatioTable.size(), d.DampingTable.size()}));
  in.strain.assign(d.StrainTable.begin(), d.StrainTable.begin() + static_cast<std::ptrdiff_t>(n));
  in.gRatio.assign(d.GRatioTable.begin(), d.GRatioTable.begin() + static_cast<std::ptrdiff_t>(n));
  in.dampingPercent.assign(d.DampingTable.begin(),
                           d.DampingTable.begin() + static_cast<std::ptrdiff_t>(n));
  for (const ModelField& f : kModelFields) in.*f.input = d.*f.deck;
  return in;
}

std::optional<TablePointProblem> TablePointsProblem(std::span<const float> strain,
                                                    std::span<const float> gRatio,
                                                    std::span<const float> dampingFraction) {
  const std::size_t n = std::min({strain.size(), gRatio.size(), dampingFraction.size()});
  auto problem = [](std::size_t j, const char* message) {
    return TablePointProblem{static_cast<int>(j + 1), message};
  };
  // Reports the first problem found, point by point. The range tests are written as negations so
  // that NaN fails them too. Strains must rise strictly, while equal neighbours are allowed for
  // the ratio and the damping: two strains of 1e-4 are refused at the second point, two ratios of
  // 0.9 are not.
  for (std::size_t j = 0; j < n; ++j) {
    const float g = strain[j];
    const float ratio = gRatio[j];
    const float h = dampingFraction[j];
    if (!(g > 0 && g < 1)) return problem(j, "表入力のひずみ値が正しくありません");
    if (j >= 1 && !(g > strain[j - 1])) return problem(j, "表中のひずみは昇順に入力して下さい");
    if (!(ratio > 0 && ratio <= 1)) return problem(j, "表入力のG/Goの値が正しくありません");
    if (j >= 1 && ratio > gRatio[j - 1]) return problem(j, "表中のG/Goは降順に入力して下さい");
    if (!(h > 0 && h < 1)) return problem(j, "表入力の減衰定数の値が正しくありません");
    if (j >= 1 && h < dampingFraction[j - 1]) {
      return problem(j, "表中の減衰定数は昇順に入力して下さい");
    }
  }
  return std::nullopt;
}

std::optional<TablePointProblem> TablePointsProblem(const MaterialModelInput& material) {
  std::vector<float> damping;
  damping.reserve(material.dampingPercent.size());
  // The limits apply to fractions; an unconverted 5 % would be compared as 5 and fail the test for
  // less than 1.
  for (float percent : material.dampingPercent) damping.push_back(PercentToFraction(percent));
  return TablePointsProblem(material.strain, material.gRatio, damping);
}

std::string TablePointsProblemText(int material, const TablePointProblem& problem) {
  // Material 3 with a problem at its second point begins "材料3の表の2点目: ".
  return "材料" + std::to_string(material) + "の表の" + std::to_string(problem.point) +
         "点目: " + problem.message;
}

std::vector<float> ComputedStrainPoints() {
  std::vector<float> strains;
  for (int d = -6; d <= -2; ++d) {
    const double decade = std::pow(10.0, d);
    // Four points for each of five decades, 20 in all. The last decade swaps 3 and 5 for 5 and 10
    // so that the list closes at 0.1; using 10 earlier would repeat the next decade's first
    // strain.
    const int multipliers[4] = {1, 2, d == -2 ? 5 : 3, d == -2 ? 10 : 5};
    for (int k : multipliers) strains.push_back(static_cast<float>(decade * k));
  }
  return strains;
}

std::vector<float> DenseStrainPoints() {
  std::vector<float> strains;
  // Gives 101 points, 20 to a decade, from 1e-6 to 0.1. Each exponent comes from the index, so no
  // rounding error builds up; the divisor must stay a floating-point number or the steps would
  // become whole decades.
  for (int i = 0; i <= 100; ++i)
    strains.push_back(static_cast<float>(std::pow(10.0, -6 + i / 20.0)));
  return strains;
}

float MeanEffectiveStress(float confiningPressure, float k0, float pressureUnit) {
  // A 0 counts as not given and is replaced by 0.5 or 1. A pressure of 150 with both left at 0
  // gives (2 x 0.5 + 1) x 150 / 3 = 100.
  const float k = k0 == 0 ? 0.5f : k0;
  const float p = pressureUnit == 0 ? 1.0f : pressureUnit;
  return (2 * k + 1) * confiningPressure / 3 / p;
}

// The types listed here must match those MaterialCurve hands its stress to. The others get 0,
// which their models do not use.
float ModelStress(const MaterialModelInput& m, float confiningPressure) {
  switch (m.type) {
    case MatPort:
    case MatYasudaYamaguchi:
      return MeanEffectiveStress(confiningPressure, m.K0, m.PressureUnit);
    case MatPwriClay:
    case MatPwriSand:
      return confiningPressure;
    default:
      return 0;
  }
}

float HyperbolicDamping(float x) {
  if (!(x > 0)) return 0;
  double q = 0;
  const double xd = x;
  // Near 0 the closed form subtracts two almost equal numbers and divides by x twice, which would
  // lose the digits, so a power series takes over. At x = 1 the closed form gives q = 4 (1 -
  // 0.6931) - 1 = 0.227 and a damping of 0.145; for large x the damping approaches 2 / pi.
  if (x <= 0.001f) {
    q = xd / 3 - xd * xd / 6 + xd * xd * xd / 10 - xd * xd * xd * xd / 2.5;
  } else {
    q = 2 * (1 + xd) / xd / xd * (xd - std::log(1 + xd)) - 1;
  }
  return static_cast<float>(q * 2 / kPi);
}

MaterialCurvePoints MaterialCurve(const MaterialModelInput& m,
                                  float stress,
                                  const std::vector<float>& strains) {
  // The strains reach the HD, hyperbolic and Ramberg-Osgood models and are ignored by the rest. An
  // elastic material yields a single point, so code that draws or interpolates cannot count on
  // two.
  switch (m.type) {
    case MatElastic:
      return {
          {{1e-6f, 1.0f, PercentToFraction(m.elasticDampingPercent)}}, CurveOutcome::kComplete, {}};
    case MatHD:
      return HdModel(m, strains);
    case MatHyperbolic:
      return Hyperbolic(m, strains);
    case MatRambergOsgood:
      return RambergOsgood(m, strains);
    case MatTable:
    case MatTableConfined:
      return TablePoints(m);
    case MatPort:
      return PortGuideline(m, stress);
    case MatYasudaYamaguchi:
      return YasudaYamaguchi(m, stress);
    case MatPwriClay:
      return PwriAlluvialClay(m, stress);
    case 15:
      return Tabulated(kType15Table, 19);
    case MatPwriSand:
      return PwriSand(m, stress);
    case MatStdClay:
    case MatStdSand:
      return StandardCurves(m.type);
    case 19:
    case 20:
    case 21:
    case 22:
      return TypeTables(m.type);
    default:
      return Stop(CurveOutcome::kNoCurve, "MTYP");
  }
}

}  // namespace grova
