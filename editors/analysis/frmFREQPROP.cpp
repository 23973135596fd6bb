/*
 * Lets the user enter one layer list per output file and, on Close, writes all the lists to a file
 * on disk. Edits go into the working copy work_ as each field loses the focus, and current_ says
 * which file's row the fields show. Stepping and closing therefore commit the focused field first.
 * The shared state is replaced only after the list file has been written.
 */
#include "editors/analysis/frmFREQPROP.h"

#include <QFrame>

#include "case/TextFile.h"
#include "platform/ProgramFolder.h"
#include "platform/QtText.h"
#include "platform/Twips.h"

namespace grova {

// An empty result means no writable folder was found, and Accept tests for it. The name is
// appended without a separator, so the folder text has to end in one.
QString FreqPropListPath() {
  const QString folder = WritableDataFolder();
  return folder.isEmpty() ? QString() : folder + ToQString(kFreqPropListFileName);
}

frmFREQPROP::frmFREQPROP(ProgramState& state, QWidget* parent)
    : SettingWindow(
          QStringLiteral(
              "加速度，速度，変位，せん断ひずみ，せん断定数，減衰定数の周波数表示する層の指定"),
          ClientSizeFromOuterTwips(8595, 6240),
          false,
          parent),
      state_(state) {
  setObjectName(QStringLiteral("frmFREQPROP"));
  BuildControls();
  PlaceAtTopLeft();
  work_ = LoadFreqPropWorking(state_.freqProp);
  txtNPFile->setText(QString::number(work_.fileCount));
  current_ = 1;
  ShowFreqPropFile();
}

void frmFREQPROP::BuildControls() {
  MakeLabel(this, QStringLiteral("lblLabel(0)"), QStringLiteral("出力するファイル数"), 645, 435);
  txtNPFile = AddField(this, QStringLiteral("txtNPFile"), 930, 750, 1380, 270);
  auto* before = MakeButton(
      this, QStringLiteral("comBefore"), QStringLiteral("前のファイル"), 1935, 1200, 1680, 285);
  auto* next = MakeButton(
      this, QStringLiteral("comNext"), QStringLiteral("次のファイル"), 4035, 1200, 1830, 285);
  connect(before, &QPushButton::clicked, this, [this] { StepFile(-1); });
  connect(next, &QPushButton::clicked, this, [this] { StepFile(1); });
  lbliProp = MakeLabel(
      this, QStringLiteral("lbliProp"), QStringLiteral("○つ目の出力ファイル情報"), 960, 1620);

  auto* shape = MakeControl<QFrame>(this, QStringLiteral("Shape1"), 600, 1995, 7245, 2850);
  shape->setFrameShape(QFrame::Box);
  shape->setLineWidth(2);

  MakeLabel(this, QStringLiteral("lblLabel(2)"), QStringLiteral("出力するファイル名"), 1065, 2220);
  // The list file carries no names, so the name is shown only.
  txtOUTFIL = AddField(this, QStringLiteral("txtOUTFIL"), 1380, 2490, 1545, 300);
  txtOUTFIL->setReadOnly(true);
  MakeLabel(this, QStringLiteral("lblLabel(1)"), QStringLiteral("出力する層番号"), 1110, 3300);
  txtPROP = AddField(this, QStringLiteral("txtPROP"), 1365, 3585, 5745, 315);
  MakeLabel(this,
            QStringLiteral("lblLabel(10)"),
            QStringLiteral("複数の層を指定する場合は層番号を「,」もしくは「-」で区切ること"),
            1560,
            4065);
  MakeLabel(this,
            QStringLiteral("lblLabel(9)"),
            QStringLiteral("例えば「1,3-5」と入力した場合は1,3,4,5層を出力する"),
            1560,
            4350);

  auto* close =
      MakeButton(this, QStringLiteral("comClose"), QStringLiteral("Close"), 1350, 5205, 2325, 405);
  auto* cancel = MakeButton(
      this, QStringLiteral("comCancel"), QStringLiteral("Cancel"), 4440, 5190, 2325, 405);
  connect(close, &QPushButton::clicked, this, &frmFREQPROP::Accept);
  connect(cancel, &QPushButton::clicked, this, &frmFREQPROP::Cancel);

  // No key handling: the fields take their values when they lose the focus.
  entry_->SetKeyHandlingEnabled(false);
  SetLeave(txtNPFile, [this] {
    // A count is stored only when TakeCount returns one. With a count of 0 the window still shows
    // file 1 and StepFile can go nowhere: target 2 is above 0 and target 0 is below 1.
    if (auto n = TakeCount(txtNPFile,
                           false,
                           0,
                           kMaxRequestFiles,
                           RangeRefusalText("出力するファイル数", 0, kMaxRequestFiles),
                           QString::number(work_.fileCount))) {
      work_.fileCount = static_cast<std::int16_t>(*n);
    }
  });
  // current_ is read when the field is left, so the row must be committed before current_ moves
  // on.
  SetLeave(txtPROP, [this] { work_.row[current_] = ToUtf8(txtPROP->text()); });
}

void frmFREQPROP::ShowFreqPropFile() {
  lbliProp->setText(QString::number(current_) + QStringLiteral("つ目の出力ファイル情報"));
  lbliProp->adjustSize();
  txtOUTFIL->setText(ToQString(work_.fileName[current_]));
  txtPROP->setText(ToQString(work_.row[current_]));
}

void frmFREQPROP::StepFile(int step) {
  // Commits first: the row goes to the file still shown, and a count just typed already limits
  // this step. With 3 files and current_ at 3, Next gives target 4 and nothing changes.
  CommitFocusedField();
  const int target = current_ + step;
  if (target < 1 || target > work_.fileCount) return;
  current_ = target;
  ShowFreqPropFile();
}

void frmFREQPROP::Accept() {
  CommitFocusedField();
  // Works on a copy, so a refused list or a failed write leaves state_.freqProp as it was.
  FreqPropRequests stored = state_.freqProp;
  int refusedFile = 1;
  if (auto refusal =
          StoreFreqPropRequests(work_, state_.analysisCase().profile.NLAY, stored, refusedFile)) {
    // Turns to the file whose list was refused, so that the message and the fields agree.
    current_ = refusedFile;
    ShowFreqPropFile();
    ShowRefusal(*refusal);
    return;
  }
  std::string error;
  const QString path = FreqPropListPath();
  if (path.isEmpty()) {
    error =
        "「" + std::string(kFreqPropListFileName) + "」を書き込むフォルダを作成できませんでした";
  } else if (!WriteFileAtomically(ToUtf8(path), FreqPropListBytes(stored), error)) {
    // the message names the file and the reason
  } else {
    // Only now do the lists in memory change, so they match the file just written.
    state_.freqProp = stored;
    CloseAccepted();
    return;
  }
  Say(error);
}

void frmFREQPROP::Cancel() {
  CloseByProgram();
}

}  // namespace grova
