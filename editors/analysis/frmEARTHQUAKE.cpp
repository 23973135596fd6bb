/*
 * Lets the user describe an acceleration record and stores the description in the case. The
 * constructor loads the case's input motion into work_, the fields write to work_ as they are
 * left, and Accept copies it back once the checks pass. Preview joins the two halves: it reads the
 * file described by work_ into read_, draws it and sets wavePreviewed_, which Accept requires. A
 * change to what the reading depends on clears that flag through InvalidatePreview. File name,
 * header count and format exist once per wave component, and waveComponent_ decides which set the
 * fields, the preview and the file dialog work on.
 */
#include "editors/analysis/frmEARTHQUAKE.h"

#include <QButtonGroup>
#include <QFileInfo>
#include <QPalette>
#include <cmath>
#include <limits>

#include "case/AnalysisCase.h"
#include "case/NumberText.h"
#include "case/SolverFiles.h"
#include "case/WaveLocation.h"
#include "editors/analysis/InputWaveRules.h"
#include "editors/analysis/WavePreview.h"
#include "platform/Fonts.h"
#include "platform/ProgramFolder.h"
#include "platform/QtText.h"
#include "platform/Twips.h"
#include "plot/PlotCanvasBackends.h"

namespace grova {
namespace {

// The 32-bit bounds guard the narrowing of a typed point count, and both convert to double without
// rounding, so the comparison there is exact. The 16-bit bound caps the header line count, which
// is stored in 16 bits.
constexpr long long kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr long long kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr long long kInt16Max = std::numeric_limits<std::int16_t>::max();

// Shows 0 as an empty field, the counterpart of the leave handler reading an empty field as 0. A
// stored 4096 gives "4096".
QString PointsText(std::int32_t points) {
  return points == 0 ? QString() : QString::number(points);
}

}  // namespace

frmEARTHQUAKE::frmEARTHQUAKE(AnalysisCase& analysisCase,
                             CasePaths& paths,
                             StepProtocol& steps,
                             QWidget* parent)
    : SettingWindow(
          QStringLiteral("GROVA-Zude 入力波形データ"), TwipsSize(9915, 8055), true, parent),
      case_(analysisCase),
      paths_(paths),
      steps_(steps) {
  // The controls must exist before the entry rules are attached to them, and both must be in place
  // before values are shown.
  setObjectName(QStringLiteral("frmEARTHQUAKE"));
  BuildControls();
  SetUpEntryFields();
  PlaceAtTopLeft();
  wavePreviewed_ = false;

  // The case's input layer is repaired in the case itself.
  const std::int16_t layers = case_.profile.NLAY;
  InputMotion& m = case_.motion;
  // Layer numbers run from 1 to the layer count. With 5 layers, a stored 0 or 7 becomes 5, while 3
  // stays.
  if (m.LIPT == 0 || m.LIPT > layers) m.LIPT = layers;

  // With IMULT equal to 1 the second component cannot be chosen; SampleData applies the same rule
  // again.
  if (case_.control.IMULT == 1) optIMULT[1]->setEnabled(false);

  work_.NACC = m.NACC;
  work_.NT1 = m.NT1;
  work_.DT = m.DT > 0 ? m.DT : 0.01f;  // the case keeps its value until the accept
  work_.CUTFQ = m.CUTFQ > 0 ? m.CUTFQ : 20.0f;
  work_.NSKP = m.NSKP;
  // A layer that is none of the list's (a negative one from a case file) shows the base layer.
  work_.LIPT = m.LIPT >= 1 && m.LIPT <= layers ? m.LIPT : layers;
  work_.LTYP = m.LTYP;
  // The case holds amplitudes at one hundredth of the gal figures shown here, so 2.5 in the case
  // appears as 250. Accept divides by the same 100, and the two places must change together.
  work_.targetMaximum = m.EQMAX * 100;
  work_.multiplier = m.EQMULT * 100;
  // With neither a target maximum nor a multiplier there would be no scaling to show, so the
  // record starts with a multiplier of 1, which Accept would store as 0.01.
  if (work_.targetMaximum == 0 && work_.multiplier == 0) work_.multiplier = 1;
  work_.EQNUM = m.EQNUM;
  work_.LDTTL = m.LDTTL;
  work_.FORMT = m.FORMT;
  work_.NSKP2 = m.NSKP2;
  work_.LDTTL2 = m.LDTTL2;
  work_.FORMT2 = m.FORMT2;
  work_.waveFolder = m.WaveFolder;

  // The list is filled first because ShowWorkingCopy selects the working layer by its position,
  // which needs the entry to be there.
  FillLayerList();
  ShowWorkingCopy();
  // waveFolder is empty or ends in a separator, so plain joining gives a path: "C:\data\" and
  // "a.dat" make "C:\data\a.dat".
  waveFilePath_ = work_.waveFolder + work_.LDTTL;
  waveComponent_ = 1;
  editAccepted_ = false;
}

void frmEARTHQUAKE::BuildControls() {
  MakeLabel(this,
            QStringLiteral("lblLabel(0)"),
            QStringLiteral("波形タイトル（半角20文字以内）"),
            345,
            270);
  txtEQNUM = AddField(this, QStringLiteral("txtEQNUM"), 450, 510, 1965, 315);

  auto* fraLTYP = MakeControl<QGroupBox>(
      this, QStringLiteral("fraLTYP"), QStringLiteral("入力波の種類"), 420, 1080, 2010, 1680);
  const std::array<QString, 5> kinds{QString(),
                                     QStringLiteral("入射波（E）"),
                                     QStringLiteral("複合波（E+F）"),
                                     QStringLiteral("解放基盤波（2E）"),
                                     QStringLiteral("反射波（F）")};
  const std::array<int, 5> kindTops{0, 300, 615, 930, 1260};
  auto* kindGroup = new QButtonGroup(this);
  // Buttons are numbered from 1 so that the index is the LTYP value itself. Element 0 stays null
  // and must not be used.
  for (int i = 1; i <= 4; ++i) {
    optLTYP[i] = MakeControl<QRadioButton>(
        fraLTYP, QStringLiteral("optLTYP(%1)").arg(i), kinds[i], 210, kindTops[i], 1740, 240);
    kindGroup->addButton(optLTYP[i], i);
    connect(optLTYP[i], &QRadioButton::toggled, this, [this, i](bool on) {
      if (on) work_.LTYP = static_cast<std::int16_t>(i);
    });
  }

  MakeLabel(
      this, QStringLiteral("lblLabel(5)"), QStringLiteral("地震波を入力する層番号"), 465, 2910);
  cmbLIPT = MakeControl<QComboBox>(this, QStringLiteral("cmbLIPT"), 480, 3240, 2040, 300);
  // List positions start at 0 and layers at 1, so position 2 is layer 3. Position -1 means no
  // selection and leaves the working layer alone.
  connect(cmbLIPT, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (index >= 0) work_.LIPT = static_cast<std::int16_t>(index + 1);
  });

  optIMULT[0] = MakeControl<QRadioButton>(
      this, QStringLiteral("optIMULT(0)"), QStringLiteral("X方向"), 1080, 3810, 1035, 285);
  optIMULT[1] = MakeControl<QRadioButton>(
      this, QStringLiteral("optIMULT(1)"), QStringLiteral("Y方向"), 2175, 3825, 1035, 285);
  auto* componentGroup = new QButtonGroup(this);
  for (int i = 0; i < 2; ++i) {
    componentGroup->addButton(optIMULT[i], i);
    // The component buttons are never shown, but their handlers still run when code checks one of
    // them.
    optIMULT[i]->setVisible(false);
    connect(optIMULT[i], &QRadioButton::toggled, this, [this, i](bool on) {
      if (on) SelectComponent(i);
    });
  }
  {
    // Without the blocker, checking the button would call SelectComponent, which fills txtLDTTL
    // and its neighbours and starts a preview. Those fields are created further down and are still
    // null at this point.
    const QSignalBlocker quiet(optIMULT[0]);
    optIMULT[0]->setChecked(true);
  }

  MakeLabel(this,
            QStringLiteral("lblLabel(1)"),
            QStringLiteral("波のデータ数（<%1）").arg(kMaxWavePoints),
            3330,
            465);
  txtNACC = AddField(this, QStringLiteral("txtNACC"), 3495, 735, 1485, 315);
  MakeLabel(this,
            QStringLiteral("lblLabel(3)"),
            QStringLiteral("計算するデータ数（2のべき乗）"),
            3360,
            1245);
  txtNT1 = AddField(this, QStringLiteral("txtNT1"), 3495, 1485, 1485, 315);
  MakeLabel(this, QStringLiteral("lblLabel(2)"), QStringLiteral("波の時間間隔（秒）"), 3375, 1980);
  txtDT = AddField(this, QStringLiteral("txtDT"), 3495, 2235, 1485, 315);
  MakeLabel(
      this, QStringLiteral("lblLabel(4)"), QStringLiteral("計算する最大周波数（Hz）"), 3375, 2805);
  txtCUTFQ = AddField(this, QStringLiteral("txtCUTFQ"), 3480, 3060, 1485, 315);
  MakeLabel(this, QStringLiteral("lblPMUL"), QStringLiteral("振幅倍数"), 6450, 495);
  txtEQMULT = AddField(this, QStringLiteral("txtEQMULT"), 6615, 735, 1485, 315);
  MakeLabel(this, QStringLiteral("lblPMAX"), QStringLiteral("最大値指定"), 6510, 1215);
  txtEQMAX = AddField(this, QStringLiteral("txtEQMAX"), 6645, 1485, 1485, 315);
  MakeLabel(this,
            QStringLiteral("lblCaution"),
            QStringLiteral("最大値≠0の時，指定した振幅倍率は無効"),
            5970,
            1890);
  QPalette red;
  red.setColor(QPalette::WindowText, Qt::red);
  MakeLabel(this,
            QStringLiteral("lblLabel(6)"),
            QStringLiteral("入力波の振幅は加速度（単位：gal）"),
            6120,
            2160)
      ->setPalette(red);
  auto* sample = MakeButton(
      this, QStringLiteral("comSampl"), QStringLiteral("Sample Data"), 6600, 2700, 1755, 345);
  connect(sample, &QPushButton::clicked, this, &frmEARTHQUAKE::SampleData);

  MakeLabel(this,
            QStringLiteral("lblLDTTL"),
            QStringLiteral("波形ファイル名（半角20文字以内）"),
            675,
            4215);
  txtLDTTL = AddField(this, QStringLiteral("txtLDTTL"), 930, 4530, 1950, 315);
  // The name is not typed: it comes from the case, the file dialog or the sample data.
  txtLDTTL->setReadOnly(true);
  MakeLabel(this, QStringLiteral("lblNSKP"), QStringLiteral("ヘッダの行数"), 3645, 4185);
  txtNSKP = AddField(this, QStringLiteral("txtNSKP"), 3600, 4515, 1635, 315);
  MakeLabel(this,
            QStringLiteral("lblFORMT"),
            QStringLiteral("入力フォーマット（半角16文字以内）"),
            5775,
            4185);
  txtFORMT = AddField(this, QStringLiteral("txtFORMT"), 5880, 4500, 1635, 315);
  MakeLabel(this,
            QStringLiteral("lblLabel(7)"),
            QStringLiteral("フォーマットは必ず括弧で括る"),
            5805,
            4905)
      ->setPalette(red);
  MakeLabel(this, QStringLiteral("lblLabel(8)"), QStringLiteral("例：(8F10.2)"), 5850, 5160)
      ->setPalette(red);
  auto* waveFile = MakeButton(this,
                              QStringLiteral("comWaveFile"),
                              QStringLiteral("波形ファイルを指定する"),
                              750,
                              5010,
                              2385,
                              375);
  connect(waveFile, &QPushButton::clicked, this, &frmEARTHQUAKE::ChooseWaveFile);

  picWave = new PlotPicture(this);
  picWave->setObjectName(QStringLiteral("picWave"));
  PlaceTwips(picWave, 705, 5535, 8580, 1665);
  picWave->canvas().SetBackColor(palette().color(QPalette::Window));
  picWave->canvas().SetForeColor(palette().color(QPalette::WindowText));
  picWave->canvas().SetFontName(GothicName());
  picWave->canvas().Cls();
  // The button is a child of the picture, so its position counts from the picture's corner and not
  // from the window's.
  auto* view = MakeButton(
      picWave, QStringLiteral("comWView"), QStringLiteral("波形表示"), 0, -15, 1065, 330);
  connect(view, &QPushButton::clicked, this, [this] {
    // The click may come while a field still holds uncommitted text. Committing first makes the
    // preview use what the user sees.
    CommitFocusedField();
    Preview();
  });

  auto* close = MakeButton(
      this, QStringLiteral("comClose"), QStringLiteral("設定して閉じる"), 2265, 7410, 2235, 375);
  auto* cancel = MakeButton(this,
                            QStringLiteral("comCancel"),
                            QStringLiteral("設定しないで閉じる"),
                            5130,
                            7410,
                            2235,
                            375);
  connect(close, &QPushButton::clicked, this, &frmEARTHQUAKE::Accept);
  connect(cancel, &QPushButton::clicked, this, &frmEARTHQUAKE::Cancel);
}

void frmEARTHQUAKE::SetUpEntryFields() {
  using N = EntryFieldRule::Neighbours;
  // Sets the keyboard route of one field: where Enter goes, which fields the arrow keys reach, and
  // which keys are registered as remembering ones.
  auto link = [this](QLineEdit* field,
                     QLineEdit* enter,
                     N neighbours,
                     std::initializer_list<int> remembering) {
    entry_->SetEnterTarget(field, enter);
    entry_->SetNeighbours(field, neighbours);
    entry_->SetKeysThatRemember(field, remembering);
  };
  // Enter runs from the title through the numbers to the file name, header count and format, then
  // returns to the point count, so later rounds skip the title.
  link(txtEQNUM, txtNACC, N{.right = txtNACC}, {});
  link(txtNACC, txtNT1, N{.down = txtNT1, .left = txtEQNUM, .right = txtEQMULT}, {Qt::Key_Left});
  link(txtNT1, txtDT, N{.up = txtNACC, .down = txtDT, .right = txtEQMAX}, {Qt::Key_Up});
  link(txtDT, txtCUTFQ, N{.up = txtNT1, .down = txtCUTFQ}, {Qt::Key_Up});
  link(txtCUTFQ, txtEQMULT, N{.up = txtDT, .down = txtNSKP}, {Qt::Key_Up});
  link(txtEQMULT, txtEQMAX, N{.down = txtEQMAX, .left = txtNACC}, {Qt::Key_Left});
  link(txtEQMAX, txtLDTTL, N{.up = txtEQMULT, .left = txtNT1}, {Qt::Key_Up});
  link(txtLDTTL, txtNSKP, N{.right = txtNSKP}, {});
  link(txtNSKP, txtFORMT, N{.up = txtCUTFQ, .right = txtFORMT}, {Qt::Key_Up});
  link(txtFORMT, txtNACC, N{.up = txtCUTFQ, .left = txtNSKP}, {Qt::Key_Up});

  // These fields remember the working value, so Esc shows it in its plain number form.
  auto rememberNumber = [this](QLineEdit* field, std::function<float()> value) {
    // The getter is stored and called when the remembering happens, so it yields the working value
    // of that moment and not the one present at setup.
    entry_->SetRemember(field, [value] { TheEditUndoValue().SetSingle(value()); });
  };
  rememberNumber(txtNACC, [this] { return static_cast<float>(work_.NACC); });
  rememberNumber(txtNT1, [this] { return static_cast<float>(work_.NT1); });
  rememberNumber(txtDT, [this] { return work_.DT; });
  rememberNumber(txtCUTFQ, [this] { return work_.CUTFQ; });
  rememberNumber(txtEQMULT, [this] { return work_.multiplier; });
  rememberNumber(txtEQMAX, [this] { return work_.targetMaximum; });
  // These three go through the component accessors, so the remembered value follows the component
  // selected at the time.
  entry_->SetRemember(txtNSKP, [this] { TheEditUndoValue().SetInt16(ComponentHeaderLines()); });
  entry_->SetRemember(txtEQNUM, [this] { TheEditUndoValue().SetText(ToQString(work_.EQNUM)); });
  entry_->SetRemember(txtLDTTL,
                      [this] { TheEditUndoValue().SetText(ToQString(ComponentFileName())); });
  entry_->SetRemember(txtFORMT,
                      [this] { TheEditUndoValue().SetText(ToQString(ComponentFormat())); });

  SetLeave(txtEQNUM, [this] { work_.EQNUM = ToUtf8(txtEQNUM->text()); });
  SetLeave(txtNACC, [this] {
    const auto typed = TakeNumber(txtNACC, "波のデータ数", QString::number(work_.NACC));
    if (!typed) return;
    // Fractions are cut downwards, so 2048.7 counts as 2048. The range test is written as a
    // negated comparison so that a value that is not a number is refused too. Only the 32-bit
    // range is tested here; Preview and Accept hand the count to their own checks.
    const double n = std::floor(*typed);
    if (!(n <= static_cast<double>(kInt32Max)) || n < static_cast<double>(kInt32Min)) {
      txtNACC->setText(QString::number(work_.NACC));
      ShowRefusal(
          Refusal{std::string(n > 0 ? kWavePointsTooMany : kWavePointsNotPositive), "txtNACC"});
      return;
    }
    const auto count = static_cast<std::int32_t>(n);
    // Compared before the assignment: leaving the field with the same count keeps a valid preview,
    // and only a real change asks for a new one.
    if (count != work_.NACC) InvalidatePreview();
    work_.NACC = count;
    // Written back so that the field shows the whole number in use after the fraction was dropped.
    txtNACC->setText(QString::number(count));
  });
  SetLeave(txtNT1, [this] {
    // Empty is 0: the solver takes the least power of two that holds the record.
    const auto typed = TakeNumber(txtNT1, "計算するデータ数", PointsText(work_.NT1), 0.0);
    if (!typed) return;
    // The result is empty when the typed number cannot be turned into a usable point count; the
    // field then returns to the previous value. NT1 plays no part in reading the file, so the
    // preview stays valid.
    const auto points = PointsComputedFromNumber(*typed);
    if (!points) {
      txtNT1->setText(PointsText(work_.NT1));
      ShowRefusal(Refusal{std::string(kPointsComputedTooLarge), "txtNT1"});
      return;
    }
    work_.NT1 = *points;
    txtNT1->setText(PointsText(work_.NT1));
  });
  SetLeave(txtDT, [this] {
    const auto typed = TakeNumber(txtDT, "波の時間間隔", ShortestText(work_.DT));
    if (!typed) return;
    // Narrowed before comparing. The double 0.01 differs from the float 0.01 held in work_, so
    // comparing the unrounded number would discard the preview even when the step was left as it
    // was.
    const auto dt = static_cast<float>(*typed);
    if (dt != work_.DT) InvalidatePreview();
    work_.DT = dt;
  });
  SetLeave(txtCUTFQ, [this] {
    if (auto v = TakeSingle(txtCUTFQ, "計算する最大周波数", ShortestText(work_.CUTFQ))) {
      work_.CUTFQ = *v;
    }
  });
  // Scaling is applied to the record after it is read, so changes to the multiplier or the target
  // maximum do not invalidate the preview.
  SetLeave(txtEQMULT, [this] {
    // Empty is 0: the amplitude comes from the target maximum alone.
    if (auto v = TakeNumber(txtEQMULT, "振幅倍数", ShortestText(work_.multiplier), 0.0)) {
      work_.multiplier = static_cast<float>(*v);
    }
  });
  SetLeave(txtEQMAX, [this] {
    // Empty is 0: no target maximum, the multiplier scales the record.
    if (auto v = TakeNumber(txtEQMAX, "最大値指定", ShortestText(work_.targetMaximum), 0.0)) {
      work_.targetMaximum = static_cast<float>(*v);
    }
  });
  SetLeave(txtLDTTL, [this] {
    const std::string name = ToUtf8(txtLDTTL->text());
    if (name != ComponentFileName()) InvalidatePreview();
    ComponentFileName() = name;
  });
  SetLeave(txtNSKP, [this] {
    // The limits 0 to 32767 make the narrowing to 16 bits below lossless. On refusal the count and
    // the preview state stay as they were.
    if (auto n = TakeCount(txtNSKP,
                           false,
                           0,
                           kInt16Max,
                           std::string(kHeaderLinesOutOfRange),
                           QString::number(ComponentHeaderLines()))) {
      if (*n != ComponentHeaderLines()) InvalidatePreview();
      ComponentHeaderLines() = static_cast<std::int16_t>(*n);
    }
  });
  SetLeave(txtFORMT, [this] {
    const std::string format = ToUtf8(txtFORMT->text());
    if (format != ComponentFormat()) InvalidatePreview();
    ComponentFormat() = format;
  });
}

// The three accessors return references into work_, so the same call serves for reading and for
// assigning. Component 2 selects the second set; the first set serves otherwise.
std::string& frmEARTHQUAKE::ComponentFileName() {
  return waveComponent_ == 2 ? work_.LDTTL2 : work_.LDTTL;
}
std::int16_t& frmEARTHQUAKE::ComponentHeaderLines() {
  return waveComponent_ == 2 ? work_.NSKP2 : work_.NSKP;
}
std::string& frmEARTHQUAKE::ComponentFormat() {
  return waveComponent_ == 2 ? work_.FORMT2 : work_.FORMT;
}

// Clears only the permission to accept. The last picture and read_ stay, and DrawPreview can still
// draw them.
void frmEARTHQUAKE::InvalidatePreview() {
  wavePreviewed_ = false;
}

void frmEARTHQUAKE::FillLayerList() {
  // Only appends: the list grows when the layer count grew while the window was open. Filling
  // an empty list selects its first entry by itself; the selection stays the working layer's.
  const QSignalBlocker quiet(cmbLIPT);
  // Starts after the entries already present: with 3 in the list and 5 layers it adds 4 and 5.
  // Entries are not removed when the layer count shrinks.
  for (int layer = cmbLIPT->count() + 1; layer <= case_.profile.NLAY; ++layer) {
    cmbLIPT->addItem(QString::number(layer));
  }
  // With no layers the working layer is 0, which gives position -1 and thus no selection.
  cmbLIPT->setCurrentIndex(work_.LIPT - 1);
}

void frmEARTHQUAKE::ShowWorkingCopy() {
  txtNACC->setText(QString::number(work_.NACC));
  txtNT1->setText(QString::number(work_.NT1));
  txtDT->setText(ShortestText(work_.DT));
  txtCUTFQ->setText(ShortestText(work_.CUTFQ));
  txtEQMAX->setText(ShortestText(work_.targetMaximum));
  txtEQMULT->setText(ShortestText(work_.multiplier));
  // Signals are not blocked here; the handler merely writes the same layer back to work_.
  cmbLIPT->setCurrentIndex(work_.LIPT - 1);
  // Outside 1 to 4 there is no button to check, and index 0 would be a null pointer.
  if (work_.LTYP >= 1 && work_.LTYP <= 4) optLTYP[work_.LTYP]->setChecked(true);
  txtEQNUM->setText(ToQString(work_.EQNUM));
  ShowComponentFields();
}

void frmEARTHQUAKE::ShowComponentFields() {
  txtLDTTL->setText(ToQString(ComponentFileName()));
  txtNSKP->setText(QString::number(ComponentHeaderLines()));
  txtFORMT->setText(ToQString(ComponentFormat()));
}

// Switches the fields to the other component and previews it at once. A second component without a
// name or format starts with the first one's; its header count is not taken over. The flag is
// cleared before the preview, so a failed one leaves the window in need of another.
void frmEARTHQUAKE::SelectComponent(int index) {
  waveComponent_ = index + 1;
  if (waveComponent_ == 2) {
    if (work_.LDTTL2.empty()) work_.LDTTL2 = work_.LDTTL;
    if (work_.FORMT2.empty()) work_.FORMT2 = work_.FORMT;
  }
  ShowComponentFields();
  waveFilePath_ = work_.waveFolder + ComponentFileName();
  InvalidatePreview();
  Preview();
}

// Returns true only after the file was read, possibly with fewer points than asked. Every earlier
// exit has already told the user why, so callers need no message of their own.
bool frmEARTHQUAKE::Preview() {
  // A component without a file name has no file, even when a folder is known.
  if (ComponentFileName().empty() || waveFilePath_.empty()) {
    Say(kNoWaveFile);
    // The dialog only picks a file. The result is false even when the user picks one, so preview
    // or accept has to be started again.
    ChooseWaveFile();
    return false;
  }
  WaveSettings settings;
  settings.NACC = work_.NACC;
  settings.DT = work_.DT;
  settings.formatText = ComponentFormat();
  if (auto refusal = CheckWavePreview(settings)) {
    ShowRefusal(*refusal);
    return false;
  }

  // A folder stored by a case from another machine (such as "C:\\data\\") does not exist here:
  // the file is then looked for in the case file's folder.
  std::string path = waveFilePath_;
  if (!QFileInfo::exists(ToQString(path))) {
    // Only the folder is passed on for the search; the file name goes in separately because it
    // depends on the component.
    InputMotion where;
    where.WaveFolder = work_.waveFolder;
    std::string error;
    const std::optional<std::string> found =
        LocateWaveFileNamed(ComponentFileName(), where, paths_, &error);
    if (!found) {
      // Cleared together with the canvas, so that DrawPreview cannot bring back the picture of a
      // file that is no longer the one described.
      hasPreview_ = false;
      picWave->canvas().Cls();
      picWave->update();
      Say(error);
      return false;
    }
    path = *found;
  }

  WaveReadRequest request;
  // The located path serves this read only; waveFilePath_ keeps the path as chosen or stored.
  request.path = path;
  request.headerLines = ComponentHeaderLines();  // the one stored header count
  request.count = work_.NACC;
  request.format = std::string(TrimFieldBlanks(ComponentFormat()));
  ReadWaveFile(request, read_);
  if (read_.status == WaveReadStatus::Failed) {
    // Nothing of an earlier preview stays in view.
    hasPreview_ = false;
    picWave->canvas().Cls();
    picWave->update();
    Say(read_.message);
    return false;
  }
  if (read_.status == WaveReadStatus::Short) {
    ShowMessage(this,
                ToQString(read_.message),
                MessageButtons::Ok,
                MessageIcon::None,
                ToQString(kWaveShortageTitle));
    // A short file is accepted with the points it has: if 4096 were asked and 3000 found, the
    // count becomes 3000 and the preview succeeds. The field must show the same number, or leaving
    // it would commit the old count and invalidate the preview.
    work_.NACC = read_.found();
    txtNACC->setText(QString::number(work_.NACC));
  }
  // Values read leniently are drawn as read; the user is told how many there were.
  const std::string lenient = LenientValuesWarning(read_);
  if (!lenient.empty()) Say(lenient);
  // Set before drawing, because DrawPreview returns without drawing while it is false.
  hasPreview_ = true;
  DrawPreview(picWave->canvas());
  picWave->update();
  wavePreviewed_ = true;
  return true;
}

// The samples and their peak come from the last read, but count, time step and target maximum come
// from work_ as it is now, so a redraw reflects a changed target without reading the file again.
bool frmEARTHQUAKE::DrawPreview(PlotCanvas& canvas) const {
  if (!hasPreview_) return false;
  WavePreviewData data;
  data.values = read_.values;
  data.peak = read_.peak;
  data.count = work_.NACC;
  data.timeStep = work_.DT;
  data.targetMaximum = work_.targetMaximum;
  return DrawWavePreview(canvas, data);
}

// Replaces the whole working copy with the bundled example and returns to component 1. Nothing
// reaches the case until Accept.
void frmEARTHQUAKE::SampleData() {
  if (case_.control.IMULT == 1) optIMULT[1]->setEnabled(false);
  work_.NACC = kSampleWavePoints;
  work_.NT1 = kSamplePointsComputed;
  work_.DT = kSampleTimeStep;
  work_.CUTFQ = kSampleHighestFrequency;
  work_.NSKP = kSampleHeaderLines;
  work_.LIPT = case_.profile.NLAY;
  work_.LTYP = kSampleWaveType;
  work_.targetMaximum = 0;
  work_.multiplier = 1;
  work_.EQNUM = kSampleWaveTitle;
  work_.LDTTL = solver_files::kSampleWave;
  work_.FORMT = kSampleWaveFormat;
  work_.NSKP2 = 0;
  work_.LDTTL2.clear();
  work_.FORMT2.clear();
  // Called after the working layer is set, because it selects that layer and may first have to
  // append it.
  FillLayerList();
  if (waveComponent_ != 1) {
    // Blocked so that the check does not run SelectComponent, which would start a preview in the
    // middle of the replacement.
    const QSignalBlocker quiet(optIMULT[0]);
    optIMULT[0]->setChecked(true);
  }
  // Must precede ShowWorkingCopy, which picks the name, header count and format by component.
  waveComponent_ = 1;
  ShowWorkingCopy();
  work_.waveFolder = ToUtf8(WithTrailingSeparator(ProgramFolder()));
  waveFilePath_ = work_.waveFolder + std::string(solver_files::kSampleWave);
  InvalidatePreview();
}

void frmEARTHQUAKE::ChooseWaveFile() {
  // The dialog opens in the wave folder, else the case folder, else the program folder.
  QString folder = ToQString(work_.waveFolder);
  if (folder.isEmpty()) folder = ToQString(paths_.CaseFolder);
  if (folder.isEmpty()) folder = ProgramFolder();
  waveDialog_.initialDir = folder;
  waveDialog_.filter.clear();
  waveDialog_.fileName = txtLDTTL->text();
  // Cancelling the dialog leaves the working copy, the paths and the preview state untouched.
  if (!ChooseOpenFile(this, waveDialog_)) return;

  const QString path = waveDialog_.fileName;
  const QString title = FileTitleOf(path);
  work_.waveFolder = ToUtf8(FolderOfFile(path));
  waveFilePath_ = ToUtf8(path);
  // The case folder is only filled when it was empty, then given its trailing separator. It
  // belongs to the shared paths, so this takes effect at once and Cancel does not undo it.
  if (paths_.CaseFolder.empty()) paths_.CaseFolder = work_.waveFolder;
  paths_.CaseFolder = ToUtf8(WithTrailingSeparator(ToQString(paths_.CaseFolder)));
  txtLDTTL->setText(title);
  if (waveComponent_ == 1) {
    work_.LDTTL = ToUtf8(title);
  } else {
    work_.LDTTL2 = ToUtf8(title);
    // Both components share one folder, so picking the second file elsewhere moves the folder for
    // the first as well. If the first file is not found there the user is told, but the choice
    // stands.
    if (!work_.LDTTL.empty() &&
        !QFileInfo::exists(ToQString(work_.waveFolder) + ToQString(work_.LDTTL))) {
      Say("2成分の波形ファイルは同じフォルダに入れて下さい");
    }
  }
  InvalidatePreview();
}

// Order matters: commit the field being edited, check the values, preview if needed, and only then
// store. The preview may lower the point count to what the file holds, so copying earlier would
// store the wrong count. Any failure returns with the window open and the case's motion unchanged.
void frmEARTHQUAKE::Accept() {
  CommitFocusedField();
  WaveSettings settings;
  settings.NACC = work_.NACC;
  settings.DT = work_.DT;
  settings.targetMaximum = work_.targetMaximum;
  settings.multiplier = work_.multiplier;
  settings.formatText = ComponentFormat();
  if (auto refusal = CheckWaveAccept(settings)) {
    ShowRefusal(*refusal);
    return;
  }
  if (!wavePreviewed_ && !Preview()) return;

  InputMotion& m = case_.motion;
  m.NACC = work_.NACC;
  m.NT1 = work_.NT1;
  m.DT = work_.DT;
  m.CUTFQ = work_.CUTFQ;
  m.NSKP = work_.NSKP;
  m.LIPT = work_.LIPT;
  m.LTYP = work_.LTYP;
  m.EQMAX = work_.targetMaximum / 100;
  m.EQMULT = work_.multiplier / 100;
  m.EQNUM = work_.EQNUM;
  m.LDTTL = work_.LDTTL;
  m.FORMT = work_.FORMT;
  m.NSKP2 = work_.NSKP2;
  m.LDTTL2 = work_.LDTTL2;
  m.FORMT2 = work_.FORMT2;
  m.WaveFolder = work_.waveFolder;
  // Marked only after all values are in the case, so a finished step always has its data stored.
  steps_.MarkStepDone(4);
  CloseAccepted();
}

// Drops the working copy. The layer repair made on opening and a case folder filled in by the file
// dialog remain.
void frmEARTHQUAKE::Cancel() {
  CloseByProgram();
}

}  // namespace grova
