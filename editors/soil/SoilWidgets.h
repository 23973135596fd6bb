// Small helpers shared by the two soil editors: the window size that fits the controls, the
// buttons' focus rule and the floating entry box over a grid. Their controls are built with
// the platform's family (platform/PlacedControls.h).
#pragma once

#include <QWidget>
#include <functional>

#include "editors/soil/GridWalk.h"
#include "platform/FlexGrid.h"
#include "platform/FormWindow.h"
#include "platform/PlacedControls.h"

namespace grova {

// Gives the window its outer size (frame and title bar included; the client area is that less
// the platform's frame), its height grown where the visible controls reach lower, plus a
// margin of 120 twips: the platform's title bar is higher than the one the designed sizes
// allowed for and would otherwise cut off the lowest buttons. The widths fit as designed.
void SetOuterSizeFittingControls(FormWindow* window, int outerWidth, int outerHeight);

// Buttons give themselves the focus before they act, as a mouse click does, so the field
// that had the focus has taken its value in first whichever way the button was pressed.
// False when that field refused its value and took the focus back: the button does not act.
bool TakeFocusForButton(QWidget* button);

// A key pressed in the floating entry box over a grid (the strain table, the layer grid): Enter
// and the arrows put the box's text into the current cell, let `store` take it into the working
// copy (Enter only where `storeOnEnter`) and walk the grid; Esc puts back the remembered text.
// Left moves only with the caret at the start and nothing selected, Right only with the caret
// at the end. Returns false for a key the box handles itself.
bool GridEntryBoxKey(int key,
                     FlexGrid& grid,
                     GridEntryBox& box,
                     GridWalk walk,
                     const std::function<void()>& store,
                     bool storeOnEnter);

// Shows the floating entry box over the grid's current cell with that cell's text, above the grid.
// Also after a count change has moved the current cell: the box then edits the cell it stands
// on, with that cell's text, so what is stored is what is shown.
void PlaceEntryBoxOverCurrentCell(FlexGrid& grid, GridEntryBox& box);

// After the grid scrolled: brings the current cell back into the visible rows (as `walk` counts
// them) and gives the grid the focus.
void PullCurrentCellIntoView(FlexGrid& grid, GridWalk walk);

}  // namespace grova
