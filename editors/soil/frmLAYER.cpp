/*
 * The soil layer editor: it works on copy_, and the case's soil profile changes only when
 * CommitLayers runs after the checks. The grid never edits text itself; when it gets the focus,
 * PlaceEntryBox lays the entry box over the current cell, and when the box loses the focus its
 * text goes to the grid and through StoreCell into the copy. layerCellRow_ and layerCellCol_ name
 * the cell the box belongs to, which can differ for a moment from the grid's current cell. Whoever
 * replaces the copy must therefore settle or disarm the box first, then resize and refill the
 * grid.
 */
#include "editors/soil/frmLAYER.h"

#include <QCloseEvent>
#include <QFrame>
#include <algorithm>
#include <cmath>

#include "case/AnalysisCase.h"
#include "case/NumberText.h"
#include "editors/soil/GridWalk.h"
#include "editors/soil/LayerCsv.h"
#include "editors/soil/SoilWidgets.h"
#include "platform/DialogService.h"
#include "platform/Fonts.h"
#include "platform/Hourglass.h"
#include "platform/PlacedControls.h"
#include "platform/ProgramFolder.h"
#include "platform/QtText.h"
#include "platform/Twips.h"

namespace grova {
namespace {

constexpr int kGridLeft = 240;
constexpr int kGridTop = 870;
// This height and the three sizes below serve twice, for laying out the grid and for finding the
// clicked cell in RightClick, so both uses must keep sharing them.
constexpr int kHeadingHeight = 500;
constexpr int kNumberWidth = 1000;
constexpr int kRowHeight = 300;
constexpr int kColumnWidth = 1408;
const QColor kBelowWaterColour(0, 170, 255);

QString Number(int value) {
  return QString::number(value);
}

}  // namespace

// Builds the controls, connects them, then loads the working copy and fills the grid. The hiding
// of controls comes before the window is sized, because SetOuterSizeFittingControls skips hidden
// ones.
frmLAYER::frmLAYER(ProgramState& state, StepProtocol& steps, QWidget* parent)
    : FormWindow(QStringLiteral("GROVA-Zude 地盤定数の設定"), parent),
      state_(state),
      steps_(steps) {
  setObjectName(QStringLiteral("frmLAYER"));
  setFont(DesignFont(GothicName(), 9));
  const QColor red(255, 0, 0);

  // A line of one pixel (15 twips) across the window's top.
  auto* line = MakeControl<QFrame>(this, QStringLiteral("Line1"), 0, 0, 14460, kTwipsPerPixel);
  line->setFrameShape(QFrame::HLine);

  MakeLabel(
      this, QStringLiteral("lblLabel(0)"), QStringLiteral("層数（≦%1）").arg(kMaxLayers), 240, 165);
  MakeLabel(
      this, QStringLiteral("lblLabel(3)"), QStringLiteral("＜基盤層を含む＞"), 1425, 180, red);
  txtNlay_ = MakeControl<QLineEdit>(this, QStringLiteral("txtNlay"), 780, 390, 1185, 285);
  MakeLabel(this, QStringLiteral("lblLabel(1)"), QStringLiteral("水位の層番号"), 3630, 150);
  txtWlay_ = MakeControl<QLineEdit>(
      this, QStringLiteral("txtWlay"), QStringLiteral("1"), 3615, 390, 1185, 285);
  QPushButton* comSample = MakeButton(
      this, QStringLiteral("comSample"), QStringLiteral("Sample Data"), 5610, 300, 1950, 360);

  grid_ = new FlexGrid(this);
  grid_->setObjectName(QStringLiteral("MSFlexGrid1"));
  PlaceTwips(grid_, kGridLeft, kGridTop, 8420, 3600);
  txtGridData_ =
      MakeControl<GridEntryBox>(this, QStringLiteral("txtGridData"), 1020, 1245, 1410, 310);
  cmbMAT_ = MakeControl<QComboBox>(this, QStringLiteral("cmbMAT"), 6660, 225, 1410, 300);
  cmbMAT_->setPlaceholderText(QStringLiteral("選択"));
  cmbMAT_->setFocusPolicy(Qt::NoFocus);  // the entry box keeps the keyboard under it
  cmbMAT_->hide();

  MakeLabel(this,
            QStringLiteral("lblLabel(4)"),
            QStringLiteral("基盤層の深度・層厚は入力不要"),
            495,
            4590,
            red);
  QPushButton* comClose = MakeButton(
      this, QStringLiteral("comClose"), QStringLiteral("この値で設定する"), 390, 5100, 2175, 375);
  QPushButton* comCansel = MakeButton(this,
                                      QStringLiteral("comCansel"),
                                      QStringLiteral("設定しないで閉じる"),
                                      2730,
                                      5085,
                                      2175,
                                      375);
  QPushButton* comTurn = MakeButton(
      this, QStringLiteral("comTurn"), QStringLiteral("初期の状態に戻す"), 5295, 5085, 2310, 390);
  comTurn->hide();

  entry_ = new EntryFieldRule(this);
  entry_->SetArrowKeysEnabled(false);
  entry_->SetOrder({txtNlay_, txtWlay_});
  entry_->SetEnterTarget(txtWlay_, txtNlay_);
  entry_->SetLeave(txtNlay_, [this] { TakeInLayerCount(); });
  entry_->SetLeave(txtWlay_, [this] { TakeInWaterLayer(); });

  connect(comClose, &QPushButton::clicked, this, [this, comClose] {
    // Accepting needs the focus: if a field refused its value and took the focus back, the window
    // stays open. The buttons below go on regardless.
    if (TakeFocusForButton(comClose)) Accept();
  });
  connect(comCansel, &QPushButton::clicked, this, [this, comCansel] {
    TakeFocusForButton(comCansel);
    Cancel();
  });
  connect(comSample, &QPushButton::clicked, this, [this, comSample] {
    // Moving the focus makes the entry box store its text now, into the old copy; after the sample
    // is loaded that text would overwrite a sample value.
    TakeFocusForButton(comSample);
    LoadSampleProfile();
  });
  connect(comTurn, &QPushButton::clicked, this, [this, comTurn] {
    TakeFocusForButton(comTurn);
    ReturnToOpeningState();
  });
  connect(cmbMAT_, &QComboBox::activated, this, &frmLAYER::ChooseMaterial);
  connect(grid_, &FlexGrid::gotFocus, this, &frmLAYER::PlaceEntryBox);
  connect(grid_, &FlexGrid::mouseDown, this, &frmLAYER::RightClick);
  connect(grid_, &FlexGrid::scrolled, this, &frmLAYER::Scrolled);
  connect(txtGridData_, &GridEntryBox::gotFocus, this, [this] {
    TheEditUndoValue().SetText(txtGridData_->text());
    txtGridData_->selectAll();
    layerCellArmed_ = true;
  });
  connect(txtGridData_, &GridEntryBox::lostFocus, this, [this] {
    // Uses the remembered cell, not the grid's current one: after an arrow key the grid has
    // already moved on when the box loses the focus.
    grid_->SetTextMatrix(layerCellRow_, layerCellCol_, txtGridData_->text());
    StoreCell(layerCellRow_, layerCellCol_);
  });
  txtGridData_->SetKeyHandler([this](int key) { return EntryBoxKey(key); });

  // Opening: the working copy, the fields, the grid.
  const AnalysisCase& kase = state_.analysisCase();
  // Read once; it decides the last column's heading and the items of the material list for the
  // life of the window.
  iter0AtOpening_ = kase.control.ITER0;
  LoadLayers(kase.profile, copy_);
  // StoreCell does nothing until the box first gets the focus, so the empty box of the opening
  // cannot overwrite a loaded value.
  layerCellArmed_ = false;
  txtNlay_->setText(Number(copy_.count));
  txtWlay_->setText(Number(copy_.waterLayer));
  grid_->SetCols(6);
  grid_->SetColWidthTwips(0, kNumberWidth);
  for (int c = 1; c <= kLayerLastColumn; ++c) grid_->SetColWidthTwips(c, kColumnWidth);
  grid_->SetRowHeightTwips(0, kHeadingHeight);
  ResizeLayerGrid();
  const QStringList headings = {
      QStringLiteral("No."),
      QStringLiteral("下端深度(m)"),
      QStringLiteral("層厚(m)"),
      QStringLiteral("単位体積重量(g/cm3)"),
      QStringLiteral("Vs(m/s)"),
      iter0AtOpening_ != 0 ? QStringLiteral("材料No.") : QStringLiteral("減衰定数\r\n(実数)")};
  for (int c = 0; c < headings.size(); ++c) {
    grid_->SetTextMatrix(0, c, headings[c]);
    grid_->SetCellAlignment(0, c, FlexGrid::kAlignCentre);
  }
  // A loaded count outside 1..100 is not taken in here: the window opens with what it can
  // show, and the accept's checks refuse the count.
  grid_->SetCell(1, 1);
  const QPoint boxAt = grid_->CellRectInParent(1, 1).topLeft();
  txtGridData_->move(boxAt);
  cmbMAT_->move(boxAt);
  txtGridData_->clear();
  // With a first depth of 0 the rows stay blank instead of showing zeros.
  if (copy_.depth[1] != 0) FillLayerGrid();
  txtNlay_->setText(Number(copy_.count));
  if (iter0AtOpening_ != 0) {
    // NMAT is clamped before it becomes a loop end, so the list holds at most kMaxMaterials items.
    const int materials = std::clamp<int>(kase.materials.NMAT, 0, kMaxMaterials);
    for (int m = 1; m <= materials; ++m) cmbMAT_->addItem(Number(m));
  } else {
    cmbMAT_->addItem(QStringLiteral("0"));
  }
  // Adding items to an empty combo box selects the first one; -1 takes that back so the
  // placeholder shows.
  cmbMAT_->setCurrentIndex(-1);
  layersAccepted_ = false;
  SetOuterSizeFittingControls(this, 8940, 5850);
  CenterForm(this);
}

frmLAYER::~frmLAYER() {
  // The children go after this object: their last focus changes must not reach it.
  delete entry_;
  txtGridData_->disconnect(this);
  // The key handler is a stored function that captures this, not a signal connection, so
  // disconnect does not remove it.
  txtGridData_->SetKeyHandler({});
  grid_->disconnect(this);
}

// Runs when the grid gets the focus. By then the box has lost it and has stored its text, so the
// remembered cell can move on to the new one.
void frmLAYER::PlaceEntryBox() {
  layerCellRow_ = grid_->Row();
  layerCellCol_ = grid_->Col();
  PlaceEntryBoxOverCurrentCell(*grid_, *txtGridData_);
  cmbMAT_->move(txtGridData_->pos());
  if (layerCellCol_ == kLayerColMaterial && EquivalentLinear()) {
    // A number with no item (outside 1..NMAT) shows no item.
    const double index = RoundHalfEven(NumberFromText(ToUtf8(txtGridData_->text())) - 1);
    const QSignalBlocker blocker(cmbMAT_);
    // The range is tested on the double before the cast, since a huge typed number would not fit
    // an int.
    cmbMAT_->setCurrentIndex(index >= 0 && index < cmbMAT_->count() ? static_cast<int>(index) : -1);
    cmbMAT_->show();
    cmbMAT_->raise();
  } else {
    cmbMAT_->hide();
  }
  txtGridData_->setFocus(Qt::OtherFocusReason);
  layerCellArmed_ = true;
}

// Enter passes storeOnEnter false and still stores: handing the focus to the grid fires the box's
// lostFocus handler, which calls StoreCell.
bool frmLAYER::EntryBoxKey(int key) {
  return GridEntryBoxKey(
      key,
      *grid_,
      *txtGridData_,
      GridWalk(kLayerVisibleRows, kLayerLastColumn),
      [this] { StoreCell(grid_->Row(), grid_->Col()); },
      /*storeOnEnter=*/false);
}

// Takes the text from the box, not from the grid. StoreLayerCell answers with the cells to be
// shown anew, which may be more than the edited one, and each is written back to the grid.
void frmLAYER::StoreCell(int row, int col) {
  if (!layerCellArmed_) return;
  const auto cells =
      StoreLayerCell(copy_, row, col, ToUtf8(txtGridData_->text()), EquivalentLinear());
  for (const LayerCellText& cell : cells) {
    grid_->SetTextMatrix(cell.row, cell.col, ToQString(cell.text));
  }
}

// Sets data as well as colour: belowWater in the copy is updated here. With a water layer of 3,
// rows 3 and below are marked and rows 1 and 2 are not; a water layer of 0 marks none.
void frmLAYER::ColourNumberCell(int row) {
  const bool below = copy_.waterLayer > 0 && row >= copy_.waterLayer;
  copy_.belowWater[row] = below ? 1 : 0;
  grid_->SetCellBackColor(row, 0, below ? kBelowWaterColour : QColor());
}

// Fits the grid to copy_.count, bounded by LayerLoopEnd, and renumbers and recolours the rows. It
// writes no layer values; the callers do that afterwards.
void frmLAYER::ResizeLayerGrid() {
  const int count = LayerLoopEnd(copy_.count);
  const LayerGridSizeTwips size = LayerGridSize(count);
  PlaceTwips(grid_, kGridLeft, kGridTop, size.width, size.height);
  // The current cell is noted before SetRows, which may move it when rows disappear. If the grid's
  // row is then smaller, the remembered row follows it, and the SetCell at the end restores the
  // column too.
  layerCellCol_ = grid_->Col();
  layerCellRow_ = grid_->Row();
  // One row more than the layers, for the headings.
  grid_->SetRows(count + 1);
  if (grid_->Row() < layerCellRow_) layerCellRow_ = grid_->Row();
  for (int i = 1; i <= count; ++i) {
    grid_->SetRowHeightTwips(i, kRowHeight);
    grid_->SetTextMatrix(i, 0, Number(i));
    grid_->SetCellAlignment(
        i, 0, i == count ? FlexGrid::kAlignRightCentre : FlexGrid::kAlignCentre);
    ColourNumberCell(i);
  }
  grid_->SetCell(layerCellRow_, layerCellCol_);
}

void frmLAYER::WriteLayerRows() {
  const bool equivalentLinear = EquivalentLinear();
  const int count = LayerLoopEnd(copy_.count);
  for (int i = 1; i <= count; ++i) {
    const auto texts = LayerRowTexts(copy_, i, equivalentLinear);
    for (int c = 1; c <= kLayerLastColumn; ++c) {
      // The texts count from 0 and the grid's value columns from 1.
      grid_->SetTextMatrix(i, c, ToQString(texts[static_cast<std::size_t>(c - 1)]));
    }
  }
}

void frmLAYER::FillLayerGridRounded() {
  const HourglassGuard hourglass;
  // Changes the thicknesses in the copy itself, not just their display, so a later accept stores
  // the rounded ones.
  RoundThicknessesFromDepths(copy_);
  WriteLayerRows();
}

void frmLAYER::FillLayerGrid() {
  const HourglassGuard hourglass;
  WriteLayerRows();
  // The box shows the current cell as it now reads (the base row included), so a later store
  // never takes an older text back into the copy.
  txtGridData_->setText(grid_->Text());
  grid_->SetCell(layerCellRow_, layerCellCol_);
}

// Refreshes the rows a new count affects and leaves the others alone. A row that has neither
// values in the copy nor text in the grid stays blank.
void frmLAYER::ShowRowsAfterCountChange(int oldCount) {
  const bool equivalentLinear = EquivalentLinear();
  const int count = LayerLoopEnd(copy_.count);
  // Starts at the smaller count because the last row is the base, and that role moves. From 5 to 8
  // layers it redoes rows 5 to 8, from 8 to 5 just row 5; max keeps an old count of 0 away from
  // the heading row.
  for (int r = std::max(1, std::min(oldCount, count)); r <= count; ++r) {
    bool shown = LayerRowHoldsValues(copy_, r, equivalentLinear);
    for (int c = 1; c <= kLayerLastColumn && !shown; ++c) {
      shown = !grid_->TextMatrix(r, c).isEmpty();
    }
    const auto texts = LayerRowTexts(copy_, r, equivalentLinear);
    for (int c = 1; c <= kLayerLastColumn; ++c) {
      grid_->SetTextMatrix(
          r, c, shown ? ToQString(texts[static_cast<std::size_t>(c - 1)]) : QString());
    }
  }
}

bool frmLAYER::TakeInLayerCount() {
  // Showing the message and moving the focus can make the field's leave handler call this again;
  // the nested call returns false at once, so the message does not repeat.
  if (takingIn_) return false;
  // The grova:: prefix is needed: inside the class the member of the same name hides the free
  // function.
  const LayerCountTakeIn result = grova::TakeInLayerCount(ToUtf8(txtNlay_->text()), copy_.count);
  switch (result.outcome) {
    case LayerCountTakeIn::Outcome::Refused:
      takingIn_ = true;
      ShowMessage(this, ToQString(result.message));
      FocusSelectAll(txtNlay_);
      takingIn_ = false;
      return false;
    case LayerCountTakeIn::Outcome::Changed: {
      // Has to be read before the next line replaces the count, since ShowRowsAfterCountChange
      // compares the two.
      const int oldCount = LayerLoopEnd(copy_.count);
      copy_.count = result.count;
      ResizeLayerGrid();
      ShowRowsAfterCountChange(oldCount);
      PlaceEntryBoxOverCurrentCell(*grid_, *txtGridData_);
      cmbMAT_->move(txtGridData_->pos());
      return true;
    }
    case LayerCountTakeIn::Outcome::Unchanged:
      return true;
  }
  return true;
}

void frmLAYER::TakeInWaterLayer() {
  const int col = grid_->Col();
  const int row = grid_->Row();
  if (const auto refusal = WaterLayerRefusal(ToUtf8(txtWlay_->text()))) {
    // The field gets the held number back before the message opens, so leaving it again during the
    // message finds a value from the copy.
    txtWlay_->setText(Number(copy_.waterLayer));
    ShowMessage(this, ToQString(*refusal));
    FocusSelectAll(txtWlay_);
    return;
  }
  // On false nothing is recoloured; callers that have just replaced the copy set waterLayer to 0
  // beforehand, so the field's number is compared with 0 and not with itself.
  if (!grova::TakeInWaterLayer(ToUtf8(txtWlay_->text()), copy_)) return;
  layerCellCol_ = col;
  layerCellRow_ = row;
  for (int i = 1; i <= grid_->Rows() - 1; ++i) {
    grid_->SetRowHeightTwips(i, kRowHeight);
    ColourNumberCell(i);
  }
  grid_->SetCell(layerCellRow_, layerCellCol_);
}

void frmLAYER::ChooseMaterial(int index) {
  // With material numbers, item 0 stands for material 1; otherwise the single item "0" is written
  // as it is. The number reaches the copy later, when the box is stored.
  txtGridData_->setText(Number(EquivalentLinear() ? index + 1 : index));
  FocusSelectAll(txtGridData_);
}

void frmLAYER::RightClick(Qt::MouseButton button, double xTwips, double yTwips) {
  if (button != Qt::RightButton) return;
  const std::optional<GridCell> cell = DataCellAt(xTwips,
                                                  yTwips,
                                                  kHeadingHeight,
                                                  kNumberWidth,
                                                  kRowHeight,
                                                  kColumnWidth,
                                                  grid_->TopRow(),
                                                  grid_->LeftCol(),
                                                  grid_->Rows() - 1,
                                                  kLayerLastColumn);
  if (!cell) return;  // the headings, the numbers and the space beside the cells
  // The cell is set before the focus, because the focus makes PlaceEntryBox read the grid's
  // current cell.
  grid_->SetCell(cell->row, cell->col);
  grid_->setFocus(Qt::MouseFocusReason);
}

void frmLAYER::Scrolled() {
  PullCurrentCellIntoView(*grid_, GridWalk(kLayerVisibleRows, kLayerLastColumn));
}

// Takes in what is still in the fields and the entry box, checks the copy, and commits it. A
// refused count ends it at once, since the checks would otherwise run on the old count.
void frmLAYER::Accept() {
  if (!TakeInLayerCount()) return;
  TakeInWaterLayer();
  StoreCell(layerCellRow_, layerCellCol_);
  AnalysisCase& kase = state_.analysisCase();
  const LayerCheck check = ValidateLayers(copy_, kase.materials, kase.control.ITER0);
  switch (check.outcome) {
    case LayerCheck::Outcome::Refuse:
      ShowMessage(this, ToQString(check.message));
      if (check.focusCount) FocusSelectAll(txtNlay_);
      return;
    case LayerCheck::Outcome::AskBaseDamping:
      // Any reply but Yes returns to the editor with nothing committed.
      if (ShowMessage(this, ToQString(check.message), MessageButtons::YesNo) != MessageReply::Yes) {
        return;
      }
      break;
    case LayerCheck::Outcome::Pass:
      break;
  }
  CommitLayers(copy_, kase.profile);
  steps_.MarkStepDone(3);
  // Set before closing, because closeEvent reads it to decide whether to say that the values were
  // not updated.
  layersAccepted_ = true;
  CloseByProgram();
}

void frmLAYER::Cancel() {
  StoreCell(layerCellRow_, layerCellCol_);
  // layersAccepted_ is left false, so closeEvent tells the user that nothing was set.
  CloseByProgram();
}

void frmLAYER::LoadSampleProfile() {
  ApplySampleProfile(copy_, state_.analysisCase().materials.NMAT);
  txtWlay_->setText(QStringLiteral("3"));
  copy_.waterLayer = 0;
  TakeInWaterLayer();
  // The focus goes to the count field before its text is replaced, so the new count is not
  // mistaken for something typed there.
  txtNlay_->setFocus(Qt::OtherFocusReason);
  txtNlay_->setText(Number(copy_.count));
  ResizeLayerGrid();
  FillLayerGrid();
  txtGridData_->setText(grid_->TextMatrix(layerCellRow_, layerCellCol_));
}

void frmLAYER::ReturnToOpeningState() {
  const QString question = QStringLiteral(
      "地盤設定ウインドウを開いた時の状態に戻します．今設定したデータは破棄されますがよろしいですか"
      "？");
  if (ShowMessage(this, question, MessageButtons::YesNo) != MessageReply::Yes) return;
  const SoilProfile& profile = state_.analysisCase().profile;
  // LoadLayers refills the copy, so the second water layer is saved here and put back after it.
  const std::int16_t secondWater = copy_.secondWaterLayer;
  LoadLayers(profile, copy_);
  copy_.secondWaterLayer = secondWater;
  txtWlay_->setText(Number(copy_.waterLayer));
  copy_.waterLayer = 0;
  TakeInWaterLayer();
  txtNlay_->setFocus(Qt::OtherFocusReason);
  txtNlay_->setText(Number(copy_.count));
  ResizeLayerGrid();
  FillLayerGrid();
  txtGridData_->setText(grid_->TextMatrix(layerCellRow_, layerCellCol_));
}

void frmLAYER::closeEvent(QCloseEvent* event) {
  FormWindow::closeEvent(event);
  // If the base class refused the close, the window lives on and still needs its copy.
  if (!event->isAccepted()) return;
  ClearLayers(copy_);
  if (!layersAccepted_) ShowMessage(this, QStringLiteral("設定値を更新しないで閉じます"));
}

// ---- The layer table file and the operations no control calls ------------------------------

void frmLAYER::TakeInLayerFields() {
  TakeInLayerCount();
  TakeInWaterLayer();
}

void frmLAYER::RefillLayerGrid() {
  TakeInLayerFields();
  FillLayerGrid();
}

void frmLAYER::RefillLayerGridRounded() {
  TakeInLayerFields();
  FillLayerGridRounded();
  // FillLayerGridRounded, unlike FillLayerGrid, leaves the box alone; without this line the box
  // would later store its older text over the rounded value.
  txtGridData_->setText(grid_->TextMatrix(layerCellRow_, layerCellCol_));
}

bool frmLAYER::WriteLayerCsv() {
  // A value still in the entry box is part of the table.
  StoreCell(layerCellRow_, layerCellCol_);
  const QString path = dialog_.fileName;
  std::string error;
  if (WriteLayerCsvFile(ToUtf8(path), copy_, error)) return true;
  ShowMessage(this,
              QStringLiteral("地盤データを保存できませんでした\n") + path + QStringLiteral("\n") +
                  ToQString(error),
              MessageButtons::Ok,
              MessageIcon::Critical);
  return false;
}

void frmLAYER::SaveLayerCsv() {
  TakeInLayerFields();
  dialog_.askOverwrite = true;
  if (!ChooseSaveFile(this, dialog_)) return;
  if (!WriteLayerCsv()) return;
  // The folder is remembered only after a successful write, so a cancelled or failed save leaves
  // it as it was.
  state_.paths.CaseFolder = ToUtf8(FolderOfFile(dialog_.fileName));
}

void frmLAYER::OpenLayerCsv() {
  dialog_.filter = QStringLiteral("CSVファイル (*.csv)|*.csv|全てのファイル|*.*");
  dialog_.filterIndex = 1;
  // Only an empty start folder is filled in; one already set is kept.
  if (dialog_.initialDir.isEmpty()) dialog_.initialDir = ProgramFolder();
  if (!ChooseOpenFile(this, dialog_)) return;
  // dialog_ is shared with SaveLayerCsv, so the CSV filter is replaced once a file has been
  // chosen.
  dialog_.filter = QStringLiteral("全てのファイル|*.*");
  if (ReadLayerProfile24()) state_.paths.CaseFolder = ToUtf8(FolderOfFile(dialog_.fileName));
}

// Tries one layout and, if that fails, hands its message to ReadLayerCsvAfter, which tries the
// other on the same file.
bool frmLAYER::ReadLayerProfile24() {
  // The readers take the table over only when the whole file was read.
  LayerFileError error;
  if (!ReadLayerProfile24File(ToUtf8(dialog_.fileName), copy_, error)) {
    return ReadLayerCsvAfter(error.message);
  }
  ShowReadLayers();
  return true;
}

bool frmLAYER::ReadLayerCsv() {
  return ReadLayerCsvAfter({});
}

bool frmLAYER::ReadLayerCsvAfter(const std::string& profileProblem) {
  LayerFileError error;
  if (!ReadLayerCsvFile(ToUtf8(dialog_.fileName), copy_, error)) {
    QString text = QStringLiteral("地盤データを読み込めませんでした\n") + ToQString(error.message);
    // The first reader's message is added only when it says something different, so the same
    // problem is not shown twice.
    if (!profileProblem.empty() && profileProblem != error.message) {
      text += QStringLiteral("\n") + ToQString(profileProblem);
    }
    ShowMessage(this, text, MessageButtons::Ok, MessageIcon::Critical);
    return false;
  }
  ShowReadLayers();
  return true;
}

void frmLAYER::ShowReadLayers() {
  txtWlay_->setText(Number(copy_.waterLayer));
  copy_.waterLayer = 0;
  TakeInWaterLayer();
  {
    // The entry box leaves its cell here: its text belongs to the table that was replaced.
    const bool armed = layerCellArmed_;
    // Disarmed, the lostFocus handler still writes the old text into the grid, but StoreCell keeps
    // it out of the new copy; FillLayerGrid then overwrites the grid cell.
    layerCellArmed_ = false;
    txtNlay_->setFocus(Qt::OtherFocusReason);
    layerCellArmed_ = armed;
  }
  txtNlay_->setText(Number(copy_.count));
  ResizeLayerGrid();
  FillLayerGrid();
  txtGridData_->setText(grid_->TextMatrix(layerCellRow_, layerCellCol_));
}

// Unlike Accept, this stops only on Refuse, asks no question about the base damping and does not
// mark the step as done.
void frmLAYER::ValidateLayersQuiet() {
  TakeInLayerFields();
  StoreCell(layerCellRow_, layerCellCol_);
  AnalysisCase& kase = state_.analysisCase();
  const LayerCheck check = grova::ValidateLayersQuiet(copy_, kase.materials, kase.control.ITER0);
  if (check.outcome == LayerCheck::Outcome::Refuse) {
    ShowMessage(this, ToQString(check.message));
    if (check.focusCount) FocusSelectAll(txtNlay_);
    return;
  }
  // The edited water-table layer goes into both WLAY and WLAYView, as the accept stores it.
  CommitLayers(copy_, kase.profile);
  layersAccepted_ = true;
  CloseByProgram();
}

void frmLAYER::CancelLayerEdits() {
  Cancel();
}

}  // namespace grova
