#include "editors/soil/frmMATERIAL.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <algorithm>
#include <array>

#include "case/NumberText.h"
#include "editors/soil/GridWalk.h"
#include "editors/soil/MaterialEditing.h"
#include "editors/soil/MaterialGraph.h"
#include "editors/soil/MaterialGraphPlot.h"
#include "editors/soil/SoilWidgets.h"
#include "platform/DialogService.h"
#include "platform/Fonts.h"
#include "platform/Hourglass.h"
#include "platform/QtText.h"
#include "platform/Twips.h"

namespace grova {
namespace {

constexpr int kGridLeft = 345;
constexpr int kGridTop = 2100;

// The entries of the type list and their codes.
constexpr std::array<std::int16_t, 4> kTypeCodes = {MatElastic, MatTable, MatStdClay, MatStdSand};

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

}  // namespace

frmMATERIAL::frmMATERIAL(ProgramState& state, StepProtocol& steps, QWidget* parent)
    : FormWindow(QStringLiteral("GROVA-Zude 材料特性"), parent), state_(state), steps_(steps) {
  setObjectName(QStringLiteral("frmMATERIAL"));
  setFont(DesignFont(GothicName(), 9));
  const QColor red(255, 0, 0);

  MakeLabel(this, QStringLiteral("Label1(0)"), QStringLiteral("材料数"), 285, 180);
  txtNMAT_ = new QLineEdit(QStringLiteral("1"), this);
  txtNMAT_->setObjectName(QStringLiteral("txtNMAT"));
  PlaceTwips(txtNMAT_, 390, 450, 885, 285);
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
  auto* frame = new QGroupBox(QStringLiteral("    つ目の材料特性データ"), this);
  frame->setObjectName(QStringLiteral("fraMATERIAL"));
  PlaceTwips(frame, 480, 960, 11295, 6690);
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
  lbliMat_->setAutoFillBackground(true);
  MakeLabel(
      frame, QStringLiteral("Label1(9)"), QStringLiteral("材料特性名（半角10文字以内）"), 285, 360);
  txtCNAM_ = new QLineEdit(frame);
  txtCNAM_->setObjectName(QStringLiteral("txtCNAM"));
  txtCNAM_->setMaxLength(10);
  PlaceTwips(txtCNAM_, 360, 600, 2235, 285);
  MakeLabel(frame, QStringLiteral("Label1(7)"), QStringLiteral("材料特性のタイプ"), 3000, 360);
  CmbMTYP_ = new QComboBox(frame);
  CmbMTYP_->setObjectName(QStringLiteral("CmbMTYP"));
  CmbMTYP_->addItems({QStringLiteral("弾性"),
                      QStringLiteral("表入力"),
                      QStringLiteral("基準解説書（粘土）"),
                      QStringLiteral("基準解説書（砂）")});
  for (int i = 0; i < static_cast<int>(kTypeCodes.size()); ++i) {
    CmbMTYP_->setItemData(i, static_cast<int>(kTypeCodes[static_cast<std::size_t>(i)]));
  }
  PlaceTwips(CmbMTYP_, 3000, 600, 3075, 300);
  CmbMTYP_->installEventFilter(this);
  lblNTAB_ =
      MakeLabel(frame, QStringLiteral("lblNTAB"), QStringLiteral("ひずみデータ数"), 480, 1080);
  txtNTAB_ = new QLineEdit(QStringLiteral("20"), frame);
  txtNTAB_->setObjectName(QStringLiteral("txtNTAB"));
  PlaceTwips(txtNTAB_, 600, 1320, 885, 285);
  lblDMP_ = MakeLabel(
      frame, QStringLiteral("lblDMP"), QStringLiteral("弾性時の減衰定数（実数）"), 2160, 1080);
  txtDMP_ = new QLineEdit(frame);
  txtDMP_->setObjectName(QStringLiteral("txtDMP"));
  PlaceTwips(txtDMP_, 2640, 1320, 885, 285);
  lblHizumi_ = MakeLabel(
      frame, QStringLiteral("lblHizumi"), QStringLiteral("ひずみ依存曲線データ"), 360, 1800);
  grid_ = new FlexGrid(frame);
  grid_->setObjectName(QStringLiteral("MSFlexGrid1"));
  PlaceTwips(grid_, kGridLeft, kGridTop, 5055, 4350);
  txtGridData_ = new GridEntryBox(frame);
  txtGridData_->setObjectName(QStringLiteral("txtGridData"));
  PlaceTwips(txtGridData_, 1080, 2760, 1210, 310);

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
  frame1_ = new QWidget(frame);
  frame1_->setObjectName(QStringLiteral("Frame1"));
  PlaceTwips(frame1_, 360, 9360, 10500, 1200);
  lblSig_ = MakeLabel(frame1_, QStringLiteral("lblSig"), QString(), 120, 240);
  txtSig_ = new QLineEdit(QStringLiteral("1"), frame1_);
  txtSig_->setObjectName(QStringLiteral("txtSig"));
  PlaceTwips(txtSig_, 1800, 240, 885, 285);
  for (const char16_t* name : {u"FraParameter", u"fraMSCT", u"fraTYP", u"fraTYP5", u"fraTYP910"}) {
    auto* placeholder = new QWidget(frame);
    placeholder->setObjectName(QString::fromUtf16(name));
    PlaceTwips(placeholder, 360, 9360, 10500, 1200);
    placeholder->hide();
    furtherModelFrames_.append(placeholder);
  }
  auto* comSanran = MakeButton(frame, QStringLiteral("comSanran"), QString(), 360, 9360, 1800, 375);
  comSanran->hide();

  // Entry fields.
  entry_ = new EntryFieldRule(this);
  entry_->SetArrowKeysEnabled(false);
  entry_->SetOrder({txtNMAT_, txtCNAM_});
  entry_->SetEnterTarget(txtCNAM_, CmbMTYP_);
  entry_->AddField(txtDMP_);
  entry_->SetEnterTarget(txtDMP_, txtCNAM_);
  entry_->AddField(txtNTAB_);
  entry_->SetEnterKeepsFocus(txtNTAB_);
  entry_->SetOnEnter(txtNTAB_, [this] {
    TakeInPointCount();
    return true;
  });
  entry_->SetLeave(txtNMAT_,
                   [this] { work_->NMAT = MaterialCountFromText(ToUtf8(txtNMAT_->text())); });
  entry_->SetLeave(txtCNAM_, [this] { work_->CNAM[currentMaterial_] = ToUtf8(txtCNAM_->text()); });
  entry_->SetLeave(txtDMP_, [this] {
    work_->DMP[currentMaterial_] = static_cast<float>(NumberFromText(ToUtf8(txtDMP_->text())));
  });
  entry_->SetLeave(txtNTAB_, [this] { TakeInPointCount(); });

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
  onClick(comView, [this] { PlotMaterialGraph(); });
  // A point count refused as "Close" takes the focus stops the Close.
  connect(comClose, &QPushButton::clicked, this, [this, comClose] {
    if (TakeFocusForButton(comClose)) Close();
  });
  onClick(comCancel, [this] { Cancel(); });
  connect(CmbMTYP_, &QComboBox::activated, this, &frmMATERIAL::ChooseType);
  connect(grid_, &FlexGrid::gotFocus, this, &frmMATERIAL::PlaceEntryBox);
  connect(grid_, &FlexGrid::scrolled, this, &frmMATERIAL::Scrolled);
  connect(txtGridData_, &GridEntryBox::gotFocus, this, [this] {
    TheEditUndoValue().SetText(txtGridData_->text());
    txtGridData_->selectAll();
    // Armed as soon as the box has the focus, so what is typed before the grid was ever
    // clicked is stored too.
    strainCellArmed_ = true;
  });
  connect(txtGridData_, &GridEntryBox::lostFocus, this, [this] {
    StoreCell(strainCellRow_, strainCellCol_);
    grid_->SetTextMatrix(strainCellRow_, strainCellCol_, txtGridData_->text());
  });
  txtGridData_->SetKeyHandler([this](int key) { return EntryBoxKey(key); });

  // Opening.
  strainCellArmed_ = false;
  grid_->SetCols(4);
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
  grid_->SetCell(1, 1);
  txtGridData_->move(grid_->CellRectInParent(1, 1).topLeft());
  txtGridData_->clear();
  MaterialTable& kase = state_.analysisCase().materials;
  work_ = LoadMaterials(kase);
  txtNMAT_->setText(QString::number(work_->NMAT));
  currentMaterial_ = 1;
  materialsValidated_ = false;
  ShowMaterial();
  SetOuterSizeFittingControls(this, 12300, 8685);
  CenterForm(this);
}

frmMATERIAL::~frmMATERIAL() {
  delete entry_;
  txtGridData_->disconnect(this);
  txtGridData_->SetKeyHandler({});
  grid_->disconnect(this);
  CmbMTYP_->removeEventFilter(this);
}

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
    if (label.smallFont) {
      made->setFont(small);
      made->adjustSize();
    }
  }
}

void frmMATERIAL::ShowMaterial() {
  const int m = currentMaterial_;
  lbliMat_->setText(QString::number(m));
  lbliMat_->adjustSize();
  comSame_->setVisible(m != 1);
  {
    const QSignalBlocker blocker(CmbMTYP_);
    CmbMTYP_->setCurrentIndex(TypeEntryOf(work_->MTYP[m]));
  }
  txtCNAM_->setText(ToQString(work_->CNAM[m]));
  lblDMP_->hide();
  txtDMP_->hide();
  txtDMP_->setText(Shortest(work_->DMP[m]));
  lblNTAB_->hide();
  txtNTAB_->hide();
  txtNTAB_->setText(QString::number(work_->NTAB[m]));
  if (work_->NTAB[m] < 1) {
    work_->NTAB[m] = kDefaultTablePoints;
    txtNTAB_->setText(QStringLiteral("20"));
  }
  LayoutStrainGrid();
  lblHizumi_->hide();
  grid_->hide();
  txtGridData_->hide();
  comSample_->hide();
  for (QWidget* frame : furtherModelFrames_) frame->hide();
  lblSig_->hide();
  txtSig_->hide();
  PlotMaterialGraph();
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
      txtGridData_->raise();
      break;
    case MatStdSand:
      lblSig_->show();
      txtSig_->show();
      break;
    default:
      // Standard clay shows nothing more; the further models' fields come with them.
      break;
  }
  for (int p = 1; p <= PointLoopEnd(work_->NTAB[m]); ++p) {
    for (int c = 1; c <= kStrainLastColumn; ++c) {
      grid_->SetTextMatrix(p, c, ToQString(StrainCellText(*work_, m, p, c)));
    }
  }
  txtGridData_->setText(grid_->Text());
}

void frmMATERIAL::PlotMaterialGraph() {
  const HourglassGuard hourglass;
  DrawMaterialGraph(picFig_->canvas(), ComputeMaterialGraph(*work_, currentMaterial_));
  picFig_->update();
}

void frmMATERIAL::LayoutStrainGrid() {
  const int points = PointLoopEnd(work_->NTAB[currentMaterial_]);
  const GridSizeTwips size = StrainGridSize(points);
  PlaceTwips(grid_, kGridLeft, kGridTop, size.width, size.height);
  strainCellCol_ = grid_->Col();
  strainCellRow_ = grid_->Row();
  const int oldRows = grid_->Rows();
  grid_->SetRows(points + 1);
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

void frmMATERIAL::TakeInPointCount() {
  if (takingIn_) return;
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
  PlaceEntryBoxOverCurrentCell(*grid_, *txtGridData_);
}

void frmMATERIAL::PlaceEntryBox() {
  strainCellRow_ = grid_->Row();
  strainCellCol_ = grid_->Col();
  PlaceEntryBoxOverCurrentCell(*grid_, *txtGridData_);
  txtGridData_->setFocus(Qt::OtherFocusReason);
  strainCellArmed_ = true;
}

bool frmMATERIAL::EntryBoxKey(int key) {
  return GridEntryBoxKey(
      key,
      *grid_,
      *txtGridData_,
      GridWalk(kStrainVisibleRows, kStrainLastColumn),
      [this] { StoreCell(grid_->Row(), grid_->Col()); },
      /*storeOnEnter=*/true);
}

void frmMATERIAL::StoreCell(int row, int col) {
  if (!strainCellArmed_) return;
  const std::string shown =
      StoreStrainCell(*work_, currentMaterial_, row, col, ToUtf8(txtGridData_->text()));
  txtGridData_->setText(ToQString(shown));
}

void frmMATERIAL::Scrolled() {
  PullCurrentCellIntoView(*grid_, GridWalk(kStrainVisibleRows, kStrainLastColumn));
}

void frmMATERIAL::ChooseType(int index) {
  if (index < 0) {
    index = 0;
    const QSignalBlocker blocker(CmbMTYP_);
    CmbMTYP_->setCurrentIndex(0);
  }
  work_->MTYP[currentMaterial_] = kTypeCodes[static_cast<std::size_t>(index)];
  ShowMaterial();
}

bool frmMATERIAL::eventFilter(QObject* watched, QEvent* event) {
  if (watched != CmbMTYP_) return FormWindow::eventFilter(watched, event);
  if (event->type() == QEvent::FocusIn) {
    TheEditUndoValue().SetInt16(static_cast<std::int16_t>(CmbMTYP_->currentIndex()));
  } else if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      ChooseType(CmbMTYP_->currentIndex());
      const std::int16_t type = work_->MTYP[currentMaterial_];
      if (type == MatElastic) FocusSelectAll(txtDMP_);
      if (type == MatTable) FocusSelectAll(txtNTAB_);
      return true;
    }
    if (key == Qt::Key_Escape) {
      const QSignalBlocker blocker(CmbMTYP_);
      CmbMTYP_->setCurrentIndex(TheEditUndoValue().int16());
      ChooseType(CmbMTYP_->currentIndex());
      return true;
    }
  }
  return FormWindow::eventFilter(watched, event);
}

void frmMATERIAL::LoadSamples() {
  LoadSampleMaterials(*work_);
  txtNMAT_->setText(QStringLiteral("4"));
  currentMaterial_ = 1;
  ShowMaterial();
}

void frmMATERIAL::LoadSampleTable() {
  LoadSampleCurve(*work_, currentMaterial_);
  txtNTAB_->setText(QStringLiteral("20"));
  txtCNAM_->setText(QStringLiteral("KokujiSand"));
  ShowMaterial();
}

void frmMATERIAL::Close() {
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

void frmMATERIAL::Cancel() {
  CloseByProgram();
}

void frmMATERIAL::changeEvent(QEvent* event) {
  FormWindow::changeEvent(event);
  // Every activation puts the window back in the top-left corner of the screen.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) MoveToTopLeft(this);
}

void frmMATERIAL::closeEvent(QCloseEvent* event) {
  FormWindow::closeEvent(event);
  if (!event->isAccepted()) return;
  ClearMaterials(*work_);
  if (!materialsValidated_) ShowMessage(this, QStringLiteral("設定値を更新しないで閉じます"));
  currentMaterial_ = 0;
}

}  // namespace grova
