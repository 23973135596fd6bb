/*
 * Edits the layer pairs of the transfer-function request on a working copy and writes them to the
 * case only when accepted. One set of controls serves all pairs: pair_ says which one is shown,
 * and the control handlers write straight into that pair through Layer(). Moving to another pair
 * therefore only changes pair_ and refreshes the controls. Each choice is one signed number, whose
 * magnitude comes from the list and whose sign comes from the radio buttons, so either handler has
 * to preserve the other's part.
 */
#include "editors/analysis/frmAMPRESP.h"

#include <QButtonGroup>
#include <QFrame>
#include <cstdlib>

#include "platform/QtText.h"
#include "platform/Twips.h"

namespace grova {

frmAMPRESP::frmAMPRESP(AnalysisCase& analysisCase, StepProtocol& steps, QWidget* parent)
    : SettingWindow(QStringLiteral("GROVA-Zude 伝達関数の出力"),
                    ClientSizeFromOuterTwips(7860, 6555),
                    true,
                    parent),
      case_(analysisCase),
      steps_(steps) {
  setObjectName(QStringLiteral("frmAMPRESP"));
  BuildControls();
  // Runs after BuildControls because it measures the visible controls to see whether the window
  // must grow.
  PlaceAtTopLeft();
  // The default name goes into the case itself, whether the window is accepted or not.
  work_ = LoadTransferWorking(case_.transferRequests, case_.profile.NLAY);
  for (LayerChoice& choice : choices_) {
    // Filling selects the first entry by itself; the pair shown below chooses the selection.
    const QSignalBlocker quiet(choice.list);
    // Layers are added in order from 1, so entry i stands for layer i + 1; the change handler and
    // ShowTransferPair rely on this.
    for (int layer = 1; layer <= case_.profile.NLAY; ++layer) {
      choice.list->addItem(QString::number(layer));
    }
    // No selection means layer 0, which shows the placeholder text until a layer is chosen.
    choice.list->setCurrentIndex(-1);
  }
  editAccepted_ = false;
  ShowTransferFile();
}

// Builds one frame with its list and two radio buttons, without connecting them. The suffix keeps
// the object names of the two choices apart, as in optLAYER0(1) and optLAYER1(1). Positions inside
// the frame are relative to it, so only `top` places the whole choice in the window.
frmAMPRESP::LayerChoice frmAMPRESP::BuildChoice(const QString& suffix,
                                                const QString& caption,
                                                int top,
                                                int optionLeft,
                                                int optionTop0,
                                                int optionTop1) {
  LayerChoice choice;
  choice.frame = MakeControl<QGroupBox>(
      this, QStringLiteral("fraLAYER") + suffix, caption, 1530, top, 4455, 1140);
  choice.list = MakeControl<QComboBox>(
      choice.frame, QStringLiteral("cmbLAYER") + suffix, 465, 435, 1560, 300);
  choice.list->setPlaceholderText(QStringLiteral("層番号"));
  choice.options[0] = MakeControl<QRadioButton>(choice.frame,
                                                QStringLiteral("optLAYER%1(0)").arg(suffix),
                                                QStringLiteral("複合波（E+F）"),
                                                optionLeft,
                                                optionTop0,
                                                1635,
                                                270);
  choice.options[1] = MakeControl<QRadioButton>(choice.frame,
                                                QStringLiteral("optLAYER%1(1)").arg(suffix),
                                                QStringLiteral("入射波（E）"),
                                                optionLeft,
                                                optionTop1,
                                                1635,
                                                270);
  auto* group = new QButtonGroup(choice.frame);
  group->addButton(choice.options[0], 0);
  group->addButton(choice.options[1], 1);
  return choice;
}

void frmAMPRESP::BuildControls() {
  auto* shape = MakeControl<QFrame>(this, QStringLiteral("Shape1"), 525, 585, 6525, 4560);
  shape->setFrameShape(QFrame::Box);
  shape->setLineWidth(2);

  MakeLabel(this, QStringLiteral("lblLabel(2)"), QStringLiteral("出力するファイル名"), 885, 930);
  txtOUTFIL = AddField(this, QStringLiteral("txtOUTFIL"), 1200, 1200, 1545, 300);
  MakeLabel(this,
            QStringLiteral("lblLabel(11)"),
            QStringLiteral("ファイルに出力する増幅スペクトルの数"),
            3405,
            945);
  txtNAMP = AddField(this, QStringLiteral("txtNAMP"), 3810, 1245, 1380, 270);
  auto* before = MakeButton(
      this, QStringLiteral("comBeforeS"), QStringLiteral("前のスペクトル"), 1965, 1800, 1725, 345);
  auto* next = MakeButton(
      this, QStringLiteral("comNextS"), QStringLiteral("次のスペクトル"), 3930, 1800, 1725, 345);
  connect(before, &QPushButton::clicked, this, &frmAMPRESP::PreviousPair);
  connect(next, &QPushButton::clicked, this, &frmAMPRESP::NextPair);

  choices_[0] = BuildChoice(QStringLiteral("0"), QStringLiteral("対象層"), 2295, 2340, 330, 690);
  choices_[1] = BuildChoice(QStringLiteral("1"), QStringLiteral("基準層"), 3585, 2355, 270, 615);
  // The handlers capture the index `which` and call Layer() when they run, so they write to the
  // pair shown at that moment and not to the one shown when they were connected.
  for (int which = 0; which < 2; ++which) {
    LayerChoice& choice = choices_[which];
    connect(choice.list, &QComboBox::currentIndexChanged, this, [this, which](int index) {
      const int layer = index + 1;  // 0 when nothing is selected
      // The sign comes from the radio buttons: entry 2 is layer 3, stored as -3 when the incident
      // wave is checked and as 3 otherwise.
      Layer(which) =
          static_cast<std::int16_t>(choices_[which].options[1]->isChecked() ? -layer : layer);
    });
    for (int i = 0; i < 2; ++i) {
      connect(choice.options[i], &QRadioButton::toggled, this, [this, which, i](bool on) {
        // Switching options fires toggled for both buttons; only the one that goes on may write.
        if (!on) return;
        const auto magnitude = static_cast<std::int16_t>(std::abs(Layer(which)));
        // Keeps the layer and sets the sign, so -4 becomes 4 when option 0 is checked. With no
        // layer chosen the value stays 0, and the list handler applies the checked option once a
        // layer is picked.
        Layer(which) = static_cast<std::int16_t>(i == 1 ? -magnitude : magnitude);
      });
    }
  }

  auto* close =
      MakeButton(this, QStringLiteral("comClose"), QStringLiteral("Close"), 1110, 5670, 2325, 405);
  auto* cancel = MakeButton(
      this, QStringLiteral("comCancel"), QStringLiteral("Cancel"), 3915, 5670, 2325, 405);
  connect(close, &QPushButton::clicked, this, &frmAMPRESP::Accept);
  connect(cancel, &QPushButton::clicked, this, &frmAMPRESP::Cancel);

  // The controls of further output files stay hidden: this window edits file 1.
  MakeLabel(this, QStringLiteral("lblLabel(0)"), QStringLiteral("出力するファイル数"), 435, 210)
      ->setVisible(false);
  auto* txtNAFile = MakeControl<QLineEdit>(
      this, QStringLiteral("txtNAFile"), QStringLiteral("1"), 780, 570, 1380, 270);
  txtNAFile->setVisible(false);
  MakeButton(
      this, QStringLiteral("comBefore"), QStringLiteral("前のファイル"), 1785, 1170, 1680, 285)
      ->setVisible(false);
  MakeButton(this, QStringLiteral("comNext"), QStringLiteral("次のファイル"), 3900, 1170, 1830, 285)
      ->setVisible(false);
  lbliAMP = MakeLabel(
      this, QStringLiteral("lbliAMP"), QStringLiteral("○つ目の出力ファイル情報"), 810, 1590);
  lbliAMP->setVisible(false);

  entry_->SetArrowKeysEnabled(false);
  entry_->SetEnterTarget(txtOUTFIL, txtNAMP);
  entry_->SetEnterTarget(txtNAMP, txtOUTFIL);
  SetLeave(txtOUTFIL, [this] { work_.fileName = ToUtf8(txtOUTFIL->text()); });
  // The count is rounded with halves to even, so 2.5 is taken as 2. A refused entry leaves
  // work_.pairCount as it was, and that number is shown again.
  SetLeave(txtNAMP, [this] {
    if (auto n = TakeCount(txtNAMP,
                           true,
                           0,
                           kMaxRequestEntries,
                           RangeRefusalText("増幅スペクトルの数", 0, kMaxRequestEntries),
                           QString::number(work_.pairCount))) {
      work_.pairCount = static_cast<std::int16_t>(*n);
    }
  });
}

// Returns a reference into work_, so assigning to the result changes the working copy. pair_ is
// used as the index without subtracting 1; it starts at 1, and NextPair and PreviousPair keep it
// from 1 to kMaxRequestEntries.
std::int16_t& frmAMPRESP::Layer(int which) {
  return which == 0 ? work_.target[pair_] : work_.base[pair_];
}

void frmAMPRESP::ShowTransferFile() {
  lbliAMP->setText(QStringLiteral("1つ目の出力ファイル情報"));
  txtOUTFIL->setText(ToQString(work_.fileName));
  // An empty request is shown as one pair, because pair 1 is always on display; the case itself is
  // not changed here.
  if (work_.pairCount == 0) work_.pairCount = 1;
  txtNAMP->setText(QString::number(work_.pairCount));
  pair_ = 1;
  ShowTransferPair();
}

void frmAMPRESP::ShowTransferPair() {
  choices_[0].frame->setTitle(QStringLiteral("対象層 #%1").arg(pair_));
  choices_[1].frame->setTitle(QStringLiteral("基準層 #%1").arg(pair_));
  for (int which = 0; which < 2; ++which) {
    // The value is read before the controls change, since setting them runs the handlers, which
    // write to the same pair.
    const std::int16_t value = Layer(which);
    // Setting the option before the list gives the list handler the right sign. For -3, option 1
    // is checked first, then entry 2 is selected, and the handler writes -3 again.
    choices_[which].options[value < 0 ? 1 : 0]->setChecked(true);
    choices_[which].list->setCurrentIndex(value == 0 ? -1 : std::abs(value) - 1);
  }
}

void frmAMPRESP::NextPair() {
  // A count just typed must be taken before the test below: with 3 typed over 1, the move from
  // pair 1 to pair 2 is allowed only after the commit.
  CommitFocusedField();
  if (pair_ < work_.pairCount && pair_ < kMaxRequestEntries) {
    ++pair_;
    ShowTransferPair();
  }
}

void frmAMPRESP::PreviousPair() {
  CommitFocusedField();
  if (pair_ > 1) {
    --pair_;
    ShowTransferPair();
  }
}

void frmAMPRESP::Accept() {
  CommitFocusedField();
  // A refusal keeps the window open with the step unmarked, so the entry can be corrected and
  // accepted again.
  if (auto refusal = StoreTransferRequests(work_, case_.profile.NLAY, case_.transferRequests)) {
    ShowRefusal(*refusal);
    return;
  }
  steps_.MarkStepDone(5);
  CloseAccepted();
}

void frmAMPRESP::Cancel() {
  CloseByProgram();
}

}  // namespace grova
