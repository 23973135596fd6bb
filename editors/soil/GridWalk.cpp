/*
 * Keeps a current cell inside a grid and moves the window of visible rows along with it. Up and
 * Down shift topRow_ by at most one row, which is enough as long as the current row starts inside
 * the window. After a free scroll through SetTopRow, PullIntoView restores that condition.
 * DataCellAt uses none of this state and turns a point into a cell.
 */
#include "editors/soil/GridWalk.h"

#include <algorithm>
#include <cmath>

namespace grova {

void GridWalk::SetRowCount(int rows) {
  rowCount_ = std::max(rows, 0);
  // With no rows left the current row is still 1, so Enter tests the count itself.
  if (row_ > rowCount_) row_ = std::max(rowCount_, 1);
  topRow_ = std::clamp(topRow_, 1, std::max(rowCount_ - visibleRows_ + 1, 1));
}

void GridWalk::SetCell(int row, int col) {
  row_ = std::clamp(row, 1, std::max(rowCount_, 1));
  col_ = std::clamp(col, 1, lastColumn_);
}

void GridWalk::SetTopRow(int topRow) {
  topRow_ = std::clamp(topRow, 1, std::max(rowCount_, 1));
}

void GridWalk::Enter() {
  if (rowCount_ < 1) return;
  if (row_ == rowCount_) {
    topRow_ = 1;
    col_ = col_ == lastColumn_ ? 1 : col_ + 1;
    row_ = 1;
    return;
  }
  // Tested before the row moves: with 10 rows visible from row 1, Enter on row 10 makes topRow_ 2
  // and row_ 11.
  if (row_ >= topRow_ + visibleRows_ - 1) ++topRow_;
  ++row_;
}

void GridWalk::Up() {
  if (row_ > 1) --row_;
  if (row_ < topRow_) --topRow_;
}

void GridWalk::Down() {
  if (row_ < rowCount_) ++row_;
  if (row_ >= topRow_ + visibleRows_) ++topRow_;
}

void GridWalk::Left() {
  if (col_ > 1) --col_;
}

void GridWalk::Right() {
  if (col_ < lastColumn_) ++col_;
}

void GridWalk::PullIntoView() {
  if (row_ < topRow_) row_ = topRow_;
  if (row_ > topRow_ + visibleRows_ - 1) row_ = topRow_ + visibleRows_ - 1;
  row_ = std::clamp(row_, 1, std::max(rowCount_, 1));
}

std::optional<GridCell> DataCellAt(double xTwips,
                                   double yTwips,
                                   int headingHeight,
                                   int numberWidth,
                                   int rowHeight,
                                   int columnWidth,
                                   int topRow,
                                   int leftCol,
                                   int rowCount,
                                   int lastColumn) {
  if (yTwips < headingHeight || xTwips < numberWidth) return std::nullopt;
  const int row = static_cast<int>(std::floor((yTwips - headingHeight) / rowHeight)) + topRow;
  const int col = static_cast<int>(std::floor((xTwips - numberWidth) / columnWidth)) + leftCol;
  if (row < 1 || row > rowCount || col < 1 || col > lastColumn) return std::nullopt;
  return GridCell{row, col};
}

}  // namespace grova
