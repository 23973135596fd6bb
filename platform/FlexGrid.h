// The flex grid of the editors: a display-only table with one fixed heading row and one fixed
// row-number column, addressed as the editors address it (row 0 the headings, column 0 the row
// numbers, TextArray by row x Cols + column), sized in twips. Nothing is typed into it: when
// it gets the focus it says so (gotFocus), and the window places a floating entry box
// (GridEntryBox) over the current cell, which takes all input.
//
// A left click on a data cell makes it the current cell, then the grid takes the focus. A
// right click is reported with its position in twips (mouseDown); the window decides. Scrolling
// by the user (scroll bar, wheel) is reported by scrolled(); TopRow set by the program, and a
// move forced by fewer rows, is not.
// The current cell never scrolls the grid by itself: the window keeps it in view via TopRow.
// A fixed cell given a background colour shows it flat; a heading too long for one line of its
// column is shown on two, broken before its opening parenthesis.
#pragma once

#include <QColor>
#include <QLabel>
#include <QLineEdit>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QTableWidget>
#include <functional>
#include <optional>

#include "platform/EntryFields.h"

namespace grova {

class FlexGrid : public QTableWidget {
  Q_OBJECT

 public:
  explicit FlexGrid(QWidget* parent = nullptr);

  // CellAlignment codes.
  static constexpr int kAlignCentre = 4;
  static constexpr int kAlignRightCentre = 7;

  // Rows and columns, the fixed ones included (at least 1 each). When rows go, the current
  // row moves up into the grid.
  int Rows() const { return rowCount() + 1; }
  void SetRows(int rows);
  int Cols() const { return columnCount() + 1; }
  void SetCols(int cols);

  // The current cell (a data cell, 1-based).
  int Row() const { return row_; }
  int Col() const { return col_; }
  void SetRow(int row);
  void SetCol(int col);
  void SetCell(int row, int col);

  // The first data row in view (1-based); the grid never scrolls sideways, so LeftCol is 1.
  int TopRow() const;
  void SetTopRow(int topRow);
  int LeftCol() const { return 1; }

  // Texts: of any cell, of the current cell, and by the flat index row x Cols + column.
  QString TextMatrix(int row, int col) const;
  void SetTextMatrix(int row, int col, const QString& text);
  QString Text() const { return TextMatrix(row_, col_); }
  void SetText(const QString& text) { SetTextMatrix(row_, col_, text); }
  QString TextArray(int index) const;
  void SetTextArray(int index, const QString& text);

  // Widths and heights in twips; column 0 is the number column, row 0 the heading row.
  void SetColWidthTwips(int col, int twips);
  void SetRowHeightTwips(int row, int twips);
  // Alignment of one cell by its code (4 centred, 7 right and vertically centred).
  void SetCellAlignment(int row, int col, int code);
  // Background of one cell; an invalid colour gives back the standard colour.
  void SetCellBackColor(int row, int col, const QColor& color);
  QColor CellBackColor(int row, int col) const;

  // The rectangle of a cell in the coordinates of the grid's parent (where the entry box
  // lives).
  QRect CellRectInParent(int row, int col) const;

 Q_SIGNALS:
  void gotFocus();
  // A mouse button pressed other than the left one, at (x, y) twips inside the grid.
  void mouseDown(Qt::MouseButton button, double xTwips, double yTwips);
  void scrolled();

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QTableWidgetItem* ItemAt(int row, int col, bool create);
  const QTableWidgetItem* ItemAt(int row, int col) const;
  void SyncCurrent();
  void PlaceCorner();

  QLabel* corner_;
  int row_ = 1;
  int col_ = 1;
  bool userScrolling_ = false;  // a scroll-bar action is moving the rows
};

// The floating entry box over a grid's current cell. It reports getting and losing the focus
// (not when only the window's activation changes) and hands every key press to the window's
// handler first; a handler that returns true has consumed the key. Left or Right with text
// selected drops the selection (the caret at its start or end) and moves nothing else.
class GridEntryBox : public QLineEdit {
  Q_OBJECT

 public:
  explicit GridEntryBox(QWidget* parent = nullptr);

  void SetKeyHandler(std::function<bool(int key)> handler) { keyHandler_ = std::move(handler); }
  // Where the caret stands: the selection start when text is selected, else the caret.
  int SelectionStart() const;
  int SelectionLength() const;

 Q_SIGNALS:
  void gotFocus();
  void lostFocus();

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool event(QEvent* event) override;

 private:
  std::function<bool(int key)> keyHandler_;
  std::optional<EditUndoValue> heldWhileInactive_;  // kept while another window is active
};

}  // namespace grova
