// The report window offscreen: paging, the one print job through the (scripted) print dialog
// to a PDF read back with pdfinfo, a failed or cancelled print, new results while the report
// is open, and the same-time profile behind its hidden button.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <memory>

#include "platform/ScriptedDialogService.h"
#include "report/frmAllPrint.h"
#include "state/ProgramState.h"
#include "tests/plot/PdfInfo.h"
#include "tests/plot/ReportTestData.h"

namespace grova {
namespace {

// Prepares a state with a finished run, a folder of its own and scripted dialogs, so a print or a
// message never waits for a user. A test queues its print answer first and then clicks.
class ReportWindow : public ::testing::Test {
 protected:
  void Open(int NLAY, float axisLengthMm = 0) {
    state_.results = testing::MakeResults(NLAY);
    ApplyRunToDisplaySettings(state_.display, state_.results->max);
    // Set after the run's settings and before the window is built, so the report starts with the
    // length the test asks for.
    state_.display.depthScale.DepthAxisLengthMm = axisLengthMm;
    state_.paths.CaseFolder = dir_.path().toStdString() + "/";
    window_ = std::make_unique<frmAllPrint>(state_);
    // The unique_ptr owns the window; if Qt also deleted it on closing, it would be freed twice.
    window_->setAttribute(Qt::WA_DeleteOnClose, false);
    window_->show();
  }
  void Click(const char* name) {
    auto* button = window_->findChild<QPushButton*>(QString::fromUtf8(name));
    // A failed ASSERT leaves only this helper; the test that called it goes on.
    ASSERT_NE(button, nullptr) << name;
    button->click();
  }
  QString Label() const { return window_->PageLabelText(); }
  QString PdfPath() const { return dir_.filePath(QStringLiteral("report.pdf")); }
  void QueuePdf(const QString& path) { testing::QueuePdfPrint(dialogs_, path); }

  QTemporaryDir dir_;
  ScriptedDialogService dialogs_;
  ScopedDialogService installed_{dialogs_};
  ProgramState state_;
  // Declared last and so destroyed first, while the state and the dialogs it uses still exist.
  std::unique_ptr<frmAllPrint> window_;
};

TEST_F(ReportWindow, HundredLayersPageFromOneToEighteen) {
  Open(100);
  // 17 sheets and the depth page make 18 pages. The counts in these tests fit six layers to a
  // sheet: 100 / 6 rounds up to 17, 7 / 6 to 2.
  EXPECT_EQ(window_->ReportSheetCount(), 17);
  EXPECT_EQ(Label(), QStringLiteral("Page 1/18"));
  Click("comBefore");  // nothing before the depth page
  EXPECT_EQ(Label(), QStringLiteral("Page 1/18"));
  // Seventeen clicks reach the last page; the other three must leave it there.
  for (int i = 0; i < 20; ++i) Click("comNext");
  EXPECT_EQ(Label(), QStringLiteral("Page 18/18"));
  // Page() counts from 0, the depth page, so the label's page 18 is index 17.
  EXPECT_TRUE(window_->Page(17)->isVisible());
  EXPECT_FALSE(window_->Page(0)->isVisible());
  Click("comDep");
  EXPECT_EQ(Label(), QStringLiteral("Page 1/18"));
  Click("comWave");
  EXPECT_EQ(Label(), QStringLiteral("Page 2/18"));
  EXPECT_TRUE(window_->Page(1)->isVisible());
}

TEST_F(ReportWindow, EveryPageFitsInsideTheWindow) {
  // The pages start below the buttons, so their lower edge (with the sheets' titles) must still
  // lie inside the window after a resize.
  Open(7);
  window_->resize(900, 700);
  // Runs up to and including the sheet count, because index 0 is the depth page.
  for (int k = 0; k <= window_->ReportSheetCount(); ++k) {
    auto* page = window_->findChild<QWidget*>(QStringLiteral("PicResult%1").arg(k));
    ASSERT_NE(page, nullptr) << k;
    EXPECT_LE(page->geometry().bottom(), window_->height()) << k;
    EXPECT_LE(page->geometry().right(), window_->width()) << k;
  }
}

TEST_F(ReportWindow, ASmallerWindowKeepsItsButtonsWhole) {
  // However small the user drags the window, its buttons and the page label stay inside it,
  // with some page left under them.
  Open(7);
  // Far smaller than the row of buttons needs, so the window has to hold to a minimum size or
  // rearrange them.
  window_->resize(120, 90);
  QApplication::processEvents();
  for (const char* name :
       {"comBefore", "comNext", "comDep", "comWave", "comPrintOut", "comClose", "lblPage"}) {
    auto* control = window_->findChild<QWidget*>(QString::fromUtf8(name));
    ASSERT_NE(control, nullptr) << name;
    EXPECT_TRUE(window_->rect().contains(control->geometry())) << name;
  }
  auto* page = window_->findChild<QWidget*>(QStringLiteral("PicResult0"));
  ASSERT_NE(page, nullptr);
  EXPECT_GT(page->height(), 50);
  EXPECT_LE(page->geometry().bottom(), window_->height());
}

TEST_F(ReportWindow, TwoLayersGiveTwoPages) {
  Open(2);
  EXPECT_EQ(Label(), QStringLiteral("Page 1/2"));
  // Ten times the layer plus the wave kind: layers 1 and 2 with kind 1. The third slot stays 0,
  // which is an empty panel.
  EXPECT_EQ(state_.display.waveSheets.WaveCode[1][1], 11);
  EXPECT_EQ(state_.display.waveSheets.WaveCode[1][2], 21);
  EXPECT_EQ(state_.display.waveSheets.WaveCode[1][3], 0);
}

// One paper choice: the layers and axis length that lead to it, and the page sizes expected in the
// PDF.
struct PrintCase {
  const char* what;
  int NLAY;
  float axisLengthMm;
  double depthWidthMm, depthHeightMm;  // page 1
  double sheetWidthMm, sheetHeightMm;  // the sheets
};

class ReportPrint : public ReportWindow, public ::testing::WithParamInterface<PrintCase> {};

TEST_P(ReportPrint, OneJobWithTheDepthPageAndEverySheet) {
  const PrintCase& c = GetParam();
  Open(c.NLAY, c.axisLengthMm);
  // Leaves the depth page first, so the last check can tell that printing kept the page shown and
  // did not go back to page 1.
  Click("comNext");
  QueuePdf(PdfPath());
  Click("comPrintOut");
  // A single dialog covers the whole report, even when the depth page and the sheets differ in
  // orientation.
  EXPECT_EQ(dialogs_.printDialogs(), 1);
  EXPECT_TRUE(dialogs_.messages().empty());
  const auto pages = testing::ReadPdfPages(PdfPath());
  ASSERT_TRUE(pages.ok) << c.what;
  ASSERT_EQ(pages.count, 1 + window_->ReportSheetCount()) << c.what;
  EXPECT_TRUE(testing::IsSize(pages.sizes[0], c.depthWidthMm, c.depthHeightMm)) << c.what;
  for (int k = 1; k < pages.count; ++k) {
    EXPECT_TRUE(
        testing::IsSize(pages.sizes[static_cast<std::size_t>(k)], c.sheetWidthMm, c.sheetHeightMm))
        << c.what << " page " << k + 1;
  }
  // No partly written file may remain beside the finished one.
  EXPECT_FALSE(QFile::exists(PdfPath() + QStringLiteral(".part")));
  EXPECT_EQ(Label(), QStringLiteral("Page 2/") + QString::number(pages.count));  // kept
}

// An axis of 151 mm lies just above the limit of 150 and moves the depth page and the sheets to
// A3.
INSTANTIATE_TEST_SUITE_P(
    Papers,
    ReportPrint,
    ::testing::Values(
        PrintCase{"A4: depth page landscape, sheets portrait", 7, 0, 297, 210, 210, 297},
        PrintCase{"A3 for a depth axis above 150 mm, all portrait", 13, 151, 297, 420, 297, 420}));

TEST_F(ReportWindow, CancelledPrintChangesNothing) {
  Open(7);
  dialogs_.QueuePrint(false);
  Click("comPrintOut");
  EXPECT_EQ(dialogs_.printDialogs(), 1);
  // Cancelling is the user's choice and not a failure, so no message follows.
  EXPECT_TRUE(dialogs_.messages().empty());
  // Lists the whole folder, so a partly written file under another name would be found too.
  EXPECT_TRUE(QDir(dir_.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(ReportWindow, FailedPrintIsReportedAndLeavesNoFile) {
  Open(7);
  // QImage copies on write, so this keeps the old pixels even if the page is painted again.
  const QImage before = window_->Page(0)->backend().image();
  // The folder "missing" does not exist, so the output file cannot be opened.
  const QString path = dir_.filePath(QStringLiteral("missing/report.pdf"));
  QueuePdf(path);
  Click("comPrintOut");
  ASSERT_EQ(dialogs_.messages().size(), 1u);
  EXPECT_EQ(dialogs_.messages()[0].text, PrintFailedMessage());
  EXPECT_FALSE(QFile::exists(path));
  EXPECT_FALSE(QFile::exists(path + QStringLiteral(".part")));
  // The screen pages are as they were, and a second print still works.
  EXPECT_EQ(window_->Page(0)->backend().image(), before);
  QueuePdf(PdfPath());
  Click("comPrintOut");
  // The depth page and the two sheets of seven layers.
  EXPECT_EQ(testing::ReadPdfPages(PdfPath()).count, 3);
}

TEST_F(ReportWindow, NewResultsWhileOpenRebuildAndKeepThePageInRange) {
  Open(100);
  for (int i = 0; i < 17; ++i) Click("comNext");
  ASSERT_EQ(Label(), QStringLiteral("Page 18/18"));
  state_.results = testing::MakeResults(7);
  ApplyRunToDisplaySettings(state_.display, state_.results->max);
  window_->RefreshIfResultsChanged();
  EXPECT_EQ(window_->ReportSheetCount(), 2);
  // Page 18 no longer exists with two sheets, so the window falls back to the last page there is.
  EXPECT_EQ(Label(), QStringLiteral("Page 3/3"));
  EXPECT_TRUE(window_->Page(2)->isVisible());
  // Index 17 can still be asked for after the report has shrunk; the page is hidden.
  EXPECT_FALSE(window_->Page(17)->isVisible());
  EXPECT_FLOAT_EQ(state_.display.depthScale.DepthMax, 12);  // six layers of 2 m
}

// A report left open while a new run raises every maximum fourfold draws the new results as a
// report opened on them does: the axes and their steps are chosen from the new maxima.
TEST_F(ReportWindow, NewRunWithLargerMaximaDrawsAsAFreshReport) {
  Open(7);
  // Kept as a value, because the new run changes the settings in this same state.
  const float firstAccStep = state_.display.depthView.TickStep[4];
  ASSERT_GT(firstAccStep, 0);

  auto larger = testing::MakeResults(7);
  for (auto& row : larger->max.MaxResponseTable) {
    for (float& v : row) v *= 4;
  }
  state_.results = larger;
  ApplyRunToDisplaySettings(state_.display, state_.results->max);
  window_->RefreshIfResultsChanged();
  const QImage redrawn = window_->Page(0)->backend().image();
  // A copy, since the second window below works on the same display settings and may change them.
  const DepthViewSettings redrawnView = state_.display.depthView;
  // Shows that the refresh really chose new steps; otherwise the comparison below could pass with
  // both reports on the old axes.
  EXPECT_NE(redrawnView.TickStep[4], firstAccStep);

  // Without the reset, make_unique would build the new window before the assignment destroyed the
  // old one, and both would share the state for a moment.
  window_.reset();
  window_ = std::make_unique<frmAllPrint>(state_);
  window_->setAttribute(Qt::WA_DeleteOnClose, false);
  window_->show();
  EXPECT_EQ(window_->Page(0)->backend().image(), redrawn);
  for (int item = 4; item <= kDepthItemCount; ++item) {
    EXPECT_EQ(state_.display.depthView.TickStep[item], redrawnView.TickStep[item]) << item;
  }
}

TEST_F(ReportWindow, SameTimeProfileIsWrittenIntoTheCaseFolder) {
  Open(2);
  window_->WriteSameTimeProfile();
  ASSERT_EQ(dialogs_.messages().size(), 1u);
  EXPECT_EQ(dialogs_.messages()[0].text,
            dir_.path() + QString::fromUtf8("/RDisp.out に相対変位値・他（同時刻）を保存します．"));
  QFile file(dir_.filePath(QStringLiteral("RDisp.out")));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // Title, column headings and two layers, each line ended by a line feed.
  EXPECT_EQ(file.readAll().count('\n'), 4);

  state_.paths.CaseFolder = dir_.path().toStdString() + "/gone/";
  window_->WriteSameTimeProfile();
  // The first call left one message; the second adds two, the announcement and then the failure,
  // because the folder "gone" does not exist.
  ASSERT_EQ(dialogs_.messages().size(), 3u);
  EXPECT_TRUE(dialogs_.messages()[2].text.contains(QString::fromUtf8("を保存できませんでした")));
}

}  // namespace
}  // namespace grova
