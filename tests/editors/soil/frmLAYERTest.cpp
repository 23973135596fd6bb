// The soil-layer editor driven offscreen by its control names.
#include <QComboBox>
#include <QScrollBar>
#include <QTest>

#include "SoilWindowFixture.h"
#include "editors/soil/frmLAYER.h"
#include "platform/EntryFields.h"
#include "platform/FlexGrid.h"
#include "platform/Twips.h"

namespace grova::testing {
namespace {

// Plays the user at the soil-layer editor: clicks, typed text and focus moves go in, and the grid,
// the entry box, the recorded messages and the stored profile are checked. One entry box serves
// the whole grid and stands over the current cell; leaving the cell puts its text into the working
// copy, from which the grid is shown. Close checks that copy, stores it in the case and marks the
// step, while Cancel drops it. Tests that need another kind of analysis change the case before
// they open the window.
class frmLAYERTest : public SoilWindowTest {
 protected:
  void SetUp() override {
    // A value other than 0 makes column 5 the material number. The four materials cover the
    // highest number the sample profile uses, so the sample passes the checks on Close.
    state.analysisCase().control.ITER0 = 20;
    state.analysisCase().materials.NMAT = 4;
  }
  frmLAYER* OpenLayer() {
    auto* layer = new frmLAYER(state, steps);
    Open(layer);
    return layer;
  }
  FlexGrid* Grid() { return Find<FlexGrid>("MSFlexGrid1"); }
  QLineEdit* Box() { return Find<QLineEdit>("txtGridData"); }
  // Clicks a data cell of the grid, as the user's left click does.
  void ClickCell(int row, int col) {
    // Setting the cell comes first: once the grid gets the focus it hands it to the entry box,
    // which then opens on this cell with its text selected.
    FlexGrid* grid = Grid();
    grid->SetCell(row, col);
    grid->setFocus(Qt::MouseFocusReason);
  }
};

TEST_F(frmLAYERTest, NewCaseShowsRowNumbersAndRefusesTheMissingThickness) {
  const auto before = std::make_unique<SoilProfile>(state.analysisCase().profile);
  OpenLayer();
  EXPECT_EQ(window->windowTitle(), QStringLiteral("GROVA-Zude 地盤定数の設定"));
  FlexGrid* grid = Grid();
  // The heading row and the 2 layers of a new case.
  EXPECT_EQ(grid->Rows(), 3);
  EXPECT_EQ(grid->TextMatrix(1, 0), QStringLiteral("1"));
  EXPECT_EQ(grid->TextMatrix(2, 0), QStringLiteral("2"));
  // A value not yet set shows as an empty cell, not as 0.
  EXPECT_EQ(grid->TextMatrix(1, 1), QString());
  EXPECT_EQ(grid->TextMatrix(0, 5), QStringLiteral("材料No."));
  Click("comClose");
  // The check stops at the first fault, so one message appears although layer 1 is not the sole
  // layer without values.
  EXPECT_EQ(Messages(), std::vector<QString>{QStringLiteral("1層目の層厚を設定して下さい")});
  EXPECT_TRUE(steps.marked.empty());
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(state.analysisCase().profile.NLAY, before->NLAY);
}

TEST_F(frmLAYERTest, SampleProfileIsAcceptedAndMarksStepThree) {
  OpenLayer();
  Click("comSample");
  EXPECT_EQ(Find<QLineEdit>("txtNlay")->text(), QStringLiteral("18"));
  EXPECT_EQ(Grid()->TextMatrix(3, 1), QStringLiteral("3.100"));
  // The base has no lower edge, so its depth cell shows a dash.
  EXPECT_EQ(Grid()->TextMatrix(18, 1), QStringLiteral("-"));
  EXPECT_EQ(Grid()->TextMatrix(18, 5), QStringLiteral("4"));
  // The colour marks the number cell of the layer with the water table, here layer 3; the row
  // above has none.
  EXPECT_EQ(Grid()->CellBackColor(3, 0), QColor(0, 170, 255));
  EXPECT_FALSE(Grid()->CellBackColor(2, 0).isValid());
  Click("comClose");
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(steps.marked, std::vector<int>{3});
  const SoilProfile& profile = state.analysisCase().profile;
  EXPECT_EQ(profile.NLAY, 18);
  EXPECT_EQ(profile.WLAY, 3);
  EXPECT_EQ(profile.WLAYView, 3);
  // The sample's ratio 0.0625 is stored in percent: 0.0625 x 100 = 6.25.
  EXPECT_NEAR(profile.LayerDamping[1], 6.25f, 1e-5);
  EXPECT_FLOAT_EQ(profile.LayerVs[18], 480);
  EXPECT_EQ(profile.LayerMaterial[14], 3);
  EXPECT_EQ(profile.LayerBelowWater[3], 1);
  EXPECT_FALSE(window->isVisible());
}

TEST_F(frmLAYERTest, CancelSaysSoAndChangesNothing) {
  // Gives the stored profile a value of its own before the window copies it, so the arrays
  // compared below are not wholly blank.
  state.analysisCase().profile.LayerDepth[1] = 1;
  const auto before = std::make_unique<SoilProfile>(state.analysisCase().profile);
  OpenLayer();
  Click("comSample");
  Click("comCansel");
  EXPECT_EQ(Messages(), std::vector<QString>{QStringLiteral("設定値を更新しないで閉じます")});
  EXPECT_TRUE(steps.marked.empty());
  const SoilProfile& after = state.analysisCase().profile;
  EXPECT_EQ(after.NLAY, before->NLAY);
  EXPECT_EQ(after.LayerDepth, before->LayerDepth);
  EXPECT_EQ(after.LayerVs, before->LayerVs);
}

TEST_F(frmLAYERTest, CloseBoxIsRefused) {
  OpenLayer();
  // close() returns false when the window ignores the close event. Leaving goes through the
  // editor's own buttons.
  EXPECT_FALSE(window->close());
  EXPECT_TRUE(window->isVisible());
}

TEST_F(frmLAYERTest, EnterStoresTheCellAndWalksDownTheColumn) {
  auto* layer = OpenLayer();
  Click("comSample");
  ClickCell(3, 1);
  EXPECT_EQ(QApplication::focusWidget(), Box());
  EXPECT_EQ(Box()->text(), QStringLiteral("3.100"));
  EXPECT_EQ(Box()->selectedText(), QStringLiteral("3.100"));
  Type(QStringLiteral("5.5"));
  Key(Qt::Key_Return);
  EXPECT_FLOAT_EQ(layer->workingCopy().depth[3], 5.5f);
  // A new depth changes the thickness on both sides of it: 5.5 - 2.0 = 3.5 for layer 3 and 4.2 -
  // 5.5 = -1.3 for layer 4. A negative thickness is let stand while editing.
  EXPECT_EQ(Grid()->TextMatrix(3, 2), QStringLiteral("3.500"));
  EXPECT_EQ(Grid()->TextMatrix(4, 2), QStringLiteral("-1.300"));
  EXPECT_EQ(layer->layerCellRow(), 4);
  EXPECT_EQ(Box()->text(), QStringLiteral("4.200"));
  // The box stands over the cell it edits.
  EXPECT_EQ(Box()->pos(), Grid()->CellRectInParent(4, 1).topLeft());
}

TEST_F(frmLAYERTest, EnterInTheBaseRowGoesToTheTopOfTheNextColumn) {
  OpenLayer();
  Click("comSample");
  ClickCell(9, 2);
  // Nine steps lead from row 9 to row 18, the base. The grid scrolls along until row 9 is at the
  // top.
  for (int i = 0; i < 9; ++i) Key(Qt::Key_Return);
  EXPECT_EQ(Grid()->Row(), 18);
  EXPECT_EQ(Grid()->TopRow(), 9);
  Key(Qt::Key_Return);
  EXPECT_EQ(Grid()->Row(), 1);
  EXPECT_EQ(Grid()->Col(), 3);
  EXPECT_EQ(Grid()->TopRow(), 1);
}

TEST_F(frmLAYERTest, ThicknessOfLayerOneMovesTheDepths) {
  auto* layer = OpenLayer();
  Click("comSample");
  ClickCell(1, 2);
  Type(QStringLiteral("2.0"));
  Key(Qt::Key_Down);
  // Layer 1 grows from 1.0 to 2.0, so the depths below it move down by 1 and layer 17 ends at 22
  // instead of 21. The base keeps its dash.
  EXPECT_EQ(Grid()->TextMatrix(17, 1), QStringLiteral("22.000"));
  EXPECT_FLOAT_EQ(layer->workingCopy().depth[1], 2.0f);
  EXPECT_EQ(Grid()->TextMatrix(18, 1), QStringLiteral("-"));
}

TEST_F(frmLAYERTest, TypedBeforeTheGridHadTheFocusIsStoredOnceTheBoxHasIt) {
  auto* layer = OpenLayer();
  Click("comSample");
  // Until the focus has been in the grid or its box, no cell is armed to take text in. Focusing
  // the box directly has to arm the current cell, row 1 column 1, or the 0.5 would be lost.
  EXPECT_TRUE(layer->layerCellArmed() == false);
  FocusField("txtGridData");
  Type(QStringLiteral("0.5"));
  FocusField("txtNlay");
  EXPECT_FLOAT_EQ(layer->workingCopy().depth[1], 0.5f);
}

TEST_F(frmLAYERTest, LayerCountIsRefusedOutsideTheRangeAndRowsShowWhatWillBeStored) {
  auto* layer = OpenLayer();
  Click("comSample");
  FocusField("txtNlay");
  // setText alone takes nothing in; the count is checked when the focus leaves the field.
  Find<QLineEdit>("txtNlay")->setText(QStringLiteral("150"));
  FocusField("txtWlay");
  EXPECT_EQ(Messages(), std::vector<QString>{QStringLiteral("層数は100以内にして下さい")});
  EXPECT_EQ(layer->workingCopy().count, 18);
  // A refusal sends the focus back, so txtWlay does not keep it.
  EXPECT_EQ(QApplication::focusWidget(), Find<QWidget>("txtNlay"));
  Find<QLineEdit>("txtNlay")->setText(QStringLiteral("10"));
  FocusField("txtWlay");
  EXPECT_EQ(Grid()->Rows(), 11);
  // Row 10 is now the last one and is shown as the base. The dash is display only: the copy keeps
  // the depth 11.4, which returns once the count is 18 again.
  EXPECT_EQ(Grid()->TextMatrix(10, 1), QStringLiteral("-"));
  FocusField("txtNlay");
  Find<QLineEdit>("txtNlay")->setText(QStringLiteral("18"));
  FocusField("txtWlay");
  // The rows that come back show the values the copy still holds for them.
  EXPECT_EQ(Grid()->TextMatrix(12, 4), QStringLiteral("100"));
  EXPECT_EQ(Grid()->TextMatrix(10, 1), QStringLiteral("11.400"));
  EXPECT_EQ(Grid()->TextMatrix(18, 1), QStringLiteral("-"));
}

// A lower count pulls the open cell up into the grid: the entry box moves onto that cell and
// takes its text, so what is stored is what the grid shows.
TEST_F(frmLAYERTest, LowerCountMovesTheEntryBoxOntoTheCellItNowEdits) {
  OpenLayer();
  Click("comSample");
  ClickCell(8, 4);
  ASSERT_EQ(Box()->text(), QStringLiteral("110"));
  auto* count = Find<QLineEdit>("txtNlay");
  count->setFocus(Qt::MouseFocusReason);
  count->selectAll();
  QTest::keyClicks(count, QStringLiteral("5"));
  QTest::keyClick(count, Qt::Key_Return);
  // Row 8 no longer exists with 5 layers, so the current cell moves to the last row and keeps its
  // column.
  EXPECT_EQ(Grid()->Row(), 5);
  EXPECT_EQ(Box()->text(), Grid()->TextMatrix(5, 4));
  EXPECT_EQ(Box()->pos(), Grid()->CellRectInParent(5, 4).topLeft());
  Click("comClose");
  ASSERT_EQ(steps.marked, std::vector<int>{3}) << Messages().size();
  const SoilProfile& profile = state.analysisCase().profile;
  EXPECT_EQ(profile.NLAY, 5);
  EXPECT_FLOAT_EQ(profile.LayerVs[5], Grid()->TextMatrix(5, 4).toFloat());
  // 110 was the text of row 8. Had the box kept it after the move, Close would have stored it in
  // layer 5.
  EXPECT_NE(profile.LayerVs[5], 110.0f);
}

// A refused count is selected once the focus is back, so what is typed next replaces it.
TEST_F(frmLAYERTest, RefusedCountIsSelectedSoTypingReplacesIt) {
  OpenLayer();
  Click("comSample");
  auto* count = Find<QLineEdit>("txtNlay");
  count->setFocus(Qt::MouseFocusReason);
  count->selectAll();
  QTest::keyClicks(count, QStringLiteral("150"));
  QTest::keyClick(count, Qt::Key_Return);
  EXPECT_EQ(Messages(), std::vector<QString>{QStringLiteral("層数は100以内にして下さい")});
  EXPECT_EQ(QApplication::focusWidget(), count);
  EXPECT_EQ(count->selectedText(), QStringLiteral("150"));
  // With the selection kept, 5 replaces 150; without it the field would read 1505 or similar.
  QTest::keyClicks(count, QStringLiteral("5"));
  EXPECT_EQ(count->text(), QStringLiteral("5"));
}

// Another window taking the keyboard is no focus change inside this one: nothing is taken in,
// and back in the field Esc still brings back what it held when it got the focus.
TEST_F(frmLAYERTest, AnotherWindowTakingTheKeyboardTakesNothingIn) {
  auto* layer = OpenLayer();
  Click("comSample");
  // Puts the focus elsewhere first, so that the count field gets it anew and its 18 is remembered
  // for Esc.
  FocusField("txtWlay");
  auto* count = Find<QLineEdit>("txtNlay");
  count->setFocus(Qt::MouseFocusReason);
  count->selectAll();
  QTest::keyClicks(count, QStringLiteral("150"));

  QWidget other;
  auto* otherField = new QLineEdit(QStringLiteral("other"), &other);
  // Declared after the window it watches, so it is destroyed before it. The field itself belongs
  // to the window as its child.
  EntryFieldRule otherRule(&other);
  otherRule.AddField(otherField);
  other.show();
  other.activateWindow();
  QApplication::processEvents();
  otherField->setFocus(Qt::MouseFocusReason);
  // Both windows share this one undo value. It has to hold the other field's text here, or the Esc
  // below would prove nothing.
  ASSERT_EQ(TheEditUndoValue().text(), QStringLiteral("other"));
  // 150 is out of range, so taking it in would have brought up the refusal.
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(layer->workingCopy().count, 18);

  window->activateWindow();
  QApplication::processEvents();
  ASSERT_EQ(QApplication::focusWidget(), count);
  EXPECT_EQ(count->text(), QStringLiteral("150"));
  // Esc must give 18: neither the shared value "other" nor the 150 that was in the field when the
  // window became active again.
  QTest::keyClick(count, Qt::Key_Escape);
  EXPECT_EQ(count->text(), QStringLiteral("18"));
  EXPECT_EQ(count->selectedText(), QStringLiteral("18"));
}

// A lower count shrinks the grid's scroll range; that move is no user's scrolling and leaves
// the focus where Enter put it.
TEST_F(frmLAYERTest, LowerCountWithTheGridScrolledKeepsTheFocusInTheFields) {
  OpenLayer();
  Click("comSample");
  ClickCell(18, 2);
  Grid()->SetTopRow(9);
  QApplication::processEvents();
  // Makes sure the grid really is scrolled; from the top, the smaller count might not move it.
  ASSERT_EQ(Grid()->TopRow(), 9);
  auto* count = Find<QLineEdit>("txtNlay");
  count->setFocus(Qt::MouseFocusReason);
  count->selectAll();
  QTest::keyClicks(count, QStringLiteral("12"));
  QTest::keyClick(count, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(Grid()->Rows(), 13);
  // Enter moves on to the water table field. If the shrinking range were taken for scrolling, the
  // entry box would have the focus instead.
  EXPECT_EQ(QApplication::focusWidget(), Find<QWidget>("txtWlay"));
  EXPECT_EQ(Find<QLineEdit>("txtWlay")->selectedText(), QStringLiteral("3"));
}

// The user's scrolling still pulls the current cell into view and gives the box the focus.
TEST_F(frmLAYERTest, UserScrollingBringsTheBoxBackIntoView) {
  OpenLayer();
  Click("comSample");
  ClickCell(2, 2);
  Find<QWidget>("txtNlay")->setFocus(Qt::MouseFocusReason);
  // triggerAction emits actionTriggered, as a click on the bar does; setting the bar's value in
  // code does not.
  Grid()->verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
  QApplication::processEvents();
  EXPECT_GT(Grid()->TopRow(), 2);
  // The cell in row 2 went out of view, so the current cell follows to the first visible row.
  EXPECT_EQ(Grid()->Row(), Grid()->TopRow());
  EXPECT_EQ(QApplication::focusWidget(), Box());
}

// Left in a fully selected cell first drops the selection (caret at 0); the next Left moves
// to the cell on the left.
TEST_F(frmLAYERTest, LeftOnAFullySelectedCellFirstDropsTheSelection) {
  OpenLayer();
  Click("comSample");
  ClickCell(3, 2);
  const QString thickness = Grid()->TextMatrix(3, 2);
  ASSERT_FALSE(thickness.isEmpty());
  ASSERT_EQ(Box()->selectedText(), thickness);
  QTest::keyClick(Box(), Qt::Key_Left);
  EXPECT_EQ(Grid()->Col(), 2);
  EXPECT_EQ(Box()->selectedText(), QString());
  EXPECT_EQ(Box()->cursorPosition(), 0);
  QTest::keyClick(Box(), Qt::Key_Left);
  EXPECT_EQ(Grid()->Col(), 1);
  EXPECT_EQ(Box()->text(), QStringLiteral("3.100"));
  EXPECT_EQ(Box()->selectedText(), QStringLiteral("3.100"));
  // Right with the whole text selected ends at the text's end; the next Right moves.
  QTest::keyClick(Box(), Qt::Key_Right);
  EXPECT_EQ(Grid()->Col(), 1);
  // The caret is behind the five characters of 3.100, and from there the next Right leaves the
  // cell.
  EXPECT_EQ(Box()->cursorPosition(), 5);
  QTest::keyClick(Box(), Qt::Key_Right);
  EXPECT_EQ(Grid()->Col(), 2);
}

// A count refused as the Close button takes the focus stops the Close.
TEST_F(frmLAYERTest, RefusedCountStopsTheClose) {
  OpenLayer();
  Click("comSample");
  auto* count = Find<QLineEdit>("txtNlay");
  count->setFocus(Qt::MouseFocusReason);
  // Still unchecked when Close is clicked, so the check runs as part of the click and has to keep
  // the store from going on.
  count->setText(QStringLiteral("150"));
  Click("comClose");
  EXPECT_EQ(Messages(), std::vector<QString>{QStringLiteral("層数は100以内にして下さい")});
  EXPECT_TRUE(steps.marked.empty());
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(QApplication::focusWidget(), count);
  EXPECT_EQ(count->selectedText(), QStringLiteral("150"));
}

TEST_F(frmLAYERTest, RightClickOutsideTheDataCellsIsIgnored) {
  OpenLayer();
  Click("comSample");
  ClickCell(2, 2);
  FlexGrid* grid = Grid();
  // The signal is emitted directly with a position in the grid, so no real mouse event is needed.
  // The second position lies in row 3, column 2, and shows that a right click on a data cell does
  // move there.
  Q_EMIT grid->mouseDown(Qt::RightButton, 500, 800);  // the number column
  EXPECT_EQ(grid->Row(), 2);
  EXPECT_EQ(grid->Col(), 2);
  Q_EMIT grid->mouseDown(Qt::RightButton, 2500, 1150);
  EXPECT_EQ(grid->Row(), 3);
  EXPECT_EQ(grid->Col(), 2);
  EXPECT_EQ(QApplication::focusWidget(), Box());
}

TEST_F(frmLAYERTest, MaterialComboShowsTheCellsMaterialOrNoItem) {
  OpenLayer();
  Click("comSample");
  ClickCell(14, 5);
  auto* combo = Find<QComboBox>("cmbMAT");
  EXPECT_TRUE(combo->isVisible());
  EXPECT_EQ(combo->currentText(), QStringLiteral("3"));
  // 9 is above the four materials. The cell accepts it when left, and the range is checked on
  // Close.
  Type(QStringLiteral("9"));
  Key(Qt::Key_Down);
  // The items count from 1 and the index from 0, so material 3 is index 2.
  EXPECT_EQ(combo->currentIndex(), 2);  // row 15, material 3
  Key(Qt::Key_Up);
  EXPECT_EQ(combo->currentIndex(), -1);  // 9 has no item
  Click("comClose");
  EXPECT_EQ(Messages(),
            std::vector<QString>{QStringLiteral("14層目の材料No.は材料数以内にして下さい")});
  ClickCell(2, 1);
  EXPECT_FALSE(combo->isVisible());
}

TEST_F(frmLAYERTest, BaseDampingQuestionInLinearAnalysis) {
  // 0 turns column 5 into the damping ratio. It has to be set before the window opens, as the
  // heading is checked straight away.
  state.analysisCase().control.ITER0 = 0;
  state.analysisCase().materials.NMAT = 0;  // the sample profile then names no material
  auto* layer = OpenLayer();
  EXPECT_EQ(Grid()->TextMatrix(0, 5), QStringLiteral("減衰定数\n(実数)"));
  Click("comSample");
  EXPECT_EQ(Grid()->TextMatrix(1, 5), QStringLiteral("0.0625"));
  ClickCell(18, 5);
  Type(QStringLiteral("0"));
  Key(Qt::Key_Up);
  EXPECT_FLOAT_EQ(layer->workingCopy().damping[18], 0);
  // The reply is used up by one question, so the second Close needs its own.
  dialogs.QueueMessage(MessageReply::No);
  Click("comClose");
  const QString question = QStringLiteral(
      "基盤の減衰定数を0にすると基盤は地下逸散減衰のみの考慮となります.よろしいでしょうか ");
  ASSERT_EQ(Messages(), std::vector<QString>{question});
  EXPECT_EQ(dialogs.messages()[0].buttons, MessageButtons::YesNo);
  EXPECT_TRUE(steps.marked.empty());
  // No stops the store as a whole: the sample's 18 layers have not reached the case.
  EXPECT_NE(state.analysisCase().profile.NLAY, 18);
  dialogs.QueueMessage(MessageReply::Yes);
  Click("comClose");
  EXPECT_EQ(steps.marked, std::vector<int>{3});
  EXPECT_EQ(state.analysisCase().profile.LayerDamping[18], 0);
  // Yes stores the 0 of the base as it is, and the other layers in percent: 0.0234 becomes 2.34.
  EXPECT_NEAR(state.analysisCase().profile.LayerDamping[17], 2.34f, 1e-5);
}

}  // namespace
}  // namespace grova::testing
