/*
 * Presents a QTableWidget as a grid whose row 0 and column 0 are the heading row and number
 * column, so body cells count from 1, and adds a line edit for cell entry. ItemAt translates grid
 * positions into Qt's 0-based body and header items, while the corner is a separate label laid
 * over the table. The current position is kept in row_ and col_ and passed to the table by
 * SyncCurrent. Scrolling by the user, focus and mouse presses leave as signals. The line edit
 * offers plain keys to a handler first and shares the application's remembered undo value.
 */
#include "platform/FlexGrid.h"

#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <algorithm>

#include "platform/Twips.h"

namespace grova {
namespace {

// The fixed cells (heading row and number column). A cell with a background colour of its own
// shows that colour flat, as the editors give it, and a heading too long for one line of its
// column is shown on two, broken before its opening parenthesis where it has one.
class FixedCells : public QHeaderView {
 public:
  explicit FixedCells(Qt::Orientation orientation, QWidget* parent)
      : QHeaderView(orientation, parent) {}

 protected:
  // Paints in layers: the style's empty section, then the cell's own colour, then the text.
  // Changing the order would hide the text under the fill.
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override {
    if (!rect.isValid()) return;
    QStyleOptionHeader option;
    initStyleOption(&option);
    initStyleOptionForIndex(&option, logicalIndex);
    option.rect = rect;
    // The style must draw no text of its own, or it would show beside the text drawn below.
    option.text.clear();
    painter->save();
    style()->drawControl(QStyle::CE_Header, &option, painter, this);
    painter->restore();
    painter->save();
    const QVariant background = Data(logicalIndex, Qt::BackgroundRole);
    if (background.canConvert<QBrush>()) {
      const QBrush brush = background.value<QBrush>();
      // Stops one pixel short at the right and bottom so the section's edge stays visible. A brush
      // without a style keeps the normal heading look.
      if (brush.style() != Qt::NoBrush) painter->fillRect(rect.adjusted(0, 0, -1, -1), brush);
    }
    const QVariant alignment = Data(logicalIndex, Qt::TextAlignmentRole);
    const int flags =
        alignment.isValid() ? alignment.toInt() : static_cast<int>(defaultAlignment());
    const QRect textRect = rect.adjusted(2, 1, -2, -1);
    painter->setFont(font());
    painter->setPen(option.palette.color(QPalette::ButtonText));
    painter->drawText(textRect,
                      flags | Qt::TextWordWrap,
                      Lines(Data(logicalIndex, Qt::DisplayRole).toString(), textRect));
    painter->restore();
  }

 private:
  QVariant Data(int logicalIndex, int role) const {
    return model()->headerData(logicalIndex, orientation(), role);
  }
  // Gives "Width(mm)" as "Width" and "(mm)" on two lines when it is wider than the room. Text that
  // already has a line break, has no parenthesis or starts with one is returned unchanged, leaving
  // any wrapping to the painter.
  QString Lines(const QString& text, const QRect& room) const {
    const QFontMetrics metrics(font());
    if (text.contains(QLatin1Char('\n')) || metrics.horizontalAdvance(text) <= room.width()) {
      return text;
    }
    const qsizetype open = text.indexOf(QLatin1Char('('));
    if (open <= 0) return text;
    return text.left(open) + QLatin1Char('\n') + text.mid(open);
  }
};

}  // namespace

FlexGrid::FlexGrid(QWidget* parent) : QTableWidget(parent), corner_(new QLabel(this)) {
  // The headers are replaced first because the resize mode, alignment and section sizes set below
  // belong to the header objects and would be lost with the old ones.
  setHorizontalHeader(new FixedCells(Qt::Horizontal, this));
  setVerticalHeader(new FixedCells(Qt::Vertical, this));
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::NoSelection);
  setFocusPolicy(Qt::TabFocus);
  setAutoScroll(false);
  setTabKeyNavigation(false);
  setWordWrap(false);
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setCornerButtonEnabled(false);
  for (QHeaderView* header : {horizontalHeader(), verticalHeader()}) {
    header->setSectionsClickable(false);
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setHighlightSections(false);
    // Lets very narrow columns and rows keep the size asked for instead of being widened to the
    // style's minimum.
    header->setMinimumSectionSize(1);
  }
  horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
  verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
  verticalHeader()->setDefaultSectionSize(TwipsToPixels(300));
  corner_->setAlignment(Qt::AlignCenter);
  corner_->setFrameStyle(QFrame::Panel | QFrame::Raised);
  corner_->setAutoFillBackground(true);
  corner_->setBackgroundRole(QPalette::Button);
  // Qt's counts leave out the headings, so the grid starts as two by two in its own numbering.
  setColumnCount(1);
  setRowCount(1);
  // Only the user's scrolling (the scroll bar's own actions: arrows, page clicks, dragging, the
  // wheel) is reported. A value change that follows a smaller range, which the view applies
  // when it next lays itself out, is the program's.
  connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, [this] {
    const QScrollBar* bar = verticalScrollBar();
    // Qt sends this signal after moving the slider position but before changing the value. Equal
    // numbers mean that no change follows, as with an arrow click at the end of the range, so the
    // flag is not left set for a later change by the program.
    userScrolling_ = bar->sliderPosition() != bar->value();
  });
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
    if (!userScrolling_) return;
    userScrolling_ = false;
    Q_EMIT scrolled();
  });
  PlaceCorner();
}

// The count includes the heading row: SetRows(5) makes 4 body rows, and 1 or less makes none. A
// current row beyond the new end moves to the last row, but row_ never drops below 1. SetCols
// works the same way.
void FlexGrid::SetRows(int rows) {
  setRowCount(std::max(rows, 1) - 1);
  if (row_ > rowCount()) row_ = std::max(rowCount(), 1);
  SyncCurrent();
}

void FlexGrid::SetCols(int cols) {
  setColumnCount(std::max(cols, 1) - 1);
  if (col_ > columnCount()) col_ = std::max(columnCount(), 1);
  SyncCurrent();
}

// Row 0 cannot be current: SetRow(0) gives row 1, and a number past the end gives the last row.
void FlexGrid::SetRow(int row) {
  row_ = std::clamp(row, 1, std::max(rowCount(), 1));
  SyncCurrent();
}

void FlexGrid::SetCol(int col) {
  col_ = std::clamp(col, 1, std::max(columnCount(), 1));
  SyncCurrent();
}

void FlexGrid::SetCell(int row, int col) {
  // Both coordinates are set before the one sync, so the table does not pass through a cell
  // between the old and the new one.
  row_ = std::clamp(row, 1, std::max(rowCount(), 1));
  col_ = std::clamp(col, 1, std::max(columnCount(), 1));
  SyncCurrent();
}

void FlexGrid::SyncCurrent() {
  // In a grid without body rows or columns, row_ or col_ stays at 1 while the count is 0, and
  // there is no cell to make current. NoUpdate moves the current cell without touching the
  // selection.
  if (row_ <= rowCount() && col_ <= columnCount()) {
    setCurrentCell(row_ - 1, col_ - 1, QItemSelectionModel::NoUpdate);
  }
}

int FlexGrid::TopRow() const {
  // Relies on the ScrollPerItem mode set in the constructor: the bar then counts rows, not pixels,
  // and value 0 means row 1 is on top.
  return verticalScrollBar()->value() + 1;
}

void FlexGrid::SetTopRow(int topRow) {
  // The scroll bar limits the value to its range. Setting it directly triggers no slider action,
  // so this call does not set the flag that leads to scrolled().
  verticalScrollBar()->setValue(std::max(topRow, 1) - 1);
}

// Maps (3, 2) to body item (2, 1), (0, 2) to column heading 1 and (3, 0) to row heading 2. Returns
// null outside the grid and for the corner, which callers must handle themselves. With create, a
// missing item is made and handed to the table, which then owns it; headings start centred, body
// cells right-aligned.
QTableWidgetItem* FlexGrid::ItemAt(int row, int col, bool create) {
  if (row < 0 || col < 0 || row > rowCount() || col > columnCount()) return nullptr;
  if (row == 0 && col == 0) return nullptr;
  QTableWidgetItem* cell = nullptr;
  if (row == 0) {
    cell = horizontalHeaderItem(col - 1);
    if (cell == nullptr && create) {
      cell = new QTableWidgetItem;
      cell->setTextAlignment(Qt::AlignCenter);
      setHorizontalHeaderItem(col - 1, cell);
    }
  } else if (col == 0) {
    cell = verticalHeaderItem(row - 1);
    if (cell == nullptr && create) {
      cell = new QTableWidgetItem;
      cell->setTextAlignment(Qt::AlignCenter);
      setVerticalHeaderItem(row - 1, cell);
    }
  } else {
    cell = item(row - 1, col - 1);
    if (cell == nullptr && create) {
      cell = new QTableWidgetItem;
      cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      setItem(row - 1, col - 1, cell);
    }
  }
  return cell;
}

const QTableWidgetItem* FlexGrid::ItemAt(int row, int col) const {
  // The cast is sound because ItemAt changes nothing when create is false.
  return const_cast<FlexGrid*>(this)->ItemAt(row, col, false);
}

QString FlexGrid::TextMatrix(int row, int col) const {
  if (row == 0 && col == 0) return corner_->text();
  const QTableWidgetItem* cell = ItemAt(row, col);
  return cell != nullptr ? cell->text() : QString();
}

void FlexGrid::SetTextMatrix(int row, int col, const QString& text) {
  if (row == 0 && col == 0) {
    corner_->setText(text);
    return;
  }
  QString shown = text;
  // Leaves a bare line feed, the break that the heading painter looks for.
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  if (QTableWidgetItem* cell = ItemAt(row, col, true)) cell->setText(shown);
}

QString FlexGrid::TextArray(int index) const {
  // Cells are numbered row by row with the headings included: with 4 columns, index 6 is row 1,
  // column 2.
  return TextMatrix(index / Cols(), index % Cols());
}

void FlexGrid::SetTextArray(int index, const QString& text) {
  SetTextMatrix(index / Cols(), index % Cols(), text);
}

void FlexGrid::SetColWidthTwips(int col, int twips) {
  const int pixels = TwipsToPixels(twips);
  if (col == 0) {
    // Column 0 is the vertical header itself, so it takes a fixed widget width, which the view's
    // own layout respects. Row 0 does the same with the horizontal header's height.
    verticalHeader()->setFixedWidth(pixels);
  } else if (col <= columnCount()) {
    setColumnWidth(col - 1, pixels);
  }
  // The corner label spans both headers and does not follow them by itself.
  PlaceCorner();
}

void FlexGrid::SetRowHeightTwips(int row, int twips) {
  const int pixels = TwipsToPixels(twips);
  if (row == 0) {
    horizontalHeader()->setFixedHeight(pixels);
  } else if (row <= rowCount()) {
    setRowHeight(row - 1, pixels);
  }
  PlaceCorner();
}

void FlexGrid::SetCellAlignment(int row, int col, int code) {
  QTableWidgetItem* cell = ItemAt(row, col, true);
  // Every code other than kAlignRightCentre centres the text.
  const Qt::Alignment alignment = code == kAlignRightCentre
                                      ? Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter)
                                      : Qt::Alignment(Qt::AlignCenter);
  if (cell != nullptr) {
    cell->setTextAlignment(alignment);
  } else if (row == 0 && col == 0) {
    corner_->setAlignment(alignment);
  }
}

void FlexGrid::SetCellBackColor(int row, int col, const QColor& color) {
  QTableWidgetItem* cell = ItemAt(row, col, true);
  if (cell == nullptr) return;
  // An invalid colour removes the cell's own background; CellBackColor then returns an invalid
  // colour again.
  cell->setBackground(color.isValid() ? QBrush(color) : QBrush());
}

QColor FlexGrid::CellBackColor(int row, int col) const {
  const QTableWidgetItem* cell = ItemAt(row, col);
  if (cell == nullptr || cell->background().style() == Qt::NoBrush) return {};
  return cell->background().color();
}

QRect FlexGrid::CellRectInParent(int row, int col) const {
  // For body cells only, since a heading has no model index and gives an empty rectangle. The grid
  // must have a parent widget, because the result is in that parent's coordinates.
  const QRect inViewport = visualRect(model()->index(row - 1, col - 1));
  const QPoint topLeft = viewport()->mapTo(parentWidget(), inViewport.topLeft());
  return QRect(topLeft, inViewport.size());
}

void FlexGrid::PlaceCorner() {
  const int frame = frameWidth();
  corner_->setGeometry(frame, frame, verticalHeader()->width(), horizontalHeader()->height());
  // Keeps the label above the headers, which share the same parent.
  corner_->raise();
}

void FlexGrid::focusInEvent(QFocusEvent* event) {
  QTableWidget::focusInEvent(event);
  // Returning to the window or closing a popup is not a new entry into the grid, so it is not
  // reported.
  if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason) {
    Q_EMIT gotFocus();
  }
}

void FlexGrid::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    const QModelIndex index = indexAt(event->position().toPoint());
    // The cell is set before gotFocus is sent, so receivers already see the clicked position. A
    // click on empty space keeps the current cell.
    if (index.isValid()) SetCell(index.row() + 1, index.column() + 1);
    // A widget that already has the focus gets no focus-in event, so the signal is sent by hand;
    // otherwise focusInEvent sends it.
    if (hasFocus()) {
      Q_EMIT gotFocus();
    } else {
      setFocus(Qt::MouseFocusReason);
    }
    event->accept();
    return;
  }
  // The event counts from the viewport, which begins after the headings. Mapping to the grid makes
  // the reported twips include them.
  const QPoint inGrid = viewport()->mapTo(this, event->position().toPoint());
  Q_EMIT mouseDown(event->button(), PixelsToTwips(inGrid.x()), PixelsToTwips(inGrid.y()));
  event->accept();
}

void FlexGrid::mouseMoveEvent(QMouseEvent* event) {
  // Swallowed without calling the base class, so dragging does not move the current cell.
  event->accept();
}
void FlexGrid::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
}
void FlexGrid::mouseDoubleClickEvent(QMouseEvent* event) {
  event->accept();
}

void FlexGrid::resizeEvent(QResizeEvent* event) {
  QTableWidget::resizeEvent(event);
  PlaceCorner();
}

// ---- GridEntryBox ---------------------------------------------------------------------------

GridEntryBox::GridEntryBox(QWidget* parent) : QLineEdit(parent) {
  // Suppresses the line edit's own editing menu; Qt leaves the request to the parent widget.
  setContextMenuPolicy(Qt::NoContextMenu);
}

int GridEntryBox::SelectionStart() const {
  // Qt reports -1 as the selection start when nothing is selected, so the caret position stands
  // in.
  return hasSelectedText() ? selectionStart() : cursorPosition();
}

int GridEntryBox::SelectionLength() const {
  return hasSelectedText() ? static_cast<int>(selectedText().size()) : 0;
}

void GridEntryBox::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason) {
    Q_EMIT gotFocus();
  } else if (heldWhileInactive_) {
    // Back from another window: Esc brings back this cell's text, not what that window kept.
    TheEditUndoValue() = *heldWhileInactive_;
    // Cleared so that one deactivation restores the value only once.
    heldWhileInactive_.reset();
  }
}

void GridEntryBox::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason) {
    Q_EMIT lostFocus();
  } else {
    // The remembered value is shared by the whole application, so a copy is kept here while
    // another window may replace it.
    heldWhileInactive_ = TheEditUndoValue();
  }
}

void GridEntryBox::keyPressEvent(QKeyEvent* event) {
  const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
  // The handler sees a key first and returns true to consume it. The keypad flag is ignored, so
  // keypad arrows count as plain keys, while Shift with an arrow goes straight to the line edit
  // and extends the selection.
  if (mods == Qt::NoModifier && keyHandler_ && keyHandler_(event->key())) {
    event->accept();
    return;
  }
  // Left with text selected only drops the selection, leaving the caret at its start, so the
  // next Left (caret at 0, nothing selected) leaves the cell; Right likewise ends at the
  // selection's end. The line edit alone would step the caret from where it stood.
  const int key = event->key();
  if (mods == Qt::NoModifier && hasSelectedText() &&
      (key == Qt::Key_Left || key == Qt::Key_Right)) {
    const int start = selectionStart();
    const int end = start + static_cast<int>(selectedText().size());
    // With "234" selected in "12345", start is 1 and end is 4: Left puts the caret at 1, Right at
    // 4.
    setCursorPosition(key == Qt::Key_Left ? start : end);
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

bool GridEntryBox::event(QEvent* event) {
  // Qt asks here before it tries shortcuts. Accepting makes the key arrive as an ordinary press,
  // so Enter and Esc reach keyPressEvent and its handler instead of a window shortcut.
  if (event->type() == QEvent::ShortcutOverride) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
      event->accept();
      return true;
    }
  }
  return QLineEdit::event(event);
}

}  // namespace grova
