// Wave sheets (WaveSheet): time histories as sheets of stacked panels, each a portrait sheet of
// 210 x 296 mm whose plot area (160 x 240 mm from x 35, y 15) is divided into equal panels,
// one history per panel with its time and amplitude axes, a header naming the layer, the kind
// and the largest value, and the curve; under the panels the time caption and the sheet title.
//
// One set of routines draws a sheet on a screen picture and on paper; the style record holds
// what differs between the two (tick lengths, label forms and places, font sizes).
#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "plot/PlotCanvas.h"
#include "run/DisplaySettings.h"
#include "run/Results.h"

namespace grova {

// The vertical caption of a kind: one character at (panel top + height x fraction + offset).
struct CaptionChar {
  const char* character;
  float fraction;
};

struct WaveSheetStyle {
  // The sheet and its plot area, mm of the sheet (the report's portrait sheet).
  float sheetWidthMm = 210, sheetHeightMm = 296;
  float plotLeftMm = 35, plotTopMm = 15;
  float plotWidthMm = 160, plotHeightMm = 240;
  bool borderBox = true;      // the sheet's border box (screen only)
  bool setsUpSurface = true;  // clear and scale the picture (screen); paper keeps its page
  int curveFirstSample = 0;   // the curve's first drawn sample (sample 0 is its start point)
  float tickMajorMm = 2;
  float tickMinorMm = 1.5f;
  bool numberMajorTicks = false;       // paper: every major tick numbered under every panel
  bool minorTicksWithinPanel = false;  // paper: minor ticks only up to the panel's samples
  float amplitudeTickMm = 2;
  const char* smallLabelMask = "0.######";  // labels of magnitude below 1
  float amplitudeLabelRise = 2;
  float amplitudeLabelCharMm = 2.2f;
  float amplitudeLabelGapMm = 0;
  float axisFontSize = 6;
  float captionXOffset = 19;       // the vertical caption stands at 35 - this
  float captionFontSize = 0;       // 0: keep the axis font size
  bool paperCaption = false;       // the paper's caption places and offsets
  float unitLabelYOffset = -1.5f;  // from the panel top
  float unitLabelFontSize = 0;
  bool headerOnUnitLine = false;  // paper: the header on the unit label's line
  float headerFontSize = 0;
  const char* layerCaption = "Layer No.";
  float endFontSize = 9;             // 0: keep
  bool timeNumbersInCaption = true;  // screen: time numbers under the last panel
  float timeCaptionSize = 6;
  float timeCaptionXOffset = -7;
  float titleSize = 8;
  float titleCellMm = 1.7f;
  float titleXOffset = -5;
  float titleYOffset = 18;
  std::int16_t paperDrawWidth = 0;  // 0: leave the canvas's width
  // The viewer's sheets: each sheet portrait (SheetOrientation 1) or landscape (any other
  // value), its panels scaled by WaveScale where that is not 0, layer NLAY + 1 a slot of its
  // own (its E+F displacement reads the STR2 history), the time numbers every 10, 20, 100 or
  // 200 s by the length shown, and on paper each sheet's orientation and 600 dpi.
  bool viewerSheets = false;

  static WaveSheetStyle ReportScreen();
  static WaveSheetStyle ReportPaper();
  static WaveSheetStyle ViewerScreen();
  static WaveSheetStyle ViewerPaper();
};

// Whether sheet k of the viewer is portrait (SheetOrientation 1; 0 and 2 are landscape).
bool ViewerSheetIsPortrait(const WaveSheetLayout& layout, int sheet);

// The layer and kind of a slot's code: layer = code / 10 rounded down, kind = code - 10 x layer
// (nothing for a last digit 0).
struct WaveSlot {
  int layer = 0;
  std::optional<WaveKind> kind;
};
WaveSlot SlotOfCode(int code);
// The kind whose samples a viewer slot draws: the E+F displacement of layer NLAY + 1 reads the
// STR2 history of that layer.
std::optional<WaveKind> SampleKindOfSlot(WaveSlot slot, int NLAY);

// The histories the sheets read: the run's waves, layer count, steps per history and time step.
struct WaveSheetData {
  const WaveData& waves;
  int NLAY;
  std::int32_t NACC;
  float DT;
};

// Unit and captions of a kind. Stress kinds carry kN/m2, the unit of their values.
struct WaveKindLabels {
  QString unit;    // "cm/s", "cm", " % ", "kN/m"
  bool squared;    // a superscript "2" follows the unit
  QString suffix;  // "(E+F)", "(E)", "(w/D)" or empty
};
WaveKindLabels LabelsOfKind(WaveKind kind);

// The drawing state of one set of sheets (the report holds one, each viewer its own).
class WaveSheetPainter {
 public:
  WaveSheetPainter(const WaveSheetData& data,
                   const WaveSheetLayout& layout,
                   const WaveSheetStyle& style);

  // Draws sheet k (1..20) on the canvas: on screen the picture is cleared and scaled to the
  // sheet (210 x 296) with its border box; on paper the page is drawn in millimetres as it
  // stands.
  void DrawSheet(PlotCanvas& canvas, int sheet);

  // State after the last panel loaded (for tests and the viewers).
  std::int32_t PanelPoints() const { return panelPoints_; }
  float PanelMaxAbs() const { return panelMaxAbs_; }
  std::int32_t PanelMaxIndex() const { return panelMaxIndex_; }
  float AmplitudeScale() const { return amplitudeScale_; }
  float PanelHeightMm() const { return panelHeightMm_; }
  // Millimetres of a panel kept for its labels (header above the curve, time axis below it):
  // 10 in a panel of kFullBandPanelMm or more, less in proportion in a lower one.
  float LabelBandMm() const { return kLabelBandMm * bandScale_; }
  static constexpr float kLabelBandMm = 10;
  static constexpr float kFullBandPanelMm = 25;

  // Samples between time numbers of the screen caption: Int(1 / DT + 0.3), at least 1.
  static std::int32_t CaptionNumberStep(float DT);
  // Seconds between the viewer's time numbers for a panel of T whole seconds.
  static std::int32_t CaptionSecondsStep(std::int32_t T);

 private:
  void SetupWaveSheet(PlotCanvas& canvas);
  bool LoadWavePanel();
  void ScaleWavePanel(PlotCanvas& canvas);
  void DrawWaveAxes(PlotCanvas& canvas);
  void PlotWave(PlotCanvas& canvas);
  void DrawSheetCaption(PlotCanvas& canvas);
  float SampleToX(double index) const;
  float ValueToY(float value) const;

  const WaveSheetData& data_;
  const WaveSheetLayout& layout_;
  const WaveSheetStyle& style_;
  int sheet_ = 1;
  int slot_ = 1;
  std::optional<WaveKind> kind_;
  int layer_ = 0;
  float plotWidthMm_ = 160;
  float panelHeightMm_ = 240;
  float plotLeftMm_ = 35;
  float plotTopMm_ = 15;
  float sheetWidthMm_ = 210, sheetHeightMm_ = 296;
  float panelTimeStep_ = 0;
  std::int32_t panelPoints_ = 0;
  std::vector<float> waveBuffer_;
  float panelMaxAbs_ = 0;
  std::int32_t panelMaxIndex_ = 0;
  float amplitudeScale_ = 0;
  float mmPerSample_ = 0;
  float mmPerAmplitude_ = 0;
  float zeroLineY_ = 0;
  float bandScale_ = 1;  // the label band and the labels' places in it, as a share of full
};

// The report's sheets on screen: fills the layout's report tables (BuildReportSheetTables) and
// draws sheet k on canvasOf(k) for k = 1..SheetCount. Returns the sheet count.
template <class CanvasOf>
std::int16_t BuildReportSheets(WaveSheetLayout& layout,
                               const WaveSheetData& data,
                               const WaveSheetStyle& style,
                               CanvasOf&& canvasOf);

// Every sheet of the layout on paper, one page each, inside an open job whose pages are in
// millimetres and portrait.
void PrintWaveSheets(PlotCanvas& paper,
                     const WaveSheetLayout& layout,
                     const WaveSheetData& data,
                     const WaveSheetStyle& style);

}  // namespace grova

#include "plot/DisplaySettingsRules.h"

template <class CanvasOf>
std::int16_t grova::BuildReportSheets(WaveSheetLayout& layout,
                                      const WaveSheetData& data,
                                      const WaveSheetStyle& style,
                                      CanvasOf&& canvasOf) {
  const std::int16_t sheets = BuildReportSheetTables(layout, data.NLAY);
  WaveSheetPainter painter(data, layout, style);
  for (int k = 1; k <= sheets; ++k) painter.DrawSheet(canvasOf(k), k);
  return sheets;
}
