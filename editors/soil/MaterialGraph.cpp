#include "editors/soil/MaterialGraph.h"

#include "case/NumberText.h"
#include "case/StandardCurves.h"
#include "editors/soil/MaterialEditing.h"

namespace grova {
namespace {

void AddFrame(MaterialGraphDrawing& drawing) {
  drawing.frame = true;
  drawing.lines = GraphFrameLines();
}

void AddTablePoints(const MaterialTable& work, int m, MaterialGraphDrawing& drawing) {
  AddFrame(drawing);
  for (int p = 1; p <= PointLoopEnd(work.NTAB[m]); ++p) {
    const float strain = work.StrainTable[m][p];
    if (!(strain > 0)) break;  // the points after an empty strain are not drawn
    const float x = Log10(strain);
    drawing.circles.push_back({x, work.GRatioTable[m][p], kPointRadius, GraphColor::Red});
    drawing.circles.push_back(
        {x, DampingY(work.DampingTable[m][p]), kPointRadius, GraphColor::Blue});
  }
}

void AddStandardCurves(std::int16_t type, MaterialGraphDrawing& drawing) {
  AddFrame(drawing);
  const int gColumn = StandardGRatioColumn(type);
  const int dColumn = StandardDampingColumn(type);
  auto point = [&](int row, float& x, float& g, float& d) {
    x = Log10(StandardCurveTable(row, 1));
    g = StandardCurveTable(row, gColumn);
    d = DampingY(StandardCurveTable(row, dColumn) / 100);
  };
  float x0 = 0, g0 = 0, d0 = 0;
  point(1, x0, g0, d0);
  for (int row = 2; row <= kStandardCurveRows; ++row) {
    float x = 0, g = 0, d = 0;
    point(row, x, g, d);
    drawing.lines.push_back({x0, g0, x, g});
    drawing.lines.push_back({x0, d0, x, d});
    x0 = x;
    g0 = g;
    d0 = d;
  }
}

}  // namespace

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
  for (int i = -6; i <= -1; ++i) {
    const auto x = static_cast<float>(i);
    lines.push_back({x, kGraphTop, x, kGraphBottom});
  }
  return lines;
}

MaterialGraphDrawing ComputeMaterialGraph(const MaterialTable& work, int m) {
  MaterialGraphDrawing drawing;
  if (m < 1 || m > kMaxMaterials) return drawing;
  drawing.kind = GraphKindFor(work.MTYP[m]);
  switch (drawing.kind) {
    case MaterialGraphKind::TablePoints:
      AddTablePoints(work, m, drawing);
      break;
    case MaterialGraphKind::StandardCurves:
      AddStandardCurves(work.MTYP[m], drawing);
      break;
    default:
      // Elastic and unknown codes show a cleared picture; the further models' plotters come
      // with their parameters and clear it meanwhile.
      break;
  }
  return drawing;
}

}  // namespace grova
