// Wave sheets on the recording canvas: amplitude scales and labels, the kinds' units, the
// caption's number step for long time steps, the shown length, and blank panels.
#include <gtest/gtest.h>

#include "plot/DisplaySettingsRules.h"
#include "plot/PlotCanvasBackends.h"
#include "plot/WaveSheet.h"
#include "tests/plot/ReportTestData.h"

namespace grova {
namespace {

using testing::AllFinite;
using Kind = RecordingBackend::Kind;

// A recording sheet whose device units are millimetres of the 210 x 296 sheet.
struct RecordedSheet {
  RecordingBackend recording{QSizeF(210, 296), RenderContext{RenderMedium::Screen, 72, {}}};
  PlotCanvas canvas{recording};
  bool HasText(const QString& text) const {
    for (const auto& p : recording.OfKind(Kind::Text)) {
      if (p.text == text) return true;
    }
    return false;
  }
  bool HasTextStarting(const QString& start) const {
    for (const auto& p : recording.OfKind(Kind::Text)) {
      if (p.text.startsWith(start)) return true;
    }
    return false;
  }
};

// One sheet of one panel: kind `kind` of layer 1, `steps` steps at dt, with one peak.
struct OnePanel {
  RunResults results;
  WaveSheetLayout layout;
  OnePanel(WaveKind kind, std::int32_t steps, float dt, float peak, std::int32_t peakStep = 3) {
    results.NLAY = 2;
    results.DT = dt;
    results.StepCount = steps;
    if (peak != 0) {
      auto& h = results.waves.AllocateHistory(kind, 1, steps);
      h[static_cast<std::size_t>(peakStep)] = peak;
      h[static_cast<std::size_t>(peakStep + 1)] = -peak / 2;
    }
    layout.SheetCount = 1;
    layout.SheetWaveCount[1] = 1;
    layout.WaveCode[1][1] = static_cast<std::int16_t>(10 + WaveKindNumber(kind));
    layout.SheetTitle[1] = "試験";
  }
  WaveSheetData Data() const {
    return WaveSheetData{results.waves, results.NLAY, results.StepCount, results.DT};
  }
};

TEST(WaveSheetPanel, AmplitudeScaleAndLabels) {
  // Largest absolute value 1.5: scale 1.6; labels -1.6, -0.8, "  0", 0.8, 1.6 (Str form at
  // magnitude 1 or more, the mask below 1).
  OnePanel panel(WaveKind::EFA, 500, 0.02f, 1.5f);
  const WaveSheetData data = panel.Data();
  const WaveSheetStyle style = WaveSheetStyle::ReportScreen();
  WaveSheetPainter painter(data, panel.layout, style);
  RecordedSheet sheet;
  painter.DrawSheet(sheet.canvas, 1);
  EXPECT_FLOAT_EQ(painter.AmplitudeScale(), 1.6f);
  for (const char* label : {"-1.6", "-0.8", "  0", "0.8", " 1.6"}) {
    EXPECT_TRUE(sheet.HasText(QString::fromUtf8(label))) << label;
  }
  EXPECT_TRUE(sheet.HasText(QStringLiteral("max=1.50 cm/s")));
  EXPECT_TRUE(sheet.HasText(QStringLiteral(" (t=0.06s)")));  // sample 3 at 3 x 0.02 s
  EXPECT_TRUE(sheet.HasText(QStringLiteral("Layer No. 1")));
  EXPECT_TRUE(sheet.HasText(QStringLiteral("(E+F)")));
  EXPECT_TRUE(sheet.HasText(QString::fromUtf8("時間 (s)")));
  EXPECT_TRUE(sheet.HasText(QString::fromUtf8("試験")));
  EXPECT_TRUE(AllFinite(sheet.recording));
}

struct UnitCase {
  WaveKind kind;
  const char* unit;
  bool squared;
};

class WaveKindUnit : public ::testing::TestWithParam<UnitCase> {};

TEST_P(WaveKindUnit, UnitLabelAndMaxCaptionAgreeOnScreenAndPaper) {
  const UnitCase& c = GetParam();
  for (const auto& style : {WaveSheetStyle::ReportScreen(), WaveSheetStyle::ReportPaper()}) {
    OnePanel panel(c.kind, 200, 0.01f, 42);
    const WaveSheetData data = panel.Data();
    WaveSheetPainter painter(data, panel.layout, style);
    RecordedSheet sheet;
    sheet.canvas.ScaleMillimetres();
    painter.DrawSheet(sheet.canvas, 1);
    const QString unit = QString::fromUtf8(c.unit);
    EXPECT_TRUE(sheet.HasText(QStringLiteral("(") + unit)) << WaveKindNumber(c.kind);
    EXPECT_TRUE(sheet.HasText(QStringLiteral("max=42.00 ") + unit)) << WaveKindNumber(c.kind);
    int superscripts = 0;
    for (const auto& p : sheet.recording.OfKind(Kind::Text)) {
      superscripts += p.text == QStringLiteral("2") ? 1 : 0;
    }
    EXPECT_EQ(superscripts, c.squared ? 2 : 0) << WaveKindNumber(c.kind);
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds,
                         WaveKindUnit,
                         ::testing::Values(UnitCase{WaveKind::EFA, "cm/s", true},
                                           UnitCase{WaveKind::EV, "cm/s", false},
                                           UnitCase{WaveKind::ED, "cm", false},
                                           UnitCase{WaveKind::STN, " % ", false},
                                           UnitCase{WaveKind::STR1, "kN/m", true},
                                           UnitCase{WaveKind::STR2, "kN/m", true}));

struct StepCase {
  float DT;
  std::int32_t step;
};

class CaptionStep : public ::testing::TestWithParam<StepCase> {};

TEST_P(CaptionStep, AtLeastOneSample) {
  EXPECT_EQ(WaveSheetPainter::CaptionNumberStep(GetParam().DT), GetParam().step);
}

INSTANTIATE_TEST_SUITE_P(TimeSteps,
                         CaptionStep,
                         ::testing::Values(StepCase{0.01f, 100},
                                           StepCase{0.02f, 50},
                                           StepCase{1.0f, 1},
                                           StepCase{1.5f, 1},
                                           StepCase{5.0f, 1}));

TEST(WaveSheetPanel, LongTimeStepCaptionEnds) {
  // DT 2 s: Int(1 / DT + 0.3) is 0, the caption steps one sample at a time.
  OnePanel panel(WaveKind::EFA, 400, 2.0f, 10, 5);
  const WaveSheetData data = panel.Data();
  const WaveSheetStyle style = WaveSheetStyle::ReportScreen();
  WaveSheetPainter painter(data, panel.layout, style);
  RecordedSheet sheet;
  painter.DrawSheet(sheet.canvas, 1);
  EXPECT_TRUE(sheet.HasText(QStringLiteral(" 20 ")));   // position 10: sample 10 at 20 s
  EXPECT_TRUE(sheet.HasText(QStringLiteral(" 800 ")));  // position 400
  EXPECT_TRUE(AllFinite(sheet.recording));
}

TEST(WaveSheetPanel, SheetLengthLimitsThePanel) {
  // 10 s of a record at 0.02 s: 500 samples across the plot, the largest value still taken
  // over the whole record.
  OnePanel panel(WaveKind::EFA, 2000, 0.02f, 7, 1500);
  panel.layout.SheetLength[1] = 10;
  const WaveSheetData data = panel.Data();
  const WaveSheetStyle style = WaveSheetStyle::ReportScreen();
  WaveSheetPainter painter(data, panel.layout, style);
  RecordedSheet sheet;
  painter.DrawSheet(sheet.canvas, 1);
  EXPECT_EQ(painter.PanelPoints(), 500);
  EXPECT_EQ(painter.PanelMaxIndex(), 1500);
  for (const auto& p : sheet.recording.OfKind(Kind::Line)) {
    EXPECT_LE(p.b.x(), 195.0001);  // nothing beyond the plot's right edge
  }
}

TEST(WaveSheetPanel, SheetGeometryComesFromTheStyle) {
  // A landscape sheet (296 x 210, plot 230 x 150 from x 35, y 20) drawn by the same routines:
  // the border box, the time axis and the title follow the style's geometry.
  OnePanel panel(WaveKind::EFA, 1000, 0.02f, 5);
  const WaveSheetData data = panel.Data();
  WaveSheetStyle style = WaveSheetStyle::ReportScreen();
  style.sheetWidthMm = 296;
  style.sheetHeightMm = 210;
  style.plotTopMm = 20;
  style.plotWidthMm = 230;
  style.plotHeightMm = 150;
  WaveSheetPainter painter(data, panel.layout, style);
  RecordingBackend recording{QSizeF(296, 210), RenderContext{RenderMedium::Screen, 72, {}}};
  PlotCanvas canvas{recording};
  painter.DrawSheet(canvas, 1);
  EXPECT_FLOAT_EQ(painter.PanelHeightMm(), 150);
  const auto boxes = recording.OfKind(Kind::Box);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NEAR(boxes[0].b.x(), 295.5, 1e-3);
  EXPECT_NEAR(boxes[0].b.y(), 209.5, 1e-3);
  // The time axis 5 mm above the panel's lower edge, from x 35 to 265.
  bool timeAxis = false;
  for (const auto& p : recording.OfKind(Kind::Line)) {
    if (std::fabs(p.a.y() - 165) < 1e-3 && std::fabs(p.b.y() - 165) < 1e-3 &&
        std::fabs(p.a.x() - 35) < 1e-3 && std::fabs(p.b.x() - 265) < 1e-3) {
      timeAxis = true;
    }
  }
  EXPECT_TRUE(timeAxis);
  // The title under the middle of the plot: 150 - 4 cells x 1.7 - 5 mm, 170 + 18 mm.
  bool title = false;
  for (const auto& p : recording.OfKind(Kind::Text)) {
    if (p.text == QString::fromUtf8("試験")) {
      title = std::fabs(p.a.x() - (150 - 4 * 1.7 - 5)) < 1e-3 && std::fabs(p.a.y() - 188) < 1e-3;
    }
  }
  EXPECT_TRUE(title);
}

TEST(WaveSheetPanel, LongRecordDrawsOneStrokePerDeviceColumn) {
  // 40000 samples across 160 device columns (1 unit per mm): a stroke per column, still
  // reaching the peak.
  OnePanel panel(WaveKind::EFA, 40000, 0.01f, 9, 20000);
  const WaveSheetData data = panel.Data();
  const WaveSheetStyle style = WaveSheetStyle::ReportScreen();
  WaveSheetPainter painter(data, panel.layout, style);
  RecordedSheet sheet;
  painter.DrawSheet(sheet.canvas, 1);
  const auto lines = sheet.recording.OfKind(Kind::Line);
  EXPECT_LT(lines.size(), 2000u);
  const double peakY = 15 + 120 - (240 - 10) / (2 * 10.0) * 9;  // scale NiceCeiling(9) = 10
  bool reached = false;
  for (const auto& p : lines) {
    reached = reached || std::min(p.a.y(), p.b.y()) < peakY + 1e-3;
  }
  EXPECT_TRUE(reached);
  EXPECT_TRUE(AllFinite(sheet.recording));
}

TEST(WaveSheetPanel, ThreeDecimalTimeBelowOneHundredth) {
  OnePanel panel(WaveKind::EFA, 500, 0.005f, 3, 7);
  const WaveSheetData data = panel.Data();
  const WaveSheetStyle style = WaveSheetStyle::ReportScreen();
  WaveSheetPainter painter(data, panel.layout, style);
  RecordedSheet sheet;
  painter.DrawSheet(sheet.canvas, 1);
  EXPECT_TRUE(sheet.HasText(QStringLiteral(" (t=0.035s)")));
}

TEST(WaveSheetPanel, ZeroHistoryAndEmptySlotStayBlank) {
  OnePanel panel(WaveKind::EFA, 500, 0.02f, 0);
  panel.layout.SheetWaveCount[1] = 2;
  panel.layout.WaveCode[1][2] = 0;
  const WaveSheetData data = panel.Data();
  const WaveSheetStyle style = WaveSheetStyle::ReportScreen();
  WaveSheetPainter painter(data, panel.layout, style);
  RecordedSheet sheet;
  painter.DrawSheet(sheet.canvas, 1);
  EXPECT_TRUE(sheet.recording.OfKind(Kind::Line).empty());  // no axes, no curve
  EXPECT_EQ(sheet.recording.OfKind(Kind::Box).size(), 1u);  // the border box
  EXPECT_FALSE(sheet.HasTextStarting(QStringLiteral("max=")));
  EXPECT_TRUE(AllFinite(sheet.recording));
}

TEST(WaveSheetPanel, PaperNumbersEveryMajorTickUnderEveryPanel) {
  auto results = testing::MakeResults(3, 2, 4001, 0.01f);  // 40 s
  WaveSheetLayout layout;
  BuildReportSheetTables(layout, 3);
  const WaveSheetData data{results->waves, 3, results->StepCount, results->DT};
  RecordingBackend recording(QSizeF(2000, 2000), RenderContext{RenderMedium::Paper, 600, {}}, true);
  PlotCanvas paper(recording);
  paper.ScaleMillimetres();
  PrintWaveSheets(paper, layout, data, WaveSheetStyle::ReportPaper());
  int tens = 0;
  for (const auto& p : recording.OfKind(Kind::Text))
    tens += p.text == QStringLiteral(" 10 ") ? 1 : 0;
  EXPECT_EQ(tens, 3);  // three panels, each numbered at 10 s
  EXPECT_EQ(recording.OfKind(Kind::BeginPage).size(), 1u);
  EXPECT_TRUE(AllFinite(recording));
}

// The viewer's own sheets: a sheet of any orientation but 1 is landscape, 296 x 210 with the
// plot 230 x 150 mm from y 20; a slot's own WaveScale, when not 0, is its amplitude scale; the
// E+F displacement of layer NLAY + 1 draws the kind-9 history of that layer.
TEST(WaveSheetViewer, LandscapeSheetOwnScaleAndOutcropDisplacement) {
  OnePanel panel(WaveKind::EFA, 1000, 0.02f, 5);
  auto& outcrop = panel.results.waves.AllocateHistory(WaveKind::STR2, 3, 1000);
  outcrop[10] = -7;
  panel.results.waves.AllocateHistory(WaveKind::EFD, 3, 1000)[10] = 99;
  panel.layout.SheetWaveCount[1] = 2;
  panel.layout.WaveCode[1][2] = 3 * 10 + WaveKindNumber(WaveKind::EFD);
  panel.layout.SheetOrientation[1] = 2;
  panel.layout.WaveScale[1][1] = 40;
  const WaveSheetData data = panel.Data();
  const WaveSheetStyle style = WaveSheetStyle::ViewerScreen();  // the painter keeps a reference
  WaveSheetPainter painter(data, panel.layout, style);
  RecordingBackend recording{QSizeF(296, 210), RenderContext{RenderMedium::Screen, 72, {}}};
  PlotCanvas canvas{recording};
  painter.DrawSheet(canvas, 1);
  EXPECT_FLOAT_EQ(painter.PanelHeightMm(), 75);  // two panels on 150 mm
  EXPECT_FLOAT_EQ(painter.PanelMaxAbs(), 7);     // the last panel: the outcrop's kind 9
  EXPECT_EQ(painter.PanelMaxIndex(), 10);
  EXPECT_FLOAT_EQ(painter.AmplitudeScale(), NiceCeiling(7));
  // Each panel's time axis 5 mm above its lower edge, from x 35 to 265: at 20 + 75 - 5 and
  // 20 + 150 - 5.
  for (const float y : {90.0f, 165.0f}) {
    bool axis = false;
    for (const auto& p : recording.OfKind(Kind::Line)) {
      axis = axis || (std::fabs(p.a.y() - y) < 1e-3 && std::fabs(p.b.y() - y) < 1e-3 &&
                      std::fabs(p.a.x() - 35) < 1e-3 && std::fabs(p.b.x() - 265) < 1e-3);
    }
    EXPECT_TRUE(axis) << y;
  }
  // The first panel takes its own scale: 40 instead of NiceCeiling(5).
  panel.layout.SheetWaveCount[1] = 1;
  WaveSheetPainter first(data, panel.layout, style);
  RecordingBackend again{QSizeF(296, 210), RenderContext{RenderMedium::Screen, 72, {}}};
  PlotCanvas canvas2{again};
  first.DrawSheet(canvas2, 1);
  EXPECT_FLOAT_EQ(first.AmplitudeScale(), 40);
  EXPECT_FLOAT_EQ(first.PanelHeightMm(), 150);
}

// The viewer's time numbers: every 10 s up to 300 s shown, 20 s up to 600, 100 s up to 3000,
// then 200 s.
TEST(WaveSheetViewer, TimeNumbersStepWithTheLengthShown) {
  const std::pair<std::int32_t, std::int32_t> table[] = {
      {1, 10}, {300, 10}, {301, 20}, {600, 20}, {601, 100}, {3000, 100}, {3001, 200}};
  for (const auto& [seconds, step] : table) {
    EXPECT_EQ(WaveSheetPainter::CaptionSecondsStep(seconds), step) << seconds;
  }
}

}  // namespace
}  // namespace grova
