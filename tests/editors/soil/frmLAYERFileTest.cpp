// The soil-layer editor's operations that no control calls: the layer table file through the
// editor's own dialog, the store without the step mark, the close and the refills.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "SoilWindowFixture.h"
#include "case/TextFile.h"
#include "editors/soil/LayerCsv.h"
#include "editors/soil/frmLAYER.h"
#include "platform/FlexGrid.h"
#include "platform/QtText.h"

namespace grova::testing {
namespace {

// Runs the editor against a real temporary folder while scripted dialogs answer for the user, then
// checks the files, the grid, the editor's working copy and the stored case against one another. A
// test sets up the case first and builds the window after it, since the editor takes its start
// values from the case. Edits go into the working copy and reach the case's profile on a store.
// The reply to a file dialog has to be queued before the call that shows the dialog.
class frmLAYERFileTest : public SoilWindowTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(root.isValid());
    state.analysisCase().control.ITER0 = 20;
    state.analysisCase().materials.NMAT = 4;
  }
  frmLAYER* OpenLayer() {
    // This pointer owns nothing: the fixture keeps the same window in its QPointer and deletes it
    // in TearDown.
    layer = new frmLAYER(state, steps);
    Open(layer);
    return layer;
  }
  FlexGrid* Grid() { return Find<FlexGrid>("MSFlexGrid1"); }
  QLineEdit* Box() { return Find<QLineEdit>("txtGridData"); }
  QString Text(const char* name) { return Find<QLineEdit>(name)->text(); }
  // The focus passes on from the grid to the entry box, so text typed next goes into the box of
  // this cell.
  void ClickCell(int row, int col) {
    Grid()->SetCell(row, col);
    Grid()->setFocus(Qt::MouseFocusReason);
  }
  QString Path(const char* name) { return root.filePath(QString::fromUtf8(name)); }
  std::vector<std::string> LinesOf(const QString& path) {
    TextLines text;
    std::string error;
    // EXPECT, because GoogleTest's ASSERT macros return without a value and need a void function.
    // After a failed read the result may be short, so the caller checks its size before indexing.
    EXPECT_TRUE(ReadTextLines(ToUtf8(path), text, error)) << error;
    return text.lines;
  }
  void WriteFile(const QString& path, const std::vector<std::string>& lines) {
    std::string error;
    // A failure here ends this helper but not the test that called it.
    ASSERT_TRUE(WriteTextLines(ToUtf8(path), lines, error)) << error;
  }

  QTemporaryDir root;
  frmLAYER* layer = nullptr;
};

TEST_F(frmLAYERFileTest, SavedTableHoldsTheValueStillInTheEntryBox) {
  OpenLayer();
  Click("comSample");
  ClickCell(1, 4);
  // No key leaves the cell, so 135 is still in the box when the save starts and the save has to
  // take it in itself.
  Type(QStringLiteral("135"));
  dialogs.QueueSaveFile(Path("layers.csv"));
  layer->SaveLayerCsv();
  EXPECT_TRUE(Messages().empty());
  ASSERT_EQ(dialogs.fileDialogs().size(), 1u);
  EXPECT_TRUE(dialogs.fileDialogs()[0].save);
  EXPECT_TRUE(dialogs.fileDialogs()[0].stateOnEntry.askOverwrite);
  const std::vector<std::string> lines = LinesOf(Path("layers.csv"));
  // Three lines stand before the layers: 3 + 18 = 21, with layer 1 at index 3.
  ASSERT_EQ(lines.size(), 21u);
  EXPECT_EQ(lines[3], " 1 ,1.000,1.000,1.65,135.0, 1 ,0.0625");
  EXPECT_EQ(state.paths.CaseFolder, ToUtf8(root.path()) + "/");
}

TEST_F(frmLAYERFileTest, AFailedWriteIsReportedAndLeavesNoFile) {
  OpenLayer();
  Click("comSample");
  // The folder "missing" is not created, so the write fails after the dialog has been answered.
  const QString path = Path("missing/layers.csv");
  dialogs.QueueSaveFile(path);
  layer->SaveLayerCsv();
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_TRUE(Messages()[0].startsWith(QStringLiteral("地盤データを保存できませんでした\n")));
  EXPECT_TRUE(Messages()[0].contains(path));
  EXPECT_FALSE(QFile::exists(path));
  // A failed save leaves the case folder alone; the test above shows a successful one setting it,
  // with a slash at the end.
  EXPECT_EQ(state.paths.CaseFolder, "");
}

TEST_F(frmLAYERFileTest, ATableFileOpensThroughTheProfileAttemptWithoutItsCells) {
  // G0 and the extra value of layer 1 are no cells of the table: a misread 24-column attempt
  // must not change them.
  SoilProfile& profile = state.analysisCase().profile;
  // Set before the window opens, so that the working copy starts with these values and a change
  // made by the read would show below.
  profile.LayerG0[1] = 500;
  profile.LayerExtra[1] = 9;
  LayerWorkingCopy sample;
  ApplySampleProfile(sample, 4);
  std::string error;
  ASSERT_TRUE(WriteLayerCsvFile(ToUtf8(Path("layers.csv")), sample, error)) << error;

  OpenLayer();
  dialogs.QueueOpenFile(Path("layers.csv"));
  layer->OpenLayerCsv();
  EXPECT_TRUE(Messages().empty());
  ASSERT_EQ(dialogs.fileDialogs().size(), 1u);
  EXPECT_EQ(dialogs.fileDialogs()[0].stateOnEntry.filter,
            QStringLiteral("CSVファイル (*.csv)|*.csv|全てのファイル|*.*"));
  // While the dialog was open its filter offered CSV files first; after the read the editor's
  // dialog is left with the entry for all files.
  EXPECT_EQ(layer->fileDialog().filter, QStringLiteral("全てのファイル|*.*"));
  EXPECT_EQ(Text("txtNlay"), QStringLiteral("18"));
  EXPECT_EQ(Text("txtWlay"), QStringLiteral("3"));
  EXPECT_EQ(Grid()->Rows(), 19);
  EXPECT_EQ(Grid()->TextMatrix(3, 1), QStringLiteral("3.100"));
  EXPECT_EQ(Grid()->TextMatrix(18, 4), QStringLiteral("480"));
  EXPECT_EQ(Grid()->CellBackColor(3, 0), QColor(0, 170, 255));
  const LayerWorkingCopy& copy = layer->workingCopy();
  EXPECT_FLOAT_EQ(copy.g0[1], 500);
  EXPECT_FLOAT_EQ(copy.extra[1], 9);
  // The working copy holds damping as a ratio; the stored profile holds it in percent.
  EXPECT_FLOAT_EQ(copy.damping[1], 0.0625f);
  EXPECT_EQ(state.paths.CaseFolder, ToUtf8(root.path()) + "/");
}

TEST_F(frmLAYERFileTest, TextLeftInTheEntryBoxDoesNotReachTheTableRead) {
  LayerWorkingCopy sample;
  ApplySampleProfile(sample, 4);
  std::string error;
  ASSERT_TRUE(WriteLayerCsvFile(ToUtf8(Path("layers.csv")), sample, error)) << error;
  OpenLayer();
  ClickCell(1, 1);
  // Left unstored in the box. If it were taken in after the read, depth 1 would be 9 and the
  // thickness of layer 2 would be 2 - 9 = -7 instead of 1.
  Type(QStringLiteral("9"));
  dialogs.QueueOpenFile(Path("layers.csv"));
  layer->OpenLayerCsv();
  EXPECT_FLOAT_EQ(layer->workingCopy().depth[1], 1.0f);
  EXPECT_FLOAT_EQ(layer->workingCopy().thickness[2], 1.0f);
  EXPECT_EQ(Grid()->TextMatrix(1, 1), QStringLiteral("1.000"));
  EXPECT_EQ(Box()->text(), QStringLiteral("1.000"));
}

TEST_F(frmLAYERFileTest, AProfileOfSeventeenLayersAboveTheBaseShowsEighteenRows) {
  std::vector<std::string> lines = {"17,2", "heading", "heading"};
  // The first line counts 17 layers, yet 18 rows follow, the last one for the base. Each row has
  // 24 cells: the number, then cells 2 to 24, where cell 2 is the depth and cell 8 comes out in
  // grid column 4.
  for (int i = 1; i <= 18; ++i) {
    std::string row = std::to_string(i);
    for (int cell = 2; cell <= 24; ++cell) {
      row += "," + std::to_string(cell == 2   ? i
                                  : cell == 3 ? 1
                                  : cell == 5 ? 2
                                  : cell == 8 ? 150
                                              : 0);
    }
    lines.push_back(row);
  }
  WriteFile(Path("profile.csv"), lines);
  OpenLayer();
  dialogs.QueueOpenFile(Path("profile.csv"));
  layer->OpenLayerCsv();
  EXPECT_TRUE(Messages().empty());
  // 17 layers and the base make 18, and the heading row makes 19 grid rows.
  EXPECT_EQ(Text("txtNlay"), QStringLiteral("18"));
  EXPECT_EQ(Grid()->Rows(), 19);
  EXPECT_EQ(Grid()->TextMatrix(17, 1), QStringLiteral("17.000"));
  EXPECT_EQ(Grid()->TextMatrix(18, 4), QStringLiteral("150"));
}

TEST_F(frmLAYERFileTest, AFileThatReadsInNeitherFormChangesNothingAndSaysSo) {
  WriteFile(Path("bad.csv"), {"101,3", "heading", "heading", " 1 ,1,1,1,1,1,1"});
  OpenLayer();
  Click("comSample");
  const LayerWorkingCopy before = layer->workingCopy();
  const QString cellBefore = Grid()->TextMatrix(3, 1);
  // Drops what was recorded so far, so the one message counted below is the read's.
  dialogs.ClearRecord();
  dialogs.QueueOpenFile(Path("bad.csv"));
  layer->OpenLayerCsv();
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_TRUE(Messages()[0].startsWith(QStringLiteral("地盤データを読み込めませんでした\n")));
  EXPECT_TRUE(Messages()[0].contains(QStringLiteral("層数 101 が1～100の範囲外です")));
  EXPECT_TRUE(layer->workingCopy() == before);
  EXPECT_EQ(Grid()->TextMatrix(3, 1), cellBefore);
  EXPECT_EQ(Text("txtNlay"), QStringLiteral("18"));
  EXPECT_EQ(state.paths.CaseFolder, "");
}

TEST_F(frmLAYERFileTest, QuietStoreKeepsTheEditedWaterTableLayerAndMarksNoStep) {
  AnalysisCase& kase = state.analysisCase();
  // Starts at 1 so that the 3 found after the store can have come from the edited copy alone.
  kase.profile.WLAY = 1;
  kase.profile.WLAYView = 1;
  kase.CaseStatus = "11000";
  OpenLayer();
  Click("comSample");  // water table at layer 3
  layer->ValidateLayersQuiet();
  EXPECT_TRUE(Messages().empty());
  EXPECT_TRUE(steps.marked.empty());
  EXPECT_EQ(kase.CaseStatus, "11000");
  EXPECT_EQ(kase.profile.NLAY, 18);
  EXPECT_EQ(kase.profile.WLAYView, 3);
  EXPECT_EQ(kase.profile.WLAY, 3);
  EXPECT_FALSE(window->isVisible());
}

TEST_F(frmLAYERFileTest, QuietStoreRefusesADampingOfOneAndStaysOpen) {
  state.analysisCase().control.ITER0 = 0;  // column 5 is the damping
  OpenLayer();
  Click("comSample");
  ClickCell(2, 5);
  // Still in the box when the store is called: the message about layer 2 shows that the store
  // takes the open cell in before it checks.
  Type(QStringLiteral("1"));
  const auto before = std::make_unique<SoilProfile>(state.analysisCase().profile);
  layer->ValidateLayersQuiet();
  EXPECT_EQ(Messages(),
            std::vector<QString>{QStringLiteral("2層目の初期減衰定数は1以下の実数にして下さい")});
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(state.analysisCase().profile.NLAY, before->NLAY);
}

TEST_F(frmLAYERFileTest, CancelLayerEditsClosesWithItsMessage) {
  OpenLayer();
  Click("comSample");
  layer->CancelLayerEdits();
  EXPECT_EQ(Messages(), std::vector<QString>{QStringLiteral("設定値を更新しないで閉じます")});
  // A new case has 2 layers; the 18 of the sample stayed in the working copy.
  EXPECT_EQ(state.analysisCase().profile.NLAY, 2);
  EXPECT_FALSE(window->isVisible());
}

TEST_F(frmLAYERFileTest, RoundedRefillRewritesTheThicknessesFromTheDepths) {
  OpenLayer();
  Click("comSample");
  ClickCell(2, 1);
  Type(QStringLiteral("2.00006"));  // stored when the box leaves the cell
  ClickCell(1, 1);
  layer->RefillLayerGridRounded();
  const LayerWorkingCopy& copy = layer->workingCopy();
  // Thicknesses are depth differences rounded to four decimals: 2.00006 - 1 gives 1.0001, and 3.1
  // - 2.00006 = 1.09994 gives 1.0999. The grid shows three decimals, hence 1.000 below.
  EXPECT_FLOAT_EQ(copy.thickness[2], 1.0001f);
  EXPECT_FLOAT_EQ(copy.thickness[3], 1.0999f);
  EXPECT_EQ(Grid()->TextMatrix(2, 2), QStringLiteral("1.000"));
  // The refill must leave the open box and the cell under it with the same text.
  EXPECT_EQ(Box()->text(), Grid()->TextMatrix(1, 1));
}

}  // namespace
}  // namespace grova::testing
