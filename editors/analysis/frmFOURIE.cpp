/*
 * Edits a set of Fourier spectrum output files, each with a name and rows of layer lists, through
 * one group of fields that shows a single file at a time. LoadFourierWorking turns the case's
 * requests into work_, and current_ selects the file on display. Leave handlers write into the
 * entry of current_, so StepFile and Accept commit the focused field before anything else.
 * StoreFourierRequests then either stores the whole set in the case or names the file and field it
 * refuses.
 */
#include "editors/analysis/frmFOURIE.h"

#include <QFrame>
#include <algorithm>
#include <limits>

#include "platform/QtText.h"
#include "platform/Twips.h"

namespace grova {
namespace {

// The smoothing band is kept in 16 bits, so this limit makes the cast in its leave handler
// lossless.
constexpr long long kLargestBand = std::numeric_limits<std::int16_t>::max();

}  // namespace

frmFOURIE::frmFOURIE(AnalysisCase& analysisCase, QWidget* parent)
    : SettingWindow(QStringLiteral("フーリエスペクトルの出力設定"),
                    ClientSizeFromOuterTwips(9720, 8235),
                    true,
                    parent),
      case_(analysisCase) {
  setObjectName(QStringLiteral("frmFOURIE"));
  BuildControls();
  SetUpEntryFields();
  PlaceAtTopLeft();
  work_ = LoadFourierWorking(case_.fourierRequests);
  txtNBAND->setText(QString::number(work_.band));
  txtNFFile->setText(QString::number(work_.fileCount));
  // Files are numbered from 1. The number must be set before ShowFourierFile, which uses it as an
  // index.
  current_ = 1;
  editAccepted_ = false;
  ShowFourierFile();
}

void frmFOURIE::BuildControls() {
  MakeLabel(this, QStringLiteral("lblLabel(0)"), QStringLiteral("出力するファイル数"), 270, 270);
  txtNFFile = AddField(this, QStringLiteral("txtNFFile"), 555, 585, 1380, 270);
  MakeLabel(this, QStringLiteral("lblLabel(11)"), QStringLiteral("平滑化のバンド幅"), 3075, 300);
  txtNBAND = AddField(this, QStringLiteral("txtNBAND"), 3165, 585, 1380, 270);
  auto* before = MakeButton(
      this, QStringLiteral("comBefore"), QStringLiteral("前のファイル"), 1560, 1035, 1680, 285);
  auto* next = MakeButton(
      this, QStringLiteral("comNext"), QStringLiteral("次のファイル"), 3660, 1035, 1830, 285);
  connect(before, &QPushButton::clicked, this, [this] { StepFile(-1); });
  connect(next, &QPushButton::clicked, this, [this] { StepFile(1); });
  lbliWave = MakeLabel(
      this, QStringLiteral("lbliWave"), QStringLiteral("○つ目の出力ファイル情報"), 585, 1455);

  auto* shape = MakeControl<QFrame>(this, QStringLiteral("Shape1"), 225, 1830, 9120, 4800);
  shape->setFrameShape(QFrame::Box);
  shape->setLineWidth(2);

  MakeLabel(this, QStringLiteral("lblLabel(2)"), QStringLiteral("出力するファイル名"), 690, 2055);
  txtOUTFIL = AddField(this, QStringLiteral("txtOUTFIL"), 1005, 2325, 1545, 300);
  MakeLabel(this, QStringLiteral("lblLabel(12)"), QStringLiteral("出力する層番号"), 5520, 2640);
  MakeLabel(
      this, QStringLiteral("lblLabel(1)"), QStringLiteral("加速度･絶対速度･相対変位"), 630, 3375);
  MakeLabel(this, QStringLiteral("lblLabel(4)"), QStringLiteral("成分E+F"), 3015, 3135);
  MakeLabel(this, QStringLiteral("lblLabel(3)"), QStringLiteral("成分E"), 3060, 3615);
  MakeLabel(this, QStringLiteral("lblLabel(5)"), QStringLiteral("せん断ひずみ(%)"), 675, 4260);
  MakeLabel(this, QStringLiteral("lblLabel(7)"), QStringLiteral("ひずみ×剛性"), 2670, 4800);
  MakeLabel(this, QStringLiteral("lblLabel(6)"), QStringLiteral("せん断応力"), 690, 5055);
  MakeLabel(this, QStringLiteral("lblLabel(8)"), QStringLiteral("履歴減衰を考慮"), 2520, 5370);
  // Row numbers start at 1, so the first entry is only a filler. The spacing is uneven to line the
  // rows up with their labels.
  const std::array<int, kLayerListRows + 1> rowTops{0, 3045, 3555, 4140, 4725, 5280};
  for (int k = 1; k <= kLayerListRows; ++k) {
    txtTime[k] = AddField(this, QStringLiteral("txtTime(%1)").arg(k), 3840, rowTops[k], 4680, 315);
  }
  MakeLabel(this,
            QStringLiteral("lblLabel(10)"),
            QStringLiteral("複数の層を指定する場合は層番号を「,」もしくは「-」で区切ること"),
            3435,
            5760);
  MakeLabel(this,
            QStringLiteral("lblLabel(9)"),
            QStringLiteral("例えば「1,3-5」と入力した場合は1,3,4,5層を出力する"),
            3930,
            6045);

  auto* close =
      MakeButton(this, QStringLiteral("comClose"), QStringLiteral("Close"), 1860, 7215, 2325, 405);
  auto* cancel = MakeButton(
      this, QStringLiteral("comCancel"), QStringLiteral("Cancel"), 4905, 7215, 2325, 405);
  connect(close, &QPushButton::clicked, this, &frmFOURIE::Accept);
  connect(cancel, &QPushButton::clicked, this, &frmFOURIE::Cancel);
}

void frmFOURIE::SetUpEntryFields() {
  // Enter and Esc only; Enter walks count, band, name and rows, then back to the count.
  entry_->SetArrowKeysEnabled(false);
  entry_->SetEnterTarget(txtNFFile, txtNBAND);
  entry_->SetEnterTarget(txtNBAND, txtOUTFIL);
  entry_->SetEnterTarget(txtOUTFIL, txtTime[1]);
  for (int k = 1; k < kLayerListRows; ++k) entry_->SetEnterTarget(txtTime[k], txtTime[k + 1]);
  // The last row is linked outside the loop, which would otherwise reach one element past the
  // array.
  entry_->SetEnterTarget(txtTime[kLayerListRows], txtNFFile);

  SetLeave(txtNFFile, [this] {
    if (auto n = TakeCount(txtNFFile,
                           false,
                           0,
                           kMaxRequestFiles,
                           RangeRefusalText("出力するファイル数", 0, kMaxRequestFiles),
                           QString::number(work_.fileCount))) {
      // Only the number changes. Names and rows of files above a lowered count stay in work_ and
      // are there again if the count is raised.
      work_.fileCount = static_cast<std::int16_t>(*n);
    }
  });
  SetLeave(txtNBAND, [this] {
    if (auto n = TakeCount(txtNBAND,
                           true,
                           0,
                           kLargestBand,
                           RangeRefusalText("平滑化のバンド幅", 0, kLargestBand),
                           QString::number(work_.band))) {
      work_.band = static_cast<std::int16_t>(*n);
    }
  });
  // current_ is read when the field is left, not when the handler is attached, so one handler
  // serves every file.
  SetLeave(txtOUTFIL, [this] { work_.fileName[current_] = ToUtf8(txtOUTFIL->text()); });
  for (int k = 1; k <= kLayerListRows; ++k) {
    // Controls count from 1 and stored rows from 0: text from txtTime(1) goes to row 0 of the
    // current file.
    SetLeave(txtTime[k], [this, k] { work_.rows[current_][k - 1] = ToUtf8(txtTime[k]->text()); });
  }
}

void frmFOURIE::ShowFourierFile() {
  lbliWave->setText(QString::number(current_) + QStringLiteral("つ目の出力ファイル情報"));
  // The label was sized for its first text, so it is fitted again to the new one.
  lbliWave->adjustSize();
  txtOUTFIL->setText(ToQString(work_.fileName[current_]));
  for (int k = 1; k <= kLayerListRows; ++k) {
    txtTime[k]->setText(ToQString(work_.rows[current_][k - 1]));
  }
}

void frmFOURIE::StepFile(int step) {
  // Committing must come before current_ changes, or text typed for file 2 would end up in file 3.
  CommitFocusedField();
  const int target = current_ + step;
  // Steps beyond either end are ignored: at file 3 of 3, the next button changes nothing. With a
  // count of 0 no step is possible and the file on display stays.
  if (target < 1 || target > work_.fileCount) return;
  current_ = target;
  ShowFourierFile();
}

void frmFOURIE::Accept() {
  CommitFocusedField();
  int refusedFile = 1;
  if (auto refusal = StoreFourierRequests(work_, case_, refusedFile)) {
    // The refused file is brought into view before the message, so that the field named in the
    // refusal shows the text that caused it. The window stays open for correction.
    current_ = refusedFile;
    ShowFourierFile();
    ShowRefusal(*refusal);
    return;
  }
  CloseAccepted();
}

// Nothing has to be undone, because the fields write only to work_ and the case is handed over for
// storing in Accept alone.
void frmFOURIE::Cancel() {
  CloseByProgram();
}

}  // namespace grova
