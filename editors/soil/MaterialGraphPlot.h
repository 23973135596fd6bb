// Draws the material graph (MaterialGraph.h) on a PlotCanvas: the picture cleared to white,
// then, when the drawing has a frame, the user scale of log strain and the lines in the
// foreground colour and the points as red and blue circles.
#pragma once

#include "editors/soil/MaterialGraph.h"
#include "plot/PlotCanvas.h"

namespace grova {

void DrawMaterialGraph(PlotCanvas& canvas, const MaterialGraphDrawing& drawing);

}  // namespace grova
