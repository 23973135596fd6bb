/*
 * Lets the user edit the material table of the case through a working copy, work_, one material at
 * a time. ShowMaterial is the hub: stepping, choosing a type or loading samples changes work_ or
 * currentMaterial_ and then calls it to refill the controls and redraw the graph. Edits travel the
 * other way when a field loses the focus, and the floating box over the strain grid stores into
 * the cell remembered in strainCellRow_ and strainCellCol_. Those handlers look up
 * currentMaterial_ when they run, so the focus has to move before the material changes. Close
 * checks work_, commits it to the case and marks the step done; closing in another way leaves the
 * case as it was.
 */
#include "editors/soil/frmMATERIAL.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <algorithm>
#include <array>

#include "case/MaterialFields.h"
#include "case/NumberText.h"
#include "editors/analysis/frmSanran.h"
#include "editors/soil/GridWalk.h"
#include "editors/soil/MaterialEditing.h"
#include "editors/soil/MaterialGraph.h"
#include "editors/soil/MaterialGraphPlot.h"
#include "editors/soil/SoilWidgets.h"
#include "platform/DialogService.h"
#include "platform/Fonts.h"
#include "platform/Hourglass.h"
#include "platform/PlacedControls.h"
#include "platform/QtText.h"
#include "platform/Twips.h"

namespace grova {
namespace {

// Position of the strain grid inside the material frame, in twips. The constructor and
// LayoutStrainGrid both place the grid from these two values, so a change in the number of points
// resizes it without moving it.
constexpr int kGridLeft = 345;
constexpr int kGridTop = 2100;

// The entries of the type list and their codes.
constexpr std::array<std::int16_t, 4> kTypeCodes = {MatElastic, MatTable, MatStdClay, MatStdSand};

// Reverse of kTypeCodes for the four listed types. The further models have no entry of their own,
// so the list cannot tell which one a material has; code that needs the real type has to read
// MTYP.
int TypeEntryOf(std::int16_t type) {
  switch (type) {
    case MatElastic:
      return 0;
    case MatStdClay:
      return 2;
    case MatStdSand:
      return 3;
    default:
      return 1;  // 10 and every other code show "表入力"
  }
}

QString Shortest(float value) {
  return ToQString(ShortestNumberText(value));
}

using MaterialValues = Numbered<float, kMaxMaterials> MaterialTable::*;

// The frames of the further models.
constexpr int kFrameTyp = 0;     // fraTYP: models 1, 12, 13, 14 and 16
constexpr int kFrameTyp910 = 1;  // fraTYP910: models 2 and 3
constexpr int kFrameTyp5 = 2;    // fraTYP5: model 11

// Where the editor shows a further model's values: its frame, the frame's title and the value
// each field of the frame holds, in the frame's order. A field within `count` that holds no
// value shows the caption "Null" and no text.
struct ModelFieldsLayout {
  // Material type code this row describes; LayoutOfModel searches by it, so a code may stand in
  // one row only.
  std::int16_t type;
  int frame;
  const char16_t* title;  // nullptr: the frame keeps its title
  // Number of entries used from the front of `fields`. The entries behind it are null as well, but
  // they are never looked at, whereas a null within the count is a deliberate empty field.
  int count;
  std::array<MaterialValues, 5> fields;
};

using M = MaterialTable;
// One row per further model. Position in `fields` decides the box: the third entry of a kFrameTyp
// row goes to the third box of that frame, which is HMinEq for MatHD but PressureUnit for MatPort.
// A new row has to follow the box order given by WidgetsOfModelFrame. Types without a row, such as
// MatElastic and MatTable, have no model frame.
constexpr ModelFieldsLayout kModelLayouts[] = {
    {MatHD, kFrameTyp, u"HDモデル", 3, {&M::GammaRef, &M::HMaxEq, &M::HMinEq}},
    {MatHyperbolic,
     kFrameTyp910,
     u"双曲線モデル",
     4,
     {&M::GammaRef, &M::HMinEq, &M::Cohesion, &M::FrictionAngle}},
    {MatRambergOsgood,
     kFrameTyp910,
     u"R-Oモデル",
     4,
     {&M::TfRO, &M::HMinEq, &M::AlphaRO, &M::BetaRO}},
    // Gmax = A x sigma'v^AM and tau max = B x sigma'v^AN: txtA, txtB, txtAM, txtAN.
    {MatTableConfined, kFrameTyp5, nullptr, 4, {&M::CoefA, &M::CoefB, &M::ExpAM, &M::ExpAN}},
    {MatPort, kFrameTyp, u"港湾の指針", 3, {&M::PlasticityIndex, &M::K0, &M::PressureUnit}},
    {MatYasudaYamaguchi,
     kFrameTyp,
     u"安田･山口の実験式",
     5,
     {&M::D50, &M::K0, &M::PressureUnit, &M::HMinEq13, &M::HMaxEq13}},
    {MatPwriClay, kFrameTyp, u"土研の実験式（沖積粘土）", 3, {nullptr, &M::K0, &M::PressureUnit}},
    {MatPwriSand, kFrameTyp, u"土研の実験式（砂）", 3, {&M::HMaxEq, &M::K0, &M::PressureUnit}},
};

// Returns a pointer into the static table, so it stays valid for the whole run. Null means the
// type has no model frame, and both callers then do nothing.
const ModelFieldsLayout* LayoutOfModel(std::int16_t type) {
  for (const ModelFieldsLayout& layout : kModelLayouts) {
    if (layout.type == type) return &layout;
  }
  return nullptr;
}

// The caption the type's description gives the value, or nullptr.
const char* CaptionOf(std::int16_t type, MaterialValues member) {
  // A type without a description yields no caption at all, which the caller treats the same way as
  // a value the description does not mention.
  const MaterialTypeFields* own = FieldsOfMaterialType(type);
  if (own == nullptr) return nullptr;
  for (const MaterialField& f : own->fields) {
    // Compares member pointers, so the caption is found by the value it belongs to and not by its
    // position; the description may list its fields in another order than kModelLayouts.
    if (f.stored == member) return f.caption;
  }
  return nullptr;
}

}  // namespace

// Works in a fixed order: first the controls, then the entry rules and signal connections, last
// the working copy and the first ShowMaterial. That call touches controls of every frame, so a
// control it uses must be created before the opening part.
frmMATERIAL::frmMATERIAL(ProgramState& state, StepProtocol& steps, QWidget* parent)
    : FormWindow(QStringLiteral("GROVA-Zude 材料特性"), parent),
      state_(state),
      steps_(steps),
      sanranCaller_(state.sanran.NewCallerId()) {
  setObjectName(QStringLiteral("frmMATERIAL"));
  setFont(DesignFont(GothicName(), 9));
  const QColor red(255, 0, 0);

  MakeLabel(this, QStringLiteral("Label1(0)"), QStringLiteral("材料数"), 285, 180);
  txtNMAT_ = MakeControl<QLineEdit>(
      this, QStringLiteral("txtNMAT"), QStringLiteral("1"), 390, 450, 885, 285);
  QPushButton* comPrev =
      MakeButton(this, QStringLiteral("comPrev"), QStringLiteral("前の材料"), 2040, 345, 1635, 375);
  QPushButton* comNext =
      MakeButton(this, QStringLiteral("comNext"), QStringLiteral("次の材料"), 4080, 345, 1635, 375);
  comSame_ = MakeButton(this,
                        QStringLiteral("comSame"),
                        QStringLiteral("前の材料と同じにする"),
                        6210,
                        345,
                        2280,
                        375);
  QPushButton* comMSample = MakeButton(
      this, QStringLiteral("comMSample"), QStringLiteral("Sample Data"), 8955, 405, 2205, 390);
  auto* frame = MakeControl<QGroupBox>(this,
                                       QStringLiteral("fraMATERIAL"),
                                       QStringLiteral("    つ目の材料特性データ"),
                                       480,
                                       960,
                                       11295,
                                       6690);
  MakeLabel(this,
            QStringLiteral("Label1(29)"),
            QStringLiteral("注）基盤の減衰定数を線形(弾性)で入力して下さい"),
            1200,
            7755,
            red);
  QPushButton* comClose =
      MakeButton(this, QStringLiteral("comClose"), QStringLiteral("Close"), 2505, 8085, 1845, 375);
  QPushButton* comCancel = MakeButton(
      this, QStringLiteral("comCancel"), QStringLiteral("Cancel"), 5985, 8085, 1725, 375);

  // The frame of the current material.
  lbliMat_ = MakeLabel(frame, QStringLiteral("lbliMat"), QStringLiteral("1"), 270, 0, red);
  QFont bold = lbliMat_->font();
  bold.setBold(true);
  lbliMat_->setFont(bold);
  // The number stands on top of the blanks at the start of the frame's caption; a filled
  // background keeps what the frame paints there from showing through the digits.
  lbliMat_->setAutoFillBackground(true);
  MakeLabel(
      frame, QStringLiteral("Label1(9)"), QStringLiteral("材料特性名（半角10文字以内）"), 285, 360);
  txtCNAM_ = MakeControl<QLineEdit>(frame, QStringLiteral("txtCNAM"), 360, 600, 2235, 285);
  txtCNAM_->setMaxLength(10);
  MakeLabel(frame, QStringLiteral("Label1(7)"), QStringLiteral("材料特性のタイプ"), 3000, 360);
  CmbMTYP_ = MakeControl<QComboBox>(frame, QStringLiteral("CmbMTYP"), 3000, 600, 3075, 300);
  // The order of these entries must match kTypeCodes and TypeEntryOf, because ChooseType turns the
  // index straight into a code: index 2, the clay entry, gives MatStdClay.
  CmbMTYP_->addItems({QStringLiteral("弾性"),
                      QStringLiteral("表入力"),
                      QStringLiteral("基準解説書（粘土）"),
                      QStringLiteral("基準解説書（砂）")});
  for (int i = 0; i < static_cast<int>(kTypeCodes.size()); ++i) {
    CmbMTYP_->setItemData(i, static_cast<int>(kTypeCodes[static_cast<std::size_t>(i)]));
  }
  CmbMTYP_->installEventFilter(this);
  lblNTAB_ =
      MakeLabel(frame, QStringLiteral("lblNTAB"), QStringLiteral("ひずみデータ数"), 480, 1080);
  txtNTAB_ = MakeControl<QLineEdit>(
      frame, QStringLiteral("txtNTAB"), QStringLiteral("20"), 600, 1320, 885, 285);
  lblDMP_ = MakeLabel(
      frame, QStringLiteral("lblDMP"), QStringLiteral("弾性時の減衰定数（実数）"), 2160, 1080);
  txtDMP_ = MakeControl<QLineEdit>(frame, QStringLiteral("txtDMP"), 2640, 1320, 885, 285);
  lblHizumi_ = MakeLabel(
      frame, QStringLiteral("lblHizumi"), QStringLiteral("ひずみ依存曲線データ"), 360, 1800);
  grid_ = new FlexGrid(frame);
  grid_->setObjectName(QStringLiteral("MSFlexGrid1"));
  PlaceTwips(grid_, kGridLeft, kGridTop, 5055, 4350);
  // The box is a sibling of the grid, not its child, because it is moved with rectangles given in
  // the coordinates of their common parent. Being created after the grid, it also lies above it.
  txtGridData_ =
      MakeControl<GridEntryBox>(frame, QStringLiteral("txtGridData"), 1080, 2760, 1210, 310);

  picFig_ = new PlotPicture(frame);
  picFig_->setObjectName(QStringLiteral("picFig"));
  PlaceTwips(picFig_, 6240, 1920, 3930, 2295);
  QPushButton* comView =
      MakeButton(frame, QStringLiteral("comView"), QStringLiteral("表示"), 7380, 4935, 1170, 330);
  BuildGraphLabels(frame);

  // The sample-table button and the frames of the further material models stay out of sight.
  comSample_ = MakeButton(
      frame, QStringLiteral("comSample"), QStringLiteral("Sample Data"), 2220, 1755, 1815, 255);
  comSample_->hide();
  BuildFurtherModelFields(frame);

  // Entry fields.
  entry_ = new EntryFieldRule(this);
  entry_->SetArrowKeysEnabled(false);
  entry_->SetOrder({txtNMAT_, txtCNAM_});
  entry_->SetEnterTarget(txtCNAM_, CmbMTYP_);
  entry_->AddField(txtDMP_);
  entry_->SetEnterTarget(txtDMP_, txtCNAM_);
  entry_->AddField(txtNTAB_);
  entry_->SetEnterKeepsFocus(txtNTAB_);
  // Enter applies the count at once, so the grid changes its length while the user is still in the
  // field. Leaving the field runs the same method again.
  entry_->SetOnEnter(txtNTAB_, [this] {
    TakeInPointCount();
    return true;
  });
  // The count goes into work_ as soon as the field is left, and comNext takes its limit from
  // there. Lowering the count does not change the material shown: at material 4 with a new count
  // of 2, material 4 stays on screen and only stepping back is possible.
  entry_->SetLeave(txtNMAT_, [this] {
    if (const auto count = MaterialCountFromText(ToUtf8(txtNMAT_->text()))) {
      work_->NMAT = *count;
    } else {
      RefuseNotANumber(txtNMAT_, QString::number(work_->NMAT), kMaterialCountNotANumber);
    }
  });
  // currentMaterial_ is read when the field is left, not when the handler is set up, so one
  // handler serves all materials.
  entry_->SetLeave(txtCNAM_, [this] { work_->CNAM[currentMaterial_] = ToUtf8(txtCNAM_->text()); });
  entry_->SetLeave(txtDMP_, [this] {
    if (const auto damping = ElasticDampingFromText(ToUtf8(txtDMP_->text()))) {
      work_->DMP[currentMaterial_] = *damping;
    } else {
      RefuseNotANumber(txtDMP_, Shortest(work_->DMP[currentMaterial_]), kDampingNotANumber);
    }
  });
  entry_->SetLeave(txtNTAB_, [this] { TakeInPointCount(); });

  // Taking the focus first makes the field being edited store its text while currentMaterial_
  // still names the old material. Without it, a name typed for material 2 could be lost when
  // ShowMaterial refills the field, or end up in material 3. The result of TakeFocusForButton is
  // ignored here; only the Close button acts on it.
  auto onClick = [this](QPushButton* button, auto action) {
    connect(button, &QPushButton::clicked, this, [button, action] {
      TakeFocusForButton(button);
      action();
    });
  };
  onClick(comPrev, [this] {
    if (currentMaterial_ > 1) {
      --currentMaterial_;
      ShowMaterial();
    }
  });
  // The second bound matters because NMAT may hold a count the final check has not seen yet: with
  // a count of 3 stepping ends at 3, and with one larger than the table it ends at kMaxMaterials.
  // With a count of 0 nothing happens.
  onClick(comNext, [this] {
    if (currentMaterial_ < std::min<int>(work_->NMAT, kMaxMaterials)) {
      ++currentMaterial_;
      ShowMaterial();
    }
  });
  onClick(comSame_, [this] {
    CopyPreviousMaterial(*work_, currentMaterial_);
    ShowMaterial();
  });
  onClick(comMSample, [this] { LoadSamples(); });
  onClick(comSample_, [this] { LoadSampleTable(); });
  // Storing a cell or a damping value does not redraw the graph; this button does so from the
  // present state of work_.
  onClick(comView, [this] { PlotMaterialGraph(); });
  // A point count refused as "Close" takes the focus stops the Close.
  connect(comClose, &QPushButton::clicked, this, [this, comClose] {
    if (TakeFocusForButton(comClose)) Close();
  });
  onClick(comCancel, [this] { Cancel(); });
  // The activated signal comes from the user's choice alone, also when the same entry is picked
  // again. Setting the index from ShowMaterial therefore cannot lead back into ChooseType.
  connect(CmbMTYP_, &QComboBox::activated, this, &frmMATERIAL::ChooseType);
  connect(grid_, &FlexGrid::gotFocus, this, &frmMATERIAL::PlaceEntryBox);
  connect(grid_, &FlexGrid::scrolled, this, &frmMATERIAL::Scrolled);
  // Keeps the text the box had on entry in the shared undo value. The type list uses the same
  // single value for its index, so it holds the state of whichever of the two took the focus last.
  connect(txtGridData_, &GridEntryBox::gotFocus, this, [this] {
    TheEditUndoValue().SetText(txtGridData_->text());
    txtGridData_->selectAll();
    // Armed as soon as the box has the focus, so what is typed before the grid was ever
    // clicked is stored too.
    strainCellArmed_ = true;
  });
  // Stores into the remembered cell and not the grid's current one, which a click on another cell
  // may already have changed. StoreCell can rewrite the text of the box, so the grid is given the
  // text afterwards and shows what was really kept.
  connect(txtGridData_, &GridEntryBox::lostFocus, this, [this] {
    StoreCell(strainCellRow_, strainCellCol_);
    grid_->SetTextMatrix(strainCellRow_, strainCellCol_, txtGridData_->text());
  });
  txtGridData_->SetKeyHandler([this](int key) { return EntryBoxKey(key); });

  // Opening.
  strainCellArmed_ = false;
  grid_->SetCols(4);
  // One heading row and 20 points. This is only the starting size; ShowMaterial below fits the
  // rows to the first material's own count.
  grid_->SetRows(21);
  grid_->SetColWidthTwips(0, 1000);
  for (int c = 1; c <= kStrainLastColumn; ++c) grid_->SetColWidthTwips(c, 1200);
  grid_->SetRowHeightTwips(0, 350);
  const QStringList headings = {QStringLiteral("ひずみNo."),
                                QStringLiteral("せん断ひずみ"),
                                QStringLiteral("G/Go"),
                                QStringLiteral("h(実数)")};
  for (int c = 0; c < headings.size(); ++c) {
    grid_->SetTextMatrix(0, c, headings[c]);
    grid_->SetCellAlignment(0, c, FlexGrid::kAlignCentre);
  }
  for (int r = 1; r <= 20; ++r) {
    grid_->SetRowHeightTwips(r, 300);
    grid_->SetTextMatrix(r, 0, QString::number(r));
  }
  // LayoutStrainGrid takes the remembered cell from the grid's current one, so a valid cell has to
  // be set before ShowMaterial runs. Row 0 and column 0 hold headings and numbers, which makes (1,
  // 1) the first data cell.
  grid_->SetCell(1, 1);
  txtGridData_->move(grid_->CellRectInParent(1, 1).topLeft());
  txtGridData_->clear();
  MaterialTable& kase = state_.analysisCase().materials;
  // From here on the window works on this copy; the case's table is written again only by Close.
  // The copy must exist before ShowMaterial, which reads it throughout.
  work_ = LoadMaterials(kase);
  txtNMAT_->setText(QString::number(work_->NMAT));
  currentMaterial_ = 1;
  // Stays false until Close has passed its check. closeEvent reads it to tell a stored table from
  // a discarded one.
  materialsValidated_ = false;
  ShowMaterial();
  SetOuterSizeFittingControls(this, 12300, 8685);
  CenterForm(this);
}

// Cuts the ties between the controls and this object before the members go. The child widgets are
// destroyed later, by the base class, and a focus or text change on the way would otherwise run
// handlers that use work_ and leaveActions_ after their end.
frmMATERIAL::~frmMATERIAL() {
  // A pattern handed over to the pattern window is let go of.
  state_.sanran.Release(sanranCaller_);
  delete entry_;
  txtGridData_->disconnect(this);
  txtGridData_->SetKeyHandler({});
  grid_->disconnect(this);
  CmbMTYP_->removeEventFilter(this);
  for (auto& [field, action] : leaveActions_) field->removeEventFilter(this);
  leaveActions_.clear();
  txtHSCAT_->disconnect(this);
}

// Lays the fixed scale around the graph: G/Go from 0.0 to 1.0 in red on the left, h from 0.0 to
// 0.3 in blue on the right, and strain from 1E-6 to 1E-1 below. The six strain labels stand 735 to
// 795 twips apart, one per decade. The numbers do not follow the data, so the scales used for
// drawing have to agree with them.
void frmMATERIAL::BuildGraphLabels(QWidget* frame) {
  const QColor red(255, 0, 0);
  const QColor blue(0, 0, 255);
  const QFont small = DesignFont(GothicName(), 8.25);
  struct AxisLabel {
    const char16_t* name;
    const char16_t* text;
    QColor color;
    int left, top;
    bool smallFont;
  };
  const AxisLabel labels[] = {
      {u"Label1(11)", u"1.0", red, 5910, 2145, true},
      {u"Label1(12)", u"0.0", red, 5910, 4125, true},
      {u"Label1(13)", u"G/Go", red, 5520, 3000, false},
      {u"Label1(14)", u"0.3", blue, 10275, 2070, true},
      {u"Label1(19)", u"0.0", blue, 10275, 4095, true},
      {u"Label1(20)", u"h", blue, 10635, 3030, false},
      {u"Label1(21)", u"1E-6", QColor(), 6120, 4305, true},
      {u"Label1(22)", u"1E-5", QColor(), 6900, 4305, true},
      {u"Label1(23)", u"1E-4", QColor(), 7665, 4305, true},
      {u"Label1(24)", u"1E-3", QColor(), 8460, 4305, true},
      {u"Label1(25)", u"1E-2", QColor(), 9195, 4305, true},
      {u"Label1(26)", u"1E-1", QColor(), 9975, 4305, true},
      {u"Label1(27)", u"せん断ひずみ γ（実数）", QColor(), 6960, 4620, true},
      {u"Label1(28)", u"h(%)", blue, 10500, 7725, false},
  };
  for (const AxisLabel& label : labels) {
    QLabel* made = MakeLabel(frame,
                             QString::fromUtf16(label.name),
                             QString::fromUtf16(label.text),
                             label.left,
                             label.top,
                             label.color);
    // The new font changes the room the text needs, so the label is fitted again after it is set.
    if (label.smallFont) {
      made->setFont(small);
      made->adjustSize();
    }
  }
}

// Needs the number label already fitted to its text, since it measures where that label ends.
// ShowMaterial therefore calls adjustSize first.
void frmMATERIAL::FitCaptionToNumber() {
  // The frame's caption "    つ目の材料特性データ" leaves blanks where the number stands in
  // front of it; a number longer than they hold ("100") gets as many more as it needs, so that
  // it never covers "つ".
  auto* frame = qobject_cast<QGroupBox*>(lbliMat_->parentWidget());
  if (frame == nullptr) return;
  static const QString kCaption = QStringLiteral("つ目の材料特性データ");
  QStyleOptionGroupBox option;
  option.initFrom(frame);
  option.text = frame->title();
  option.textAlignment = frame->alignment();
  option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
  // Asks the style where the title begins, so the sum holds for whatever margin the platform's
  // look puts in front of it. Only the left edge is used.
  const QRect label =
      frame->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, frame);
  const QFontMetrics metrics(frame->font());
  // Gives the x position, in the frame's coordinates, at which the caption's text starts after
  // that many blanks.
  const auto blanksEnd = [&](int blanks) {
    return label.left() + metrics.horizontalAdvance(QString(blanks, QLatin1Char(' ')));
  };
  // QRect::right() is the last column inside the rectangle, so one is added to get the first free
  // one.
  const int numberEnd = lbliMat_->geometry().right() + 1;
  // Starts from four each time instead of from the present title, so the caption shrinks again
  // when the user steps back from 100 to 9.
  int blanks = 4;
  // Say a blank is 4 pixels wide and the title starts at 8: four blanks end at 24. A number ending
  // at 22 leaves them as they are. One ending at 28 asks for room up to 30, and the loop stops at
  // six blanks, which end at 32. The limit of 40 ends the loop even if a font gave blanks no
  // width.
  if (blanksEnd(blanks) < numberEnd) {
    // Half a blank of room after the number as well.
    const int room = numberEnd + metrics.horizontalAdvance(QLatin1Char(' ')) / 2;
    while (blanks < 40 && blanksEnd(blanks) < room) ++blanks;
  }
  frame->setTitle(QString(blanks, QLatin1Char(' ')) + kCaption);
}

// Refills the window from work_ for currentMaterial_. Everything that depends on the type is
// hidden first and then shown again as needed, so nothing of the previous material's type remains.
// Text not yet stored in work_ is overwritten, which is why callers let the edited field lose the
// focus beforehand. The material count field is not refilled here.
void frmMATERIAL::ShowMaterial() {
  const int m = currentMaterial_;
  lbliMat_->setText(QString::number(m));
  lbliMat_->adjustSize();
  FitCaptionToNumber();
  // The first material has no predecessor to copy from, so the button is hidden for it; its
  // handler makes no check of its own.
  comSame_->setVisible(m != 1);
  {
    const QSignalBlocker blocker(CmbMTYP_);
    CmbMTYP_->setCurrentIndex(TypeEntryOf(work_->MTYP[m]));
  }
  txtGMAX_->setText(Shortest(work_->GMAX[m]));
  txtVS_->setText(Shortest(work_->VS[m]));
  txtROW_->setText(Shortest(work_->ROW[m]));
  txtALPHA_->setText(Shortest(work_->MALPHA[m]));
  // Stores HSCAT back from its text, as every change of that field does.
  txtHSCAT_->setText(Shortest(work_->HSCAT[m]));
  txtHVOGT_->setText(Shortest(work_->HVOGT[m]));
  txtHMIN_->setText(Shortest(work_->HMIN[m]));
  txtCNAM_->setText(ToQString(work_->CNAM[m]));
  lblDMP_->hide();
  txtDMP_->hide();
  txtDMP_->setText(Shortest(work_->DMP[m]));
  lblNTAB_->hide();
  txtNTAB_->hide();
  txtNTAB_->setText(QString::number(work_->NTAB[m]));
  // A material without a point count gets the default, in the working copy as well as in the
  // field, so merely showing it changes work_. It has to happen before LayoutStrainGrid, which
  // takes the number of rows from NTAB.
  if (work_->NTAB[m] < 1) {
    work_->NTAB[m] = kDefaultTablePoints;
    txtNTAB_->setText(QStringLiteral("20"));
  }
  LayoutStrainGrid();
  lblHizumi_->hide();
  grid_->hide();
  txtGridData_->hide();
  comSample_->hide();
  for (QWidget* hidden : std::initializer_list<QWidget*>{
           fraTYP_, fraTYP5_, fraTYP910_, lblBetaRO_, lblAlphaRO_, lblTfRO_, lblSig_, txtSig_}) {
    hidden->hide();
  }
  PlotMaterialGraph();
  // Shows the controls of the basic types. The further models get theirs from ShowModelFields
  // below, except that MatTableConfined also uses the grid here, without the curve heading.
  switch (work_->MTYP[m]) {
    case MatElastic:
      lblDMP_->show();
      txtDMP_->show();
      break;
    case MatTable:
      lblHizumi_->show();
      [[fallthrough]];
    case MatTableConfined:
      lblNTAB_->show();
      txtNTAB_->show();
      grid_->show();
      txtGridData_->show();
      // The box has to lie above the grid, or the cell it edits would cover it.
      txtGridData_->raise();
      break;
    // The sand type has no row in kModelLayouts, so ShowModelFields returns early for it and the
    // pressure field must be shown here.
    case MatStdSand:
      lblSig_->show();
      txtSig_->show();
      break;
    default:
      break;
  }
  ShowModelFields(work_->MTYP[m]);
  // Runs for every type, also while the grid is hidden, so the grid never keeps the curve of
  // another material.
  for (int p = 1; p <= PointLoopEnd(work_->NTAB[m]); ++p) {
    for (int c = 1; c <= kStrainLastColumn; ++c) {
      grid_->SetTextMatrix(p, c, ToQString(StrainCellText(*work_, m, p, c)));
    }
  }
  // The box covers the current cell and must take its new text. Otherwise the previous material's
  // value would still stand in it and be stored into this one when the box loses the focus.
  txtGridData_->setText(grid_->Text());
  SelectScatteringOption(work_->MSCT[m]);
  txtHDMPF_->setText(Shortest(work_->HDMPF[m]));
  txtSIGM0_->setText(Shortest(work_->SIGM0[m]));
  txtGMXPWR_->setText(Shortest(work_->GMXPWR[m]));
  ShowPressureExponent();
}

// Draws the current material from work_, not from the visible fields; only the confining pressure
// comes from a field, as it is not part of the table.
void frmMATERIAL::PlotMaterialGraph() {
  // The work runs inside a lambda so that the hourglass ends with it, before a message about a
  // missing Gmax can appear.
  const MaterialGraphDrawing drawing = [&] {
    const HourglassGuard hourglass;
    // The confining pressure of the hidden field, read anew at each drawing.
    const auto sigma = static_cast<float>(NumberFromText(ToUtf8(txtSig_->text())));
    MaterialGraphDrawing d = ComputeMaterialGraph(*work_, currentMaterial_, sigma);
    DrawMaterialGraph(picFig_->canvas(), d);
    picFig_->update();
    return d;
  }();
  if (drawing.needsGmax) ShowMessage(this, ToQString(kNeedsGmaxMessage));
}

// Fits the grid to the point count of the current material, in size and in rows, while keeping the
// current cell where possible. It changes no stored value: rows cut off here keep their numbers in
// work_.
void frmMATERIAL::LayoutStrainGrid() {
  const int points = PointLoopEnd(work_->NTAB[currentMaterial_]);
  const GridSizeTwips size = StrainGridSize(points);
  PlaceTwips(grid_, kGridLeft, kGridTop, size.width, size.height);
  strainCellCol_ = grid_->Col();
  strainCellRow_ = grid_->Row();
  // The old row count includes the heading row, so it is also the index of the first row that
  // comes back. Going from 10 points to 15, it is 11, and rows 11 to 15 are filled from the
  // working copy.
  const int oldRows = grid_->Rows();
  grid_->SetRows(points + 1);
  // Shrinking can move the grid's current row up. With the cell in row 18 and a new count of 10,
  // the remembered row follows the grid instead of pointing past the end.
  if (grid_->Row() < strainCellRow_) strainCellRow_ = grid_->Row();
  for (int r = 1; r <= points; ++r) {
    grid_->SetRowHeightTwips(r, 300);
    grid_->SetTextMatrix(r, 0, QString::number(r));
  }
  // Rows that come back show what the working table holds for them, which is what "Close"
  // will store.
  for (int r = oldRows; r <= points; ++r) {
    for (int c = 1; c <= kStrainLastColumn; ++c) {
      grid_->SetTextMatrix(r, c, ToQString(StrainCellText(*work_, currentMaterial_, r, c)));
    }
  }
  grid_->SetCell(strainCellRow_, strainCellCol_);
}

// Puts the old value back, reports the problem and returns the user to the field. Showing the
// message and moving the focus can make fields lose the focus again; takingIn_ makes such a nested
// call return at once, so one wrong entry gives one message. The text is restored first, so the
// next leave finds a number.
void frmMATERIAL::RefuseNotANumber(QLineEdit* field,
                                   const QString& oldText,
                                   std::string_view message) {
  if (takingIn_) return;
  takingIn_ = true;
  field->setText(oldText);
  ShowMessage(this, ToQString(std::string(message)));
  FocusSelectAll(field);
  takingIn_ = false;
}

// Called on Enter and on leaving the field. A refused count leaves NTAB and the grid alone and
// keeps the typed text selected for correction, whereas RefuseNotANumber restores the old text. It
// shares the takingIn_ flag, so its own message and focus change do not start it again.
void frmMATERIAL::TakeInPointCount() {
  if (takingIn_) return;
  // The qualified name picks the free function that checks the text; the plain name would mean
  // this method.
  const PointCountTakeIn result = grova::TakeInPointCount(ToUtf8(txtNTAB_->text()));
  if (!result.accepted) {
    takingIn_ = true;
    ShowMessage(this, ToQString(result.message));
    FocusSelectAll(txtNTAB_);
    takingIn_ = false;
    return;
  }
  work_->NTAB[currentMaterial_] = result.count;
  LayoutStrainGrid();
  // The current cell may have moved with the new row count, so the box is placed over it again.
  PlaceEntryBoxOverCurrentCell(*grid_, *txtGridData_);
}

// Runs when the grid gets the focus and passes it on to the box. By then the box has lost it and
// stored its text, so the remembered cell can move on to the new one. It is recorded before the
// box gets the focus, since the next loss of focus stores there.
void frmMATERIAL::PlaceEntryBox() {
  strainCellRow_ = grid_->Row();
  strainCellCol_ = grid_->Col();
  PlaceEntryBoxOverCurrentCell(*grid_, *txtGridData_);
  txtGridData_->setFocus(Qt::OtherFocusReason);
  strainCellArmed_ = true;
}

// Leaves the moves between cells to GridEntryBoxKey and supplies the storing step. That step uses
// the grid's current cell, not the remembered one, because the keys move the grid itself.
bool frmMATERIAL::EntryBoxKey(int key) {
  return GridEntryBoxKey(
      key,
      *grid_,
      *txtGridData_,
      GridWalk(kStrainVisibleRows, kStrainLastColumn),
      [this] { StoreCell(grid_->Row(), grid_->Col()); },
      /*storeOnEnter=*/true);
}

// Does nothing until a cell has been entered, so the box's initial text cannot reach the table.
// StoreStrainCell returns the text to show for the cell, and the box takes it over; updating the
// grid is left to the caller.
void frmMATERIAL::StoreCell(int row, int col) {
  if (!strainCellArmed_) return;
  const std::string shown =
      StoreStrainCell(*work_, currentMaterial_, row, col, ToUtf8(txtGridData_->text()));
  txtGridData_->setText(ToQString(shown));
}

// Uses the same GridWalk limits as EntryBoxKey; the two have to be changed together, or scrolling
// and the keys would disagree about the visible rows.
void frmMATERIAL::Scrolled() {
  PullCurrentCellIntoView(*grid_, GridWalk(kStrainVisibleRows, kStrainLastColumn));
}

// Changes only the type code, so the values entered for the old type stay in work_ and appear
// again when the user switches back. A missing selection counts as entry 0, elastic.
void frmMATERIAL::ChooseType(int index) {
  if (index < 0) {
    index = 0;
    const QSignalBlocker blocker(CmbMTYP_);
    CmbMTYP_->setCurrentIndex(0);
  }
  work_->MTYP[currentMaterial_] = kTypeCodes[static_cast<std::size_t>(index)];
  ShowMaterial();
}

// Serves two kinds of control: fields with an entry in leaveActions_, which store their value on
// losing the focus, and the type list with its keys.
bool frmMATERIAL::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut) {
    const auto leave = leaveActions_.find(watched);
    // The event is not consumed, so the field still finishes its own handling of the lost focus.
    if (leave != leaveActions_.end()) leave->second();
  }
  if (watched != CmbMTYP_) return FormWindow::eventFilter(watched, event);
  if (event->type() == QEvent::FocusIn) {
    // Remembers the entry's index, not the type code, for Escape to go back to.
    TheEditUndoValue().SetInt16(static_cast<std::int16_t>(CmbMTYP_->currentIndex()));
  } else if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      // Enter takes the entry as if it had been picked and then leads to the field that type
      // needs: the damping for elastic, the point count for the table. With the two standard types
      // the focus stays in the list. Returning true keeps the key from the list itself.
      ChooseType(CmbMTYP_->currentIndex());
      const std::int16_t type = work_->MTYP[currentMaterial_];
      if (type == MatElastic) FocusSelectAll(txtDMP_);
      if (type == MatTable) FocusSelectAll(txtNTAB_);
      return true;
    }
    if (key == Qt::Key_Escape) {
      const QSignalBlocker blocker(CmbMTYP_);
      // The index is set with signals blocked, and ChooseType is then called directly to put the
      // type back into work_ and refresh the window.
      CmbMTYP_->setCurrentIndex(TheEditUndoValue().int16());
      ChooseType(CmbMTYP_->currentIndex());
      return true;
    }
  }
  return FormWindow::eventFilter(watched, event);
}

// Replaces the contents of the working copy; the case keeps its own materials until Close. The
// count field is set here because ShowMaterial does not fill it.
void frmMATERIAL::LoadSamples() {
  LoadSampleMaterials(*work_);
  txtNMAT_->setText(QStringLiteral("4"));
  currentMaterial_ = 1;
  ShowMaterial();
}

// The two texts set here are replaced at once by ShowMaterial, which fills the same fields from
// work_; what LoadSampleCurve stored is what stays on screen.
void frmMATERIAL::LoadSampleTable() {
  LoadSampleCurve(*work_, currentMaterial_);
  txtNTAB_->setText(QStringLiteral("20"));
  txtCNAM_->setText(QStringLiteral("KokujiSand"));
  ShowMaterial();
}

// On a problem the window stays open with the working copy as it is, and neither the case nor the
// step is touched. The order at the end matters: closing clears work_, so it has to be committed
// before CloseByProgram.
void frmMATERIAL::Close() {
  // Cleared before the check, so a failed attempt followed by another way of closing is reported
  // as not stored.
  materialsValidated_ = false;
  const std::optional<MaterialProblem> problem = ValidateMaterials(*work_);
  if (problem) {
    ShowMessage(this, ToQString(problem->message));
    if (problem->focusCount) FocusSelectAll(txtNMAT_);
    return;
  }
  materialsValidated_ = true;
  CommitMaterials(*work_, state_.analysisCase().materials);
  steps_.MarkStepDone(2);
  CloseByProgram();
}

// Leaves materialsValidated_ alone, so closeEvent tells the user that the settings were not
// updated.
void frmMATERIAL::Cancel() {
  CloseByProgram();
}

void frmMATERIAL::changeEvent(QEvent* event) {
  FormWindow::changeEvent(event);
  // Every activation puts the window back in the top-left corner of the screen.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
    MoveToTopLeft(this);
    // The pattern dialog is modeless and no call waits for it. Coming back to this window is the
    // moment its result is collected.
    TakeBackScatteringPattern();
  }
}

void frmMATERIAL::closeEvent(QCloseEvent* event) {
  FormWindow::closeEvent(event);
  // If the base class refuses the close, the window goes on being used, so the working copy must
  // not be cleared yet.
  if (!event->isAccepted()) return;
  ClearMaterials(*work_);
  if (!materialsValidated_) ShowMessage(this, QStringLiteral("設定値を更新しないで閉じます"));
  // 0 stands for no material. The HSCAT handler checks for it and ignores text changes from then
  // on.
  currentMaterial_ = 0;
}

// The fields of the further material models and of the values every material carries. They
// lie in frames below the visible part of the material frame, or hidden, as the window has
// always had them; ShowMaterial fills them, and each takes its number when it loses the focus.
void frmMATERIAL::BuildFurtherModelFields(QWidget* frame) {
  // The event filter is what connects a field to leaveActions_: without it the loss of focus would
  // not reach eventFilter, and the stored action would never run.
  auto field = [this](QWidget* parent, const QString& name, int left, int top, int w, int h) {
    auto* edit = MakeControl<QLineEdit>(parent, name, left, top, w, h);
    edit->installEventFilter(this);
    return edit;
  };
  auto group = [frame](const QString& name, const QString& caption, int l, int t, int w, int h) {
    return MakeControl<QGroupBox>(frame, name, caption, l, t, w, h);
  };
  // The numbered field "txtN" of a model frame with its label "lblN" above it.
  auto labelled = [&field](QWidget* box,
                           int n,
                           const int(&place)[2],
                           const char16_t* caption,
                           int width,
                           int height,
                           QLineEdit*& edit,
                           QLabel*& label) {
    // The label stands 240 twips above its field, so a field at 510 has its label at 270. The
    // number n goes into both object names and must be unique: 1 to 5 serve fraTYP and 11 to 14
    // serve fraTYP910.
    edit = field(box, QStringLiteral("txt%1").arg(n), place[0], place[1], width, height);
    label = MakeLabel(
        box, QStringLiteral("lbl%1").arg(n), QString::fromUtf16(caption), place[0], place[1] - 240);
  };
  // Converts without a refusal or message, unlike the damping and count fields, so whatever
  // NumberFromText makes of the text is stored.
  auto number = [](QLineEdit* edit) {
    return static_cast<float>(NumberFromText(ToUtf8(edit->text())));
  };

  fraParameter_ = group(QStringLiteral("FraParameter"),
                        QStringLiteral("Layerで入力すればここには入力しなくてもよい"),
                        1440,
                        9360,
                        6735,
                        2655);
  struct ParameterField {
    QLineEdit** edit;
    const char16_t* name;
    int left, top;
  };
  const ParameterField fields[] = {
      {&txtGMAX_, u"txtGMAX", 480, 540},
      {&txtVS_, u"txtVS", 1560, 525},
      {&txtROW_, u"txtROW", 2700, 510},
      {&txtALPHA_, u"txtALPHA", 4095, 525},
      {&txtHSCAT_, u"txtHSCAT", 765, 1320},
      {&txtHVOGT_, u"txtHVOGT", 2145, 1290},
      {&txtSIGM0_, u"txtSIGM0", 3555, 1365},
      {&txtGMXPWR_, u"txtGMXPWR", 5250, 1380},
      {&txtHMIN_, u"txtHMIN", 735, 2220},
      {&txtHDMPF_, u"txtHDMPF", 3000, 2100},
  };
  for (const ParameterField& f : fields) {
    *f.edit = field(fraParameter_, QString::fromUtf16(f.name), f.left, f.top, 885, 285);
  }
  struct ParameterLabel {
    const char16_t* name;
    const char16_t* text;
    int left, top;
  };
  const ParameterLabel labels[] = {
      {u"Label1(2)", u"Ｇmax", 480, 300},
      {u"Label1(3)", u"Vs", 1560, 285},
      {u"Label1(4)", u"単位体積重量", 2700, 270},
      {u"Label1(5)", u"有効ひずみ係数", 4095, 285},
      {u"Label1(6)", u"ｈ(実数)=履歴減衰＋α/ω＋βω", 480, 1020},
      {u"Label1(1)", u"α=", 480, 1350},
      {u"Label1(10)", u"β=", 1860, 1320},
      {u"Label1(18)", u"Gの拘束依存性の", 3555, 885},
      {u"Label1(17)", u"ための拘束圧", 3555, 1125},
      {u"Label1(8)", u"周波数依存減衰考慮時の", 480, 1740},
      {u"Label1(16)", u"最小減衰定数（%）", 480, 1980},
      {u"Label1(15)", u"周波数依存減衰の設定値", 3000, 1860},
  };
  QList<QWidget*> hiddenParameters;
  for (const ParameterLabel& l : labels) {
    hiddenParameters.append(MakeLabel(
        fraParameter_, QString::fromUtf16(l.name), QString::fromUtf16(l.text), l.left, l.top));
  }
  lblGMXPWR_ = MakeLabel(
      fraParameter_, QStringLiteral("lblGMXPWR"), QStringLiteral("拘束圧依存性の定数"), 5250, 1140);
  // txtGMXPWR_ is left out on purpose, like its label: ShowPressureExponent shows and hides these
  // two according to SIGM0.
  for (QLineEdit* edit : {txtGMAX_,
                          txtVS_,
                          txtROW_,
                          txtALPHA_,
                          txtHSCAT_,
                          txtHVOGT_,
                          txtSIGM0_,
                          txtHMIN_,
                          txtHDMPF_}) {
    hiddenParameters.append(edit);
  }
  for (QWidget* w : hiddenParameters) w->hide();

  // Ties a field to one value of the table through a member pointer. The material is looked up
  // when the field is left, so the action stays right after stepping to another one.
  auto stores = [this, number](QLineEdit* edit, auto member) {
    leaveActions_[edit] = [this, edit, number, member] {
      (work_.get()->*member)[currentMaterial_] = number(edit);
    };
  };
  stores(txtGMAX_, &MaterialTable::GMAX);
  stores(txtVS_, &MaterialTable::VS);
  stores(txtROW_, &MaterialTable::ROW);
  stores(txtALPHA_, &MaterialTable::MALPHA);
  stores(txtHVOGT_, &MaterialTable::HVOGT);
  stores(txtHMIN_, &MaterialTable::HMIN);
  stores(txtHDMPF_, &MaterialTable::HDMPF);
  stores(txtGMXPWR_, &MaterialTable::GMXPWR);
  leaveActions_[txtSIGM0_] = [this, number] {
    work_->SIGM0[currentMaterial_] = number(txtSIGM0_);
    ShowPressureExponent();
  };
  // HSCAT follows every change of its text, also the one ShowMaterial makes.
  connect(txtHSCAT_, &QLineEdit::textChanged, this, [this, number] {
    // work_ is still empty while the controls are being built, and currentMaterial_ is 0 after
    // closing; in both states there is no material to store into.
    if (work_ && currentMaterial_ >= 1 && currentMaterial_ <= kMaxMaterials) {
      work_->HSCAT[currentMaterial_] = number(txtHSCAT_);
    }
  });

  // The scattering damping of the material.
  fraMSCT_ = group(QStringLiteral("fraMSCT"), QStringLiteral("散乱の減衰"), 6360, 9600, 3120, 1575);
  const char16_t* options[] = {u"考慮しない", u"各材料毎に定数を設定", u"RESPONSEの定数を使用"};
  // The index k is the MSCT code itself, so the captions must keep this order. Code 1, a constant
  // per material, is the one that offers the pattern button.
  for (int k = 0; k < 3; ++k) {
    optMSCT_[k] = MakeControl<QRadioButton>(fraMSCT_,
                                            QStringLiteral("optMSCT(%1)").arg(k),
                                            QString::fromUtf16(options[k]),
                                            240,
                                            360 + 360 * k,
                                            2760,
                                            300);
    connect(optMSCT_[k], &QRadioButton::clicked, this, [this, k] {
      work_->MSCT[currentMaterial_] = static_cast<std::int16_t>(k);
      comSanran_->setVisible(k == 1);
    });
  }
  fraMSCT_->hide();
  // The button belongs to the material frame and not to fraMSCT_, so hiding that group does not
  // hide it; its visibility is set separately, from the MSCT code.
  comSanran_ = MakeButton(frame,
                          QStringLiteral("comSanran"),
                          QStringLiteral("散乱減衰の設定・確認"),
                          6840,
                          10560,
                          2220,
                          390);
  comSanran_->hide();
  connect(comSanran_, &QPushButton::clicked, this, [this] { HandOverScatteringPattern(); });

  // The frame of models 1, 12, 13, 14 and 16, relabelled per model.
  fraTYP_ = group(QStringLiteral("fraTYP"), QStringLiteral("HDモデル"), 3240, 9480, 4425, 2235);
  const int typPlaces[5][2] = {{240, 510}, {2100, 495}, {255, 1155}, {285, 1785}, {2100, 1800}};
  const char16_t* typCaptions[5] = {u"基準ひずみ",
                                    u"最大等価減衰定数",
                                    u"最小等価減衰定数",
                                    u"最小等価減衰定数",
                                    u"最大等価減衰定数"};
  for (int i = 0; i < 5; ++i) {
    labelled(fraTYP_, i + 1, typPlaces[i], typCaptions[i], 1650, 270, txtTyp_[i], lblTyp_[i]);
  }
  fraTYP_->hide();
  // The frame of models 2 and 3.
  fraTYP910_ =
      group(QStringLiteral("fraTYP910"), QStringLiteral("双曲線モデル"), 240, 9360, 3570, 1680);
  const int places910[4][2] = {{180, 510}, {1605, 510}, {150, 1140}, {1605, 1125}};
  const char16_t* captions910[4] = {
      u"基準ひずみ", u"最小の減衰比(%)", u"粘着力", u"内部摩擦角（度）"};
  for (int i = 0; i < 4; ++i) {
    labelled(fraTYP910_, i + 11, places910[i], captions910[i], 1260, 285, txt910_[i], lbl910_[i]);
  }
  fraTYP910_->hide();
  // The frame of type 11: Gmax = A x sigma'v^AM and tau max = B x sigma'v^AN.
  fraTYP5_ = group(
      QStringLiteral("fraTYP5"), QStringLiteral("表形式（拘束圧計算）"), 120, 9600, 3705, 1605);
  MakeLabel(fraTYP5_, QStringLiteral("lblLabel(0)"), QStringLiteral("Gmax="), 120, 405);
  txtA_ = field(fraTYP5_, QStringLiteral("txtA"), 720, 345, 480, 330);
  MakeLabel(fraTYP5_, QStringLiteral("lblLabel(1)"), QStringLiteral("×σ'v"), 1260, 405);
  txtAM_ = field(fraTYP5_, QStringLiteral("txtAM"), 1860, 225, 480, 300);
  MakeLabel(fraTYP5_, QStringLiteral("lblLabel(2)"), QStringLiteral("τmax="), 120, 1020);
  txtB_ = field(fraTYP5_, QStringLiteral("txtB"), 765, 960, 480, 330);
  MakeLabel(fraTYP5_, QStringLiteral("lblLabel(3)"), QStringLiteral("×σ'v"), 1305, 1020);
  txtAN_ = field(fraTYP5_, QStringLiteral("txtAN"), 1815, 750, 480, 300);
  fraTYP5_->hide();

  // Each field of a model frame stores the value the material's type shows in it.
  for (int frameIndex : {kFrameTyp, kFrameTyp910, kFrameTyp5}) {
    // The widget lists are copies of the pointers, so all three frames must be complete before
    // this loop.
    const ModelFrameWidgets widgets = WidgetsOfModelFrame(frameIndex);
    for (int k = 0; k < widgets.count; ++k) {
      QLineEdit* edit = widgets.edits[static_cast<std::size_t>(k)];
      // One frame serves several types, so the action finds out at the time of leaving which value
      // the field stands for. The fourth field of fraTYP910_ stores FrictionAngle for a hyperbolic
      // material and BetaRO for a Ramberg-Osgood one.
      leaveActions_[edit] = [this, frameIndex, k, edit, number] {
        const int m = currentMaterial_;
        const ModelFieldsLayout* layout = LayoutOfModel(work_->MTYP[m]);
        // The text is dropped when the material's type uses another frame or fewer fields, so a
        // field left over from another model cannot write into this one.
        if (layout == nullptr || layout->frame != frameIndex || k >= layout->count) return;
        const MaterialValues member = layout->fields[static_cast<std::size_t>(k)];
        if (member == nullptr) {
          edit->clear();
          return;
        }
        const float value = number(edit);
        (work_.get()->*member)[m] = value;
        // For a hyperbolic material a reference strain of 0.001 disables the two strength fields
        // and 0 enables them. For Ramberg-Osgood the same two fields hold AlphaRO and BetaRO and
        // stay enabled.
        if (frameIndex == kFrameTyp910 && k == 0) {
          // Cohesion and friction give the reference strain only when it is not entered.
          const bool strengthInputs = work_->MTYP[m] != MatHyperbolic || value == 0;
          txt910_[2]->setEnabled(strengthInputs);
          txt910_[3]->setEnabled(strengthInputs);
        }
      };
    }
  }

  // The confining pressure of the graph and the Ramberg-Osgood notes.
  frame1_ = group(QStringLiteral("Frame1"), QStringLiteral("Frame1"), 4080, 9600, 3255, 1335);
  lblSig_ = MakeLabel(frame1_,
                      QStringLiteral("lblSig"),
                      QStringLiteral("有効拘束圧（解析には使わない）"),
                      240,
                      480);
  // Starts with 1, so the first drawing already has a pressure to work with. It has no leave
  // action because its value is never stored in the table.
  txtSig_ = MakeControl<QLineEdit>(
      frame1_, QStringLiteral("txtSig"), QStringLiteral("1"), 240, 720, 1650, 270);
  lblAlphaRO_ = MakeLabel(
      frame1_, QStringLiteral("lblAlphaRO"), QStringLiteral("α=(2/(Go^2))^(β+1)"), 240, 240);
  lblBetaRO_ = MakeLabel(
      frame1_, QStringLiteral("lblBetaRO"), QStringLiteral("β=(2+π*hmax)/(2-π*hmax)"), 240, 1020);
  lblTfRO_ = MakeLabel(frame1_, QStringLiteral("lblTfRO"), QStringLiteral("τf=γ0.5*Go"), 1980, 720);
}

// The frame, captions and values of the material's model (after the graph is drawn).
void frmMATERIAL::ShowModelFields(std::int16_t type) {
  const int m = currentMaterial_;
  auto showSig = [this] {
    lblSig_->show();
    txtSig_->show();
  };
  // The last two rows of fraTYP_ are needed only by the model with five values,
  // MatYasudaYamaguchi; the others would show empty fields there.
  auto showTypRows = [this](bool lower) {
    for (int i = 3; i < 5; ++i) {
      lblTyp_[i]->setVisible(lower);
      txtTyp_[i]->setVisible(lower);
    }
  };
  const ModelFieldsLayout* layout = LayoutOfModel(type);
  if (layout == nullptr) return;
  const ModelFrameWidgets widgets = WidgetsOfModelFrame(layout->frame);
  if (layout->title != nullptr) widgets.frame->setTitle(QString::fromUtf16(layout->title));
  // Another material may have left these fields disabled, so they are enabled first and disabled
  // again further down if this one has a reference strain.
  if (layout->frame == kFrameTyp910) {
    txt910_[2]->setEnabled(true);
    txt910_[3]->setEnabled(true);
  }
  for (int k = 0; k < layout->count; ++k) {
    const auto i = static_cast<std::size_t>(k);
    QLabel* label = widgets.labels[i];
    const MaterialValues member = layout->fields[i];
    // The label is used here without a null test, so an empty entry may stand only in a frame
    // whose labels are listed. The one in kModelLayouts, for MatPwriClay, is in fraTYP_.
    if (member == nullptr) {
      label->setText(QStringLiteral("Null"));
      label->adjustSize();
      widgets.edits[i]->clear();
      continue;
    }
    // A field without a caption of its own keeps its design caption.
    const char* caption = CaptionOf(type, member);
    // fraTYP5_ has no labels to rewrite, as its captions are parts of a formula, hence the null
    // test.
    if (label != nullptr && caption != nullptr) {
      label->setText(QString::fromUtf8(caption));
      label->adjustSize();
    }
    widgets.edits[i]->setText(Shortest((work_.get()->*member)[m]));
  }
  if (layout->frame == kFrameTyp) showTypRows(layout->count == 5);
  // Reads the text the loop above has just set, so this has to come after it.
  if (type == MatHyperbolic && NumberFromText(ToUtf8(txt910_[0]->text())) != 0) {
    txt910_[2]->setEnabled(false);
    txt910_[3]->setEnabled(false);
  }
  if (type == MatRambergOsgood) {
    lblBetaRO_->show();
    lblAlphaRO_->show();
    lblTfRO_->show();
  }
  widgets.frame->show();
  if (IsPressureDependentType(type)) showSig();
}

// Gives the three frames one common shape for the loops that fill them and store from them. The
// order of `edits` must match the order of `fields` in kModelLayouts: for fraTYP5_ that is both
// coefficients first, then both exponents.
frmMATERIAL::ModelFrameWidgets frmMATERIAL::WidgetsOfModelFrame(int frame) const {
  ModelFrameWidgets w;
  if (frame == kFrameTyp) {
    w.frame = fraTYP_;
    w.count = 5;
    std::copy(std::begin(txtTyp_), std::end(txtTyp_), w.edits.begin());
    std::copy(std::begin(lblTyp_), std::end(lblTyp_), w.labels.begin());
  } else if (frame == kFrameTyp910) {
    w.frame = fraTYP910_;
    w.count = 4;
    std::copy(std::begin(txt910_), std::end(txt910_), w.edits.begin());
    std::copy(std::begin(lbl910_), std::end(lbl910_), w.labels.begin());
  } else {
    w.frame = fraTYP5_;
    w.count = 4;
    w.edits = {txtA_, txtB_, txtAM_, txtAN_, nullptr};
  }
  return w;
}

// An exclusive radio button that is checked ignores setChecked(false), so exclusiveness is
// switched off while each one is set. A code outside 0 to 2 thus leaves all three unchecked
// instead of keeping the previous material's choice.
void frmMATERIAL::SelectScatteringOption(std::int16_t code) {
  for (int k = 0; k < 3; ++k) {
    const QSignalBlocker blocker(optMSCT_[k]);
    optMSCT_[k]->setAutoExclusive(false);
    optMSCT_[k]->setChecked(k == code);
    optMSCT_[k]->setAutoExclusive(true);
  }
  comSanran_->setVisible(code == 1);
}

// The exponent has a meaning only with a reference pressure, so a SIGM0 of 0 hides it. Called when
// a material is shown and when SIGM0 is left; the hidden value stays in the table.
void frmMATERIAL::ShowPressureExponent() {
  const bool shown = work_->SIGM0[currentMaterial_] != 0;
  txtGMXPWR_->setVisible(shown);
  lblGMXPWR_->setVisible(shown);
}

// "散乱減衰の設定・確認": the material's own pattern goes to the scattering-pattern dialog,
// which the dialog's exchange record shows modeless.
void frmMATERIAL::HandOverScatteringPattern() {
  // A type of 0 becomes 1 in the working copy (the dialog offers the types 1 to 4 only); the
  // pattern is handed over for this window and the material shown.
  OpenScatteringPattern(state_,
                        SanranCaller{sanranCaller_, static_cast<std::int16_t>(currentMaterial_)},
                        work_->MaterialScatter[currentMaterial_]);
}

void frmMATERIAL::TakeBackScatteringPattern() {
  // Only a pattern this window handed over comes back, into the material it was handed over
  // for (the user may have stepped to another material meanwhile).
  const std::optional<SanranHandBack> back = state_.sanran.TakeBack(sanranCaller_);
  // Activation often happens with nothing to collect, which ends here. The range test protects the
  // table index. No refresh is needed afterwards, as this window does not display the pattern.
  if (!back || back->material < 1 || back->material > kMaxMaterials) return;
  work_->MaterialScatter[back->material] = back->pattern;
}

}  // namespace grova
