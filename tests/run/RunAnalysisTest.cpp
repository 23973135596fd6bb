/*
 * Drives RunAnalysis from its checks to the placing of results, with a FakeSolver that writes
 * prepared outputs where the real program would run. SetUp prepares a case that succeeds; a test
 * then changes one input, the solver's action or its reported exit, and calls Run. Afterwards it
 * looks at the outcome, the calls recorded by the UI, the shared results pointer, the display
 * settings and the folders on disk. Most failures go through ExpectFailedWith, which holds the
 * central rule: a failed run leaves the earlier results, on disk and in memory, as they were.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "run/RunAnalysis.h"
#include "tests/run/FakeSolver.h"
#include "tests/run/SampleCase.h"
#include "tests/run/TestFolders.h"

namespace grova {
namespace {

namespace fs = std::filesystem;
using testing::FakeSolver;
using testing::FileBytes;
using testing::TempFolder;
using testing::WriteBytes;
using testing::WriteSolverOutputs;

constexpr int kLayers = 18;
constexpr int kSteps = 20;
// Closing lines of the solver's log. The run takes both the verdict and the iteration count from
// them: 6 from this one, 20 from the next.
const char* const kConverged = "収束しました（反復回数 6 回，最終変化率 0.84 %）";
const char* const kNotConverged =
    "収束しませんでした（反復回数 20 回，最終変化率 7.12 %，判定値 5.00 %）";

// Records the calls instead of showing anything. Messages pile up over several runs, so a test
// that runs twice has to clear them in between.
struct RecordingUi : RunUi {
  std::vector<std::string> messages;
  std::vector<StepWindow> windows;
  int started = 0;
  int ended = 0;
  bool endedWithSuccess = false;
  std::size_t messagesBeforeEnd = 0;
  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  void OpenStepWindow(StepWindow w) override { windows.push_back(w); }
  void RunStarted() override { ++started; }
  void RunEnded(bool succeeded) override {
    ++ended;
    endedWithSuccess = succeeded;
    // Remembers how many messages had been shown when the run ended; 0 proves that RunEnded came
    // before the first message.
    messagesBeforeEnd = messages.size();
  }
};

// A program folder with a solver file, a case folder holding the wave and an older result,
// and a temporary folder that must be empty again after every run.
class RunAnalysisTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // An empty file is enough, since the run only needs to find it: the fake never starts it.
    WriteBytes(program.path() + "GROVA-L.exe", "");
    fs::copy_file(std::string(GROVA_SOURCE_DIR) + "/data/ELCenNS.acc",
                  cases.path() + "ELCenNS.acc");
    kase = testing::SampleRunCase(cases.path());
    // The paths have to be set before ResultFolder() is used to create the folder below.
    paths = CasePaths{cases.path(), "taven"};
    env = RunEnvironment{program.path(), temp.path()};
    fs::create_directory(paths.ResultFolder());
    WriteBytes(paths.ResultFolder() + "ResultMx.csv", "older result");
    // Both pointers share one object, so comparing them later tells whether the run put new
    // results in place.
    previous = std::make_shared<RunResults>();
    results = previous;
    // Values that no run would set by itself: after a failure the 7 and 3 must still be there,
    // after a success they must be 0 and the 9 gone.
    display.depthView.AxisMax.fill(7);
    display.depthView.TickStep.fill(3);
    display.depthScale.BoundaryCoord.fill(9);
    // The default action writes a complete, converged set, so a failure in a test comes from what
    // that test changed.
    solver.action = [](const std::string& folder) {
      WriteSolverOutputs(folder, kLayers, kSteps, kConverged);
    };
  }

  // Updates the fixture's results and display in place, which is why the tests can compare them
  // with their state before the call.
  RunOutcome Run() { return RunAnalysis(*kase, paths, env, solver, ui, results, display); }

  // For failures after the run has started: RunStarted and RunEnded must each have come once. A
  // refused check starts nothing and so cannot be tested with this. The message must match exactly
  // and be the only one.
  void ExpectFailedWith(const RunOutcome& outcome, const std::string& message) {
    EXPECT_EQ(outcome.status, RunStatus::Failed);
    EXPECT_EQ(ui.messages, std::vector<std::string>{message});
    EXPECT_EQ(ui.started, 1);
    EXPECT_EQ(ui.ended, 1);
    EXPECT_FALSE(ui.endedWithSuccess);
    EXPECT_EQ(ui.messagesBeforeEnd, 0u);  // pointer restored, old results hidden, then the message
    EXPECT_EQ(results, previous);         // the older results stay as they were, untouched
    EXPECT_EQ(outcome.results, nullptr);
    EXPECT_EQ(display.depthView.AxisMax[4], 7.0f);
    EXPECT_EQ(display.depthView.TickStep[4], 3.0f);
    // Relies on the text SetUp wrote; a test that puts other bytes into ResultMx.csv has to do its
    // own checks.
    EXPECT_EQ(FileBytes(paths.ResultFolder() + "ResultMx.csv"), "older result");
    // The private working folder must be removed on failure too.
    EXPECT_TRUE(fs::is_empty(temp.path()));
  }

  TempFolder program, cases, temp;
  std::unique_ptr<AnalysisCase> kase;
  CasePaths paths;
  RunEnvironment env;
  FakeSolver solver;
  RecordingUi ui;
  RunResultsPtr previous;
  RunResultsPtr results;
  DisplaySettings display;
};

TEST_F(RunAnalysisTest, SuccessfulRunReplacesTheResults) {
  RunOutcome outcome = Run();
  ASSERT_EQ(outcome.status, RunStatus::Succeeded) << outcome.message;
  EXPECT_EQ(ui.messages, std::vector<std::string>{"解析終了しました"});
  EXPECT_EQ(ui.started, 1);
  EXPECT_EQ(ui.ended, 1);
  EXPECT_TRUE(ui.endedWithSuccess);
  EXPECT_EQ(ui.messagesBeforeEnd, 0u);

  // The solver was started by its absolute path, without arguments, in a private folder that
  // held the deck and the wave, and that folder is gone.
  EXPECT_EQ(solver.program, program.path() + "GROVA-L.exe");
  EXPECT_TRUE(solver.arguments.empty());
  // Searching backwards from position 0 can match only at the start, so this asks whether the
  // working folder lies under the temporary folder.
  EXPECT_EQ(solver.workingFolder.rfind(temp.path(), 0), 0u);
  EXPECT_TRUE(solver.deckPresent);
  EXPECT_TRUE(solver.wavePresent);
  EXPECT_TRUE(fs::is_empty(temp.path()));

  // A success installs a new object instead of filling the old one, and the outcome hands out that
  // same object.
  ASSERT_NE(results, previous);
  ASSERT_EQ(results, outcome.results);
  EXPECT_EQ(results->NLAY, kLayers);
  EXPECT_EQ(results->StepCount, kSteps);
  EXPECT_FLOAT_EQ(results->DT, 0.02f);
  EXPECT_EQ(results->AnalysisTitle, kase->AnalysisTitle);
  EXPECT_FALSE(results->NotConverged);
  EXPECT_EQ(results->Iterations, 6);
  EXPECT_EQ(results->waves.WaveAvailable[WaveKind::EFA][1], 1);
  EXPECT_EQ(results->waves.WaveAvailable[WaveKind::STN][5], 1);
  EXPECT_TRUE(results->waves.HasHistory(WaveKind::STR1, kLayers - 1));
  EXPECT_FLOAT_EQ(results->max.MaxResponseTable[MaxColumn::MaxAcc][1], 300.0f);

  // The display settings take the new layers; every axis and its step are automatic again.
  for (int item = 1; item <= kDepthItemCount; ++item) {
    // Items count from 1. Zero means automatic, so the 7 and 3 from SetUp must have been cleared.
    EXPECT_EQ(display.depthView.AxisMax[item], 0) << item;
    EXPECT_EQ(display.depthView.TickStep[item], 0) << item;
  }
  // Boundary 17 lies at depth 17, and the entry for the last layer is 0, replacing the 9 from
  // SetUp.
  EXPECT_FLOAT_EQ(display.depthScale.BoundaryCoord[kLayers - 1], kLayers - 1.0f);
  EXPECT_EQ(display.depthScale.BoundaryCoord[kLayers], 0.0f);

  for (const char* name : {"ResultMx.csv", "time.out", "transf.out", "resp.out", "result.lst"}) {
    EXPECT_TRUE(fs::exists(paths.ResultFolder() + name)) << name;
  }
  EXPECT_NE(FileBytes(paths.ResultFolder() + "ResultMx.csv"), "older result");
}

// Missing convergence does not fail the run: the status stays Succeeded, the results are replaced
// and the log is kept. The warning is a second message, so that the end message reads the same in
// both cases.
TEST_F(RunAnalysisTest, NotConvergedIsAWarningAfterTheEndMessage) {
  solver.action = [](const std::string& folder) {
    WriteSolverOutputs(folder, kLayers, kSteps, kNotConverged);
  };
  RunOutcome outcome = Run();
  ASSERT_EQ(outcome.status, RunStatus::Succeeded) << outcome.message;
  EXPECT_EQ(
      ui.messages,
      (std::vector<std::string>{"解析終了しました", "繰り返し計算が収束しませんでした（20回）"}));
  EXPECT_TRUE(results->NotConverged);
  EXPECT_EQ(results->Iterations, 20);
  EXPECT_TRUE(fs::exists(paths.ResultFolder() + "result.lst"));
}

// The log's line on strains beyond the equivalent-linear range follows the end message, after
// the non-convergence warning when there is one.
TEST_F(RunAnalysisTest, LargeStrainIsAWarningAfterTheEndMessage) {
  const std::string strain =
      "ひずみが等価線形解析の適用範囲を超えました（3, 4層目，最大ひずみ 9.12 %，目安 1.00 %）";
  // The strain line is put in front of the convergence line, which stays last in the log. The
  // lambda holds strain by reference, so the string must outlive the run.
  solver.action = [&](const std::string& folder) {
    WriteSolverOutputs(folder, kLayers, kSteps, strain + "\r\n" + kNotConverged);
  };
  RunOutcome outcome = Run();
  ASSERT_EQ(outcome.status, RunStatus::Succeeded) << outcome.message;
  // Two warnings share one message, joined by a line break, with convergence first even though the
  // log has the strain line first.
  EXPECT_EQ(ui.messages,
            (std::vector<std::string>{"解析終了しました",
                                      "繰り返し計算が収束しませんでした（20回）\n" + strain}));
  EXPECT_TRUE(results->NotConverged);

  // Without clearing, the messages of the first run would still be in the list. The second run
  // also starts from the results the first one left.
  ui.messages.clear();
  solver.action = [&](const std::string& folder) {
    WriteSolverOutputs(folder, kLayers, kSteps, strain + "\r\n" + kConverged);
  };
  outcome = Run();
  ASSERT_EQ(outcome.status, RunStatus::Succeeded) << outcome.message;
  EXPECT_EQ(ui.messages, (std::vector<std::string>{"解析終了しました", strain}));

  // A damaged log whose line runs on past a lone carriage return: the warning ends there.
  ui.messages.clear();
  // The carriage return has no line feed after it, so a reader that splits only at line feeds
  // would carry the control character and RESPONSE into the warning.
  solver.action = [&](const std::string& folder) {
    WriteSolverOutputs(folder, kLayers, kSteps, strain + "\r\x02  RESPONSE\r\n" + kConverged);
  };
  outcome = Run();
  ASSERT_EQ(outcome.status, RunStatus::Succeeded) << outcome.message;
  EXPECT_EQ(ui.messages, (std::vector<std::string>{"解析終了しました", strain}));
}

// Wave values that are no number are read as 0, as the solver reads them: the run goes on and
// says how many after the end message.
TEST_F(RunAnalysisTest, WaveValuesThatAreNoNumberAreAWarningAfterTheEndMessage) {
  const std::string wave = cases.path() + "ELCenNS.acc";
  std::string bytes = FileBytes(wave);
  // The inner search finds the end of the first line and the outer one the end of the second, so
  // the data starts after two header lines.
  const std::size_t data = bytes.find("\r\n", bytes.find("\r\n") + 2) + 2;
  // Makes sure the offset points at the first two values, each 10 characters wide, before they are
  // overwritten.
  ASSERT_EQ(bytes.substr(data, 20), "      6.18      3.57");
  // Keeps the 20 characters so the later columns do not move. NaN has no usable number and counts
  // as 0; 3x.57 starts with one, so 3 is used. The two cases are counted and reported separately.
  bytes.replace(data, 20, "       NaN     3x.57");
  WriteBytes(wave, bytes);
  RunOutcome outcome = Run();
  ASSERT_EQ(outcome.status, RunStatus::Succeeded) << outcome.message;
  EXPECT_EQ(
      ui.messages,
      (std::vector<std::string>{
          "解析終了しました",
          "入力波ファイル「ELCenNS.acc」の波形データのうち1個は数値でないため0として読みました\n"
          "入力波ファイル「ELCenNS.acc」の波形データのうち1個は数値のあとに余分な文字がある"
          "ため数値の部分だけを読みました"}));
}

// With two input directions the second wave is read by its own header count and format, and
// its values that are no number are said on a line of their own.
TEST_F(RunAnalysisTest, SecondWaveValuesThatAreNoNumberAreSaidForThatFile) {
  // Two directions make the run read a second wave file as well. The first file is left intact, so
  // only the second may appear in the warning.
  kase->control.IMULT = 2;
  kase->motion.LDTTL2 = "second.acc";
  kase->motion.NSKP2 = 1;
  kase->motion.FORMT2 = "";
  std::string values = "one header line\r\n";
  // Each thousandth value is a word. The expected count of 2 therefore holds for a NACC from 2000
  // to 2999, where the words fall at 1000 and 2000.
  for (int i = 1; i <= kase->motion.NACC; ++i) values += i % 1000 == 0 ? "abc " : "1.5 ";
  WriteBytes(cases.path() + "second.acc", values);
  RunOutcome outcome = Run();
  ASSERT_EQ(outcome.status, RunStatus::Succeeded) << outcome.message;
  EXPECT_EQ(ui.messages,
            (std::vector<std::string>{"解析終了しました",
                                      "入力波ファイル「second.acc」の波形データのうち2個は数値で"
                                      "ないため0として読みました"}));
}

TEST_F(RunAnalysisTest, CaseEditedDuringTheRunDoesNotChangeWhatIsRead) {
  solver.action = [this](const std::string& folder) {
    WriteSolverOutputs(folder, kLayers, kSteps, kConverged);
    // These edits happen while the run waits for the solver, so it must go on with what it took
    // from the case beforehand. Reading the live case would expect 5 layers against the 18 in the
    // file and look for other.out instead of time.out.
    kase->profile.NLAY = 5;  // a window stored a new profile while the solver ran
    kase->timeRequests.TimeFileName[1] = "other.out";
    kase->AnalysisTitle = "changed";
  };
  RunOutcome outcome = Run();
  ASSERT_EQ(outcome.status, RunStatus::Succeeded) << outcome.message;
  EXPECT_EQ(results->NLAY, kLayers);
  EXPECT_EQ(results->AnalysisTitle, "サンプル地盤 El Centro NS");
  EXPECT_TRUE(fs::exists(paths.ResultFolder() + "time.out"));
}

TEST_F(RunAnalysisTest, FailedCheckStartsNothing) {
  // Keeping the case in the program folder is refused before RunStarted, so neither the solver nor
  // the temporary folder is touched. The status is CheckFailed, apart from the Failed of a run
  // that had begun.
  paths.CaseFolder = program.path();
  RunOutcome outcome = Run();
  EXPECT_EQ(outcome.status, RunStatus::CheckFailed);
  EXPECT_EQ(ui.messages,
            std::vector<std::string>{
                "解析データはアプリケーションのあるフォルダ以外の場所に保存して下さい"});
  EXPECT_EQ(ui.started, 0);
  EXPECT_EQ(solver.calls, 0);
  EXPECT_TRUE(fs::is_empty(temp.path()));
  EXPECT_EQ(results, previous);
}

TEST_F(RunAnalysisTest, SolverExitingNonZeroFailsWithItsMessage) {
  // The action from SetUp still stands, so the exit code alone has to make the run fail, whatever
  // the output files hold. The solver's error text follows on a second line without its closing
  // line break.
  solver.outcome = ProcessOutcome{true, false, 3, "data.dat: LAYER card 4 unreadable\n", ""};
  ExpectFailedWith(Run(),
                   "解析プログラムがエラーで終了しました（終了コード 3）\n"
                   "data.dat: LAYER card 4 unreadable");
}

TEST_F(RunAnalysisTest, SolverThatCrashedFails) {
  // The exit code is 0 here, so the crash flag has to be looked at on its own. The runner's own
  // text, "crashed", is not passed on to the user.
  solver.outcome = ProcessOutcome{true, true, 0, "", "crashed"};
  ExpectFailedWith(Run(), "解析プログラムが異常終了しました");
}

TEST_F(RunAnalysisTest, SolverThatCannotStartFails) {
  // When the program never started, the system's reason is what helps the user, so it is shown
  // under the full path.
  solver.outcome = ProcessOutcome{false, false, 0, "", "Permission denied"};
  ExpectFailedWith(Run(),
                   "解析プログラム「" + program.path() +
                       "GROVA-L.exe」を起動できませんでした\nPermission denied");
}

// The missing program is noticed before the runner is called, yet after RunStarted, so RunEnded
// has to follow here as well.
TEST_F(RunAnalysisTest, MissingSolverFails) {
  fs::remove(program.path() + "GROVA-L.exe");
  ExpectFailedWith(Run(), "解析プログラム「" + program.path() + "GROVA-L.exe」が見つかりません");
  EXPECT_EQ(solver.calls, 0);
}

// An exit code of 0 is not taken as proof of success: the outputs must exist, and time.out is the
// first one missed.
TEST_F(RunAnalysisTest, SolverThatWritesNothingFails) {
  solver.action = nullptr;
  ExpectFailedWith(Run(), "解析結果ファイル「time.out」がありません");
}

TEST_F(RunAnalysisTest, MissingOutputShowsWhatTheSolverSaid) {
  solver.action = nullptr;
  // Set with exit code 0. The error text is added to the missing-file message because it may be
  // the only hint at the cause.
  solver.outcome.standardError = "warning: no layer output requested\n";
  ExpectFailedWith(Run(),
                   "解析結果ファイル「time.out」がありません\nwarning: no layer output requested");
}

// A Fourier-spectrum file asked for but not written: the message names it and keeps what the
// solver said about it.
TEST_F(RunAnalysisTest, MissingFourierOutputShowsWhatTheSolverSaid) {
  // Requests count from 1: one file with one entry. The solver's usual set does not include
  // fourier.out, so the other outputs are complete and only this file is missing.
  FourierRequests& f = kase->fourierRequests;
  f.FourierFileCount = 1;
  f.FourierFileName[1] = "fourier.out";
  f.FourierEntryCount[1] = 1;
  f.FourierLayer[1][1] = 1;
  f.FourierKind[1][1] = 1;
  solver.outcome.standardError = "fourier.out: disk full\n";
  ExpectFailedWith(Run(),
                   "フーリエスペクトルの出力ファイル「fourier.out」が作成されませんでした\n"
                   "fourier.out: disk full");
}

TEST_F(RunAnalysisTest, TruncatedMaximaFail) {
  solver.action = [](const std::string& folder) {
    WriteSolverOutputs(folder, kLayers, kSteps, kConverged);
    std::string max = FileBytes(folder + "result.max");
    // Half the text still begins with a valid layer count, so the failure has to come from
    // reaching the end too early.
    WriteBytes(folder + "result.max", max.substr(0, max.size() / 2));
  };
  ExpectFailedWith(Run(), "解析結果ファイル「result.max」が途中で終わっています");
}

TEST_F(RunAnalysisTest, OtherLayerCountFailsAndLeavesTheCase) {
  solver.action = [](const std::string& folder) {
    WriteSolverOutputs(folder, kLayers, kSteps, kConverged);
    std::string max = FileBytes(folder + "result.max");
    // Overwrites the first five characters, the field with the layer count, and leaves the rest as
    // written for 18 layers.
    WriteBytes(folder + "result.max", "   17" + max.substr(5));
  };
  ExpectFailedWith(Run(),
                   "解析結果ファイル「result.max」の層数（17）が地盤の層数（18）と一致しません");
  // The count from the file must not find its way into the user's case.
  EXPECT_EQ(kase->profile.NLAY, kLayers);
}

TEST_F(RunAnalysisTest, MissingWaveFileFails) {
  // The wave is needed before the solver can start, hence no calls. The message goes on after the
  // file name, so only its beginning is compared and ExpectFailedWith, which wants the whole text,
  // does not fit.
  fs::remove(cases.path() + "ELCenNS.acc");
  RunOutcome outcome = Run();
  EXPECT_EQ(outcome.status, RunStatus::Failed);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].rfind("波形ファイル「ELCenNS.acc」が見つかりません", 0), 0u)
      << ui.messages[0];
  EXPECT_EQ(solver.calls, 0);
  EXPECT_TRUE(fs::is_empty(temp.path()));
  EXPECT_EQ(results, previous);
}

TEST_F(RunAnalysisTest, WaveFolderFromAnotherMachineFallsBackToTheCaseFolder) {
  // A Windows folder that does not exist here. The wave is found beside the case instead, and the
  // fallback must not be written back into the case.
  kase->motion.WaveFolder = "C:\\data\\";
  RunOutcome outcome = Run();
  ASSERT_EQ(outcome.status, RunStatus::Succeeded) << outcome.message;
  EXPECT_TRUE(solver.wavePresent);
  EXPECT_EQ(kase->motion.WaveFolder, "C:\\data\\");  // the stored text is kept
}

TEST_F(RunAnalysisTest, MissingTransferOutputFailsAndWritesNoResultFile) {
  solver.action = [](const std::string& folder) {
    WriteSolverOutputs(folder, kLayers, kSteps, kConverged);
    // The time.out from the solver is good, yet it must not reach the result folder: no file is
    // placed until the whole set has been accepted.
    fs::remove(folder + "transf.out");
  };
  ExpectFailedWith(Run(), "解析結果ファイル「transf.out」がありません");
  EXPECT_FALSE(fs::exists(paths.ResultFolder() + "time.out"));
}

// A run that fails while putting its results in place (here a folder stands where a result
// file belongs) leaves the earlier set whole and says so; nothing of the new set remains.
TEST_F(RunAnalysisTest, FailureWhilePuttingResultsInPlaceLeavesTheEarlierSetWhole) {
  const std::string folder = paths.ResultFolder();
  // zzz.txt is not part of a result set and stands for a file of the user's own. The loop below
  // also overwrites the text from SetUp, so the checks of ExpectFailedWith are spelled out here.
  const std::vector<std::string> older = {
      "ResultMx.csv", "resp.out", "result.lst", "time.out", "zzz.txt"};
  for (const std::string& name : older) WriteBytes(folder + name, "older " + name);
  // A file cannot replace a folder of the same name, so the run gets through the solver and the
  // reading and fails only at placement.
  fs::create_directory(folder + "transf.out");
  const RunOutcome outcome = Run();
  EXPECT_EQ(outcome.status, RunStatus::Failed);
  EXPECT_EQ(ui.messages,
            std::vector<std::string>{"結果ファイル「" + folder +
                                     "transf.out」を書き込めませんでした（同じ名前のフォルダがあり"
                                     "ます）\n結果フォルダには前回の結果がそのまま残っています"});
  EXPECT_EQ(results, previous);
  for (const std::string& name : older) {
    EXPECT_EQ(FileBytes(folder + name), "older " + name) << name;
  }
  EXPECT_TRUE(fs::is_directory(folder + "transf.out"));
  int entries = 0;
  // The count includes hidden entries. Five older files and the one folder make 6; one more would
  // be something left over from the placement.
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++entries;
  EXPECT_EQ(entries, static_cast<int>(older.size()) + 1);
  EXPECT_TRUE(fs::is_empty(temp.path()));
}

}  // namespace
}  // namespace grova
