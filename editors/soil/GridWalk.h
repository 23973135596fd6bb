// How the current cell of the editors' grids moves: Enter walks down a column and on to the
// top of the next one, the arrow keys step to a neighbour, and the rows stay in view. Both
// grids (the strain table and the layer grid) walk by the same rules and differ only in how
// many data rows they show at once and how many data columns they have.
//
// Rows are 1..rowCount (row 0 is the heading row), columns 1..lastColumn (column 0 holds the
// row numbers). topRow is the first data row in view; rows topRow .. topRow + visibleRows - 1
// are visible.
#pragma once

#include <optional>

namespace grova {

struct GridCell {
  int row = 1;
  int col = 1;
  friend bool operator==(const GridCell&, const GridCell&) = default;
};

class GridWalk {
 public:
  GridWalk(int visibleRows, int lastColumn) : visibleRows_(visibleRows), lastColumn_(lastColumn) {}

  int visibleRows() const { return visibleRows_; }
  int lastColumn() const { return lastColumn_; }

  int rowCount() const { return rowCount_; }
  // A new row count; the current row is pulled up into the grid when rows go, and TopRow stays
  // where it can still show a full window of rows.
  void SetRowCount(int rows);

  int row() const { return row_; }
  int col() const { return col_; }
  int topRow() const { return topRow_; }
  GridCell cell() const { return {row_, col_}; }

  // Sets the current cell (clamped into the data cells) without scrolling.
  void SetCell(int row, int col);
  // Sets TopRow (clamped to 1..rowCount, at least 1).
  void SetTopRow(int topRow);

  // Enter: down the column; from the last visible row the grid scrolls one row; from the last
  // row to row 1 of the next column (from the last column back to column 1), scrolled to the
  // top.
  void Enter();
  // Up and Down: one row, scrolling by one where the row would leave the view; at the first
  // or the last row the cell stays.
  void Up();
  void Down();
  // Left and Right: one column; at the first or the last column the cell stays.
  void Left();
  void Right();
  // After the user scrolled: the current row is pulled into the visible rows.
  void PullIntoView();

 private:
  int visibleRows_;
  int lastColumn_;
  int rowCount_ = 1;
  int row_ = 1;
  int col_ = 1;
  int topRow_ = 1;
};

// The data cell under a right click at (x, y) twips inside a grid whose heading row is
// headingHeight high, whose number column is numberWidth wide and whose data rows and columns
// are rowHeight high and columnWidth wide: row Int((y - headingHeight) / rowHeight) + TopRow,
// column Int((x - numberWidth) / columnWidth) + LeftCol. A click on the heading row, the number
// column, below the last row or right of the last column hits no data cell: nullopt.
std::optional<GridCell> DataCellAt(double xTwips,
                                   double yTwips,
                                   int headingHeight,
                                   int numberWidth,
                                   int rowHeight,
                                   int columnWidth,
                                   int topRow,
                                   int leftCol,
                                   int rowCount,
                                   int lastColumn);

}  // namespace grova
