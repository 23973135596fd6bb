// "解析" clicked on the main window on a complete, saved case, with the dialogs answered from a
// script: a stand-in solver program that writes a consistent set of outputs (after a pause,
// so the event loop is seen running), one that fails, and the real solver of the build.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <filesystem>

#include "app/RunWiring.h"
#include "app/frmMain.h"
#include "case/SampleData.h"
#include "platform/ProgramFolder.h"
#include "platform/QtText.h"
#include "platform/ScriptedDialogService.h"
#include "report/frmAllPrint.h"
#include "run/ResultPlacement.h"
#include "state/ProgramState.h"
#include "tests/run/FakeSolver.h"
#include "tests/run/SampleCase.h"
#include "tests/run/TestFolders.h"

namespace grova {
namespace {

namespace fs = std::filesystem;

const std::string kFinished = "解析終了しました";
const char* const kNotConvergedSummary =
    "収束しませんでした（反復回数 20 回，最終変化率 7.12 %，判定値 5.00 %）";

// The sample case cut to `layers` layers (the last one the base), its requests kept within them.
std::unique_ptr<AnalysisCase> CaseOfLayers(const std::string& waveFolder, int layers) {
  auto c = testing::SampleRunCase(waveFolder);
  SoilProfile& p = c->profile;
  p.NLAY = static_cast<std::int16_t>(layers);
  // The profile arrays count layers from 1, so index `layers` is the new last layer. In the longer
  // sample it had a depth and thickness of its own, which the base must not keep.
  p.LayerDepth[layers] = 0;
  p.LayerThickness[layers] = 0;
  c->motion.LIPT = p.NLAY;
  // This request holds the layer number negated: a case of 6 layers gets -6.
  c->transferRequests.TransferBase[1][1] = static_cast<std::int16_t>(-p.NLAY);
  return c;
}

// Gives each test a main window with the run connected, on folders of its own: program, cases,
// temporary files and prepared solver outputs. A test saves a case, installs a solver program,
// clicks the button and then compares the dialogs, the window and the result folder with what it
// expects.
class RunWiringTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(root.isValid());
    programDir = Sub("prog");
    caseDir = Sub("cases");
    tempDir = Sub("tmp");
    outputsDir = Sub("outputs");
    // The run makes its private working folder under the user's temporary folder.
    savedTmpdir = qgetenv("TMPDIR");
    qputenv("TMPDIR", tempDir.toUtf8());
    ASSERT_TRUE(QFile::copy(QStringLiteral(GROVA_SOURCE_DIR "/data/ELCenNS.acc"),
                            programDir + QStringLiteral("ELCenNS.acc")));
    // The program folder is redirected before the window exists, so nothing the window does can
    // look in the real one.
    OverrideProgramFolderForTesting(programDir);
    window = std::make_unique<frmMain>(state);
    ConnectRun(*window);
    window->show();
    QApplication::processEvents();
  }

  void TearDown() override {
    // The window goes first, while the redirected folders, the state and the scripted dialogs it
    // works with are still in place.
    window.reset();
    OverrideProgramFolderForTesting(QString());
    qputenv("TMPDIR", savedTmpdir);
  }

  // The returned path ends in a slash, so callers append file names to it directly. An existing
  // folder is no error for mkpath.
  QString Sub(const char* name) {
    const QString path = root.filePath(QString::fromLatin1(name)) + QLatin1Char('/');
    EXPECT_TRUE(QDir().mkpath(path));
    return path;
  }

  QPushButton* Button(const char* name) {
    auto* b = window->findChild<QPushButton*>(QString::fromLatin1(name));
    EXPECT_NE(b, nullptr) << name;
    return b;
  }
  bool Enabled(const char* name) { return Button(name)->isEnabled(); }
  // isVisible is true only if the window around the label is shown too; a check that a mark is
  // hidden means something only because SetUp shows the window.
  bool MarkShown(int k) {
    return window->findChild<QLabel*>(QStringLiteral("lblState(%1)").arg(k))->isVisible();
  }
  std::string CaseFile() const { return ToUtf8(caseDir) + "sample.dat"; }
  std::string ResultFolder() const { return ToUtf8(caseDir) + "sample/"; }

  // A solver program in the program folder: a shell script.
  void InstallScript(const std::string& body) {
    // The script keeps the name of the real program; the system starts it by its "#!" line, which
    // needs the execute permission set below. A later call replaces the earlier script.
    const std::string path = ToUtf8(programDir) + "GROVA-L.exe";
    testing::WriteBytes(path, "#!/bin/sh\n" + body);
    fs::permissions(path, fs::perms::owner_all);
  }
  // The stand-in: waits a little, then puts outputs of a case of `layers` layers in place.
  void InstallWorkingStandIn(int layers, int steps, const char* summary) {
    for (const fs::directory_entry& e : fs::directory_iterator(ToUtf8(outputsDir))) {
      fs::remove(e.path());
    }
    testing::WriteSolverOutputs(ToUtf8(outputsDir), layers, steps, summary);
    // The quotes protect the folder's path, while the "*" stays outside them so that the shell
    // expands it. The pause of 0.3 s leaves room for about 15 looks at 20 ms each.
    InstallScript("sleep 0.3\ncp '" + ToUtf8(outputsDir) + "'* .\n");
  }

  // New, a complete case of `layers` layers put in place, Save: "解析" can be clicked.
  void SaveCompleteCase(int layers) {
    // Dialogs open and are answered within the click, so the reply is queued before it. New uses
    // up this one and SaveAgain queues its own. The complete case is then assigned into the
    // existing object, so whatever refers to that object sees the new contents.
    dialogs.QueueSaveFile(QString::fromStdString(CaseFile()));
    Button("comNew")->click();
    *state.kase = *CaseOfLayers(ToUtf8(programDir), layers);
    SaveAgain();
  }
  void SaveAgain() {
    // Whether the file exists is read before the click, since saving creates it. A reply queued
    // for a question that is not asked would remain and fail the check that all replies were used.
    const bool exists = fs::exists(CaseFile());
    dialogs.QueueSaveFile(QString::fromStdString(CaseFile()));
    if (exists) dialogs.QueueMessage(MessageReply::Yes);  // the overwrite question
    Button("comFsave")->click();
    ASSERT_TRUE(Enabled("comSend"));
    // Messages of the preparation are dropped, so that a test can compare the whole list with
    // those of the run alone.
    dialogs.ClearRecord();
  }

  std::vector<std::string> Messages() const {
    std::vector<std::string> texts;
    for (const auto& m : dialogs.messages()) texts.push_back(ToUtf8(m.text));
    return texts;
  }

  // Clicks "解析" and, while the solver works, looks at the window every 20 ms.
  void ClickRun() {
    // The click returns only when the run is over, so this timer can fire in between only if
    // events are processed during the run. A frozen window would leave the counters at zero.
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
      ++probes;
      // A look counts only if the wait cursor is shown and the run button is disabled at the same
      // moment.
      if (QApplication::overrideCursor() != nullptr &&
          QApplication::overrideCursor()->shape() == Qt::WaitCursor && !Enabled("comSend")) {
        ++probesWithHourglass;
      }
    });
    probe.start(20);
    Button("comSend")->click();
    probe.stop();
  }

  // The state expected after a run, successful or failed: no wait cursor, no temporary files, and
  // a dialog script used up exactly, with no reply left over and no dialog that had none.
  void ExpectIdleAfterTheRun() {
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(window->stepState().running());
    EXPECT_FALSE(Enabled("comSend"));  // a further run needs a Save first
    EXPECT_TRUE(Enabled("comNew"));
    EXPECT_TRUE(fs::is_empty(ToUtf8(tempDir))) << "the working folder must be gone";
    EXPECT_TRUE(dialogs.AllRepliesUsed());
    EXPECT_EQ(dialogs.unexpected(), 0);
  }

  // Declaration order matters, as members are destroyed in reverse: the folder outlives everything
  // that uses it, the dialog service outlives its installation, and the state outlives the window
  // that was built on it.
  QTemporaryDir root;
  QString programDir, caseDir, tempDir, outputsDir;
  QByteArray savedTmpdir;
  ScriptedDialogService dialogs;
  ScopedDialogService installed{dialogs};
  ProgramState state;
  std::unique_ptr<frmMain> window;
  int probes = 0;
  int probesWithHourglass = 0;
};

TEST_F(RunWiringTest, SuccessfulRunEndsWithItsMessagesAndEnablesTheReport) {
  SaveCompleteCase(kSampleLayerCount);
  // The summary line begins with the text for a run that used up its iterations. Such a run still
  // counts as successful: its results are loaded and the report is enabled, but a second message
  // follows the first.
  InstallWorkingStandIn(kSampleLayerCount, 40, kNotConvergedSummary);
  ClickRun();

  EXPECT_GE(probesWithHourglass, 5) << "the event loop runs while the solver works";
  EXPECT_EQ(Messages(),
            (std::vector<std::string>{kFinished, "繰り返し計算が収束しませんでした（20回）"}));
  ExpectIdleAfterTheRun();
  EXPECT_TRUE(Enabled("comAllPrint"));
  EXPECT_FALSE(MarkShown(6));
  ASSERT_NE(state.results, nullptr);
  EXPECT_EQ(state.results->NLAY, kSampleLayerCount);
  EXPECT_TRUE(state.results->NotConverged);
  for (const char* name : {"ResultMx.csv", "time.out", "transf.out", "resp.out", "result.lst"}) {
    EXPECT_TRUE(fs::exists(ResultFolder() + name)) << name;
  }
}

TEST_F(RunWiringTest, OpenReportDrawsTheResultsOfTheNextRun) {
  SaveCompleteCase(kSampleLayerCount);
  InstallWorkingStandIn(kSampleLayerCount, 40, "");
  ClickRun();
  Button("comAllPrint")->click();
  auto* report = qobject_cast<frmAllPrint*>(window->OpenWindow(AppWindow::AllPrint));
  ASSERT_NE(report, nullptr);
  // The count is taken before the second run, since the same window will then show the smaller
  // case.
  const int sheetsBefore = report->ReportSheetCount();
  window->activateWindow();  // the report stays open behind the main window

  *state.kase = *CaseOfLayers(ToUtf8(programDir), 6);
  // A finished run leaves the button disabled, so the changed case has to be saved before it can
  // be run.
  SaveAgain();
  InstallWorkingStandIn(6, 40, "");
  ClickRun();
  EXPECT_EQ(Messages(), std::vector<std::string>{kFinished});
  // The same pointer is expected: the report left open is updated in place, not replaced by a new
  // window. Fewer layers must also give fewer sheets.
  ASSERT_EQ(window->OpenWindow(AppWindow::AllPrint), report);
  EXPECT_EQ(state.results->NLAY, 6);
  EXPECT_LT(report->ReportSheetCount(), sheetsBefore);
}

TEST_F(RunWiringTest, FailedRunSaysWhyAndHidesTheEarlierResults) {
  SaveCompleteCase(kSampleLayerCount);
  InstallWorkingStandIn(kSampleLayerCount, 40, "");
  ClickRun();
  Button("comAllPrint")->click();
  ASSERT_NE(window->OpenWindow(AppWindow::AllPrint), nullptr);
  // Read before the failing run and compared byte for byte after it: the failure clears the
  // results in memory but leaves the files of the earlier run as they were.
  const std::string earlierTable = testing::FileBytes(ResultFolder() + "ResultMx.csv");

  SaveAgain();
  // The script writes its reason to the error stream; the message expected below joins the exit
  // code and that text, without its final line break.
  InstallScript("echo 'data.dat: LAYER card 4 unreadable' >&2\nexit 2\n");
  ClickRun();
  EXPECT_EQ(Messages(),
            std::vector<std::string>{"解析プログラムがエラーで終了しました（終了コード 2）\n"
                                     "data.dat: LAYER card 4 unreadable"});
  ExpectIdleAfterTheRun();
  EXPECT_FALSE(Enabled("comAllPrint"));
  EXPECT_FALSE(MarkShown(6));
  EXPECT_EQ(state.results, nullptr);
  // The window may be gone or merely hidden; either is accepted as closed.
  QWidget* report = window->OpenWindow(AppWindow::AllPrint);
  EXPECT_TRUE(report == nullptr || !report->isVisible()) << "the report of the earlier run closes";
  EXPECT_EQ(testing::FileBytes(ResultFolder() + "ResultMx.csv"), earlierTable);
}

TEST_F(RunWiringTest, SolverThatLeavesNoOutputsFails) {
  SaveCompleteCase(kSampleLayerCount);
  // Exit code 0 alone does not make a run successful: the outputs must be there as well. The
  // message names the missing file, and no result table appears in the result folder.
  InstallScript("exit 0\n");
  ClickRun();
  EXPECT_EQ(Messages(), std::vector<std::string>{"解析結果ファイル「time.out」がありません"});
  ExpectIdleAfterTheRun();
  EXPECT_FALSE(Enabled("comAllPrint"));
  EXPECT_EQ(state.results, nullptr);
  EXPECT_FALSE(fs::exists(ResultFolder() + "ResultMx.csv"));
}

// The modeless step windows hold the program's one case: left open across a run and an Open of
// a case file, their accept buttons store into the case the program then holds, and the next
// run takes what they stored.
TEST_F(RunWiringTest, StepWindowsLeftOpenAcrossARunAndAnOpenStoreIntoTheOpenedCase) {
  SaveCompleteCase(kSampleLayerCount);
  InstallWorkingStandIn(kSampleLayerCount, 40, "");
  const AppWindow kinds[] = {AppWindow::Control,
                             AppWindow::Earthquake,
                             AppWindow::TimeResp,
                             AppWindow::AmpResp,
                             AppWindow::SpecOut};
  for (AppWindow kind : kinds) ASSERT_NE(window->ShowWindow(kind), nullptr);
  window->activateWindow();
  ClickRun();
  ASSERT_NE(state.results, nullptr);

  // Opening reads back the file saved above, while the five step windows are still on the screen.
  dialogs.QueueOpenFile(QString::fromStdString(CaseFile()));
  Button("comFOpen")->click();
  // From here on the record holds only what the accept buttons cause, so the empty list expected
  // below shows that no window raised a message.
  dialogs.ClearRecord();

  auto* control = window->OpenWindow(AppWindow::Control);
  ASSERT_NE(control, nullptr);
  auto* title = control->findChild<QLineEdit*>(QStringLiteral("txtTITLE"));
  ASSERT_NE(title, nullptr);
  control->activateWindow();
  // The activation has to be processed before the field can take the focus; without real focus
  // there would be no later loss of it, and the typed title would not be taken in.
  QApplication::processEvents();
  title->setFocus();
  title->setText(QStringLiteral("開いた後の題名"));  // taken in when the focus leaves it
  for (AppWindow kind : kinds) {
    // Each window is looked up afresh, and again after the click, because closing may destroy it
    // and leave an earlier pointer dangling.
    QWidget* shown = window->OpenWindow(kind);
    ASSERT_NE(shown, nullptr);
    shown->activateWindow();
    auto* close = shown->findChild<QPushButton*>(QStringLiteral("comClose"));
    ASSERT_NE(close, nullptr);
    close->click();
    QApplication::processEvents();
    EXPECT_TRUE(window->OpenWindow(kind) == nullptr || !window->OpenWindow(kind)->isVisible())
        << "accepted and closed: " << static_cast<int>(kind);
  }
  // The title was typed after the file was opened, so finding it here shows that the window stored
  // into the case now held, not into the one it was first shown with.
  EXPECT_EQ(state.analysisCase().AnalysisTitle, "開いた後の題名");
  EXPECT_EQ(state.analysisCase().CaseStatus, "11111");
  EXPECT_EQ(Messages(), std::vector<std::string>{}) << "no window refused what it showed";

  SaveAgain();
  ClickRun();
  EXPECT_EQ(Messages(), std::vector<std::string>{kFinished});
  ASSERT_NE(state.results, nullptr);
  EXPECT_EQ(state.results->NLAY, kSampleLayerCount);
}

// The placing process ends at its fourth step: the first file replaced, the second moved aside.
int placementSteps = 0;
void DieAtTheFourthStep(std::string_view) {
  if (++placementSteps == 4) ::_exit(0);
}

// Opening a case file finishes a placement that a killed run left part-way in a result folder
// beside it: the whole new set in place, no hidden folder or journal left.
TEST_F(RunWiringTest, OpenFinishesAPlacementThatAKilledRunLeftPartWay) {
  SaveCompleteCase(kSampleLayerCount);
  InstallWorkingStandIn(kSampleLayerCount, 40, "");
  ClickRun();
  ASSERT_NE(state.results, nullptr);
  const std::vector<std::string> names = testing::EntryNames(ResultFolder());
  ASSERT_GE(names.size(), 3u);
  const std::string stage = ToUtf8(Sub("stage"));
  for (const std::string& name : names) testing::WriteBytes(stage + name, "new " + name);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    SetPlacementStepHook(&DieAtTheFourthStep);
    std::string error;
    PutResultsInPlace(stage, ResultFolder(), error);
    ::_exit(1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the placement did not die";
  ASSERT_NE(testing::EntryNames(ResultFolder()), names);

  dialogs.QueueOpenFile(QString::fromStdString(CaseFile()));
  Button("comFOpen")->click();
  EXPECT_EQ(testing::EntryNames(ResultFolder()), names);
  for (const std::string& name : names) {
    EXPECT_EQ(testing::FileBytes(ResultFolder() + name), "new " + name) << name;
  }
  EXPECT_EQ(dialogs.unexpected(), 0);
}

TEST_F(RunWiringTest, RealSolverRunsTheSampleCase) {
  const fs::path solver = fs::path(GROVA_PROGRAM_DIR) / "GROVA-L.exe";
  ASSERT_TRUE(fs::is_regular_file(solver)) << "the solver program is built with the tests";
  fs::create_symlink(solver, ToUtf8(programDir) + "GROVA-L.exe");
  SaveCompleteCase(kSampleLayerCount);
  ClickRun();

  ASSERT_FALSE(Messages().empty());
  EXPECT_EQ(Messages()[0], kFinished);
  ExpectIdleAfterTheRun();
  EXPECT_TRUE(Enabled("comAllPrint"));
  EXPECT_FALSE(MarkShown(6));
  ASSERT_NE(state.results, nullptr);
  EXPECT_EQ(state.results->NLAY, kSampleLayerCount);
  EXPECT_GT(state.results->max.MaxResponseTable[MaxColumn::MaxAcc][1], 150.0f);
  for (const char* name : {"ResultMx.csv", "time.out", "transf.out", "resp.out", "result.lst"}) {
    EXPECT_TRUE(fs::exists(ResultFolder() + name)) << name;
  }
}

}  // namespace
}  // namespace grova
