// The three request windows of step 5 driven by their control names: time histories,
// transfer-function pairs and response spectra.
#include <QGroupBox>
#include <QLabel>

#include "editors/analysis/frmAMPRESP.h"
#include "editors/analysis/frmSPECOUT.h"
#include "editors/analysis/frmTIMERESP.h"
#include "tests/editors/analysis/WindowTestSupport.h"

namespace grova {
namespace {

// Drives three request windows through their controls and checks what reaches the analysis case. A
// test prepares the case, opens a window on it, types or chooses values, then presses comClose or
// comCancel. The result is read in three places: the request record in the case, the calls noted
// by the step recorder, and the messages caught by the scripted dialog service. A refused close
// shows up as a message with no step call. Layer counts and stored requests have to be in the case
// before the window is opened, because the window fills its fields from them.
class RequestWindowTest : public ::testing::Test {
 protected:
  // The window is shown because the isVisible checks are false for children of a hidden window.
  // The caller owns the result as a local of the test body, so it is destroyed before kase and
  // steps, which it works on.
  template <class W>
  std::unique_ptr<W> Open() {
    auto w = std::make_unique<W>(*kase, steps);
    w->show();
    return w;
  }
  static QLineEdit* Field(QWidget& w, const QString& name) { return Child<QLineEdit>(&w, name); }
  // click() goes through the button's clicked signal and does nothing on a disabled button, so a
  // wrongly disabled button makes the following expectations fail.
  static void Click(QWidget& w, const char* name) {
    Child<QPushButton>(&w, QString::fromLatin1(name))->click();
  }
  // Layers count from 1 and list rows from 0: layer 5 is row 4. Choosing the row that is already
  // current emits no change signal.
  static void Choose(QWidget& w, const char* list, int layer) {
    Child<QComboBox>(&w, QString::fromLatin1(list))->setCurrentIndex(layer - 1);
  }
  // setChecked emits toggled but not clicked, and nothing if the option is already on. The windows
  // therefore have to react to the change of state, not to the mouse click.
  static void Select(QWidget& w, const char* option) {
    Child<QRadioButton>(&w, QString::fromLatin1(option))->setChecked(true);
  }

  // googletest builds a new fixture for each test, so changes to the case do not carry over from
  // one test to the next.
  std::unique_ptr<AnalysisCase> kase = NewCase(10);
  StepRecorder steps;
  ScriptedDialogService dialogs;
  // Declared after dialogs so that it is destroyed first; the installed service must not outlive
  // the object it points to.
  ScopedDialogService installed{dialogs};
};

// ---- frmTIMERESP -----------------------------------------------------------------------------

TEST_F(RequestWindowTest, TimeHistoryRowsAreStoredAndComeBack) {
  auto w = Open<frmTIMERESP>();
  EXPECT_EQ(Field(*w, QStringLiteral("txtOUTFIL"))->text(), QStringLiteral("time.out"));
  // The fifth row exists but is hidden for this case; the Enter test below relies on that too.
  EXPECT_FALSE(Field(*w, QStringLiteral("txtTime(5)"))->isVisible());
  TypeInto(Field(*w, QStringLiteral("txtTime(2)")), QStringLiteral("2"));
  TypeInto(Field(*w, QStringLiteral("txtTime(4)")), QStringLiteral("1-3"));
  Click(*w, "comClose");
  EXPECT_TRUE(dialogs.messages().empty());
  // One accepted close gives exactly one call, for step 5.
  EXPECT_EQ(steps.calls, (std::vector<std::pair<int, std::int16_t>>{{5, 0}}));
  const TimeHistoryRequests& r = kase->timeRequests;
  EXPECT_EQ(r.TimeFileCount, 1);
  // Entries are layers, not rows: row 2 gives one ("2") and row 4 gives three ("1-3"), together 4.
  EXPECT_EQ(r.TimeEntryCount[1], 4);
  EXPECT_EQ(r.TimeFileName[1], "time.out");

  auto again = Open<frmTIMERESP>();
  EXPECT_EQ(Field(*again, QStringLiteral("txtTime(2)"))->text(), QStringLiteral("2"));
  // The range was stored as single layers, so it comes back as a list and not as the text that was
  // typed. The entries also return to the rows they were typed in, with rows 1 and 3 not closed
  // up.
  EXPECT_EQ(Field(*again, QStringLiteral("txtTime(4)"))->text(), QStringLiteral("1,2,3"));
}

TEST_F(RequestWindowTest, TimeHistoryAllRowIsStoredAsMinusKind) {
  kase->profile.NLAY = 6;
  auto w = Open<frmTIMERESP>();
  TypeInto(Field(*w, QStringLiteral("txtTime(3)")), QStringLiteral("ALL"));
  Click(*w, "comClose");
  // ALL as the sole entry is not expanded to the 6 layers. The count becomes the negated row
  // number, here -3 for row 3, so code that reads TimeEntryCount has to test the sign before using
  // it as a count.
  EXPECT_EQ(kase->timeRequests.TimeEntryCount[1], -3);
}

// Two ALL rows over 60 layers make 120 entries, above the limit of 100. Either row alone would
// stay below it, so the check has to work on the sum over the rows.
TEST_F(RequestWindowTest, TimeHistoryRefusesMoreEntriesThanTheTableHolds) {
  kase->profile.NLAY = 60;
  auto w = Open<frmTIMERESP>();
  TypeInto(Field(*w, QStringLiteral("txtTime(1)")), QStringLiteral("ALL"));
  TypeInto(Field(*w, QStringLiteral("txtTime(2)")), QStringLiteral("ALL"));
  Click(*w, "comClose");
  EXPECT_EQ(MessageTexts(dialogs),
            QStringList{QStringLiteral("時刻歴波形を出力する層の数が100を超えています")});
  EXPECT_TRUE(steps.calls.empty());
  // The window stays open after the refusal, so the user can correct the rows.
  EXPECT_TRUE(w->isVisible());
}

TEST_F(RequestWindowTest, TimeHistoryEnterWalksTheRows) {
  auto w = Open<frmTIMERESP>();
  // QApplication::focusWidget() reports a widget of the active window, so the window is made
  // active before focus is set and read.
  QApplication::setActiveWindow(w.get());
  QLineEdit* row4 = Field(*w, QStringLiteral("txtTime(4)"));
  row4->setFocus();
  PressKey(row4, Qt::Key_Return);
  // Row 4 is the last visible row. Enter skips the hidden row 5 and goes on to the file name.
  EXPECT_EQ(QApplication::focusWidget(), Field(*w, QStringLiteral("txtOUTFIL")));
}

// ---- frmAMPRESP ------------------------------------------------------------------------------

TEST_F(RequestWindowTest, TransferNewCaseAsksForTheFirstTarget) {
  auto w = Open<frmAMPRESP>();
  // The default name is in the case as soon as the window opens, before any close.
  EXPECT_EQ(kase->transferRequests.TransferFileName[1], "transf.out");
  EXPECT_EQ(Field(*w, QStringLiteral("txtNAMP"))->text(), QStringLiteral("1"));
  EXPECT_TRUE(Child<QRadioButton>(w.get(), QStringLiteral("optLAYER0(0)"))->isChecked());
  // Row -1 means that no layer is chosen yet, which is what the close below refuses.
  EXPECT_EQ(Child<QComboBox>(w.get(), QStringLiteral("cmbLAYER0"))->currentIndex(), -1);
  EXPECT_EQ(Child<QGroupBox>(w.get(), QStringLiteral("fraLAYER0"))->title(),
            QStringLiteral("対象層 #1"));
  Click(*w, "comClose");
  EXPECT_EQ(MessageTexts(dialogs),
            QStringList{QStringLiteral("1つ目の対象層の層番号を選択して下さい")});
  EXPECT_TRUE(steps.calls.empty());
}

TEST_F(RequestWindowTest, TransferPairsAreCheckedInOrderAndStoredSigned) {
  auto w = Open<frmAMPRESP>();
  TypeInto(Field(*w, QStringLiteral("txtNAMP")), QStringLiteral("2"));
  Select(*w, "optLAYER0(1)");  // incident wave before the layer: the value stays 0
  // The option is kept as the sign of the layer number, and 0 has no sign. The window must
  // remember the choice by itself until a layer is picked; layer 2 then becomes -2.
  EXPECT_EQ(w->working().target[1], 0);
  Choose(*w, "cmbLAYER0", 2);
  Choose(*w, "cmbLAYER1", 5);
  EXPECT_EQ(w->working().target[1], -2);
  Click(*w, "comNextS");
  EXPECT_EQ(w->currentPair(), 2);
  // Pair 2 gets a target but no base, while pair 1 is complete. The close must pass pair 1 and
  // stop at the base of pair 2.
  Choose(*w, "cmbLAYER0", 3);
  Click(*w, "comClose");
  EXPECT_EQ(MessageTexts(dialogs),
            QStringList{QStringLiteral("2つ目の基準層の層番号を選択して下さい")});
  // After the refusal pair 2 is still the one on show, so this choice completes it.
  Choose(*w, "cmbLAYER1", 1);
  Click(*w, "comClose");
  // The refused close added no call, so the accepted one is the first.
  ASSERT_EQ(steps.calls.size(), 1u);
  const TransferRequests& r = kase->transferRequests;
  EXPECT_EQ(r.TransferFileCount, 1);
  EXPECT_EQ(r.TransferCount[1], 2);
  // First index is the file, second the pair, both from 1. Pair 1 keeps its minus sign; pair 2 was
  // left on the other option and stays positive.
  EXPECT_EQ(r.TransferTarget[1][1], -2);
  EXPECT_EQ(r.TransferBase[1][1], 5);
  EXPECT_EQ(r.TransferTarget[1][2], 3);
  EXPECT_EQ(r.TransferBase[1][2], 1);
}

// Halves go to the even number: 2.5 gives 2 and 3.5 gives 4. Rounding halves up would give 3 for
// the first, so the two values together tell the rules apart.
TEST_F(RequestWindowTest, TransferPairCountIsRoundedAndLimited) {
  auto w = Open<frmAMPRESP>();
  TypeInto(Field(*w, QStringLiteral("txtNAMP")), QStringLiteral("2.5"));
  EXPECT_EQ(w->working().pairCount, 2);
  TypeInto(Field(*w, QStringLiteral("txtNAMP")), QStringLiteral("3.5"));
  EXPECT_EQ(w->working().pairCount, 4);
  TypeInto(Field(*w, QStringLiteral("txtNAMP")), QStringLiteral("101"));
  EXPECT_EQ(MessageTexts(dialogs),
            QStringList{QStringLiteral("増幅スペクトルの数は0から100の範囲で入力して下さい")});
  // A refused count leaves the last accepted one in force, and the box goes back to showing it.
  EXPECT_EQ(w->working().pairCount, 4);
  EXPECT_EQ(Field(*w, QStringLiteral("txtNAMP"))->text(), QStringLiteral("4"));
}

// With no pairs wanted the close does not ask for a target layer, although none is chosen. The
// step is still reported, and the file count 0 marks the output as off.
TEST_F(RequestWindowTest, TransferCountZeroSwitchesTheOutputOff) {
  auto w = Open<frmAMPRESP>();
  TypeInto(Field(*w, QStringLiteral("txtNAMP")), QStringLiteral("0"));
  Click(*w, "comClose");
  EXPECT_TRUE(dialogs.messages().empty());
  EXPECT_EQ(kase->transferRequests.TransferFileCount, 0);
  EXPECT_EQ(steps.calls.size(), 1u);
}

TEST_F(RequestWindowTest, TransferStoredLayersAreShownWithinTheColumn) {
  kase->transferRequests.TransferCount[1] = 1;
  // Layer 12 lies below a column of 10. The limit applies to the layer number and leaves the sign
  // alone, so -12 becomes -10 and not a positive layer.
  kase->transferRequests.TransferTarget[1][1] = -12;
  kase->transferRequests.TransferBase[1][1] = 12;
  auto w = Open<frmAMPRESP>();
  EXPECT_TRUE(Child<QRadioButton>(w.get(), QStringLiteral("optLAYER0(1)"))->isChecked());
  EXPECT_EQ(Child<QComboBox>(w.get(), QStringLiteral("cmbLAYER0"))->currentText(),
            QStringLiteral("10"));
  Click(*w, "comClose");
  // The limited values are stored on close even though the user touched nothing.
  EXPECT_EQ(kase->transferRequests.TransferTarget[1][1], -10);
  EXPECT_EQ(kase->transferRequests.TransferBase[1][1], 10);
}

// ---- frmSPECOUT ------------------------------------------------------------------------------

TEST_F(RequestWindowTest, SpectrumNewCaseChecksLayerThenDamping) {
  auto w = Open<frmSPECOUT>();
  // Opening the window on a new case already writes the damping count and the file name into it.
  EXPECT_EQ(kase->spectrumRequests.NDMP, 1);
  EXPECT_EQ(kase->spectrumRequests.SpectrumFileName[1], "resp.out");
  EXPECT_EQ(Field(*w, QStringLiteral("txtRESP"))->text(), QStringLiteral("1"));
  EXPECT_TRUE(Field(*w, QStringLiteral("txtDMP(0)"))->isVisible());
  EXPECT_FALSE(Field(*w, QStringLiteral("txtDMP(1)"))->isVisible());
  EXPECT_EQ(Field(*w, QStringLiteral("txtDMP(0)"))->text(), QStringLiteral("0"));
  EXPECT_TRUE(Child<QRadioButton>(w.get(), QStringLiteral("optITYP(1)"))->isChecked());
  // Each close reports the first problem it meets. The first stops at the layer; once layer 4 is
  // chosen, the second gets as far as the damping ratio, still 0.
  Click(*w, "comClose");
  Choose(*w, "cmbLAYER", 4);
  Click(*w, "comClose");
  EXPECT_EQ(MessageTexts(dialogs),
            (QStringList{QStringLiteral("1つ目のスペクトルの層番号を選択して下さい"),
                         QStringLiteral("1つ目のスペクトルの減衰定数が0または負の値です")}));
  TypeInto(Field(*w, QStringLiteral("txtDMP(0)")), QStringLiteral("1"));
  // Clears the two messages already compared, so that the next list holds the new one alone.
  dialogs.ClearRecord();
  Click(*w, "comClose");
  // The bounds themselves are refused: 0 above, and 1 here.
  EXPECT_EQ(MessageTexts(dialogs),
            QStringList{QStringLiteral("1つ目のスペクトルの減衰定数が1を超えています")});
  TypeInto(Field(*w, QStringLiteral("txtDMP(0)")), QStringLiteral("0.05"));
  Select(*w, "optComp(1)");
  Select(*w, "optITYP(2)");
  Click(*w, "comClose");
  ASSERT_EQ(steps.calls.size(), 1u);
  const SpectrumRequests& r = kase->spectrumRequests;
  EXPECT_EQ(r.SpectrumFileCount, 1);
  // The minus sign comes from optComp(1); the type chosen with optITYP(2) has its own field.
  EXPECT_EQ(r.SpectrumLayer[1][1], -4);
  EXPECT_EQ(r.ITYP[1][1], 2);
  // The box takes a ratio and the case holds percent: 0.05 is stored as 5.
  EXPECT_FLOAT_EQ(r.SpectrumDamping[1][1][1], 5.0f);
}

TEST_F(RequestWindowTest, SpectrumDampingCountShowsItsBoxes) {
  auto w = Open<frmSPECOUT>();
  // The label is looked up under fraFile, so one with the same name in another frame would not be
  // taken.
  auto* fraFile = Child<QGroupBox>(w.get(), QStringLiteral("fraFile"));
  EXPECT_EQ(Child<QLabel>(fraFile, QStringLiteral("lblLabel(1)"))->text(),
            QStringLiteral("減衰定数の数（10まで）"));
  // A count below 1 is raised to 1 without a message, whereas 11 further down is refused with one.
  // The message list there holds a single entry for that reason.
  TypeInto(Field(*w, QStringLiteral("txtNDMP")), QStringLiteral("-2"));
  EXPECT_EQ(Field(*w, QStringLiteral("txtNDMP"))->text(), QStringLiteral("1"));
  TypeInto(Field(*w, QStringLiteral("txtNDMP")), QStringLiteral("3"));
  // The boxes are numbered from 0, so three ratios use txtDMP(0) to txtDMP(2).
  EXPECT_TRUE(Field(*w, QStringLiteral("txtDMP(2)"))->isVisible());
  EXPECT_FALSE(Field(*w, QStringLiteral("txtDMP(3)"))->isVisible());
  TypeInto(Field(*w, QStringLiteral("txtNDMP")), QStringLiteral("11"));
  EXPECT_EQ(MessageTexts(dialogs),
            QStringList{QStringLiteral("減衰定数の数は1から10の範囲で入力して下さい")});
  EXPECT_EQ(w->working().dampingCount, 3);

  QApplication::setActiveWindow(w.get());
  QLineEdit* last = Field(*w, QStringLiteral("txtDMP(2)"));
  last->setFocus();
  PressKey(last, Qt::Key_Return);
  // Enter in the last visible box skips the hidden ones and goes to the file name.
  EXPECT_EQ(QApplication::focusWidget(), Field(*w, QStringLiteral("txtOUTFIL")));
}

TEST_F(RequestWindowTest, SpectrumNextOneGetsLayerOneWhenTheListIsCleared) {
  auto w = Open<frmSPECOUT>();
  TypeInto(Field(*w, QStringLiteral("txtRESP")), QStringLiteral("2"));
  Choose(*w, "cmbLAYER", 5);
  Click(*w, "comNextR");
  EXPECT_EQ(w->currentSpectrum(), 2);
  // Spectrum 2 had no layer of its own. Moving to it gives it layer 1 rather than leaving it
  // blank, and the 5 chosen for spectrum 1 must not be carried over or lost.
  EXPECT_EQ(w->working().layer[2], 1);
  EXPECT_EQ(w->working().layer[1], 5);
}

TEST_F(RequestWindowTest, SpectrumTypeWithoutAnOptionShowsNone) {
  SpectrumRequests& r = kase->spectrumRequests;
  r.SpectrumCount[1] = 2;
  r.SpectrumLayer[1][1] = 1;
  // Type 2 differs from the default 1, so an option left on from spectrum 1 can be told from a
  // default that was filled in.
  r.ITYP[1][1] = 2;
  r.SpectrumLayer[1][2] = 1;
  r.ITYP[1][2] = 7;  // no option stands for it
  auto w = Open<frmSPECOUT>();
  EXPECT_TRUE(Child<QRadioButton>(w.get(), QStringLiteral("optITYP(2)"))->isChecked());
  Click(*w, "comNextR");
  // Qt refuses to uncheck the checked button of an exclusive group directly, so showing none takes
  // more than setChecked(false). Without that, option 2 of spectrum 1 would still be on here.
  for (int t = 1; t <= 3; ++t) {
    EXPECT_FALSE(Child<QRadioButton>(w.get(), QStringLiteral("optITYP(%1)").arg(t))->isChecked())
        << t;
  }
  // Showing the unknown type must not change it; it stays 7 until the user picks an option.
  EXPECT_EQ(w->working().type[2], 7);
  Select(*w, "optITYP(3)");
  EXPECT_EQ(w->working().type[2], 3);
  // Going back proves that the 3 was given to spectrum 2 alone.
  Click(*w, "comBeforeR");
  EXPECT_TRUE(Child<QRadioButton>(w.get(), QStringLiteral("optITYP(2)"))->isChecked());
}

TEST_F(RequestWindowTest, SpectrumTypeZeroGetsItsDefaultOnlyWhenShown) {
  SpectrumRequests& r = kase->spectrumRequests;
  r.SpectrumFileCount = 1;
  r.SpectrumCount[1] = 3;
  for (int j = 1; j <= 3; ++j) {
    r.SpectrumLayer[1][j] = 1;
    r.ITYP[1][j] = 0;
    // Percent, as the case stores it; it has to lie within the allowed range or the close would
    // stop at the damping check.
    r.SpectrumDamping[1][1][j] = 5;
  }
  auto w = Open<frmSPECOUT>();
  Click(*w, "comNextR");  // spectrum 2 is shown; spectrum 3 never
  Click(*w, "comClose");
  EXPECT_TRUE(MessageTexts(dialogs).isEmpty()) << MessageTexts(dialogs).join(u'|').toStdString();
  EXPECT_EQ(r.ITYP[1][1], 1);
  EXPECT_EQ(r.ITYP[1][2], 1);
  // The default type is filled in when a spectrum is shown. Spectrum 3 was not, so its 0 goes
  // through the close unchanged.
  EXPECT_EQ(r.ITYP[1][3], 0);
}

// Letters where a number belongs are refused and the old value shown again; an emptied
// damping ratio is one not entered yet (0), which the accept asks for.
TEST_F(RequestWindowTest, SpectrumNumbersTypedAsLettersAreRefused) {
  auto w = Open<frmSPECOUT>();
  TypeInto(Field(*w, QStringLiteral("txtRESP")), QStringLiteral("abc"));
  TypeInto(Field(*w, QStringLiteral("txtNDMP")), QStringLiteral("two"));
  TypeInto(Field(*w, QStringLiteral("txtDMP(0)")), QStringLiteral("0.05"));
  // The earlier 0.05 makes the refusal visible: the box must return to the last accepted value,
  // not to the 0 it opened with.
  TypeInto(Field(*w, QStringLiteral("txtDMP(0)")), QStringLiteral("5%"));
  EXPECT_EQ(MessageTexts(dialogs),
            (QStringList{QStringLiteral("応答スペクトルの層数は0から100の範囲で入力して下さい"),
                         QStringLiteral("減衰定数の数は数値で入力して下さい"),
                         QStringLiteral("減衰定数は数値で入力して下さい")}));
  EXPECT_EQ(Field(*w, QStringLiteral("txtNDMP"))->text(), QStringLiteral("1"));
  EXPECT_EQ(Field(*w, QStringLiteral("txtDMP(0)"))->text(), QStringLiteral("0.05"));
  EXPECT_FLOAT_EQ(w->working().damping[1][0], 0.05f);
  TypeInto(Field(*w, QStringLiteral("txtDMP(0)")), QString());
  // Emptying the box is accepted without a message, so the count stays at 3.
  EXPECT_EQ(MessageTexts(dialogs).size(), 3);
  EXPECT_FLOAT_EQ(w->working().damping[1][0], 0);
  // Beyond a single the case file could not carry the ratio.
  TypeInto(Field(*w, QStringLiteral("txtDMP(0)")), QStringLiteral("0.05"));
  // The largest single-precision value is about 3.4e38, so 1e40 is a readable number that still
  // cannot be held.
  TypeInto(Field(*w, QStringLiteral("txtDMP(0)")), QStringLiteral("1e40"));
  ASSERT_EQ(MessageTexts(dialogs).size(), 4);
  EXPECT_EQ(MessageTexts(dialogs).back(), QStringLiteral("減衰定数の値が範囲を超えています"));
  EXPECT_EQ(Field(*w, QStringLiteral("txtDMP(0)"))->text(), QStringLiteral("0.05"));
  EXPECT_FLOAT_EQ(w->working().damping[1][0], 0.05f);
}

TEST_F(RequestWindowTest, SpectrumUnusableNameIsRefused) {
  auto w = Open<frmSPECOUT>();
  // Layer and damping are made valid first, so that the close gets as far as the file name.
  Choose(*w, "cmbLAYER", 1);
  TypeInto(Field(*w, QStringLiteral("txtDMP(0)")), QStringLiteral("0.05"));
  TypeInto(Field(*w, QStringLiteral("txtOUTFIL")), QStringLiteral("fort.tmp"));
  Click(*w, "comClose");
  EXPECT_EQ(
      MessageTexts(dialogs),
      QStringList{QStringLiteral(
          "「fort.tmp」は出力ファイル名に使用できません（解析で使用するファイルと同じ名前です）")});
  EXPECT_TRUE(steps.calls.empty());
  TypeInto(Field(*w, QStringLiteral("txtOUTFIL")), QStringLiteral(" "));
  Click(*w, "comClose");
  // A blank name does not reach the case; the default stands there after the close.
  EXPECT_EQ(kase->spectrumRequests.SpectrumFileName[1], "resp.out");
}

// The deck carries 20 characters of a name and drops trailing blanks: such names are refused
// where they are typed, with the reason, and nothing is stored.
TEST_F(RequestWindowTest, TimeHistoryNameTheDeckCannotCarryIsRefused) {
  struct Typed {
    QString name;
    QString message;
  };
  // The first name is short enough but ends in a blank. The second has 10 + 7 + 4 = 21 characters,
  // one over the limit.
  for (const Typed& t :
       {Typed{QStringLiteral("hist.out "),
              QStringLiteral(
                  "「hist.out 」は出力ファイル名に使用できません（末尾に空白があります）")},
        Typed{QStringLiteral("abcdefghij0123456.out"),
              QStringLiteral("「abcdefghij0123456.out」は出力ファイル名に使用できません"
                             "（20文字を超えています）")}}) {
    auto w = Open<frmTIMERESP>();
    dialogs.ClearRecord();
    // With a layer entered there is something to store, so the file count 0 below comes from the
    // refusal and not from an empty request.
    TypeInto(Field(*w, QStringLiteral("txtTime(2)")), QStringLiteral("2"));
    TypeInto(Field(*w, QStringLiteral("txtOUTFIL")), t.name);
    Click(*w, "comClose");
    EXPECT_EQ(MessageTexts(dialogs), QStringList{t.message});
    EXPECT_TRUE(steps.calls.empty());
    EXPECT_EQ(kase->timeRequests.TimeFileCount, 0);
  }
}

// The blocks destroy one window before the next opens. The message is expected three times, once
// for each window.
TEST_F(RequestWindowTest, EveryRequestWindowSaysWhenItClosesWithoutStoring) {
  {
    auto w = Open<frmTIMERESP>();
    Click(*w, "comCancel");
  }
  {
    auto w = Open<frmAMPRESP>();
    Click(*w, "comCancel");
  }
  {
    auto w = Open<frmSPECOUT>();
    Click(*w, "comCancel");
  }
  EXPECT_EQ(MessageTexts(dialogs), QStringList(3, QStringLiteral("設定値を更新しないで閉じます")));
  EXPECT_TRUE(steps.calls.empty());
}

}  // namespace
}  // namespace grova
