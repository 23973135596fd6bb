// The waveform viewer and its layout dialog offscreen: the first activation's hand-over to the
// dialog, paging, "wave.csv" byte for byte, one print job per sheet, long records, codes
// beyond the layers, and the dialog's refusals.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "platform/ScriptedDialogService.h"
#include "plot/PrintJob.h"
#include "state/ProgramState.h"
#include "tests/plot/PdfInfo.h"
#include "tests/plot/ReportTestData.h"
#include "viewers/WaveCsv.h"
#include "viewers/frmResWav.h"
#include "viewers/frmWFormat.h"

namespace grova {
namespace {

using Kind = RecordingBackend::Kind;

// QLineEdit reports a finished edit only when the user presses Enter or leaves the box, so setText
// alone would not commit the text. The made-up FocusOut stands for leaving it, and sendEvent
// handles it before returning, so callers can check the layout or a message on the very next line.
void Type(QLineEdit* box, const QString& text) {
  box->setText(text);
  QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(box, &out);
}

// Fixture for viewer and dialog, both working on the one state_. Member order matters because
// destruction runs in reverse: window_ goes first, while the state it refers to still exists, and
// installed_ goes before the dialogs_ it was given. Tests put their results and sheets into state_
// first and then call Open.
class WaveViewer : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder has to end in a slash, since "wave.csv" is joined straight onto it.
    state_.paths.CaseFolder = dir_.path().toStdString() + "/";
    // Eight layers by default. A test that needs others replaces the results before it calls Open.
    state_.results = testing::MakeResults(8);
  }
  // A reference into the live state: what the dialog edits shows up here at once. Copy the result
  // where a snapshot is needed.
  WaveSheetLayout& Layout() { return state_.display.waveSheets; }
  // The viewer shown and its layout dialog closed by "作図" (the first activation's hand-over).
  void Open() {
    // A fresh window for each call, because the hand-over to the dialog happens only on a window's
    // first activation. The ASSERT below, like those in Click and Trigger, leaves only the helper,
    // and the calling test runs on.
    window_ = std::make_unique<frmResWav>(state_);
    window_->show();
    ASSERT_NE(window_->LayoutDialog(), nullptr);
    // Only tests that called LayOut get past the dialog here. For the others it stays open and the
    // viewer stays disabled.
    if (laidOut_) Click(window_->LayoutDialog(), "comDraw");
  }
  // Sheets laid out beforehand: codes per sheet and orientations.
  void LayOut(std::vector<std::vector<std::int16_t>> sheets,
              std::vector<std::int16_t> orient = {}) {
    // The layout counts sheets and slots from 1, the vectors from 0: sheets[0][0] lands in
    // WaveCode[1][1]. Set SheetWaveCount along with the codes, as it says how many slots of the
    // sheet are in use.
    Layout().SheetCount = static_cast<std::int16_t>(sheets.size());
    for (std::size_t s = 0; s < sheets.size(); ++s) {
      Layout().SheetWaveCount[s + 1] = static_cast<std::int16_t>(sheets[s].size());
      for (std::size_t k = 0; k < sheets[s].size(); ++k)
        Layout().WaveCode[s + 1][k + 1] = sheets[s][k];
      // Orientation 1 is portrait and 2 landscape; sheets without an entry in orient become
      // portrait.
      Layout().SheetOrientation[s + 1] = s < orient.size() ? orient[s] : 1;
      Layout().SheetTitle[s + 1] = "sheet " + std::to_string(s + 1);
    }
    // Makes Open press the draw button. Tests that want prepared sheets and the dialog still open
    // set this back to false before Open.
    laidOut_ = true;
  }
  // Finds the button by object name below any window, so it serves the dialog as well as the
  // viewer. Renaming a widget breaks these lookups at run time, not at compile time.
  static void Click(QWidget* window, const char* name) {
    auto* button = window->findChild<QPushButton*>(QString::fromUtf8(name));
    ASSERT_NE(button, nullptr) << name;
    button->click();
  }
  // Fires the menu action directly, so no menu has to pop up on the offscreen platform.
  void Trigger(const char* name) {
    auto* action = window_->findChild<QAction*>(QString::fromUtf8(name));
    ASSERT_NE(action, nullptr) << name;
    action->trigger();
  }
  // A file that is missing or cannot be opened gives an empty array, which then fails the caller's
  // comparison.
  QByteArray CsvBytes() const {
    QFile file(dir_.filePath(QStringLiteral("wave.csv")));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  QTemporaryDir dir_;
  ScriptedDialogService dialogs_;
  // Routes the message and print dialogs to dialogs_ while the fixture lives, so no modal box can
  // block a test and the messages can be counted.
  ScopedDialogService installed_{dialogs_};
  ProgramState state_;
  std::unique_ptr<frmResWav> window_;
  bool laidOut_ = false;
};

TEST_F(WaveViewer, FirstActivationHandsOverToTheLayoutDialog) {
  auto results = testing::MakeResults(8);
  results->waves.WaveTitleLine = "EL CENTRO NS";
  state_.results = results;
  Open();
  frmWFormat* dialog = window_->LayoutDialog();
  EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8("どれをどのくらい表示するのかを決める"));
  // While the dialog is up the viewer takes no input; drawing enables it again further down.
  EXPECT_FALSE(window_->isEnabled());
  EXPECT_EQ(window_->windowTitle(), QString::fromUtf8("波形の表示"));
  EXPECT_EQ(dialog->findChild<QLineEdit*>(QStringLiteral("txtNP"))->text(), QStringLiteral("1"));
  EXPECT_EQ(dialog->RowText(1), QStringLiteral("----empty----"));
  EXPECT_EQ(dialog->findChild<QGroupBox*>(QStringLiteral("fraFormat"))->title(),
            QString::fromUtf8("1枚目の波形情報"));
  // With a single sheet there is nowhere to page. isVisibleTo asks whether the button itself is
  // hidden, whatever the state of the window around it.
  EXPECT_FALSE(dialog->findChild<QPushButton*>(QStringLiteral("comBefore"))->isVisibleTo(dialog));
  EXPECT_FALSE(dialog->findChild<QPushButton*>(QStringLiteral("comNext"))->isVisibleTo(dialog));
  EXPECT_EQ(dialog->findChild<QLineEdit*>(QStringLiteral("txtPTitl"))->text(),
            QStringLiteral("EL CENTRO NS"));
  // Two panels: the E+F acceleration of layer 3 from the grid's third row, then layer 5's.
  Type(dialog->findChild<QLineEdit*>(QStringLiteral("txtNWP")), QStringLiteral("2"));
  EXPECT_EQ(dialog->RowText(2), QStringLiteral("----empty----"));
  dialog->findChild<QPushButton*>(QStringLiteral("comEFA2"))->click();
  // A wave code is layer * 10 + kind. Button index 2 is the third row, so layer 3, and with kind 1
  // this gives 31; below, index 4 and kind 7 give 57.
  EXPECT_EQ(Layout().WaveCode[1][1], 31);
  // Filling a slot moves the selection on to the next one, so a user can press one wave after
  // another.
  EXPECT_EQ(dialog->SelectedSlot(), 2);
  EXPECT_EQ(dialog->RowText(1), QString::fromUtf8("Layer No.3  ACC.(EF)"));
  dialog->findChild<QPushButton*>(QStringLiteral("comSTN4"))->click();
  EXPECT_EQ(Layout().WaveCode[1][2], 57);
  EXPECT_EQ(dialog->SelectedSlot(), 2);  // the last row keeps the selection
  EXPECT_FALSE(dialog->findChild<QPushButton*>(QStringLiteral("comEV0"))->isVisibleTo(dialog));
  Click(dialog, "comDraw");
  EXPECT_EQ(window_->LayoutDialog(), nullptr);
  EXPECT_TRUE(window_->isEnabled());
  EXPECT_EQ(window_->windowTitle(), QString::fromUtf8("時刻歴波形  1/1"));
  EXPECT_EQ(window_->State(), frmResWav::ViewerState::Drawn);
}

TEST_F(WaveViewer, LayoutDialogShowsItsControlsWholeAndTheNotesLeader) {
  Open();
  frmWFormat* dialog = window_->LayoutDialog();
  // Lets pending show and layout events run, so that the rectangles below are the final ones.
  QApplication::processEvents();
  // Every rectangle in the dialog's own pixels.
  const auto rectOf = [dialog](const QWidget* w) {
    // The controls may have different parents; mapTo brings their corners into one coordinate
    // system, without which contains and intersects would mean nothing.
    return QRect(w->mapTo(dialog, QPoint(0, 0)), w->size());
  };
  const auto labelWith = [dialog](const char* text) -> QLabel* {
    for (QLabel* label : dialog->findChildren<QLabel*>()) {
      if (label->text() == QString::fromUtf8(text)) return label;
    }
    return nullptr;
  };
  const QRect frame = rectOf(dialog->findChild<QGroupBox*>(QStringLiteral("fraFormat")));
  const QRect title = rectOf(dialog->findChild<QLineEdit*>(QStringLiteral("txtPTitl")));
  const QRect clear = rectOf(dialog->findChild<QPushButton*>(QStringLiteral("comDEL")));
  QLabel* listCaption = labelWith("出力波形リスト");
  ASSERT_NE(listCaption, nullptr);
  // The title box stands whole inside the frame; the list's button and caption below it.
  EXPECT_TRUE(frame.contains(title)) << "title box outside the frame";
  EXPECT_FALSE(clear.intersects(title)) << "選択の取り消し covers the title box";
  EXPECT_FALSE(clear.intersects(frame)) << "選択の取り消し on the frame";
  EXPECT_FALSE(rectOf(listCaption).intersects(frame)) << "出力波形リスト on the frame";
  const QRect list = rectOf(dialog->findChild<QWidget*>(QStringLiteral("picNumber1")));
  // QRect::bottom() is the last row inside the rectangle: a caption at y = 100 with height 20 ends
  // at 119, so the list may start at 119 or lower.
  EXPECT_LE(rectOf(listCaption).bottom(), list.top());
  EXPECT_LE(clear.bottom(), list.top());

  // A red line runs between the note and the length box above it.
  QLabel* note = labelWith("※0は全時間を表示");
  ASSERT_NE(note, nullptr);
  const QRect noteRect = rectOf(note);
  const QRect box = rectOf(dialog->findChild<QLineEdit*>(QStringLiteral("txtXscl")));
  // The scan below covers only the rows strictly between box and note, so the note has to lie
  // beneath the box.
  ASSERT_LT(box.bottom(), noteRect.top());
  const QImage picture = dialog->grab().toImage();
  // grab() delivers device pixels while the rectangles are in logical ones. At a ratio of 2, the
  // point x = 50 is read from pixel 100.
  const double ratio = picture.width() / static_cast<double>(dialog->width());
  int red = 0;
  for (int y = box.bottom() + 1; y < noteRect.top(); ++y) {
    for (int x = noteRect.left(); x <= box.right(); ++x) {
      const QColor c = picture.pixelColor(static_cast<int>(x * ratio), static_cast<int>(y * ratio));
      // Loose limits instead of pure red, so that a smoothed line still counts.
      if (c.red() > 200 && c.green() < 100 && c.blue() < 100) ++red;
    }
  }
  EXPECT_GT(red, 0) << "no leader from the note to its box";
}

TEST_F(WaveViewer, PagesBetweenItsSheetsAndDoubleClickStartsAgainAtTheFirst) {
  LayOut({{11}, {21, 31}, {41}}, {1, 2, 1});
  Open();
  EXPECT_EQ(window_->windowTitle(), QString::fromUtf8("時刻歴波形  1/3"));
  // At the first sheet "previous" stays put and does not wrap round to sheet 3.
  Trigger("menPre");
  EXPECT_EQ(window_->ShownSheet(), 1);
  Trigger("menNext");
  EXPECT_EQ(window_->windowTitle(), QString::fromUtf8("時刻歴波形  2/3"));
  EXPECT_GT(window_->width(), window_->height());  // the landscape sheet
  Trigger("menNext");
  // Already at sheet 3 of 3, so this second step changes nothing.
  Trigger("menNext");
  EXPECT_EQ(window_->windowTitle(), QString::fromUtf8("時刻歴波形  3/3"));
  EXPECT_LT(window_->width(), window_->height());
  // Asked for from sheet 3, so that the return to sheet 1 after drawing is a real change.
  QTest::mouseDClick(window_->SheetPicture(), Qt::LeftButton);
  ASSERT_NE(window_->LayoutDialog(), nullptr);
  EXPECT_FALSE(window_->isEnabled());
  Click(window_->LayoutDialog(), "comDraw");
  EXPECT_EQ(window_->ShownSheet(), 1);
  // "閉じる" only hides: shown again, the picture is the one it had.
  const QImage before = window_->SheetPicture()->backend().image();
  Trigger("menClose");
  EXPECT_FALSE(window_->isVisible());
  window_->show();
  EXPECT_EQ(window_->SheetPicture()->backend().image(), before);
  // Showing the window a second time must not start the hand-over again.
  EXPECT_EQ(window_->LayoutDialog(), nullptr);
}

TEST_F(WaveViewer, WaveCsvHoldsTheShownSheetByteForByte) {
  auto r = std::make_shared<RunResults>();
  r->NLAY = 6;
  r->max.NLAY = 6;
  r->DT = 0.01f;
  r->StepCount = 3;
  r->waves.WaveStepCount = 3;
  // Histories count steps from 1 and element 0 is only a filler, hence four values for three
  // steps. Step k is written at time (k - 1) * DT, so 123.456 stands at 0.0000 and the last value
  // at 0.0200.
  const float acc[] = {0, 123.456f, -0.5f, 0};
  const float e[] = {0, 0, 0.001f, -2.5f};
  std::copy(std::begin(acc), std::end(acc), r->waves.AllocateHistory(WaveKind::EFA, 3, 3).begin());
  std::copy(std::begin(e), std::end(e), r->waves.AllocateHistory(WaveKind::EA, 5, 3).begin());
  state_.results = r;
  // The empty slot in the middle gets no column: the file holds 31 (layer 3, kind 1) directly
  // followed by 54 (layer 5, kind 4).
  LayOut({{31, 0, 54}});
  Open();
  // A longer file is already there, so a save that did not cut it off would leave its tail behind
  // and fail the comparison.
  QFile old(dir_.filePath(QStringLiteral("wave.csv")));
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write(
      "older file, longer than the new one ..................................................");
  old.close();
  Trigger("menSave");
  ASSERT_EQ(dialogs_.messages().size(), 1u);
  EXPECT_EQ(dialogs_.messages()[0].text,
            QString::fromUtf8("表示波形データを ") + dir_.path() +
                QString::fromUtf8("/wave.csv に保存します"));
  EXPECT_EQ(CsvBytes(),
            QByteArray("  time(s), Lay03 ACC.(E+F), Lay05 ACC. (E) \r\n"
                       "0.0000,  1.2346E+02   ,  0.0000E+00   \r\n"
                       "0.0100, -5.0000E-01   ,  1.0000E-03   \r\n"
                       "0.0200,  0.0000E+00   , -2.5000E+00   \r\n"));
}

// The E+F displacement of layer NLAY + 1 (the outcrop below the base) is the kind-9 history of
// that layer, in "wave.csv" as on the sheet.
TEST_F(WaveViewer, OutcropDisplacementReadsTheKindNineHistory) {
  auto r = std::make_shared<RunResults>();
  r->NLAY = 6;
  r->max.NLAY = 6;
  r->DT = 0.01f;
  r->StepCount = 3;
  r->waves.WaveStepCount = 3;
  const float outcrop[] = {0, 1.5f, -2, 0.25f};
  // A decoy under the kind that the code itself names: reading that history would print 9.0000E+00
  // in all rows.
  const float other[] = {0, 9, 9, 9};
  std::copy(std::begin(outcrop),
            std::end(outcrop),
            r->waves.AllocateHistory(WaveKind::STR2, 7, 3).begin());
  std::copy(
      std::begin(other), std::end(other), r->waves.AllocateHistory(WaveKind::EFD, 7, 3).begin());
  state_.results = r;
  // NLAY is 6, so layer 7 is the outcrop; with kind 3 the code is 73.
  LayOut({{7 * 10 + WaveKindNumber(WaveKind::EFD)}});
  Open();
  Trigger("menSave");
  EXPECT_TRUE(
      CsvBytes().endsWith(QByteArray("0.0000,  1.5000E+00   \r\n"
                                     "0.0100, -2.0000E+00   \r\n"
                                     "0.0200,  2.5000E-01   \r\n")))
      << CsvBytes().toStdString();
}

TEST_F(WaveViewer, UnwritableFolderIsReportedAndLeavesNoFile) {
  LayOut({{11}});
  Open();
  // Changed after Open on purpose: the folder is read when saving, not when the window is built.
  state_.paths.CaseFolder = dir_.path().toStdString() + "/gone/";
  Trigger("menSave");
  // The first message announces the save, the second reports its failure.
  ASSERT_EQ(dialogs_.messages().size(), 2u);
  EXPECT_TRUE(dialogs_.messages()[1].text.startsWith(
      WaveCsvFailedMessage(dir_.path() + QStringLiteral("/gone/wave.csv"))));
  EXPECT_TRUE(QDir(dir_.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(WaveViewer, SixtyFiveThousandStepRecordDrawsAndSavesWhole) {
  // One more than 65535, the largest unsigned 16-bit number, so a step count or index kept in 16
  // bits would wrap.
  constexpr std::int32_t kSteps = 65536;
  state_.results = testing::MakeResults(3, 2, kSteps, 0.01f);
  LayOut({{11, 23}});
  Open();
  Trigger("menSave");
  const QList<QByteArray> lines = CsvBytes().split('\n');
  ASSERT_EQ(lines.size(), kSteps + 2);  // the heading, every step, and the end after the last CR LF
  EXPECT_TRUE(lines[kSteps].startsWith("655.3500, ")) << lines[kSteps].toStdString();
  EXPECT_EQ(lines[0], QByteArray("  time(s), Lay01 ACC.(E+F), Lay02 DIS.(E+F)\r"));

  // The curve reaches the end of the time axis (35 + 160 mm).
  const WaveSheetData data{state_.results->waves, 3, kSteps, 0.01f};
  const WaveSheetStyle style = WaveSheetStyle::ViewerPaper();
  RecordingBackend recording(QSizeF(210, 296), RenderContext{RenderMedium::Paper, 25.4, {}}, true);
  PlotCanvas paper(recording);
  WaveSheetPainter painter(data, Layout(), style);
  painter.DrawSheet(paper, 1);
  // One point for each step: the long record is not thinned out.
  EXPECT_EQ(painter.PanelPoints(), kSteps);
  double right = 0;
  for (const auto& p : recording.OfKind(Kind::Line)) right = std::max({right, p.a.x(), p.b.x()});
  EXPECT_NEAR(right, 195, 0.1);
}

TEST_F(WaveViewer, PrintsOneJobPerSheetInItsOwnOrientation) {
  LayOut({{11}, {21, 31}, {41}}, {1, 2, 1});
  Open();
  Trigger("menNext");
  // Taken on sheet 2, which printing all three sheets must leave on screen unchanged.
  const QImage shown = window_->SheetPicture()->backend().image();
  const QString pdf = dir_.filePath(QStringLiteral("sheets.pdf"));
  // The answer has to be queued before the action runs, because the print dialog is asked for
  // inside Trigger.
  testing::QueuePdfPrint(dialogs_, pdf);
  Trigger("menPlot");
  EXPECT_TRUE(dialogs_.messages().empty());
  const double sizes[3][2] = {{210, 297}, {297, 210}, {210, 297}};
  for (int job = 0; job < 3; ++job) {
    // Each job writes a file of its own; its name comes from the base name, the number of jobs and
    // the job's index from 0.
    const auto pages = testing::ReadPdfPages(PdfFileOfJob(pdf, 3, job));
    ASSERT_EQ(pages.count, 1) << job;
    EXPECT_TRUE(testing::IsSize(pages.sizes[0], sizes[job][0], sizes[job][1])) << job;
  }
  EXPECT_EQ(window_->ShownSheet(), 2);
  EXPECT_EQ(window_->SheetPicture()->backend().image(), shown);
  Trigger("menNext");
  EXPECT_EQ(window_->ShownSheet(), 3);

  const QString missing = dir_.filePath(QStringLiteral("missing/sheets.pdf"));
  testing::QueuePdfPrint(dialogs_, missing);
  Trigger("menPlot");
  ASSERT_EQ(dialogs_.messages().size(), 1u);
  // Three sheets were due, yet the failure is reported once and not once per sheet.
  EXPECT_EQ(dialogs_.messages()[0].text, PrintFailedMessage());
  EXPECT_EQ(window_->ShownSheet(), 3);
  // A print dialog answered with false is no failure: the message count stays at 1.
  dialogs_.QueuePrint(false);
  Trigger("menPlot");
  EXPECT_EQ(dialogs_.messages().size(), 1u);
}

TEST_F(WaveViewer, CodesBeyondTheLayersDrawAnEmptyPanel) {
  state_.results = testing::MakeResults(100, 1, 200);
  // Layer 101 with kinds 1 and 3, layer 102 with kind 1, and layer 1 as the one ordinary wave.
  LayOut({{1011, 1013, 1021, 11}});
  Open();
  // Layer 101 = NLAY + 1 stays a slot of its own and draws nothing: there is no such history.
  EXPECT_EQ(Layout().WaveCode[1][1], 1011);
  EXPECT_EQ(Layout().WaveCode[1][3], 0);  // layer 102 is dropped when the sheet is drawn
  const WaveSheetData data{state_.results->waves, 100, 200, 0.02f};
  RecordingBackend recording(QSizeF(296, 210), RenderContext{}, false);
  PlotCanvas canvas(recording);
  WaveSheetStyle style = WaveSheetStyle::ViewerScreen();
  WaveSheetPainter painter(data, Layout(), style);
  painter.DrawSheet(canvas, 1);
  int headers = 0;
  for (const auto& p : recording.OfKind(Kind::Text))
    headers += p.text.startsWith(QStringLiteral("Layer No."));
  EXPECT_EQ(headers, 1);  // only the panel of layer 1
  // A panel without data must not send NaN or infinite coordinates to the backend, as a scale
  // worked out from nothing could.
  EXPECT_TRUE(testing::AllFinite(recording));
  Trigger("menSave");
  // Both slots of layer 101 keep their columns even without a history, while the dropped slot 3
  // leaves none.
  EXPECT_TRUE(
      CsvBytes().startsWith("  time(s), Lay101 ACC.(E+F), Lay101 DIS.(E+F), Lay01 ACC.(E+F)\r\n"));
}

// One bad entry: the box, the text typed into it and the function that supplies the expected
// message, called only when the test compares.
struct RefusalCase {
  const char* box;
  const char* text;
  QString (*message)();
};

class LayoutRefusal : public WaveViewer, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(LayoutRefusal, KeepsTheOldValue) {
  const RefusalCase& c = GetParam();
  LayOut({{11, 21}, {31}});
  // Values of their own for length and scale, so that a refusal which overwrote them would be
  // noticed.
  Layout().SheetLength[1] = 4;
  Layout().WaveScale[1][1] = 300;
  laidOut_ = false;
  Open();
  frmWFormat* dialog = window_->LayoutDialog();
  // A copy, not a reference, or the checks below would compare the layout with itself. It is taken
  // after Open, so only the typed entry can make a difference.
  const WaveSheetLayout before = Layout();
  auto* box = dialog->findChild<QLineEdit*>(QString::fromUtf8(c.box));
  const QString shown = box->text();
  Type(box, QString::fromUtf8(c.text));
  ASSERT_EQ(dialogs_.messages().size(), 1u) << c.box << " " << c.text;
  EXPECT_EQ(dialogs_.messages()[0].text, c.message());
  // The box has to show its former text again, or screen and layout would disagree.
  EXPECT_EQ(box->text(), shown);
  EXPECT_EQ(Layout().SheetCount, before.SheetCount);
  EXPECT_EQ(Layout().SheetWaveCount, before.SheetWaveCount);
  EXPECT_EQ(Layout().SheetLength, before.SheetLength);
  EXPECT_EQ(Layout().WaveScale, before.WaveScale);
  EXPECT_EQ(Layout().WaveCode, before.WaveCode);
}

// Numbers out of range and texts that are no number, for each kind of box. A length of "0" is
// missing because it is valid and means the whole record. Test names use the index, since gtest
// allows no signs such as "-" or "." in them; inserting a case renumbers those after it.
INSTANTIATE_TEST_SUITE_P(BadValues,
                         LayoutRefusal,
                         ::testing::Values(RefusalCase{"txtNP", "0", SheetCountMessage},
                                           RefusalCase{"txtNP", "21", SheetCountMessage},
                                           RefusalCase{"txtNP", "", SheetCountMessage},
                                           RefusalCase{"txtNP", "abc", SheetCountMessage},
                                           RefusalCase{"txtNWP", "25", WaveCountMessage},
                                           RefusalCase{"txtNWP", "20.6", WaveCountMessage},
                                           RefusalCase{"txtNWP", "0", WaveCountMessage},
                                           RefusalCase{"txtNWP", "-3", WaveCountMessage},
                                           RefusalCase{"txtNWP", "", WaveCountMessage},
                                           RefusalCase{"txtXscl", "-1", SheetLengthMessage},
                                           RefusalCase{"txtXscl", "", SheetLengthMessage},
                                           RefusalCase{"txtXscl", "abc", SheetLengthMessage},
                                           RefusalCase{"txtYscl", "", WaveScaleMessage},
                                           RefusalCase{"txtYscl", "x1", WaveScaleMessage}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

// The wave list's keys as the user presses them: Up and Delete act on the highlighted row, and
// Tab and Shift+Tab move between the dialog's controls.
TEST_F(WaveViewer, WaveListKeysMoveTheSelectionEmptyASlotAndLetTabThrough) {
  LayOut({{11, 21, 31}});
  laidOut_ = false;
  Open();
  frmWFormat* dialog = window_->LayoutDialog();
  dialog->activateWindow();
  // Qt gives keyboard focus only inside the active window; without this the hasFocus check and the
  // Tab steps would fail.
  QApplication::setActiveWindow(dialog);
  auto row = [&](int n) {
    return dialog->findChild<QLabel*>(QStringLiteral("picNumber%1").arg(n));
  };
  QTest::mouseClick(row(3), Qt::LeftButton);
  ASSERT_TRUE(row(3)->hasFocus());
  EXPECT_EQ(dialog->SelectedSlot(), 3);
  // Up moves the highlight but not the focus, so the keys keep going to row 3.
  QTest::keyClick(row(3), Qt::Key_Up);
  EXPECT_EQ(dialog->SelectedSlot(), 2);
  QTest::keyClick(row(3), Qt::Key_Delete);  // the highlighted row, whichever row has the focus
  // Delete empties the slot without closing the gap: slot 3 keeps its 31. The selection then moves
  // on to row 3, as it does after filling a slot.
  EXPECT_EQ(Layout().WaveCode[1][2], 0);
  EXPECT_EQ(Layout().WaveCode[1][1], 11);
  EXPECT_EQ(Layout().WaveCode[1][3], 31);
  EXPECT_EQ(dialog->RowText(2), QStringLiteral("----empty----"));
  EXPECT_EQ(dialog->SelectedSlot(), 3);
  QTest::keyClick(row(3), Qt::Key_Up);
  QTest::keyClick(row(3), Qt::Key_Delete);  // an empty slot: Delete does nothing
  EXPECT_EQ(dialog->SelectedSlot(), 2);
  QTest::keyClick(row(3), Qt::Key_Up);
  QTest::keyClick(row(3), Qt::Key_Up);  // nothing above row 1
  EXPECT_EQ(dialog->SelectedSlot(), 1);

  QWidget* from = QApplication::focusWidget();
  ASSERT_NE(from, nullptr);
  // The list handles Up and Delete itself but has to pass Tab on, or the focus would be caught in
  // it.
  QTest::keyClick(from, Qt::Key_Tab);
  QWidget* next = QApplication::focusWidget();
  EXPECT_NE(next, from);
  ASSERT_NE(next, nullptr);
  // Qt reports Shift+Tab as Key_Backtab, not as Key_Tab with a modifier.
  QTest::keyClick(next, Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(QApplication::focusWidget(), from);
}

// The layer grid shows layers 1 to NLAY + 1 (the base's outcrop) and no row beyond; scrolled to
// the end, its last row shows layer NLAY + 1.
TEST_F(WaveViewer, LayerGridShowsTheLayersAndTheOutcropBelowTheBase) {
  Open();  // 8 layers: every layer fits
  frmWFormat* dialog = window_->LayoutDialog();
  auto title = [&](int r) {
    return dialog->findChild<QLabel*>(QStringLiteral("lblTitl%1").arg(r));
  };
  // The grid has 12 rows and, unscrolled, row r shows layer r + 1. With 8 layers, rows 0 to 8 are
  // visible and 9 to 11 hidden.
  for (int r = 0; r < 12; ++r) {
    EXPECT_EQ(title(r)->isVisibleTo(dialog), r + 1 <= 9) << r;
  }
  EXPECT_EQ(title(8)->text(), QStringLiteral("Layer No.9"));
  // The old window goes before its results are replaced, and only a new one opens the dialog
  // again.
  window_.reset();
  state_.results = testing::MakeResults(30);
  Open();
  dialog = window_->LayoutDialog();
  Click(dialog, "comDOWN2");
  Click(dialog, "comDOWN2");
  // 31 layers less 12 rows: the offset stops at 19, and row 11 then shows layer 19 + 11 + 1 = 31.
  EXPECT_EQ(dialog->GridOffset(), 19);
  EXPECT_EQ(title(11)->text(), QStringLiteral("Layer No.31"));
  EXPECT_TRUE(title(11)->isVisibleTo(dialog));
}

TEST_F(WaveViewer, LayoutDialogEditsTheSheetsInPlace) {
  state_.results = testing::MakeResults(30);
  Open();
  frmWFormat* dialog = window_->LayoutDialog();
  Type(dialog->findChild<QLineEdit*>(QStringLiteral("txtNP")), QStringLiteral("2"));
  EXPECT_TRUE(dialog->findChild<QPushButton*>(QStringLiteral("comNext"))->isVisibleTo(dialog));
  Type(dialog->findChild<QLineEdit*>(QStringLiteral("txtNWP")), QStringLiteral("6"));
  Type(dialog->findChild<QLineEdit*>(QStringLiteral("txtXscl")), QStringLiteral("0"));
  dialog->ScrollGrid(12);
  dialog->ScrollGrid(12);
  // Two steps of 12 would make 24, but the offset is held at 19. On the way back 19 - 1 - 12 - 12
  // would fall below zero and is held at 0.
  EXPECT_EQ(dialog->GridOffset(), 19);  // the last row shows layer 31
  dialog->ScrollGrid(-1);
  dialog->ScrollGrid(-12);
  dialog->ScrollGrid(-12);
  EXPECT_EQ(dialog->GridOffset(), 0);
  dialog->ScrollGrid(10);
  dialog->PressKindButton(2, WaveKind::EFA);
  // With offset 10, row 2 is layer 10 + 2 + 1 = 13, and kind 1 makes the code 131.
  EXPECT_EQ(Layout().WaveCode[1][1], 131);
  auto* yscl = dialog->findChild<QLineEdit*>(QStringLiteral("txtYscl"));
  // With this box ticked, a scale typed once goes to all six panels of the sheet and not just to
  // the selected one.
  dialog->findChild<QCheckBox*>(QStringLiteral("chkALL"))->click();
  Type(yscl, QStringLiteral("200"));
  for (int s = 1; s <= 6; ++s) EXPECT_FLOAT_EQ(Layout().WaveScale[1][s], 200) << s;
  Type(dialog->findChild<QLineEdit*>(QStringLiteral("txtNWP")), QStringLiteral("3"));
  dialog->ShowNextSheet();
  EXPECT_EQ(dialog->ShownSheet(), 2);
  EXPECT_EQ(Layout().SheetTitle[2], Layout().SheetTitle[1]);  // an empty title takes sheet 1's
  dialog->findChild<QRadioButton*>(QStringLiteral("optOrient2"))->click();
  // The dialog edits the sheet it is showing, here sheet 2.
  EXPECT_EQ(Layout().SheetOrientation[2], 2);
  dialog->ShowPreviousSheet();
  Type(dialog->findChild<QLineEdit*>(QStringLiteral("txtNWP")), QStringLiteral("6"));
  // Row 4 was cut off when the count went down to 3, and comes back empty when it grows again.
  EXPECT_EQ(dialog->RowText(4), QStringLiteral("----empty----"));
  Type(dialog->findChild<QLineEdit*>(QStringLiteral("txtPTitl")), QString());
  // A cleared title is stored as one blank, which keeps it apart from the truly empty title that
  // is filled from sheet 1.
  EXPECT_EQ(Layout().SheetTitle[1], " ");
  Click(dialog, "comDraw");
  EXPECT_EQ(window_->windowTitle(), QString::fromUtf8("時刻歴波形  1/2"));
}

}  // namespace
}  // namespace grova
