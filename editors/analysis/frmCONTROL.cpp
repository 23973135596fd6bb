/*
 * Edits the analysis control data and the title on working copies, which Accept writes back to the
 * case. The constructor fills the fields first and then checks the analysis kind, whose handler
 * adjusts the iteration count and enables or disables the fields that belong to it. Text fields
 * reach the working copy through their leave handlers, radio buttons through their toggled
 * signals. Controls that are never visible are still filled from the case and wired like the
 * others, so their values travel through the same working copy.
 */
#include "editors/analysis/frmCONTROL.h"

#include <QButtonGroup>
#include <limits>

#include "case/NumberText.h"
#include "editors/analysis/RequestRules.h"
#include "platform/QtText.h"
#include "platform/Twips.h"

namespace grova {
namespace {

// These are the limits of the 16-bit fields in the control data. TakeCount checks against them, so
// the casts in the leave handlers cannot change the number.
constexpr long long kInt16Min = std::numeric_limits<std::int16_t>::min();
constexpr long long kInt16Max = std::numeric_limits<std::int16_t>::max();

}  // namespace

frmCONTROL::frmCONTROL(AnalysisCase& analysisCase, StepProtocol& steps, QWidget* parent)
    : SettingWindow(
          QStringLiteral("GROVA-Zude 解析制御データの設定"), TwipsSize(8745, 3660), true, parent),
      case_(analysisCase),
      steps_(steps) {
  setObjectName(QStringLiteral("frmCONTROL"));
  BuildControls();
  // The fields must exist before they are linked to each other, so this follows BuildControls.
  SetUpEntryFields();
  PlaceAtTopLeft();

  // Both copies must be filled before ShowWorkingCopy reads them. The title is held apart because
  // it is stored in the case and not in its control data.
  work_ = case_.control;
  title_ = case_.AnalysisTitle;
  ShowWorkingCopy();
  // Selecting the option runs its click handling, so the fields' enabled state follows the case.
  optITL[work_.ITER0 == 0 ? 0 : 1]->setChecked(true);
  editAccepted_ = false;
}

void frmCONTROL::BuildControls() {
  MakeLabel(this,
            QStringLiteral("Label1(7)"),
            QStringLiteral("解析タイトル（半角80文字以内）"),
            480,
            525);
  txtTITLE = AddField(this, QStringLiteral("txtTITLE"), 450, 795, 7650, 300);
  txtTITLE->setMaxLength(80);

  auto* kinds = new QButtonGroup(this);
  optITL[0] = MakeControl<QRadioButton>(
      this, QStringLiteral("optITL(0)"), QStringLiteral("線形解析"), 330, 1485, 1050, 240);
  optITL[1] = MakeControl<QRadioButton>(
      this, QStringLiteral("optITL(1)"), QStringLiteral("等価線形解析"), 330, 1845, 1620, 240);
  for (int i = 0; i < 2; ++i) {
    kinds->addButton(optITL[i], i);
    // toggled also fires for the button that goes off; without the test, one switch would run
    // SelectAnalysisKind for both kinds.
    connect(optITL[i], &QRadioButton::toggled, this, [this, i](bool on) {
      if (on) SelectAnalysisKind(i);
    });
  }

  lblITER =
      MakeLabel(this, QStringLiteral("lblITER"), QStringLiteral("イタレーション回数"), 2460, 1845);
  txtITER0 = AddField(this, QStringLiteral("txtITER0"), 2640, 2100, 1140, 270);
  lblERR = MakeLabel(this, QStringLiteral("lblERR"), QStringLiteral("誤差判定値(%)"), 4335, 1845);
  txtERR0 = AddField(this, QStringLiteral("txtERR0"), 4440, 2100, 825, 270);
  lblALPHA[1] = MakeLabel(
      this, QStringLiteral("lblALPHA(1)"), QStringLiteral("最大ひずみから有効"), 5745, 1605);
  lblALPHA[2] = MakeLabel(
      this, QStringLiteral("lblALPHA(2)"), QStringLiteral("ひずみへの変換係数"), 5760, 1860);
  txtALPHA = AddField(this, QStringLiteral("txtALPHA"), 6150, 2115, 825, 270);

  auto* close =
      MakeButton(this, QStringLiteral("comClose"), QStringLiteral("Close"), 4575, 2700, 1230, 450);
  auto* cancel = MakeButton(
      this, QStringLiteral("comCancel"), QStringLiteral("Cancel"), 6240, 2700, 1230, 450);
  connect(close, &QPushButton::clicked, this, &frmCONTROL::Accept);
  connect(cancel, &QPushButton::clicked, this, &frmCONTROL::Cancel);

  // The hidden controls lie below the client area and are never visible.
  auto hidden = [](QWidget* w) {
    // Hiding also keeps these controls out of PlaceAtTopLeft, which measures only children that
    // are not hidden. The client area is 3660 twips high and these controls start at 4125 or
    // lower, so a visible one would stretch the window down to reach it.
    w->setVisible(false);
    return w;
  };
  hidden(MakeLabel(
      this, QStringLiteral("Label1(0)"), QStringLiteral("ひずみデータ数（≧2）"), 420, 4380));
  txtNNUM = AddField(this, QStringLiteral("txtNNUM"), 645, 4665, 1140, 270);
  hidden(MakeLabel(this, QStringLiteral("Label1(2)"), QStringLiteral("重力加速度"), 405, 5610));
  txtACCG = AddField(this, QStringLiteral("txtACCG"), 615, 5880, 1140, 270);
  hidden(
      MakeLabel(this, QStringLiteral("Label1(5)"), QStringLiteral("水の単位体積重量"), 465, 6810));
  txtWATROW = AddField(this, QStringLiteral("txtWATROW"), 675, 7125, 1140, 270);
  hidden(
      MakeLabel(this, QStringLiteral("Label1(6)"), QStringLiteral("出力ファイル名"), 2445, 6780));
  txtMXFIL = AddField(this, QStringLiteral("txtMXFIL"), 2655, 7125, 1140, 270);
  for (QWidget* w : {static_cast<QWidget*>(txtNNUM),
                     static_cast<QWidget*>(txtACCG),
                     static_cast<QWidget*>(txtWATROW),
                     static_cast<QWidget*>(txtMXFIL)}) {
    hidden(w);
  }

  auto* fraIDMP = MakeControl<QGroupBox>(
      this, QStringLiteral("fraIDMP"), QStringLiteral("複素剛性式"), 4785, 4125, 3450, 1245);
  // Entry 0 is an empty placeholder, so that a button's index equals the IDMP value it stands for,
  // 1 to 3.
  const std::array<QString, 4> idmpCaptions{QString(),
                                            QStringLiteral("G*=G(1+2ih)"),
                                            QStringLiteral("G*=G(1+2h^2+2ih*sqrt(1-h^2))"),
                                            QStringLiteral("G*=(1+2ih)/(1-4h^2)*G")};
  for (int i = 1; i <= 3; ++i) {
    optIDMP[i] = MakeControl<QRadioButton>(fraIDMP,
                                           QStringLiteral("optIDMP(%1)").arg(i),
                                           idmpCaptions[i],
                                           120,
                                           240 + (i - 1) * 300,
                                           3200,
                                           240);
    connect(optIDMP[i], &QRadioButton::toggled, this, [this, i](bool on) {
      if (on) work_.IDMP = static_cast<std::int16_t>(i);
    });
  }
  // Hiding the frame hides its buttons as well, but they still emit toggled when checked from
  // code.
  hidden(fraIDMP);
  auto* fraIMULT = MakeControl<QGroupBox>(
      this, QStringLiteral("fraIMULT"), QStringLiteral("多入力の指示"), 6420, 5535, 1770, 885);
  const std::array<QString, 3> imultCaptions{
      QString(), QStringLiteral("一方向入力"), QStringLiteral("二方向入力")};
  // As with IDMP, index 0 is unused and the button number is the stored IMULT value.
  for (int i = 1; i <= 2; ++i) {
    optIMULT[i] = MakeControl<QRadioButton>(fraIMULT,
                                            QStringLiteral("optIMULT(%1)").arg(i),
                                            imultCaptions[i],
                                            120,
                                            240 + (i - 1) * 300,
                                            1500,
                                            240);
    connect(optIMULT[i], &QRadioButton::toggled, this, [this, i](bool on) {
      if (on) work_.IMULT = static_cast<std::int16_t>(i);
    });
  }
  hidden(fraIMULT);
}

// Links the fields for keyboard movement and sets what each one stores when it is left. Enter runs
// in a ring through title, iteration count, error limit and strain factor, then back to the title.
// No visible field leads to a hidden one, though some hidden fields point back to visible ones.
// Directions not named in a Neighbours value keep their default.
void frmCONTROL::SetUpEntryFields() {
  using N = EntryFieldRule::Neighbours;
  entry_->SetEnterTarget(txtTITLE, txtITER0);
  entry_->SetNeighbours(txtTITLE, N{.down = txtITER0});
  entry_->SetKeysThatRemember(txtTITLE, {Qt::Key_Down});
  entry_->SetEnterTarget(txtITER0, txtERR0);
  entry_->SetNeighbours(txtITER0, N{.up = txtTITLE, .right = txtERR0});
  entry_->SetKeysThatRemember(txtITER0, {Qt::Key_Up, Qt::Key_Right});
  entry_->SetEnterTarget(txtERR0, txtALPHA);
  entry_->SetNeighbours(txtERR0, N{.up = txtTITLE, .left = txtITER0, .right = txtALPHA});
  entry_->SetEnterTarget(txtALPHA, txtTITLE);
  entry_->SetNeighbours(txtALPHA, N{.up = txtTITLE, .left = txtERR0});
  entry_->SetKeysThatRemember(txtALPHA, {Qt::Key_Up});
  entry_->SetEnterTarget(txtNNUM, txtITER0);
  entry_->SetNeighbours(txtNNUM, N{.down = txtACCG, .right = txtITER0});
  entry_->SetEnterTarget(txtACCG, txtERR0);
  entry_->SetNeighbours(txtACCG, N{.up = txtNNUM, .down = txtWATROW, .right = txtERR0});
  entry_->SetEnterTarget(txtWATROW, txtMXFIL);
  entry_->SetNeighbours(txtWATROW, N{.up = txtACCG, .right = txtMXFIL});
  entry_->SetEnterTarget(txtMXFIL, txtNNUM);
  entry_->SetNeighbours(txtMXFIL, N{.up = txtERR0, .left = txtWATROW});

  SetLeave(txtTITLE, [this] { title_ = ToUtf8(txtTITLE->text()); });
  // The count is cut down with floor, so 12.7 is stored as 12. The text to restore is built from
  // work_ when the field is left, so a refusal brings back the last accepted count and not the one
  // the window opened with.
  SetLeave(txtITER0, [this] {
    if (auto n = TakeCount(txtITER0,
                           false,
                           kInt16Min,
                           kInt16Max,
                           RangeRefusalText("イタレーション回数", kInt16Min, kInt16Max),
                           QString::number(work_.ITER0))) {
      work_.ITER0 = static_cast<std::int16_t>(*n);
    }
  });
  SetLeave(txtERR0, [this] {
    // No meaning is given for an empty text, so clearing the field is refused and the previous
    // value returns. The same holds for the strain factor below.
    if (auto v = TakeSingle(txtERR0, "誤差判定値", ShortestText(work_.ERR0))) {
      work_.ERR0 = *v;
    }
  });
  SetLeave(txtALPHA, [this] {
    if (auto v = TakeSingle(txtALPHA, "有効ひずみへの変換係数", ShortestText(work_.ALPHA))) {
      work_.ALPHA = *v;
    }
  });
  SetLeave(txtNNUM, [this] {
    if (auto n = TakeCount(txtNNUM,
                           false,
                           kInt16Min,
                           kInt16Max,
                           RangeRefusalText("ひずみデータ数", kInt16Min, kInt16Max),
                           QString::number(work_.NNUM))) {
      work_.NNUM = static_cast<std::int16_t>(*n);
    }
  });
  // The hidden fields refuse nothing; a number beyond a single keeps the value they held, so
  // nothing is stored that the case file cannot carry.
  SetLeave(txtACCG, [this] {
    // FieldNumber always yields a double and cannot report that the text is no number, so no
    // message arises here, unlike with TakeSingle.
    if (auto v = ToSingle(FieldNumber(txtACCG))) work_.ACCG = *v;
  });
  SetLeave(txtWATROW, [this] {
    if (auto v = ToSingle(FieldNumber(txtWATROW))) work_.WATROW = *v;
  });
  SetLeave(txtMXFIL, [this] { work_.MXFIL = ToUtf8(txtMXFIL->text()); });
}

void frmCONTROL::ShowWorkingCopy() {
  txtNNUM->setText(QString::number(work_.NNUM));
  // A value outside 1 to 3 checks no button and stays in work_ unchanged, so accepting the window
  // writes it back as it was. Checking a button runs its handler, which stores the same number
  // again.
  if (work_.IDMP >= 1 && work_.IDMP <= 3) optIDMP[work_.IDMP]->setChecked(true);
  txtITER0->setText(QString::number(work_.ITER0));
  if (work_.IMULT >= 1 && work_.IMULT <= 2) optIMULT[work_.IMULT]->setChecked(true);
  txtACCG->setText(ShortestText(work_.ACCG));
  txtERR0->setText(ShortestText(work_.ERR0));
  txtALPHA->setText(ShortestText(work_.ALPHA));
  txtWATROW->setText(ShortestText(work_.WATROW));
  txtMXFIL->setText(ToQString(work_.MXFIL));
  txtTITLE->setText(ToQString(title_));
}

// Switches between linear (0) and equivalent-linear (1) analysis. ITER0 itself records the kind:
// the constructor reads 0 as linear and any other count as equivalent-linear, so this method has
// to change the count together with the option.
void frmCONTROL::SelectAnalysisKind(int index) {
  const bool equivalentLinear = index == 1;
  if (equivalentLinear) {
    // Going back to equivalent-linear shows the case's count again, not one typed before.
    work_.ITER0 = case_.control.ITER0 != 0 ? case_.control.ITER0 : std::int16_t{20};
    txtITER0->setText(QString::number(work_.ITER0));
  } else {
    work_.ITER0 = 0;  // the text of txtITER0 stays
  }
  // Only the controls are disabled. The error limit and the strain factor stay in work_ and are
  // stored for a linear analysis too.
  for (QWidget* w : std::initializer_list<QWidget*>{
           lblITER, txtITER0, lblERR, txtERR0, lblALPHA[1], lblALPHA[2], txtALPHA}) {
    w->setEnabled(equivalentLinear);
  }
}

void frmCONTROL::Accept() {
  // Takes the text of the field still being edited, which has not been left when the button is
  // triggered without moving the focus.
  CommitFocusedField();
  // Must be read before the next assignment overwrites it; MarkStepDone receives the count the
  // case held until now.
  const std::int16_t earlierIter0 = case_.control.ITER0;
  case_.control = work_;
  case_.AnalysisTitle = title_;
  steps_.MarkStepDone(1, earlierIter0);
  CloseAccepted();
}

// Until Accept, the edits live only in work_ and title_, so closing here leaves the case as it
// was. editAccepted_ is still false, so closeEvent reports that nothing was stored.
void frmCONTROL::Cancel() {
  CloseByProgram();
}

}  // namespace grova
