// The analysis-control window driven by its control names, with the step protocol recorded.
#include <QLabel>

#include "editors/analysis/frmCONTROL.h"
#include "editors/analysis/frmTITLE.h"
#include "tests/editors/analysis/WindowTestSupport.h"

namespace grova {
namespace {

// Drives the analysis-control window through its named widgets and checks what reaches the case,
// the step recorder and the dialog service. A test usually arranges the case, opens the window,
// types into fields or switches the option, then presses comClose or comCancel. Typed values go
// into the window's working data when the focus leaves a field and into the case at comClose, so
// checks before the close look at working() and checks after it look at kase. Windows are locals
// of the test body and are destroyed before the fixture's case, recorder and dialog script.
class frmCONTROLTest : public ::testing::Test {
 protected:
  // The window must be shown: isVisible() is false for every child of a hidden window, so the
  // visibility checks would prove nothing without it.
  std::unique_ptr<frmCONTROL> Open() {
    auto w = std::make_unique<frmCONTROL>(*kase, steps);
    w->show();
    return w;
  }
  QLineEdit* Field(frmCONTROL& w, const char* name) {
    return Child<QLineEdit>(&w, QString::fromLatin1(name));
  }
  QRadioButton* Option(frmCONTROL& w, const char* name) {
    return Child<QRadioButton>(&w, QString::fromLatin1(name));
  }
  // click() runs the handler before it returns, so results can be checked at once. It does not
  // move the focus, which is why typing sends its own focus events.
  void Click(frmCONTROL& w, const char* name) {
    Child<QPushButton>(&w, QString::fromLatin1(name))->click();
  }

  std::unique_ptr<AnalysisCase> kase = NewCase();
  StepRecorder steps;
  ScriptedDialogService dialogs;
  // Declared after dialogs because it refers to it; members are destroyed in reverse order, so it
  // goes first.
  ScopedDialogService installed{dialogs};
};

// Accepting without an edit still reports the step and leaves the count at 20.
TEST_F(frmCONTROLTest, NewCaseOpensEquivalentLinearWithItsFieldsEnabled) {
  auto w = Open();
  EXPECT_EQ(w->windowTitle(), QStringLiteral("GROVA-Zude 解析制御データの設定"));
  EXPECT_TRUE(Option(*w, "optITL(1)")->isChecked());
  for (const char* name : {"txtITER0", "txtERR0", "txtALPHA"}) {
    EXPECT_TRUE(Field(*w, name)->isEnabled()) << name;
  }
  EXPECT_EQ(Field(*w, "txtITER0")->text(), QStringLiteral("20"));
  EXPECT_EQ(Field(*w, "txtERR0")->text(), QStringLiteral("5"));
  EXPECT_EQ(Field(*w, "txtALPHA")->text(), QStringLiteral("0.65"));
  EXPECT_EQ(Field(*w, "txtACCG")->text(), QStringLiteral("9.80665"));
  // The field exists and carries its text, but is hidden from the user.
  EXPECT_FALSE(Field(*w, "txtACCG")->isVisible());

  Click(*w, "comClose");
  EXPECT_TRUE(dialogs.messages().empty());
  ASSERT_EQ(steps.calls.size(), 1u);
  // Step 1, with the count the case held before the accept; here that equals the stored one.
  EXPECT_EQ(steps.calls[0], (std::pair<int, std::int16_t>{1, 20}));
  EXPECT_EQ(kase->control.ITER0, 20);
}

TEST_F(frmCONTROLTest, LinearChoiceStoresZeroAndDisablesTheFields) {
  auto w = Open();
  TypeInto(Field(*w, "txtTITLE"), QStringLiteral("試験ケース"));
  // setChecked() emits toggled but not clicked, so the fields have to follow the option's state,
  // not a mouse click.
  Option(*w, "optITL(0)")->setChecked(true);
  EXPECT_FALSE(Field(*w, "txtITER0")->isEnabled());
  EXPECT_FALSE(Child<QLabel>(w.get(), QStringLiteral("lblALPHA(2)"))->isEnabled());
  Click(*w, "comClose");
  EXPECT_EQ(kase->control.ITER0, 0);
  EXPECT_EQ(kase->AnalysisTitle, "試験ケース");
  // The case holds 0 by now, yet the recorder gets the 20 from before the accept.
  EXPECT_EQ(steps.calls.back(), (std::pair<int, std::int16_t>{1, 20}));

  // Only the count of 0 in the case can tell the new window this, since the option buttons belong
  // to each window.
  auto again = Open();  // reopening selects the linear analysis
  EXPECT_TRUE(Option(*again, "optITL(0)")->isChecked());
  EXPECT_FALSE(Field(*again, "txtERR0")->isEnabled());
}

// The case starts with 0, so the 20 shown after the switch is a count the window supplies.
// Switching away and back also drops a typed count: 7 becomes 20 again.
TEST_F(frmCONTROLTest, BackToEquivalentLinearShowsTheCasesCount) {
  kase->control.ITER0 = 0;
  auto w = Open();
  EXPECT_TRUE(Option(*w, "optITL(0)")->isChecked());
  Option(*w, "optITL(1)")->setChecked(true);
  EXPECT_EQ(Field(*w, "txtITER0")->text(), QStringLiteral("20"));
  TypeInto(Field(*w, "txtITER0"), QStringLiteral("7"));
  Option(*w, "optITL(0)")->setChecked(true);
  Option(*w, "optITL(1)")->setChecked(true);
  EXPECT_EQ(Field(*w, "txtITER0")->text(), QStringLiteral("20"));
  Click(*w, "comClose");
  // Here the earlier count is 0 and the stored one 20, the reverse of the linear choice.
  EXPECT_EQ(steps.calls.back(), (std::pair<int, std::int16_t>{1, 0}));
  EXPECT_EQ(kase->control.ITER0, 20);
}

struct IterationCase {
  const char* typed;
  std::int16_t stored;
};

class frmCONTROLIterations : public frmCONTROLTest,
                             public ::testing::WithParamInterface<IterationCase> {};

// Rounding down matters below zero: cutting off the fraction of -0.5 would give 0, which selects
// the linear analysis, while rounding down gives -1.
TEST_P(frmCONTROLIterations, IntegerPartTowardsMinusInfinity) {
  auto w = Open();
  TypeInto(Field(*w, "txtITER0"), QString::fromUtf8(GetParam().typed));
  Click(*w, "comClose");
  EXPECT_EQ(kase->control.ITER0, GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(Typed,
                         frmCONTROLIterations,
                         ::testing::Values(IterationCase{"12.7", 12},
                                           IterationCase{"-0.5", -1},
                                           IterationCase{"0", 0},     // the linear analysis
                                           IterationCase{"abc", 20},  // refused, kept
                                           IterationCase{"32767", 32767}));

// The refusal comes when the focus leaves the field, without any accept. 40000 is above 32767, the
// largest 16-bit value, so the working count stays 20.
TEST_F(frmCONTROLTest, CountBeyondSixteenBitsIsRefusedAndTheOldValueKept) {
  auto w = Open();
  TypeInto(Field(*w, "txtITER0"), QStringLiteral("40000"));
  ASSERT_EQ(dialogs.messages().size(), 1u);
  EXPECT_EQ(dialogs.messages()[0].text,
            QStringLiteral("イタレーション回数は-32768から32767の範囲で入力して下さい"));
  EXPECT_EQ(Field(*w, "txtITER0")->text(), QStringLiteral("20"));
  EXPECT_EQ(w->working().ITER0, 20);
}

// A text that is no number (blanks aside), or a number beyond a single, is refused in the
// window's style and the field shows the value it held; an emptied field is no number either.
struct NotANumberCase {
  const char* field;
  const char* typed;
  const char* message;
  // The new case's value as the field writes it, since no row changes the case before the window
  // opens.
  const char* shownAgain;
};

class frmCONTROLNotANumber : public frmCONTROLTest,
                             public ::testing::WithParamInterface<NotANumberCase> {};

TEST_P(frmCONTROLNotANumber, IsRefusedAndTheOldValueKept) {
  const NotANumberCase& c = GetParam();
  auto w = Open();
  TypeInto(Field(*w, c.field), QString::fromUtf8(c.typed));
  ASSERT_EQ(dialogs.messages().size(), 1u) << c.field;
  EXPECT_EQ(dialogs.messages()[0].text, QString::fromUtf8(c.message));
  EXPECT_EQ(Field(*w, c.field)->text(), QString::fromUtf8(c.shownAgain));
  // Accepting after the refusal proves that the refused text did not linger: all three values are
  // still the defaults.
  Click(*w, "comClose");
  EXPECT_EQ(kase->control.ITER0, 20);
  EXPECT_FLOAT_EQ(kase->control.ERR0, 5);
  EXPECT_FLOAT_EQ(kase->control.ALPHA, 0.65f);
}

// The iteration count has one range message for every refusal, while the other two fields tell a
// text that is no number from a number too large. -3.5E38 lies just past the negative end of a
// single.
INSTANTIATE_TEST_SUITE_P(
    Fields,
    frmCONTROLNotANumber,
    ::testing::Values(
        NotANumberCase{
            "txtITER0", "abc", "イタレーション回数は-32768から32767の範囲で入力して下さい", "20"},
        NotANumberCase{
            "txtITER0", "", "イタレーション回数は-32768から32767の範囲で入力して下さい", "20"},
        NotANumberCase{"txtERR0", "5x", "誤差判定値は数値で入力して下さい", "5"},
        NotANumberCase{"txtALPHA", "abc", "有効ひずみへの変換係数は数値で入力して下さい", "0.65"},
        NotANumberCase{"txtALPHA", " ", "有効ひずみへの変換係数は数値で入力して下さい", "0.65"},
        // Beyond a single (about 3.4E38) the case file could not carry the value.
        NotANumberCase{"txtERR0", "1e40", "誤差判定値の値が範囲を超えています", "5"},
        NotANumberCase{"txtERR0", "-3.5E38", "誤差判定値の値が範囲を超えています", "5"},
        NotANumberCase{
            "txtALPHA", "1e40", "有効ひずみへの変換係数の値が範囲を超えています", "0.65"}));

// Blanks are dropped inside the number as well as around it: " 0 .7 " reads as 0.7.
TEST_F(frmCONTROLTest, NumbersWithBlanksAreNumbers) {
  auto w = Open();
  TypeInto(Field(*w, "txtALPHA"), QStringLiteral(" 0 .7 "));
  EXPECT_TRUE(dialogs.messages().empty());
  EXPECT_FLOAT_EQ(w->working().ALPHA, 0.7f);
}

TEST_F(frmCONTROLTest, EscBringsBackTheTextTheFieldHadWhenItGotTheFocus) {
  auto w = Open();
  QLineEdit* field = Field(*w, "txtERR0");
  // Sent by hand instead of through TypeInto, whose closing focus-out would take the 9 before Esc
  // is pressed.
  QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
  QApplication::sendEvent(field, &in);
  field->setText(QStringLiteral("9"));
  PressKey(field, Qt::Key_Escape);
  EXPECT_EQ(field->text(), QStringLiteral("5"));
  EXPECT_EQ(field->selectedText(), QStringLiteral("5"));
}

// The 3 was already taken into the working data when the focus left, so this shows that cancel
// drops that data.
TEST_F(frmCONTROLTest, CancelSaysSoAndStoresNothing) {
  auto w = Open();
  TypeInto(Field(*w, "txtERR0"), QStringLiteral("3"));
  Click(*w, "comCancel");
  EXPECT_EQ(MessageTexts(dialogs), QStringList{QStringLiteral("設定値を更新しないで閉じます")});
  EXPECT_FLOAT_EQ(kase->control.ERR0, 5.0f);
  EXPECT_TRUE(steps.calls.empty());
  EXPECT_FALSE(w->isVisible());
}

TEST_F(frmCONTROLTest, CloseBoxDoesNothing) {
  auto w = Open();
  // close() returns false when the window refuses the close event.
  EXPECT_FALSE(w->close());
  EXPECT_TRUE(w->isVisible());
  EXPECT_TRUE(dialogs.messages().empty());
}

// No focus event is sent, so the title has to reach the case without the focus leaving the field.
TEST(frmTITLE, StoresTheTitleAlone) {
  ScriptedDialogService dialogs;
  ScopedDialogService installed(dialogs);
  auto kase = NewCase();
  frmTITLE w(*kase);
  EXPECT_EQ(w.windowTitle(), QStringLiteral("TITLE"));
  Child<QLineEdit>(&w, QStringLiteral("txtTITLE"))->setText(QStringLiteral("title"));
  Child<QPushButton>(&w, QStringLiteral("comClose"))->click();
  EXPECT_EQ(kase->AnalysisTitle, "title");
  EXPECT_TRUE(dialogs.messages().empty());
}

}  // namespace
}  // namespace grova
