// SCRATCH (audit): real solver run, report pictures. Removed after the audit.
#include <gtest/gtest.h>

#include <QDir>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <filesystem>

#include "app/ProgramState.h"
#include "platform/ScriptedDialogService.h"
#include "report/frmAllPrint.h"
#include "run/RunAnalysis.h"
#include "tests/run/PosixProcess.h"
#include "tests/run/SampleCase.h"
#include "tests/run/TestFolders.h"

namespace grova {
namespace {
namespace fs = std::filesystem;
// Runs the real solver on the sample case, then saves the report window page by page and prints it
// to a PDF. RunAnalysis fills the results and display settings that the report window reads, so
// the overrides from the environment come after the run and before the window is built. QuietUi
// drops the messages and step windows of the run.
struct QuietUi : RunUi {
  void ShowMessage(const std::string&) override {}
  void OpenStepWindow(StepWindow) override {}
  void RunStarted() override {}
  void RunEnded(bool) override {}
};

TEST(Scratch, RealRunPictures) {
  const QString out = QString::fromUtf8(qgetenv("GROVA_REPORT_PICTURES"));
  // Without a target folder the test is skipped before anything is copied or run.
  if (out.isEmpty()) GTEST_SKIP();
  QDir().mkpath(out);
  testing::TempFolder cases, temp;
  // The record goes into the case folder before the run that uses that folder.
  fs::copy_file(std::string(GROVA_SOURCE_DIR) + "/data/ELCenNS.acc", cases.path() + "ELCenNS.acc");
  auto kase = testing::SampleRunCase(cases.path());
  CasePaths paths{cases.path(), "sample"};
  RunEnvironment env{std::string(GROVA_PROGRAM_DIR) + "/", temp.path()};
  testing::PosixProcess process;
  QuietUi ui;
  ProgramState state;
  RunOutcome outcome = RunAnalysis(*kase, paths, env, process, ui, state.results, state.display);
  ASSERT_EQ(outcome.status, RunStatus::Succeeded) << outcome.message;
  // An unset or non-numeric variable gives 0.
  const float axis = qEnvironmentVariableIntValue("AXIS");
  state.display.depthScale.DepthAxisLengthMm = axis;
  state.display.depthView.LayerCurveStyle = qEnvironmentVariableIntValue("STEPS");
  state.paths.CaseFolder = cases.path();
  ScriptedDialogService dialogs;
  ScopedDialogService installed{dialogs};
  frmAllPrint w(state);
  w.setAttribute(Qt::WA_DeleteOnClose, false);
  w.show();
  // The count is included, so a ReportSheetCount of 3 gives screen-1 to screen-4.
  for (int p = 0; p <= w.ReportSheetCount(); ++p) {
    ASSERT_TRUE(w.grab().save(out + QStringLiteral("/screen-%1.png").arg(p + 1)));
    w.findChild<QPushButton*>(QStringLiteral("comNext"))->click();
  }
  dialogs.QueuePrint(true, [out](QPrinter& printer) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(out + QStringLiteral("/report.pdf"));
  });
  w.findChild<QPushButton*>(QStringLiteral("comPrintOut"))->click();
  // Printing must not have raised a message.
  EXPECT_TRUE(dialogs.messages().empty());
}
}  // namespace
}  // namespace grova
