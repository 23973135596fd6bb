/*
 * Edits the options of the response analysis in a working copy and puts it into the case on Close.
 * Radio buttons write to work_ at once through ConnectOptions, and text fields write when they are
 * left. The constructor sets the buttons from the stored values by the same route, so work_ has to
 * be loaded before the first selection. Two of the options also decide which other controls are
 * shown. The ground pattern is edited in a second window and is fetched when this window becomes
 * active again.
 */
#include "editors/analysis/frmRESPONSE.h"

#include <QButtonGroup>
#include <QEvent>
#include <limits>

#include "editors/analysis/RequestRules.h"
#include "editors/analysis/ResponseRules.h"
#include "editors/analysis/frmSanran.h"
#include "platform/Fonts.h"
#include "platform/QtText.h"
#include "platform/Twips.h"

namespace grova {
namespace {

// NBND is stored as a 16-bit integer, so 32767 is the largest band that the cast on leaving the
// field can hold.
constexpr long long kLargestBand = std::numeric_limits<std::int16_t>::max();

// The options of one field in one frame: the click stores the index (through `select`).
template <std::size_t N>
void ConnectOptions(QObject* owner,
                    std::array<QRadioButton*, N>& options,
                    int first,
                    const std::function<void(int)>& select) {
  // Callers pass first = 1 for arrays whose slot 0 stays null, as with optISHCON and optIANATP;
  // starting at 0 would hand a null button to the group. The button's index in the array becomes
  // the value stored.
  auto* group = new QButtonGroup(owner);
  for (int i = first; i < static_cast<int>(N); ++i) {
    group->addButton(options[i], i);
    // toggled also comes when code calls setChecked, which the constructor relies on, and it comes
    // from the button being switched off too. The test of on lets only the newly chosen one store
    // its index. The lambda keeps its own copy of select, because the caller's temporary function
    // object is gone once this returns.
    QObject::connect(options[i], &QRadioButton::toggled, owner, [select, i](bool on) {
      if (on) select(i);
    });
  }
}

}  // namespace

// The caller id ties this window to the pattern window: OpenPattern sends it along, Activated asks
// for a result under it, and the destructor releases it.
frmRESPONSE::frmRESPONSE(ProgramState& state, QWidget* parent)
    : SettingWindow(
          QStringLiteral("応答解析の設定"), ClientSizeFromOuterTwips(8730, 7140), false, parent),
      state_(state),
      case_(state.analysisCase()),
      callerId_(state.sanran.NewCallerId()) {
  setObjectName(QStringLiteral("frmRESPONSE"));
  BuildControls();
  SetUpEntryFields();
  PlaceAtTopLeft();

  // Must come before the options are selected below, as those selections write into work_ and this
  // copy would overwrite them.
  work_ = case_.response;
  txtDMPF->setText(ShortestText(work_.DMPF));
  txtDYNFRQ->setText(ShortestText(work_.DYNFRQ));
  txtNBND->setText(QString::number(work_.NBND));

  // IMULT equal to 1 is input in one direction. Then all five strain options are open and the
  // two-direction frame is hidden; otherwise options 2 to 5 are disabled and the frame appears.
  const bool oneDirection = case_.control.IMULT == 1;
  for (int i = 2; i <= 5; ++i) optIANATP[i]->setEnabled(oneDirection);
  fraISHCON->setVisible(!oneDirection);
  // The disabled options must not stay chosen, so two-direction input forces option 1. This
  // changes the working copy only: a stored 3 becomes 1 in the case on Close and stays 3 on
  // Cancel.
  if (!oneDirection) work_.IANATP = 1;

  // Selecting an option runs its click handling, so the groups follow the stored values; a
  // value that matches no option selects none and shows what its rule gives.
  auto select = [](auto& options, int value, int first, auto&& otherwise) {
    // The range test also guards the array index. A stored LSTRS of 2 is outside the two options,
    // so neither is checked, and the 2 goes back to the case unchanged unless the user picks one.
    // A stored IANATP of 0 is below first = 1, so otherwise runs and lays out the fields for 0.
    if (value >= first && value < static_cast<int>(options.size())) {
      options[value]->setChecked(true);
    } else {
      otherwise();
    }
  };
  select(optLSTRS, work_.LSTRS, 0, [] {});
  select(optIANATP, work_.IANATP, 1, [this] { SelectFrequencyDependence(work_.IANATP); });
  if (!oneDirection) select(optISHCON, work_.ISHCON, 1, [] {});
  select(optIVELOT, work_.IVELOT, 0, [] {});
  select(optISCAT, work_.ISCAT, 0, [this] { SelectScattering(work_.ISCAT); });
}

frmRESPONSE::~frmRESPONSE() {
  state_.sanran.Release(callerId_);
}

void frmRESPONSE::BuildControls() {
  auto* fraIVELOT = MakeControl<QGroupBox>(this,
                                           QStringLiteral("fraIVELOT"),
                                           QStringLiteral("最大速度の出力制御"),
                                           420,
                                           405,
                                           2220,
                                           1005);
  optIVELOT[0] = MakeControl<QRadioButton>(fraIVELOT,
                                           QStringLiteral("optIVELOT(0)"),
                                           QStringLiteral("絶対速度を出力"),
                                           240,
                                           285,
                                           1740,
                                           270);
  optIVELOT[1] = MakeControl<QRadioButton>(fraIVELOT,
                                           QStringLiteral("optIVELOT(1)"),
                                           QStringLiteral("相対速度を出力"),
                                           255,
                                           615,
                                           1755,
                                           270);
  // The index goes into the case as it stands, so changing the order of these buttons would change
  // the meaning of stored data.
  ConnectOptions(
      this, optIVELOT, 0, [this](int i) { work_.IVELOT = static_cast<std::int16_t>(i); });

  auto* fraSLTRS = MakeControl<QGroupBox>(this,
                                          QStringLiteral("fraSLTRS"),
                                          QStringLiteral("最大せん断応力の計算"),
                                          3210,
                                          330,
                                          4815,
                                          1260);
  optLSTRS[0] = MakeControl<QRadioButton>(fraSLTRS,
                                          QStringLiteral("optLSTRS(0)"),
                                          QStringLiteral("せん断応力の時刻歴から求める"),
                                          240,
                                          345,
                                          2970,
                                          300);
  optLSTRS[1] =
      MakeControl<QRadioButton>(fraSLTRS,
                                QStringLiteral("optLSTRS(1)"),
                                QStringLiteral("最大ひずみ×有効ひずみのせん断剛性【GROVA】"),
                                240,
                                720,
                                4275,
                                300);
  ConnectOptions(this, optLSTRS, 0, [this](int i) { work_.LSTRS = static_cast<std::int16_t>(i); });

  auto* fraISCAT = MakeControl<QGroupBox>(
      this, QStringLiteral("fraISCAT"), QStringLiteral("散乱の減衰"), 450, 1935, 4350, 1725);
  optISCAT[0] = MakeControl<QRadioButton>(fraISCAT,
                                          QStringLiteral("optISCAT(0)"),
                                          QStringLiteral("考慮しない（MATERIALの設定値は無視）"),
                                          240,
                                          255,
                                          3840,
                                          255);
  optISCAT[1] = MakeControl<QRadioButton>(fraISCAT,
                                          QStringLiteral("optISCAT(1)"),
                                          QStringLiteral("MATERIALで設定した定数を使用"),
                                          240,
                                          585,
                                          3030,
                                          255);
  optISCAT[2] = MakeControl<QRadioButton>(fraISCAT,
                                          QStringLiteral("optISCAT(2)"),
                                          QStringLiteral("地盤全体に同じ減衰を与える"),
                                          225,
                                          915,
                                          2745,
                                          255);
  // Goes through SelectScattering rather than storing directly, since the choice also shows or
  // hides the pattern button.
  ConnectOptions(this, optISCAT, 0, [this](int i) { SelectScattering(i); });
  comSanran = MakeButton(fraISCAT,
                         QStringLiteral("comSanran"),
                         QStringLiteral("減衰ﾊﾟﾀｰﾝの設定・確認"),
                         1260,
                         1245,
                         2370,
                         315);
  // Hidden until SelectScattering decides. The constructor reaches it for every stored ISCAT, by
  // the option's signal or, when no option matches, by a direct call.
  comSanran->setVisible(false);
  connect(comSanran, &QPushButton::clicked, this, &frmRESPONSE::OpenPattern);

  fraISHCON = MakeControl<QGroupBox>(this,
                                     QStringLiteral("fraISHCON"),
                                     QStringLiteral("2方向入射時の最大ひずみの計算"),
                                     5145,
                                     1875,
                                     3315,
                                     1500);
  optISHCON[1] = MakeControl<QRadioButton>(fraISHCON,
                                           QStringLiteral("optISHCON(1)"),
                                           QStringLiteral("各方向の最大ひずみのベクトル"),
                                           195,
                                           360,
                                           2940,
                                           240);
  optISHCON[2] = MakeControl<QRadioButton>(fraISHCON,
                                           QStringLiteral("optISHCON(2)"),
                                           QStringLiteral("ひずみベクトルの最大値"),
                                           180,
                                           705,
                                           2535,
                                           240);
  optISHCON[3] = MakeControl<QRadioButton>(fraISHCON,
                                           QStringLiteral("optISHCON(3)"),
                                           QStringLiteral("ベクトルスペクトル"),
                                           195,
                                           1050,
                                           2220,
                                           240);
  ConnectOptions(
      this, optISHCON, 1, [this](int i) { work_.ISHCON = static_cast<std::int16_t>(i); });

  // The frame is taller than designed so that the fifth option stands inside it.
  auto* fraIANATP = MakeControl<QGroupBox>(this,
                                           QStringLiteral("fraIANATP"),
                                           QStringLiteral("有効ひずみの周波数依存性"),
                                           390,
                                           3945,
                                           5130,
                                           2025);
  const std::array<QString, 6> ianatpCaptions{
      QString(),
      QStringLiteral("周波数に依存しない【GROVA】"),
      QStringLiteral("周波数に依存する【KAVEL】"),
      QStringLiteral("周波数に依存する【DEZO】"),
      QStringLiteral("せん断定数は周波数に依存しないが，減衰は依存する"),
      QStringLiteral("せん断定数は周波数に依存しない，h=ho(1+f-fmax)")};
  // Left, top and width of each option, with slot 0 unused so that the index equals IANATP; the
  // height is 240 throughout. The fifth ends at 1650 + 240 = 1890, inside the frame's height of
  // 2025.
  const std::array<std::array<int, 3>, 6> ianatpPlaces{{{0, 0, 0},
                                                        {150, 285, 3555},
                                                        {150, 615, 3510},
                                                        {150, 960, 4560},
                                                        {165, 1305, 4800},
                                                        {150, 1650, 4935}}};
  for (int i = 1; i <= 5; ++i) {
    optIANATP[i] = MakeControl<QRadioButton>(fraIANATP,
                                             QStringLiteral("optIANATP(%1)").arg(i),
                                             ianatpCaptions[i],
                                             ianatpPlaces[i][0],
                                             ianatpPlaces[i][1],
                                             ianatpPlaces[i][2],
                                             240);
  }
  ConnectOptions(this, optIANATP, 1, [this](int i) { SelectFrequencyDependence(i); });

  const QFont small = DesignFont(GothicName(), 8.25);
  lblDMPF1 =
      MakeLabel(this, QStringLiteral("lblDMPF1"), QStringLiteral("周波数のべき数"), 5670, 3630);
  lblDMPF2 = MakeLabel(this, QStringLiteral("lblDMPF2"), QStringLiteral("m="), 5790, 3900);
  txtDMPF = AddField(this, QStringLiteral("txtDMPF"), 6015, 3855, 1575, 270);
  lblDMPF3 =
      MakeLabel(this, QStringLiteral("lblDMPF3"), QStringLiteral("設定ポイント"), 6045, 4215);
  lblDMPF3->setFont(small);
  lblDMPF3->adjustSize();
  lblNBND1 = MakeLabel(
      this, QStringLiteral("lblNBND1"), QStringLiteral("平滑化の片側バンド幅"), 5880, 4515);
  lblNBND2 = MakeLabel(
      this, QStringLiteral("lblNBND2"), QStringLiteral("推奨値40。0だと平滑化なし"), 5805, 4770);
  lblNBND2->setFont(small);
  lblNBND2->adjustSize();
  txtNBND = AddField(this, QStringLiteral("txtNBND"), 5985, 4965, 1575, 270);
  lblDYNFRQ = MakeLabel(this,
                        QStringLiteral("lblDYNFRQ"),
                        QStringLiteral("有効ひずみを0とする周波数(Hz)"),
                        5745,
                        5355);
  txtDYNFRQ = AddField(this, QStringLiteral("txtDYNFRQ"), 6000, 5625, 1575, 270);

  auto* close =
      MakeButton(this, QStringLiteral("comClose"), QStringLiteral("Close"), 2535, 6450, 1680, 420);
  auto* cancel = MakeButton(
      this, QStringLiteral("comCancel"), QStringLiteral("Cancel"), 4980, 6360, 1620, 435);
  connect(close, &QPushButton::clicked, this, &frmRESPONSE::Accept);
  connect(cancel, &QPushButton::clicked, this, &frmRESPONSE::Cancel);
}

void frmRESPONSE::SetUpEntryFields() {
  // Enter makes the current text the remembered one and keeps the focus; no arrow keys.
  entry_->SetArrowKeysEnabled(false);
  for (QLineEdit* field : {txtDMPF, txtNBND, txtDYNFRQ}) {
    entry_->SetEnterKeepsFocus(field);
    entry_->SetOnEnter(field, [field] {
      TheEditUndoValue().SetText(field->text());
      return true;
    });
  }
  // An empty exponent is 0, which stands for the option's own exponent.
  SetLeave(txtDMPF, [this] {
    if (auto v = TakeSingle(txtDMPF, "周波数のべき数", ShortestText(work_.DMPF), 0.0)) {
      work_.DMPF = *v;
    }
  });
  SetLeave(txtNBND, [this] {
    // The limits passed here keep the value within 0 to 32767, so the cast below cannot wrap round
    // to a negative band.
    if (auto n = TakeCount(txtNBND,
                           true,
                           0,
                           kLargestBand,
                           RangeRefusalText("平滑化の片側バンド幅", 0, kLargestBand),
                           QString::number(work_.NBND))) {
      work_.NBND = static_cast<std::int16_t>(*n);
    }
  });
  SetLeave(txtDYNFRQ, [this] {
    if (auto v = TakeSingle(txtDYNFRQ, "有効ひずみを0とする周波数", ShortestText(work_.DYNFRQ))) {
      work_.DYNFRQ = *v;
    }
  });
}

// Stores the option and lays out the fields that belong to it; FrequencyDependenceGroupsFor holds
// the rule. The constructor also calls it directly with a value that matches no option. Hiding a
// field does not clear it: the exponent, band and cut-off frequency stay in work_ and go to the
// case on Close, so they are back when the user returns to an option that shows them.
void frmRESPONSE::SelectFrequencyDependence(int i) {
  work_.IANATP = static_cast<std::int16_t>(i);
  const FrequencyDependenceGroups groups = FrequencyDependenceGroupsFor(work_.IANATP);
  if (groups.exponentShown) {
    lblDMPF1->setText(ToQString(groups.formula));
    lblDMPF1->adjustSize();
    lblDMPF2->setText(ToQString(groups.symbol));
    lblDMPF2->adjustSize();
  }
  if (groups.noteShown) {
    lblDMPF3->setText(ToQString(groups.note));
    lblDMPF3->adjustSize();
  }
  // The casts give the list one element type; labels and line edits cannot be mixed in it
  // otherwise.
  for (QWidget* w : {static_cast<QWidget*>(lblDMPF1),
                     static_cast<QWidget*>(lblDMPF2),
                     static_cast<QWidget*>(txtDMPF)}) {
    w->setVisible(groups.exponentShown);
  }
  lblDMPF3->setVisible(groups.noteShown);
  for (QWidget* w : {static_cast<QWidget*>(lblNBND1),
                     static_cast<QWidget*>(lblNBND2),
                     static_cast<QWidget*>(txtNBND)}) {
    w->setVisible(groups.smoothingShown);
  }
  lblDYNFRQ->setVisible(groups.cutOffShown);
  txtDYNFRQ->setVisible(groups.cutOffShown);
}

void frmRESPONSE::SelectScattering(int i) {
  work_.ISCAT = static_cast<std::int16_t>(i);
  // Depends on the case's materials as well as on the option, so it is worked out anew with each
  // selection.
  comSanran->setVisible(GroundPatternButtonShown(work_.ISCAT, case_.materials));
}

void frmRESPONSE::OpenPattern() {
  // Hands over the pattern from the working copy, including changes accepted earlier but not yet
  // in the case.
  OpenScatteringPattern(state_, SanranCaller{callerId_, 0}, work_.GroundScatter);
}

void frmRESPONSE::Activated() {
  MoveToTopLeft(this);
  // TakeBack may return nothing, and work_ then stays as it is. A returned pattern goes into the
  // working copy only, so Cancel in this window drops it as well.
  if (auto handBack = state_.sanran.TakeBack(callerId_)) work_.GroundScatter = handBack->pattern;
}

void frmRESPONSE::changeEvent(QEvent* event) {
  SettingWindow::changeEvent(event);
  // The event comes both on gaining and on losing activation; isActiveWindow picks out the gain.
  // That includes the moment the user returns from the pattern window.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) Activated();
}

void frmRESPONSE::Accept() {
  // The focused field has not been left yet, so without this its latest text would be missing from
  // work_.
  CommitFocusedField();
  case_.response = work_;
  CloseAccepted();
}

void frmRESPONSE::Cancel() {
  // Nothing has to be undone, since the handlers wrote to work_ and not to the case.
  CloseByProgram();
}

}  // namespace grova
