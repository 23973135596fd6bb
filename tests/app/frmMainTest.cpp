// The main window driven as a user would, with the dialogs answered from a script: its
// controls, New, Open, Save as, Save, the name rule, the program-folder refusal, failed
// writes and reads, the overwrite question for the final name, the end and the close box.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include "app/RunWiring.h"
#include "app/frmMain.h"
#include "case/CaseFile.h"
#include "case/TextFile.h"
#include "platform/ProgramFolder.h"
#include "platform/QtText.h"
#include "platform/ScriptedDialogService.h"
#include "platform/Twips.h"
#include "state/ProgramState.h"
#include "tests/app/StandinWindow.h"
#include "tests/plot/ReportTestData.h"
#include "viewers/frmResWav.h"
#include "viewers/frmWFormat.h"

namespace grova {
namespace {

const QString kRefusal = QStringLiteral("アプリケーションのあるフォルダには保存できません");

// A file that cannot be opened gives an empty array, the same as an empty file, so comparing two
// results proves something only where the file is known to exist.
QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The main window with the stand-ins of the step windows: each stand-in stores nothing and
// only performs MarkStepDone, so these tests are about the main window's own logic. The real
// windows are driven by frmMainRealWindowsTest below.
class frmMainTest : public ::testing::Test {
 protected:
  // Runs before each test body. The program folder is overridden before frmMain is built, so the
  // window finds the test's folder however early it asks for it.
  void SetUp() override {
    ASSERT_TRUE(root.isValid());
    programDir = root.filePath(QStringLiteral("prog"));
    caseDir = root.filePath(QStringLiteral("cases"));
    ASSERT_TRUE(QDir().mkpath(programDir));
    ASSERT_TRUE(QDir().mkpath(caseDir));
    OverrideProgramFolderForTesting(realWindows ? QString::fromUtf8(GROVA_PROGRAM_DIR)
                                                : programDir);
    window = std::make_unique<frmMain>(state);
    if (!realWindows) {
      for (int k = 0; k < kAppWindowCount; ++k) {
        const auto kind = static_cast<AppWindow>(k);
        window->SetWindowFactory(
            kind, [kind](WindowContext& context) { return CreateStandin(kind, context); });
      }
    }
    // QWidget::isVisible is true only when the ancestors are shown too, so without this show the
    // checks that a mark or viewer frame is hidden would pass for the wrong reason.
    window->show();
    window->activateWindow();
    QApplication::processEvents();
  }
  // The window goes first, while the state and the scripted dialogs it works with still exist and
  // before the program folder changes under it.
  void TearDown() override {
    window.reset();
    OverrideProgramFolderForTesting(QString());
  }

  // Uses EXPECT, since gtest's ASSERT macros need a function returning void; a missing button is
  // recorded as a failure and comes back as null, which callers must check.
  QPushButton* Button(const char* name) {
    auto* b = window->findChild<QPushButton*>(QString::fromLatin1(name));
    EXPECT_NE(b, nullptr) << name;
    return b;
  }
  // QAbstractButton::click does nothing on a disabled button, so a click that should have been
  // possible shows up only in the checks after it. The ASSERT leaves this helper, not the test
  // that called it.
  void Click(const char* name) {
    QPushButton* b = Button(name);
    ASSERT_NE(b, nullptr) << name;
    b->click();
  }
  // A misspelt name returns false, but Button has recorded a failure by then, so
  // EXPECT_FALSE(Enabled(...)) cannot pass by a typing error.
  bool Enabled(const char* name) {
    QPushButton* b = Button(name);
    return b != nullptr && b->isEnabled();
  }
  // The marks are numbered from 1 to 6: 1 to 5 follow the five digits of CaseStatus, and 6 shows
  // that the case has been saved.
  QLabel* Mark(int k) {
    auto* mark = window->findChild<QLabel*>(QStringLiteral("lblState(%1)").arg(k));
    EXPECT_NE(mark, nullptr) << k;
    return mark;
  }
  bool MarkShown(int k) {
    QLabel* mark = Mark(k);
    return mark != nullptr && mark->isVisible();
  }
  // Reads the text whether or not the mark is shown, which lets a test check the caption of a mark
  // that is still hidden.
  QString MarkText(int k) {
    QLabel* mark = Mark(k);
    return mark != nullptr ? mark->text() : QString();
  }
  // Adds no ".dat", so that each test decides whether the window's name rule has to append it.
  QString CasePath(const char* name) {
    return caseDir + QLatin1Char('/') + QString::fromUtf8(name);
  }

  // Opens the step's window by its button and presses the buttons named, in order.
  void PressInStep(const char* buttonName,
                   AppWindow kind,
                   std::initializer_list<const char*> controls) {
    // A failed ASSERT inside Click does not end this helper; the null check on the open window
    // below does. OpenWindow only looks up a window that is open and gives null otherwise.
    Click(buttonName);
    QWidget* w = window->OpenWindow(kind);
    ASSERT_NE(w, nullptr) << buttonName;
    w->activateWindow();  // the user clicks into it (offscreen activates nothing by itself)
    QApplication::processEvents();
    // w is used for each control in turn, so a button that closes the window must be the last in
    // the list.
    for (const char* control : controls) {
      // Looks for QAbstractButton rather than QPushButton, so that option buttons can be named in
      // the list as well.
      auto* b = w->findChild<QAbstractButton*>(QString::fromLatin1(control));
      ASSERT_NE(b, nullptr) << buttonName << ": " << control;
      b->click();
      // Handles the events queued by one press before the next control is looked up.
      QApplication::processEvents();
    }
  }

  // Opens the step's stand-in by its button and presses its accept button.
  void AcceptStep(const char* buttonName, AppWindow kind, bool linear = false) {
    // The control step needs a choice before it is accepted, because the choice also settles step
    // 2: optLinear gives status 11000 and leaves the material button disabled, while optEquivalent
    // leaves step 2 to the material window.
    if (kind == AppWindow::Control) {
      PressInStep(buttonName, kind, {linear ? "optLinear" : "optEquivalent", "comAccept"});
    } else {
      PressInStep(buttonName, kind, {"comAccept"});
    }
  }

  // New into the case folder, steps 1 to 4 accepted, Save: a runnable case on disk.
  void MakeRunnableCase(const char* name) {
    // This answers New, and the second queued name answers Save, so two file dialogs are on record
    // afterwards. A test that counts dialogs has to allow for them or call ClearRecord.
    dialogs.QueueSaveFile(CasePath(name));
    Click("comNew");
    AcceptStep("comCONTROL", AppWindow::Control);
    AcceptStep("comMATERIAL", AppWindow::Material);
    AcceptStep("comLAYER", AppWindow::Layer);
    AcceptStep("comEARTHQUAKE", AppWindow::Earthquake);
    dialogs.QueueSaveFile(CasePath(name));  // the dialog proposes it; the user takes it
    // New wrote no file, so this first Save meets no overwrite question. A later Save under the
    // same name needs a Yes or No queued as well. Afterwards the status is 11110, mark 6 is shown
    // and comSend is enabled.
    Click("comFsave");
  }

  // SetUp reads this flag, so a derived class has to set it before SetUp runs; its constructor is
  // early enough.
  bool realWindows = false;  // set by a derived fixture's constructor
  QTemporaryDir root;
  QString programDir, caseDir;
  // Declared before the member that installs it and before the window, since members are destroyed
  // in reverse order and both make use of it.
  ScriptedDialogService dialogs;
  ScopedDialogService installed{dialogs};
  // The window works on this very object, so a test can change the case here behind the window's
  // back and read here what the window did to it.
  ProgramState state;
  std::unique_ptr<frmMain> window;
};

// One expected control. Left and top count from the parent widget, as QWidget::geometry reports
// them, so the buttons inside fraViewResult have small values.
struct ControlCase {
  const char* name;
  const char* caption;
  int left, top, width, height;  // twips
};

class frmMainControlsTest : public frmMainTest,
                            public ::testing::WithParamInterface<ControlCase> {};

// Text is taken from push buttons and labels only. For any other widget it stays empty, which is
// why the row of fraViewResult has an empty caption.
TEST_P(frmMainControlsTest, CaptionAndPlace) {
  const ControlCase& c = GetParam();
  auto* widget = window->findChild<QWidget*>(QString::fromUtf8(c.name));
  ASSERT_NE(widget, nullptr) << c.name;
  QString text;
  if (auto* b = qobject_cast<QPushButton*>(widget)) text = b->text();
  if (auto* l = qobject_cast<QLabel*>(widget)) text = l->text();
  EXPECT_EQ(text, QString::fromUtf8(c.caption));
  // The expected place goes through TwipsRect, so the table can stay in twips and the comparison
  // is made in the window's own units.
  EXPECT_EQ(widget->geometry(), TwipsRect(c.left, c.top, c.width, c.height)) << c.name;
}

// The object name is the key, not the caption: comTIMERESP and comResWav share one text, and so do
// comSPECOUT and comResSpc. Hidden controls are listed too, since findChild finds them whether or
// not they are shown.
INSTANTIATE_TEST_SUITE_P(
    Table,
    frmMainControlsTest,
    ::testing::Values(ControlCase{"comNew", "新規解析データ", 645, 240, 2115, 450},
                      ControlCase{"comFOpen", "既存解析データの読込み", 3405, 180, 2280, 495},
                      ControlCase{"comReContrl", "保存ﾌｧｲﾙの指定", 3420, 825, 2265, 420},
                      ControlCase{"comCONTROL", "解析内容の設定", 1890, 1545, 2265, 495},
                      ControlCase{"comMATERIAL", "ひずみ依存特性の設定", 1875, 2235, 2280, 495},
                      ControlCase{"comLAYER", "解析地盤の設定", 1875, 2925, 2280, 495},
                      ControlCase{"comEARTHQUAKE", "入力波の設定", 1875, 3585, 2280, 495},
                      ControlCase{"Label2", "解析結果出力項目の選択", 1860, 4470, 2370, 240},
                      ControlCase{"comAMPRESP", "伝達関数", 4935, 3945, 1575, 360},
                      ControlCase{"comSPECOUT", "応答スペクトル", 4935, 4395, 1575, 360},
                      ControlCase{"comTIMERESP", "時刻歴波形", 4935, 4875, 1575, 360},
                      ControlCase{"comFsave", "解析データの保存", 1905, 5040, 2280, 495},
                      ControlCase{"comSend", "解析", 1890, 5760, 2280, 495},
                      ControlCase{"comAllPrint", "結果表示", 4830, 5775, 1665, 420},
                      ControlCase{"comEnd", "終了", 1860, 6465, 2280, 495},
                      ControlCase{"fraViewResult", "", 4425, 5490, 2235, 1500},
                      ControlCase{"comResDep", "最大応答値深度分布", 180, 360, 1890, 360},
                      ControlCase{"comResWav", "時刻歴波形", 180, 840, 1890, 360},
                      ControlCase{"comResSpc", "応答スペクトル", 210, 1365, 1755, 360},
                      ControlCase{"comRESPONSE", "応答解析の設定", 2325, 4155, 1380, 360},
                      ControlCase{"comFOURIE", "フーリエ", 6420, 2565, 1380, 360},
                      ControlCase{"comFREQPROP", "FREQPROP", 6225, 4950, 1380, 360},
                      ControlCase{"comGROVA", "KAVELデータを入力", 6480, 1005, 1905, 450}));

TEST_F(frmMainTest, WindowAsDesigned) {
  EXPECT_EQ(window->windowTitle(),
            QStringLiteral("GROVA-Zude 地盤応答解析（GROVA） メインウインドウ"));
  // QWidget::size leaves out the window frame, while 6930 by 7770 is the outer size, so the frame
  // has to be taken off before comparing.
  EXPECT_EQ(window->size(), ClientSizeFromOuterTwips(6930, 7770));
  for (const char* hidden :
       {"fraViewResult", "comRESPONSE", "comFOURIE", "comFREQPROP", "comGROVA"}) {
    auto* control = window->findChild<QWidget*>(QString::fromLatin1(hidden));
    ASSERT_NE(control, nullptr) << hidden;
    EXPECT_FALSE(control->isVisible()) << hidden;
  }
  // The marks have their text from the start and are only shown or hidden later; step 2 is the one
  // whose text can change.
  for (int k = 1; k <= 6; ++k) {
    EXPECT_FALSE(MarkShown(k));
    EXPECT_EQ(MarkText(k), QStringLiteral("設定済"));
  }
  // Label1 counts from 0 but shows full-width digits from 1: index 0 shows "１" and index 6 shows
  // "７".
  for (int i = 0; i < 7; ++i) {
    auto* number = window->findChild<QLabel*>(QStringLiteral("Label1(%1)").arg(i));
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->text(), QString(QChar(u'１' + i)));
  }
  // Shown (and activated): New, Open and "終了" only.
  EXPECT_TRUE(Enabled("comNew"));
  EXPECT_TRUE(Enabled("comFOpen"));
  EXPECT_TRUE(Enabled("comEnd"));
  EXPECT_FALSE(Enabled("comCONTROL"));
  EXPECT_FALSE(Enabled("comFsave"));
  // One digit for each step, in the order control, material, layer, earthquake, time history; 1
  // means done.
  EXPECT_EQ(state.analysisCase().CaseStatus, "00000");
}

TEST_F(frmMainTest, ResultViewersOpenFromTheirRoutinesWhileTheirFrameStaysHidden) {
  for (AppWindow kind : {AppWindow::ResDep, AppWindow::ResWav}) {
    window->SetWindowFactory(kind, FactoryFor(kind));
  }
  // The results are put in by hand instead of by a run, so the display settings have to be derived
  // from their maxima here as well.
  state.results = testing::MakeResults(5);
  ApplyRunToDisplaySettings(state.display, state.results->max);
  EXPECT_FALSE(window->findChild<QWidget*>(QStringLiteral("fraViewResult"))->isVisible());
  QWidget* depth = window->ShowDepthViewer();
  ASSERT_NE(depth, nullptr);
  EXPECT_EQ(depth->objectName(), QStringLiteral("frmResDep"));
  EXPECT_TRUE(depth->isVisible());
  // The cast gives null for a missing window and for one of another class, so one check covers
  // both.
  auto* waves = qobject_cast<frmResWav*>(window->ShowWaveViewer());
  ASSERT_NE(waves, nullptr);
  ASSERT_NE(waves->LayoutDialog(), nullptr);
  // The first show comes with a layout dialog, and drawing from it brings the viewer to the Drawn
  // state.
  waves->LayoutDialog()->Draw();
  EXPECT_EQ(waves->State(), frmResWav::ViewerState::Drawn);
  // "閉じる" only hides the waveform viewer: shown again, it is the same window.
  waves->findChild<QAction*>(QStringLiteral("menClose"))->trigger();
  EXPECT_FALSE(waves->isVisible());
  EXPECT_EQ(window->ShowWaveViewer(), waves);
  EXPECT_TRUE(waves->isVisible());
  // Unlike the first show, showing the drawn viewer again brings up no layout dialog.
  EXPECT_EQ(waves->LayoutDialog(), nullptr);
}

TEST_F(frmMainTest, NewToRunnableCaseThenSaveAsAndOpen) {
  MakeRunnableCase("case1");
  // The case name is kept without ".dat", while the file on disk has it.
  EXPECT_EQ(state.paths.CaseName, "case1");
  // The folder is compared in canonical form, because the path of a temporary folder may pass
  // through links.
  EXPECT_EQ(ToQString(state.paths.CaseFolder), CanonicalFolder(caseDir));
  EXPECT_TRUE(QFile::exists(CasePath("case1.dat")));
  EXPECT_EQ(state.analysisCase().CaseStatus, "11110");
  EXPECT_TRUE(Enabled("comSend"));
  for (int k : {1, 2, 3, 4, 6}) EXPECT_TRUE(MarkShown(k)) << k;
  // Mark 5 belongs to the time history step, which a case does not need to be runnable: comSend is
  // enabled while the last digit is still 0.
  EXPECT_FALSE(MarkShown(5));
  AcceptStep("comTIMERESP", AppWindow::TimeResp);
  EXPECT_TRUE(MarkShown(5));
  EXPECT_EQ(state.analysisCase().CaseStatus, "11111");

  Click("comReContrl");  // disabled after New: nothing happens
  // The two dialogs are those of New and Save in MakeRunnableCase; a third would mean that the
  // disabled button had acted.
  EXPECT_EQ(dialogs.fileDialogs().size(), 2u);
  dialogs.ClearRecord();

  // The file was saved before the time history step, so opening it takes the status in memory from
  // 11111 back to 11110.
  dialogs.QueueOpenFile(CasePath("case1.dat"));
  Click("comFOpen");
  EXPECT_EQ(state.analysisCase().CaseStatus, "11110");  // from the file
  EXPECT_TRUE(Enabled("comReContrl"));
  for (const char* off : {"comCONTROL",
                          "comMATERIAL",
                          "comLAYER",
                          "comEARTHQUAKE",
                          "comAMPRESP",
                          "comSPECOUT",
                          "comTIMERESP",
                          "comFsave",
                          "comSend",
                          "comAllPrint"}) {
    // An opened case is locked until Save as gives it a new file: steps, outputs, Save and run are
    // off, although its status says that four steps are done.
    EXPECT_FALSE(Enabled(off)) << off;
  }
  for (int k = 1; k <= 6; ++k) EXPECT_FALSE(MarkShown(k));
  EXPECT_EQ(window->fileDialog().filter, QStringLiteral("全てのファイル|*.*"));

  // Save as proposes "taven.dat" every time, and clears the wave step.
  dialogs.QueueSaveFile(CasePath("case2"));
  Click("comReContrl");
  // The record was cleared before Open, so entry 0 is the Open dialog and entry 1 is that of Save
  // as.
  ASSERT_EQ(dialogs.fileDialogs().size(), 2u);
  EXPECT_EQ(dialogs.fileDialogs()[1].stateOnEntry.fileName, QStringLiteral("taven.dat"));
  EXPECT_TRUE(QFile::exists(CasePath("case2.dat")));
  EXPECT_EQ(state.paths.CaseName, "case2");
  // The fourth digit goes from 1 to 0, so the wave step has to be accepted again, and the case
  // saved, before it can run.
  EXPECT_EQ(state.analysisCase().CaseStatus, "11100");
  for (int k : {1, 2, 3}) EXPECT_TRUE(MarkShown(k)) << k;
  for (int k : {4, 5, 6}) EXPECT_FALSE(MarkShown(k)) << k;
  EXPECT_TRUE(Enabled("comEARTHQUAKE"));
  EXPECT_FALSE(Enabled("comSend"));

  AcceptStep("comEARTHQUAKE", AppWindow::Earthquake);
  dialogs.QueueSaveFile(CasePath("case2.dat"));
  dialogs.QueueMessage(MessageReply::Yes);  // overwrite the file Save as wrote
  Click("comFsave");
  EXPECT_TRUE(Enabled("comSend"));
  EXPECT_TRUE(MarkShown(6));
  // A reply left in the queue would mean that a dialog the test expected was not shown.
  EXPECT_TRUE(dialogs.AllRepliesUsed());
}

TEST_F(frmMainTest, FirstNewProposesTavenThenTheLastName) {
  dialogs.QueueSaveFile(CasePath("case7"));
  Click("comNew");
  // The second New is cancelled, since only what its dialog proposes on entry matters here.
  dialogs.QueueCancelFile();
  Click("comNew");
  ASSERT_EQ(dialogs.fileDialogs().size(), 2u);
  EXPECT_EQ(dialogs.fileDialogs()[0].stateOnEntry.fileName, QStringLiteral("taven.dat"));
  EXPECT_EQ(dialogs.fileDialogs()[0].stateOnEntry.initialDir, ProgramFolder());
  // The proposal is the full path with the suffix: "case7" was entered and "case7.dat" in the case
  // folder is offered.
  EXPECT_EQ(dialogs.fileDialogs()[1].stateOnEntry.fileName, CasePath("case7.dat"));
  EXPECT_EQ(dialogs.fileDialogs()[1].stateOnEntry.filter,
            QStringLiteral("コントロールファイル (*.dat)|*.dat|"));
  EXPECT_TRUE(dialogs.fileDialogs()[1].stateOnEntry.askOverwrite);
  EXPECT_FALSE(QFile::exists(CasePath("case7.dat")));  // New writes nothing
}

TEST_F(frmMainTest, CancelledNewChangesNothing) {
  MakeRunnableCase("case1");
  // A value set only in memory, different from the one in the file, so that a cancelled New that
  // reset or reloaded the case would be noticed.
  state.analysisCase().control.ITER0 = 7;
  const QByteArray saved = ReadAll(CasePath("case1.dat"));
  dialogs.QueueCancelFile();
  Click("comNew");
  EXPECT_EQ(state.analysisCase().CaseStatus, "11110");
  EXPECT_EQ(state.analysisCase().control.ITER0, 7);
  EXPECT_TRUE(Enabled("comSend"));
  EXPECT_TRUE(MarkShown(6));
  EXPECT_EQ(state.paths.CaseName, "case1");

  // A Save that follows writes the case in memory, not the new-case defaults.
  state.analysisCase().control.ITER0 = 20;
  dialogs.QueueSaveFile(CasePath("case1.dat"));
  dialogs.QueueMessage(MessageReply::Yes);  // overwrite
  Click("comFsave");
  EXPECT_EQ(ReadAll(CasePath("case1.dat")), saved);
}

// Only the exact lower-case ".dat" counts as the suffix. "CASE.DAT" is therefore a whole case
// name, and its file becomes "CASE.DAT.dat".
TEST_F(frmMainTest, NameRuleAppendsDatExactly) {
  dialogs.QueueSaveFile(CasePath("CASE.DAT"));
  Click("comNew");
  EXPECT_EQ(state.paths.CaseName, "CASE.DAT");
  dialogs.QueueSaveFile(CasePath("CASE.DAT"));
  Click("comFsave");
  EXPECT_TRUE(QFile::exists(CasePath("CASE.DAT.dat")));
  // Would also fail if the file had been written under the name just as it was entered.
  EXPECT_FALSE(QFile::exists(CasePath("CASE.DAT")));
}

TEST_F(frmMainTest, SaveRefusesTheProgramFolderUntilAnotherIsChosen) {
  // New comes first because Save is disabled until there is a case.
  dialogs.QueueSaveFile(CasePath("case1"));
  Click("comNew");
  dialogs.QueueSaveFile(programDir + QStringLiteral("/x.dat"));
  // The same folder by another spelling is refused too.
  dialogs.QueueSaveFile(caseDir + QStringLiteral("/../prog/./y"));
  dialogs.QueueSaveFile(CasePath("z"));
  // One click uses up all three names: each refusal shows its message and asks for a file again,
  // so x and y are turned down and z is written.
  Click("comFsave");
  ASSERT_EQ(dialogs.messages().size(), 2u);
  EXPECT_EQ(dialogs.messages()[0].text, kRefusal);
  EXPECT_EQ(dialogs.messages()[0].buttons, MessageButtons::Ok);
  EXPECT_EQ(dialogs.messages()[1].text, kRefusal);
  EXPECT_FALSE(QFile::exists(programDir + QStringLiteral("/x.dat")));
  // The second name had no suffix, so a file written in spite of the refusal would be called
  // y.dat.
  EXPECT_FALSE(QFile::exists(programDir + QStringLiteral("/y.dat")));
  EXPECT_TRUE(QFile::exists(CasePath("z.dat")));
  EXPECT_EQ(state.paths.CaseName, "z");
}

// The refusal belongs to Save alone; Save as writes into the program folder without asking. The
// case is opened first because comReContrl is enabled by Open, not by New.
TEST_F(frmMainTest, SaveAsAcceptsTheProgramFolder) {
  MakeRunnableCase("case1");
  dialogs.QueueOpenFile(CasePath("case1.dat"));
  Click("comFOpen");
  dialogs.QueueSaveFile(programDir + QStringLiteral("/p"));
  Click("comReContrl");
  EXPECT_TRUE(QFile::exists(programDir + QStringLiteral("/p.dat")));
}

TEST_F(frmMainTest, RefusedCaseNamesAskAgain) {
  // Without the ".dat" suffix these leave an empty name, "." and "..", none of which can name a
  // case.
  for (const char* title : {".dat", "..dat", "...dat"}) {
    dialogs.QueueSaveFile(CasePath(title));
  }
  dialogs.QueueSaveFile(CasePath("good"));
  Click("comNew");
  // Three refusals give three messages, each followed by another file dialog, until the fourth
  // name is taken.
  ASSERT_EQ(dialogs.messages().size(), 3u);
  for (const auto& m : dialogs.messages()) {
    EXPECT_EQ(m.text, QStringLiteral("ファイル名を正しく指定して下さい"));
  }
  EXPECT_EQ(state.paths.CaseName, "good");
}

TEST_F(frmMainTest, AppendedNameThatExistsIsAskedAbout) {
  MakeRunnableCase("case1");
  // The bytes are taken before the title changes in memory, so that an overwrite in spite of the
  // No would show as a difference.
  const QByteArray before = ReadAll(CasePath("case1.dat"));
  state.analysisCase().AnalysisTitle = "changed";
  // The user types "case1": the dialog sees no such file, but case1.dat exists.
  dialogs.QueueSaveFile(CasePath("case1"));
  dialogs.QueueMessage(MessageReply::No);
  // A No to the overwrite question leads back to the file dialog, so a second file answer is
  // needed to end the Save.
  dialogs.QueueCancelFile();
  Click("comFsave");
  ASSERT_EQ(dialogs.messages().size(), 1u);
  // The question names the path with the suffix appended, not the name that was typed.
  EXPECT_EQ(dialogs.messages()[0].text, OverwriteQuestion(CasePath("case1.dat")));
  EXPECT_EQ(ReadAll(CasePath("case1.dat")), before);
  EXPECT_TRUE(dialogs.AllRepliesUsed());
}

TEST_F(frmMainTest, FailedSaveChangesNothing) {
  MakeRunnableCase("case1");
  ASSERT_TRUE(QDir().mkpath(CasePath("blocked.dat")));  // a folder where the file would go
  dialogs.QueueSaveFile(CasePath("blocked"));
  dialogs.QueueMessage(MessageReply::Yes);  // "blocked.dat" exists: overwrite it
  Click("comFsave");
  // Entry 0 is the overwrite question and entry 1 the report of the failed write.
  ASSERT_EQ(dialogs.messages().size(), 2u);
  EXPECT_TRUE(
      dialogs.messages()[1].text.startsWith(QStringLiteral("解析データを保存できませんでした")));
  EXPECT_TRUE(dialogs.messages()[1].text.contains(CasePath("blocked.dat")));
  // Name, run button and saved mark still describe the last Save that succeeded, so they may
  // change only after the file has been written.
  EXPECT_EQ(state.paths.CaseName, "case1");
  EXPECT_TRUE(Enabled("comSend"));
  EXPECT_TRUE(MarkShown(6));
}

TEST_F(frmMainTest, FailedSaveAsChangesNothing) {
  MakeRunnableCase("case1");
  dialogs.QueueOpenFile(CasePath("case1.dat"));
  Click("comFOpen");
  ASSERT_TRUE(QDir().mkpath(CasePath("blocked.dat")));
  dialogs.QueueSaveFile(CasePath("blocked.dat"));
  dialogs.QueueMessage(MessageReply::Yes);
  Click("comReContrl");
  // A Save as that succeeds would have made this 11100 and unlocked the steps. After the failed
  // write the wave step is still marked and the case is still locked, as Open left it.
  EXPECT_EQ(state.analysisCase().CaseStatus, "11110");
  EXPECT_EQ(state.paths.CaseName, "case1");
  EXPECT_FALSE(Enabled("comCONTROL"));
  EXPECT_TRUE(dialogs.messages().back().text.startsWith(
      QStringLiteral("解析データを保存できませんでした")));
}

TEST_F(frmMainTest, FailedOpenChangesNothing) {
  MakeRunnableCase("case1");
  const std::string folderBefore = state.paths.CaseFolder;
  // The title differs from the one on disk and from that of a new case, so a read that changed the
  // case halfway would be noticed.
  state.analysisCase().AnalysisTitle = "in memory";
  const QString broken = root.filePath(QStringLiteral("other/broken.dat"));
  ASSERT_TRUE(QDir().mkpath(root.filePath(QStringLiteral("other"))));
  QFile file(broken);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("not a case file\r\n");
  file.close();
  // Two kinds of failure, a file with the wrong content and one that is not there, have to leave
  // the same state behind.
  for (const QString& path : {broken, root.filePath(QStringLiteral("other/missing.dat"))}) {
    // Clears the messages of the pass before, so that the count of one applies to this file alone.
    dialogs.ClearRecord();
    dialogs.QueueOpenFile(path);
    Click("comFOpen");
    ASSERT_EQ(dialogs.messages().size(), 1u) << ToUtf8(path);
    EXPECT_TRUE(
        dialogs.messages()[0].text.startsWith(QStringLiteral("解析データを読み込めませんでした")));
    EXPECT_TRUE(dialogs.messages()[0].text.contains(path));
    // The path may appear just once, so the window must not add it to an error text that names it
    // already.
    EXPECT_EQ(dialogs.messages()[0].text.count(path), 1);
    EXPECT_EQ(state.analysisCase().AnalysisTitle, "in memory");
    EXPECT_EQ(state.analysisCase().CaseStatus, "11110");
    // The case folder must not move to "other", because a later dialog or wave lookup would then
    // start from a folder whose file was never opened.
    EXPECT_EQ(state.paths.CaseFolder, folderBefore);
    EXPECT_TRUE(Enabled("comSend"));
    EXPECT_TRUE(MarkShown(6));
  }
}

TEST_F(frmMainTest, FileThatIsNoCaseFileIsNamedOnceWithItsLine) {
  const QString other = root.filePath(QStringLiteral("other.txt"));
  QFile file(other);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("some notes\r\n");
  file.close();
  dialogs.QueueOpenFile(other);
  Click("comFOpen");
  ASSERT_EQ(dialogs.messages().size(), 1u);
  EXPECT_EQ(dialogs.messages()[0].text,
            QStringLiteral("解析データを読み込めませんでした\n「") + other +
                QStringLiteral("」は解析データのファイルではありません（1行目）"));
}

// A deck file in `folder` under root, from the given lines (CP932, CR LF).
QString WriteDeck(QTemporaryDir& root, const char* name, const std::vector<std::string>& lines) {
  const QString path = root.filePath(QStringLiteral("decks/") + QString::fromUtf8(name));
  // Creating a folder that exists counts as success, so a test may write several decks.
  EXPECT_TRUE(QDir().mkpath(root.filePath(QStringLiteral("decks"))));
  std::string error;
  EXPECT_TRUE(WriteTextLines(ToUtf8(path), lines, error)) << error;
  return path;
}

// Reads the file anew at each call, so a caller can shorten or change its copy of the lines.
std::vector<std::string> WorkedExampleDeck() {
  TextLines text;
  std::string error;
  EXPECT_TRUE(
      ReadTextLines(GROVA_SOURCE_DIR "/tests/case/golden/deck_worked_example.dat", text, error))
      << error;
  return text.lines;
}

TEST_F(frmMainTest, ImportReadsTheDeckIntoTheOneCaseAndLeavesTheSteps) {
  MakeRunnableCase("case1");
  EXPECT_FALSE(Button("comGROVA")->isVisible());
  // Keeps the address, not a copy, to show later that the import fills the existing object instead
  // of replacing it.
  const AnalysisCase* theCase = &state.analysisCase();
  const QString deck = WriteDeck(root, "data.dat", WorkedExampleDeck());
  dialogs.ClearRecord();
  dialogs.QueueOpenFile(deck);
  // Called directly because the button for it stays hidden.
  window->ImportSolverDeck();
  EXPECT_TRUE(dialogs.messages().empty());
  ASSERT_EQ(dialogs.fileDialogs().size(), 1u);
  EXPECT_FALSE(dialogs.fileDialogs()[0].save);
  EXPECT_EQ(window->fileDialog().filter, QStringLiteral("全てのファイル|*.*"));
  // The same object, assigned into: windows holding references see the imported case.
  EXPECT_EQ(&state.analysisCase(), theCase);
  const AnalysisCase& c = state.analysisCase();
  EXPECT_EQ(c.AnalysisTitle, "Sample");
  EXPECT_EQ(c.materials.NMAT, 2);
  EXPECT_EQ(c.profile.NLAY, 3);
  EXPECT_EQ(c.timeRequests.TimeFileCount, 1);
  // The import replaces the data but not the step status, so the case stays runnable and marked as
  // saved.
  EXPECT_EQ(c.CaseStatus, "11110");
  // Both folders move to the deck's own folder and end in "/", as a file name is put straight
  // behind them.
  const std::string deckFolder = ToUtf8(root.filePath(QStringLiteral("decks"))) + "/";
  EXPECT_EQ(state.paths.CaseFolder, deckFolder);
  EXPECT_EQ(c.motion.WaveFolder, deckFolder);
  EXPECT_TRUE(Enabled("comSend"));
  EXPECT_TRUE(MarkShown(6));
}

TEST_F(frmMainTest, FailedImportChangesNothingAndNamesTheLine) {
  MakeRunnableCase("case1");
  state.analysisCase().AnalysisTitle = "in memory";
  const std::string folderBefore = state.paths.CaseFolder;
  const QString saved = CasePath("before.dat");
  std::string error;
  // Writes the whole case to a file, so that a comparison of bytes at the end covers each field
  // the format holds without naming them one by one.
  ASSERT_TRUE(WriteCaseFile(state.analysisCase(), ToUtf8(saved), error)) << error;
  std::vector<std::string> lines = WorkedExampleDeck();
  lines.resize(17);  // cut off inside the layer block, after layer 1's card
  const QString deck = WriteDeck(root, "cut.dat", lines);
  dialogs.ClearRecord();
  dialogs.QueueOpenFile(deck);
  window->ImportSolverDeck();
  ASSERT_EQ(dialogs.messages().size(), 1u);
  const QString text = dialogs.messages()[0].text;
  EXPECT_TRUE(text.startsWith(QStringLiteral("解析データを読み込めませんでした\n")));
  EXPECT_TRUE(text.contains(deck));
  // 17 lines were kept, so the message names the last line present, with the block that was left
  // unfinished.
  EXPECT_TRUE(text.contains(QStringLiteral("17行目")));
  EXPECT_TRUE(text.contains(QStringLiteral("LAYERブロックの途中でファイルが終わっています")));
  EXPECT_EQ(state.paths.CaseFolder, folderBefore);
  const QString after = CasePath("after.dat");
  ASSERT_TRUE(WriteCaseFile(state.analysisCase(), ToUtf8(after), error)) << error;
  // Equal bytes show that the layers read before the cut did not reach the case in memory.
  EXPECT_EQ(ReadAll(after), ReadAll(saved));
}

TEST_F(frmMainTest, ImportCopiesNothingIntoTheProgramFolder) {
  // A deck of two input directions whose second wave names a file of the deck's folder.
  std::vector<std::string> lines = {"CONTROL",
                                    "   20   20    2    2",
                                    "EARTHQUAKE",
                                    "  100  128      0.01       20.",
                                    "    0         3    3",
                                    "first.acc           (8F10.2)",
                                    "    0GROVA-L.exe         (8F10.2)"};
  const QString deck = WriteDeck(root, "two.dat", lines);
  // The second wave exists in the deck's folder under the name the deck gives it, so a copy would
  // have had a source.
  QFile wave(root.filePath(QStringLiteral("decks/GROVA-L.exe")));
  ASSERT_TRUE(wave.open(QIODevice::WriteOnly));
  wave.write("not the solver\r\n");
  wave.close();
  state.analysisCase().motion.WaveFolder = ToUtf8(root.filePath(QStringLiteral("decks"))) + "/";
  dialogs.QueueOpenFile(deck);
  window->ImportSolverDeck();
  EXPECT_TRUE(dialogs.messages().empty());
  // The name is stored as plain text, just as it stands in the deck.
  EXPECT_EQ(state.analysisCase().motion.LDTTL2, "GROVA-L.exe");
  // The fixture creates this folder empty and the test puts nothing there, so any file in it would
  // have come from the import.
  EXPECT_TRUE(QDir(programDir).entryList(QDir::Files).isEmpty());
}

TEST_F(frmMainTest, CancelledImportChangesNothing) {
  MakeRunnableCase("case1");
  const std::string folderBefore = state.paths.CaseFolder;
  const QString filterBefore = window->fileDialog().filter;
  dialogs.QueueCancelFile();
  window->ImportSolverDeck();
  EXPECT_EQ(state.paths.CaseFolder, folderBefore);
  // A successful import leaves the filter at all files; a cancelled one has to leave the filter
  // that was there before.
  EXPECT_EQ(window->fileDialog().filter, filterBefore);
  EXPECT_EQ(state.analysisCase().CaseStatus, "11110");
}

TEST_F(frmMainTest, OpenFillsAnEmptyWaveFolder) {
  MakeRunnableCase("case1");
  dialogs.QueueOpenFile(CasePath("case1.dat"));
  Click("comFOpen");
  EXPECT_EQ(state.analysisCase().motion.WaveFolder, state.paths.CaseFolder);
}

// Linear analysis needs no strain-dependent material data, so step 2 counts as done at once: its
// mark gets another text, its button is disabled and the layer step opens.
TEST_F(frmMainTest, LinearControlMarksStepTwo) {
  dialogs.QueueSaveFile(CasePath("lin"));
  Click("comNew");
  AcceptStep("comCONTROL", AppWindow::Control, true);
  EXPECT_EQ(MarkText(2), QStringLiteral("線　形"));
  EXPECT_TRUE(MarkShown(2));
  EXPECT_FALSE(Enabled("comMATERIAL"));
  EXPECT_TRUE(Enabled("comLAYER"));
  EXPECT_EQ(state.analysisCase().CaseStatus, "11000");
}

TEST_F(frmMainTest, StepWindowIsOneInstance) {
  dialogs.QueueSaveFile(CasePath("c"));
  Click("comNew");
  Click("comCONTROL");
  // Taken after the first click, to compare with what is open after the second: the button has to
  // bring back the same window, or two copies could hold different entries.
  QWidget* first = window->OpenWindow(AppWindow::Control);
  Click("comCONTROL");
  EXPECT_EQ(window->OpenWindow(AppWindow::Control), first);
  ASSERT_NE(first, nullptr);
  auto* cancel = first->findChild<QPushButton*>(QStringLiteral("comCancel"));
  ASSERT_NE(cancel, nullptr);
  cancel->click();
  ASSERT_EQ(dialogs.messages().size(), 1u);
  EXPECT_EQ(dialogs.messages()[0].text, QStringLiteral("設定値を更新しないで閉じます"));
  // The control step was left by cancel, so its digit stays 0 and the message is the only effect.
  EXPECT_EQ(state.analysisCase().CaseStatus, "00000");  // cancel marks nothing
}

TEST_F(frmMainTest, EndAsksAndTheCloseBoxDoesNothing) {
  // close returns false when the window ignores the close event, so the program can be left only
  // by the button.
  EXPECT_FALSE(window->close());
  EXPECT_TRUE(window->isVisible());
  bool ended = false;
  // Watches the signal as well as the window, since hiding alone would not tell the program to
  // end.
  QObject::connect(window.get(), &frmMain::programEnded, [&] { ended = true; });
  dialogs.QueueMessage(MessageReply::No);
  Click("comEnd");
  EXPECT_TRUE(window->isVisible());
  EXPECT_FALSE(ended);
  EXPECT_EQ(dialogs.messages()[0].text, QStringLiteral("解析を終了します．よろしいですか．"));
  EXPECT_EQ(dialogs.messages()[0].buttons, MessageButtons::YesNo);
  dialogs.QueueMessage(MessageReply::Yes);
  Click("comEnd");
  EXPECT_FALSE(window->isVisible());
  EXPECT_TRUE(ended);
}

TEST_F(frmMainTest, DuringARunTheCaseCannotBeReplacedOrLeft) {
  MakeRunnableCase("case1");
  // Sets the running state without a solver, so only the locking of the buttons is tested.
  window->RunStarted();
  for (const char* off : {"comNew", "comFOpen", "comReContrl", "comEnd", "comSend"}) {
    EXPECT_FALSE(Enabled(off)) << off;
  }
  // A disabled button does not stop a direct call, so New has to check for a run itself. Nothing
  // is queued here, so a New that went on would find no answer for its dialog.
  window->New();  // even called directly
  EXPECT_EQ(state.analysisCase().CaseStatus, "11110");
  EXPECT_TRUE(dialogs.AllRepliesUsed());
  // The end of a run unlocks the window and enables the printout, but it takes away the saved mark
  // and the run button.
  window->RunEnded(true);
  EXPECT_TRUE(Enabled("comNew"));
  EXPECT_TRUE(Enabled("comAllPrint"));
  EXPECT_FALSE(Enabled("comSend"));
  EXPECT_FALSE(MarkShown(6));
}

TEST_F(frmMainTest, RunRefusedByItsChecksChangesNothing) {
  // Links the window to the run, which the other tests do without.
  ConnectRun(*window);
  // No case folder chosen yet: the run's checks stop it with their message.
  window->Run();
  ASSERT_EQ(dialogs.messages().size(), 1u);
  EXPECT_FALSE(dialogs.messages()[0].text.isEmpty());
  // The checks come before the running state is set, so a refusal has nothing to undo: the
  // buttons, the results and the cursor are as before.
  EXPECT_FALSE(window->stepState().running());
  EXPECT_TRUE(Enabled("comNew"));
  EXPECT_FALSE(Enabled("comAllPrint"));
  EXPECT_EQ(state.results, nullptr);
  // A cursor left here would stay over the whole application, as Qt keeps override cursors until
  // they are restored.
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// The windows of the registry, as the program opens them, with the sample data of each step;
// the program folder is the build's, which holds the sample wave.
class frmMainRealWindowsTest : public frmMainTest {
 protected:
  frmMainRealWindowsTest() { realWindows = true; }

  // Reports each message as a failure with its own text, which tells more than a count would, and
  // clears the record so that the next check starts from nothing.
  void ExpectNoMessages() {
    for (const auto& shown : dialogs.messages()) ADD_FAILURE() << ToUtf8(shown.text);
    dialogs.ClearRecord();
  }
};

// The hidden buttons' windows exist and open as one instance each; the buttons stay hidden.
TEST_F(frmMainRealWindowsTest, HiddenButtonsOpenTheirWindows) {
  const std::pair<AppWindow, const char*> kinds[] = {{AppWindow::Response, "frmRESPONSE"},
                                                     {AppWindow::Fourie, "frmFOURIE"},
                                                     {AppWindow::FreqProp, "frmFREQPROP"}};
  for (const auto& [kind, name] : kinds) {
    QWidget* shown = window->ShowWindow(kind);
    ASSERT_NE(shown, nullptr) << name;
    EXPECT_EQ(shown->objectName(), QString::fromLatin1(name));
    // The second call has to return the window from the first, not build another.
    EXPECT_EQ(window->ShowWindow(kind), shown) << name;
  }
  for (const char* hidden : {"comRESPONSE", "comFOURIE", "comFREQPROP"}) {
    EXPECT_FALSE(Button(hidden)->isVisible()) << hidden;
  }
  ExpectNoMessages();
}

TEST_F(frmMainRealWindowsTest, NewStepsSaveRunEnabledOpenSaveAs) {
  dialogs.QueueSaveFile(CasePath("case1"));
  Click("comNew");
  // This option leaves step 2 open, as the status 10000 after it shows; a linear choice would have
  // given 11000.
  PressInStep("comCONTROL", AppWindow::Control, {"optITL(1)", "comClose"});
  EXPECT_EQ(state.analysisCase().CaseStatus, "10000");
  // The sample button fills in the data and comClose accepts it, so the real windows need no typed
  // input.
  PressInStep("comMATERIAL", AppWindow::Material, {"comMSample", "comClose"});
  PressInStep("comLAYER", AppWindow::Layer, {"comSample", "comClose"});
  PressInStep("comEARTHQUAKE", AppWindow::Earthquake, {"comSampl", "comClose"});
  EXPECT_EQ(state.analysisCase().CaseStatus, "11110");
  for (int k = 1; k <= 4; ++k) EXPECT_TRUE(MarkShown(k)) << k;
  EXPECT_EQ(MarkText(2), QStringLiteral("設定済"));
  for (const char* on : {"comFsave", "comAMPRESP", "comSPECOUT", "comTIMERESP"}) {
    EXPECT_TRUE(Enabled(on)) << on;
  }
  PressInStep("comTIMERESP", AppWindow::TimeResp, {"comClose"});
  EXPECT_EQ(state.analysisCase().CaseStatus, "11111");
  EXPECT_TRUE(MarkShown(5));
  // Every accepted window has closed.
  for (AppWindow kind : {AppWindow::Control,
                         AppWindow::Material,
                         AppWindow::Layer,
                         AppWindow::Earthquake,
                         AppWindow::TimeResp}) {
    // Null means that no window of this kind is open any more, so the next click on its button
    // starts a new one.
    EXPECT_EQ(window->OpenWindow(kind), nullptr) << static_cast<int>(kind);
  }
  ExpectNoMessages();

  dialogs.QueueSaveFile(CasePath("case1.dat"));
  Click("comFsave");
  ExpectNoMessages();
  EXPECT_TRUE(QFile::exists(CasePath("case1.dat")));
  EXPECT_TRUE(Enabled("comSend"));
  EXPECT_TRUE(MarkShown(6));
  // A separate copy, because Open assigns into the case in state and a reference would compare
  // that case with itself.
  const auto entered = std::make_unique<AnalysisCase>(state.analysisCase());

  dialogs.QueueOpenFile(CasePath("case1.dat"));
  Click("comFOpen");
  ExpectNoMessages();
  // This time the time history step was accepted before Save, so all five digits come back from
  // the file.
  EXPECT_EQ(state.analysisCase().CaseStatus, "11111");
  EXPECT_EQ(state.analysisCase().materials.NMAT, entered->materials.NMAT);
  EXPECT_EQ(state.analysisCase().profile.NLAY, entered->profile.NLAY);
  EXPECT_EQ(state.analysisCase().motion.NACC, entered->motion.NACC);
  EXPECT_EQ(state.analysisCase().motion.LDTTL, "ELCenNS.acc");
  EXPECT_TRUE(Enabled("comReContrl"));
  for (const char* off : {"comCONTROL", "comLAYER", "comEARTHQUAKE", "comFsave", "comSend"}) {
    EXPECT_FALSE(Enabled(off)) << off;
  }
  for (int k = 1; k <= 6; ++k) EXPECT_FALSE(MarkShown(k)) << k;

  dialogs.QueueSaveFile(CasePath("case2"));
  Click("comReContrl");
  EXPECT_TRUE(QFile::exists(CasePath("case2.dat")));
  EXPECT_EQ(state.paths.CaseName, "case2");
  // Only the wave digit is cleared: 11111 becomes 11101, so the time history step keeps its mark.
  EXPECT_EQ(state.analysisCase().CaseStatus, "11101");
  for (int k : {1, 2, 3, 5}) EXPECT_TRUE(MarkShown(k)) << k;
  for (int k : {4, 6}) EXPECT_FALSE(MarkShown(k)) << k;
  EXPECT_FALSE(Enabled("comSend"));

  // The wave step once more, then Save: runnable again.
  PressInStep("comEARTHQUAKE", AppWindow::Earthquake, {"comClose"});
  EXPECT_EQ(state.analysisCase().CaseStatus, "11111");
  ExpectNoMessages();
  dialogs.QueueSaveFile(CasePath("case2.dat"));
  dialogs.QueueMessage(MessageReply::Yes);  // overwrite the file Save as wrote
  Click("comFsave");
  EXPECT_TRUE(Enabled("comSend"));
  EXPECT_TRUE(MarkShown(6));
  // Together with the next check this shows that the script and the program agree: no dialog came
  // up without an answer and no answer was left over.
  EXPECT_EQ(dialogs.unexpected(), 0);
  EXPECT_TRUE(dialogs.AllRepliesUsed());
}

}  // namespace
}  // namespace grova
