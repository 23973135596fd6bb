// Labels that fit their room: the texts of every depth column stay inside the column on the
// screen pages and the paper of the report and the depth viewer, at the widths of either, and
// keep their own sizes where they fit; the fitting helpers of the canvas themselves.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <cmath>
#include <string>

#include "plot/DepthPanel.h"
#include "plot/DisplaySettingsRules.h"
#include "plot/PlotCanvasBackends.h"
#include "plot/WaveSheet.h"
#include "tests/plot/ReportTestData.h"

namespace grova {
namespace {

using testing::MakeResults;
using testing::SettingsFor;
using Kind = RecordingBackend::Kind;

// The drawn extent of a recorded text along x in device units: from its first to its last
// character that shows (blanks show nothing), by the recording's measure.
struct Extent {
  double from, to;
};
Extent VisibleExtent(const RecordingBackend::Primitive& p, double dotsPerInch) {
  const double halfEm = p.points * dotsPerInch / 72.0 / 2;
  const QString trimmedFront = QString(p.text).remove(QRegularExpression(QStringLiteral("^ +")));
  const QString trimmed = p.text.trimmed();
  const double lead = TextByteWidth(p.text) - TextByteWidth(trimmedFront);
  return {p.a.x() + lead * halfEm, p.a.x() + (lead + TextByteWidth(trimmed)) * halfEm};
}

enum class Widths { Report, ViewerDesign };

struct FitCase {
  const char* name;
  DepthPageStyle (*style)();
  bool paper;
  double deviceUnitsPerMm;  // screen: pixels of the picture per millimetre of the figure
  float headerTopTwips;
  float mmPerTwip;
  Widths widths;
  int lastItem;
};

std::ostream& operator<<(std::ostream& out, const FitCase& c) {
  return out << c.name;
}

// The report's page picture is 9000 twips (600 pixels) for 297 mm at its default size, and
// 5650 twips for a window 6000 twips wide; the viewer's pictures have 1 / 0.037 twips per mm.
constexpr double kReportDefault = 600.0 / 297;
constexpr double kReportSmall = 5650.0 / 15 / 297;
constexpr double kViewerScreen = 1 / (0.037 * 15);

class DepthColumnTexts : public ::testing::TestWithParam<FitCase> {};

TEST_P(DepthColumnTexts, StayInsideTheirColumn) {
  const FitCase& c = GetParam();
  auto results = MakeResults(8);
  // Depths past 10 m give the widest depth labels ("  12.00").
  DisplaySettings settings = SettingsFor(*results);
  NormaliseDepthScale(settings.depthScale, results->NLAY);
  ResetReportDepthItems(settings.depthView);
  if (c.widths == Widths::ViewerDesign) {
    for (int n = 1; n <= 9; ++n) settings.depthView.ItemWidthMm[n] = (n <= 3 ? 541 : 946) * 0.037f;
  }
  DepthPageFrame frame;
  frame.HeaderTopTwips = c.headerTopTwips;
  frame.MmPerTwip = c.mmPerTwip;
  frame.DepthSpan = settings.depthScale.DepthMax - settings.depthScale.DepthMin;
  const double dpi = c.paper ? 600 : 96;
  const DepthPageStyle style = c.style();
  for (int item = 1; item <= c.lastItem; ++item) {
    const float width = settings.depthView.ItemWidthMm[item];
    const float left = 10;
    RecordingBackend recording(
        QSizeF(400 * c.deviceUnitsPerMm, 300 * c.deviceUnitsPerMm),
        RenderContext{c.paper ? RenderMedium::Paper : RenderMedium::Screen, dpi, {}},
        c.paper);
    PlotCanvas canvas(recording);
    if (c.paper) {
      canvas.ScaleMillimetres();
    } else {
      canvas.Scale(0, 0, 400, 300);
    }
    const DepthFigureData data{
        results->max, results->NLAY, settings.depthView, settings.depthScale};
    DrawDepthColumn(canvas, data, frame, style, item, left);
    const double unitsPerMm = c.paper ? dpi / 25.4 : c.deviceUnitsPerMm;
    // The header's lines end above the grid labels, which stand this far above the plot top.
    const double plotTop = c.headerTopTwips * c.mmPerTwip + 18.5;
    const double gridLabelsTop = plotTop - std::max(style.gridLabelRise, style.numberGridLabelRise);
    int texts = 0;
    for (const auto& p : recording.OfKind(Kind::Text)) {
      if (p.text.trimmed().isEmpty()) continue;
      ++texts;
      const Extent e = VisibleExtent(p, dpi);
      EXPECT_GE(e.from / unitsPerMm, left - 1e-3)
          << "item " << item << ": \"" << p.text.toStdString() << "\" at " << p.points << " pt";
      EXPECT_LE(e.to / unitsPerMm, left + width + 1e-3)
          << "item " << item << ": \"" << p.text.toStdString() << "\" at " << p.points << " pt";
      const double top = p.a.y() / unitsPerMm;
      const double em = p.points * dpi / 72 / unitsPerMm;
      if (top < gridLabelsTop - 1e-3) {
        EXPECT_LE(top + em, gridLabelsTop + 1e-3)
            << "item " << item << ": \"" << p.text.toStdString() << "\" at " << p.points << " pt";
      }
    }
    EXPECT_GE(texts, 2) << "item " << item;  // at least the header
  }
}

INSTANTIATE_TEST_SUITE_P(ScreenAndPaper,
                         DepthColumnTexts,
                         ::testing::Values(FitCase{"report screen at its default size",
                                                   &DepthPageStyle::ReportScreen,
                                                   false,
                                                   kReportDefault,
                                                   400,
                                                   297.0f / 9000,
                                                   Widths::Report,
                                                   10},
                                           FitCase{"report screen in a smaller window",
                                                   &DepthPageStyle::ReportScreen,
                                                   false,
                                                   kReportSmall,
                                                   400,
                                                   297.0f / 5650,
                                                   Widths::Report,
                                                   10},
                                           FitCase{"report paper",
                                                   &DepthPageStyle::ReportPaper,
                                                   true,
                                                   0,
                                                   400,
                                                   297.0f / 9000,
                                                   Widths::Report,
                                                   10},
                                           FitCase{"viewer screen, design widths",
                                                   &DepthPageStyle::ViewerScreen,
                                                   false,
                                                   kViewerScreen,
                                                   0,
                                                   0.037f,
                                                   Widths::ViewerDesign,
                                                   9},
                                           FitCase{"viewer screen, the report's widths",
                                                   &DepthPageStyle::ViewerScreen,
                                                   false,
                                                   kViewerScreen,
                                                   0,
                                                   0.037f,
                                                   Widths::Report,
                                                   9},
                                           FitCase{"viewer paper, design widths",
                                                   &DepthPageStyle::ViewerPaper,
                                                   true,
                                                   0,
                                                   400,
                                                   0.037f,
                                                   Widths::ViewerDesign,
                                                   9},
                                           FitCase{"viewer paper, the report's widths",
                                                   &DepthPageStyle::ViewerPaper,
                                                   true,
                                                   0,
                                                   400,
                                                   0.037f,
                                                   Widths::Report,
                                                   9}));

TEST(DepthColumnTexts, KeepTheirOwnSizeWhereTheyFit) {
  // On the report's paper the profile headers (9 points) and the depth labels (9 points) fit
  // their 30 mm and 15 mm columns and keep their sizes; the 12-byte headers of the 20 mm number
  // columns at 8 points fit as well.
  auto results = MakeResults(8);
  DisplaySettings settings = SettingsFor(*results);
  NormaliseDepthScale(settings.depthScale, results->NLAY);
  ResetReportDepthItems(settings.depthView);
  DepthPageFrame frame;
  frame.DepthSpan = settings.depthScale.DepthMax - settings.depthScale.DepthMin;
  RecordingBackend recording(QSizeF(5000, 5000), RenderContext{RenderMedium::Paper, 600, {}}, true);
  PlotCanvas canvas(recording);
  canvas.ScaleMillimetres();
  const DepthFigureData data{results->max, results->NLAY, settings.depthView, settings.depthScale};
  DrawDepthColumns(canvas, data, frame, DepthPageStyle::ReportPaper());
  int checked = 0;
  for (const auto& p : recording.OfKind(Kind::Text)) {
    const std::string text = p.text.trimmed().toStdString();
    if (text == "絶対加速度" || text == "深　度" || text == "12.00") {
      EXPECT_EQ(p.points, 9) << text;
      ++checked;
    }
    if (text == "単位体積重量") {
      EXPECT_EQ(p.points, 8) << text;
      ++checked;
    }
  }
  EXPECT_EQ(checked, 4);
}

TEST(TextFitting, ShrinksOnlyWhatIsTooWideAndKeepsItInsideTheSpan) {
  // The recording measures 10 points at 72 dpi as 5 units a byte: "ABCD" is 20 units wide.
  RecordingBackend recording(QSizeF(100, 100), RenderContext{RenderMedium::Screen, 72, {}});
  PlotCanvas canvas(recording);
  canvas.Scale(0, 0, 100, 100);
  canvas.SetFontSize(10);
  const QString text = QStringLiteral("ABCD");
  EXPECT_FLOAT_EQ(FittingFontSize(canvas, text, 10, 20), 10);
  EXPECT_FLOAT_EQ(FittingFontSize(canvas, text, 10, 25), 10);
  EXPECT_LE(FittingFontSize(canvas, text, 10, 10) * 2, 10.0f + 1e-4f);
  EXPECT_GT(FittingFontSize(canvas, text, 10, 10), 4.5f);
  EXPECT_FLOAT_EQ(FittingFontSize(canvas, text, 10, 0), kSmallestFittedSize);
  EXPECT_LE(FittingFontSizeForHeight(canvas, 10, 5), 5.0f + 1e-4f);

  // Centred on 12 in the span 2 .. 22 the text would start at 2 and end at 22: it fits. Centred
  // on 5 it would start left of the span and is moved in; in the span 0 .. 10 it shrinks.
  canvas.SetCurrentY(30);
  PrintTextWithin(canvas, text, 2, 22, true, CentredOn{12, 0.5f});
  PrintTextWithin(canvas, text, 2, 40, true, CentredOn{5, 0.5f});
  canvas.SetCurrentX(8);
  PrintTextWithin(canvas, text, 0, 10, true);
  const auto drawn = recording.OfKind(Kind::Text);
  ASSERT_EQ(drawn.size(), 3u);
  EXPECT_NEAR(drawn[0].a.x(), 2, 1e-4);
  EXPECT_EQ(drawn[0].points, 10);
  EXPECT_NEAR(drawn[1].a.x(), 2, 1e-4);
  EXPECT_EQ(drawn[1].points, 10);
  EXPECT_LE(drawn[2].points, 5 + 1e-4);
  EXPECT_GE(drawn[2].a.x(), 0);
  EXPECT_LE(drawn[2].a.x() + TextByteWidth(text) * drawn[2].points / 2, 10 + 1e-3);
  // Each line moves the current y down one line of the canvas's own size, 10 units.
  EXPECT_NEAR(drawn[1].a.y() - drawn[0].a.y(), 10, 1e-4);
  EXPECT_NEAR(canvas.CurrentY(), 60, 1e-4);
  EXPECT_FLOAT_EQ(canvas.FontSize(), 10);
}

// ---- Wave sheets with many panels -------------------------------------------------------------

struct PanelCase {
  int count;
  bool portrait;
  bool paper;
};

std::ostream& operator<<(std::ostream& out, const PanelCase& c) {
  return out << c.count << (c.portrait ? " portrait" : " landscape")
             << (c.paper ? " paper" : " screen");
}

// A text's box in millimetres by the recording's measure.
struct TextBox {
  QString text;
  double left, top, right, bottom;
};

class ManyPanels : public ::testing::TestWithParam<PanelCase> {};

TEST_P(ManyPanels, KeepTheCurveAndTheirLabelsApart) {
  const PanelCase& c = GetParam();
  auto results = MakeResults(8);
  WaveSheetLayout layout;
  layout.SheetCount = 1;
  layout.SheetWaveCount[1] = static_cast<std::int16_t>(c.count);
  layout.SheetOrientation[1] = c.portrait ? PageSetup::kPortrait : PageSetup::kLandscape;
  layout.SheetTitle[1] = "試験";
  for (int k = 1; k <= c.count; ++k) {
    layout.WaveCode[1][k] =
        static_cast<std::int16_t>(10 * ((k - 1) % 8 + 1) + WaveKindNumber(WaveKind::EFA));
  }
  const WaveSheetData data{results->waves, results->NLAY, results->StepCount, results->DT};
  const WaveSheetStyle style =
      c.paper ? WaveSheetStyle::ViewerPaper() : WaveSheetStyle::ViewerScreen();
  WaveSheetPainter painter(data, layout, style);
  // The viewer's sheet picture shows about 1.76 pixels per millimetre of the sheet.
  const double dpi = c.paper ? 600 : 96;
  const double unitsPerMm = c.paper ? dpi / 25.4 : 1.76;
  const QSizeF sheet = c.portrait ? QSizeF(210, 296) : QSizeF(296, 210);
  RecordingBackend recording(
      sheet * unitsPerMm,
      RenderContext{c.paper ? RenderMedium::Paper : RenderMedium::Screen, dpi, {}},
      c.paper);
  PlotCanvas canvas(recording);
  if (c.paper) canvas.ScaleMillimetres();
  painter.DrawSheet(canvas, 1);

  // Half of every panel at least is left to the curve: the amplitude axis at x 35 spans it
  // (the other vertical lines there are the ticks of time 0, 2 mm at most).
  const double panel = painter.PanelHeightMm();
  int axes = 0;
  for (const auto& p : recording.OfKind(Kind::Line)) {
    const double x1 = p.a.x() / unitsPerMm, x2 = p.b.x() / unitsPerMm;
    const double length = std::fabs(p.b.y() - p.a.y()) / unitsPerMm;
    if (std::fabs(x1 - 35) < 1e-3 && std::fabs(x2 - 35) < 1e-3 && length > 2 + 1e-3) {
      ++axes;
      EXPECT_GE(length, panel / 2 - 1e-3);
    }
  }
  EXPECT_EQ(axes, c.count);

  // The amplitude labels (numbers left of the plot) and the headers never overlap one another.
  std::vector<TextBox> boxes;
  for (const auto& p : recording.OfKind(Kind::Text)) {
    const QString t = p.text.trimmed();
    const bool amplitude = p.a.x() / unitsPerMm < 35 &&
                           QRegularExpression(QStringLiteral("^-?[0-9.]+$")).match(t).hasMatch();
    const bool header = t.startsWith(QStringLiteral("Layer No."));
    if (!amplitude && !header) continue;
    const double em = p.points / 72 * 25.4 * (c.paper ? 1 : dpi / 25.4 / unitsPerMm);
    const Extent e = VisibleExtent(p, dpi);
    boxes.push_back({t,
                     e.from / unitsPerMm,
                     p.a.y() / unitsPerMm,
                     e.to / unitsPerMm,
                     p.a.y() / unitsPerMm + em});
  }
  EXPECT_GE(boxes.size(), static_cast<std::size_t>(4 * c.count));
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    for (std::size_t j = i + 1; j < boxes.size(); ++j) {
      const TextBox& a = boxes[i];
      const TextBox& b = boxes[j];
      const bool overlap = a.left < b.right - 1e-3 && b.left < a.right - 1e-3 &&
                           a.top < b.bottom - 1e-3 && b.top < a.bottom - 1e-3;
      EXPECT_FALSE(overlap) << '"' << a.text.toStdString() << "\" and \"" << b.text.toStdString()
                            << "\" at y " << a.top << " and " << b.top;
    }
  }
}

std::vector<PanelCase> PanelCases() {
  std::vector<PanelCase> cases;
  for (const int count : {3, 5, 10, 15, 20}) {
    for (const bool portrait : {true, false}) {
      for (const bool paper : {false, true}) cases.push_back({count, portrait, paper});
    }
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(UpToTwenty, ManyPanels, ::testing::ValuesIn(PanelCases()));

}  // namespace
}  // namespace grova
