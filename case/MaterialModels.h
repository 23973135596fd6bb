// The strain-dependency curves of every material type as points (strain, G/G0, damping): the
// one engine behind the material editor's graph and the solver's curves. Plain functions of a
// material's parameters and, for the pressure-dependent models (12, 13, 14, 16), of the stress
// that ModelStress makes of an effective confining pressure: the editor's hidden pressure field,
// or the layer's effective vertical stress at mid-depth in the solver.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "case/AnalysisCase.h"

namespace grova {

struct DeckMaterial;

// What the curves of a material read. The damping of an elastic material and of a table is in
// percent, as the case and the deck hold it; the model fields are as stored (models 1 to 3 read
// HMaxEq and HMinEq as fractions, model 16 reads HMaxEq in percent).
struct MaterialModelInput {
  std::int16_t type = 0;
  float elasticDampingPercent = 0;  // DMP
  std::vector<float> strain;        // type 10, 11: the points, strain as a ratio
  std::vector<float> gRatio;
  std::vector<float> dampingPercent;
  float GMAX = 0;
  float GammaRef = 0;
  float HMaxEq = 0;
  float HMinEq = 0;
  float Cohesion = 0;
  float FrictionAngle = 0;
  float Type11Value1 = 0;
  float TfRO = 0;
  float AlphaRO = 0;
  float BetaRO = 0;
  float PlasticityIndex = 0;
  float K0 = 0;
  float PressureUnit = 0;
  float D50 = 0;
};

// Material m of a case's table (table and elastic damping in percent).
MaterialModelInput ModelInputOf(const MaterialTable& table, int m);
// A material of the deck.
MaterialModelInput ModelInputOf(const DeckMaterial& material);

// The one conversion of the tables' and the percent fields' damping into a fraction, and back.
inline float PercentToFraction(float percent) {
  return percent / 100.0f;
}
inline float FractionToPercent(float fraction) {
  return fraction * 100.0f;
}

// The rule of a table curve (types 10 and 11), the same for the material editor, the checks
// before a run and the solver: for each point in turn, the strain lies in (0, 1) and rises
// strictly, G/G0 lies in (0, 1] and does not rise, the damping (a fraction) lies in (0, 1) and
// does not fall. The first point that breaks it, counted from 1, with the editor's message.
struct TablePointProblem {
  int point = 0;
  std::string message;
};
std::optional<TablePointProblem> TablePointsProblem(std::span<const float> strain,
                                                    std::span<const float> gRatio,
                                                    std::span<const float> dampingFraction);
// The same for the table of a material of a case or a deck (damping in percent).
std::optional<TablePointProblem> TablePointsProblem(const MaterialModelInput& material);
// The problem as the checks before a run and the solver name it: "材料3の表の2点目: " and the
// editor's message.
std::string TablePointsProblemText(int material, const TablePointProblem& problem);

struct CurvePoint {
  float strain = 0;  // ratio
  float gRatio = 0;
  float damping = 0;  // fraction
};

enum class CurveOutcome {
  kComplete,    // every point of the model
  kEndedEarly,  // a value was not finite: the points up to the last finite one
  kNeedsGmax,   // a negative reference strain or strength asks for GMAX, which is missing
  kNoCurve,     // a reference strain or strength of 0, an unknown type: no points
};

struct MaterialCurvePoints {
  std::vector<CurvePoint> points;
  CurveOutcome outcome = CurveOutcome::kComplete;
  // The field that an early end, a missing GMAX or a missing curve is owed to ("BetaRO").
  std::string parameter;
};

// The 20 strains at which the graph evaluates models 1, 2 and 3: 1, 2, 3, 5 x 1e-6 ... 1e-3,
// then 1, 2, 5 x 1e-2 and 0.1.
std::vector<float> ComputedStrainPoints();
// A denser set for the solver: 20 strains per decade from 1e-6 to 0.1 (101 points).
std::vector<float> DenseStrainPoints();

// (2 K0 + 1) / 3 x confining / p, K0 0 taken as 0.5 and p (PressureUnit) 0 as 1: the mean
// effective stress of models 12 and 13 from the vertical (or the editor's) confining pressure.
float MeanEffectiveStress(float confiningPressure, float k0, float pressureUnit);

// The stress a pressure-dependent model reads, from an effective confining pressure (the graph's
// field, or the layer's effective vertical stress in the solver): models 12 and 13 its mean
// effective stress MeanEffectiveStress(pressure, K0, PressureUnit); models 14 and 16 the pressure
// itself, their formulas reading neither K0 nor PressureUnit. Other types read no stress (0).
float ModelStress(const MaterialModelInput& material, float confiningPressure);

// The curve of a material. `stress` is what the pressure-dependent model reads (ModelStress);
// `strains` are
// the evaluation strains of models 1, 2 and 3. Types 17, 18, 14, 15, 16, 19..22, 12 and 13 give
// their built-in rows; 0 one point at 1e-6; 10 and 11 their table points as they stand.
MaterialCurvePoints MaterialCurve(const MaterialModelInput& material,
                                  float stress,
                                  const std::vector<float>& strains);

// Model 2's damping by the Masing rule at x = strain / reference strain, a fraction; the
// series below x = 0.001 keeps the term x^4 / 2.5 the graph has always drawn.
float HyperbolicDamping(float x);

// Built-in rows of the tabulated models (strains as ratios, damping in percent unless named).
struct PortGuidelineRow {
  float strain;
  float a[3];
  float b[3];
  float d1, d2;  // damping fractions
};
struct YasudaStiffnessRow {
  float strain, a, b, c, d;
};
struct YasudaDampingRow {
  float strain, e, f, g, h;
};
struct PwriRow {
  float strain, a, b, dampingPercent;  // the sand rows carry no damping (0)
};
struct TabulatedRow {
  float strain, gRatio, dampingPercent;
};

extern const PortGuidelineRow kPortGuidelineTable[10];
extern const YasudaStiffnessRow kYasudaStiffnessTable[6];
extern const YasudaDampingRow kYasudaDampingTable[3];
extern const PwriRow kPwriClayTable[16];
extern const PwriRow kPwriSandTable[16];
extern const TabulatedRow kType15Table[19];
// Rows of types 19 to 22: the strain, then G/G0 and h % of each type in turn.
extern const float kType19To22Table[10][9];

// Whether the curve of a type depends on the mean effective stress.
inline constexpr bool IsPressureDependentType(std::int16_t type) {
  return type == 12 || type == 13 || type == 14 || type == 16;
}

}  // namespace grova
