// The whole program offscreen, through its real windows with the dialogs answered from a
// script: the sample case (sample materials, sample profile, control data, the sample wave),
// saved, run with the real solver from the program folder, the report opened, paged through and
// printed to a PDF; then the result files and the PDF are checked.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include "app/ProgramState.h"
#include "app/RunWiring.h"
#include "app/frmMain.h"
#include "platform/ProgramFolder.h"
#include "platform/ScriptedDialogService.h"
#include "report/frmAllPrint.h"
#include "tests/plot/PdfInfo.h"

namespace grova {
namespace {

class EndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(root.isValid());
    ASSERT_TRUE(QFile::exists(QStringLiteral(GROVA_PROGRAM_DIR "/GROVA-L.exe")));
    OverrideProgramFolderForTesting(QStringLiteral(GROVA_PROGRAM_DIR));
    caseDir = root.filePath(QStringLiteral("cases"));
    ASSERT_TRUE(QDir().mkpath(caseDir));
    window = std::make_unique<frmMain>(state);
    ConnectRun(*window);
    window->show();
    QApplication::processEvents();
  }
  void TearDown() override {
    window.reset();
    OverrideProgramFolderForTesting(QString());
  }
  template <class T = QPushButton>
  T* Child(QWidget* parent, const char* name) {
    auto* w = parent->findChild<T*>(QString::fromUtf8(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  QWidget* Open(const char* button, AppWindow kind) {
    Child(window.get(), button)->click();
    QApplication::processEvents();
    QWidget* w = window->OpenWindow(kind);
    EXPECT_NE(w, nullptr) << button;
    return w;
  }

  QTemporaryDir root;
  QString caseDir;
  ScriptedDialogService dialogs;
  ScopedDialogService installed{dialogs};
  ProgramState state;
  std::unique_ptr<frmMain> window;
};

TEST_F(EndToEnd, SampleCaseRunsAndPrintsItsReport) {
  const QString casePath = caseDir + QStringLiteral("/sample");
  dialogs.QueueSaveFile(casePath);
  Child(window.get(), "comNew")->click();

  QWidget* control = Open("comCONTROL", AppWindow::Control);
  ASSERT_NE(control, nullptr);
  Child<QRadioButton>(control, "optITL(1)")->click();  // equivalent-linear
  Child(control, "comClose")->click();

  QWidget* material = Open("comMATERIAL", AppWindow::Material);
  ASSERT_NE(material, nullptr);
  Child(material, "comMSample")->click();
  Child(material, "comClose")->click();

  QWidget* layer = Open("comLAYER", AppWindow::Layer);
  ASSERT_NE(layer, nullptr);
  Child(layer, "comSample")->click();
  Child(layer, "comClose")->click();

  QWidget* wave = Open("comEARTHQUAKE", AppWindow::Earthquake);
  ASSERT_NE(wave, nullptr);
  Child(wave, "comSampl")->click();
  Child(wave, "comClose")->click();
  ASSERT_EQ(state.analysisCase().CaseStatus.substr(0, 4), "1111");

  dialogs.QueueSaveFile(casePath);
  Child(window.get(), "comFsave")->click();
  ASSERT_TRUE(Child(window.get(), "comSend")->isEnabled());

  Child(window.get(), "comSend")->click();
  ASSERT_NE(state.results, nullptr) << "the run did not succeed";
  bool finished = false;
  for (const auto& m : dialogs.messages()) {
    finished = finished || m.text == QString::fromUtf8("解析終了しました");
  }
  EXPECT_TRUE(finished);
  EXPECT_TRUE(QFile::exists(caseDir + QStringLiteral("/sample/ResultMx.csv")));
  // The sample profile's 18 layers, with a surface acceleration from the solver.
  EXPECT_EQ(state.results->NLAY, 18);
  EXPECT_GT(state.results->max.MaxResponseTable[MaxAcc][1], 0);
  EXPECT_GT(state.results->waves.StepCount(EFA, 1), 0);

  auto* report = qobject_cast<frmAllPrint*>(Open("comAllPrint", AppWindow::AllPrint));
  ASSERT_NE(report, nullptr);
  const int pages = report->ReportSheetCount() + 1;
  EXPECT_EQ(pages, 4);  // the depth page and three sheets of six layers
  EXPECT_EQ(report->PageLabelText(), QStringLiteral("Page 1/%1").arg(pages));
  for (int k = 1; k < pages; ++k) Child(report, "comNext")->click();
  EXPECT_EQ(report->PageLabelText(), QStringLiteral("Page %1/%1").arg(pages));

  const QString pdf = root.filePath(QStringLiteral("report.pdf"));
  dialogs.QueuePrint(true, [pdf](QPrinter& printer) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
  });
  Child(report, "comPrintOut")->click();
  const auto read = testing::ReadPdfPages(pdf);
  ASSERT_TRUE(read.ok);
  EXPECT_EQ(read.count, pages);
  EXPECT_TRUE(testing::IsSize(read.sizes[0], 297, 210));
  for (int k = 1; k < read.count; ++k) {
    EXPECT_TRUE(testing::IsSize(read.sizes[static_cast<std::size_t>(k)], 210, 297));
  }
  // For a person to look at: GROVA_REPORT_PICTURES names a folder that gets the PDF.
  const QByteArray pictures = qgetenv("GROVA_REPORT_PICTURES");
  if (!pictures.isEmpty()) {
    QFile::remove(QString::fromUtf8(pictures) + QStringLiteral("/e2e-report.pdf"));
    QFile::copy(pdf, QString::fromUtf8(pictures) + QStringLiteral("/e2e-report.pdf"));
  }
}

}  // namespace
}  // namespace grova
