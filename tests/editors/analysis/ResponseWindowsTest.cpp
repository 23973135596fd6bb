// The response-options and scattering-pattern windows driven by their control names: which
// groups each option shows, and the hand-over of a pattern between the windows.
#include <QGroupBox>

#include "editors/analysis/frmRESPONSE.h"
#include "editors/analysis/frmSanran.h"
#include "platform/ModelessWindow.h"
#include "plot/PlotCanvasBackends.h"
#include "state/ProgramState.h"
#include "tests/editors/analysis/WindowTestSupport.h"

namespace grova {
namespace {

// Checks the response-options window and the scattering-pattern window, alone and together. The
// response window edits a working copy of the case's options and writes it back on comClose. The
// pattern window writes its fields straight into the shared record state.sanran; its own comClose
// marks the pattern as accepted, and the window that handed it over takes it back when it is
// activated. Tests therefore call Activated() by hand between the two closes. What a window should
// show at opening has to be in the state before it is created.
class ResponseWindowTest : public ::testing::Test {
 protected:
  ResponseWindowTest() { SetUpCase(state.analysisCase()); }
  // The body runs before the members are destroyed, so a pattern window still open goes while the
  // state it edits exists. Tests that open none leave the pointer null.
  ~ResponseWindowTest() override {
    if (state.sanranDialog) delete state.sanranDialog.data();
  }
  static void SetUpCase(AnalysisCase& c) {
    ResetCaseDefaults(c);
    c.profile.NLAY = 10;
    // One input direction is the starting point; the test for two directions sets IMULT to 2
    // before opening.
    c.control.IMULT = 1;
    c.response.ISHCON = 1;
  }
  std::unique_ptr<frmRESPONSE> Open() {
    auto w = std::make_unique<frmRESPONSE>(state);
    w->show();
    return w;
  }
  // Null when no pattern window exists, which is why the tests assert on it before using it.
  frmSanran* Pattern() { return qobject_cast<frmSanran*>(state.sanranDialog.data()); }
  template <class W = QWidget>
  static W* Get(QWidget* w, const QString& name) {
    return Child<W>(w, name);
  }
  // isVisibleTo asks whether the control would show if the window did. The answer covers the
  // frames around the control but does not depend on the window itself being on screen.
  static bool Shown(QWidget* w, const char* name) {
    return Get(w, QString::fromLatin1(name))->isVisibleTo(w);
  }
  static void Click(QWidget* w, const char* name) {
    Get<QPushButton>(w, QString::fromLatin1(name))->click();
  }
  // As the option goes through setChecked, a choice that is already on triggers nothing. Tests
  // that want a reaction choose another option first.
  static void Select(QWidget* w, const QString& option) {
    Get<QRadioButton>(w, option)->setChecked(true);
  }

  ProgramState state;
  ScriptedDialogService dialogs;
  ScopedDialogService installed{dialogs};
};

// ---- Frequency dependence: the three groups for each option ---------------------------------

struct IanatpRow {
  int option;
  // Governs the formula label, the symbol label and the txtDMPF box together.
  bool exponent;
  // The texts are compared when their group shows, so rows that hide the group hold null here.
  const char* formula;
  const char* symbol;
  // Separate from the exponent, because option 4 shows the exponent without a note.
  bool note;
  const char* noteText;
  bool smoothing;
  bool cutOff;
};

// Joins the fixture with the table row, so each row runs as its own test with a new state and
// window.
class FrequencyDependenceTest : public ResponseWindowTest,
                                public ::testing::WithParamInterface<IanatpRow> {};

// The table of the window's option rules; option 5 has no exponent and hides that group.
const IanatpRow kIanatpRows[] = {
    {1, false, nullptr, nullptr, false, nullptr, false, false},
    {2, true, "γeff=γmax-A{Log(f)-Log(fp)}^m", "m=", true, "0のとき m=2.0", true, true},
    {3, true, "γeff(ω)=α*γmax{F(ω)/Fmax}^m", "m=", true, "0のとき m=1.0", true, false},
    {4, true, "h=ho×f^a", "a=", false, nullptr, true, false},
    {5, false, nullptr, nullptr, false, nullptr, true, false},
};

TEST_P(FrequencyDependenceTest, OptionShowsItsGroups) {
  const IanatpRow& row = GetParam();
  auto w = Open();
  // From option 2 (every group shown), so that each row's hiding is seen too.
  Select(w.get(), QStringLiteral("optIANATP(2)"));
  // For row 2 this changes nothing, as option 2 is already on; that row checks the state reached
  // by the line before.
  Select(w.get(), QStringLiteral("optIANATP(%1)").arg(row.option));
  EXPECT_EQ(w->working().IANATP, row.option);
  EXPECT_EQ(Shown(w.get(), "lblDMPF1"), row.exponent);
  EXPECT_EQ(Shown(w.get(), "lblDMPF2"), row.exponent);
  EXPECT_EQ(Shown(w.get(), "txtDMPF"), row.exponent);
  EXPECT_EQ(Shown(w.get(), "lblDMPF3"), row.note);
  EXPECT_EQ(Shown(w.get(), "lblNBND1"), row.smoothing);
  EXPECT_EQ(Shown(w.get(), "lblNBND2"), row.smoothing);
  EXPECT_EQ(Shown(w.get(), "txtNBND"), row.smoothing);
  EXPECT_EQ(Shown(w.get(), "lblDYNFRQ"), row.cutOff);
  EXPECT_EQ(Shown(w.get(), "txtDYNFRQ"), row.cutOff);
  // The guard keeps the null texts of the other rows out of the comparison.
  if (row.exponent) {
    // The expected texts are UTF-8 bytes with Greek letters, hence fromUtf8 and not fromLatin1 as
    // for the control names.
    EXPECT_EQ(Get<QLabel>(w.get(), QStringLiteral("lblDMPF1"))->text(),
              QString::fromUtf8(row.formula));
    EXPECT_EQ(Get<QLabel>(w.get(), QStringLiteral("lblDMPF2"))->text(),
              QString::fromUtf8(row.symbol));
  }
  if (row.note) {
    EXPECT_EQ(Get<QLabel>(w.get(), QStringLiteral("lblDMPF3"))->text(),
              QString::fromUtf8(row.noteText));
  }
}

// One test per table row; a row added to the table is picked up here without further change.
INSTANTIATE_TEST_SUITE_P(Options, FrequencyDependenceTest, ::testing::ValuesIn(kIanatpRows));

// Nothing is selected here, so no change signal arrives. The groups must be hidden by the opening
// itself, not just by a reaction to a choice.
TEST_F(ResponseWindowTest, StartUpOptionHidesEveryGroup) {
  auto w = Open();
  EXPECT_TRUE(Get<QRadioButton>(w.get(), QStringLiteral("optIANATP(1)"))->isChecked());
  for (const char* name : {"lblDMPF1", "txtDMPF", "lblDMPF3", "txtNBND", "txtDYNFRQ"}) {
    EXPECT_FALSE(Shown(w.get(), name)) << name;
  }
}

TEST_F(ResponseWindowTest, FifthOptionStandsInsideItsFrame) {
  auto w = Open();
  auto* frame = Get<QGroupBox>(w.get(), QStringLiteral("fraIANATP"));
  auto* option = Get<QRadioButton>(w.get(), QStringLiteral("optIANATP(5)"));
  // geometry() is measured in the parent's coordinates and contentsRect() in the frame's own, so
  // the comparison holds because the option sits directly in that frame.
  EXPECT_TRUE(frame->contentsRect().contains(option->geometry())) << "option 5 is cut off";
  // And the frame stays clear of the buttons below it.
  EXPECT_LT(frame->geometry().bottom(), Get(w.get(), QStringLiteral("comCancel"))->y());
}

TEST_F(ResponseWindowTest, TwoDirectionInputAllowsOnlyTheFirstOption) {
  AnalysisCase& c = state.analysisCase();
  c.control.IMULT = 2;
  // Option 3 is stored but is not allowed with two directions. The window falls back to option 1,
  // and the close writes that 1 over the 3; ISHCON, which is allowed, must come through unchanged.
  c.response.IANATP = 3;
  c.response.ISHCON = 2;
  auto w = Open();
  for (int i = 2; i <= 5; ++i) {
    EXPECT_FALSE(Get(w.get(), QStringLiteral("optIANATP(%1)").arg(i))->isEnabled()) << i;
  }
  EXPECT_TRUE(Get<QRadioButton>(w.get(), QStringLiteral("optIANATP(1)"))->isChecked());
  EXPECT_TRUE(Shown(w.get(), "fraISHCON"));
  EXPECT_TRUE(Get<QRadioButton>(w.get(), QStringLiteral("optISHCON(2)"))->isChecked());
  Click(w.get(), "comClose");
  EXPECT_EQ(c.response.IANATP, 1);
  EXPECT_EQ(c.response.ISHCON, 2);
}

// The counterpart of the test above: with IMULT 1 the frame is hidden and the later options can be
// chosen.
TEST_F(ResponseWindowTest, OneDirectionInputHidesTheTwoDirectionFrame) {
  auto w = Open();
  EXPECT_FALSE(Shown(w.get(), "fraISHCON"));
  EXPECT_TRUE(Get(w.get(), QStringLiteral("optIANATP(5)"))->isEnabled());
}

// ---- Scattering: the pattern button ---------------------------------------------------------

struct IscatRow {
  // The stored and chosen ISCAT value, which is also the number of its option.
  int iscat;
  bool materialUsesGround;  // a material with MSCT 2
  bool button;
};

class ScatteringButtonTest : public ResponseWindowTest,
                             public ::testing::WithParamInterface<IscatRow> {};

// The six rows cover both material cases for each option. Option 0 hides the button and option 2
// shows it whatever the materials are; with option 1 it depends on a material having MSCT 2.
const IscatRow kIscatRows[] = {
    {0, false, false},
    {0, true, false},
    {1, false, false},
    {1, true, true},
    {2, false, true},
    {2, true, true},
};

TEST_P(ScatteringButtonTest, ButtonFollowsTheOptionAndTheMaterials) {
  const IscatRow& row = GetParam();
  AnalysisCase& c = state.analysisCase();
  c.materials.NMAT = 3;
  // Material 1 has MSCT 1 in both cases, which must not count as a reason to show the button.
  c.materials.MSCT[1] = 1;
  // Set on the last of the 3 materials, so a search that stops before NMAT would miss it.
  if (row.materialUsesGround) c.materials.MSCT[3] = 2;
  c.response.ISCAT = static_cast<std::int16_t>(row.iscat);
  auto w = Open();
  EXPECT_EQ(Shown(w.get(), "comSanran"), row.button);
  // Chosen by the user from another option, the same rule holds.
  Select(w.get(), QStringLiteral("optISCAT(%1)").arg(row.iscat == 0 ? 2 : 0));
  Select(w.get(), QStringLiteral("optISCAT(%1)").arg(row.iscat));
  EXPECT_EQ(Shown(w.get(), "comSanran"), row.button);
  EXPECT_EQ(w->working().ISCAT, row.iscat);
}

// Runs the rule for each of the six rows, both at opening and after a choice.
INSTANTIATE_TEST_SUITE_P(Options, ScatteringButtonTest, ::testing::ValuesIn(kIscatRows));

// ---- Entry fields ------------------------------------------------------------------------------

TEST_F(ResponseWindowTest, EnterKeepsTheFocusAndRemembersTheText) {
  auto w = Open();
  // txtNBND is hidden under the start-up option, and a hidden field cannot take the focus.
  Select(w.get(), QStringLiteral("optIANATP(2)"));
  QApplication::setActiveWindow(w.get());
  auto* nbnd = Get<QLineEdit>(w.get(), QStringLiteral("txtNBND"));
  nbnd->setFocus();
  // Lets the pending focus events arrive before the text is changed, so the field's reaction to
  // gaining focus does not fall in the middle of the test.
  QApplication::processEvents();
  nbnd->setText(QStringLiteral("60"));
  PressKey(nbnd, Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), nbnd);
  // The whole text is selected, so typing on replaces it.
  EXPECT_EQ(nbnd->selectedText(), QStringLiteral("60"));
  nbnd->setText(QStringLiteral("7"));
  PressKey(nbnd, Qt::Key_Escape);
  // Enter made 60 the text to return to. Escape drops the 7 and restores 60, not the text the
  // field had when it got the focus.
  EXPECT_EQ(nbnd->text(), QStringLiteral("60"));
}

TEST_F(ResponseWindowTest, TypedValuesAreStoredOnClose) {
  auto w = Open();
  // Option 2 is the one that shows all three boxes filled in below.
  Select(w.get(), QStringLiteral("optIANATP(2)"));
  TypeInto(Get<QLineEdit>(w.get(), QStringLiteral("txtDMPF")), QStringLiteral("1.5"));
  TypeInto(Get<QLineEdit>(w.get(), QStringLiteral("txtNBND")), QStringLiteral("40.5"));
  TypeInto(Get<QLineEdit>(w.get(), QStringLiteral("txtDYNFRQ")), QStringLiteral("8"));
  Select(w.get(), QStringLiteral("optIVELOT(1)"));
  Select(w.get(), QStringLiteral("optLSTRS(0)"));
  Click(w.get(), "comClose");
  const ResponseOptions& r = state.analysisCase().response;
  EXPECT_EQ(r.IANATP, 2);
  // Exact comparison is fine here, because 1.5 and 8 have exact binary values.
  EXPECT_EQ(r.DMPF, 1.5f);
  EXPECT_EQ(r.NBND, 40);  // halves to the even number
  EXPECT_EQ(r.DYNFRQ, 8.0f);
  EXPECT_EQ(r.IVELOT, 1);
  EXPECT_EQ(r.LSTRS, 0);
  EXPECT_TRUE(dialogs.messages().empty());
}

// The choice went into the working copy alone, so the case still has option 1. Unlike the request
// windows, this one closes without a message.
TEST_F(ResponseWindowTest, CancelStoresNothingAndSaysNothing) {
  auto w = Open();
  Select(w.get(), QStringLiteral("optIANATP(4)"));
  Click(w.get(), "comCancel");
  EXPECT_EQ(state.analysisCase().response.IANATP, 1);
  EXPECT_TRUE(dialogs.messages().empty());
  EXPECT_FALSE(w->isVisible());
}

TEST_F(ResponseWindowTest, NegativeBandIsRefused) {
  auto w = Open();
  Select(w.get(), QStringLiteral("optIANATP(3)"));
  TypeInto(Get<QLineEdit>(w.get(), QStringLiteral("txtNBND")), QStringLiteral("-3"));
  // The message comes when the entry is finished, without waiting for the close.
  EXPECT_EQ(MessageTexts(dialogs),
            QStringList{QStringLiteral("平滑化の片側バンド幅は0から32767の範囲で入力して下さい")});
  // The working value is still the 0 from before, not a negative number or one cut to the range.
  EXPECT_EQ(w->working().NBND, 0);
}

TEST_F(ResponseWindowTest, LettersAndHugeNumbersAreRefusedTheOldValueKept) {
  // A value other than 0 is stored first, so that keeping the old value can be told from resetting
  // it.
  state.analysisCase().response.DYNFRQ = 6;
  auto w = Open();
  Select(w.get(), QStringLiteral("optIANATP(2)"));
  auto* cutOff = Get<QLineEdit>(w.get(), QStringLiteral("txtDYNFRQ"));
  TypeInto(cutOff, QStringLiteral("abc"));
  EXPECT_EQ(cutOff->text(), QStringLiteral("6"));
  // A proper number, but above the single-precision limit of about 3.4E38, so it gets the range
  // message and not the one for letters.
  TypeInto(cutOff, QStringLiteral("1E39"));
  EXPECT_EQ(cutOff->text(), QStringLiteral("6"));
  EXPECT_EQ(MessageTexts(dialogs),
            (QStringList{QStringLiteral("有効ひずみを0とする周波数は数値で入力して下さい"),
                         QStringLiteral("有効ひずみを0とする周波数の値が範囲を超えています")}));
  EXPECT_EQ(w->working().DYNFRQ, 6.0f);
  // An empty exponent is 0 (the option's own exponent).
  auto* exponent = Get<QLineEdit>(w.get(), QStringLiteral("txtDMPF"));
  // Typed first so that the emptied box has to bring the value down from 2.5; starting from 0
  // would prove nothing.
  TypeInto(exponent, QStringLiteral("2.5"));
  TypeInto(exponent, QString());
  EXPECT_EQ(w->working().DMPF, 0.0f);
}

TEST_F(ResponseWindowTest, PatternFieldRefusesLetters) {
  ScatteringPattern p{1, 0.1f, 0, 0, 2, 10, 0, 0};
  // The window shows what the record holds, so the pattern is handed over before the window is
  // made. The caller {1, 0} is window 1 with material 0.
  state.sanran.HandOver({1, 0}, p);
  // Built directly on the record as a local, so it is not registered in state.sanranDialog and the
  // fixture's destructor does not touch it.
  frmSanran w(state.sanran);
  w.show();
  auto* fundr = Get<QLineEdit>(&w, QStringLiteral("txtFUNDR"));
  TypeInto(fundr, QStringLiteral("x1"));
  EXPECT_EQ(MessageTexts(dialogs), QStringList{QStringLiteral("周波数は数値で入力して下さい")});
  EXPECT_EQ(fundr->text(), QStringLiteral("2"));
  // Read from the record without a close: accepted entries go there at once, and a refused one
  // must leave the 2 in place.
  EXPECT_EQ(state.sanran.pattern().FUNDR, 2.0f);
  TypeInto(Get<QLineEdit>(&w, QStringLiteral("txtCOEFA")), QString());
  EXPECT_EQ(state.sanran.pattern().COEFA, 0.0f);
}

// ---- The pattern window: sketch and fields of each type -------------------------------------

struct PatternRow {
  int type;
  // Whether the box of that name shows for the type; the three boxes shared by the types are
  // checked in the test itself.
  bool FUNDR, HUPER, FLOW, HLOW;
};

class PatternFieldsTest : public ResponseWindowTest,
                          public ::testing::WithParamInterface<PatternRow> {};

// The last row shows all four boxes, which makes type 4 the state to start from when hiding is
// tested.
const PatternRow kPatternRows[] = {
    {1, true, false, false, false},
    {2, false, true, false, false},
    {3, true, false, true, true},
    {4, true, true, true, true},
};

TEST_P(PatternFieldsTest, TypeShowsItsSketchAndCornerFields) {
  const PatternRow& row = GetParam();
  frmSanran w(state.sanran);
  w.show();
  // From type 4, so that a box the row hides was on show just before.
  Select(&w, QStringLiteral("optMHTP(4)"));
  Select(&w, QStringLiteral("optMHTP(%1)").arg(row.type));
  EXPECT_EQ(state.sanran.pattern().MHTP, row.type);
  for (int i = 1; i <= 4; ++i) {
    // Exactly one sketch may be visible; checking the other three catches one left over from type
    // 4.
    EXPECT_EQ(Get(&w, QStringLiteral("PicScFig(%1)").arg(i))->isVisible(), i == row.type) << i;
  }
  EXPECT_EQ(Shown(&w, "txtFUNDR"), row.FUNDR);
  EXPECT_EQ(Shown(&w, "txtHUPER"), row.HUPER);
  EXPECT_EQ(Shown(&w, "txtFLOW"), row.FLOW);
  EXPECT_EQ(Shown(&w, "txtHLOW"), row.HLOW);
  for (const char* always : {"txtCOEFA", "txtCOEFB", "txtFUPER"}) {
    EXPECT_TRUE(Shown(&w, always)) << always;
  }
}

INSTANTIATE_TEST_SUITE_P(Types, PatternFieldsTest, ::testing::ValuesIn(kPatternRows));

// Type 1 hides the HUPER and HLOW boxes. The values must stay in the record and not be cleared, so
// a user who tries another type and returns finds 0.3 and 0.01 again.
TEST_F(ResponseWindowTest, HiddenFieldsKeepTheirValues) {
  ScatteringPattern p{4, 0.1f, -0.5f, 0.5f, 1, 15, 0.01f, 0.3f};
  state.sanran.HandOver({1, 0}, p);
  frmSanran w(state.sanran);
  w.show();
  Select(&w, QStringLiteral("optMHTP(1)"));
  EXPECT_FALSE(Shown(&w, "txtHUPER"));
  Select(&w, QStringLiteral("optMHTP(4)"));
  EXPECT_EQ(Get<QLineEdit>(&w, QStringLiteral("txtHUPER"))->text(), QStringLiteral("0.3"));
  EXPECT_EQ(state.sanran.pattern().HUPER, 0.3f);
  EXPECT_EQ(state.sanran.pattern().HLOW, 0.01f);
}

// The sketch of type 3 traced against its corners: low level, rise, fall and the level tail.
TEST(ScatteringSketchTest, TypeThreeTracesItsCorners) {
  RecordingBackend recording(QSizeF(5010, 3435));
  PlotCanvas canvas(recording);
  DrawScatteringSketch(canvas, 3);
  std::vector<std::pair<QPointF, QPointF>> thick;
  int thin = 0;
  for (const auto& p : recording.OfKind(RecordingBackend::Kind::Line)) {
    // Width separates the curve from its guides: lines of width 3 are the curve, the rest is
    // counted as thin.
    if (p.width == 3) {
      thick.emplace_back(p.a, p.b);
    } else {
      ++thin;
    }
  }
  // Vertical values grow downwards, so going from 2805 to 885 is the rise. The pieces are listed
  // in drawing order and do not quite meet: the rise ends at 2205 across and the fall begins at
  // 2220.
  const std::vector<std::pair<QPointF, QPointF>> expected{{{-30, 2805}, {840, 2805}},
                                                          {{840, 2805}, {2205, 885}},
                                                          {{2220, 885}, {3495, 2520}},
                                                          {{3525, 2550}, {4950, 2550}}};
  EXPECT_EQ(thick, expected);
  // The number of dashes is left open; more than 3 is enough to show that the guides are not three
  // solid lines.
  EXPECT_GT(thin, 3);  // three dotted guides, in dashes
  const auto texts = recording.OfKind(RecordingBackend::Kind::Text);
  // Asserted, not just expected, because texts[0] is read next.
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, QStringLiteral("h=ho*f＾a"));
  EXPECT_EQ(texts[0].a, QPointF(3030, 1560));
}

// ---- The hand-over ---------------------------------------------------------------------------

TEST_F(ResponseWindowTest, AcceptedPatternReachesTheGroundPattern) {
  // ISCAT 2 shows the pattern button whatever the materials are.
  state.analysisCase().response.ISCAT = 2;
  auto w = Open();
  Click(w.get(), "comSanran");
  frmSanran* dialog = Pattern();
  ASSERT_NE(dialog, nullptr);
  // A type of 0 opens as type 1.
  EXPECT_TRUE(Get<QRadioButton>(dialog, QStringLiteral("optMHTP(1)"))->isChecked());
  Select(dialog, QStringLiteral("optMHTP(3)"));
  TypeInto(Get<QLineEdit>(dialog, QStringLiteral("txtCOEFA")), QStringLiteral("0.05"));
  TypeInto(Get<QLineEdit>(dialog, QStringLiteral("txtFLOW")), QStringLiteral("0.5"));
  // Activations before "Close" take nothing.
  w->Activated();
  // The dialog already stands at type 3, but the working copy keeps the type it handed over until
  // the pattern is accepted.
  EXPECT_EQ(w->working().GroundScatter.MHTP, 1);
  Click(dialog, "comClose");
  EXPECT_TRUE(dialogs.messages().empty());
  w->Activated();
  EXPECT_EQ(w->working().GroundScatter.MHTP, 3);
  EXPECT_EQ(w->working().GroundScatter.COEFA, 0.05f);
  EXPECT_EQ(w->working().GroundScatter.FLOW, 0.5f);
  // Taking the pattern clears the mark, so a later activation does not take it a second time.
  EXPECT_FALSE(state.sanran.accepted());
  // The second stage: the pattern has so far reached the working copy, and this close puts it into
  // the case.
  Click(w.get(), "comClose");
  EXPECT_EQ(state.analysisCase().response.GroundScatter.MHTP, 3);
  EXPECT_EQ(state.analysisCase().response.GroundScatter.FLOW, 0.5f);
}

TEST_F(ResponseWindowTest, CancelledPatternIsNotTaken) {
  state.analysisCase().response.ISCAT = 2;
  // Type 2 is a type that shows the txtHUPER box edited below.
  state.analysisCase().response.GroundScatter = {2, 0.1f, 0, 0, 0, 10, 0, 0.2f};
  auto w = Open();
  Click(w.get(), "comSanran");
  frmSanran* dialog = Pattern();
  ASSERT_NE(dialog, nullptr);
  TypeInto(Get<QLineEdit>(dialog, QStringLiteral("txtHUPER")), QStringLiteral("0.9"));
  Click(dialog, "comCancel");
  EXPECT_TRUE(dialogs.messages().empty());
  w->Activated();
  // The 0.9 was typed into the shared record, but without acceptance the activation leaves the
  // working copy at 0.2.
  EXPECT_EQ(w->working().GroundScatter.HUPER, 0.2f);
}

// A second window (the material editor, for its material 3) uses the same record: the pattern
// accepted for the response options is never handed to it, and while the dialog is open the
// second window's button leaves the dialog with the window that opened it.
TEST_F(ResponseWindowTest, PatternGoesBackOnlyToTheWindowThatOpenedIt) {
  state.analysisCase().response.ISCAT = 2;
  auto w = Open();
  // Stands in for the second window: an identity of its own is all the record needs to tell
  // callers apart.
  const std::uint64_t material = state.sanran.NewCallerId();
  Click(w.get(), "comSanran");
  frmSanran* dialog = Pattern();
  ASSERT_NE(dialog, nullptr);
  // The nines differ from the zeros of the response options, so any value that leaks from one
  // pattern to the other is seen.
  ScatteringPattern materialPattern{4, 9, 9, 9, 9, 9, 9, 9};
  OpenScatteringPattern(state, {material, 3}, materialPattern);
  // The same dialog stays and the record keeps its caller; material 0 is what the response window
  // handed over.
  EXPECT_EQ(Pattern(), dialog);
  EXPECT_NE(state.sanran.caller().window, material);
  EXPECT_EQ(state.sanran.caller().material, 0);
  TypeInto(Get<QLineEdit>(dialog, QStringLiteral("txtCOEFB")), QStringLiteral("-0.7"));
  Click(dialog, "comClose");
  // The material editor is activated first: it gets nothing.
  EXPECT_FALSE(state.sanran.TakeBack(material).has_value());
  w->Activated();
  EXPECT_EQ(w->working().GroundScatter.COEFB, -0.7f);
  EXPECT_EQ(w->working().GroundScatter.COEFA, 0.0f);  // nothing of the material's pattern

  // Now the material editor opens it for its material 3 and gets it back for that material.
  QApplication::processEvents();
  OpenScatteringPattern(state, {material, 3}, materialPattern);
  frmSanran* second = Pattern();
  ASSERT_NE(second, nullptr);
  // Type 4 comes from the material's pattern, which shows that this time the hand-over was taken.
  EXPECT_TRUE(Get<QRadioButton>(second, QStringLiteral("optMHTP(4)"))->isChecked());
  TypeInto(Get<QLineEdit>(second, QStringLiteral("txtHUPER")), QStringLiteral("0.25"));
  Click(second, "comClose");
  w->Activated();
  // The roles are now reversed: the pattern belongs to the material, so the response window's
  // value stays 0.
  EXPECT_EQ(w->working().GroundScatter.HUPER, 0.0f);
  const auto back = state.sanran.TakeBack(material);
  ASSERT_TRUE(back.has_value());
  // The material number travels with the pattern, so an editor that has moved to another material
  // still knows where it belongs.
  EXPECT_EQ(back->material, 3);
  EXPECT_EQ(back->pattern.HUPER, 0.25f);
  // The whole pattern comes back, untouched fields included, not just the one that was edited.
  EXPECT_EQ(back->pattern.COEFA, 9.0f);
}

// A pattern window left open by a response window that was cancelled goes to the next response
// window whose pattern button is pressed: it shows that window's pattern, and what is accepted
// there reaches that window and, through its "Close", the case.
TEST_F(ResponseWindowTest, PatternLeftOpenByAClosedWindowGoesToTheReopenedOne) {
  state.analysisCase().response.ISCAT = 2;
  // A QPointer turns null when its window is destroyed, which is how the test can tell that the
  // first window is really gone.
  QPointer<QWidget> slot;
  // Passes a factory instead of a window, so a new one can be made once the slot is empty.
  auto open = [&] {
    return qobject_cast<frmRESPONSE*>(ShowOrRaise(slot, [&] { return new frmRESPONSE(state); }));
  };
  frmRESPONSE* first = open();
  Click(first, "comSanran");
  frmSanran* dialog = Pattern();
  ASSERT_NE(dialog, nullptr);
  TypeInto(Get<QLineEdit>(dialog, QStringLiteral("txtCOEFA")), QStringLiteral("0.7"));
  Click(first, "comCancel");
  // The window is deleted through a posted event, and no event loop runs inside the test to
  // deliver it, so the deletion is forced here.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_TRUE(slot.isNull());
  // The pattern window does not belong to the window that opened it and outlives it.
  ASSERT_EQ(Pattern(), dialog);
  ASSERT_TRUE(dialog->isVisible());

  frmRESPONSE* second = open();
  Click(second, "comSanran");
  ASSERT_EQ(Pattern(), dialog);
  // The same dialog now shows the second window's own value; the 0.7 typed for the cancelled
  // window is gone.
  EXPECT_EQ(Get<QLineEdit>(dialog, QStringLiteral("txtCOEFA"))->text(), QStringLiteral("0"));
  Select(dialog, QStringLiteral("optMHTP(2)"));
  TypeInto(Get<QLineEdit>(dialog, QStringLiteral("txtHUPER")), QStringLiteral("0.33"));
  Click(dialog, "comClose");
  // The activation brings the pattern into the working copy that the next line stores.
  second->Activated();
  Click(second, "comClose");
  const ScatteringPattern& stored = state.analysisCase().response.GroundScatter;
  EXPECT_EQ(stored.MHTP, 2);
  EXPECT_EQ(stored.HUPER, 0.33f);
  // Still 0, so nothing typed for the first window has reached the case.
  EXPECT_EQ(stored.COEFA, 0.0f);
  // Deletes the second window while the state it uses still exists; the fixture's destructor takes
  // care of the pattern window alone.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
}  // namespace grova
