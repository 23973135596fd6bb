#include <gtest/gtest.h>

#include "case/SampleData.h"

namespace grova {
namespace {

// The sample curves are usable as they stand: strains rise, G/G0 never rises, damping never
// falls, and every value lies in its range.
TEST(SampleData, CurvesAreMonotonicAndInRange) {
  auto check = [](const SampleStrainTable& t) {
    for (int p = 0; p < kSampleTablePoints; ++p) {
      EXPECT_GT(t.strain[p], 0);
      EXPECT_LE(t.gRatio[p], 1.0f);
      EXPECT_GT(t.damping[p], 0);
      EXPECT_LT(t.damping[p], 1.0f);
      if (p == 0) continue;
      EXPECT_GT(t.strain[p], t.strain[p - 1]);
      EXPECT_LE(t.gRatio[p], t.gRatio[p - 1]);
      EXPECT_GE(t.damping[p], t.damping[p - 1]);
    }
  };
  for (const SampleMaterial& m : SampleMaterials()) {
    if (m.hasTable) check(m.table);
  }
  check(SampleCurve());
  EXPECT_EQ(SampleMaterials()[3].name, "Kiban");
  EXPECT_FLOAT_EQ(SampleMaterials()[3].elasticDamping, 0.015f);
  EXPECT_FLOAT_EQ(SampleMaterials()[0].table.damping[6], 0.021f);
}

// The bottom depths are the running sums of the thicknesses (layers 1..17).
TEST(SampleData, ProfileDepthsAddUp) {
  float depth = 0;
  for (int i = 0; i < kSampleLayerCount - 1; ++i) {
    depth += SampleProfile()[static_cast<std::size_t>(i)].thickness;
    EXPECT_NEAR(SampleProfile()[static_cast<std::size_t>(i)].bottomDepth, depth, 1e-4) << i + 1;
  }
  EXPECT_EQ(SampleProfile()[kSampleLayerCount - 1].material, 4);
  EXPECT_FLOAT_EQ(SampleProfile()[kSampleLayerCount - 1].vs, 480.0f);
}

}  // namespace
}  // namespace grova
