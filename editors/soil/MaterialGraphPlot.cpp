/*
 * Replays a computed drawing on the canvas; lines go down before circles, so the points lie on top
 * of the frame.
 */
#include "editors/soil/MaterialGraphPlot.h"

namespace grova {

void DrawMaterialGraph(PlotCanvas& canvas, const MaterialGraphDrawing& drawing) {
  canvas.SetBackColor(Qt::white);
  canvas.Cls();
  // Without a frame the user scale is not set, and the picture stays white whatever `lines` and
  // `circles` hold.
  if (!drawing.frame) return;
  canvas.Scale(kGraphLeft, kGraphTop, kGraphRight, kGraphBottom);
  for (const GraphLine& line : drawing.lines) canvas.Line(line.x1, line.y1, line.x2, line.y2);
  for (const GraphCircle& circle : drawing.circles) {
    const QColor color = circle.color == GraphColor::Red    ? QColor(255, 0, 0)
                         : circle.color == GraphColor::Blue ? QColor(0, 0, 255)
                                                            : canvas.ForeColor();
    canvas.Circle(circle.cx, circle.cy, circle.radius, color);
  }
}

}  // namespace grova
