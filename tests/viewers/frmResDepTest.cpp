// The depth viewer offscreen on a results fixture: load and activation, the reorder by
// dragging, the item and depth-scale dialogs, the printed page, and degenerate settings.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "platform/ScriptedDialogService.h"
#include "platform/Twips.h"
#include "plot/DisplaySettingsRules.h"
#include "plot/PrintJob.h"
#include "state/ProgramState.h"
#include "tests/plot/PdfInfo.h"
#include "tests/plot/ReportTestData.h"
#include "viewers/frmDScl.h"
#include "viewers/frmResDep.h"
#include "viewers/frmSetMax.h"

namespace grova {
namespace {

using Kind = RecordingBackend::Kind;

// Typing a text into a box and leaving it (the dialogs take their values at the focus loss).
void Type(QLineEdit* box, const char* text) {
  // setText alone does not make the box lose the focus, so the FocusOut event is sent by hand.
  // sendEvent runs the handlers before it returns, so callers can check messages and stored values
  // on the next line.
  box->setText(QString::fromUtf8(text));
  QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(box, &out);
}

// Shared by the tests and both parameterised suites below. The member order matters: the window is
// built on state_ and declared last, so it is destroyed first, while the state, the dialog service
// and the temporary folder still exist.
class DepthViewer : public ::testing::Test {
 protected:
  // Makes results only when the test has set none; otherwise NLAY is ignored and the display
  // settings are left as the test prepared them. A test that brings its own results must therefore
  // call ApplyRunToDisplaySettings itself.
  void Open(int NLAY = 8) {
    if (!state_.results) {
      state_.results = testing::MakeResults(NLAY);
      ApplyRunToDisplaySettings(state_.display, state_.results->max);
    }
    window_ = std::make_unique<frmResDep>(state_);
    // The unique_ptr owns the window. If closing deleted it as well, window_ would dangle and be
    // deleted a second time at the end of the test.
    window_->setAttribute(Qt::WA_DeleteOnClose, false);
    window_->show();
  }
  // A reference into the live state, not a copy: what a test writes here after Open is what the
  // window meets at its next Activate.
  DepthViewSettings& View() { return state_.display.depthView; }
  DepthScaleSettings& Scale() { return state_.display.depthScale; }
  // Positions are counted from 1 and hold item numbers. Only the visible columns are listed, so
  // hidden items have to be checked in ColumnOrder.
  std::vector<int> Order() const {
    std::vector<int> items;
    for (int p = 1; p <= window_->VisibleColumnCount(); ++p) items.push_back(window_->ItemAt(p));
    return items;
  }
  void Trigger(const char* name) {
    auto* action = window_->findChild<QAction*>(QString::fromUtf8(name));
    // A failed ASSERT leaves only this helper, not the calling test. The test then goes on without
    // the action having run.
    ASSERT_NE(action, nullptr) << name;
    action->trigger();
  }
  // A press on the column of `from` and the release at x pixels of that column.
  void Drag(int from, int xPixels) {
    // Press and release both go to the dragged column, as with a real mouse grab. The release
    // point is thus in that column's own coordinates and may be negative or beyond its width.
    PlotPicture* picture = window_->ColumnOf(from);
    QTest::mousePress(picture, Qt::LeftButton, {}, QPoint(5, 40));
    QTest::mouseRelease(picture, Qt::LeftButton, {}, QPoint(xPixels, 40));
  }
  // x, in pixels of the column of `from`, of a point `offset` pixels right of the left edge of
  // the column of `onto`.
  int XOnto(int from, int onto, int offset) {
    // With `from` at x = 200, `onto` at x = 33 and an offset of 2, the result is 33 + 2 - 200 =
    // -165, a release well to the left of the dragged column.
    return window_->ColumnOf(onto)->x() + offset - window_->ColumnOf(from)->x();
  }
  void QueuePdf(const QString& path) { testing::QueuePdfPrint(dialogs_, path); }

  QTemporaryDir dir_;
  ScriptedDialogService dialogs_;
  // Installs the scripted service for the life of the fixture. It refers to dialogs_ and so has to
  // be declared after it.
  ScopedDialogService installed_{dialogs_};
  ProgramState state_;
  std::unique_ptr<frmResDep> window_;
};

// Starts from untouched settings, so every value checked here comes from applying the run and from
// the first activation. Depths follow from the fixture: 7 x 2 m = 14 m.
TEST_F(DepthViewer, FirstActivationStoresDesignWidthsAndNormalisesTheRange) {
  Open(8);  // seven layers of 2 m above the base
  EXPECT_EQ(window_->windowTitle(), QString::fromUtf8("最大応答値深度分布"));
  EXPECT_FLOAT_EQ(Scale().DepthAxisLengthMm, 135);
  EXPECT_FLOAT_EQ(Scale().DepthMax, 14);
  EXPECT_FLOAT_EQ(window_->DepthSpan(), 14);
  EXPECT_NEAR(View().ItemWidthMm[ItemDepth], 541 * 0.037, 1e-3);  // 20.017 mm
  EXPECT_NEAR(View().ItemWidthMm[ItemAcc], 946 * 0.037, 1e-3);    // 35.002 mm
  EXPECT_EQ(window_->ColumnOf(ItemAcc)->width(), TwipsToPixels(946));
  // The axis of 135 mm gives columns (18.5 + 148.5) / 0.037 = 4513.5 twips high.
  EXPECT_NEAR(window_->ColumnOf(ItemVel)->height(), 4513.5 / kTwipsPerPixel, 1);
  EXPECT_EQ(Order(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  // The columns overlap by 12 twips from 500 twips on.
  EXPECT_EQ(window_->ColumnOf(ItemDepth)->x(), TwipsToPixels(500));
  // The second column starts at 500 + 541 - 12 = 1029 twips, so the neighbours share their border
  // instead of drawing it twice side by side.
  EXPECT_EQ(window_->ColumnOf(ItemVs)->x(), TwipsToPixels(500 + 541 - 12));
  // The automatic axis of the viewer: 1.3 x the maximum, the step from the maximum itself.
  EXPECT_FLOAT_EQ(View().AxisMax[ItemStress], 1.3f * (10 + 3 * 7));
  // The largest stress is 10 + 3 * 7 = 31. The axis ends at 1.3 x 31 = 40.3, but the tick step is
  // taken from 31, so a change of the 1.3 must not move the ticks.
  EXPECT_FLOAT_EQ(View().TickStep[ItemStress], NiceCeiling(31) / 2);
  EXPECT_FLOAT_EQ(View().AxisMin[ItemStress], 0);
}

// The settings are written before the window exists, to show that the first activation keeps
// widths and an axis length it finds already set and corrects only the depth range.
TEST_F(DepthViewer, TakesTheReportsWidthsAndATallWindowAboveOneHundredFiftyMillimetres) {
  state_.results = testing::MakeResults(8);
  ApplyRunToDisplaySettings(state_.display, state_.results->max);
  ResetReportDepthItems(View());  // as the report's load leaves them: 15 mm for the depth
  // Just above the limit of 150 mm, while line by line below the exact 150 is tried too: the limit
  // itself still belongs to the low window.
  Scale().DepthAxisLengthMm = 150.01f;
  Scale().DepthMax = 99;  // beyond the base layer's top
  Open();
  // 15 / 0.037 = 405.4 twips; adding 0.5 before the cast rounds to the nearest, here 405, and the
  // result is then turned into pixels.
  EXPECT_EQ(window_->ColumnOf(ItemDepth)->width(),
            TwipsToPixels(static_cast<int>(15 / 0.037f + 0.5f)));
  EXPECT_FLOAT_EQ(Scale().DepthMax, 14);
  // The 40 pixels leave room for the difference between the nominal height of 11500 twips and the
  // height the window really gets.
  EXPECT_GT(window_->height(), TwipsToPixels(11500) - 40);
  Scale().DepthAxisLengthMm = 150;
  // A changed setting takes effect at the next activation, so the lower height can only be seen
  // after this call.
  window_->Activate();
  EXPECT_LT(window_->height(), TwipsToPixels(6000));
}

struct DragCase {
  const char* what;
  int from;
  int onto;    // the column the release lands on
  int offset;  // pixels right of its left edge; -1: its middle less one, -2: its middle,
               // rounded up; -3: exactly its middle (a column of an even width)
  std::vector<int> order;
};

class DepthViewerDrag : public DepthViewer, public ::testing::WithParamInterface<DragCase> {};

TEST_P(DepthViewerDrag, PutsTheColumnInFrontOfTheFirstMiddleRightOfTheDrop) {
  const DragCase& c = GetParam();
  View().ItemHidden[ItemStrain] = 1;  // position 9 holds a hidden column
  state_.results = testing::MakeResults(8);
  ApplyRunToDisplaySettings(state_.display, state_.results->max);
  Open();
  ASSERT_EQ(Order(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 9}));
  const int width = window_->ColumnOf(c.onto)->width();
  if (c.offset == -3) {
    ASSERT_EQ(width % 2, 0) << "no pixel lies exactly on the middle";
  }
  const int offset = c.offset == -1   ? width / 2 - 1
                     : c.offset == -2 ? (width + 1) / 2
                     : c.offset == -3 ? width / 2
                                      : c.offset;
  Drag(c.from, XOnto(c.from, c.onto, offset));
  EXPECT_EQ(Order(), c.order) << c.what;
  for (int p = 1; p <= 8; ++p) EXPECT_EQ(View().ColumnOrder[p], c.order[p - 1]) << p;
  EXPECT_EQ(View().ColumnOrder[9], ItemStrain);
  // Every visible column stands 12 twips left of the end of the one before.
  for (int p = 2; p <= window_->VisibleColumnCount(); ++p) {
    const QWidget* left = window_->ColumnOf(window_->ItemAt(p - 1));
    EXPECT_NEAR(window_->ColumnOf(window_->ItemAt(p))->x(), left->x() + left->width() - 1, 1) << p;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Drops,
    DepthViewerDrag,
    ::testing::Values(
        DragCase{
            "to the left, onto the first column's left half", 5, 1, 2, {5, 1, 2, 3, 4, 6, 7, 9}},
        DragCase{"to the left, just left of a middle", 6, 3, -1, {1, 2, 6, 3, 4, 5, 7, 9}},
        // The comparison is strict: a drop exactly on a middle counts as right of it.
        DragCase{"to the left, exactly on a middle", 6, 3, -3, {1, 2, 3, 6, 4, 5, 7, 9}},
        DragCase{"to the right, exactly on a middle", 1, 3, -3, {2, 3, 1, 4, 5, 6, 7, 9}},
        DragCase{"to the right, beyond the last middle", 2, 9, -2, {1, 3, 4, 5, 6, 7, 9, 2}},
        DragCase{"to the right, left of a middle", 2, 6, 3, {1, 3, 4, 5, 2, 6, 7, 9}},
        DragCase{"onto itself", 4, 4, 10, {1, 2, 3, 4, 5, 6, 7, 9}},
        DragCase{"onto the right neighbour's left half", 4, 5, 3, {1, 2, 3, 4, 5, 6, 7, 9}},
        DragCase{"right of the last column, onto where the hidden one would be",
                 3,
                 9,
                 400,
                 {1, 2, 4, 5, 6, 7, 9, 3}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(DepthViewer, OrderFollowsColumnOrderAtEveryActivationAndHiddenItemsStayInsideNine) {
  Open();
  // The report opened meanwhile and reset the order; the viewer takes it up at once.
  View().ColumnOrder = {};
  const std::int16_t report[] = {0, 3, 1, 2, 4, 5, 6, 7, 8, 9, 10};
  std::copy(std::begin(report), std::end(report), View().ColumnOrder.begin());
  View().ItemHidden[ItemVs] = 1;
  View().ItemHidden[ItemAcc] = 1;
  window_->Activate();
  EXPECT_EQ(Order(), (std::vector<int>{3, 1, 5, 6, 7, 8, 9}));
  EXPECT_EQ(window_->VisibleColumnCount(), 7);
  // The rotation puts each hidden item at position 9 as it meets it: 2 first, then 4 behind
  // it, and at last 2 again behind 4.
  EXPECT_EQ(View().ColumnOrder[8], ItemAcc);
  EXPECT_EQ(View().ColumnOrder[9], ItemVs);
  EXPECT_EQ(View().ColumnOrder[10], ItemDamping);  // the report's own column stays its own
  EXPECT_FALSE(window_->ColumnOf(ItemVs)->isVisible());
  EXPECT_EQ(window_->ColumnOf(ItemUnitWeight)->x(), TwipsToPixels(500));
  // A column shown again comes at the right end of the visible ones.
  View().ItemHidden[ItemVs] = 0;
  window_->Activate();
  EXPECT_EQ(Order(), (std::vector<int>{3, 1, 5, 6, 7, 8, 9, 2}));
  // All nine hidden: nothing is visible and nothing is printed.
  for (int item = 1; item <= 9; ++item) View().ItemHidden[item] = 1;
  window_->Activate();
  EXPECT_EQ(window_->VisibleColumnCount(), 0);
  Trigger("menPrint");
  EXPECT_EQ(dialogs_.printDialogs(), 0);
  ASSERT_EQ(dialogs_.messages().size(), 1u);
  EXPECT_EQ(dialogs_.messages()[0].text, NothingToPrintMessage());
}

// Covers the whole round: the double click sets SelectedItem, the dialog edits that item, and
// closing it stores the result and redraws the viewer.
TEST_F(DepthViewer, DoubleClickOpensTheItemDialogOnThatItemAndItsCloseRedraws) {
  Open();
  QTest::mouseDClick(window_->ColumnOf(ItemDisp), Qt::LeftButton, {}, QPoint(10, 30));
  frmSetMax* dialog = window_->ItemDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(View().SelectedItem, ItemDisp);
  EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("lblTitl"))->text(),
            QString::fromUtf8("最大相対変位の設定"));
  // Hide the item, set a width for it and close: the viewer redraws without it.
  dialog->findChild<QRadioButton*>(QStringLiteral("optView1"))->click();
  auto* length = dialog->findChild<QLineEdit*>(QStringLiteral("txtLength"));
  // A hidden item has no width to edit, so choosing "hidden" locks the box at once, before
  // anything is stored.
  EXPECT_FALSE(length->isEnabled());
  dialog->findChild<QPushButton*>(QStringLiteral("comClose"))->click();
  // The viewer gives up its dialog at the close. The pointers taken from it must not be used after
  // this, so the dialog is fetched again further down.
  EXPECT_EQ(window_->ItemDialog(), nullptr);
  EXPECT_EQ(View().ItemHidden[ItemDisp], 1);
  EXPECT_EQ(window_->VisibleColumnCount(), 8);
  EXPECT_FALSE(window_->ColumnOf(ItemDisp)->isVisible());
  // The menu opens the dialog on the last selected item.
  Trigger("menSelectV");
  ASSERT_NE(window_->ItemDialog(), nullptr);
  // The radio buttons are numbered like the items, so optSel6 is the displacement. Its being
  // hidden does not stop it from being selected.
  EXPECT_TRUE(
      window_->ItemDialog()->findChild<QRadioButton*>(QStringLiteral("optSel6"))->isChecked());
}

// Walks through the items to the strain, then tries bad and good input there. Widths are checked
// when the box is left, the axis ends as a pair at the close.
TEST_F(DepthViewer, ItemDialogChecksAndStoresItsValues) {
  Open();
  // 0 is no item. The dialog has to open on item 1 in that case, and it writes the corrected
  // number back to the settings.
  View().SelectedItem = 0;
  Trigger("menSelectV");
  frmSetMax* dialog = window_->ItemDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(View().SelectedItem, 1);
  auto* before = dialog->findChild<QPushButton*>(QStringLiteral("comBefore"));
  auto* next = dialog->findChild<QPushButton*>(QStringLiteral("comNext"));
  auto* title = dialog->findChild<QLabel*>(QStringLiteral("lblTitl"));
  before->click();  // nothing before item 1
  EXPECT_EQ(title->text(), QString::fromUtf8("深度の設定"));
  EXPECT_FALSE(dialog->findChild<QLineEdit*>(QStringLiteral("txtMin"))->isEnabled());
  EXPECT_TRUE(dialog->findChild<QLineEdit*>(QStringLiteral("txtInterval"))->isEnabled());
  // More clicks than there are items: eight lead from 1 to 9 and the remaining four must have no
  // effect, so there is no wrapping round to item 1.
  for (int i = 0; i < 12; ++i) next->click();
  EXPECT_EQ(title->text(), QString::fromUtf8("収束Vsの設定"));
  before->click();
  ASSERT_EQ(title->text(), QString::fromUtf8("最大せん断ひずみの設定"));
  EXPECT_TRUE(dialog->findChild<QGroupBox*>(QStringLiteral("fraSTNR"))->isVisibleTo(dialog));
  // Changes only the dialog's own copy for now. That is why LayerCurveStyle is still 0 after the
  // refused close and 1 after the accepted one.
  dialog->findChild<QRadioButton*>(QStringLiteral("optSTNR1"))->click();

  auto* length = dialog->findChild<QLineEdit*>(QStringLiteral("txtLength"));
  auto* min = dialog->findChild<QLineEdit*>(QStringLiteral("txtMin"));
  auto* max = dialog->findChild<QLineEdit*>(QStringLiteral("txtMax"));
  auto* close = dialog->findChild<QPushButton*>(QStringLiteral("comClose"));
  // A negative width is refused and the box shows the width it had.
  Type(length, "-5");
  ASSERT_EQ(dialogs_.messages().size(), 1u);
  EXPECT_EQ(dialogs_.messages()[0].text, ColumnWidthRangeMessage());
  // The refused -5 is replaced by the old width, 946 twips x 0.037 = 35.002 mm, so the box never
  // shows a value that is not in force.
  EXPECT_EQ(length->text(), QString::fromUtf8("35.002"));
  // "12abc" reads 12; an axis of equal ends is refused at "閉じる" and nothing is stored.
  Type(length, "12abc");
  Type(min, "2");
  Type(max, "2");
  close->click();
  ASSERT_EQ(dialogs_.messages().size(), 2u);
  EXPECT_EQ(dialogs_.messages()[1].text, AxisRangeMessage());
  // The refused close leaves the dialog open with its entries, so correcting the upper end to 5 is
  // enough for the second attempt.
  EXPECT_NE(window_->ItemDialog(), nullptr);
  EXPECT_EQ(View().LayerCurveStyle, 0);
  Type(max, "5");
  close->click();
  EXPECT_EQ(window_->ItemDialog(), nullptr);
  EXPECT_FLOAT_EQ(View().ItemWidthMm[ItemStrain], 12);
  EXPECT_FLOAT_EQ(View().AxisMin[ItemStrain], 2);
  EXPECT_FLOAT_EQ(View().AxisMax[ItemStrain], 5);
  EXPECT_EQ(View().LayerCurveStyle, 1);
}

// A width beyond 0..1000 typed and then "閉じる" clicked with the mouse: the refusal is shown
// once, the dialog stays open with the width it had selected in its box, nothing is stored;
// a good width and a second click then store and close.
TEST_F(DepthViewer, ItemDialogRefusedWidthKeepsTheDialogOpenAtTheClick) {
  Open();
  View().SelectedItem = ItemAcc;
  Trigger("menSelectV");
  frmSetMax* dialog = window_->ItemDialog();
  ASSERT_NE(dialog, nullptr);
  dialog->activateWindow();
  QApplication::setActiveWindow(dialog);
  auto* length = dialog->findChild<QLineEdit*>(QStringLiteral("txtLength"));
  auto* close = dialog->findChild<QPushButton*>(QStringLiteral("comClose"));
  const float width = View().ItemWidthMm[ItemAcc];
  const QString shown = length->text();
  QTest::mouseClick(length, Qt::LeftButton);
  ASSERT_TRUE(length->hasFocus());
  length->selectAll();
  QTest::keyClicks(length, QStringLiteral("1001"));
  QTest::mouseClick(close, Qt::LeftButton);
  ASSERT_EQ(dialogs_.messages().size(), 1u);
  EXPECT_EQ(dialogs_.messages()[0].text, ColumnWidthRangeMessage());
  ASSERT_EQ(window_->ItemDialog(), dialog);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_TRUE(length->hasFocus());
  EXPECT_EQ(length->text(), shown);
  EXPECT_EQ(length->selectedText(), shown);
  EXPECT_FLOAT_EQ(View().ItemWidthMm[ItemAcc], width);

  QTest::keyClicks(length, QStringLiteral("44"));
  QTest::mouseClick(close, Qt::LeftButton);
  EXPECT_EQ(dialogs_.messages().size(), 1u);
  EXPECT_EQ(window_->ItemDialog(), nullptr);
  EXPECT_FLOAT_EQ(View().ItemWidthMm[ItemAcc], 44);
}

// The grid interval is taken at every change of its box and stored by "閉じる"; items 2 and 3,
// like item 1, have their range boxes disabled and their interval box enabled.
TEST_F(DepthViewer, ItemDialogStoresTheIntervalAndDisablesTheRangesOfTheFirstThreeItems) {
  Open();
  View().SelectedItem = 1;
  Trigger("menSelectV");
  frmSetMax* dialog = window_->ItemDialog();
  ASSERT_NE(dialog, nullptr);
  auto* min = dialog->findChild<QLineEdit*>(QStringLiteral("txtMin"));
  auto* max = dialog->findChild<QLineEdit*>(QStringLiteral("txtMax"));
  auto* interval = dialog->findChild<QLineEdit*>(QStringLiteral("txtInterval"));
  auto* next = dialog->findChild<QPushButton*>(QStringLiteral("comNext"));
  for (int item = 1; item <= 9; ++item) {
    const bool ranged = item >= 4;
    EXPECT_EQ(min->isEnabled(), ranged) << item;
    EXPECT_EQ(max->isEnabled(), ranged) << item;
    EXPECT_TRUE(interval->isEnabled()) << item;
    if (item == ItemVs || item == ItemVel) {
      interval->clear();
      QTest::keyClicks(interval, item == ItemVs ? QStringLiteral("250") : QStringLiteral("7.5"));
    }
    QTest::mouseClick(next, Qt::LeftButton);
  }
  QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("comClose")), Qt::LeftButton);
  EXPECT_EQ(window_->ItemDialog(), nullptr);
  EXPECT_FLOAT_EQ(View().TickStep[ItemVs], 250);
  EXPECT_FLOAT_EQ(View().TickStep[ItemVel], 7.5f);
}

// The dialog works on a copy of the settings. Double clicks switch the hidden flag in that copy,
// and only an accepted close would carry it over to the viewer.
TEST_F(DepthViewer, ItemDialogDoubleClickTogglesHiddenAndCancelStoresNothing) {
  Open();
  Trigger("menSelectV");
  frmSetMax* dialog = window_->ItemDialog();
  auto* vel = dialog->findChild<QRadioButton*>(QStringLiteral("optSel5"));
  QTest::mouseDClick(vel, Qt::LeftButton);
  EXPECT_TRUE(dialog->findChild<QRadioButton*>(QStringLiteral("optView1"))->isChecked());
  EXPECT_FALSE(dialog->findChild<QGroupBox*>(QStringLiteral("fraSet"))->isEnabled());
  EXPECT_EQ(dialog->WorkingCopy().ItemHidden[ItemVel], 1);
  QTest::mouseDClick(vel, Qt::LeftButton);
  EXPECT_EQ(dialog->WorkingCopy().ItemHidden[ItemVel], 0);
  // The third double click leaves the velocity hidden in the copy. Without it, the copy and the
  // settings would agree and the check after Cancel would prove nothing.
  QTest::mouseDClick(vel, Qt::LeftButton);
  dialog->Cancel();
  EXPECT_EQ(View().ItemHidden[ItemVel], 0);
}

// One input in layer numbers and the range expected from it. The unit of depthMin and depthMax
// depends on the format: metres for 0, layers of equal height 1 for 1.
struct ScaleCase {
  const char* what;
  int format;         // the format chosen
  const char* start;  // typed in layer numbers
  const char* end;
  float depthMin, depthMax;
};

class DepthScaleDialog : public DepthViewer, public ::testing::WithParamInterface<ScaleCase> {};

// Layer n reaches from 2(n - 1) to 2n metres in the fixture, or from n - 1 to n in the equal
// format. Layers 3 to 5 therefore give 4 to 10 or 2 to 5.
TEST_P(DepthScaleDialog, LayerNumbersGiveTheRangeInTheChosenFormat) {
  const ScaleCase& c = GetParam();
  Open(8);
  Trigger("menScaleDep");
  frmDScl* dialog = window_->ScaleDialog();
  ASSERT_NE(dialog, nullptr);
  auto* from = dialog->findChild<QLineEdit*>(QStringLiteral("txtDmin"));
  auto* to = dialog->findChild<QLineEdit*>(QStringLiteral("txtDmax"));
  EXPECT_EQ(from->text(), QStringLiteral("0"));
  EXPECT_EQ(to->text(), QStringLiteral("14"));
  EXPECT_EQ(dialog->findChild<QLineEdit*>(QStringLiteral("txtDScl"))->text(),
            QStringLiteral("135"));
  dialog->findChild<QRadioButton*>(QStringLiteral("optDsc1"))->click();
  EXPECT_EQ(from->text(), QStringLiteral("1"));
  // Eight layers include the base, which has no lower end, so the whole range of 0 to 14 m turns
  // into layers 1 to 7.
  EXPECT_EQ(to->text(), QStringLiteral("7"));
  if (c.format == 1) {
    dialog->findChild<QRadioButton*>(QStringLiteral("optDfmt1"))->click();
    // With layers of equal height the axis no longer measures metres, so entering the range in
    // metres is locked.
    EXPECT_FALSE(dialog->findChild<QRadioButton*>(QStringLiteral("optDsc0"))->isEnabled());
  }
  Type(from, c.start);
  Type(to, c.end);
  dialog->findChild<QPushButton*>(QStringLiteral("comClose"))->click();
  EXPECT_EQ(window_->ScaleDialog(), nullptr) << c.what;
  EXPECT_FLOAT_EQ(Scale().DepthMin, c.depthMin) << c.what;
  EXPECT_FLOAT_EQ(Scale().DepthMax, c.depthMax) << c.what;
  EXPECT_EQ(Scale().DepthAxisFormat, c.format);
  EXPECT_EQ(Scale().DepthRangeMode, 1);
  // The lower boundary of layer 3 is 3 x 2 = 6 m, its centre (4 + 6) / 2 = 5 m. In the equal
  // format the same points are 3 and 2.5, so the tables have to be rebuilt when the format
  // changes.
  EXPECT_FLOAT_EQ(Scale().BoundaryCoord[3], c.format == 1 ? 3 : 6);
  EXPECT_FLOAT_EQ(Scale().CentreCoord[3], c.format == 1 ? 2.5f : 5);
  EXPECT_FLOAT_EQ(window_->DepthSpan(), c.depthMax - c.depthMin);  // redrawn at the close

  // Reopened, the dialog shows the same layer numbers again.
  Trigger("menScaleDep");
  dialog = window_->ScaleDialog();
  // The start is shown as corrected, not as typed: "0" comes back as layer 1.
  EXPECT_FLOAT_EQ(dialog->RangeStart(), std::max(1, std::atoi(c.start)));
  dialog->Cancel();
}

INSTANTIATE_TEST_SUITE_P(Ranges,
                         DepthScaleDialog,
                         ::testing::Values(ScaleCase{"layers 3 to 5 by depth", 0, "3", "5", 4, 10},
                                           ScaleCase{"layers 3 to 5, equal", 1, "3", "5", 2, 5},
                                           ScaleCase{"one layer", 0, "4", "4", 6, 8},
                                           // 2.5 gives layer 2 and 3.5 layer 4: halves to even.
                                           ScaleCase{"halves round to even", 0, "2.5", "3.5", 2, 8},
                                           ScaleCase{"start 0 becomes 1", 0, "0", "2", 0, 4},
                                           ScaleCase{
                                               "end beyond the last layer", 1, "6", "12", 5, 7}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(DepthViewer, DepthScaleDialogRefusesAnEmptyRangeAndABadLength) {
  Open(8);
  // A copy, not a reference; otherwise the later comparisons would set the settings against
  // themselves.
  const DepthScaleSettings before = Scale();
  Trigger("menScaleDep");
  frmDScl* dialog = window_->ScaleDialog();
  auto* from = dialog->findChild<QLineEdit*>(QStringLiteral("txtDmin"));
  auto* to = dialog->findChild<QLineEdit*>(QStringLiteral("txtDmax"));
  auto* length = dialog->findChild<QLineEdit*>(QStringLiteral("txtDScl"));
  auto* close = dialog->findChild<QPushButton*>(QStringLiteral("comClose"));
  // In metres an end equal to the start is kept by the clamp and refused at the close.
  Type(to, "0");
  close->click();
  ASSERT_EQ(dialogs_.messages().size(), 1u);
  EXPECT_EQ(dialogs_.messages()[0].text, DepthRangeMessage());
  EXPECT_NE(window_->ScaleDialog(), nullptr);
  // The end is made valid first, so that the second refusal can only come from the length.
  Type(to, "8");
  Type(length, "-10");
  close->click();
  ASSERT_EQ(dialogs_.messages().size(), 2u);
  EXPECT_EQ(dialogs_.messages()[1].text, DepthAxisLengthMessage());
  // The end of 8 was acceptable, yet it is not stored either: a refused close changes none of the
  // settings.
  EXPECT_FLOAT_EQ(Scale().DepthMax, before.DepthMax);
  EXPECT_FLOAT_EQ(Scale().DepthAxisLengthMm, before.DepthAxisLengthMm);
  // A metre start beyond the end becomes 0, an end beyond the base layer's top that top.
  Type(from, "9");
  // The end still reads 8 from the step above, so a start of 9 lies beyond it and falls back to 0.
  EXPECT_EQ(from->text(), QStringLiteral("0"));
  Type(to, "40");
  EXPECT_EQ(to->text(), QStringLiteral("14"));
  dialog->findChild<QPushButton*>(QStringLiteral("comCansel"))->click();
  EXPECT_FLOAT_EQ(Scale().DepthAxisLengthMm, 135);
}

// The printed page through a recording paged canvas: the paper and the order of the columns.
TEST_F(DepthViewer, PrintedPageHoldsTheVisibleColumnsInTheirOrder) {
  View().ItemHidden[ItemVel] = 1;
  state_.results = testing::MakeResults(8);
  ApplyRunToDisplaySettings(state_.display, state_.results->max);
  Open();
  // The release lies 2 pixels inside the depth column, left of its middle, so item 9 goes to the
  // front.
  Drag(9, XOnto(9, 1, 2));  // the Vs pair first
  ASSERT_EQ(Order(), (std::vector<int>{9, 1, 2, 3, 4, 6, 7, 8}));
  // The answer to the print dialog has to be queued before the menu is triggered, because the
  // dialog is answered while the action runs.
  QueuePdf(dir_.filePath(QStringLiteral("depth.pdf")));
  Trigger("menPrint");
  const auto pages = testing::ReadPdfPages(dir_.filePath(QStringLiteral("depth.pdf")));
  ASSERT_EQ(pages.count, 1);
  // The axis is 135 mm long, not above 150, so the page is A4 landscape.
  EXPECT_TRUE(testing::IsSize(pages.sizes[0], 297, 210));
  EXPECT_TRUE(dialogs_.messages().empty());

  // The same drawing on a recording: the headers from left to right.
  RecordingBackend recording(QSizeF(297, 210), RenderContext{RenderMedium::Paper, 72, {}}, true);
  PlotCanvas paper(recording);
  SetUpDepthPaper(paper, Scale());
  DepthPageFrame frame;
  frame.HeaderTopTwips = 400;
  frame.MmPerTwip = kViewerMmPerTwip;
  frame.DepthSpan = window_->DepthSpan();
  std::vector<std::int16_t> items;
  // The items are passed in the window's visible order, and the drawing is expected to keep it.
  // The recording therefore lists the headers from left to right.
  for (int p = 1; p <= window_->VisibleColumnCount(); ++p) items.push_back(window_->ItemAt(p));
  DepthFigureData data{state_.results->max, 8, View(), Scale()};
  DrawDepthColumnsInOrder(paper, data, frame, DepthPageStyle::ViewerPaper(), items, 10);
  std::vector<QString> headers;
  for (const auto& p : recording.OfKind(Kind::Text)) {
    // Picks out the headers among all recorded texts. Displacement is not in the filter, so eight
    // columns give seven headers; the wave velocity appears twice, for item 9 at the front and for
    // item 2.
    if (p.text.startsWith(QString::fromUtf8("せん断")) || p.text == QString::fromUtf8("深　度") ||
        p.text == QString::fromUtf8("絶対加速度") || p.text == QString::fromUtf8("単位体積重量")) {
      headers.push_back(p.text);
      EXPECT_EQ(p.points, 9) << p.text.toStdString();
    }
  }
  EXPECT_EQ(headers,
            (std::vector<QString>{QString::fromUtf8("せん断波速度"),
                                  QString::fromUtf8("深　度"),
                                  QString::fromUtf8("せん断波速度"),
                                  QString::fromUtf8("単位体積重量"),
                                  QString::fromUtf8("絶対加速度"),
                                  QString::fromUtf8("せん断応力"),
                                  QString::fromUtf8("せん断ひずみ")}));
  EXPECT_TRUE(recording.OfKind(Kind::Text).size() > 20);
  // A division by a zero span or width would show up as an infinite or undefined coordinate, which
  // the comparison of texts above would not notice.
  EXPECT_TRUE(testing::AllFinite(recording));
}

// The words of a PDF's first page with their boxes in millimetres, read back with poppler's
// pdftotext.
struct PdfWord {
  QString text;
  QRectF box;
};
std::vector<PdfWord> ReadPdfWords(const QString& path) {
  QProcess process;
  process.start(QStringLiteral("pdftotext"),
                {QStringLiteral("-bbox"),
                 QStringLiteral("-f"),
                 QStringLiteral("1"),
                 QStringLiteral("-l"),
                 QStringLiteral("1"),
                 path,
                 QStringLiteral("-")});
  std::vector<PdfWord> words;
  if (!process.waitForFinished(30000) || process.exitCode() != 0) return words;
  const QString html = QString::fromUtf8(process.readAllStandardOutput());
  const QRegularExpression word(
      QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" "
                     "yMax=\"([0-9.]+)\">([^<]*)</word>"));
  const double mm = 25.4 / 72;
  for (auto it = word.globalMatch(html); it.hasNext();) {
    const auto m = it.next();
    words.push_back(
        {m.captured(5),
         QRectF(QPointF(m.captured(1).toDouble() * mm, m.captured(2).toDouble() * mm),
                QPointF(m.captured(3).toDouble() * mm, m.captured(4).toDouble() * mm))});
  }
  return words;
}

// What "印刷" itself put on paper: the columns from the 10 mm left edge, the headers at 9 points
// from 400 twips (14.8 mm) plus 5 mm down, each centred over its column.
TEST_F(DepthViewer, PrintCommandDrawsFromTheTenMillimetreEdgeAtThePaperSizes) {
  Open();
  const QString path = dir_.filePath(QStringLiteral("printed.pdf"));
  QueuePdf(path);
  Trigger("menPrint");
  const std::vector<PdfWord> words = ReadPdfWords(path);
  ASSERT_FALSE(words.empty());
  // Columns 1, 2, 3 (depth, Vs, unit weight) in their order from 10 mm, each ItemWidthMm wide.
  const float left1 = 10, left2 = left1 + View().ItemWidthMm[1],
              left3 = left2 + View().ItemWidthMm[2];
  int found = 0;
  for (const PdfWord& w : words) {
    float left = -1, width = 0;
    int characters = 0;
    if (w.text == QString::fromUtf8("せん断波速度") && w.box.center().x() < left3) {
      left = left2, width = View().ItemWidthMm[2], characters = 6;
    } else if (w.text == QString::fromUtf8("単位体積重量")) {
      left = left3, width = View().ItemWidthMm[3], characters = 6;
    }
    if (left < 0) continue;
    ++found;
    EXPECT_NEAR(w.box.center().x(), left + width / 2, 1.5) << w.text.toStdString();
    EXPECT_NEAR(w.box.top(), 14.8 + 5, 1.0) << w.text.toStdString();
    // Full-width characters one em wide: six of 9 points.
    EXPECT_NEAR(w.box.width(), characters * 9 * 25.4 / 72, 1.0) << w.text.toStdString();
  }
  EXPECT_EQ(found, 2);
}

TEST_F(DepthViewer, TallAxisPrintsOnAThreePortraitAndFailuresAreReported) {
  state_.results = testing::MakeResults(8);
  ApplyRunToDisplaySettings(state_.display, state_.results->max);
  // Set after the run has been applied and before the window opens. Being above 150 mm, it calls
  // for the larger paper.
  Scale().DepthAxisLengthMm = 200;
  Open();
  QueuePdf(dir_.filePath(QStringLiteral("tall.pdf")));
  Trigger("menPrint");
  const auto pages = testing::ReadPdfPages(dir_.filePath(QStringLiteral("tall.pdf")));
  ASSERT_EQ(pages.count, 1);
  EXPECT_TRUE(testing::IsSize(pages.sizes[0], 297, 420));

  // A print dialog that is declined is not a failure: nothing is printed and no message appears.
  dialogs_.QueuePrint(false);
  Trigger("menPrint");
  EXPECT_TRUE(dialogs_.messages().empty());
  // The folder does not exist, so the output cannot be created. The user has to be told, and
  // neither the target nor a ".part" file may be left.
  const QString missing = dir_.filePath(QStringLiteral("missing/depth.pdf"));
  QueuePdf(missing);
  Trigger("menPrint");
  ASSERT_EQ(dialogs_.messages().size(), 1u);
  EXPECT_EQ(dialogs_.messages()[0].text, PrintFailedMessage());
  EXPECT_FALSE(QFile::exists(missing));
  EXPECT_FALSE(QFile::exists(missing + QStringLiteral(".part")));
}

TEST_F(DepthViewer, PaperIsAFourLandscapeUpToOneHundredFiftyMillimetres) {
  for (const auto& [length, paper, orientation] :
       {std::tuple{150.0f, PageSetup::kA4, PageSetup::kLandscape},
        std::tuple{150.01f, PageSetup::kA3, PageSetup::kPortrait}}) {
    DepthScaleSettings scale;
    scale.DepthAxisLengthMm = length;
    // Both lengths draw on a recording of the same size, so the difference in paper and
    // orientation can come only from the axis length.
    RecordingBackend recording(QSizeF(297, 420), RenderContext{RenderMedium::Paper, 72, {}}, true);
    PlotCanvas canvas(recording);
    SetUpDepthPaper(canvas, scale);
    EXPECT_EQ(canvas.pageSetup().paperSize, paper) << length;
    EXPECT_EQ(canvas.pageSetup().orientation, orientation) << length;
  }
}

// Degenerate settings that other windows may leave: an empty depth span, equal axis ends,
// zero and negative widths, all-zero results. Every coordinate drawn stays finite.
TEST_F(DepthViewer, DegenerateSettingsDrawOnlyFiniteCoordinates) {
  auto results = testing::MakeResults(8);
  for (auto& column : results->max.MaxResponseTable) column.fill(0);
  state_.results = results;
  ApplyRunToDisplaySettings(state_.display, state_.results->max);
  Scale().DepthMin = 4;
  Scale().DepthMax = 4;
  View().AxisMin[ItemAcc] = 5;
  View().AxisMax[ItemAcc] = 5;
  View().ItemWidthMm[ItemVel] = -20;
  View().TickStep[ItemDisp] = 1e-30f;
  Open();
  EXPECT_FLOAT_EQ(View().AxisMax[ItemStress], 0);  // no positive value: the axis stays automatic
  for (const DepthPageStyle& style :
       {DepthPageStyle::ViewerScreen(), DepthPageStyle::ViewerPaper()}) {
    for (int item = 1; item <= 9; ++item) {
      RecordingBackend recording(QSizeF(300, 300), RenderContext{}, false);
      PlotCanvas canvas(recording);
      canvas.Scale(0, 0, 300, 300);
      DepthPageFrame frame;
      frame.DepthSpan = 0;
      frame.MmPerTwip = kViewerMmPerTwip;
      DepthFigureData data{state_.results->max, 8, View(), Scale()};
      DrawDepthColumn(canvas, data, frame, style, item, 0);
      EXPECT_TRUE(testing::AllFinite(recording)) << item;
    }
  }
}

TEST_F(DepthViewer, StressColumnIsLabelledInTheUnitOfItsValues) {
  Open();
  // 300 mm of the viewer at its pictures' density (1 / 0.037 twips per mm, 15 twips a pixel).
  RecordingBackend recording(QSizeF(540, 540), RenderContext{}, false);
  PlotCanvas canvas(recording);
  canvas.Scale(0, 0, 300, 300);
  DepthPageFrame frame;
  frame.HeaderTopTwips = 0;
  frame.DepthSpan = window_->DepthSpan();
  DepthFigureData data{state_.results->max, 8, View(), Scale()};
  DrawDepthColumn(canvas, data, frame, DepthPageStyle::ViewerScreen(), ItemStress, 0);
  bool unit = false;
  for (const auto& p : recording.OfKind(Kind::Text)) {
    if (p.text == QStringLiteral("(kN/m2)")) {
      unit = true;
      EXPECT_EQ(p.points, 7);
    }
    EXPECT_NE(p.text, QString::fromUtf8("(tf/m2)"));
  }
  EXPECT_TRUE(unit);
}

// The tables end at layer 100. A larger count in the results must be cut before it is used as an
// index, both on opening and in the scale dialog.
TEST_F(DepthViewer, LayersBeyondOneHundredNeverIndexTheTables) {
  auto results = testing::MakeResults(100);
  // The count is kept in two places, in the run and in its maxima; both are raised so that neither
  // can hide the other.
  results->NLAY = 101;  // a count no run gives
  results->max.NLAY = 101;
  state_.results = results;
  ApplyRunToDisplaySettings(state_.display, state_.results->max);
  Open();
  EXPECT_EQ(window_->VisibleColumnCount(), 9);
  Trigger("menScaleDep");
  window_->ScaleDialog()->findChild<QRadioButton*>(QStringLiteral("optDsc1"))->click();
  // 8 layers gave 7 as the last one, and 101 gives 99, the same as 100 would: the count is cut to
  // 100 and the base is left out.
  EXPECT_EQ(window_->ScaleDialog()->findChild<QLineEdit*>(QStringLiteral("txtDmax"))->text(),
            QStringLiteral("99"));
  window_->ScaleDialog()->Cancel();
}

TEST_F(DepthViewer, CloseBoxIsRefusedAndTheMenuCloses) {
  Open();
  // close() sends the same close event as the box in the title bar. The viewer ignores it and
  // stays open; only its own menu closes it.
  window_->close();
  EXPECT_TRUE(window_->isVisible());
  Trigger("menClose");
  // Reading the window after it has closed is possible only because Open switched off deletion at
  // the close.
  EXPECT_FALSE(window_->isVisible());
}

}  // namespace
}  // namespace grova
