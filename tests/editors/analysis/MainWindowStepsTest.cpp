// Steps 1, 4 and 5 through the main window with the real analysis windows: the step-1
// transitions of MarkStepDone (linear "線　形", equivalent-linear clearing step 2) and the
// sample wave accepted as step 4.
#include <QLabel>
#include <QTemporaryDir>

#include "app/frmMain.h"
#include "case/CaseFile.h"
#include "editors/analysis/frmAMPRESP.h"
#include "editors/analysis/frmCONTROL.h"
#include "editors/analysis/frmEARTHQUAKE.h"
#include "platform/ProgramFolder.h"
#include "tests/editors/analysis/WindowTestSupport.h"

namespace grova {
namespace {

// Each test starts with a shown main window and a new case, then works through buttons and labels
// looked up by object name.
class MainWindowStepsTest : public ::testing::Test {
 protected:
  // The order matters: the program folder is replaced before the main window is built, and the
  // factories are set before a button can open a step window.
  void SetUp() override {
    ASSERT_TRUE(root.isValid());
    OverrideProgramFolderForTesting(QString::fromUtf8(GROVA_PROGRAM_DIR));
    window = std::make_unique<frmMain>(state);
    window->SetWindowFactory(AppWindow::Control, [](WindowContext& c) {
      return new frmCONTROL(c.state.analysisCase(), c.steps);
    });
    window->SetWindowFactory(AppWindow::Earthquake, [](WindowContext& c) {
      return new frmEARTHQUAKE(c.state.analysisCase(), c.state.paths, c.steps);
    });
    window->SetWindowFactory(AppWindow::AmpResp, [](WindowContext& c) {
      return new frmAMPRESP(c.state.analysisCase(), c.steps);
    });
    window->show();
    window->activateWindow();
    QApplication::processEvents();
    // The name must be queued before comNew is clicked, because the click runs to its end, file
    // dialog included, before it returns.
    dialogs.QueueSaveFile(root.filePath(QStringLiteral("case1")));
    Button("comNew")->click();
  }
  // The window goes first, while the folder override and the program state it was built on still
  // exist.
  void TearDown() override {
    window.reset();
    OverrideProgramFolderForTesting(QString());
  }

  QPushButton* Button(const char* name) {
    return Child<QPushButton>(window.get(), QString::fromLatin1(name));
  }
  // The labels form a numbered set, so step k is reached as lblState(k), with k counted from 1.
  QLabel* Mark(int k) { return Child<QLabel>(window.get(), QStringLiteral("lblState(%1)").arg(k)); }
  // Opens step 1 by its button, chooses the analysis and accepts.
  void AcceptControl(bool linear) {
    // An ASSERT in this helper leaves only the helper, not the calling test, so the checks after
    // the call still run and fail on their own.
    Button("comCONTROL")->click();
    QWidget* w = window->OpenWindow(AppWindow::Control);
    ASSERT_NE(w, nullptr);
    Child<QRadioButton>(w, linear ? QStringLiteral("optITL(0)") : QStringLiteral("optITL(1)"))
        ->setChecked(true);
    Child<QPushButton>(w, QStringLiteral("comClose"))->click();
    QApplication::processEvents();
  }
  const std::string& Status() { return state.analysisCase().CaseStatus; }

  QTemporaryDir root;
  ScriptedDialogService dialogs;
  // Declared after the dialog service it refers to, so it is destroyed before that service.
  ScopedDialogService installed{dialogs};
  ProgramState state;
  std::unique_ptr<frmMain> window;
};

// Digit k of the status belongs to step k, so "10000" means step 1 alone is done. The mark of step
// 2 is hidden but already carries its text, which is why text and visibility are checked
// separately.
TEST_F(MainWindowStepsTest, EquivalentLinearFirstAccept) {
  AcceptControl(false);
  EXPECT_EQ(Status(), "10000");
  EXPECT_TRUE(Mark(1)->isVisible());
  EXPECT_FALSE(Mark(2)->isVisible());
  EXPECT_EQ(Mark(2)->text(), QStringLiteral("設定済"));
  EXPECT_TRUE(Button("comMATERIAL")->isEnabled());
  EXPECT_EQ(window->OpenWindow(AppWindow::Control), nullptr);  // closed on accept
  EXPECT_TRUE(dialogs.messages().empty());
}

// One accept sets two digits here, since a linear analysis has no material step to fill in: step 2
// counts as done, its button is disabled and step 3 opens. The iteration count becomes 0.
TEST_F(MainWindowStepsTest, LinearMarksStepTwoAndOpensStepThree) {
  AcceptControl(true);
  EXPECT_EQ(Status(), "11000");
  EXPECT_EQ(Mark(2)->text(), QStringLiteral("線　形"));
  EXPECT_TRUE(Mark(2)->isVisible());
  EXPECT_FALSE(Button("comMATERIAL")->isEnabled());
  EXPECT_TRUE(Button("comLAYER")->isEnabled());
  EXPECT_EQ(state.analysisCase().control.ITER0, 0);
}

// Going back must undo what the linear choice did: the second digit falls from 1 to 0, the label
// text returns to its usual wording, the material button opens again and ITER0 goes from 0 to 20.
TEST_F(MainWindowStepsTest, LinearToEquivalentLinearClearsStepTwo) {
  AcceptControl(true);
  AcceptControl(false);
  EXPECT_EQ(Status(), "10000");
  EXPECT_EQ(Mark(2)->text(), QStringLiteral("設定済"));
  EXPECT_FALSE(Mark(2)->isVisible());
  EXPECT_FALSE(Mark(6)->isVisible());
  EXPECT_FALSE(Button("comSend")->isEnabled());
  EXPECT_TRUE(Button("comMATERIAL")->isEnabled());
  EXPECT_EQ(state.analysisCase().control.ITER0, 20);
}

// The linear accept gives "11000" and the direct call for step 3 makes it "11100", the state in
// which the earthquake window is opened. Accepting the wave then sets the fourth digit.
TEST_F(MainWindowStepsTest, SampleWaveAcceptedAsStepFour) {
  AcceptControl(true);
  window->MarkStepDone(3);  // the layers are the soil editors' step
  Button("comEARTHQUAKE")->click();
  QWidget* w = window->OpenWindow(AppWindow::Earthquake);
  ASSERT_NE(w, nullptr);
  Child<QPushButton>(w, QStringLiteral("comSampl"))->click();
  Child<QPushButton>(w, QStringLiteral("comClose"))->click();
  QApplication::processEvents();
  EXPECT_TRUE(dialogs.messages().empty());
  EXPECT_EQ(Status(), "11110");
  EXPECT_TRUE(Mark(4)->isVisible());
  for (const char* on : {"comFsave", "comAMPRESP", "comSPECOUT", "comTIMERESP"}) {
    EXPECT_TRUE(Button(on)->isEnabled()) << on;
  }
  EXPECT_EQ(state.analysisCase().motion.LDTTL, "ELCenNS.acc");

  Button("comAMPRESP")->click();
  QWidget* amp = window->OpenWindow(AppWindow::AmpResp);
  ASSERT_NE(amp, nullptr);
  // With 0 pairs there is no layer left to choose, so the window accepts at once, and step 5 still
  // counts as done.
  TypeInto(Child<QLineEdit>(amp, QStringLiteral("txtNAMP")), QStringLiteral("0"));
  Child<QPushButton>(amp, QStringLiteral("comClose"))->click();
  EXPECT_EQ(Status(), "11111");
  EXPECT_TRUE(Mark(5)->isVisible());

  // The case saved afterwards holds what was entered.
  const QString path = root.filePath(QStringLiteral("case1.dat"));
  // Both answers are queued before the click that uses them: first the file name, then the reply
  // to the overwrite question.
  dialogs.QueueSaveFile(path);
  dialogs.QueueMessage(MessageReply::Yes);  // an existing file may be overwritten
  Button("comFsave")->click();
  // Reading into a fresh case shows that the values came from the file and not from the state
  // still in memory.
  auto saved = std::make_unique<AnalysisCase>();
  CaseFileError error;
  ASSERT_TRUE(ReadCaseFile(path.toStdString(), *saved, error));
  // 4096 is the first power of two that holds the 2688 values of the sample wave; 2048 would be
  // too small.
  EXPECT_EQ(saved->motion.NACC, 2688);
  EXPECT_EQ(saved->motion.NT1, 4096);
  EXPECT_EQ(saved->motion.FORMT, "(8F10.2)");
  EXPECT_EQ(saved->motion.LDTTL, "ELCenNS.acc");
  EXPECT_FLOAT_EQ(saved->motion.EQMULT, 0.01f);
  EXPECT_EQ(saved->control.ITER0, 0);
  EXPECT_EQ(saved->transferRequests.TransferFileCount, 0);
  EXPECT_EQ(saved->CaseStatus, "11111");
}

}  // namespace
}  // namespace grova
