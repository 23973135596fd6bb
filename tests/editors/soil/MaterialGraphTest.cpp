// The material graph as plain data: what is drawn for each material type.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "editors/soil/MaterialEditing.h"
#include "editors/soil/MaterialGraph.h"

namespace grova {
namespace {

// Gives each test its own copy of the four samples, with dampings as fractions, so one test's
// edits cannot reach another.
std::unique_ptr<MaterialTable> Samples() {
  auto work = std::make_unique<MaterialTable>();
  LoadSampleMaterials(*work);
  return work;
}

TEST(MaterialGraph, DispatchesOnTheMaterialType) {
  EXPECT_EQ(GraphKindFor(0), MaterialGraphKind::Cleared);
  EXPECT_EQ(GraphKindFor(10), MaterialGraphKind::TablePoints);
  EXPECT_EQ(GraphKindFor(11), MaterialGraphKind::TablePoints);
  EXPECT_EQ(GraphKindFor(17), MaterialGraphKind::StandardCurves);
  EXPECT_EQ(GraphKindFor(18), MaterialGraphKind::StandardCurves);
  EXPECT_EQ(GraphKindFor(1), MaterialGraphKind::HdModel);
  EXPECT_EQ(GraphKindFor(20), MaterialGraphKind::TypeTables);
  // Types 5 and 23 have no graph of their own and fall back to the same cleared picture as the
  // elastic type 0.
  EXPECT_EQ(GraphKindFor(5), MaterialGraphKind::Cleared);
  EXPECT_EQ(GraphKindFor(23), MaterialGraphKind::Cleared);
}

// Material 4 is the elastic base. Its picture lacks even the frame, unlike a table material
// without usable points, which keeps its frame.
TEST(MaterialGraph, ElasticIsAClearedPicture) {
  auto work = Samples();
  const MaterialGraphDrawing d = ComputeMaterialGraph(*work, 4);
  EXPECT_FALSE(d.frame);
  EXPECT_TRUE(d.lines.empty());
  EXPECT_TRUE(d.circles.empty());
}

TEST(MaterialGraph, FrameIsTheLineAtOneAndSixDecades) {
  const auto lines = GraphFrameLines();
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0].x1, -6);
  EXPECT_EQ(lines[0].x2, -1);
  EXPECT_EQ(lines[0].y1, 1);
  for (int i = 1; i <= 6; ++i) {
    EXPECT_EQ(lines[static_cast<std::size_t>(i)].x1, static_cast<float>(i - 7));
    EXPECT_FLOAT_EQ(lines[static_cast<std::size_t>(i)].y1, 1.1f);
    EXPECT_EQ(lines[static_cast<std::size_t>(i)].y2, 0);
  }
}

TEST(MaterialGraph, TableMaterialShowsRedAndBlueCirclesPerPoint) {
  auto work = Samples();
  const MaterialGraphDrawing d = ComputeMaterialGraph(*work, 1);
  EXPECT_TRUE(d.frame);
  EXPECT_EQ(d.lines.size(), 7u);  // the frame only: points are not joined
  // Each point adds a red circle for G/G0 and then a blue one for damping, so 20 points give 40
  // circles and point p starts at index 2(p - 1): 38 for point 20.
  ASSERT_EQ(d.circles.size(), 40u);
  // Point 1: strain 1e-6 on the left edge, G/G0 1, damping 0.02.
  EXPECT_FLOAT_EQ(d.circles[0].cx, -6);
  EXPECT_FLOAT_EQ(d.circles[0].cy, 1);
  EXPECT_EQ(d.circles[0].color, GraphColor::Red);
  EXPECT_FLOAT_EQ(d.circles[0].radius, 0.03f);
  // Damping shares the y axis by scaling: 0.33 reaches the top at 1.1, so 0.02 lies at about
  // 0.0667.
  EXPECT_FLOAT_EQ(d.circles[1].cy, 0.02f / 0.33f * 1.1f);
  EXPECT_EQ(d.circles[1].color, GraphColor::Blue);
  // Point 20 of "Sand-1": strain 0.05.
  EXPECT_NEAR(d.circles[38].cx, std::log10(0.05), 1e-6);
}

// Drawing ends at the first strain of 0 and does not skip over it. With point 13 empty only points
// 1 to 12 are drawn, 24 circles, although points 14 to 20 still hold strains. This also keeps a
// zero out of the logarithm.
TEST(MaterialGraph, TablePointsStopAtTheFirstEmptyStrain) {
  auto work = Samples();
  work->StrainTable[1][13] = 0;
  EXPECT_EQ(ComputeMaterialGraph(*work, 1).circles.size(), 24u);
  work->StrainTable[1][1] = 0;
  const auto d = ComputeMaterialGraph(*work, 1);
  EXPECT_TRUE(d.frame);
  EXPECT_TRUE(d.circles.empty());
}

struct CurveCase {
  std::int16_t type;
  float lastGRatio;
  // In percent, unlike the fractions of the working copy; the test divides by 100 before scaling,
  // so 17 is expected at y 0.567.
  float lastDampingPercent;
};

class StandardCurveGraphs : public ::testing::TestWithParam<CurveCase> {};

TEST_P(StandardCurveGraphs, DrawTwoPolylinesAcrossTheDecades) {
  const CurveCase& c = GetParam();
  auto work = Samples();
  // Only the type changes and the sample table stays in place, so the absence of circles shows
  // that the curves do not come from the table.
  work->MTYP[2] = c.type;
  const MaterialGraphDrawing d = ComputeMaterialGraph(*work, 2);
  EXPECT_TRUE(d.frame);
  EXPECT_TRUE(d.circles.empty());
  ASSERT_EQ(d.lines.size(), 7u + 80u);  // frame, then G/G0 and damping per segment
  // The 80 lines after the frame alternate, G/G0 on odd indices and damping on even ones, 40
  // segments each. The curves therefore start at 7 and 8 and end at 85 and 86.
  const GraphLine& firstG = d.lines[7];
  const GraphLine& firstD = d.lines[8];
  EXPECT_FLOAT_EQ(firstG.x1, -6);
  EXPECT_FLOAT_EQ(firstG.y1, 1);
  EXPECT_NEAR(firstD.y1, 0.0667, 1e-4);  // 2 %
  const GraphLine& lastG = d.lines[85];
  const GraphLine& lastD = d.lines[86];
  EXPECT_FLOAT_EQ(lastG.x2, -1);
  EXPECT_FLOAT_EQ(lastG.y2, c.lastGRatio);
  EXPECT_NEAR(lastD.y2, c.lastDampingPercent / 100 / 0.33 * 1.1, 1e-5);
  // The segments join: each starts where the one before ended.
  for (std::size_t i = 9; i < d.lines.size(); ++i) {
    EXPECT_EQ(d.lines[i].x1, d.lines[i - 2].x2);
    EXPECT_EQ(d.lines[i].y1, d.lines[i - 2].y2);
  }
}

INSTANTIATE_TEST_SUITE_P(ClayAndSand,
                         StandardCurveGraphs,
                         ::testing::Values(CurveCase{17, 0.018f, 17}, CurveCase{18, 0.01f, 21}));

// The further models' polylines after the frame's 7 lines: G/G0 and damping segments in turn.
struct ModelGraphRow {
  const char* source;
  std::int16_t type;
  // Sets the parameters a model needs; null where the type alone is enough.
  void (*set)(MaterialTable&);
  float sigma;        // the field "txtSig"
  std::size_t lines;  // frame and curves
  // This and lastDampingY are heights in the picture, already scaled by 1.1 / 0.33, not damping
  // ratios.
  float firstDampingY;
  float lastX;
  float lastGRatio;
  float lastDampingY;
};

class ModelGraphs : public ::testing::TestWithParam<ModelGraphRow> {};

// The table starts blank instead of with the samples, so a curve depends only on the type, the
// fields set by the row and sigma.
TEST_P(ModelGraphs, DrawTheModelsPolylines) {
  const ModelGraphRow& row = GetParam();
  auto work = std::make_unique<MaterialTable>();
  work->MTYP[1] = row.type;
  if (row.set != nullptr) row.set(*work);
  const MaterialGraphDrawing d = ComputeMaterialGraph(*work, 1, row.sigma);
  ASSERT_TRUE(d.frame) << row.source;
  EXPECT_FALSE(d.needsGmax);
  ASSERT_EQ(d.lines.size(), row.lines) << row.source;
  const GraphLine& firstDamping = d.lines[8];
  EXPECT_NEAR(firstDamping.y1, row.firstDampingY, 1e-4) << row.source;
  const GraphLine& lastG = d.lines[d.lines.size() - 2];
  const GraphLine& lastH = d.lines.back();
  EXPECT_NEAR(lastG.x2, row.lastX, 1e-5) << row.source;
  EXPECT_NEAR(lastG.y2, row.lastGRatio, 1e-3) << row.source;
  EXPECT_NEAR(lastH.y2, row.lastDampingY, 1e-3) << row.source;
}

// The line counts are the frame plus two curves: 7 + 18 means nine segments each. Type 16 reads
// HMaxEq in percent, so 20 ends at 0.942 * 0.2, y 0.628; with -5 the factor 0.003 takes its place
// and the curve ends near y 0.009.
INSTANTIATE_TEST_SUITE_P(
    Table,
    ModelGraphs,
    ::testing::Values(
        // Models 1 to 3 start from (-6, 1) and (-6, 0) and join their 20 strains.
        ModelGraphRow{"HD: 0.1 at 1e-3 lies at y 0.333; the curve ends at 0.1",
                      1,
                      [](MaterialTable& m) {
                        // At the last strain, 0.1, G/G0 is 1 / (1 + 0.1 / 0.001) = 1/101. The
                        // damping there is 0.2 * (1 - 1/101), about 0.198, which lies at y 0.66.
                        m.GammaRef[1] = 0.001f, m.HMaxEq[1] = 0.2f, m.HMinEq[1] = 0.01f;
                      },
                      1,
                      7 + 40,
                      0,
                      -1,
                      1 / 101.0f,
                      0.2f * (1 - 1 / 101.0f) / 0.33f * 1.1f},
        ModelGraphRow{"type 19: damping from y 0.0667, G/G0 ends at 0.06 at x -2",
                      19,
                      nullptr,
                      1,
                      7 + 18,
                      0.02f / 0.33f * 1.1f,
                      -2,
                      0.06f,
                      0.122f / 0.33f * 1.1f},
        ModelGraphRow{"type 15 ends at 0.085 and y 0.88",
                      15,
                      nullptr,
                      1,
                      7 + 36,
                      0.007f / 0.33f * 1.1f,
                      -2,
                      0.085f,
                      0.88f},
        ModelGraphRow{"type 14 reaches the right edge",
                      14,
                      nullptr,
                      1,
                      7 + 30,
                      0.02f / 0.33f * 1.1f,
                      -1,
                      0.705f * 0.03f,
                      0.2f / 0.33f * 1.1f},
        ModelGraphRow{"type 16 with HMaxEq 20 ends at 1e-2",
                      16,
                      [](MaterialTable& m) { m.HMaxEq[1] = 20; },
                      1,
                      7 + 30,
                      0,
                      -2,
                      0.058f,
                      0.942f * 0.2f / 0.33f * 1.1f},
        ModelGraphRow{"type 16 with a negative HMaxEq keeps close to the bottom edge",
                      16,
                      [](MaterialTable& m) { m.HMaxEq[1] = -5; },
                      1,
                      7 + 30,
                      0,
                      -2,
                      0.058f,
                      0.942f * 0.003f / 0.33f * 1.1f},
        // Class 3 does not depend on the pressure at all, not even on an empty field (0).
        ModelGraphRow{"port guideline class 3 with the field empty",
                      12,
                      [](MaterialTable& m) { m.PlasticityIndex[1] = 40; },
                      0,
                      7 + 18,
                      0.025f / 0.33f * 1.1f,
                      -2,
                      0.18f,
                      0.175f / 0.33f * 1.1f}));

// A negative TfRO cannot be drawn without Gmax. The drawing reports this through needsGmax and
// still carries the frame, so a caller must read the flag to tell this from a curve that has no
// points.
TEST(MaterialGraph, NegativeReferenceStrainWithoutGmaxDrawsTheFrameOnly) {
  auto work = std::make_unique<MaterialTable>();
  work->MTYP[1] = 3;
  work->TfRO[1] = -0.001f;
  const MaterialGraphDrawing d = ComputeMaterialGraph(*work, 1);
  EXPECT_TRUE(d.needsGmax);
  EXPECT_TRUE(d.frame);
  EXPECT_EQ(d.lines.size(), 7u);
}

// Values that are not finite end a curve quietly: no flag is checked here, only that the seven
// frame lines remain. A single finite point draws nothing either, because a segment needs two.
TEST(MaterialGraph, NonFiniteValuesEndTheCurveAtTheLastFinitePoint) {
  auto work = std::make_unique<MaterialTable>();
  work->MTYP[1] = 3;
  work->TfRO[1] = 1;
  work->AlphaRO[1] = 1;
  work->BetaRO[1] = -2;  // the bracket never falls below the target: no point at all
  const MaterialGraphDrawing d = ComputeMaterialGraph(*work, 1);
  EXPECT_EQ(d.lines.size(), 7u);
  work->MTYP[1] = 14;
  // The pressure of -2 leaves type 14 with one finite row, whereas the same type with pressure 1
  // draws 15 segments per curve.
  const MaterialGraphDrawing clay = ComputeMaterialGraph(*work, 1, -2);
  EXPECT_EQ(clay.lines.size(), 7u) << "one finite row: nothing to join";
  // Not one coordinate handed to the painting side may be infinite or not a number, so every
  // line's four values are checked.
  for (const GraphLine& l : clay.lines) {
    EXPECT_TRUE(std::isfinite(l.x1) && std::isfinite(l.y1) && std::isfinite(l.x2) &&
                std::isfinite(l.y2));
  }
}

}  // namespace
}  // namespace grova
