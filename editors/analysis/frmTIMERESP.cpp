/*
 * Edits the time-history output request on a working copy, work_, so that the case changes only on
 * acceptance. The constructor builds the controls, loads the copy from the case and shows it; each
 * box then writes its raw text into the copy when it is left. Accept commits the box in use and
 * passes the whole copy to StoreTimeHistoryRequests, which either stores it or returns a refusal
 * that keeps the window open. Step 5 is marked done only after a successful store.
 */
#include "editors/analysis/frmTIMERESP.h"

#include <QFrame>

#include "platform/QtText.h"
#include "platform/Twips.h"

namespace grova {

frmTIMERESP::frmTIMERESP(AnalysisCase& analysisCase, StepProtocol& steps, QWidget* parent)
    : SettingWindow(QStringLiteral("GROVA-Zude 時刻歴の出力設定"),
                    ClientSizeFromOuterTwips(8580, 6450),
                    true,
                    parent),
      case_(analysisCase),
      steps_(steps) {
  setObjectName(QStringLiteral("frmTIMERESP"));
  BuildControls();
  PlaceAtTopLeft();
  // The copy is loaded after the controls exist and before ShowTimeHistoryFile, which needs both.
  work_ = LoadTimeHistoryWorking(case_.timeRequests);
  editAccepted_ = false;
  ShowTimeHistoryFile();
}

void frmTIMERESP::BuildControls() {
  auto* shape = MakeControl<QFrame>(this, QStringLiteral("Shape1"), 135, 330, 8220, 4800);
  shape->setFrameShape(QFrame::Box);
  shape->setLineWidth(2);

  MakeLabel(this,
            QStringLiteral("lblLabel(2)"),
            QStringLiteral("出力するファイル名（空白の場合は出力しない）"),
            735,
            645);
  txtOUTFIL = AddField(this, QStringLiteral("txtOUTFIL"), 1005, 915, 1545, 300);
  MakeLabel(this, QStringLiteral("lblLabel(11)"), QStringLiteral("出力する層番号"), 4035, 1500);
  MakeLabel(this, QStringLiteral("lblLabel(12)"), QStringLiteral("加速度"), 765, 2265);
  MakeLabel(this, QStringLiteral("lblLabel(4)"), QStringLiteral("成分E+F"), 1485, 1995);
  MakeLabel(this, QStringLiteral("lblLabel(3)"), QStringLiteral("成分E"), 1530, 2475);
  MakeLabel(this, QStringLiteral("lblLabel(5)"), QStringLiteral("せん断ひずみ(%)"), 765, 3105);
  MakeLabel(this, QStringLiteral("lblLabel(6)"), QStringLiteral("せん断応力"), 780, 3660);
  // Entry 0 is a filler so that the index is the row number. Rows 1 to 4 line up with the labels
  // above: acceleration E+F, acceleration E, shear strain and shear stress.
  const std::array<std::pair<int, int>, kLayerListRows + 1> places{
      {{0, 0}, {2310, 1905}, {2310, 2415}, {2295, 3000}, {2295, 3585}, {2310, 4140}}};
  for (int k = 1; k <= kLayerListRows; ++k) {
    txtTime[k] = AddField(
        this, QStringLiteral("txtTime(%1)").arg(k), places[k].first, places[k].second, 4680, 315);
  }
  // Row 5 is hidden but not dropped: it is still filled from work_.rows[4], and that text goes to
  // the store with the other rows.
  txtTime[5]->setVisible(false);
  MakeLabel(this,
            QStringLiteral("lblLabel(10)"),
            QStringLiteral("複数の層を指定する場合は層番号を「,」もしくは「-」で区切ること"),
            1830,
            4320);
  MakeLabel(this,
            QStringLiteral("lblLabel(9)"),
            QStringLiteral("例えば「1,3-5」と入力した場合は1,3,4,5層を出力する"),
            2370,
            4620);

  auto* close = MakeButton(
      this, QStringLiteral("comClose"), QStringLiteral("設定して閉じる"), 1320, 5490, 2325, 405);
  auto* cancel = MakeButton(this,
                            QStringLiteral("comCancel"),
                            QStringLiteral("設定しないで閉じる"),
                            4335,
                            5475,
                            2325,
                            405);
  connect(close, &QPushButton::clicked, this, &frmTIMERESP::Accept);
  connect(cancel, &QPushButton::clicked, this, &frmTIMERESP::Cancel);

  // The controls of further output files stay hidden: this window edits file 1.
  MakeLabel(this, QStringLiteral("lblLabel(0)"), QStringLiteral("出力するファイル数"), 270, 270)
      ->setVisible(false);
  auto* txtNWFile = MakeControl<QLineEdit>(
      this, QStringLiteral("txtNWFile"), QStringLiteral("1"), 555, 585, 1380, 270);
  txtNWFile->setVisible(false);
  MakeButton(
      this, QStringLiteral("comBefore"), QStringLiteral("前のファイル"), 1575, 1035, 1680, 285)
      ->setVisible(false);
  MakeButton(this, QStringLiteral("comNext"), QStringLiteral("次のファイル"), 3660, 1035, 1830, 285)
      ->setVisible(false);
  // Kept in a member, unlike the other hidden labels, because ShowTimeHistoryFile sets its text.
  lbliWave = MakeLabel(
      this, QStringLiteral("lbliWave"), QStringLiteral("○つ目の出力ファイル情報"), 585, 1455);
  lbliWave->setVisible(false);
  MakeLabel(
      this, QStringLiteral("lblLabel(1)"), QStringLiteral("加速度･絶対速度･相対変位"), 7320, 2400)
      ->setVisible(false);
  MakeLabel(this, QStringLiteral("lblLabel(7)"), QStringLiteral("ひずみ×剛性"), 7095, 3690)
      ->setVisible(false);
  MakeLabel(this, QStringLiteral("lblLabel(8)"), QStringLiteral("履歴減衰を考慮"), 7170, 4155)
      ->setVisible(false);

  // Enter and Esc only; Enter walks the rows and comes back to the name.
  entry_->SetArrowKeysEnabled(false);
  entry_->SetEnterTarget(txtOUTFIL, txtTime[1]);
  entry_->SetEnterTarget(txtTime[1], txtTime[2]);
  entry_->SetEnterTarget(txtTime[2], txtTime[3]);
  entry_->SetEnterTarget(txtTime[3], txtTime[4]);
  // The walk skips row 5, as a hidden box cannot take the focus.
  entry_->SetEnterTarget(txtTime[4], txtOUTFIL);
  entry_->SetEnterTarget(txtTime[5], txtOUTFIL);
  // Names and lists are taken as typed, without a check; a bad entry is reported only when the
  // window is accepted.
  SetLeave(txtOUTFIL, [this] { work_.fileName = ToUtf8(txtOUTFIL->text()); });
  for (int k = 1; k <= kLayerListRows; ++k) {
    // Boxes count from 1 and stored rows from 0: txtTime[1] belongs to rows[0], txtTime[4] to
    // rows[3].
    SetLeave(txtTime[k], [this, k] { work_.rows[k - 1] = ToUtf8(txtTime[k]->text()); });
  }
}

void frmTIMERESP::ShowTimeHistoryFile() {
  lbliWave->setText(QStringLiteral("1つ目の出力ファイル情報"));
  txtOUTFIL->setText(ToQString(work_.fileName));
  for (int k = 1; k <= kLayerListRows; ++k) txtTime[k]->setText(ToQString(work_.rows[k - 1]));
}

void frmTIMERESP::Accept() {
  // The text of a box still in focus is not in work_ yet, so it is committed before the store.
  CommitFocusedField();
  // A returned value means refusal. The early return leaves the window open with work_ untouched,
  // so the user can correct the entry, and the step is not marked. The layer count is read at this
  // moment, not when the window opened.
  if (auto refusal = StoreTimeHistoryRequests(work_, case_.profile.NLAY, case_.timeRequests)) {
    ShowRefusal(*refusal);
    return;
  }
  steps_.MarkStepDone(5);
  CloseAccepted();
}

// Nothing needs undoing, since the edits went to work_ alone.
void frmTIMERESP::Cancel() {
  CloseByProgram();
}

}  // namespace grova
