// The material graph as plain data: what is drawn for each material type.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "editors/soil/MaterialEditing.h"
#include "editors/soil/MaterialGraph.h"

namespace grova {
namespace {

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
  EXPECT_EQ(GraphKindFor(5), MaterialGraphKind::Cleared);
  EXPECT_EQ(GraphKindFor(23), MaterialGraphKind::Cleared);
}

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
  ASSERT_EQ(d.circles.size(), 40u);
  // Point 1: strain 1e-6 on the left edge, G/G0 1, damping 0.02.
  EXPECT_FLOAT_EQ(d.circles[0].cx, -6);
  EXPECT_FLOAT_EQ(d.circles[0].cy, 1);
  EXPECT_EQ(d.circles[0].color, GraphColor::Red);
  EXPECT_FLOAT_EQ(d.circles[0].radius, 0.03f);
  EXPECT_FLOAT_EQ(d.circles[1].cy, 0.02f / 0.33f * 1.1f);
  EXPECT_EQ(d.circles[1].color, GraphColor::Blue);
  // Point 20 of "Sand-1": strain 0.05.
  EXPECT_NEAR(d.circles[38].cx, std::log10(0.05), 1e-6);
}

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
  float lastDampingPercent;
};

class StandardCurveGraphs : public ::testing::TestWithParam<CurveCase> {};

TEST_P(StandardCurveGraphs, DrawTwoPolylinesAcrossTheDecades) {
  const CurveCase& c = GetParam();
  auto work = Samples();
  work->MTYP[2] = c.type;
  const MaterialGraphDrawing d = ComputeMaterialGraph(*work, 2);
  EXPECT_TRUE(d.frame);
  EXPECT_TRUE(d.circles.empty());
  ASSERT_EQ(d.lines.size(), 7u + 80u);  // frame, then G/G0 and damping per segment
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

}  // namespace
}  // namespace grova
