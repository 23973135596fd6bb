/*
 * Draws time histories as sheets of stacked panels, on a screen picture or on paper according to a
 * style record. DrawSheet drives the work: it sets up the sheet's geometry, loads and scales one
 * slot after another, and finishes with the caption and title below the panels. The steps pass
 * their results on through the painter's fields, so loading must precede scaling, and scaling must
 * precede anything that converts a sample or a value to millimetres. The caption reuses the time
 * scale and label band left by the last panel drawn, and PrintWaveSheets repeats the whole for
 * each page.
 */
#include "plot/WaveSheet.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "case/NumberText.h"
#include "platform/Fonts.h"
#include "platform/QtText.h"

namespace grova {

namespace {

// Turns NaN and infinities into 0, so that one bad sample or setting cannot spoil the peak, the
// scale or a coordinate.
float Finite(float v) {
  return std::isfinite(v) ? v : 0.0f;
}

// The vertical captions, one character under the other (fractions of the panel height).
struct KindCaption {
  // The spans only point at the tables below; those live as long as the program, so a KindCaption
  // may be returned and copied freely. A table local to a function would leave them dangling.
  std::span<const CaptionChar> screen;
  std::span<const CaptionChar> paper;
  float paperOffsetMm;
};

// Fractions run from the panel's top: in a 60 mm panel 3/16 puts the first character 11.25 mm
// down. Each table must be in ascending order, because DrawWaveAxes takes the smallest difference
// between neighbours as the room for a character.
constexpr CaptionChar kAccScreen[] = {{"加", 3.0f / 16}, {"速", 29.0f / 64}, {"度", 23.0f / 32}};
constexpr CaptionChar kAccPaper[] = {{"加", 5.0f / 16}, {"速", 1.0f / 2}, {"度", 11.0f / 16}};
constexpr CaptionChar kVelScreen[] = {{"速", 1.0f / 4}, {"度", 5.0f / 8}};
constexpr CaptionChar kVelPaper[] = {{"速", 11.0f / 32}, {"度", 5.0f / 8}};
constexpr CaptionChar kDispScreen[] = {{"変", 1.0f / 4}, {"位", 5.0f / 8}};
constexpr CaptionChar kDispPaper[] = {{"変", 11.0f / 32}, {"位", 5.0f / 8}};
constexpr CaptionChar kStrain[] = {{"せ", 1.0f / 8},
                                   {"ん", 2.0f / 8},
                                   {"断", 3.0f / 8},
                                   {"ひ", 4.0f / 8},
                                   {"ず", 5.0f / 8},
                                   {"み", 6.0f / 8}};
constexpr CaptionChar kStress[] = {{"せ", 9.0f / 64},
                                   {"ん", 18.0f / 64},
                                   {"断", 27.0f / 64},
                                   {"応", 36.0f / 64},
                                   {"力", 45.0f / 64}};

// A slot without a kind gets empty spans, for which the caption loop draws nothing. Strain and
// stress use one table for screen and paper alike, with a paper offset of 1 mm down instead of 2
// mm up.
KindCaption CaptionOfKind(std::optional<WaveKind> kind) {
  if (kind) {
    switch (*kind) {
      case WaveKind::EFA:
      case WaveKind::EA:
        return {kAccScreen, kAccPaper, -2};
      case WaveKind::EFV:
      case WaveKind::EV:
        return {kVelScreen, kVelPaper, -2};
      case WaveKind::EFD:
      case WaveKind::ED:
        return {kDispScreen, kDispPaper, -2};
      case WaveKind::STN:
        return {kStrain, kStrain, 1};
      case WaveKind::STR1:
      case WaveKind::STR2:
        return {kStress, kStress, 1};
    }
  }
  return {{}, {}, 0};
}

// The time-axis tick and major intervals (s) for a panel of T whole seconds.
void TickIntervals(std::int32_t T, std::int32_t& tick, std::int32_t& major) {
  // The limits belong to the finer step: 300 s gives a tick every second and a major one every 10
  // s, while 301 s already gives 2 and 20. The major values must stay equal to those of
  // CaptionSecondsStep, or the viewer's numbers would no longer stand under the long ticks.
  if (T <= 300) {
    tick = 1, major = 10;
  } else if (T <= 600) {
    tick = 2, major = 20;
  } else if (T <= 3000) {
    tick = 10, major = 100;
  } else {
    tick = 20, major = 200;
  }
}

// Most ticks or caption numbers one axis draws, whatever a sheet length asks for.
constexpr std::int32_t kMaxAxisMarks = 100000;

}  // namespace

// The exponent is not part of the unit text: acceleration shares "cm/s" with velocity and differs
// by the squared flag, which makes DrawWaveAxes add a raised 2. A value outside the enumeration
// gives empty labels.
WaveKindLabels LabelsOfKind(WaveKind kind) {
  const QString ef = QStringLiteral("(E+F)"), e = QStringLiteral("(E)");
  switch (kind) {
    case WaveKind::EFA:
      return {QStringLiteral("cm/s"), true, ef};
    case WaveKind::EA:
      return {QStringLiteral("cm/s"), true, e};
    case WaveKind::EFV:
      return {QStringLiteral("cm/s"), false, ef};
    case WaveKind::EV:
      return {QStringLiteral("cm/s"), false, e};
    case WaveKind::EFD:
      return {QStringLiteral("cm"), false, ef};
    case WaveKind::ED:
      return {QStringLiteral("cm"), false, e};
    case WaveKind::STN:
      return {QStringLiteral(" % "), false, QString()};
    case WaveKind::STR1:
      return {QStringLiteral("kN/m"), true, QString()};
    case WaveKind::STR2:
      return {QStringLiteral("kN/m"), true, QStringLiteral("(w/D)")};
  }
  return {QString(), false, QString()};
}

// The viewer's styles are the report's with one flag set, so a change to a report style reaches
// the viewer too. The flag acts in the sheet setup, in the choice of layer, samples and scale, and
// in the time numbers of the caption.
WaveSheetStyle WaveSheetStyle::ViewerScreen() {
  WaveSheetStyle s = ReportScreen();
  s.viewerSheets = true;
  return s;
}

WaveSheetStyle WaveSheetStyle::ViewerPaper() {
  WaveSheetStyle s = ReportPaper();
  s.viewerSheets = true;
  return s;
}

bool ViewerSheetIsPortrait(const WaveSheetLayout& layout, int sheet) {
  // The clamp makes a sheet number outside the table read its nearest end entry instead of memory
  // beyond it.
  return layout.SheetOrientation[static_cast<std::size_t>(std::clamp(sheet, 0, kMaxSheets))] ==
         PageSetup::kPortrait;
}

// Code 123 is layer 12 with kind number 3. Zero or a negative code gives layer 0, which
// LoadWavePanel refuses, so the slot stays blank.
WaveSlot SlotOfCode(int code) {
  if (code <= 0) return {};
  return {code / 10, WaveKindOfNumber(code % 10)};
}

// With NLAY = 8, a slot for layer 9 and EFD takes its samples from STR2. Only the samples are
// switched: caption, unit and suffix still follow the slot's own kind.
std::optional<WaveKind> SampleKindOfSlot(WaveSlot slot, int NLAY) {
  if (slot.layer == NLAY + 1 && slot.kind == WaveKind::EFD) return WaveKind::STR2;
  return slot.kind;
}

WaveSheetStyle WaveSheetStyle::ReportScreen() {
  return WaveSheetStyle{};
}

// Starts from the screen defaults and changes only what paper needs, so a new default in the
// struct applies to paper as well unless it is set here.
WaveSheetStyle WaveSheetStyle::ReportPaper() {
  WaveSheetStyle s;
  s.borderBox = false;
  // The page belongs to an open print job, so it is neither cleared nor rescaled the way a screen
  // picture is.
  s.setsUpSurface = false;
  // The curve's starting point is the left end of the zero line; paper goes from there straight to
  // sample 1, while the screen goes to sample 0 first.
  s.curveFirstSample = 1;
  s.tickMinorMm = 1;
  // Goes together with timeNumbersInCaption = false below: paper numbers the ticks of each panel,
  // the screen numbers them once under the last panel. Setting both would print the numbers under
  // the last panel twice.
  s.numberMajorTicks = true;
  s.minorTicksWithinPanel = true;
  s.amplitudeTickMm = 1;
  s.smallLabelMask = "0.#####";
  s.amplitudeLabelRise = 1.1f;
  s.amplitudeLabelCharMm = 1;
  s.amplitudeLabelGapMm = 1.5f;
  s.captionXOffset = 12;
  s.captionFontSize = 8;
  s.paperCaption = true;
  s.unitLabelYOffset = 1;
  s.unitLabelFontSize = 7;
  s.headerOnUnitLine = true;
  s.headerFontSize = 8;
  s.layerCaption = "Layer No. ";
  s.endFontSize = 0;
  s.timeNumbersInCaption = false;
  s.timeCaptionSize = 7;
  s.timeCaptionXOffset = -5;
  s.titleSize = 10.5f;
  s.titleCellMm = 1;
  s.titleXOffset = 0;
  s.titleYOffset = 13;
  s.paperDrawWidth = 2;
  return s;
}

// Data, layout and style are kept as references, not copied, so all three must outlive the
// painter; a temporary style passed here would dangle.
WaveSheetPainter::WaveSheetPainter(const WaveSheetData& data,
                                   const WaveSheetLayout& layout,
                                   const WaveSheetStyle& style)
    : data_(data), layout_(layout), style_(style) {}

std::int32_t WaveSheetPainter::CaptionSecondsStep(std::int32_t T) {
  if (T <= 300) return 10;
  if (T <= 600) return 20;
  if (T <= 3000) return 100;
  return 200;
}

// The number of samples nearest below one second, with a little allowance: DT = 0.01 gives 100,
// and DT = 0.03 gives 33.3 + 0.3, so 33. A step longer than a second still gives 1, since 0 would
// keep the caption loop from advancing. The cap keeps a tiny DT within 32 bits.
std::int32_t WaveSheetPainter::CaptionNumberStep(float DT) {
  if (!(DT > 0) || !std::isfinite(DT)) return 1;
  const double step = std::floor(1.0 / DT + 0.3);
  return step < 1 ? 1 : static_cast<std::int32_t>(std::min(step, 1e9));
}

// With 160 mm for 2000 samples a sample takes 0.08 mm, so sample 500 lies at 35 + 40 = 75 mm.
// Valid only after ScaleWavePanel has set the scale.
float WaveSheetPainter::SampleToX(double index) const {
  return static_cast<float>(plotLeftMm_ + mmPerSample_ * index);
}

// Subtracts because y grows down the sheet: with the zero line at 45 mm and 0.25 mm per unit, a
// value of 40 lies at 35 mm.
float WaveSheetPainter::ValueToY(float value) const {
  return zeroLineY_ - mmPerAmplitude_ * value;
}

void WaveSheetPainter::DrawSheet(PlotCanvas& canvas, int sheet) {
  // Set before anything else, since the setup and the loading find their layout entries through
  // sheet_ and, later, slot_.
  sheet_ = std::clamp(sheet, 1, kMaxSheets);
  SetupWaveSheet(canvas);
  const int count = layout_.SheetWaveCount[static_cast<std::size_t>(sheet_)];
  if (count >= 1 && count <= kMaxSheetWaves) {
    for (slot_ = 1; slot_ <= count; ++slot_) {
      // A slot that cannot be loaded is skipped but keeps its place, so the panels below it do not
      // move up.
      if (LoadWavePanel()) ScaleWavePanel(canvas);
    }
  }
  DrawSheetCaption(canvas);
}

void WaveSheetPainter::SetupWaveSheet(PlotCanvas& canvas) {
  sheetWidthMm_ = style_.sheetWidthMm;
  sheetHeightMm_ = style_.sheetHeightMm;
  plotWidthMm_ = style_.plotWidthMm;
  plotTopMm_ = style_.plotTopMm;
  plotLeftMm_ = style_.plotLeftMm;
  float plotHeightMm = style_.plotHeightMm;
  const bool landscape = style_.viewerSheets && !ViewerSheetIsPortrait(layout_, sheet_);
  // Only viewer sheets can lie sideways; a report sheet is portrait whatever SheetOrientation
  // holds.
  if (landscape) {
    // Turns 210 x 296 into 296 x 210. The plot area gets its own landscape size, while the left
    // edge stays that of the style.
    std::swap(sheetWidthMm_, sheetHeightMm_);
    plotWidthMm_ = 230;
    plotHeightMm = 150;
    plotTopMm_ = 20;
  }
  if (style_.setsUpSurface) {
    canvas.Cls();
    canvas.Scale(0, 0, sheetWidthMm_, sheetHeightMm_);
    if (style_.borderBox) canvas.Box(0, 0, sheetWidthMm_ - 0.5f, sheetHeightMm_ - 0.5f);
  } else {
    if (style_.paperDrawWidth > 0) canvas.SetDrawWidth(style_.paperDrawWidth);
    if (style_.viewerSheets) {
      canvas.ScaleMillimetres();
      canvas.SetOrientation(landscape ? PageSetup::kLandscape : PageSetup::kPortrait);
      canvas.SetPrintQuality(600);
    }
  }
  const int count = layout_.SheetWaveCount[static_cast<std::size_t>(sheet_)];
  // Four waves in 240 mm get 60 mm each. A count of 0 keeps the full height, which avoids a
  // division by zero.
  panelHeightMm_ = count >= 1 ? plotHeightMm / static_cast<float>(count) : plotHeightMm;
}

bool WaveSheetPainter::LoadWavePanel() {
  panelMaxAbs_ = 0;
  const int code =
      layout_.WaveCode[static_cast<std::size_t>(sheet_)][static_cast<std::size_t>(slot_)];
  const WaveSlot slot = SlotOfCode(code);
  const int layer = slot.layer;
  // The viewer also offers layer NLAY + 1; no history lies beyond the tables' layers.
  const int lastLayer = style_.viewerSheets ? data_.NLAY + 1 : data_.NLAY;
  // Rejects empty slots and layers outside the range before the histories are read.
  if (layer <= 0 || layer > lastLayer || layer > kMaxLayers) return false;
  const float DT = data_.DT;
  // Written as !(DT > 0) so that NaN is refused along with zero and negative steps; the divisions
  // by DT further on rely on this.
  if (!(DT > 0) || !std::isfinite(DT) || data_.NACC < 1) return false;
  layer_ = layer;
  kind_ = slot.kind;
  const std::optional<WaveKind> sampleKind =
      style_.viewerSheets ? SampleKindOfSlot(slot, data_.NLAY) : kind_;
  panelTimeStep_ = DT;
  const double shown =
      RoundHalfEven(Finite(layout_.SheetLength[static_cast<std::size_t>(sheet_)]) / DT);
  // A length of 0 shows the whole record; so does a negative one.
  panelPoints_ = shown >= 1 ? static_cast<std::int32_t>(std::min(shown, 1e9)) : data_.NACC;
  waveBuffer_.assign(static_cast<std::size_t>(data_.NACC) + 1, 0.0f);
  // Runs over the whole record, not just the part shown, so the scale and the printed maximum can
  // come from a sample to the right of the panel's end.
  for (std::int32_t i = 0; i <= data_.NACC; ++i) {
    // A code without a kind draws a panel of zeros.
    const float v = sampleKind ? Finite(data_.waves.Value(*sampleKind, layer_, i)) : 0.0f;
    waveBuffer_[static_cast<std::size_t>(i)] = v;
    // The strict comparison keeps the first of several equal peaks, and so the earliest time is
    // printed with "max=".
    if (std::fabs(v) > panelMaxAbs_) {
      panelMaxAbs_ = std::fabs(v);
      panelMaxIndex_ = i;
    }
  }
  amplitudeScale_ = NiceCeiling(std::min(panelMaxAbs_, 2e19f));
  const float own =
      Finite(layout_.WaveScale[static_cast<std::size_t>(sheet_)][static_cast<std::size_t>(slot_)]);
  // A viewer slot's own scale replaces the computed one without regard to the peak; samples larger
  // than it lie beyond the ends of the amplitude axis.
  if (style_.viewerSheets && own != 0) amplitudeScale_ = own;
  return true;
}

void WaveSheetPainter::ScaleWavePanel(PlotCanvas& canvas) {
  // A history of zeros, which includes a slot without a kind, leaves its panel blank, axes and
  // labels too. It also protects the divisions below.
  if (panelMaxAbs_ == 0 || panelPoints_ <= 0) return;
  mmPerSample_ = plotWidthMm_ / static_cast<float>(panelPoints_);
  // A low panel (many on one sheet) keeps a label band in proportion to its height, so that
  // most of it is left to the curve; the labels in the band move and shrink with it.
  bandScale_ = std::clamp(panelHeightMm_ / kFullBandPanelMm, 0.0f, 1.0f);
  // The scale is used once above and once below zero, hence the 2: a 60 mm panel keeps 10 mm for
  // labels, and a scale of 100 gives 50 / 200 = 0.25 mm per unit. bandScale_ must be set first, as
  // LabelBandMm depends on it. At 12 mm the band shrinks to 4.8 mm and the curve keeps 7.2 mm.
  mmPerAmplitude_ = (panelHeightMm_ - LabelBandMm()) / (amplitudeScale_ * 2);
  // The middle of the panel: slot 1 of 60 mm under a top of 15 mm has its zero at 45 mm. The curve
  // area then ends at 70 mm, and half the band is left on either side of it.
  zeroLineY_ = plotTopMm_ + panelHeightMm_ * (static_cast<float>(slot_) - 0.5f);
  DrawWaveAxes(canvas);
  PlotWave(canvas);
}

void WaveSheetPainter::DrawWaveAxes(PlotCanvas& canvas) {
  const float yAxis = ValueToY(-amplitudeScale_);
  const float panelTop = plotTopMm_ + static_cast<float>(slot_ - 1) * panelHeightMm_;
  const double DT = panelTimeStep_;

  // The time numbers under the ticks have what is left of the lower half of the band.
  const float halfBand = LabelBandMm() / 2;
  // In a full band this leaves 5 - 2 = 3 mm for the numbers below the ticks. Where the ticks carry
  // no numbers the size need not be fitted.
  canvas.SetFontSize(style_.numberMajorTicks
                         ? FittingFontSizeForHeight(canvas,
                                                    style_.axisFontSize,
                                                    halfBand - style_.tickMajorMm * bandScale_)
                         : style_.axisFontSize);
  canvas.Line(plotLeftMm_, yAxis, SampleToX(panelPoints_), yAxis);
  // A float step of 0.01 is slightly below 0.01, so 2000 points come to 19.9999996 s; without the
  // small addition the floor would lose the tick at 20 s.
  const double seconds = std::floor(DT * panelPoints_ + 0.0001);
  const auto T = static_cast<std::int32_t>(std::min(seconds, 2e9));
  std::int32_t tick = 1, major = 10;
  TickIntervals(T, tick, major);
  std::int32_t marks = 0;
  for (std::int64_t t = 0; t <= T && marks < kMaxAxisMarks; t += tick, ++marks) {
    const double index = static_cast<double>(t) / DT;
    const bool isMajor = t % major == 0;
    if (isMajor) {
      // The same rounding can put the last tick a hair beyond the last point (20 / DT =
      // 2000.00004), so it is held at the end of the axis.
      const float x = SampleToX(index > panelPoints_ ? panelPoints_ : index);
      canvas.Line(x, yAxis, x, yAxis + style_.tickMajorMm * bandScale_);
      if (style_.numberMajorTicks) {
        canvas.SetCurrentX(x - 2);
        canvas.PrintNumber(static_cast<double>(t), true);
      }
    } else if (style_.minorTicksWithinPanel) {
      if (std::floor(index + 0.0001) > panelPoints_) continue;
      const float x = SampleToX(index);
      canvas.Line(x, yAxis, x, yAxis + style_.tickMinorMm * bandScale_);
    } else {
      const float x = SampleToX(index > panelPoints_ ? panelPoints_ : index);
      canvas.Line(x, yAxis, x, yAxis + style_.tickMinorMm * bandScale_);
    }
  }

  canvas.Line(plotLeftMm_, yAxis, plotLeftMm_, ValueToY(amplitudeScale_));
  // The amplitude labels stand a quarter of the curve's height apart; where a label is higher
  // than that they shrink, and where that would leave them below half their size only every
  // other one (the scale, 0 and minus the scale) is labelled.
  // The lowest label reaches below the time axis by its em less its rise (both in proportion
  // to its size): no further than the ticks, clear of what stands under them.
  const float curveHeight = panelHeightMm_ - LabelBandMm();
  const float axisSize = style_.axisFontSize;
  const float belowPerPoint =
      axisSize > 0 ? canvas.EmHeightAt(1) - style_.amplitudeLabelRise / axisSize : 0;
  const float belowRoom = halfBand - style_.tickMajorMm * bandScale_;
  // Limits the size so that the lowest label stays within the room under the axis. When the rise
  // alone lifts a label clear, belowPerPoint is not positive and there is nothing to limit, nor
  // may it be divided by.
  const float largest =
      belowPerPoint > 0 ? std::min(axisSize, belowRoom / belowPerPoint) : axisSize;
  float labelSize = FittingFontSizeForHeight(canvas, largest, curveHeight / 4);
  int labelEvery = 1;
  if (labelSize < axisSize / 2) {
    labelSize = FittingFontSizeForHeight(canvas, largest, curveHeight / 2);
    labelEvery = 2;
  }
  canvas.SetFontSize(labelSize);
  const float labelShare = axisSize > 0 ? labelSize / axisSize : 1;
  // Five marks from minus to plus the scale: 200 gives -200, -100, 0, 100 and 200. Each gets its
  // tick, even where labelEvery = 2 leaves out the labels at half the scale.
  for (int i = -2; i <= 2; ++i) {
    const float v = static_cast<float>(i) * amplitudeScale_ * 0.5f;
    const float y = ValueToY(v);
    canvas.Line(plotLeftMm_, y, plotLeftMm_ - style_.amplitudeTickMm, y);
    if (i % labelEvery != 0) continue;
    QString label;
    if (std::fabs(v) >= 1) {
      label = StrForm(v);
    } else if (v != 0) {
      label = ToQString(FormatMaskSingle(v, style_.smallLabelMask));
    } else {
      label = QStringLiteral("  0");
    }
    canvas.SetCurrentY(y - style_.amplitudeLabelRise * labelShare);
    // The label's width is estimated from its character count, not measured: on paper four
    // characters at full size start (4 + 1) x 1 + 1.5 = 6.5 mm left of the axis. The width shrinks
    // with the font, the gap does not.
    canvas.SetCurrentX(plotLeftMm_ -
                       static_cast<float>(label.size() + 1) * style_.amplitudeLabelCharMm *
                           labelShare -
                       style_.amplitudeLabelGapMm);
    canvas.PrintText(label, true);
  }

  const KindCaption caption = CaptionOfKind(kind_);
  const auto chars = style_.paperCaption ? caption.paper : caption.screen;
  const float offset = style_.paperCaption ? caption.paperOffsetMm : 0;
  // The caption's characters stand at fractions of the panel: in a low panel they shrink to
  // the room between two of them.
  float captionRoom = panelHeightMm_;
  for (std::size_t c = 1; c < chars.size(); ++c) {
    // The closest pair decides: the paper caption for acceleration has steps of 3/16, which is
    // 11.25 mm in a 60 mm panel.
    captionRoom =
        std::min(captionRoom, panelHeightMm_ * (chars[c].fraction - chars[c - 1].fraction));
  }
  canvas.SetFontSize(FittingFontSizeForHeight(
      canvas,
      style_.captionFontSize > 0 ? style_.captionFontSize : style_.axisFontSize,
      captionRoom));
  for (const CaptionChar& c : chars) {
    canvas.SetCurrentX(plotLeftMm_ - style_.captionXOffset);
    canvas.SetCurrentY(panelTop + panelHeightMm_ * c.fraction + offset);
    canvas.PrintText(QString::fromUtf8(c.character), true);
  }

  if (!kind_) return;
  const WaveKindLabels labels = LabelsOfKind(*kind_);
  // The unit and the header stand in the upper half of the band: they move and shrink with it.
  const auto bandSize = [this](float points) {
    // Shrinks in proportion to the band but stops at kSmallestFittedSize; a size that is already
    // smaller than that is left as it is.
    return std::max(points * bandScale_, std::min(points, kSmallestFittedSize));
  };
  const float headerY = panelTop + style_.unitLabelYOffset * bandScale_;
  canvas.SetCurrentX(plotLeftMm_ - 5);
  canvas.SetCurrentY(headerY);
  canvas.SetFontSize(
      bandSize(style_.unitLabelFontSize > 0 ? style_.unitLabelFontSize : style_.axisFontSize));
  canvas.PrintText(QStringLiteral("(") + labels.unit, false);
  if (labels.squared) DrawSuperscript(canvas, QStringLiteral("2"));
  canvas.PrintText(QStringLiteral(")"), true);

  // Printing the closing bracket ended the line, so paper returns to the unit's height; the screen
  // lets the header follow one line below.
  if (style_.headerOnUnitLine) canvas.SetCurrentY(headerY);
  if (style_.headerFontSize > 0) canvas.SetFontSize(bandSize(style_.headerFontSize));
  canvas.SetCurrentX(plotLeftMm_ + 20);
  canvas.PrintText(QString::fromUtf8(style_.layerCaption) + StrForm(layer_), false);
  canvas.PrintText(labels.suffix, false);
  canvas.SetCurrentX(plotLeftMm_ + 85);
  // Read back from the buffer because panelMaxAbs_ has lost the sign: a peak of -120 is printed as
  // negative.
  const float peak = waveBuffer_[static_cast<std::size_t>(panelMaxIndex_)];
  canvas.PrintText(
      QStringLiteral("max=") + ToQString(FormatMaskSingle(peak, "###0.00 ")) + labels.unit, false);
  if (labels.squared) DrawSuperscript(canvas, QStringLiteral("2"));
  const double peakTime = static_cast<double>(panelTimeStep_) * panelMaxIndex_;
  // Steps finer than 0.01 s need a third decimal; at 0.005 s two neighbouring samples could
  // otherwise show the same time.
  const char* timeMask = panelTimeStep_ < 0.01f ? "##0.000" : "##0.00";
  canvas.PrintText(
      QStringLiteral(" (t=") + ToQString(FormatMask(peakTime, timeMask)) + QStringLiteral("s)"),
      true);
  if (style_.endFontSize > 0) canvas.SetFontSize(style_.endFontSize);
}

void WaveSheetPainter::PlotWave(PlotCanvas& canvas) {
  // Drawn from right to left so that the current point ends at the left end of the zero line,
  // where the first LineTo of the curve begins.
  canvas.Line(SampleToX(panelPoints_), zeroLineY_, plotLeftMm_, zeroLineY_);
  // Stops at the end of the record or of the panel, whichever comes first, so a panel longer than
  // the record never reads past the buffer.
  const std::int32_t last = std::min(data_.NACC - 1, panelPoints_);
  // At 600 dpi, about 23.6 dots per mm, 2000 samples over 160 mm take 1.9 dots each and are drawn
  // singly; 20000 samples take 0.19 and are gathered by column.
  const double dotsPerSample = std::fabs(canvas.ToDeviceX(mmPerSample_));
  if (dotsPerSample >= 0.5) {
    for (std::int32_t i = style_.curveFirstSample; i <= last; ++i) {
      canvas.LineTo(SampleToX(i), ValueToY(waveBuffer_[static_cast<std::size_t>(i)]));
    }
    return;
  }
  // More than two samples fall on one device column (a long record): each column is drawn as
  // the line to its first sample, one vertical stroke over its range and a move to its last
  // sample, which puts the same dots on the device as a line per sample.
  const double dotsPerMm = canvas.ToDeviceX(1.0f);
  auto columnOf = [&](std::int32_t i) {
    return static_cast<std::int64_t>(std::floor(dotsPerMm * SampleToX(i)));
  };
  std::int32_t i = style_.curveFirstSample;
  while (i <= last) {
    const std::int64_t column = columnOf(i);
    const float x = SampleToX(i);
    const float first = ValueToY(waveBuffer_[static_cast<std::size_t>(i)]);
    float low = first, high = first, lastY = first;
    std::int32_t j = i + 1;
    for (; j <= last && columnOf(j) == column; ++j) {
      lastY = ValueToY(waveBuffer_[static_cast<std::size_t>(j)]);
      low = std::min(low, lastY);
      high = std::max(high, lastY);
    }
    canvas.LineTo(x, first);
    if (low != high) canvas.Line(x, low, x, high);
    // The stroke moved the current point, so it is set back to the column's last sample for the
    // next line to start there. Heights 40, 35, 47 and 42 give a line to 40, a stroke from 35 to
    // 47 and a move to 42.
    canvas.MoveTo(x, lastY);
    // j is at least i + 1, so the loop advances even when a column holds a single sample.
    i = j;
  }
}

void WaveSheetPainter::DrawSheetCaption(PlotCanvas& canvas) {
  const auto sheet = static_cast<std::size_t>(sheet_);
  const int count = std::clamp<int>(layout_.SheetWaveCount[sheet], 0, kMaxSheetWaves);
  int m = 0;
  for (int s = 1; s <= count; ++s) {
    // Finds the last slot in use, so that empty slots at the end do not push the time caption
    // down: of four 60 mm slots with only the first two filled, the panels end at 15 + 120 = 135
    // mm.
    if (layout_.WaveCode[sheet][static_cast<std::size_t>(s)] != 0) m = s;
  }
  const float panelsBottom = static_cast<float>(m) * panelHeightMm_ + plotTopMm_;
  canvas.SetFontSize(style_.timeCaptionSize);
  if (style_.timeNumbersInCaption) {
    // Under the last panel's ticks, which move with its label band.
    canvas.SetCurrentY(panelsBottom - 2 * bandScale_);
    // Still 0 when this painter has not loaded any panel so far; there is then no time scale to
    // number, and the time caption and title are left out too.
    if (panelTimeStep_ == 0) return;
    if (style_.viewerSheets) {
      // Whole seconds at an interval chosen by the length shown.
      const double seconds = std::floor(static_cast<double>(data_.DT) * panelPoints_ + 0.0001);
      const auto T = static_cast<std::int32_t>(std::min(seconds, 2e9));
      const std::int32_t d = CaptionSecondsStep(T);
      for (std::int64_t t = 0; t <= T; t += d) {
        canvas.SetCurrentX(SampleToX(static_cast<double>(t) / data_.DT) - 5);
        canvas.PrintNumber(static_cast<double>(t), false);
      }
    } else {
      const std::int32_t step = CaptionNumberStep(data_.DT);
      std::int32_t position = 0;
      for (std::int64_t e = 0; e <= panelPoints_ && position < kMaxAxisMarks * 10;
           e += step, ++position) {
        // Numbers every tenth step: at DT = 0.01 a step is 100 samples, so the numbers stand at 0,
        // 10, 20 s and so on. The limit on position is ten times kMaxAxisMarks for the same
        // reason.
        if (position % 10 != 0) continue;
        canvas.SetCurrentX(SampleToX(static_cast<double>(e)) - 5);
        canvas.PrintNumber(std::floor(static_cast<double>(e) * data_.DT + 0.01), false);
      }
    }
  }
  canvas.SetCurrentX(plotWidthMm_ / 2 + plotLeftMm_ + style_.timeCaptionXOffset);
  canvas.SetCurrentY(panelsBottom + 5);
  canvas.PrintText(QString::fromUtf8("時間 (s)"), true);

  const QString title = ToQString(layout_.SheetTitle[sheet]);
  int cells = 0;
  // Counts a wide character as two cells and a Latin one as one: four kanji and three digits make
  // 11. titleCellMm is about half a cell's width, so 11 x 1.7 = 18.7 mm is the way back from the
  // centre to the title's start.
  for (const QChar c : title) cells += c.unicode() >= 256 ? 2 : 1;
  canvas.SetFontName(MinchoName());
  canvas.SetFontSize(style_.titleSize);
  canvas.SetCurrentX(plotWidthMm_ / 2 + plotLeftMm_ -
                     static_cast<float>(cells) * style_.titleCellMm + style_.titleXOffset);
  // Uses the full slot count, unlike the time caption, so the title keeps its place below the plot
  // area even when the last slots are empty.
  canvas.SetCurrentY(static_cast<float>(count) * panelHeightMm_ + plotTopMm_ + style_.titleYOffset);
  canvas.PrintText(title, true);
  // The panels set font sizes but no font name, so without this the next sheet's labels would
  // appear in the title's font.
  canvas.SetFontName(GothicName());
  canvas.SetFontSize(9);
}

void PrintWaveSheets(PlotCanvas& paper,
                     const WaveSheetLayout& layout,
                     const WaveSheetData& data,
                     const WaveSheetStyle& style) {
  // One painter serves all pages; each DrawSheet recomputes the geometry, so portrait and
  // landscape sheets can follow one another.
  WaveSheetPainter painter(data, layout, style);
  const int sheets = std::clamp<int>(layout.SheetCount, 0, kMaxSheets);
  for (int k = 1; k <= sheets; ++k) {
    painter.DrawSheet(paper, k);
    // Comes after the drawing because DrawSheet also sets the orientation of a viewer's page
    // before putting anything on it.
    paper.NewPage();
  }
}

}  // namespace grova
