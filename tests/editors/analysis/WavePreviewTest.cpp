// The input-wave preview drawn on a recording canvas: the normalised polyline, the zero and
// base lines, a tick per second with long ones every 10 s, and the caption inside the picture.
#include <gtest/gtest.h>

#include <vector>

#include "editors/analysis/WavePreview.h"
#include "plot/PlotCanvasBackends.h"

namespace grova {
namespace {

using Kind = RecordingBackend::Kind;

// A 100 x 60 picture: y +1.5 at the top (0) and -1.5 at the bottom (60), 20 units per 1.
constexpr double kWidth = 100;
constexpr double kHeight = 60;

// Turns a curve value into a picture position, with y growing downwards: 1.5 gives 0, 1 gives 10,
// 0 gives 30 and -1 gives 50.
double DeviceY(double y) {
  return (1.5 - y) * kHeight / 3;
}

TEST(DrawWavePreview, CurveIsNormalisedToThePeakFromTheOrigin) {
  const std::vector<float> values{50, -100, 25, 0};
  RecordingBackend recording(QSizeF(kWidth, kHeight));
  PlotCanvas canvas(recording);
  // The peak 100 is passed in next to the values, so the samples become 0.5, -1, 0.25 and 0.
  ASSERT_TRUE(DrawWavePreview(canvas, {values, 100, 4, 1, 0}));
  const auto lines = recording.OfKind(Kind::Line);
  // Four curve segments, one per sample, come first, then the zero line and the base line. The
  // fixed indices below rely on this drawing order.
  ASSERT_GE(lines.size(), 6u);
  // The curve starts at (0, 0) and runs through (i, value i / peak).
  EXPECT_DOUBLE_EQ(lines[0].a.x(), 0);
  EXPECT_DOUBLE_EQ(lines[0].a.y(), DeviceY(0));
  const std::vector<double> ys{0.5, -1, 0.25, 0};
  for (std::size_t i = 0; i < ys.size(); ++i) {
    // Sample i + 1 ends its segment at that fraction of the width, so the four samples stand at x
    // = 25, 50, 75 and 100.
    EXPECT_NEAR(lines[i].b.x(), (i + 1) * kWidth / 4, 1e-6) << "sample " << i + 1;
    EXPECT_NEAR(lines[i].b.y(), DeviceY(ys[i]), 1e-6) << "sample " << i + 1;
  }
  // Zero line, then base line, across the whole width.
  EXPECT_NEAR(lines[4].a.y(), DeviceY(0), 1e-6);
  EXPECT_NEAR(lines[4].b.x(), kWidth, 1e-6);
  EXPECT_NEAR(lines[5].a.y(), DeviceY(-1), 1e-6);
  EXPECT_NEAR(lines[5].b.x(), kWidth, 1e-6);
}

struct TickCase {
  const char* why;
  std::int32_t count;
  float timeStep;
  std::size_t ticks;
  int longTicks;
};

// GoogleTest calls this to print the parameter, so a failing case is named by its sentence and not
// by raw bytes.
void PrintTo(const TickCase& c, std::ostream* os) {
  *os << c.why;
}

class PreviewTicks : public ::testing::TestWithParam<TickCase> {};

TEST_P(PreviewTicks, OnePerSecondLongEveryTen) {
  const TickCase& c = GetParam();
  const std::vector<float> values(static_cast<std::size_t>(c.count), 1.0f);
  RecordingBackend recording(QSizeF(kWidth, kHeight));
  PlotCanvas canvas(recording);
  ASSERT_TRUE(DrawWavePreview(canvas, {values, 1, c.count, c.timeStep, 0}));
  const auto lines = recording.OfKind(Kind::Line);
  // Ticks follow the curve segments, one per sample, and the two level lines. If fewer lines were
  // drawn, the unsigned difference below would wrap to a huge number and the assertion would still
  // fail.
  const std::size_t first = static_cast<std::size_t>(c.count) + 2;
  ASSERT_EQ(lines.size() - first, c.ticks);
  int longTicks = 0;
  for (std::size_t i = first; i < lines.size(); ++i) {
    EXPECT_NEAR(lines[i].a.y(), DeviceY(-1), 1e-6);
    const double down = lines[i].b.y();
    // A tick runs down from the base line at 50 and ends at 52 when short or at 54 when long.
    EXPECT_TRUE(std::abs(down - DeviceY(-1.1)) < 1e-4 || std::abs(down - DeviceY(-1.2)) < 1e-4);
    if (std::abs(down - DeviceY(-1.2)) < 1e-4) ++longTicks;
    // The small allowance is for a tick on the right edge, such as the one at 10 s in a record of
    // exactly 10 s, where float time steps may land slightly past the width.
    EXPECT_LE(lines[i].a.x(), kWidth + 1e-3);
  }
  EXPECT_EQ(longTicks, c.longTicks);
}

// In the first case 53.76 s hold the seconds 0 to 53, with long ticks at 0, 10, 20, 30, 40 and 50.
// The long count of the last case is right only while kMaxPreviewTicks is a multiple of 10.
INSTANTIATE_TEST_SUITE_P(
    Records,
    PreviewTicks,
    ::testing::Values(
        TickCase{"the sample wave: 2688 x 0.02 s gives t = 0 to 53 s", 2688, 0.02f, 54, 6},
        TickCase{"a record of exactly 10 s ends on a long tick", 1000, 0.01f, 11, 2},
        TickCase{"a record shorter than a second has the tick at 0 only", 50, 0.01f, 1, 1},
        TickCase{"a huge time step stops at the largest tick count",
                 10,
                 1e30f,
                 static_cast<std::size_t>(kMaxPreviewTicks),
                 static_cast<int>(kMaxPreviewTicks / 10)}));

TEST(DrawWavePreview, CaptionStandsInsideThePictureAboveTheCurve) {
  const std::vector<float> values{341.7f, -12};
  RecordingBackend recording(QSizeF(572, 111));
  PlotCanvas canvas(recording);
  ASSERT_TRUE(DrawWavePreview(canvas, {values, 341.7f, 2, 0.02f, 300}));
  const auto texts = recording.OfKind(Kind::Text);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, QStringLiteral("max= 300 gal (original= 341.7 gal)"));
  // The width is measured with the font left on the canvas after drawing, so the right-hand check
  // fits the caption only if that is the font it was drawn with.
  const double width = recording.TextWidth(texts[0].text, canvas.CurrentFont());
  EXPECT_GE(texts[0].a.x(), 0);
  EXPECT_LE(texts[0].a.x() + width, 572);
  EXPECT_GE(texts[0].a.y(), 0);
  // The curve peaks at y = 1, which is 18.5 units down in a picture 111 high. The caption has to
  // start above that.
  EXPECT_LT(texts[0].a.y(), (1.5 - 1) * 111 / 3);
}

struct NothingCase {
  const char* why;
  std::vector<float> values;
  float peak;
  std::int32_t count;
  float timeStep;
};

void PrintTo(const NothingCase& c, std::ostream* os) {
  *os << c.why;
}

class PreviewWithNothingToDraw : public ::testing::TestWithParam<NothingCase> {};

// Each case lacks something the drawing needs: a peak to divide by, a sample, or a positive time
// step. The call must return false and leave a cleared picture without lines or caption.
TEST_P(PreviewWithNothingToDraw, OnlyClears) {
  const NothingCase& c = GetParam();
  RecordingBackend recording(QSizeF(kWidth, kHeight));
  PlotCanvas canvas(recording);
  EXPECT_FALSE(DrawWavePreview(canvas, {c.values, c.peak, c.count, c.timeStep, 0}));
  ASSERT_EQ(recording.primitives().size(), 1u);
  EXPECT_EQ(recording.primitives()[0].kind, Kind::Clear);
}

INSTANTIATE_TEST_SUITE_P(Cases,
                         PreviewWithNothingToDraw,
                         ::testing::Values(NothingCase{"a record of zeros", {0, 0}, 0, 2, 0.01f},
                                           NothingCase{"no sample", {}, 1, 0, 0.01f},
                                           NothingCase{"a time step of 0", {1, 2}, 2, 2, 0},
                                           NothingCase{
                                               "a negative time step", {1, 2}, 2, 2, -0.01f}));

}  // namespace
}  // namespace grova
