/*
 * Edits the request for one output file of response spectra: how many spectra and damping ratios,
 * and for each spectrum a layer, a wave component, a type and its ratios. The controls in the
 * inner frame show the entry of work_ at spectrum_, and their handlers write back to that same
 * entry. A focused field is therefore committed before spectrum_ moves. Layer and component share
 * one number, negative for the incident wave. Accept checks and stores the working copy, then
 * marks the step done.
 */
#include "editors/analysis/frmSPECOUT.h"

#include <QButtonGroup>
#include <QKeyEvent>
#include <cstdlib>

#include "case/AnalysisCase.h"
#include "case/NumberText.h"
#include "platform/QtText.h"
#include "platform/Twips.h"

namespace grova {

frmSPECOUT::frmSPECOUT(AnalysisCase& analysisCase, StepProtocol& steps, QWidget* parent)
    : SettingWindow(QStringLiteral("GROVA-Zude 応答スペクトル出力データの設定"),
                    ClientSizeFromOuterTwips(8505, 6120),
                    true,
                    parent),
      case_(analysisCase),
      steps_(steps) {
  setObjectName(QStringLiteral("frmSPECOUT"));
  BuildControls();
  PlaceAtTopLeft();
  // NDMP 1 and the default name go into the case itself, whether accepted or not.
  work_ = LoadSpectrumWorking(case_.spectrumRequests, case_.profile.NLAY);
  txtNDMP->setText(QString::number(work_.dampingCount));
  {
    // The list is already connected to LayerListClicked, which writes a layer into work_. Without
    // the blocker, changes of the current entry while the list is filled or cleared would
    // overwrite the layer just loaded.
    const QSignalBlocker quiet(cmbLAYER);
    for (int layer = 1; layer <= case_.profile.NLAY; ++layer) {
      cmbLAYER->addItem(QString::number(layer));
    }
    cmbLAYER->setCurrentIndex(-1);
  }
  editAccepted_ = false;
  ShowSpectrumFile();
}

void frmSPECOUT::BuildControls() {
  fraFile = MakeControl<QGroupBox>(
      this, QStringLiteral("fraFile"), QStringLiteral("ファイル No."), 405, 315, 7590, 4725);
  MakeLabel(fraFile, QStringLiteral("lblLabel(2)"), QStringLiteral("出力するファイル名"), 375, 495);
  txtOUTFIL = AddField(fraFile, QStringLiteral("txtOUTFIL"), 555, 780, 1260, 300);
  MakeLabel(fraFile,
            QStringLiteral("lblLabel(3)"),
            QStringLiteral("出力する応答スペクトルの層数"),
            2310,
            495);
  txtRESP = AddField(fraFile, QStringLiteral("txtRESP"), 2595, 795, 1260, 300);
  MakeLabel(fraFile,
            QStringLiteral("lblLabel(1)"),
            QStringLiteral("減衰定数の数（%1まで）").arg(kMaxSpectrumDampings),
            5205,
            480);
  txtNDMP = AddField(fraFile, QStringLiteral("txtNDMP"), 5250, 810, 1140, 300);
  auto* before = MakeButton(fraFile,
                            QStringLiteral("comBeforeR"),
                            QStringLiteral("前のスペクトル"),
                            405,
                            1305,
                            1530,
                            315);
  auto* next = MakeButton(
      fraFile, QStringLiteral("comNextR"), QStringLiteral("次のスペクトル"), 2130, 1290, 1530, 315);
  connect(before, &QPushButton::clicked, this, &frmSPECOUT::PreviousSpectrum);
  connect(next, &QPushButton::clicked, this, &frmSPECOUT::NextSpectrum);

  fraResp = MakeControl<QGroupBox>(
      fraFile, QStringLiteral("fraResp"), QStringLiteral("スペクトル No."), 180, 1725, 7215, 2775);
  MakeLabel(fraResp, QStringLiteral("lblLabel(4)"), QStringLiteral("層番号"), 510, 450);
  cmbLAYER = MakeControl<QComboBox>(fraResp, QStringLiteral("cmbLAYER"), 510, 720, 1620, 300);
  cmbLAYER->setPlaceholderText(QStringLiteral("選択して下さい"));
  cmbLAYER->installEventFilter(this);
  connect(cmbLAYER, &QComboBox::currentIndexChanged, this, &frmSPECOUT::LayerListClicked);

  auto* fraComp = MakeControl<QGroupBox>(
      fraResp, QStringLiteral("fraComp"), QStringLiteral("成分"), 2460, 390, 1995, 870);
  optComp[0] = MakeControl<QRadioButton>(
      fraComp, QStringLiteral("optComp(0)"), QStringLiteral("複合波（E+F）"), 330, 255, 1530, 225);
  optComp[1] = MakeControl<QRadioButton>(
      fraComp, QStringLiteral("optComp(1)"), QStringLiteral("入射波（E）"), 330, 525, 1530, 225);
  auto* compGroup = new QButtonGroup(fraComp);
  for (int i = 0; i < 2; ++i) {
    compGroup->addButton(optComp[i], i);
    connect(optComp[i], &QRadioButton::toggled, this, [this, i](bool on) {
      if (!on) return;
      // The component is the sign of the layer number: choosing the incident wave turns 5 into -5,
      // and the composite wave turns it back. Layer 0 has no sign, so there the choice takes
      // effect only once LayerListClicked reads the button.
      const auto magnitude = static_cast<std::int16_t>(std::abs(work_.layer[spectrum_]));
      work_.layer[spectrum_] = static_cast<std::int16_t>(i == 1 ? -magnitude : magnitude);
    });
  }

  auto* fraITYP = MakeControl<QGroupBox>(
      fraResp, QStringLiteral("fraITYP"), QStringLiteral("種類"), 4635, 315, 1935, 1125);
  optITYP[1] = MakeControl<QRadioButton>(
      fraITYP, QStringLiteral("optITYP(1)"), QStringLiteral("絶対加速度"), 255, 210, 1425, 255);
  // The caption is left empty and two labels stand beside the button, because a radio button draws
  // its caption in one style and here only the first word is red and bold.
  optITYP[2] = MakeControl<QRadioButton>(
      fraITYP, QStringLiteral("optITYP(2)"), QString(), 255, 480, 210, 255);
  auto* relative =
      MakeLabel(fraITYP, QStringLiteral("lblLabel(6)"), QStringLiteral("相対"), 510, 510);
  QPalette red = relative->palette();
  red.setColor(QPalette::WindowText, Qt::red);
  relative->setPalette(red);
  QFont bold = relative->font();
  bold.setBold(true);
  relative->setFont(bold);
  relative->adjustSize();
  MakeLabel(fraITYP, QStringLiteral("lblLabel(7)"), QStringLiteral("速度"), 915, 510);
  optITYP[3] = MakeControl<QRadioButton>(
      fraITYP, QStringLiteral("optITYP(3)"), QStringLiteral("相対変位"), 255, 765, 1395, 255);
  // ShowResp finds this group through a button and lifts its exclusivity for a moment, so the type
  // options have to stay in an explicit group.
  auto* typeGroup = new QButtonGroup(fraITYP);
  for (int t = 1; t <= 3; ++t) {
    typeGroup->addButton(optITYP[t], t);
    connect(optITYP[t], &QRadioButton::toggled, this, [this, t](bool on) {
      if (on) work_.type[spectrum_] = static_cast<std::int16_t>(t);
    });
  }

  MakeLabel(fraResp, QStringLiteral("lblLabel(5)"), QStringLiteral("減衰定数（実数）"), 480, 1455);
  const std::array<std::pair<int, int>, kMaxSpectrumDampings> places{{{585, 1755},
                                                                      {1950, 1755},
                                                                      {3210, 1755},
                                                                      {4455, 1770},
                                                                      {5700, 1755},
                                                                      {570, 2190},
                                                                      {1935, 2160},
                                                                      {3210, 2190},
                                                                      {4455, 2190},
                                                                      {5745, 2205}}};
  for (int i = 0; i < kMaxSpectrumDampings; ++i) {
    txtDMP[i] = AddField(
        fraResp, QStringLiteral("txtDMP(%1)").arg(i), places[i].first, places[i].second, 1050, 270);
  }

  auto* close = MakeButton(
      this, QStringLiteral("comClose"), QStringLiteral("設定して閉じる"), 1995, 5355, 1830, 390);
  auto* cancel = MakeButton(this,
                            QStringLiteral("comCancel"),
                            QStringLiteral("設定しないで閉じる"),
                            4395,
                            5355,
                            1830,
                            390);
  connect(close, &QPushButton::clicked, this, &frmSPECOUT::Accept);
  connect(cancel, &QPushButton::clicked, this, &frmSPECOUT::Cancel);

  // The controls of further output files stay hidden: this window edits file 1.
  MakeLabel(this, QStringLiteral("lblLabel(0)"), QStringLiteral("出力するファイル数"), 345, 285)
      ->setVisible(false);
  auto* txtNRFile = MakeControl<QLineEdit>(
      this, QStringLiteral("txtNRFile"), QStringLiteral("1"), 570, 645, 1140, 300);
  txtNRFile->setVisible(false);
  MakeButton(
      this, QStringLiteral("comBefore"), QStringLiteral("前のファイル"), 525, 1350, 1620, 345)
      ->setVisible(false);
  MakeButton(this, QStringLiteral("comNext"), QStringLiteral("次のファイル"), 2385, 1350, 1620, 345)
      ->setVisible(false);

  entry_->SetArrowKeysEnabled(false);
  // Enter walks from the name to the number of spectra, the number of ratios, the layer list, the
  // first ratio box, through the shown boxes and back to the name. The step out of the layer list
  // is made in eventFilter.
  entry_->SetEnterTarget(txtOUTFIL, txtRESP);
  entry_->SetEnterTarget(txtRESP, txtNDMP);
  entry_->SetEnterTarget(txtNDMP, cmbLAYER);
  SetLeave(txtOUTFIL, [this] { work_.fileName = ToUtf8(txtOUTFIL->text()); });
  SetLeave(txtRESP, [this] {
    if (auto n = TakeCount(txtRESP,
                           true,
                           0,
                           kMaxRequestEntries,
                           RangeRefusalText("応答スペクトルの層数", 0, kMaxRequestEntries),
                           QString::number(work_.spectrumCount))) {
      work_.spectrumCount = static_cast<std::int16_t>(*n);
    }
  });
  SetLeave(txtNDMP, [this] {
    const auto number = TakeNumber(txtNDMP, "減衰定数の数", QString::number(work_.dampingCount));
    if (!number) return;
    // Rounds before testing, so 0.4 becomes 0 and is stored as 1. Both bounds are tested before
    // the cast, which keeps numbers too large for 16 bits away from it.
    const double typed = RoundHalfEven(*number);
    if (typed > kMaxSpectrumDampings) {
      txtNDMP->setText(QString::number(work_.dampingCount));
      ShowRefusal(Refusal{RangeRefusalText("減衰定数の数", 1, kMaxSpectrumDampings), "txtNDMP"});
      return;
    }
    work_.dampingCount = typed <= 0 ? std::int16_t{1} : static_cast<std::int16_t>(typed);
    if (typed <= 0) txtNDMP->setText(QStringLiteral("1"));
    ShowDampingBoxes();
  });
  for (int i = 0; i < kMaxSpectrumDampings; ++i) {
    // Enter goes to the next shown box, after the last one back to the name.
    entry_->SetOnEnter(txtDMP[i], [this, i] {
      // The count is read when Enter is pressed. With 3 ratios, box 0 leads to box 1, box 1 to box
      // 2, and box 2 to the file name.
      FocusSelectAll(i + 1 < work_.dampingCount ? static_cast<QWidget*>(txtDMP[i + 1]) : txtOUTFIL);
      return false;
    });
    SetLeave(txtDMP[i], [this, i] {
      float& damping = work_.damping[spectrum_][i];
      // Empty is 0, a ratio not entered yet, which "設定して閉じる" asks for.
      if (auto v = TakeSingle(txtDMP[i], "減衰定数", ShortestText(damping), 0.0)) {
        damping = *v;
      }
    });
  }
}

bool frmSPECOUT::eventFilter(QObject* watched, QEvent* event) {
  if (watched != cmbLAYER) return SettingWindow::eventFilter(watched, event);
  // The layer list remembers its selected entry, not its text.
  if (event->type() == QEvent::FocusIn) {
    rememberedLayerIndex_ = cmbLAYER->currentIndex();
    TheEditUndoValue().SetInt16(static_cast<std::int16_t>(rememberedLayerIndex_));
  } else if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      // Called directly because confirming an entry that is already current sends no change
      // signal. With nothing selected yet, it picks the first layer.
      LayerListClicked();
      FocusSelectAll(txtDMP[0]);
      return true;
    }
    if (key == Qt::Key_Escape) {
      cmbLAYER->setCurrentIndex(rememberedLayerIndex_);
      LayerListClicked();
      FocusSelectAll(cmbLAYER);
      return true;
    }
  }
  return SettingWindow::eventFilter(watched, event);
}

void frmSPECOUT::LayerListClicked() {
  // An index of -1 with entries in the list is moved to the first one, and the second run then
  // sees 0 and goes on. With no layers at all the index stays -1, which gives layer 0 below.
  if (cmbLAYER->currentIndex() < 0 && cmbLAYER->count() > 0) {
    cmbLAYER->setCurrentIndex(0);  // runs this handling again with layer 1
    return;
  }
  // Entry 0 is layer 1. Entry 4 with the incident wave chosen is stored as -5.
  const int layer = cmbLAYER->currentIndex() + 1;
  work_.layer[spectrum_] = static_cast<std::int16_t>(optComp[1]->isChecked() ? -layer : layer);
}

void frmSPECOUT::ShowDampingBoxes() {
  for (int i = 0; i < kMaxSpectrumDampings; ++i) txtDMP[i]->setVisible(i < work_.dampingCount);
}

void frmSPECOUT::ShowSpectrumFile() {
  fraFile->setTitle(QStringLiteral("ファイル No.1"));
  txtOUTFIL->setText(ToQString(work_.fileName));
  // The fields need at least one spectrum to stand for, so an empty request starts with 1.
  if (work_.spectrumCount == 0) work_.spectrumCount = 1;
  txtRESP->setText(QString::number(work_.spectrumCount));
  ShowDampingBoxes();
  spectrum_ = 1;
  ShowResp();
}

void frmSPECOUT::ShowResp() {
  fraResp->setTitle(QStringLiteral("スペクトル No.%1").arg(spectrum_));
  const std::int16_t layer = work_.layer[spectrum_];
  // The component has to be set before the layer, because changing the list entry runs
  // LayerListClicked, which takes the sign from this button. For -3 the incident option is checked
  // first, then entry 2 is selected and the handler stores -3 again. In the other order, the sign
  // of the spectrum shown before would be applied.
  optComp[layer < 0 ? 1 : 0]->setChecked(true);
  cmbLAYER->setCurrentIndex(layer == 0 ? -1 : std::abs(layer) - 1);
  for (int i = 0; i < work_.dampingCount; ++i) {
    txtDMP[i]->setText(ShortestText(work_.damping[spectrum_][i]));
  }
  // A type of 0 is one not chosen yet and becomes 1, absolute acceleration, in the working copy.
  if (work_.type[spectrum_] == 0) work_.type[spectrum_] = 1;
  const int type = work_.type[spectrum_];
  if (type >= 1 && type <= 3) {
    optITYP[type]->setChecked(true);
  } else {
    // A type no option stands for (from a case written elsewhere) shows no option rather than
    // the previous spectrum's; the stored value stays until an option is chosen.
    QButtonGroup* group = optITYP[1]->group();
    // Qt does not let the checked button of an exclusive group be unchecked, so exclusivity is
    // lifted for the loop. The type handler ignores buttons going off, which is why the stored
    // type is untouched.
    group->setExclusive(false);
    for (int t = 1; t <= 3; ++t) optITYP[t]->setChecked(false);
    group->setExclusive(true);
  }
}

void frmSPECOUT::NextSpectrum() {
  // Commits first, so that a ratio being typed belongs to the spectrum still shown and a new
  // number of spectra already counts in the test below.
  CommitFocusedField();
  if (spectrum_ < work_.spectrumCount && spectrum_ < kMaxRequestEntries) {
    ++spectrum_;
    ShowResp();
  }
}

void frmSPECOUT::PreviousSpectrum() {
  CommitFocusedField();
  if (spectrum_ > 1) {
    --spectrum_;
    ShowResp();
  }
}

void frmSPECOUT::Accept() {
  CommitFocusedField();
  // The case's own requests are passed in to be written. On a refusal the window stays open and
  // the step is not marked, so the user can correct the entry and try again.
  if (auto refusal = StoreSpectrumRequests(work_, case_.profile.NLAY, case_.spectrumRequests)) {
    ShowRefusal(*refusal);
    return;
  }
  steps_.MarkStepDone(5);
  CloseAccepted();
}

void frmSPECOUT::Cancel() {
  // The working copy is dropped, but what LoadSpectrumWorking put into the case at opening
  // remains.
  CloseByProgram();
}

}  // namespace grova
