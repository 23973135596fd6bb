/*
 * Turns one material of the working copy into lines and circles in the graph's user scale, without
 * touching a window. ComputeMaterialGraph translates the material type code into a kind and passes
 * one MaterialGraphDrawing to the plotter of that kind, which fills it in place. Table types
 * become circles read straight from the stored points; the other drawn types become polylines
 * through the points that MaterialCurve returns. The plotters lay the frame first and append after
 * it, so the frame lines stay at the head of the shared line list.
 */
#include "editors/soil/MaterialGraph.h"

#include "case/MaterialModels.h"
#include "case/NumberText.h"
#include "editors/soil/MaterialEditing.h"

namespace grova {
namespace {

void AddFrame(MaterialGraphDrawing& drawing) {
  drawing.frame = true;
  // This assigns the list instead of appending, so it has to run before a curve adds its lines;
  // called later it would drop them.
  drawing.lines = GraphFrameLines();
}

void AddTablePoints(const MaterialTable& work, int m, MaterialGraphDrawing& drawing) {
  AddFrame(drawing);
  for (int p = 1; p <= PointLoopEnd(work.NTAB[m]); ++p) {
    const float strain = work.StrainTable[m][p];
    // Written as a negation so that a NaN strain ends the loop too; Log10 then sees only strains
    // above 0.
    if (!(strain > 0)) break;  // the points after an empty strain are not drawn
    const float x = Log10(strain);
    drawing.circles.push_back({x, work.GRatioTable[m][p], kPointRadius, GraphColor::Red});
    // A damping fraction of 0.165 lands at 0.165 / 0.33 x 1.1 = 0.55, half the height of the
    // picture.
    drawing.circles.push_back(
        {x, DampingY(work.DampingTable[m][p]), kPointRadius, GraphColor::Blue});
  }
}

// The two polylines of a curve's points; those of models 1 to 3 start from (-6, 1) and (-6, 0).
void AddCurve(const MaterialCurvePoints& curve, bool fromTheLeftEdge, MaterialGraphDrawing& d) {
  AddFrame(d);
  d.needsGmax = curve.outcome == CurveOutcome::kNeedsGmax;
  // When true, the first point is joined to the left edge. When false, the first point only sets
  // x0, g0 and h0, so a curve of n points gives n - 1 segments per polyline and a single point
  // draws nothing.
  bool started = fromTheLeftEdge;
  float x0 = kGraphLeft, g0 = 1, h0 = 0;
  for (const CurvePoint& p : curve.points) {
    const float x = Log10(p.strain);
    const float h = DampingY(p.damping);
    if (started) {
      d.lines.push_back({x0, g0, x, p.gRatio});
      d.lines.push_back({x0, h0, x, h});
    }
    started = true;
    x0 = x;
    g0 = p.gRatio;
    h0 = h;
  }
}

// The strains come from ComputedStrainPoints and the stress is 0; PlotRows instead passes an empty
// strain list and starts at the curve's first point.
void PlotComputed(const MaterialTable& work, int m, MaterialGraphDrawing& d) {
  AddCurve(MaterialCurve(ModelInputOf(work, m), 0, ComputedStrainPoints()), true, d);
}

void PlotRows(const MaterialTable& work, int m, float stress, MaterialGraphDrawing& d) {
  AddCurve(MaterialCurve(ModelInputOf(work, m), stress, {}), false, d);
}

// The plotters of the further models, as PlotMaterialGraph chooses them by type.
void PlotHdModel(const MaterialTable& work, int m, MaterialGraphDrawing& d) {
  PlotComputed(work, m, d);
}
void PlotHyperbolic(const MaterialTable& work, int m, MaterialGraphDrawing& d) {
  PlotComputed(work, m, d);
}
void PlotRambergOsgood(const MaterialTable& work, int m, MaterialGraphDrawing& d) {
  PlotComputed(work, m, d);
}
// The pressure-dependent models read the stress the engine makes of the field's confining
// pressure, as the solver's layers do.
void PlotPressureRows(const MaterialTable& work, int m, float sigma, MaterialGraphDrawing& d) {
  // The confining pressure is not the curve's stress: ModelStress converts it for this material
  // first, and MaterialCurve gets the result.
  PlotRows(work, m, ModelStress(ModelInputOf(work, m), sigma), d);
}
void PlotPortGuideline(const MaterialTable& work, int m, float sigma, MaterialGraphDrawing& d) {
  PlotPressureRows(work, m, sigma, d);
}
void PlotYasudaYamaguchi(const MaterialTable& work, int m, float sigma, MaterialGraphDrawing& d) {
  PlotPressureRows(work, m, sigma, d);
}
void PlotPwriAlluvialClay(const MaterialTable& work, int m, float sigma, MaterialGraphDrawing& d) {
  PlotPressureRows(work, m, sigma, d);
}
void PlotPwriSand(const MaterialTable& work, int m, float sigma, MaterialGraphDrawing& d) {
  PlotPressureRows(work, m, sigma, d);
}
void PlotType15Table(const MaterialTable& work, int m, MaterialGraphDrawing& d) {
  PlotRows(work, m, 0, d);
}
void PlotTypeTables(const MaterialTable& work, int m, MaterialGraphDrawing& d) {
  PlotRows(work, m, 0, d);
}

}  // namespace

// Codes without a case, such as 4 to 9, fall to Cleared, so a new material type stays blank until
// it gets a case here and one in ComputeMaterialGraph.
MaterialGraphKind GraphKindFor(std::int16_t materialType) {
  switch (materialType) {
    case 1:
      return MaterialGraphKind::HdModel;
    case 2:
      return MaterialGraphKind::Hyperbolic;
    case 3:
      return MaterialGraphKind::RambergOsgood;
    case 10:
    case 11:
      return MaterialGraphKind::TablePoints;
    case 12:
      return MaterialGraphKind::PortGuideline;
    case 13:
      return MaterialGraphKind::YasudaYamaguchi;
    case 14:
      return MaterialGraphKind::PwriAlluvialClay;
    case 15:
      return MaterialGraphKind::Type15Table;
    case 16:
      return MaterialGraphKind::PwriSand;
    case 17:
    case 18:
      return MaterialGraphKind::StandardCurves;
    case 19:
    case 20:
    case 21:
    case 22:
      return MaterialGraphKind::TypeTables;
    default:
      return MaterialGraphKind::Cleared;
  }
}

std::vector<GraphLine> GraphFrameLines() {
  std::vector<GraphLine> lines;
  lines.push_back({kGraphLeft, 1, kGraphRight, 1});
  // Six verticals, x = -6 to -1, make seven frame lines with the horizontal one.
  for (int i = -6; i <= -1; ++i) {
    const auto x = static_cast<float>(i);
    lines.push_back({x, kGraphTop, x, kGraphBottom});
  }
  return lines;
}

MaterialGraphDrawing ComputeMaterialGraph(const MaterialTable& work,
                                          int m,
                                          float effectiveConfiningPressure) {
  const float sigma = effectiveConfiningPressure;
  MaterialGraphDrawing drawing;
  // Checked before MTYP is indexed; material numbers start at 1, and one outside the range yields
  // the default drawing, Cleared and without a frame.
  if (m < 1 || m > kMaxMaterials) return drawing;
  drawing.kind = GraphKindFor(work.MTYP[m]);
  switch (drawing.kind) {
    case MaterialGraphKind::TablePoints:
      AddTablePoints(work, m, drawing);
      break;
    case MaterialGraphKind::StandardCurves:
      PlotRows(work, m, 0, drawing);
      break;
    case MaterialGraphKind::HdModel:
      PlotHdModel(work, m, drawing);
      break;
    case MaterialGraphKind::Hyperbolic:
      PlotHyperbolic(work, m, drawing);
      break;
    case MaterialGraphKind::RambergOsgood:
      PlotRambergOsgood(work, m, drawing);
      break;
    case MaterialGraphKind::PortGuideline:
      PlotPortGuideline(work, m, sigma, drawing);
      break;
    case MaterialGraphKind::YasudaYamaguchi:
      PlotYasudaYamaguchi(work, m, sigma, drawing);
      break;
    case MaterialGraphKind::PwriAlluvialClay:
      PlotPwriAlluvialClay(work, m, sigma, drawing);
      break;
    case MaterialGraphKind::Type15Table:
      PlotType15Table(work, m, drawing);
      break;
    case MaterialGraphKind::PwriSand:
      PlotPwriSand(work, m, sigma, drawing);
      break;
    case MaterialGraphKind::TypeTables:
      PlotTypeTables(work, m, drawing);
      break;
    case MaterialGraphKind::Cleared:
      // Elastic and unknown codes show a cleared picture.
      break;
  }
  return drawing;
}

}  // namespace grova
