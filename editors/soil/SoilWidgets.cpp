/*
 * Helpers that keep focus, grid cell and floating entry box in step for the soil editors, and fit
 * a window to its controls. The grid functions take the GridWalk by value and load it from the
 * grid on each call, so the grid itself holds the position between keys. They end by giving the
 * grid the focus, which an editor can use as its signal to place the box again.
 */
#include "editors/soil/SoilWidgets.h"

#include <QRect>
#include <algorithm>

#include "platform/EntryFields.h"
#include "platform/Twips.h"

namespace grova {

void SetOuterSizeFittingControls(FormWindow* window, int outerWidth, int outerHeight) {
  QRect used;
  for (QObject* child : window->children()) {
    auto* widget = qobject_cast<QWidget*>(child);
    if (widget != nullptr && !widget->isHidden() && !widget->isWindow()) {
      // Uniting with the initial null rectangle gives the widget's own geometry, so the first
      // control needs no special case.
      used = used.united(widget->geometry());
    }
  }
  const int margin = 120;
  // QRect::bottom() is the last pixel row inside the rectangle, hence the + 1.
  const int neededHeight = PixelsToTwips(used.bottom() + 1) + margin + kFrameHeightTwips;
  window->SetOuterSizeTwips(outerWidth, std::max(outerHeight, neededHeight));
}

bool TakeFocusForButton(QWidget* button) {
  if (button == nullptr) return false;
  if (!button->hasFocus()) button->setFocus(Qt::OtherFocusReason);
  // Asks the window for its focus widget, because a leave handler may have moved the focus back
  // during setFocus.
  return button->window()->focusWidget() == button;
}

bool GridEntryBoxKey(int key,
                     FlexGrid& grid,
                     GridEntryBox& box,
                     GridWalk walk,
                     const std::function<void()>& store,
                     bool storeOnEnter) {
  // The heading row is not walked, so a grid of 6 rows gives 5.
  walk.SetRowCount(grid.Rows() - 1);
  walk.SetTopRow(grid.TopRow());
  walk.SetCell(grid.Row(), grid.Col());
  const QString text = box.text();
  auto takeText = [&](bool stores) {
    // Text and store go to the cell being left, so this must run before SetCell moves the grid.
    grid.SetText(text);
    if (stores) store();
  };
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      takeText(storeOnEnter);
      walk.Enter();
      break;
    case Qt::Key_Escape:
      RestoreFieldText(&box);
      return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
      takeText(true);
      key == Qt::Key_Up ? walk.Up() : walk.Down();
      break;
    case Qt::Key_Left:
      if (box.SelectionStart() != 0 || box.SelectionLength() != 0) return false;
      takeText(true);
      walk.Left();
      break;
    case Qt::Key_Right:
      if (box.SelectionStart() != text.size()) return false;
      takeText(true);
      walk.Right();
      break;
    default:
      return false;
  }
  grid.SetTopRow(walk.topRow());
  grid.SetCell(walk.row(), walk.col());
  grid.setFocus(Qt::OtherFocusReason);
  return true;
}

void PlaceEntryBoxOverCurrentCell(FlexGrid& grid, GridEntryBox& box) {
  box.setText(grid.Text());
  box.move(grid.CellRectInParent(grid.Row(), grid.Col()).topLeft());
  box.raise();
}

void PullCurrentCellIntoView(FlexGrid& grid, GridWalk walk) {
  walk.SetRowCount(grid.Rows() - 1);
  walk.SetTopRow(grid.TopRow());
  walk.SetCell(grid.Row(), grid.Col());
  walk.PullIntoView();
  grid.SetCell(walk.row(), walk.col());
  grid.setFocus(Qt::OtherFocusReason);
}

}  // namespace grova
