// The walking rules of the editors' grids: the strain table (13 rows in view, 3 data columns)
// and the layer grid (10 rows in view, 5 data columns).
#include <gtest/gtest.h>

#include <string>

#include "editors/soil/GridWalk.h"

namespace grova {
namespace {

struct WalkCase {
  const char* name;
  int visibleRows;
  int lastColumn;
  int rows;
  GridCell start;
  int startTop;
  char key;  // E Enter, U Up, D Down, L Left, R Right, S pulled into view after a scroll
  GridCell end;
  int endTop;
};

class GridWalkCases : public ::testing::TestWithParam<WalkCase> {};

TEST_P(GridWalkCases, MovesAsTheGridsDo) {
  const WalkCase& c = GetParam();
  GridWalk walk(c.visibleRows, c.lastColumn);
  walk.SetRowCount(c.rows);
  walk.SetTopRow(c.startTop);
  walk.SetCell(c.start.row, c.start.col);
  switch (c.key) {
    case 'E':
      walk.Enter();
      break;
    case 'U':
      walk.Up();
      break;
    case 'D':
      walk.Down();
      break;
    case 'L':
      walk.Left();
      break;
    case 'R':
      walk.Right();
      break;
    case 'S':
      walk.PullIntoView();
      break;
  }
  EXPECT_EQ(walk.cell(), c.end);
  EXPECT_EQ(walk.topRow(), c.endTop);
}

INSTANTIATE_TEST_SUITE_P(
    Strain,
    GridWalkCases,
    ::testing::Values(
        // Enter on point 13 of 20 with TopRow 1 scrolls one row and lands on point 14.
        WalkCase{"EnterScrolls", 13, 3, 20, {13, 1}, 1, 'E', {14, 1}, 2},
        WalkCase{"EnterDown", 13, 3, 20, {5, 2}, 1, 'E', {6, 2}, 1},
        // Enter on the last point of column 1 goes to point 1 of column 2, at the top.
        WalkCase{"EnterLastToNextColumn", 13, 3, 20, {20, 1}, 8, 'E', {1, 2}, 1},
        // Enter on the last point of column 3 goes to point 1 of column 1.
        WalkCase{"EnterLastColumnWraps", 13, 3, 20, {20, 3}, 8, 'E', {1, 1}, 1},
        WalkCase{"UpOnFirstStays", 13, 3, 20, {1, 2}, 1, 'U', {1, 2}, 1},
        WalkCase{"UpScrollsBack", 13, 3, 20, {5, 2}, 5, 'U', {4, 2}, 4},
        WalkCase{"DownOnLastStays", 13, 3, 20, {20, 2}, 8, 'D', {20, 2}, 8},
        WalkCase{"DownScrolls", 13, 3, 20, {13, 2}, 1, 'D', {14, 2}, 2},
        WalkCase{"LeftInFirstColumnStays", 13, 3, 20, {4, 1}, 1, 'L', {4, 1}, 1},
        WalkCase{"RightInLastColumnStays", 13, 3, 20, {4, 3}, 1, 'R', {4, 3}, 1},
        WalkCase{"RightMoves", 13, 3, 20, {4, 1}, 1, 'R', {4, 2}, 1},
        WalkCase{"ScrollPullsRowDown", 13, 3, 40, {2, 1}, 6, 'S', {6, 1}, 6},
        WalkCase{"ScrollPullsRowUp", 13, 3, 40, {30, 1}, 6, 'S', {18, 1}, 6}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Layer,
    GridWalkCases,
    ::testing::Values(
        // Row 10 is the last visible one with TopRow 1: Enter scrolls one row.
        WalkCase{"EnterScrolls", 10, 5, 18, {10, 1}, 1, 'E', {11, 1}, 2},
        // Enter in the base row of column 2 goes to row 1 of column 3, back at the top.
        WalkCase{"EnterBaseRowColumn2", 10, 5, 18, {18, 2}, 9, 'E', {1, 3}, 1},
        // Enter in the base row of column 5 goes to row 1 of column 1.
        WalkCase{"EnterBaseRowColumn5", 10, 5, 18, {18, 5}, 9, 'E', {1, 1}, 1},
        WalkCase{"DownInBaseRowStays", 10, 5, 18, {18, 3}, 9, 'D', {18, 3}, 9},
        WalkCase{"DownScrolls", 10, 5, 18, {10, 3}, 1, 'D', {11, 3}, 2},
        WalkCase{"UpInRow1Stays", 10, 5, 18, {1, 3}, 1, 'U', {1, 3}, 1},
        WalkCase{"RightInColumn5Stays", 10, 5, 18, {3, 5}, 1, 'R', {3, 5}, 1},
        WalkCase{"ScrollPullsRowUp", 10, 5, 18, {18, 1}, 1, 'S', {10, 1}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GridWalk, EnterWalksEveryCellColumnByColumn) {
  GridWalk walk(10, 5);
  walk.SetRowCount(3);
  std::string path;
  for (int i = 0; i < 16; ++i) {
    path += std::to_string(walk.row()) + std::to_string(walk.col()) + " ";
    walk.Enter();
  }
  EXPECT_EQ(path, "11 21 31 12 22 32 13 23 33 14 24 34 15 25 35 11 ");
}

TEST(GridWalk, FewerRowsPullTheCurrentRowUp) {
  GridWalk walk(10, 5);
  walk.SetRowCount(18);
  walk.SetCell(15, 2);
  walk.SetRowCount(10);
  EXPECT_EQ(walk.cell(), (GridCell{10, 2}));
}

struct ClickCase {
  double x, y;
  int topRow;
  std::optional<GridCell> cell;
};

class RightClickCases : public ::testing::TestWithParam<ClickCase> {};

TEST_P(RightClickCases, HitsOnlyDataCells) {
  const ClickCase& c = GetParam();
  EXPECT_EQ(DataCellAt(c.x, c.y, 500, 1000, 300, 1408, c.topRow, 1, 18, 5), c.cell);
}

INSTANTIATE_TEST_SUITE_P(
    LayerGrid,
    RightClickCases,
    ::testing::Values(ClickCase{1100, 650, 5, GridCell{5, 1}},  // 650 below the top, TopRow 5
                      ClickCase{2500, 820, 1, GridCell{2, 2}},
                      ClickCase{1100, 400, 1, std::nullopt},   // heading row
                      ClickCase{900, 650, 1, std::nullopt},    // number column
                      ClickCase{8200, 650, 1, std::nullopt},   // right of column 5
                      ClickCase{1100, 3450, 10, std::nullopt}  // below the base row
                      ));

}  // namespace
}  // namespace grova
