/*
 * Builds small substitute setting windows from a table of designs, one per window kind, so the
 * step protocol can be run without the real forms. CreateStandin picks the design, the constructor
 * lays out the controls it asks for, and the two buttons lead to Accept or Cancel. Accept reports
 * the design's step through the shared context and Cancel reports nothing; both then close the
 * window. Only step 1 changes the case, and only its ITER0.
 */
#include "tests/app/StandinWindow.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "platform/DialogService.h"
#include "platform/Fonts.h"
#include "platform/Twips.h"

namespace grova {

// The base class is initialised first, so the caption is read before the design is moved into
// spec_. From then on the body must use spec_, as design has been emptied.
StandinWindow::StandinWindow(WindowContext context, StandinSpec design)
    : FormWindow(design.caption), context_(context), spec_(std::move(design)) {
  setObjectName(spec_.objectName);
  setFont(DesignFont(GothicName(), 9));
  SetOuterSizeTwips(4800, 2700);
  auto* note = new QLabel(QStringLiteral("（この画面は準備中です）"), this);
  note->setObjectName(QStringLiteral("lblStandin"));
  PlaceTwips(note, 240, 180, 4200, 300);
  // Without this option both radio pointers stay null. Accept reads optLinear_ for step 1, so a
  // design with step 1 must also set chooseLinear.
  if (spec_.chooseLinear) {
    optLinear_ = new QRadioButton(QStringLiteral("線形解析"), this);
    optLinear_->setObjectName(QStringLiteral("optLinear"));
    PlaceTwips(optLinear_, 480, 600, 1800, 300);
    optEquivalent_ = new QRadioButton(QStringLiteral("等価線形解析"), this);
    optEquivalent_->setObjectName(QStringLiteral("optEquivalent"));
    PlaceTwips(optEquivalent_, 2400, 600, 1800, 300);
    // Read once, at construction: a later change of ITER0 in the case does not move the selection.
    const bool linear = context_.state.analysisCase().control.ITER0 == 0;
    (linear ? optLinear_ : optEquivalent_)->setChecked(true);
  }
  auto* accept = new QPushButton(spec_.acceptCaption, this);
  accept->setObjectName(QStringLiteral("comAccept"));
  PlaceTwips(accept, 480, 1500, 1800, 450);
  connect(accept, &QPushButton::clicked, this, &StandinWindow::Accept);
  if (!spec_.cancelCaption.isEmpty()) {
    auto* cancel = new QPushButton(spec_.cancelCaption, this);
    cancel->setObjectName(QStringLiteral("comCancel"));
    PlaceTwips(cancel, 2520, 1500, 1800, 450);
    connect(cancel, &QPushButton::clicked, this, &StandinWindow::Cancel);
  }
  if (spec_.centred) {
    CenterForm(this);
  } else {
    MoveToTopLeft(this);
  }
}

void StandinWindow::Accept() {
  if (spec_.step == 1) {
    ControlData& control = context_.state.analysisCase().control;
    // Taken before the store below, because MarkStepDone needs the old value and the case will
    // already hold the new one.
    const std::int16_t earlier = control.ITER0;
    if (optLinear_->isChecked()) {
      control.ITER0 = 0;
    } else if (control.ITER0 == 0) {
      // A count that is already nonzero is kept: 12 stays 12, while 0 becomes 20. Choosing linear
      // turns 12 into 0, with 12 passed on as the earlier value.
      control.ITER0 = 20;
    }
    context_.steps.MarkStepDone(1, earlier);
  } else if (spec_.step >= 2) {
    context_.steps.MarkStepDone(spec_.step);
  }
  CloseByProgram();
}

void StandinWindow::Cancel() {
  // Step 0 has nothing to discard, so it would close without the message.
  if (spec_.step >= 1) ShowMessage(this, QStringLiteral("設定値を更新しないで閉じます"));
  CloseByProgram();
}

QWidget* CreateStandin(AppWindow kind, WindowContext& context) {
  const QString close = QStringLiteral("Close");
  const QString cancel = QStringLiteral("Cancel");
  const QString store = QStringLiteral("設定して閉じる");
  const QString discard = QStringLiteral("設定しないで閉じる");
  StandinSpec design;
  switch (kind) {
    case AppWindow::Control:
      // The values are positional and follow the field order of StandinSpec; the last two are
      // centred and chooseLinear.
      design = {QStringLiteral("frmCONTROL"),
                QStringLiteral("解析内容の設定"),
                1,
                close,
                cancel,
                false,
                true};
      break;
    case AppWindow::Material:
      design = {QStringLiteral("frmMATERIAL"),
                QStringLiteral("ひずみ依存特性の設定"),
                2,
                close,
                cancel,
                false,
                false};
      break;
    case AppWindow::Layer:
      design = {QStringLiteral("frmLAYER"),
                QStringLiteral("解析地盤の設定"),
                3,
                QStringLiteral("この値で設定する"),
                discard,
                true,
                false};
      break;
    case AppWindow::Earthquake:
      design = {QStringLiteral("frmEARTHQUAKE"),
                QStringLiteral("入力波の設定"),
                4,
                store,
                discard,
                false,
                false};
      break;
    // This kind, AmpResp and SpecOut share step 5, so accepting any one of them marks that step.
    case AppWindow::TimeResp:
      design = {QStringLiteral("frmTIMERESP"),
                QStringLiteral("時刻歴波形"),
                5,
                store,
                discard,
                false,
                false};
      break;
    case AppWindow::AmpResp:
      design = {
          QStringLiteral("frmAMPRESP"), QStringLiteral("伝達関数"), 5, close, cancel, false, false};
      break;
    case AppWindow::SpecOut:
      design = {QStringLiteral("frmSPECOUT"),
                QStringLiteral("応答スペクトル"),
                5,
                store,
                discard,
                false,
                false};
      break;
    // Step 0 makes Accept close without marking a step, and the empty cancel caption leaves out
    // the second button.
    case AppWindow::AllPrint:
      design = {QStringLiteral("frmAllPrint"),
                QStringLiteral("結果表示"),
                0,
                close,
                QString(),
                true,
                false};
      break;
    default:
      return nullptr;
  }
  return new StandinWindow(context, std::move(design));
}

}  // namespace grova
