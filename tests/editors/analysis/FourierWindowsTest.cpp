// The Fourier-spectrum and frequency-property windows driven by their control names: several
// output files, the layer lists without the layer limit, the tables' bounds and "temp.dat".
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "case/TextFile.h"
#include "editors/analysis/frmFOURIE.h"
#include "editors/analysis/frmFREQPROP.h"
#include "platform/ProgramFolder.h"
#include "state/ProgramState.h"
#include "tests/editors/analysis/WindowTestSupport.h"

namespace grova {
namespace {

// Fixture for both windows: each test gets a fresh program state, a temporary data folder and a
// recording dialog service. A test types into controls found by name, clicks the buttons, then
// compares the stored requests, the recorded messages and, for the frequency-property window, the
// bytes of "temp.dat".
class FourierWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dataFolder.isValid());
    // Must come before a window writes its list, so that "temp.dat" lands in the temporary folder.
    // The override outlives the test object, which is why TearDown clears it with an empty string.
    OverrideWritableDataFolderForTesting(dataFolder.path());
    ResetCaseDefaults(kase());
    // Ten layers give the tests a known column: a range such as 8-15 runs past its end.
    kase().profile.NLAY = 10;
  }
  void TearDown() override { OverrideWritableDataFolderForTesting(QString()); }

  // A reference into `state`, so the window under test and the assertions work on the same case.
  AnalysisCase& kase() { return state.analysisCase(); }
  std::unique_ptr<frmFOURIE> OpenFourier() {
    auto w = std::make_unique<frmFOURIE>(kase());
    w->show();
    return w;
  }
  std::unique_ptr<frmFREQPROP> OpenFreqProp() {
    auto w = std::make_unique<frmFREQPROP>(state);
    w->show();
    return w;
  }
  static QLineEdit* Field(QWidget* w, const QString& name) { return Child<QLineEdit>(w, name); }
  // The number in the control's name is also the kind stored with the row's layers: layers typed
  // in row 3 come back as entries of kind 3.
  static QLineEdit* Row(QWidget* w, int k) {
    return Field(w, QStringLiteral("txtTime(%1)").arg(k));
  }
  static void Click(QWidget* w, const char* name) {
    Child<QPushButton>(w, QString::fromLatin1(name))->click();
  }
  // Collects the (layer, kind) pairs of one file in stored order; files and entries both count
  // from 1. A file stored as ALL has a negative count, so the loop does not run and the result is
  // empty; such a file has to be checked through its count.
  std::vector<std::pair<int, int>> FourierEntries(int file) {
    const FourierRequests& r = kase().fourierRequests;
    std::vector<std::pair<int, int>> entries;
    for (int j = 1; j <= r.FourierEntryCount[file]; ++j) {
      entries.emplace_back(r.FourierLayer[file][j], r.FourierKind[file][j]);
    }
    return entries;
  }
  QByteArray TempDat() {
    // Opened without the Text flag, so the "\r\n" pairs reach the byte comparisons unchanged.
    QFile file(QDir(dataFolder.path()).filePath(QStringLiteral("temp.dat")));
    // EXPECT, because ASSERT cannot be used in a function that returns a value. If the open fails,
    // the empty array returned also fails the caller's comparison.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
  }

  QTemporaryDir dataFolder;
  ProgramState state;
  ScriptedDialogService dialogs;
  // Declared after `dialogs`, because it takes a reference to it: members are built in this order
  // and destroyed in reverse, so the service is still alive when this scope ends.
  ScopedDialogService installed{dialogs};
};

// ---- frmFOURIE -------------------------------------------------------------------------------

TEST_F(FourierWindowTest, NewCaseShowsNoFileAndHasADefaultNameOfItsOwn) {
  auto w = OpenFourier();
  EXPECT_EQ(Field(w.get(), QStringLiteral("txtNFFile"))->text(), QStringLiteral("0"));
  EXPECT_EQ(Field(w.get(), QStringLiteral("txtOUTFIL"))->text(), QStringLiteral("fourie.out"));
  // The caption names the first file even while the file count is 0.
  EXPECT_EQ(Child<QLabel>(w.get(), QStringLiteral("lbliWave"))->text(),
            QStringLiteral("1つ目の出力ファイル情報"));
  for (int k = 1; k <= 5; ++k) EXPECT_TRUE(Row(w.get(), k)->text().isEmpty());
  Click(w.get(), "comClose");
  EXPECT_EQ(kase().fourierRequests.FourierFileCount, 0);
  EXPECT_TRUE(dialogs.messages().empty());
}

TEST_F(FourierWindowTest, LayersAreNotLimitedToTheColumn) {
  auto w = OpenFourier();
  TypeInto(Field(w.get(), QStringLiteral("txtNFFile")), QStringLiteral("1"));
  // Row 3 is filled before row 1 on purpose: the expected list starts with row 1's entry (12, 1),
  // so entries follow the row order, not the typing order. The range 8-15 then adds eight entries
  // of kind 3, most of them beyond the ten layers of the case.
  TypeInto(Row(w.get(), 3), QStringLiteral("8-15"));
  TypeInto(Row(w.get(), 1), QStringLiteral("12"));
  Click(w.get(), "comClose");
  const FourierRequests& r = kase().fourierRequests;
  EXPECT_EQ(r.FourierFileCount, 1);
  EXPECT_EQ(r.FourierFileName[1], "fourie.out");
  std::vector<std::pair<int, int>> expected{{12, 1}};
  for (int layer = 8; layer <= 15; ++layer) expected.emplace_back(layer, 3);
  EXPECT_EQ(FourierEntries(1), expected);
}

TEST_F(FourierWindowTest, AllInTheSecondFileIsStoredAsMinusKindAndComesBack) {
  auto w = OpenFourier();
  TypeInto(Field(w.get(), QStringLiteral("txtNFFile")), QStringLiteral("2"));
  TypeInto(Row(w.get(), 2), QStringLiteral("3"));
  Click(w.get(), "comNext");
  EXPECT_EQ(w->currentFile(), 2);
  EXPECT_EQ(Field(w.get(), QStringLiteral("txtOUTFIL"))->text(), QStringLiteral("fourie2.out"));
  TypeInto(Row(w.get(), 1), QStringLiteral("ALL"));
  Click(w.get(), "comNext");  // no third file
  EXPECT_EQ(w->currentFile(), 2);
  Click(w.get(), "comClose");
  const FourierRequests& r = kase().fourierRequests;
  EXPECT_EQ(r.FourierFileCount, 2);
  EXPECT_EQ(r.FourierEntryCount[1], 1);
  // ALL typed in row 1 is kept as minus that row's number in the count itself, with no list of
  // layers.
  EXPECT_EQ(r.FourierEntryCount[2], -1);
  EXPECT_EQ(r.FourierFileName[2], "fourie2.out");

  // A second window built from the same case shows that the stored form, including the negative
  // count, turns back into the typed text.
  auto again = OpenFourier();
  EXPECT_EQ(Row(again.get(), 2)->text(), QStringLiteral("3"));
  Click(again.get(), "comNext");
  EXPECT_EQ(Row(again.get(), 1)->text(), QStringLiteral("ALL"));
  EXPECT_EQ(Child<QLabel>(again.get(), QStringLiteral("lbliWave"))->text(),
            QStringLiteral("2つ目の出力ファイル情報"));
}

TEST_F(FourierWindowTest, BandWidthKeepsItsStoredValue) {
  // Seven is set directly in the case and never typed, so the test covers loading the value and
  // writing it back untouched.
  kase().fourierRequests.NBAND = 7;
  auto w = OpenFourier();
  EXPECT_EQ(Field(w.get(), QStringLiteral("txtNBAND"))->text(), QStringLiteral("7"));
  Click(w.get(), "comClose");
  EXPECT_EQ(kase().fourierRequests.NBAND, 7);
}

TEST_F(FourierWindowTest, NameOfAnotherOutputIsRefused) {
  TimeHistoryRequests& t = kase().timeRequests;
  // A time-history file with one entry already holds the name "time.out". The name typed below
  // differs only in case, so the comparison has to ignore case to refuse it.
  t.TimeFileCount = 1;
  t.TimeEntryCount[1] = 1;
  t.TimeFileName[1] = "time.out";
  t.TimeLayer[1][1] = 1;
  t.TimeKind[1][1] = 1;
  auto w = OpenFourier();
  TypeInto(Field(w.get(), QStringLiteral("txtNFFile")), QStringLiteral("1"));
  TypeInto(Field(w.get(), QStringLiteral("txtOUTFIL")), QStringLiteral("TIME.OUT"));
  TypeInto(Row(w.get(), 1), QStringLiteral("1"));
  Click(w.get(), "comClose");
  EXPECT_EQ(MessageTexts(dialogs),
            QStringList{QStringLiteral("出力ファイル名「TIME.OUT」が重複しています")});
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(kase().fourierRequests.FourierFileCount, 0);
}

TEST_F(FourierWindowTest, TwoFourierFilesOfOneNameAreRefused) {
  auto w = OpenFourier();
  TypeInto(Field(w.get(), QStringLiteral("txtNFFile")), QStringLiteral("2"));
  TypeInto(Row(w.get(), 1), QStringLiteral("1"));
  Click(w.get(), "comNext");
  TypeInto(Field(w.get(), QStringLiteral("txtOUTFIL")), QStringLiteral("fourie.out"));
  TypeInto(Row(w.get(), 1), QStringLiteral("2"));
  // Goes back to file 1 before closing, so the later check that file 2 is current proves that the
  // refusal itself switched files.
  Click(w.get(), "comBefore");
  Click(w.get(), "comClose");
  EXPECT_EQ(MessageTexts(dialogs),
            QStringList{QStringLiteral("出力ファイル名「fourie.out」が重複しています")});
  EXPECT_EQ(w->currentFile(), 2);  // the refused file is shown
  EXPECT_EQ(kase().fourierRequests.FourierFileCount, 0);
}

TEST_F(FourierWindowTest, FileCountAboveFiftyIsRefused) {
  auto w = OpenFourier();
  QLineEdit* count = Field(w.get(), QStringLiteral("txtNFFile"));
  TypeInto(count, QStringLiteral("51"));
  // The message is there without a click on Close: the count is checked on entry, and the field
  // and the working copy both stay at 0.
  EXPECT_EQ(MessageTexts(dialogs),
            QStringList{QStringLiteral("出力するファイル数は0から50の範囲で入力して下さい")});
  EXPECT_EQ(count->text(), QStringLiteral("0"));
  EXPECT_EQ(w->working().fileCount, 0);
}

TEST_F(FourierWindowTest, RangeNamingMoreThanAHundredEntriesIsRefused) {
  auto w = OpenFourier();
  // QApplication::focusWidget() reports a widget only in the active window, so the focus check
  // below needs this.
  QApplication::setActiveWindow(w.get());
  TypeInto(Field(w.get(), QStringLiteral("txtNFFile")), QStringLiteral("1"));
  // 1-101 names 101 entries, one over the limit, while 1-100 further down names exactly 100.
  TypeInto(Row(w.get(), 4), QStringLiteral("1-101"));
  Click(w.get(), "comClose");
  EXPECT_EQ(MessageTexts(dialogs),
            QStringList{QStringLiteral(
                "1つ目の出力ファイルのフーリエスペクトルを出力する層の数が100を超えています")});
  EXPECT_EQ(kase().fourierRequests.FourierFileCount, 0);
  EXPECT_EQ(QApplication::focusWidget(), Row(w.get(), 4));

  // Exactly a hundred entries fit.
  dialogs.ClearRecord();
  TypeInto(Row(w.get(), 4), QStringLiteral("1-100"));
  Click(w.get(), "comClose");
  EXPECT_TRUE(dialogs.messages().empty());
  EXPECT_EQ(kase().fourierRequests.FourierEntryCount[1], 100);
}

TEST_F(FourierWindowTest, CancelSaysTheValuesAreNotStored) {
  auto w = OpenFourier();
  TypeInto(Field(w.get(), QStringLiteral("txtNFFile")), QStringLiteral("1"));
  Click(w.get(), "comCancel");
  EXPECT_EQ(MessageTexts(dialogs), QStringList{QStringLiteral("設定値を更新しないで閉じます")});
  // The typed count of 1 lived only in the window; the case keeps its 0.
  EXPECT_EQ(kase().fourierRequests.FourierFileCount, 0);
}

// ---- frmFREQPROP -----------------------------------------------------------------------------

TEST_F(FourierWindowTest, FreqPropListIsWrittenByteForByte) {
  auto w = OpenFreqProp();
  TypeInto(Field(w.get(), QStringLiteral("txtNPFile")), QStringLiteral("1"));
  TypeInto(Field(w.get(), QStringLiteral("txtPROP")), QStringLiteral("1,3-5"));
  Click(w.get(), "comClose");
  EXPECT_TRUE(dialogs.messages().empty());
  EXPECT_FALSE(w->isVisible());
  EXPECT_EQ(state.freqProp.FreqPropEntryCount[1], 4);
  // Each number takes a leading blank for the sign and a trailing blank, hence the double blanks.
  // The count 4 stands on its own line, then layers 1, 3, 4 and 5 follow with no line end after
  // the last.
  EXPECT_EQ(TempDat(), QByteArray(" 4 \r\n 1  3  4  5 "));
}

TEST_F(FourierWindowTest, FreqPropAllLayersIsMinusOne) {
  kase().profile.NLAY = 6;
  auto w = OpenFreqProp();
  TypeInto(Field(w.get(), QStringLiteral("txtNPFile")), QStringLiteral("1"));
  TypeInto(Field(w.get(), QStringLiteral("txtPROP")), QStringLiteral("ALL"));
  Click(w.get(), "comClose");
  EXPECT_EQ(state.freqProp.FreqPropEntryCount[1], -1);
  // The minus sign takes the place of the leading blank, and no layer list follows the count.
  EXPECT_EQ(TempDat(), QByteArray("-1 \r\n"));
  auto again = OpenFreqProp();
  EXPECT_EQ(Field(again.get(), QStringLiteral("txtPROP"))->text(), QStringLiteral("ALL"));
}

TEST_F(FourierWindowTest, FreqPropTwoFilesShareTheLineOfTheNextCount) {
  auto w = OpenFreqProp();
  TypeInto(Field(w.get(), QStringLiteral("txtNPFile")), QStringLiteral("2"));
  TypeInto(Field(w.get(), QStringLiteral("txtPROP")), QStringLiteral("2,3"));
  Click(w.get(), "comNext");
  EXPECT_EQ(Child<QLabel>(w.get(), QStringLiteral("lbliProp"))->text(),
            QStringLiteral("2つ目の出力ファイル情報"));
  TypeInto(Field(w.get(), QStringLiteral("txtPROP")), QStringLiteral("7,9"));
  Click(w.get(), "comClose");
  // No line end follows a layer list, so the second file's count stands right after layers 2 and
  // 3; its own line end comes before 7 and 9.
  EXPECT_EQ(TempDat(), QByteArray(" 2 \r\n 2  3  2 \r\n 7  9 "));
}

TEST_F(FourierWindowTest, FreqPropSingleLayerIsOneEntryAndAnEmptyFileStaysEmpty) {
  auto w = OpenFreqProp();
  TypeInto(Field(w.get(), QStringLiteral("txtNPFile")), QStringLiteral("2"));
  TypeInto(Field(w.get(), QStringLiteral("txtPROP")), QStringLiteral("4"));
  Click(w.get(), "comClose");
  EXPECT_EQ(state.freqProp.FreqPropEntryCount[1], 1);
  EXPECT_EQ(state.freqProp.FreqPropLayer[1][1], 4);
  EXPECT_EQ(state.freqProp.FreqPropEntryCount[2], 0);
  // The second file has no layers but still writes its count, 0, with a line end, after layer 4 of
  // the first.
  EXPECT_EQ(TempDat(), QByteArray(" 1 \r\n 4  0 \r\n"));

  auto again = OpenFreqProp();
  EXPECT_EQ(Field(again.get(), QStringLiteral("txtPROP"))->text(), QStringLiteral("4"));
  Click(again.get(), "comNext");
  EXPECT_EQ(Field(again.get(), QStringLiteral("txtPROP"))->text(), QString());
}

TEST_F(FourierWindowTest, FreqPropRefusesMoreThanAHundredLayersAndFiftyFiles) {
  auto w = OpenFreqProp();
  QLineEdit* count = Field(w.get(), QStringLiteral("txtNPFile"));
  TypeInto(count, QStringLiteral("60"));
  EXPECT_EQ(count->text(), QStringLiteral("0"));
  TypeInto(count, QStringLiteral("1"));
  // 5-300 names 296 layers. The message for 60 files is not cleared, so the check below expects
  // both texts in order.
  TypeInto(Field(w.get(), QStringLiteral("txtPROP")), QStringLiteral("5-300"));
  Click(w.get(), "comClose");
  // The extra parentheses keep the commas inside the braces from being read as separate macro
  // arguments.
  EXPECT_EQ(MessageTexts(dialogs),
            (QStringList{
                QStringLiteral("出力するファイル数は0から50の範囲で入力して下さい"),
                QStringLiteral("1つ目の出力ファイルの周波数表示する層の数が100を超えています")}));
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(state.freqProp.FreqPropFileCount, 0);
  // The refusal comes before any writing, so not even an empty list file is left.
  EXPECT_FALSE(QFile::exists(QDir(dataFolder.path()).filePath(QStringLiteral("temp.dat"))));
}

TEST_F(FourierWindowTest, FreqPropWriteFailureIsReportedAndNothingIsStored) {
  // A file where the data folder should be: nothing can be written below it.
  const QString blocked = QDir(dataFolder.path()).filePath(QStringLiteral("blocked"));
  QFile plain(blocked);
  ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
  plain.close();
  // Replaces the folder set in SetUp before the window opens. "inner" would have to lie below a
  // plain file, so it cannot be created.
  OverrideWritableDataFolderForTesting(blocked + QStringLiteral("/inner"));
  auto w = OpenFreqProp();
  TypeInto(Field(w.get(), QStringLiteral("txtNPFile")), QStringLiteral("1"));
  TypeInto(Field(w.get(), QStringLiteral("txtPROP")), QStringLiteral("2"));
  Click(w.get(), "comClose");
  // ASSERT, so that the next line does not index an empty list.
  ASSERT_EQ(dialogs.messages().size(), 1u);
  EXPECT_TRUE(dialogs.messages()[0].text.contains(QStringLiteral("temp.dat")));
  EXPECT_TRUE(w->isVisible());
  // A failed write leaves the stored requests as they were, and the window stays open with the
  // input.
  EXPECT_EQ(state.freqProp.FreqPropFileCount, 0);
}

// Without an override the list goes to the per-user data folder, not beside the program.
TEST_F(FourierWindowTest, FreqPropListIsNotWrittenIntoTheProgramFolder) {
  OverrideWritableDataFolderForTesting(QString());
  // Test mode points QStandardPaths at separate test locations instead of the user's real ones. It
  // is process-wide, so it is switched off before the first ASSERT, which could leave the test
  // early and carry the mode into later tests.
  QStandardPaths::setTestModeEnabled(true);
  const QString path = FreqPropListPath();
  QStandardPaths::setTestModeEnabled(false);
  ASSERT_FALSE(path.isEmpty());
  EXPECT_FALSE(path.startsWith(ProgramFolder())) << path.toStdString();
  EXPECT_TRUE(path.endsWith(QStringLiteral("/temp.dat")));
}

}  // namespace
}  // namespace grova
