// The depth-distribution figure of the maxima (DepthPanel): up to ten columns side by side on
// one depth axis, each with a two-line header, drawn in millimetres of the page on any canvas.
//
// A figure is a function of (canvas, data, page state, style): the style record holds every
// constant that differs between the screen page and paper (font sizes, line widths, text
// centring) and between the report and the viewers (axis rule, first grid line), so one
// routine serves all of them. Nothing here knows whether it prints.
//
// The profile columns write their axis back into DepthViewSettings (AxisMin, AxisMax always,
// TickStep when it is automatic or no longer fits the axis), as the viewers read them later.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <span>

#include "plot/PlotCanvas.h"
#include "run/DisplaySettings.h"
#include "run/Results.h"

namespace grova {

// How a profile column chooses its axis.
enum class DepthAxisRule {
  // Every drawing: AxisMax := 1.3 x the data maximum, AxisMin := -0.15 x AxisMax; a TickStep
  // of 0 (or one that no longer fits the axis) := NiceCeiling(...) / 2.
  RecomputeEveryDrawing,
  // Only an automatic axis (AxisMax 0) is chosen: AxisMax := 1.3 x the data maximum and, when
  // TickStep was 0 as well, TickStep := NiceCeiling(the data maximum) / 2. AxisMin is never
  // written. A column without a positive value keeps its automatic axis.
  FillAutomatic,
  // As FillAutomatic, but the tick step is never chosen (a stored 0 draws no grid).
  FillAutomaticMaximum,
};

struct DepthPageStyle {
  float centreFactor = kCentreFactorScreen;  // C of CentreTextX
  float rowOffsetFactor = 0.16f;             // a text stands centred on a row this x size above
  float depthLabelSize = 6;                  // depth labels
  float depthHeaderSize = 6;                 // the depth column's header
  float headerDrop = 5;                      // first header line, mm below the header top H
  float frameRightInset = 0;                 // the right edge stands this far inside the column
  bool depthLabelsAtLeft = false;       // labels from the column's left edge (else the ticks' end)
  bool firstValueOnlyBelowTop = false;  // a first layer ending at DepthMin shows no value
  float baseRowDrop = 3.2f;             // the base layer's value, below the plot bottom B
  float baseBoxDrop = 6.4f;             // the box around such a column ends this far below B
  bool baseBoxFromHeaderTop = false;    // that box starts at H (else at the plot top T)
  bool vsLegend = true;                 // the Vs pair's legend samples "初期値" / "収束値"
  float numberHeaderSize = 4.5;         // header of the Vs and unit-weight columns
  float profileHeaderSize = 6;          // header of the profile columns
  float numberValueSize = 6;            // values of the number columns
  float numberGridLabelSize = 9;        // grid labels of the number columns
  float boundaryLabelSize = 6;          // grid labels of acceleration, velocity, displacement
  float profileLabelSize = 6;           // grid labels of the other profile columns
  std::int16_t curveWidth = 3;          // profiles, converged Vs, damping
  std::int16_t initialVsWidth = 2;      // the dashed initial Vs staircase
  float gridDashOn = 1, gridDashOff = 0.5;
  float numberGridDashOn = 20, numberGridDashOff = 20;
  float initialVsDashOn = 3, initialVsDashOff = 0.75;
  float legendDashOn = 2, legendDashOff = 1;
  float gridLabelRise = 3;        // grid labels of the profiles stand this far above T
  float numberGridLabelRise = 2;  // and those of the number columns
  int legendBlanks = 17;          // blanks before "初期値" / "収束値"
  float legendExtraDrop = 0;      // extra millimetres above the legend lines
  float legendSampleY1 = 11;      // legend samples, millimetres below H
  float legendSampleY2 = 14;
  int firstGridIndex = 0;  // the first grid line at k x TickStep, k from this
  DepthAxisRule axisRule = DepthAxisRule::RecomputeEveryDrawing;
  float titleX = 115, titleY = 190;
  float titleSize = 0;  // 0: the canvas's own size

  static DepthPageStyle ReportScreen();
  static DepthPageStyle ReportPaper();
  // The depth viewer: each column on its own picture (millimetres of the viewer, 0.037 mm per
  // twip, the column's left edge at 0 and its header at the top), and its printed page.
  static DepthPageStyle ViewerScreen();
  static DepthPageStyle ViewerPaper();
};

// The page state the report window holds for the depth page.
struct DepthPageFrame {
  float HeaderTopTwips = 400;
  float HeaderHeightMm = 18.5;
  float DepthSpan = 0;              // DepthMax - DepthMin when the report loaded
  float MmPerTwip = 297.0f / 9000;  // of the screen page picture; used on paper too
};

// What the figure reads (and the axis fields it writes).
struct DepthFigureData {
  const MaxResults& max;
  int NLAY;
  DepthViewSettings& view;
  const DepthScaleSettings& scale;
};

// The page title "図-       深度方向最大値分布図".
QString DepthPageTitle();

// The shape of the screen page picture: its size in twips and its user scale in mm.
struct DepthPageShape {
  int widthTwips = 0;
  int heightTwips = 0;
  float scaleWidth = 297;
  float scaleHeight = 210;
  float MmPerTwip() const { return widthTwips > 0 ? 297.0f / static_cast<float>(widthTwips) : 0; }
};

// At load: 9000 x 6386 twips (A4 landscape shape), or 6386 x 9000 with the scale 297 x 420 for
// a depth axis above 150 mm (A3 portrait shape).
DepthPageShape LoadDepthPageShape(const DepthScaleSettings& scale);
// On a resize: the window's inner size less 350 twips each way, scale 297 x 210; nothing when
// that leaves no room (a minimised or tiny window), and the page is then left as it was.
std::optional<DepthPageShape> FitDepthPageShape(int innerWidthTwips, int innerHeightTwips);

// Page geometry in mm: header top H, plot top T, plot bottom B, the row of a plot coordinate.
struct DepthGeometry {
  float H = 0, T = 0, B = 0;
  float depthMin = 0, depthMax = 0;
  float mmPerDepth = 0;
  bool depthScaled = false;  // false for a depth span of 0 or less: no rows can be placed
  float Row(float d) const { return T + (d - depthMin) * mmPerDepth; }
};
DepthGeometry DepthGeometryFor(const DepthScaleSettings& scale, const DepthPageFrame& frame);

// The automatic axis of a profile column from its data maximum (rows already chosen) and the
// value NiceCeiling takes for the step. Written into view for item n.
void ApplyAutomaticAxis(
    DepthViewSettings& view, int n, float dataMax, float niceArgument, const DepthPageStyle& style);
// The most grid lines a column draws; a stored step that would give more is recomputed.
inline constexpr int kMaxGridLines = 50;
// A data maximum below this gives no scale of its own (the axis 0 .. 1, as for 0).
inline constexpr float kSmallestAxisMaximum = 1e-30f;

// One column of item n (1..10) with its left edge at `left` mm; any other n draws nothing.
void DrawDepthColumn(PlotCanvas& canvas,
                     const DepthFigureData& data,
                     const DepthPageFrame& frame,
                     const DepthPageStyle& style,
                     int item,
                     float left);

// The logarithmic profile engine: the frame, layer rules, decade grid and mid-depth polyline
// of MaxResponseTable column `column` on a base-10 value axis, in the column of
// item n (1..10) at `left` mm, with the label sizes, dashes and curve width of the mid-depth
// profile. Writes AxisMin, AxisMax and TickStep (1, one decade) of item n. No column of the
// figure uses it. Data it cannot show (a value of 0 or less, no layer) give no axis and draw
// only the frame and the layer rules; see DepthPanel.cpp.
void PlotMidDepthLogProfile(PlotCanvas& canvas,
                            const DepthFigureData& data,
                            const DepthPageFrame& frame,
                            const DepthPageStyle& style,
                            MaxColumn column,
                            int item,
                            float left);

// Draws the items in the order given from x = `firstLeft` mm, each ItemWidthMm right of the
// one before (an item outside 1..10 draws nothing and takes the width of item 0).
void DrawDepthColumnsInOrder(PlotCanvas& canvas,
                             const DepthFigureData& data,
                             const DepthPageFrame& frame,
                             const DepthPageStyle& style,
                             std::span<const std::int16_t> items,
                             float firstLeft);

// Draws every column of ColumnOrder 1..10 from x = 15 mm (the column placing of all page
// operations).
void DrawDepthColumns(PlotCanvas& canvas,
                      const DepthFigureData& data,
                      const DepthPageFrame& frame,
                      const DepthPageStyle& style);

// The screen page: the columns and the title (at 115, 190) in the canvas's own font; the
// caller has cleared and scaled the picture to the page shape.
void DrawDepthPage(PlotCanvas& canvas,
                   const DepthFigureData& data,
                   const DepthPageFrame& frame,
                   const DepthPageStyle& style);

// The paper of a depth page inside an open job: millimetres, A3 portrait for an axis above
// 150 mm or else A4 landscape (the size set before the orientation), "ＭＳ ゴシック".
void SetUpDepthPaper(PlotCanvas& canvas, const DepthScaleSettings& scale);

// The printed page inside an open job: the paper above, the columns, the title at 12 points,
// and the end of the page.
void PrintDepthPage(PlotCanvas& canvas,
                    const DepthFigureData& data,
                    const DepthPageFrame& frame,
                    const DepthPageStyle& style);

}  // namespace grova
