// The entry-field rule on a small window of three fields in a row and one below:
//   txtA txtB txtC
//   txtD
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include "platform/EntryFields.h"
#include "platform/FormWindow.h"
#include "platform/Twips.h"

namespace grova {
namespace {

// Sends the press and its release to the widget that has the focus when the call starts, so the
// release reaches the old field even if the press moved the focus. sendEvent runs the handling
// before it returns. ASSERT_NE leaves only Press when nothing has the focus: the test is marked
// failed, but its body runs on.
void Press(int key) {
  QWidget* target = QApplication::focusWidget();
  ASSERT_NE(target, nullptr);
  // Key_Return carries "\r" as a keyboard would, so a test can tell whether it ended up in the
  // field. The other keys, Key_Enter included, are sent without text.
  QKeyEvent press(QEvent::KeyPress,
                  key,
                  Qt::NoModifier,
                  key == Qt::Key_Return ? QStringLiteral("\r") : QString());
  QApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
  QApplication::sendEvent(target, &release);
  // Runs what the key left in the event queue, so that the checks after Press see the final state.
  QApplication::processEvents();
}

class EntryFieldRuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window = std::make_unique<FormWindow>(QStringLiteral("test"));
    // At 15 twips to a pixel this is 400 by 200 pixels. The three fields start at 120, 1920 and
    // 3720 and the last ends at 5220, inside the 6000.
    window->SetOuterSizeTwips(6000, 3000);
    int left = 120;
    // The loop goes over the addresses of the members, so each new field lands in a, b or c. The
    // window is their parent and deletes them.
    for (QLineEdit** field : {&a, &b, &c}) {
      *field = new QLineEdit(window.get());
      PlaceTwips(*field, left, 120, 1500, 300);
      left += 1800;
    }
    d = new QLineEdit(window.get());
    PlaceTwips(d, 120, 600, 1500, 300);
    a->setText(QStringLiteral("1.5"));
    b->setText(QStringLiteral("abc"));
    c->setText(QStringLiteral("7"));
    d->setText(QStringLiteral("down"));
    rule = new EntryFieldRule(window.get());
    rule->SetOrder({a, b, c, d});
    // d is the last in the order, so its successor on Enter has to be named.
    rule->SetEnterTarget(d, a);
    // C++20 wants the designators in the order of the members. A side left out has no neighbour: c
    // has none to the right, and d can be reached by arrow only from a.
    rule->SetNeighbours(a, {.down = d, .right = b});
    rule->SetNeighbours(b, {.left = a, .right = c});
    rule->SetNeighbours(c, {.left = b});
    rule->SetNeighbours(d, {.up = a});
    // The order matters: a widget reports as focusWidget() only in an active window, so the window
    // is shown and activated, and the events run, before a gets the focus.
    window->show();
    window->activateWindow();
    QApplication::processEvents();
    FocusSelectAll(a);
    QApplication::processEvents();
  }
  // A plain close() is refused by FormWindow, so the test has to use the program's own way.
  void TearDown() override { window->CloseByProgram(); }

  std::unique_ptr<FormWindow> window;
  EntryFieldRule* rule = nullptr;
  QLineEdit *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
};

// Checks what the other tests build on: the focus works on this platform, and entering a has put
// its text into the one undo value that the fields share.
TEST_F(EntryFieldRuleTest, OffscreenPlatformGivesFocus) {
  EXPECT_EQ(QApplication::focusWidget(), a);
  EXPECT_EQ(TheEditUndoValue().text(), QStringLiteral("1.5"));
}

TEST_F(EntryFieldRuleTest, EnterMovesToTheNextFieldAndSelectsIt) {
  Press(Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), b);
  EXPECT_EQ(b->selectedText(), QStringLiteral("abc"));
  EXPECT_EQ(a->text(), QStringLiteral("1.5"));  // no character typed
  EXPECT_EQ(TheEditUndoValue().text(), QStringLiteral("abc"));
}

// Also covers the second Enter key, Key_Enter, where the other tests send Key_Return.
TEST_F(EntryFieldRuleTest, EnterInTheLastFieldGoesToItsNamedSuccessor) {
  FocusSelectAll(d);
  Press(Qt::Key_Enter);
  EXPECT_EQ(QApplication::focusWidget(), a);
}

// setText does not touch the remembered text, and Esc does not use it up: 99 goes back to 1.5, and
// so does 42 afterwards.
TEST_F(EntryFieldRuleTest, EscRestoresTheRememberedTextTwice) {
  a->setText(QStringLiteral("99"));
  Press(Qt::Key_Escape);
  EXPECT_EQ(a->text(), QStringLiteral("1.5"));
  EXPECT_EQ(a->selectedText(), QStringLiteral("1.5"));
  a->setText(QStringLiteral("42"));
  Press(Qt::Key_Escape);
  EXPECT_EQ(a->text(), QStringLiteral("1.5"));
  EXPECT_EQ(QApplication::focusWidget(), a);
}

TEST_F(EntryFieldRuleTest, LeftAtTheStartWithASelectionStays) {
  FocusSelectAll(b);  // whole text selected: the selection starts at 0
  Press(Qt::Key_Left);
  EXPECT_EQ(QApplication::focusWidget(), b);
}

TEST_F(EntryFieldRuleTest, LeftAtTheStartWithoutASelectionMoves) {
  FocusSelectAll(b);
  // Setting the caret also drops the selection, which is the difference from the test before.
  b->setCursorPosition(0);
  Press(Qt::Key_Left);
  EXPECT_EQ(QApplication::focusWidget(), a);
  EXPECT_EQ(a->selectedText(), QStringLiteral("1.5"));
}

// The first Left belongs to the line edit, which puts the caret at the start of the selection.
// Only the second finds the caret at 0 with nothing selected and leaves the field.
TEST_F(EntryFieldRuleTest, LeftOnAFullySelectedFieldFirstDropsTheSelectionThenMoves) {
  FocusSelectAll(b);
  Press(Qt::Key_Left);
  EXPECT_EQ(QApplication::focusWidget(), b);
  EXPECT_FALSE(b->hasSelectedText());
  EXPECT_EQ(b->cursorPosition(), 0);
  Press(Qt::Key_Left);
  EXPECT_EQ(QApplication::focusWidget(), a);
}

TEST_F(EntryFieldRuleTest, RightOnAFullySelectedFieldFirstGoesToTheEndThenMoves) {
  FocusSelectAll(b);
  Press(Qt::Key_Right);
  EXPECT_EQ(QApplication::focusWidget(), b);
  // "abc" has three characters, so 3 is the end and the next Right may leave.
  EXPECT_EQ(b->cursorPosition(), 3);
  Press(Qt::Key_Right);
  EXPECT_EQ(QApplication::focusWidget(), c);
}

TEST_F(EntryFieldRuleTest, RightMovesOnlyWithTheCaretAtTheEnd) {
  FocusSelectAll(b);
  b->setCursorPosition(1);
  Press(Qt::Key_Right);  // caret moves to 2 inside the field
  EXPECT_EQ(QApplication::focusWidget(), b);
  b->setCursorPosition(3);
  Press(Qt::Key_Right);
  EXPECT_EQ(QApplication::focusWidget(), c);
}

// a is still fully selected from SetUp, yet one Down is enough: unlike Left and Right, these keys
// do not look at the caret or the selection.
TEST_F(EntryFieldRuleTest, UpAndDownMoveAtOnce) {
  Press(Qt::Key_Down);
  EXPECT_EQ(QApplication::focusWidget(), d);
  Press(Qt::Key_Up);
  EXPECT_EQ(QApplication::focusWidget(), a);
  Press(Qt::Key_Up);  // no neighbour above
  EXPECT_EQ(QApplication::focusWidget(), a);
}

TEST_F(EntryFieldRuleTest, DisabledTargetIsNotEntered) {
  b->setEnabled(false);
  Press(Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), a);
  // By default a disabled target holds the focus where it is. With SkipToNext the search goes on
  // along the order, from b to c.
  rule->SetUnavailableTarget(EntryFieldRule::UnavailableTarget::SkipToNext);
  Press(Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), c);
}

TEST_F(EntryFieldRuleTest, HiddenNeighbourIsNotEntered) {
  d->setVisible(false);
  Press(Qt::Key_Down);
  EXPECT_EQ(QApplication::focusWidget(), a);
}

TEST_F(EntryFieldRuleTest, EnterThatKeepsTheFocusRunsItsHandler) {
  int entered = 0;
  rule->SetEnterKeepsFocus(a);
  rule->SetOnEnter(a, [&] {
    ++entered;
    return true;
  });
  // Drops the selection made in SetUp, so the last check proves that Enter selected the text
  // again.
  a->setCursorPosition(1);
  Press(Qt::Key_Return);
  EXPECT_EQ(entered, 1);
  EXPECT_EQ(QApplication::focusWidget(), a);
  EXPECT_EQ(a->selectedText(), QStringLiteral("1.5"));
}

TEST_F(EntryFieldRuleTest, RefusedEnterDoesNotMove) {
  // A handler that returns false vetoes the move to b.
  rule->SetOnEnter(a, [] { return false; });
  Press(Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), a);
}

TEST_F(EntryFieldRuleTest, WindowWithEnterAndEscOnlyIgnoresArrows) {
  rule->SetArrowKeysEnabled(false);
  Press(Qt::Key_Down);
  EXPECT_EQ(QApplication::focusWidget(), a);
  Press(Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), b);
}

TEST_F(EntryFieldRuleTest, KeyThatRemembersMakesTheCurrentTextTheRememberedOne) {
  rule->SetKeysThatRemember(b, {Qt::Key_Up, Qt::Key_Left, Qt::Key_Right});
  FocusSelectAll(b);
  b->setText(QStringLiteral("typed"));
  b->setCursorPosition(2);
  // The caret goes from 2 to 1 inside "typed". Without the remembering key, Esc below would bring
  // back "abc", the text on entry.
  Press(Qt::Key_Left);  // no move (caret not at 0), but the text is remembered
  EXPECT_EQ(QApplication::focusWidget(), b);
  b->setText(QStringLiteral("other"));
  Press(Qt::Key_Escape);
  EXPECT_EQ(b->text(), QStringLiteral("typed"));
}

TEST_F(EntryFieldRuleTest, WorkingValueIsRememberedInsteadOfTheText) {
  // Must be set before c gets the focus, because the value is remembered on entry. The callback
  // then stores 0.65 in place of the text "7".
  rule->SetRemember(c, [] { TheEditUndoValue().SetSingle(0.65f); });
  FocusSelectAll(c);
  c->setText(QStringLiteral("x"));
  Press(Qt::Key_Escape);
  EXPECT_EQ(c->text(), QStringLiteral("0.65"));
}

TEST_F(EntryFieldRuleTest, LeavingTheFieldTakesTheValue) {
  QString taken;
  // Runs while Enter moves the focus away, when a already holds the new text.
  rule->SetLeave(a, [&] { taken = a->text(); });
  a->setText(QStringLiteral("3"));
  Press(Qt::Key_Return);
  EXPECT_EQ(taken, QStringLiteral("3"));
}

// The value holds one kind at a time and each setter replaces what was there. A single is shown
// with seven significant digits, so a third gives 0.3333333.
TEST(EditUndoValueTest, DisplayTextByKind) {
  EditUndoValue value;
  EXPECT_EQ(value.DisplayText(), QString());
  value.SetText(QStringLiteral("abc"));
  EXPECT_EQ(value.DisplayText(), QStringLiteral("abc"));
  value.SetSingle(1.0f / 3.0f);
  EXPECT_EQ(value.DisplayText(), QStringLiteral("0.3333333"));
  value.SetInt16(-12);
  EXPECT_EQ(value.DisplayText(), QStringLiteral("-12"));
  value.Clear();
  EXPECT_EQ(value.DisplayText(), QString());
}

}  // namespace
}  // namespace grova
