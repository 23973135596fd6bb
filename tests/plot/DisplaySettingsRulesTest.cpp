// The report's rules on the shared display settings: sheet counts, sheet tables, page labels
// and the normalisations of the depth range.
#include <gtest/gtest.h>

#include "plot/DisplaySettingsRules.h"

namespace grova {
namespace {

struct SheetCase {
  int NLAY;
  int sheets;
  int lastSheetLayers;  // layers on the last sheet
};

class ReportSheets : public ::testing::TestWithParam<SheetCase> {};

TEST_P(ReportSheets, OneSheetPerSixLayers) {
  const SheetCase& c = GetParam();
  EXPECT_EQ(ReportSheetCountFor(c.NLAY), c.sheets);
  WaveSheetLayout layout;
  layout.SheetLength[1] = 10;  // the layout dialog's length stays
  ASSERT_EQ(BuildReportSheetTables(layout, c.NLAY), c.sheets);
  EXPECT_EQ(layout.SheetCount, c.sheets);
  int layer = 0;
  for (int k = 1; k <= c.sheets; ++k) {
    EXPECT_EQ(layout.SheetWaveCount[k], 6);
    for (int s = 1; s <= 6; ++s) {
      ++layer;
      EXPECT_EQ(layout.WaveCode[k][s], layer <= c.NLAY ? layer * 10 + 1 : 0) << k << "/" << s;
    }
  }
  int onLast = 0;
  for (int s = 1; s <= 6; ++s) onLast += layout.WaveCode[c.sheets][s] != 0 ? 1 : 0;
  EXPECT_EQ(onLast, c.lastSheetLayers);
  EXPECT_EQ(layout.SheetTitle[1], "加速度時刻歴波形　# 1");
  EXPECT_FLOAT_EQ(layout.SheetLength[1], 10);
}

INSTANTIATE_TEST_SUITE_P(Layers,
                         ReportSheets,
                         ::testing::Values(SheetCase{2, 1, 2},
                                           SheetCase{6, 1, 6},
                                           SheetCase{7, 2, 1},
                                           SheetCase{100, 17, 4}));

TEST(ReportPageLabel, FirstAndLastOfEighteen) {
  EXPECT_EQ(ReportPageLabel(0, 17), "Page 1/18");
  EXPECT_EQ(ReportPageLabel(17, 17), "Page 18/18");
  EXPECT_EQ(ReportPageLabel(1, 3), "Page 2/4");
}

TEST(DepthScaleNormalisation, AxisLengthAndRange) {
  DepthScaleSettings scale;
  for (int i = 1; i <= 4; ++i) scale.BoundaryCoord[i] = 2.0f * static_cast<float>(i);
  NormaliseDepthScale(scale, 5);
  EXPECT_FLOAT_EQ(scale.DepthAxisLengthMm, 135);
  EXPECT_FLOAT_EQ(scale.DepthMax, 8);
  scale.DepthMax = 12;  // a range from a run with more layers is cut back
  NormaliseDepthScale(scale, 5);
  EXPECT_FLOAT_EQ(scale.DepthMax, 8);
  scale.DepthMax = 5;  // a range inside the column is kept, and so is a set length
  scale.DepthAxisLengthMm = 200;
  NormaliseDepthScale(scale, 5);
  EXPECT_FLOAT_EQ(scale.DepthMax, 5);
  EXPECT_FLOAT_EQ(scale.DepthAxisLengthMm, 200);
  EXPECT_TRUE(TallDepthPage(scale));
}

TEST(ReportDepthItems, ResetOrderWidthsAndSteps) {
  DepthViewSettings view;
  view.TickStep[4] = 7;
  view.ColumnOrder[1] = 9;
  view.LayerCurveStyle = 1;
  ResetReportDepthItems(view);
  for (int n = 1; n <= 10; ++n) {
    EXPECT_EQ(view.ColumnOrder[n], n);
    EXPECT_FLOAT_EQ(view.TickStep[n], 0);
    EXPECT_FLOAT_EQ(view.ItemWidthMm[n], n == 1 ? 15 : n <= 3 ? 20 : 30);
  }
  EXPECT_EQ(view.LayerCurveStyle, 1);
}

}  // namespace
}  // namespace grova
