// The canvas and its drawing helpers, checked through the recording back end.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <cmath>
#include <vector>

#include "plot/PlotCanvas.h"
#include "plot/PlotCanvasBackends.h"

namespace grova {
namespace {

using Kind = RecordingBackend::Kind;

struct NiceCase {
  float v;
  float expected;
  const char* source;
};

class NiceCeilingTest : public ::testing::TestWithParam<NiceCase> {};

// Goes to the next step above v, where the step is a tenth of the leading power of ten for a
// leading 1 and a whole one otherwise: 123.4 gives 130 and 250 gives 300. A value already on a
// step moves on, so 2 gives 3 and 100 gives 110.
TEST_P(NiceCeilingTest, RoundsUpToTheAxisMaximum) {
  const NiceCase& c = GetParam();
  EXPECT_FLOAT_EQ(NiceCeiling(c.v), c.expected) << c.source << ", v = " << c.v;
}

// 0.12 stays because the nearest float is a little below it, about 0.119999997, so the next step
// up is 0.12 itself.
INSTANTIATE_TEST_SUITE_P(
    Table,
    NiceCeilingTest,
    ::testing::Values(NiceCase{1, 1.1f, "leading digit 1: two digits"},
                      NiceCase{1.5f, 1.6f, "leading digit 1: two digits"},
                      NiceCase{2, 3, "leading digit 2: one digit"},
                      NiceCase{9.99f, 10, "leading digit 9"},
                      NiceCase{99, 100, "leading digit 9, two places"},
                      NiceCase{100, 110, "a round 1 goes one step up"},
                      NiceCase{123.4f, 130, "leading digit 1"},
                      NiceCase{250, 300, "leading digit 2"},
                      NiceCase{0.05f, 0.06f, "below 1"},
                      NiceCase{0.12f, 0.12f, "a single below 0.12 comes back as 0.12"},
                      NiceCase{0, 1e-11f, "nothing above any power: the smallest step"}));

struct ByteCase {
  const char* utf8;
  int bytes;
};

class TextByteWidthTest : public ::testing::TestWithParam<ByteCase> {};

TEST_P(TextByteWidthTest, CountsCodePageBytes) {
  EXPECT_EQ(TextByteWidth(QString::fromUtf8(GetParam().utf8)), GetParam().bytes) << GetParam().utf8;
  EXPECT_EQ(TextByteWidth(std::string_view(GetParam().utf8)), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(Table,
                         TextByteWidthTest,
                         ::testing::Values(ByteCase{"深　度", 6},
                                           ByteCase{"(cm/s2)", 7},
                                           ByteCase{"", 0},
                                           ByteCase{"ｶﾅ", 2},  // half-width katakana
                                           ByteCase{"Vs(m/s)", 7},
                                           ByteCase{"加速度(gal)", 11}));

// A recording canvas whose device units equal its user units.
struct Recorder {
  // The scale covers the 200 by 100 device area one to one, and at 72 dpi a point is one unit, so
  // the tests can read recorded coordinates and font sizes as user units.
  explicit Recorder(bool paged = false, RenderMedium medium = RenderMedium::Screen)
      : backend(QSizeF(200, 100), RenderContext{medium, 72, QSizeF(200, 100)}, paged),
        canvas(backend) {
    canvas.Scale(0, 0, 200, 100);
  }
  std::vector<RecordingBackend::Primitive> Lines() const { return backend.OfKind(Kind::Line); }
  // Must stay above canvas: members are built in the order they are declared, and the canvas is
  // constructed from a finished back end.
  RecordingBackend backend;
  PlotCanvas canvas;
};

// Start and end are compared in order, so a line drawn backwards fails. The tolerance covers the
// step from float to double, as 1.2f is really about 1.20000005.
void ExpectLine(const RecordingBackend::Primitive& p, double x1, double y1, double x2, double y2) {
  EXPECT_NEAR(p.a.x(), x1, 1e-5);
  EXPECT_NEAR(p.a.y(), y1, 1e-5);
  EXPECT_NEAR(p.b.x(), x2, 1e-5);
  EXPECT_NEAR(p.b.y(), y2, 1e-5);
}

TEST(DrawDashedPolylineTest, PatternRunsOnAcrossTheVertex) {
  Recorder r;
  // The first segment is 1.2 long: a dash of 1, then 0.2 of the gap of 0.5. The remaining 0.3 is
  // used up after the corner, and the next dash is cut off at the last point after 0.5.
  const std::vector<float> x{0, 1.2f, 1.2f};
  const std::vector<float> y{0, 0, 0.8f};
  // The two integers are the first and the last point, both included.
  DrawDashedPolyline(1, 0.5f, x, y, 0, 2, r.canvas);
  const auto lines = r.Lines();
  ASSERT_EQ(lines.size(), 2u);
  ExpectLine(lines[0], 0, 0, 1, 0);          // dash 0..1
  ExpectLine(lines[1], 1.2, 0.3, 1.2, 0.8);  // the gap ran 0.3 into the second segment
  // The current point ends at the last vertex, even where the pattern is in the middle of a dash.
  EXPECT_FLOAT_EQ(r.canvas.CurrentX(), 1.2f);
  EXPECT_FLOAT_EQ(r.canvas.CurrentY(), 0.8f);
}

TEST(DrawDashedPolylineTest, HugeOnLengthDrawsOneSolidLinePerSegment) {
  Recorder r;
  const std::vector<float> x{0, 50, 50};
  const std::vector<float> y{10, 10, 60};
  // The dash is longer than the whole path of 100, so it never reaches a gap. The line is still
  // split at the vertex, which is why two are recorded.
  DrawDashedPolyline(100000, 0, x, y, 0, 2, r.canvas);
  const auto lines = r.Lines();
  ASSERT_EQ(lines.size(), 2u);
  ExpectLine(lines[0], 0, 10, 50, 10);
  ExpectLine(lines[1], 50, 10, 50, 60);
}

// A pattern with no length cannot be stepped along, so this case has to come out as one plain
// line.
TEST(DrawDashedPolylineTest, BothLengthsZeroDrawASolidLine) {
  Recorder r;
  const std::vector<float> x{0, 30};
  const std::vector<float> y{0, 40};
  DrawDashedPolyline(0, 0, x, y, 0, 1, r.canvas);
  const auto lines = r.Lines();
  ASSERT_EQ(lines.size(), 1u);
  ExpectLine(lines[0], 0, 0, 30, 40);
}

TEST(DrawDashedPolylineTest, ZeroLengthSegmentKeepsThePattern) {
  // on 1, off 0.5: a vertex repeated inside a dash changes neither the state nor what remains.
  Recorder r;
  // The second and third points are the same. The dash reaches 0.6, goes on to 1.0 with its
  // remaining 0.4, the gap runs to 1.5 and a new dash is cut off at 1.8.
  const std::vector<float> x{0, 0.6f, 0.6f, 1.8f};
  const std::vector<float> y{0, 0, 0, 0};
  DrawDashedPolyline(1, 0.5f, x, y, 0, 3, r.canvas);
  std::vector<std::pair<double, double>> drawn;
  for (const auto& line : r.Lines()) {
    // A line without length may be recorded at the repeated point; it is left out because only the
    // visible pieces matter here.
    if (line.a != line.b) drawn.emplace_back(line.a.x(), line.b.x());
  }
  ASSERT_EQ(drawn.size(), 3u);
  EXPECT_NEAR(drawn[0].first, 0, 1e-6);
  EXPECT_NEAR(drawn[0].second, 0.6, 1e-6);
  EXPECT_NEAR(drawn[1].first, 0.6, 1e-6);
  EXPECT_NEAR(drawn[1].second, 1.0, 1e-6);
  EXPECT_NEAR(drawn[2].first, 1.5, 1e-6);
  EXPECT_NEAR(drawn[2].second, 1.8, 1e-6);
}

TEST(DrawDashedPolylineTest, IndicesBeyondTheArraysDrawNothingPastThem) {
  Recorder r;
  const std::vector<float> x{0, 10};
  const std::vector<float> y{0, 0};
  // The last index 5 is cut back to the end of the arrays, leaving the one segment from 0 to 10.
  DrawDashedPolyline(100, 0, x, y, 0, 5, r.canvas);
  ASSERT_EQ(r.Lines().size(), 1u);
  // Here the first index is already outside, so nothing is added and the count stays at 1.
  DrawDashedPolyline(100, 0, x, y, 7, 9, r.canvas);
  EXPECT_EQ(r.Lines().size(), 1u);
}

struct CentreCase {
  RenderMedium medium;
  float expected;
};

class CentreTextXTest : public ::testing::TestWithParam<CentreCase> {};

// The factor on paper is half that on the screen, so the same text starts at 40.4 on the screen
// and at 45.2 on paper.
TEST_P(CentreTextXTest, FactorFollowsTheMedium) {
  Recorder r(false, GetParam().medium);
  r.canvas.SetFontSize(10);
  // centre 50, "深　度" is 6 bytes: 50 - C * 10 * 6 / 2.
  EXPECT_FLOAT_EQ(CentreTextX(50, QStringLiteral("深　度"), r.canvas), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table,
                         CentreTextXTest,
                         ::testing::Values(CentreCase{RenderMedium::Screen, 50 - 0.32f * 30},
                                           CentreCase{RenderMedium::Paper, 50 - 0.16f * 30}));

TEST(CentreTextYTest, MovesUpBySixteenHundredthsOfTheSize) {
  // 20 - 0.16 * 10 = 18.4; y grows downwards, so less is higher.
  EXPECT_FLOAT_EQ(CentreTextY(20, 10), 18.4f);
}

TEST(PlotCanvasTest, SuperscriptIsHalfSizeAndRestoresTheFontSize) {
  Recorder r;
  r.canvas.SetFontSize(12);
  r.canvas.PrintText(QStringLiteral("(cm/s"));
  // Kept before the superscript is drawn, because that moves the current x on.
  const float afterUnit = r.canvas.CurrentX();
  DrawSuperscript(r.canvas, QStringLiteral("2"));
  EXPECT_FLOAT_EQ(r.canvas.FontSize(), 12);
  const auto texts = r.backend.OfKind(Kind::Text);
  ASSERT_EQ(texts.size(), 2u);
  // Half of 12. The font size read above is 12 again, so text after the superscript is not
  // affected.
  EXPECT_DOUBLE_EQ(texts[1].points, 6);
  EXPECT_NEAR(texts[1].a.x(), afterUnit, 1e-4);
  EXPECT_NEAR(texts[1].a.y(), texts[0].a.y(), 1e-4);  // at the top of the line it follows
  EXPECT_GT(r.canvas.CurrentX(), afterUnit);
}

TEST(PlotCanvasTest, EndOfLineMovesOneLineDown) {
  Recorder r;
  r.canvas.SetFontSize(10);  // 10 pt at 72 dpi: 10 device units = 10 user units
  r.canvas.MoveTo(30, 5);
  // The flag ends the line: x goes back to 0 and y goes down by the line height, here from 5 to
  // 15.
  r.canvas.PrintText(QStringLiteral("ab"), true);
  EXPECT_FLOAT_EQ(r.canvas.CurrentX(), 0);
  // Changes x alone, so the second text stays on the new line.
  r.canvas.SetCurrentX(30);
  r.canvas.PrintText(QStringLiteral("cd"));
  const auto texts = r.backend.OfKind(Kind::Text);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_DOUBLE_EQ(texts[0].a.y(), 5);
  EXPECT_DOUBLE_EQ(texts[1].a.y(), 15);
  EXPECT_DOUBLE_EQ(texts[1].a.x(), 30);
}

TEST(PlotCanvasTest, UserScaleIsMappedWithoutStretchingText) {
  // 200 x 100 device units showing 20 x 40 user units: x scaled 10, y 2.5.
  RecordingBackend backend(QSizeF(200, 100), RenderContext{RenderMedium::Screen, 72, {}});
  PlotCanvas canvas(backend);
  canvas.Scale(-10, 0, 10, 40);
  canvas.SetFontSize(9);
  // Runs from corner to corner of the user area, so it must come out as the full diagonal of the
  // device.
  canvas.Line(-10, 0, 10, 40);
  canvas.MoveTo(0, 20);
  canvas.PrintText(QStringLiteral("x"));
  const auto line = backend.OfKind(Kind::Line).at(0);
  ExpectLine(line, 0, 0, 200, 100);
  const auto text = backend.OfKind(Kind::Text).at(0);
  // (0 + 10) * 10 = 100 across and 20 * 2.5 = 50 down. Positions follow the scale, with a
  // different factor for each axis.
  EXPECT_DOUBLE_EQ(text.a.x(), 100);
  EXPECT_DOUBLE_EQ(text.a.y(), 50);
  EXPECT_DOUBLE_EQ(text.points, 9);  // the font size does not follow the scale
  // The current x moved by the text's device width (4.5) in user units of x (10 per unit).
  EXPECT_NEAR(canvas.CurrentX(), 0.45f, 1e-6);
}

TEST(PlotCanvasTest, MillimetreScaleUsesTheDeviceResolution) {
  RecordingBackend backend(QSizeF(2480, 3508), RenderContext{RenderMedium::Paper, 300, {}}, true);
  PlotCanvas canvas(backend);
  canvas.ScaleMillimetres();
  // One inch across and two down, so at 300 dpi the line must end at 300, 600.
  canvas.Line(0, 0, 25.4f, 50.8f);
  ExpectLine(backend.OfKind(Kind::Line).at(0), 0, 0, 300, 600);
}

TEST(PlotCanvasTest, BoxAndCircleUseForeColorAndDrawWidth) {
  Recorder r;
  r.canvas.SetForeColor(Qt::red);
  r.canvas.SetDrawWidth(3);
  // The corners are given in reverse and recorded with the smaller one first, as the checks on a
  // and b show.
  r.canvas.Box(10, 20, 5, 2);
  // A colour passed in the call wins over the fore colour, which the box above falls back on.
  r.canvas.Circle(50, 50, 4, QColor(Qt::blue));
  const auto box = r.backend.OfKind(Kind::Box).at(0);
  EXPECT_EQ(box.a, QPointF(5, 2));
  EXPECT_EQ(box.b, QPointF(10, 20));
  EXPECT_EQ(box.color, QColor(Qt::red));
  EXPECT_EQ(box.width, 3);
  const auto circle = r.backend.OfKind(Kind::Circle).at(0);
  EXPECT_EQ(circle.radius, 4);
  EXPECT_EQ(circle.color, QColor(Qt::blue));
}

// NewPage only closes the page; the next one begins with the first thing drawn on it. EndDoc
// straight after it therefore finds no open page, and one BeginPage is all that is recorded.
TEST(PlotCanvasTest, EndDocRightAfterNewPageLeavesNoBlankPage) {
  Recorder r(true, RenderMedium::Paper);
  r.canvas.Line(0, 0, 1, 1);
  r.canvas.NewPage();
  r.canvas.EndDoc();
  EXPECT_EQ(r.backend.OfKind(Kind::BeginPage).size(), 1u);
  EXPECT_EQ(r.backend.OfKind(Kind::EndDocument).size(), 1u);
}

TEST(PlotCanvasTest, PageSetupAfterNewPageAppliesToTheNextPage) {
  Recorder r(true, RenderMedium::Paper);
  r.canvas.Line(0, 0, 1, 1);
  r.canvas.NewPage();
  // Allowed here because the second page has not begun yet. The text below begins it and takes
  // over the size and orientation, while the first page keeps A4 portrait.
  r.canvas.SetPaperSize(PageSetup::kA3);
  r.canvas.SetOrientation(PageSetup::kLandscape);
  r.canvas.PrintText(QStringLiteral("p2"));
  r.canvas.EndDoc();
  const auto pages = r.backend.OfKind(Kind::BeginPage);
  // Both pages are indexed below, so the test must stop if the second never began.
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].setup.paperSize, PageSetup::kA4);
  EXPECT_EQ(pages[0].setup.orientation, PageSetup::kPortrait);
  EXPECT_EQ(pages[1].setup.paperSize, PageSetup::kA3);
  EXPECT_EQ(pages[1].setup.orientation, PageSetup::kLandscape);
}

struct FormCase {
  double value;
  const char* str;
  const char* print;
};

class NumberFormsTest : public ::testing::TestWithParam<FormCase> {};

// A number that is not negative has a blank in the place of the sign, zero included. The print
// form is the same text with one more blank after it: -2.5 gives "-2.5" and "-2.5 ".
TEST_P(NumberFormsTest, SignPlaceAndShortestDigits) {
  EXPECT_EQ(StrForm(GetParam().value), QString::fromUtf8(GetParam().str));
  EXPECT_EQ(NumberPrintForm(GetParam().value), QString::fromUtf8(GetParam().print));
}

INSTANTIATE_TEST_SUITE_P(Table,
                         NumberFormsTest,
                         ::testing::Values(FormCase{3, " 3", " 3 "},
                                           FormCase{10, " 10", " 10 "},
                                           FormCase{-2.5, "-2.5", "-2.5 "},
                                           FormCase{0, " 0", " 0 "}));

TEST(ScreenImageBackendTest, KeepsWhatWasDrawn) {
  ScreenImageBackend backend(QSize(40, 20));
  PlotCanvas canvas(backend);
  canvas.Scale(0, 0, 40, 20);
  // Clears to white and so has to come before the box, which it would otherwise wipe out.
  canvas.Cls();
  // The last argument fills the box. The pixel checked at 10, 10 lies well inside, where an
  // outline alone would leave it white.
  canvas.Box(5, 5, 15, 15, QColor(Qt::black), true);
  EXPECT_EQ(backend.image().pixelColor(10, 10), QColor(Qt::black));
  EXPECT_EQ(backend.image().pixelColor(30, 10), QColor(Qt::white));
  EXPECT_TRUE(backend.Context().medium == RenderMedium::Screen);
  // The page size comes from the pixels at 96 dpi: 40 * 25.4 / 96 is about 10.58 mm.
  EXPECT_NEAR(backend.Context().pageSizeMm.width(), 40 * 25.4 / 96, 1e-9);
}

}  // namespace
}  // namespace grova
