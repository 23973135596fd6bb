// The depth page on the recording canvas: its geometry, the automatic axes of the profile
// columns, the texts of the depth and number columns, and the guards of degenerate data.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "plot/DepthPanel.h"
#include "plot/DisplaySettingsRules.h"
#include "plot/PlotCanvasBackends.h"
#include "tests/plot/ReportTestData.h"

namespace grova {
namespace {

using testing::AllFinite;
using testing::MakeResults;
using testing::SettingsFor;
using Kind = RecordingBackend::Kind;

// A result table's row is reached only by its own enumeration: a wave kind or a plain number
// in place of a column (and a column in place of a kind) does not compile.
template <typename Table, typename Index>
concept RowIndex = requires(Table& table, Index index) {
  table[index];
};
static_assert(RowIndex<decltype(MaxResults::MaxResponseTable), MaxColumn> &&
              !RowIndex<decltype(MaxResults::MaxResponseTable), WaveKind> &&
              !RowIndex<decltype(MaxResults::MaxResponseTable), int> &&
              RowIndex<decltype(WaveData::WaveMax), WaveKind> &&
              !RowIndex<decltype(WaveData::WaveMax), MaxColumn> &&
              !RowIndex<decltype(WaveData::WaveMax), int>);

// A recording page whose device units are millimetres of the 297 x 210 page.
struct RecordedPage {
  RecordingBackend recording;
  PlotCanvas canvas{recording};
  // One device unit per mm at 72 dpi, or the pixels per mm and the dpi given.
  explicit RecordedPage(double unitsPerMm = 1, double dpi = 72)
      : recording(QSizeF(297 * unitsPerMm, 210 * unitsPerMm),
                  RenderContext{RenderMedium::Screen, dpi, {}}) {
    canvas.Scale(0, 0, 297, 210);
  }
  std::vector<QString> Texts() const {
    std::vector<QString> texts;
    for (const auto& p : recording.OfKind(Kind::Text)) texts.push_back(p.text);
    return texts;
  }
  bool HasText(const QString& text) const {
    for (const QString& t : Texts()) {
      if (t == text) return true;
    }
    return false;
  }
};

// The report's state after its load: normalised range, reset items, the load's page frame.
struct ReportFigure {
  std::shared_ptr<RunResults> results;
  DisplaySettings settings;
  DepthPageFrame frame;
  explicit ReportFigure(std::shared_ptr<RunResults> r) : results(std::move(r)) {
    settings = SettingsFor(*results);
    NormaliseDepthScale(settings.depthScale, results->NLAY);
    ResetReportDepthItems(settings.depthView);
    frame.DepthSpan = settings.depthScale.DepthMax - settings.depthScale.DepthMin;
  }
  DepthFigureData Data() {
    return DepthFigureData{results->max, results->NLAY, settings.depthView, settings.depthScale};
  }
  void Draw(PlotCanvas& canvas, const DepthPageStyle& style = DepthPageStyle::ReportScreen()) {
    const DepthFigureData data = Data();
    DrawDepthPage(canvas, data, frame, style);
  }
  float Step(int item) const { return settings.depthView.TickStep[item]; }
  float Max(int item) const { return settings.depthView.AxisMax[item]; }
  float Min(int item) const { return settings.depthView.AxisMin[item]; }
};

TEST(DepthPageGeometry, LoadFrameGivesHeaderPlotTopAndBottom) {
  // A page 9000 twips wide: header top 400 x 297 / 9000 = 13.2 mm, plot top 31.7 mm, and the
  // 135 mm axis ends at 166.7 mm.
  ReportFigure figure(MakeResults(5));
  const DepthGeometry g = DepthGeometryFor(figure.settings.depthScale, figure.frame);
  EXPECT_NEAR(g.H, 13.2, 1e-4);
  EXPECT_NEAR(g.T, 31.7, 1e-4);
  EXPECT_NEAR(g.B, 166.7, 1e-4);
  EXPECT_NEAR(g.Row(8), 166.7, 1e-4);  // four layers of 2 m: the base top at 8 m
}

TEST(DepthPageGeometry, PageShapes) {
  DepthScaleSettings scale;
  scale.DepthAxisLengthMm = 150;
  EXPECT_EQ(LoadDepthPageShape(scale).widthTwips, 9000);
  EXPECT_EQ(LoadDepthPageShape(scale).scaleHeight, 210);
  scale.DepthAxisLengthMm = 150.5f;
  EXPECT_EQ(LoadDepthPageShape(scale).widthTwips, 6386);
  EXPECT_EQ(LoadDepthPageShape(scale).heightTwips, 9000);
  EXPECT_EQ(LoadDepthPageShape(scale).scaleHeight, 420);
  const auto fitted = FitDepthPageShape(9350, 7000);
  ASSERT_TRUE(fitted.has_value());
  EXPECT_EQ(fitted->widthTwips, 9000);
  EXPECT_NEAR(fitted->MmPerTwip(), 0.033, 1e-6);
  EXPECT_FALSE(FitDepthPageShape(350, 7000).has_value());
  EXPECT_FALSE(FitDepthPageShape(9000, 200).has_value());
}

TEST(DepthPageColumns, AccelerationAxisFromLargestValue) {
  // Largest acceleration 250 cm/s2: step NiceCeiling(250) / 2 = 150, maximum 325, minimum
  // -48.75; grid and labels at 0, 150 and 300.
  ReportFigure figure(MakeResults(5));
  RecordedPage page;
  figure.Draw(page.canvas);
  EXPECT_FLOAT_EQ(figure.Step(ItemAcc), 150);
  EXPECT_FLOAT_EQ(figure.Max(ItemAcc), 325);
  EXPECT_FLOAT_EQ(figure.Min(ItemAcc), -48.75f);
  for (const char* label : {"0", "150", "300"}) EXPECT_TRUE(page.HasText(QString::fromUtf8(label)));
  EXPECT_FALSE(page.HasText(QStringLiteral("450")));

  // The acceleration column is the fourth: from 15 + 15 + 20 + 20 = 70 mm, 30 mm wide, so the
  // value 0 lies 48.75 / 373.75 of the width right of its left edge.
  const float x0 = 70 + 48.75f * 30 / 373.75f;
  int gridDashesAtZero = 0;
  for (const auto& p : page.recording.OfKind(Kind::Line)) {
    if (std::fabs(p.a.x() - x0) < 1e-3 && std::fabs(p.b.x() - x0) < 1e-3) ++gridDashesAtZero;
  }
  EXPECT_GT(gridDashesAtZero, 50);  // dashes of 1 mm with gaps of 0.5 mm down 135 mm
}

// The viewer's styles on one column of its own (left edge at 0, millimetres of the viewer).
struct ViewerColumn {
  std::shared_ptr<RunResults> results = MakeResults(8);
  DisplaySettings settings = SettingsFor(*results);
  DepthPageFrame frame;
  ViewerColumn() {
    NormaliseDepthScale(settings.depthScale, results->NLAY);
    frame.HeaderTopTwips = 0;
    frame.MmPerTwip = 296.0f / 8000;
    frame.DepthSpan = settings.depthScale.DepthMax - settings.depthScale.DepthMin;
    for (int item = 1; item <= 9; ++item) settings.depthView.ItemWidthMm[item] = 35;
  }
  void Draw(RecordedPage& page, int item, const DepthPageStyle& style) {
    const DepthFigureData data{
        results->max, results->NLAY, settings.depthView, settings.depthScale};
    DrawDepthColumn(page.canvas, data, frame, style, item, 0);
  }
};

TEST(DepthViewerColumns, StaircaseAxisIsChosenOnlyWhenAutomaticAndItsGridStartsAtOneStep) {
  // Largest stress 37 kN/m2 drawn as steps: the viewer stores 1.3 x 37 and NiceCeiling(37) / 2
  // = 20 (the report's staircase would take NiceCeiling(48.1) / 2 = 25) and labels 20 and 40.
  ViewerColumn column;
  for (int i = 1; i <= 7; ++i)
    column.results->max.MaxResponseTable[MaxColumn::MaxStress][i] = 37 - i;
  column.settings.depthView.LayerCurveStyle = 1;
  RecordedPage page;
  column.Draw(page, ItemStress, DepthPageStyle::ViewerScreen());
  EXPECT_FLOAT_EQ(column.settings.depthView.AxisMax[ItemStress], 1.3f * 36);
  EXPECT_FLOAT_EQ(column.settings.depthView.TickStep[ItemStress], 20);
  EXPECT_FLOAT_EQ(column.settings.depthView.AxisMin[ItemStress], 0);
  EXPECT_TRUE(page.HasText(QStringLiteral("20")));
  EXPECT_TRUE(page.HasText(QStringLiteral("40")));
  EXPECT_FALSE(page.HasText(QStringLiteral("0")));
  // A stored axis is used as it stands, and the paper chooses no step.
  column.settings.depthView.AxisMax[ItemAcc] = 500;
  column.settings.depthView.TickStep[ItemAcc] = 0;
  RecordedPage paper;
  column.Draw(paper, ItemAcc, DepthPageStyle::ViewerPaper());
  EXPECT_FLOAT_EQ(column.settings.depthView.AxisMax[ItemAcc], 500);
  EXPECT_FLOAT_EQ(column.settings.depthView.TickStep[ItemAcc], 0);
  EXPECT_FALSE(paper.HasText(QStringLiteral("100")));
}

TEST(DepthViewerColumns, ScreenFrameAndBaseBoxStandInsideThePicture) {
  // On the picture the right edge stands 15 twips (0.555 mm) inside the column, and the box
  // around the number column with the base row runs from the picture's top edge to 200 twips
  // below the plot bottom; the depth labels start at the left edge.
  ViewerColumn column;
  RecordedPage page;
  column.Draw(page, ItemUnitWeight, DepthPageStyle::ViewerScreen());
  const auto boxes = page.recording.OfKind(Kind::Box);
  ASSERT_EQ(boxes.size(), 1u);
  const float B = 18.5f + 135;
  EXPECT_NEAR(boxes[0].a.y(), 0, 1e-4);
  EXPECT_NEAR(boxes[0].b.x(), 35 - 0.555, 1e-4);
  EXPECT_NEAR(boxes[0].b.y(), B + 7.4, 1e-3);
  EXPECT_TRUE(page.HasText(QStringLiteral("1.80")));
  // The depth column on a picture of the viewer's density (1 / 0.037 twips per mm, 15 twips a
  // pixel at 96 dpi), where its texts fit at their own sizes.
  RecordedPage depth(1 / (0.037 * 15), 96);
  column.Draw(depth, ItemDepth, DepthPageStyle::ViewerScreen());
  for (const auto& p : depth.recording.OfKind(Kind::Text)) {
    // Each label starts with its leading blank at the left edge.
    if (p.text == QStringLiteral(" ")) {
      EXPECT_NEAR(p.a.x(), 0, 1e-4);
    }
    if (p.text == QString::fromUtf8("深　度")) {
      EXPECT_EQ(p.points, 7);
    }
  }
}

struct AxisCase {
  const char* source;
  int item;
  std::int16_t curveStyle;
  float largest;
  float step;
  float axisMax;
};

class ProfileAxis : public ::testing::TestWithParam<AxisCase> {};

TEST_P(ProfileAxis, StepAndMaximum) {
  const AxisCase& c = GetParam();
  auto results = MakeResults(5);
  const MaxColumn column = c.item == ItemStress   ? MaxColumn::MaxStress
                           : c.item == ItemStrain ? MaxColumn::MaxStrain
                                                  : MaxColumn::MaxAcc;
  for (int i = 1; i <= 5; ++i) results->max.MaxResponseTable[column][i] = c.largest * 0.5f;
  results->max.MaxResponseTable[column][2] = c.largest;
  ReportFigure figure(results);
  figure.settings.depthView.LayerCurveStyle = c.curveStyle;
  RecordedPage page;
  figure.Draw(page.canvas);
  EXPECT_FLOAT_EQ(figure.Step(c.item), c.step) << c.source;
  EXPECT_FLOAT_EQ(figure.Max(c.item), c.axisMax) << c.source;
}

INSTANTIATE_TEST_SUITE_P(
    Columns,
    ProfileAxis,
    ::testing::Values(
        AxisCase{
            "stress 40 as a mid-depth polyline: NiceCeiling(40) / 2", ItemStress, 0, 40, 25, 52},
        AxisCase{"stress 40 as steps: NiceCeiling(52) / 2", ItemStress, 1, 40, 30, 52},
        AxisCase{"strain 0.5 %: NiceCeiling(0.5) / 2", ItemStrain, 0, 0.5f, 0.3f, 0.65f},
        AxisCase{"acceleration 250: NiceCeiling(250) / 2", ItemAcc, 0, 250, 150, 325}));

TEST(DepthPageColumns, StoredStepStaysAcrossRedraws) {
  ReportFigure figure(MakeResults(5));
  RecordedPage first;
  figure.Draw(first.canvas);
  ASSERT_FLOAT_EQ(figure.Step(ItemAcc), 150);
  // A smaller maximum (360 -> axis 468) keeps the stored step: a later redraw reuses it.
  figure.results->max.MaxResponseTable[MaxColumn::MaxAcc][1] = 360;
  RecordedPage second;
  figure.Draw(second.canvas);
  EXPECT_FLOAT_EQ(figure.Step(ItemAcc), 150);
  EXPECT_FLOAT_EQ(figure.Max(ItemAcc), 468);
  EXPECT_TRUE(second.HasText(QStringLiteral("450")));
}

TEST(DepthPageColumns, StaleStepIsChosenAgainAndGridIsBounded) {
  // A step left from a run with tiny maxima would draw millions of grid lines.
  ReportFigure figure(MakeResults(5));
  figure.settings.depthView.TickStep[ItemAcc] = 1e-6f;
  figure.settings.depthView.TickStep[ItemVel] = 1e9f;  // and one far beyond the axis
  RecordedPage page;
  figure.Draw(page.canvas);
  EXPECT_FLOAT_EQ(figure.Step(ItemAcc), 150);
  EXPECT_FLOAT_EQ(figure.Step(ItemVel), 20);  // largest velocity 30: NiceCeiling(30) / 2
  EXPECT_LT(page.recording.primitives().size(), 20000u);
}

TEST(DepthPageColumns, ZeroRecordDrawsFiniteAxesAndProfilesAtZero) {
  auto results = MakeResults(4);
  for (auto& column : results->max.MaxResponseTable) column.fill(0);
  ReportFigure figure(results);
  RecordedPage page;
  figure.Draw(page.canvas);
  EXPECT_TRUE(AllFinite(page.recording));
  for (int item = ItemAcc; item <= ItemDamping; ++item) {
    EXPECT_FLOAT_EQ(figure.Max(item), 1) << item;
    EXPECT_FLOAT_EQ(figure.Min(item), -0.15f) << item;
    EXPECT_FLOAT_EQ(figure.Step(item), 0.5f) << item;
  }
}

TEST(DepthPageColumns, TinyMaximaCountAsZeroAndStayFinite) {
  // A largest value of 1e-44 (a subnormal single) would give 30 mm / 1.5e-44 = infinity per
  // unit; such a column takes the axis of a zero column.
  auto results = MakeResults(4);
  for (int i = 1; i <= 4; ++i) results->max.MaxResponseTable[MaxColumn::MaxAcc][i] = 1e-44f;
  ReportFigure figure(results);
  RecordedPage page;
  figure.Draw(page.canvas);
  EXPECT_TRUE(AllFinite(page.recording));
  EXPECT_FLOAT_EQ(figure.Max(ItemAcc), 1);
  EXPECT_FLOAT_EQ(figure.Step(ItemAcc), 0.5f);
}

TEST(DepthPageColumns, OneColumnDrawsAtItsOwnLeftEdge) {
  // A single column (as a viewer draws it into its own picture) from x = 0.
  ReportFigure figure(MakeResults(5));
  RecordedPage page;
  const DepthFigureData data = figure.Data();
  DrawDepthColumn(page.canvas, data, figure.frame, DepthPageStyle::ReportScreen(), ItemAcc, 0);
  float left = 1e9f, right = -1e9f;
  for (const auto& p : page.recording.OfKind(Kind::Line)) {
    left = std::min({left, static_cast<float>(p.a.x()), static_cast<float>(p.b.x())});
    right = std::max({right, static_cast<float>(p.a.x()), static_cast<float>(p.b.x())});
  }
  EXPECT_NEAR(left, 0, 1e-4);
  EXPECT_NEAR(right, 30, 1e-4);
  EXPECT_FLOAT_EQ(figure.Step(ItemAcc), 150);
  DrawDepthColumn(page.canvas, data, figure.frame, DepthPageStyle::ReportScreen(), 11, 0);
  DrawDepthColumn(page.canvas, data, figure.frame, DepthPageStyle::ReportScreen(), 0, 0);
}

// Every grid label of a column stands inside the column, the end labels too, so the right-end
// label of one column and the left-end label of the next never run together.
class GridLabelsInsideTheColumn : public ::testing::TestWithParam<int> {};

TEST_P(GridLabelsInsideTheColumn, OnScreenAndOnPaper) {
  const int item = GetParam();
  for (const DepthPageStyle& style :
       {DepthPageStyle::ReportScreen(), DepthPageStyle::ReportPaper()}) {
    ReportFigure figure(MakeResults(8));
    RecordedPage page;
    const DepthFigureData data = figure.Data();
    DrawDepthColumn(page.canvas, data, figure.frame, style, item, 0);
    const float width = figure.settings.depthView.ItemWidthMm[item];
    ASSERT_GT(width, 0);
    int labels = 0;
    for (const auto& p : page.recording.OfKind(Kind::Text)) {
      bool number = false;
      p.text.toDouble(&number);
      if (!number) continue;  // the heading
      ++labels;
      const double textWidth = TextByteWidth(p.text) * p.points / 2;  // the recording's rule
      EXPECT_GE(p.a.x(), -1e-3) << item << " " << p.text.toStdString();
      EXPECT_LE(p.a.x() + textWidth, width + 1e-3) << item << " " << p.text.toStdString();
    }
    EXPECT_GE(labels, 2) << item;
  }
}

INSTANTIATE_TEST_SUITE_P(
    ProfileColumns,
    GridLabelsInsideTheColumn,
    ::testing::Values(ItemAcc, ItemVel, ItemDisp, ItemStress, ItemStrain, ItemVsPair, ItemDamping));

struct DegenerateCase {
  const char* what;
  float depthSpan;
  float firstThickness;  // 0: a layer of zero thickness
  float axisLength;
  float nan;  // a value that is not finite among the maxima (0: none)
};

class DegenerateDepth : public ::testing::TestWithParam<DegenerateCase> {};

TEST_P(DegenerateDepth, EveryCoordinateIsFinite) {
  const DegenerateCase& c = GetParam();
  auto results = MakeResults(6, 2);
  if (c.firstThickness == 0) {
    // Layers 2 and 3 of zero thickness: equal boundaries and centres.
    for (int i = 2; i <= 5; ++i)
      results->max.ResBottomDepth[i] = results->max.ResBottomDepth[i - 1] + (i <= 3 ? 0 : 2);
    for (int i = 2; i <= 5; ++i) results->max.ResMidDepth[i] = results->max.ResBottomDepth[i];
  }
  if (c.nan != 0) results->max.MaxResponseTable[MaxColumn::MaxVel][2] = c.nan;
  ReportFigure figure(results);
  figure.settings.depthScale.DepthAxisLengthMm = c.axisLength;
  if (c.depthSpan >= -1) figure.frame.DepthSpan = c.depthSpan;
  for (const auto& style : {DepthPageStyle::ReportScreen(), DepthPageStyle::ReportPaper()}) {
    RecordedPage page;
    figure.Draw(page.canvas, style);
    EXPECT_TRUE(AllFinite(page.recording)) << c.what;
    EXPECT_TRUE(page.HasText(DepthPageTitle())) << c.what;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Guards,
    DegenerateDepth,
    ::testing::Values(
        DegenerateCase{"depth span 0", 0, 2, 135, 0},
        DegenerateCase{"negative depth span", -1, 2, 135, 0},
        DegenerateCase{"zero-thickness layers", -2, 0, 135, 0},
        DegenerateCase{
            "a velocity that is not a number", -2, 2, 135, std::numeric_limits<float>::quiet_NaN()},
        DegenerateCase{
            "an infinite velocity", -2, 2, 135, std::numeric_limits<float>::infinity()}));

TEST(DepthPageColumns, DepthLabelsAndNumberColumns) {
  // Four layers of 2 m above the base: labels 0.00 .. 8.00, each below 10 with the extra
  // blank except the last one at DepthMax; Vs as whole numbers, unit weight with two decimals,
  // and the base layer's values in the base row.
  ReportFigure figure(MakeResults(5));
  RecordedPage page;
  figure.Draw(page.canvas);
  const auto texts = page.Texts();
  int blanks = 0;
  for (const QString& t : texts) blanks += t == QStringLiteral(" ") ? 1 : 0;
  EXPECT_EQ(blanks, 4);  // 0, 2, 4, 6 m; 8 m is the bottom label
  for (const char* label : {"  0.00", "  2.00", "  4.00", "  6.00", "  8.00"}) {
    EXPECT_TRUE(page.HasText(QString::fromUtf8(label))) << label;
  }
  for (const char* value : {"160", "170", "200", "1.80"}) {
    EXPECT_TRUE(page.HasText(QString::fromUtf8(value))) << value;  // 200: the base layer
  }
  for (const char* header : {"深　度",
                             "(m)",
                             "せん断波速度",
                             "(g/cm3)",
                             "絶対加速度",
                             "(cm/s2)",
                             "収束減衰定数",
                             "(kN/m2)",
                             "初期値",
                             "収束値"}) {
    bool found = false;
    for (const QString& t : texts) found = found || t.trimmed() == QString::fromUtf8(header);
    EXPECT_TRUE(found) << header;
  }
  // The base row's box of both number columns reaches 6.4 mm below the plot bottom.
  int boxes = 0;
  for (const auto& p : page.recording.OfKind(Kind::Box)) {
    if (std::fabs(p.b.y() - (166.7 + 6.4)) < 1e-3) ++boxes;
  }
  EXPECT_EQ(boxes, 2);
}

TEST(DepthPageColumns, EqualLayerFormatShowsRealDepths) {
  auto results = MakeResults(5, 2.5f);
  ReportFigure figure(results);
  figure.settings.depthScale.DepthAxisFormat = 1;
  FillLayerCoordinates(figure.settings.depthScale, results->max);
  figure.settings.depthScale.DepthMax = 0;
  NormaliseDepthScale(figure.settings.depthScale, 5);
  figure.frame.DepthSpan = figure.settings.depthScale.DepthMax;
  RecordedPage page;
  figure.Draw(page.canvas);
  EXPECT_TRUE(page.HasText(QStringLiteral("  7.50")));
  EXPECT_TRUE(page.HasText(QStringLiteral("  10.00")));  // at DepthMax, layer index 4
}

TEST(DepthPagePrint, PaperAndOrientationFollowTheAxisLength) {
  for (const float length : {135.0f, 150.0f, 151.0f}) {
    ReportFigure figure(MakeResults(5));
    figure.settings.depthScale.DepthAxisLengthMm = length;
    RecordingBackend recording(
        QSizeF(2000, 2000), RenderContext{RenderMedium::Paper, 600, {}}, true);
    PlotCanvas paper(recording);
    const DepthFigureData data = figure.Data();
    PrintDepthPage(paper, data, figure.frame, DepthPageStyle::ReportPaper());
    const auto pages = recording.OfKind(Kind::BeginPage);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].setup.paperSize, length > 150 ? PageSetup::kA3 : PageSetup::kA4);
    EXPECT_EQ(pages[0].setup.orientation,
              length > 150 ? PageSetup::kPortrait : PageSetup::kLandscape);
    // The title at 12 points, 185 mm down: millimetres at 600 dots per inch.
    bool title = false;
    for (const auto& p : recording.OfKind(Kind::Text)) {
      if (p.text == DepthPageTitle()) {
        title = true;
        EXPECT_DOUBLE_EQ(p.points, 12);
        EXPECT_NEAR(p.a.y(), 185 * 600 / 25.4, 0.01);
      }
    }
    EXPECT_TRUE(title);
    EXPECT_TRUE(AllFinite(recording));
  }
}

// The logarithmic mid-depth profile on the report's screen style, in the 30 mm stress column
// at 10 mm: four layers of 2 m with 1, 10, 100 and 1000. Closed form: log10 m = 0, log10 M = 3,
// pad 0.9, axis -0.9 .. 3.9 (4.8 decades over 30 mm), grid at the decades 0 to 3 (from the
// integer part of -0.9 toward zero), the curve from the left edge at the surface (the value 0
// above the first centre) through each layer centre at L + (log10 v + 0.9) x 30 / 4.8.
struct LogFigure {
  ReportFigure figure{MakeResults(5)};
  RecordedPage page;
  explicit LogFigure(std::initializer_list<float> values) {
    int i = 1;
    for (const float v : values)
      figure.results->max.MaxResponseTable[MaxColumn::MaxStress][i++] = v;
    const DepthFigureData data = figure.Data();
    PlotMidDepthLogProfile(page.canvas,
                           data,
                           figure.frame,
                           DepthPageStyle::ReportScreen(),
                           MaxColumn::MaxStress,
                           ItemStress,
                           10);
  }
  // The curve: the lines drawn in the widest pen.
  std::vector<RecordingBackend::Primitive> Curve() const {
    const auto lines = page.recording.OfKind(Kind::Line);
    double widest = 0;
    for (const auto& p : lines) widest = std::max(widest, p.width);
    std::vector<RecordingBackend::Primitive> curve;
    for (const auto& p : lines) {
      if (p.width == widest) curve.push_back(p);
    }
    return curve;
  }
};

TEST(DepthPageLogProfile, DecadeAxisGridAndCurveThroughTheLayerCentres) {
  LogFigure log({1, 10, 100, 1000});
  EXPECT_FLOAT_EQ(log.figure.Step(ItemStress), 1);
  EXPECT_FLOAT_EQ(log.figure.Max(ItemStress), 3.9f);
  EXPECT_FLOAT_EQ(log.figure.Min(ItemStress), -0.9f);
  EXPECT_EQ(
      log.page.Texts(),
      (std::vector<QString>{
          QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
  const float mmPerDecade = 30 / 4.8f;
  const DepthGeometry g = DepthGeometryFor(log.figure.settings.depthScale, log.figure.frame);
  // Each grid line is dashed 1 / 0.5 mm at its decade, its label 3 mm above the plot top.
  for (int k = 0; k <= 3; ++k) {
    const float x = 10 + (static_cast<float>(k) + 0.9f) * mmPerDecade;
    int dashes = 0;
    for (const auto& p : log.page.recording.OfKind(Kind::Line)) {
      if (std::fabs(p.a.x() - x) < 1e-3 && std::fabs(p.b.x() - x) < 1e-3) {
        ++dashes;
        EXPECT_LE(std::fabs(p.b.y() - p.a.y()), 1 + 1e-3);
      }
    }
    EXPECT_GT(dashes, 80) << k;  // 135 mm of dashes of 1 mm and gaps of 0.5 mm
  }
  for (const auto& p : log.page.recording.OfKind(Kind::Text)) EXPECT_EQ(p.points, 6);
  const auto curve = log.Curve();
  ASSERT_EQ(curve.size(), 4u);
  EXPECT_NEAR(curve[0].a.x(), 10, 1e-4);
  EXPECT_NEAR(curve[0].a.y(), g.T, 1e-4);
  for (int i = 1; i <= 4; ++i) {
    const auto& end = curve[static_cast<std::size_t>(i - 1)].b;
    EXPECT_NEAR(end.x(), 10 + (static_cast<float>(i - 1) + 0.9f) * mmPerDecade, 1e-3) << i;
    EXPECT_NEAR(end.y(), g.Row(2.0f * static_cast<float>(i) - 1), 1e-3) << i;
  }
}

// Values of 100 to 1000 put AxisMin at 1.7: the first decade drawn is 2, inside the column; a
// line at 1 would stand 4.3 mm left of the column's edge, over its neighbour.
TEST(DepthPageLogProfile, GridStartsAtTheFirstDecadeInsideTheColumn) {
  LogFigure log({100, 200, 500, 1000});
  EXPECT_FLOAT_EQ(log.figure.Min(ItemStress), 1.7f);
  EXPECT_EQ(log.page.Texts(), (std::vector<QString>{QStringLiteral("2"), QStringLiteral("3")}));
  for (const auto& p : log.page.recording.OfKind(Kind::Line)) {
    EXPECT_GE(std::min(p.a.x(), p.b.x()), 10 - 1e-3);
  }
}

TEST(DepthPageLogProfile, DataTheLogarithmCannotShowDrawOnlyFiniteLines) {
  // A zero value: no axis, only the frame and the layer rules.
  LogFigure zero({0, 10, 100, 1000});
  EXPECT_TRUE(AllFinite(zero.page.recording));
  EXPECT_FLOAT_EQ(zero.figure.Step(ItemStress), 1);
  EXPECT_FLOAT_EQ(zero.figure.Max(ItemStress), 0);
  EXPECT_FLOAT_EQ(zero.figure.Min(ItemStress), 0);
  EXPECT_TRUE(zero.page.Texts().empty());
  EXPECT_FALSE(zero.page.recording.OfKind(Kind::Line).empty());
  // Every value equal: one decade on either side, the curve below the surface runs straight
  // down the middle of the column.
  LogFigure equal({5, 5, 5, 5});
  EXPECT_TRUE(AllFinite(equal.page.recording));
  EXPECT_FLOAT_EQ(equal.figure.Max(ItemStress), std::log10(5.0f) + 1);
  EXPECT_FLOAT_EQ(equal.figure.Min(ItemStress), std::log10(5.0f) - 1);
  const auto curve = equal.Curve();
  ASSERT_EQ(curve.size(), 4u);
  for (std::size_t i = 1; i < curve.size(); ++i) EXPECT_NEAR(curve[i].b.x(), 25, 1e-3) << i;
}

// The viewer's screen constants, in millimetres of its pictures (296 mm over 8000 twips): grid
// dashes and gaps of 20 twips, grid labels 130 twips above the plot top, curves 2 pixels wide
// and the dashed initial Vs 1 pixel wide in dashes of 60 twips; the Vs pair has no legend.
TEST(DepthViewerColumns, ScreenDashesLabelRowLineWidthsAndNoVsLegend) {
  const float mmPerTwip = 296.0f / 8000;
  const float T = 18.5f;  // header top at 0, header 18.5 mm high
  auto lengthOf = [](const RecordingBackend::Primitive& p) {
    return std::hypot(p.b.x() - p.a.x(), p.b.y() - p.a.y());
  };
  ViewerColumn column;
  RecordedPage stress;
  column.Draw(stress, ItemStress, DepthPageStyle::ViewerScreen());
  int gridDashes = 0, curve = 0;
  for (const auto& p : stress.recording.OfKind(Kind::Line)) {
    const bool vertical = std::fabs(p.a.x() - p.b.x()) < 1e-4;
    if (p.width == 1 && vertical && std::fabs(lengthOf(p) - 20 * mmPerTwip) < 1e-3) ++gridDashes;
    if (p.width == 2) ++curve;
    EXPECT_NE(p.width, 3);  // the report's curve width
  }
  EXPECT_GT(gridDashes, 100);  // 135 mm in dashes and gaps of 0.74 mm, two lines at least
  EXPECT_EQ(curve, 7);         // one segment to each of the seven layer centres
  int labels = 0;
  for (const auto& p : stress.recording.OfKind(Kind::Text)) {
    if (std::fabs(p.a.y() - (T - 130 * mmPerTwip)) < 1e-3) {
      ++labels;
      EXPECT_EQ(p.points, 6) << p.text.toStdString();
    }
  }
  EXPECT_GE(labels, 2);

  RecordedPage vs;
  column.Draw(vs, ItemVsPair, DepthPageStyle::ViewerScreen());
  EXPECT_TRUE(vs.HasText(QString::fromUtf8("せん断波速度")));
  for (const QString& t : vs.Texts()) {
    EXPECT_FALSE(t.contains(QString::fromUtf8("初期値")) || t.contains(QString::fromUtf8("収束値")))
        << t.toStdString();
  }
  int initialDashes = 0, converged = 0;
  for (const auto& p : vs.recording.OfKind(Kind::Line)) {
    if (p.width == 1 && std::fabs(lengthOf(p) - 60 * mmPerTwip) < 1e-3) ++initialDashes;
    if (p.width == 2) ++converged;
  }
  EXPECT_GT(initialDashes, 20);
  EXPECT_EQ(converged, 2 * 7);  // across and down for each of the seven layers
}

}  // namespace
}  // namespace grova
