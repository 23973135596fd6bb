// The G/G0 and damping graph of the material editor as plain data: what the picture shows for
// one material of the working copy, in the picture's user scale (x = log10 of the strain from
// -6 at the left edge to -1 at the right, y from 1.1 at the top to 0 at the bottom; G/G0 at
// y = G/G0, a damping fraction h at y = h / 0.33 x 1.1). The window hands it to a PlotCanvas.
#pragma once

#include <cstdint>
#include <vector>

#include "case/AnalysisCase.h"

namespace grova {

// What draws a material type's graph.
enum class MaterialGraphKind {
  Cleared,         // elastic, unknown codes: an empty white picture
  TablePoints,     // 10, 11: the table's points as circles
  StandardCurves,  // 17, 18: the built-in curves for clay and sand
  // The further models; their curves are added with those models' parameters.
  HdModel,           // 1
  Hyperbolic,        // 2
  RambergOsgood,     // 3
  PortGuideline,     // 12
  YasudaYamaguchi,   // 13
  PwriAlluvialClay,  // 14
  Type15Table,       // 15
  PwriSand,          // 16
  TypeTables,        // 19..22
};
MaterialGraphKind GraphKindFor(std::int16_t materialType);

enum class GraphColor { Foreground, Red, Blue };

struct GraphLine {
  float x1, y1, x2, y2;
};
struct GraphCircle {
  float cx, cy, radius;
  GraphColor color;
};

inline constexpr float kGraphLeft = -6;
inline constexpr float kGraphTop = 1.1f;
inline constexpr float kGraphRight = -1;
inline constexpr float kGraphBottom = 0;
inline constexpr float kPointRadius = 0.03f;

// y of a damping fraction on the graph.
inline float DampingY(float fraction) {
  return fraction / 0.33f * 1.1f;
}

// What the graph says when a negative reference strain or strength asks for GMAX.
inline constexpr const char* kNeedsGmaxMessage = "Gmaxに数値を入力して下さい";

struct MaterialGraphDrawing {
  MaterialGraphKind kind = MaterialGraphKind::Cleared;
  bool frame = false;            // the user scale is set and the frame lines come first in `lines`
  std::vector<GraphLine> lines;  // in the foreground colour
  std::vector<GraphCircle> circles;
  bool needsGmax = false;  // the window shows kNeedsGmaxMessage; the frame has no curve
};

// The graph of material m of the working copy (dampings as fractions). The pressure-dependent
// models read `effectiveConfiningPressure`, the number of the editor's hidden field "txtSig".
MaterialGraphDrawing ComputeMaterialGraph(const MaterialTable& work,
                                          int m,
                                          float effectiveConfiningPressure = 1.0f);

// The frame: the line y = 1 across, then a vertical line at each decade -6..-1.
std::vector<GraphLine> GraphFrameLines();

}  // namespace grova
