// The input-wave window driven by its control names: the sample wave, the preview drawn on a
// recording canvas, the accept checks in their order, and the preview's file checks.
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

#include "editors/analysis/frmEARTHQUAKE.h"
#include "platform/ProgramFolder.h"
#include "plot/PlotCanvasBackends.h"
#include "tests/editors/analysis/WindowTestSupport.h"

namespace grova {
namespace {

using Kind = RecordingBackend::Kind;

// Drives the input-wave window from its fields and buttons to the stored motion, using the sample
// wave and small files written for single tests. comSampl fills the fields, comWView reads the
// file into the preview, and comClose checks the fields, reads the file if no valid preview
// stands, then stores the motion and reports step 4. The previewed state links these: a read that
// succeeds sets it, and changing the file or a field the reading depends on clears it. The text
// below is the message for a count above the 2688 values of the sample.
const QString kSampleShortage = QStringLiteral("波形データ数を2688に縮小します");

class frmEARTHQUAKETest : public ::testing::Test {
 protected:
  // The sample button takes its wave from the program folder, so that folder is pointed at the one
  // holding ELCenNS.acc. A failed ASSERT here skips the test body, though TearDown still runs.
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    OverrideProgramFolderForTesting(QString::fromUtf8(GROVA_PROGRAM_DIR));
  }
  // The override is set through a free function and outlives the fixture, so it is replaced here
  // to keep it from reaching later tests.
  void TearDown() override { OverrideProgramFolderForTesting(QString()); }

  // The window works on the fixture's paths as well as its case: choosing a wave file changes
  // paths.CaseFolder.
  std::unique_ptr<frmEARTHQUAKE> Open() {
    auto w = std::make_unique<frmEARTHQUAKE>(*kase, paths, steps);
    w->show();
    return w;
  }
  static QLineEdit* Field(frmEARTHQUAKE& w, const char* name) {
    return Child<QLineEdit>(&w, QString::fromLatin1(name));
  }
  static void Click(frmEARTHQUAKE& w, const char* name) {
    Child<QPushButton>(&w, QString::fromLatin1(name))->click();
  }
  // A wave file in the test folder; returns its path.
  QString WriteFile(const char* name, const QByteArray& bytes) {
    const QString path = folder.filePath(QString::fromLatin1(name));
    // Opened without text mode, so the \r\n in the bytes reach the disk unchanged on every
    // platform. The file is closed when this object goes out of scope, before the window reads it.
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  }

  QTemporaryDir folder;
  // Ten layers, which is the value the input layer is expected to take when it is repaired.
  std::unique_ptr<AnalysisCase> kase = NewCase(10);
  CasePaths paths;
  StepRecorder steps;
  ScriptedDialogService dialogs;
  ScopedDialogService installed{dialogs};
};

TEST_F(frmEARTHQUAKETest, PointCountCaptionStatesTheSampleLimit) {
  auto w = Open();
  EXPECT_EQ(Child<QLabel>(w.get(), QStringLiteral("lblLabel(1)"))->text(),
            QStringLiteral("波のデータ数（<40000）"));
}

// Two repairs with different reach: the input layer is put right in the case, while the time step
// gets its default in the window and leaves the case at 0 when cancelled.
TEST_F(frmEARTHQUAKETest, OpeningRepairsTheInputLayerAndShowsDefaults) {
  kase->motion.LIPT = 0;
  kase->motion.DT = 0;
  auto w = Open();
  EXPECT_EQ(kase->motion.LIPT, 10);  // in the case itself, even when cancelled
  EXPECT_EQ(Child<QComboBox>(w.get(), QStringLiteral("cmbLIPT"))->currentText(),
            QStringLiteral("10"));
  EXPECT_EQ(Field(*w, "txtDT")->text(), QStringLiteral("0.01"));
  EXPECT_EQ(Field(*w, "txtCUTFQ")->text(), QStringLiteral("20"));
  // The field shows a hundred times the stored multiplier, so 1 here stands for 0.01 in the case.
  EXPECT_EQ(Field(*w, "txtEQMULT")->text(), QStringLiteral("1"));
  EXPECT_EQ(Field(*w, "txtEQMAX")->text(), QStringLiteral("0"));
  EXPECT_TRUE(Child<QRadioButton>(w.get(), QStringLiteral("optLTYP(3)"))->isChecked());
  Click(*w, "comCancel");
  EXPECT_EQ(MessageTexts(dialogs), QStringList{QStringLiteral("設定値を更新しないで閉じます")});
  EXPECT_EQ(kase->motion.DT, 0);
}

// The sample button only fills the fields; no preview exists when comClose is pressed, so the
// accept has to read the file itself.
TEST_F(frmEARTHQUAKETest, SampleDataIsReadWithoutAMessageAndStored) {
  auto w = Open();
  Click(*w, "comSampl");
  EXPECT_EQ(Field(*w, "txtLDTTL")->text(), QStringLiteral("ELCenNS.acc"));
  EXPECT_FALSE(w->wavePreviewed());
  Click(*w, "comClose");
  EXPECT_TRUE(dialogs.messages().empty()) << MessageTexts(dialogs).join(u'|').toStdString();
  ASSERT_EQ(steps.calls.size(), 1u);
  EXPECT_EQ(steps.calls[0].first, 4);
  const InputMotion& m = kase->motion;
  EXPECT_EQ(m.NACC, 2688);
  // The first power of two that holds all 2688 values, as 2048 is too small.
  EXPECT_EQ(m.NT1, 4096);
  EXPECT_FLOAT_EQ(m.DT, 0.02f);
  EXPECT_FLOAT_EQ(m.CUTFQ, 20);
  EXPECT_EQ(m.NSKP, 2);
  EXPECT_EQ(m.LIPT, 10);
  EXPECT_EQ(m.LTYP, 3);
  EXPECT_FLOAT_EQ(m.EQMAX, 0);
  // Stored as a hundredth of the 1 in the field.
  EXPECT_FLOAT_EQ(m.EQMULT, 0.01f);
  EXPECT_EQ(m.EQNUM, "Sample");
  EXPECT_EQ(m.LDTTL, "ELCenNS.acc");
  EXPECT_EQ(m.FORMT, "(8F10.2)");
  EXPECT_EQ(QString::fromStdString(m.WaveFolder), ProgramFolder());
}

TEST_F(frmEARTHQUAKETest, SamplePreviewDrawsTheCurveAnd54Ticks) {
  auto w = Open();
  Click(*w, "comSampl");
  Click(*w, "comWView");
  EXPECT_TRUE(dialogs.messages().empty());
  EXPECT_TRUE(w->wavePreviewed());
  // The file holds as many values as the field asks for, so no shortage message appears.
  EXPECT_EQ(w->previewRead().found(), 2688);

  RecordingBackend recording(QSizeF(572, 111));
  PlotCanvas canvas(recording);
  ASSERT_TRUE(w->DrawPreview(canvas));
  const auto lines = recording.OfKind(Kind::Line);
  // The order of drawing matters to the indices below: one line per value (0 to 2687), then the
  // two level lines (2688 and 2689), then the ticks. The record lasts 2688 * 0.02 = 53.76 s, so a
  // tick at each second from 0 to 53 makes 54.
  ASSERT_EQ(lines.size(), 2688u + 2u + 54u);  // curve, zero and base line, ticks

  // The curve fills the picture's height between +1 and -1 of the scale (y 18.5 .. 92.5).
  double top = 1e9, bottom = -1e9;
  for (std::size_t i = 0; i < 2688; ++i) {
    top = std::min(top, lines[i].b.y());
    bottom = std::max(bottom, lines[i].b.y());
  }
  // The largest value may point up or down. Measuring the lower side from the bottom edge lets
  // either case give the same distance: 111 - 92.5 = 18.5.
  EXPECT_NEAR(std::min(top, 111 - bottom), 18.5, 0.01);
  // The last value ends exactly at the right edge, so the curve uses the full width.
  EXPECT_NEAR(lines[2687].b.x(), 572, 1e-6);

  int longTicks = 0;
  for (std::size_t i = 2690; i < lines.size(); ++i) {
    EXPECT_DOUBLE_EQ(lines[i].a.x(), lines[i].b.x());
    EXPECT_NEAR(lines[i].a.y(), 92.5, 1e-6);
    // Ticks hang down from the base line at 92.5; one that passes 98 counts as long.
    if (lines[i].b.y() > 98) ++longTicks;
  }
  EXPECT_EQ(longTicks, 6);  // 0, 10, 20, 30, 40 and 50 s
  // Second 50 is 50 / 0.02 = 2500 time steps from the start, and 2500 * 572 / 2688 is about
  // 531.99.
  EXPECT_NEAR(lines[2690 + 50].a.x(), 50 / 0.02 * 572 / 2688, 1e-3);

  const auto texts = recording.OfKind(Kind::Text);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, QStringLiteral("max= 0 gal (original= 312.66 gal)"));
  // Measured in the font the canvas draws with, so the right end of the text can be checked
  // against the width of 572.
  const double width = recording.TextWidth(texts[0].text, canvas.CurrentFont());
  EXPECT_GE(texts[0].a.x(), 0);
  EXPECT_LE(texts[0].a.x() + width, 572);
  EXPECT_GE(texts[0].a.y(), 0);
  EXPECT_LT(texts[0].a.y(), 18.5);  // above the curve
}

// One accept check per row: the fields typed, then the expected first message and the field
// that gets the focus.
struct AcceptCase {
  const char* what;
  // Typed in this order over the sample's values, so fields a row leaves out stay acceptable.
  std::vector<std::pair<const char*, const char*>> typed;
  const char* message;
  // An empty text means the row makes no statement about the focus.
  const char* focus;
};

// Lets the test framework name a failing row by its description instead of dumping its bytes. It
// sits in the namespace of AcceptCase so that argument lookup finds it.
std::ostream& operator<<(std::ostream& out, const AcceptCase& c) {
  return out << c.what;
}

class frmEARTHQUAKEAccept : public frmEARTHQUAKETest,
                            public ::testing::WithParamInterface<AcceptCase> {};

TEST_P(frmEARTHQUAKEAccept, ChecksInOrderWithTheirTexts) {
  auto w = Open();
  Click(*w, "comSampl");
  for (const auto& [name, text] : GetParam().typed)
    TypeInto(Field(*w, name), QString::fromUtf8(text));
  // Typing can raise messages of its own; dropping them makes the first recorded message the
  // accept's.
  dialogs.ClearRecord();
  Click(*w, "comClose");
  ASSERT_FALSE(dialogs.messages().empty());
  EXPECT_EQ(dialogs.messages()[0].text, QString::fromUtf8(GetParam().message));
  if (*GetParam().focus != '\0') {
    QLineEdit* focus = Field(*w, GetParam().focus);
    // The check looks at the selection: the whole text of the field must be selected, ready to be
    // typed over.
    EXPECT_EQ(focus->selectedText(), focus->text());
  }
  // A refused accept must not report the step.
  EXPECT_TRUE(steps.calls.empty());
}

// Rows that break several fields at once fix the order of the checks: the count comes before the
// time step and the format, the time step before the amplitude, and the amplitude before the
// format. The amplitude is refused with both the multiplier and the target maximum at 0. A format
// of blanks counts as missing.
INSTANTIATE_TEST_SUITE_P(
    Checks,
    frmEARTHQUAKEAccept,
    ::testing::Values(
        AcceptCase{"count 0 first",
                   {{"txtNACC", "0"}, {"txtDT", "0"}, {"txtFORMT", ""}},
                   "波形のデータ数が0もしくは負の値です",
                   "txtNACC"},
        AcceptCase{
            "40001", {{"txtNACC", "40001"}}, "波形のデータ数が40000点を超えています", "txtNACC"},
        AcceptCase{"time step",
                   {{"txtDT", "-1"}, {"txtEQMULT", "0"}},
                   "時間刻みが0もしくは負の値です",
                   "txtDT"},
        AcceptCase{"amplitude",
                   {{"txtEQMULT", "0"}, {"txtEQMAX", "0"}, {"txtFORMT", ""}},
                   "波形の振幅が0になっています",
                   "txtEQMULT"},
        AcceptCase{"blank format", {{"txtFORMT", "   "}}, "データフォーマットを入力して下さい", ""},
        AcceptCase{"format without (",
                   {{"txtFORMT", "8F10.2)"}},
                   "フォーマットの両端は「（」と「）」を入力して下さい",
                   ""},
        // The deck's field holds 40 characters: a 49-character format is refused here.
        AcceptCase{"format longer than the deck carries",
                   {{"txtFORMT", "(8F10.2,                                        )"}},
                   "データフォーマットは40文字以内で入力して下さい",
                   "txtFORMT"},
        // Beyond single precision a typed value would be held as an infinity.
        AcceptCase{"target beyond single precision",
                   {{"txtEQMAX", "1E+39"}},
                   "最大値指定の値が範囲を超えています",
                   "txtEQMAX"}));

// 40000 is the largest count that passes, as 40001 is refused. The read then finds 2688 values,
// says so, lowers the count and lets the same accept go on to store it.
TEST_F(frmEARTHQUAKETest, FortyThousandIsAcceptedAfterTheShortage) {
  auto w = Open();
  Click(*w, "comSampl");
  TypeInto(Field(*w, "txtNACC"), QStringLiteral("40000"));
  Click(*w, "comClose");
  EXPECT_EQ(MessageTexts(dialogs), QStringList{kSampleShortage});
  ASSERT_EQ(steps.calls.size(), 1u);
  EXPECT_EQ(kase->motion.NACC, 2688);
}

TEST_F(frmEARTHQUAKETest, ShortageLowersTheCountWithItsTitle) {
  auto w = Open();
  Click(*w, "comSampl");
  TypeInto(Field(*w, "txtNACC"), QStringLiteral("3000"));
  Click(*w, "comWView");
  ASSERT_EQ(MessageTexts(dialogs), QStringList{kSampleShortage});
  EXPECT_EQ(dialogs.messages()[0].title, QStringLiteral("波形データが少ない"));
  EXPECT_EQ(Field(*w, "txtNACC")->text(), QStringLiteral("2688"));
  // The count changed during the read, yet the preview stands, unlike after a count typed by the
  // user.
  EXPECT_TRUE(w->wavePreviewed());
}

struct PointsCase {
  const char* typed;
  const char* shown;
};

class frmEARTHQUAKEPoints : public frmEARTHQUAKETest,
                            public ::testing::WithParamInterface<PointsCase> {};

// The rounding happens when the focus leaves the field, and it is silent.
TEST_P(frmEARTHQUAKEPoints, RoundsUpToAPowerOfTwo) {
  auto w = Open();
  TypeInto(Field(*w, "txtNT1"), QString::fromUtf8(GetParam().typed));
  EXPECT_EQ(Field(*w, "txtNT1")->text(), QString::fromUtf8(GetParam().shown));
  EXPECT_TRUE(dialogs.messages().empty());
}

// 4096 is a power of two already and stays, while one more doubles it. A negative number ends at
// 1, the smallest power of two, but 0 empties the field.
INSTANTIATE_TEST_SUITE_P(Typed,
                         frmEARTHQUAKEPoints,
                         ::testing::Values(PointsCase{"3000", "4096"},
                                           PointsCase{"4097", "8192"},
                                           PointsCase{"4096", "4096"},
                                           PointsCase{"0", ""},
                                           PointsCase{"", ""},  // 0: from the record's length
                                           PointsCase{"-7", "1"}));

TEST_F(frmEARTHQUAKETest, PointsBeyondTheDeckFieldAreRefused) {
  auto w = Open();
  // Puts 4096 into the working data first, so the value that comes back after the refusal is one
  // the test typed.
  TypeInto(Field(*w, "txtNT1"), QStringLiteral("4000"));
  TypeInto(Field(*w, "txtNT1"), QStringLiteral("65537"));
  EXPECT_EQ(MessageTexts(dialogs),
            QStringList{QStringLiteral("計算するデータ数が65536を超えています")});
  EXPECT_EQ(Field(*w, "txtNT1")->text(), QStringLiteral("4096"));
  EXPECT_EQ(w->working().NT1, 4096);
}

TEST_F(frmEARTHQUAKETest, NoFileNameAsksForOneAndOpensTheDialog) {
  // An opened case whose wave was never chosen: a folder, no file name.
  kase->motion.WaveFolder = folder.path().toStdString() + "/";
  // Fewer than the sample's 2688 values, so the later read cannot raise the shortage message.
  kase->motion.NACC = 100;
  kase->motion.DT = 0.01f;
  kase->motion.FORMT = "(8F10.2)";
  auto w = Open();
  const QString sample = QString::fromUtf8(GROVA_PROGRAM_DIR) + QStringLiteral("/ELCenNS.acc");
  // Queued before the click, because the dialog opens and is answered inside it.
  dialogs.QueueOpenFile(sample);
  Click(*w, "comClose");
  EXPECT_EQ(MessageTexts(dialogs), QStringList{QStringLiteral("波形ファイルを指定して下さい")});
  ASSERT_EQ(dialogs.fileDialogs().size(), 1u);
  EXPECT_EQ(dialogs.fileDialogs()[0].stateOnEntry.initialDir, folder.path() + QStringLiteral("/"));
  // The first accept ends with the choice of a file; it stores nothing and does not carry on by
  // itself.
  EXPECT_TRUE(steps.calls.empty());
  EXPECT_EQ(Field(*w, "txtLDTTL")->text(), QStringLiteral("ELCenNS.acc"));
  // Choosing a wave also moves the case folder to the folder of that file.
  EXPECT_EQ(QString::fromStdString(paths.CaseFolder), ProgramFolder());

  // The sample has two heading lines, and this case was set up without a header count, so the
  // lines would otherwise be read as values.
  TypeInto(Field(*w, "txtNSKP"), QStringLiteral("2"));
  dialogs.ClearRecord();
  Click(*w, "comClose");  // the second accept previews the chosen file
  EXPECT_TRUE(dialogs.messages().empty());
  ASSERT_EQ(steps.calls.size(), 1u);
  EXPECT_EQ(kase->motion.LDTTL, "ELCenNS.acc");
}

TEST_F(frmEARTHQUAKETest, CancelledFileDialogChangesNothing) {
  // Emptied first, so that any folder the cancelled dialog left behind would show.
  paths.CaseFolder.clear();
  auto w = Open();
  dialogs.QueueCancelFile();
  Click(*w, "comWaveFile");
  EXPECT_TRUE(paths.CaseFolder.empty());
  EXPECT_TRUE(w->working().waveFolder.empty());
  EXPECT_TRUE(Field(*w, "txtLDTTL")->text().isEmpty());
}

// After a successful preview, a change of the format, header count, count, time step or file
// makes the accept read the file again.
struct ChangeCase {
  const char* field;
  const char* typed;
};

class frmEARTHQUAKEChange : public frmEARTHQUAKETest,
                            public ::testing::WithParamInterface<ChangeCase> {};

// The change alone clears the state, before any button is pressed; the accept then has to read the
// file again.
TEST_P(frmEARTHQUAKEChange, ClearsThePreviewedState) {
  auto w = Open();
  Click(*w, "comSampl");
  Click(*w, "comWView");
  ASSERT_TRUE(w->wavePreviewed());
  TypeInto(Field(*w, GetParam().field), QString::fromUtf8(GetParam().typed));
  EXPECT_FALSE(w->wavePreviewed());
}

// Each text differs from what the sample button fills in: (8F10.2), 2, 2688 and 0.02.
INSTANTIATE_TEST_SUITE_P(Fields,
                         frmEARTHQUAKEChange,
                         ::testing::Values(ChangeCase{"txtFORMT", "(8G10.2)"},
                                           ChangeCase{"txtNSKP", "3"},
                                           ChangeCase{"txtNACC", "100"},
                                           ChangeCase{"txtDT", "0.01"}));

// An accept that relied on the earlier preview would pass here. The single message and the missing
// step show that the file was read with the new format and refused.
TEST_F(frmEARTHQUAKETest, AcceptReadsAgainAfterTheFormatChanged) {
  auto w = Open();
  Click(*w, "comSampl");
  Click(*w, "comWView");
  TypeInto(Field(*w, "txtFORMT"), QStringLiteral("(8G10.2)"));  // no value field
  Click(*w, "comClose");
  ASSERT_EQ(dialogs.messages().size(), 1u);
  EXPECT_TRUE(steps.calls.empty());
  EXPECT_EQ(kase->motion.FORMT, "");
}

TEST_F(frmEARTHQUAKETest, AcceptReadsAgainAfterAnotherFileWasChosen) {
  auto w = Open();
  Click(*w, "comSampl");
  Click(*w, "comWView");
  // Two heading lines to match the sample's header count, then two ten-column values to match its
  // format.
  const QString zeros = WriteFile("zeros.acc", "h1\r\nh2\r\n      0.00      0.00\r\n");
  dialogs.QueueOpenFile(zeros);
  Click(*w, "comWaveFile");
  EXPECT_FALSE(w->wavePreviewed());
  Click(*w, "comClose");
  // The file also holds fewer values than the 2688 asked for, but only the all-zero message
  // appears.
  ASSERT_EQ(dialogs.messages().size(), 1u);
  EXPECT_EQ(
      dialogs.messages()[0].text,
      QStringLiteral("波形ファイル「") + zeros + QStringLiteral("」の波形データがすべて0です"));
  EXPECT_TRUE(steps.calls.empty());
  EXPECT_EQ(w->working().NACC, 2688);  // a failed read never lowers the count
}

// Values that are no number are previewed as the 0 they read as, and the preview says how many.
TEST_F(frmEARTHQUAKETest, PreviewSaysHowManyValuesWereNoNumber) {
  auto w = Open();
  Click(*w, "comSampl");
  dialogs.QueueOpenFile(WriteFile("lenient.acc", "h1\r\nh2\r\n       abc      5.00       inf\r\n"));
  Click(*w, "comWaveFile");
  // Matches the three values in the file, so the shortage message does not join the one under
  // test.
  TypeInto(Field(*w, "txtNACC"), QStringLiteral("3"));
  Click(*w, "comWView");
  EXPECT_EQ(MessageTexts(dialogs),
            QStringList{QStringLiteral("波形データのうち2個は数値でないため0として読みました")});
  EXPECT_TRUE(w->wavePreviewed());
  // Both "abc" and "inf" count as no number, which makes the 2 in the message, and each keeps its
  // place as a 0.
  EXPECT_EQ(w->previewRead().values, (std::vector<float>{0, 5, 0}));
}

// The sample's header count of 2 uses up the whole file. Finding no value is an error, not a
// shortage, so the count is not lowered to 0.
TEST_F(frmEARTHQUAKETest, FileEndingAfterItsHeaderKeepsTheCount) {
  auto w = Open();
  Click(*w, "comSampl");
  dialogs.QueueOpenFile(WriteFile("header.acc", "h1\r\nh2\r\n"));
  Click(*w, "comWaveFile");
  Click(*w, "comWView");
  ASSERT_EQ(dialogs.messages().size(), 1u);
  EXPECT_TRUE(dialogs.messages()[0].text.endsWith(
      QStringLiteral("のヘッダー行のあとに波形データがありません")))
      << dialogs.messages()[0].text.toStdString();
  EXPECT_EQ(Field(*w, "txtNACC")->text(), QStringLiteral("2688"));
  EXPECT_FALSE(w->wavePreviewed());
  RecordingBackend recording(QSizeF(100, 100));
  PlotCanvas canvas(recording);
  EXPECT_FALSE(w->DrawPreview(canvas));  // nothing of an earlier preview is shown
}

TEST_F(frmEARTHQUAKETest, WindowsFolderFallsBackToTheCaseFolder) {
  // A case written on Windows keeps its folder text; the wave is then found beside the case.
  WriteFile("two.acc", "h1\r\n      5.00      6.00\r\n");
  kase->motion.WaveFolder = "C:\\data\\";
  kase->motion.LDTTL = "two.acc";
  // One heading line and two values per line, as in two.acc; the count of 2 matches, so the read
  // passes without a message.
  kase->motion.NSKP = 1;
  kase->motion.NACC = 2;
  kase->motion.DT = 0.01f;
  kase->motion.FORMT = "(2F10.2)";
  kase->motion.EQMULT = 0.01f;
  paths.CaseFolder = folder.path().toStdString() + "/";
  auto w = Open();
  Click(*w, "comWView");
  EXPECT_TRUE(dialogs.messages().empty()) << MessageTexts(dialogs).join(u'|').toStdString();
  ASSERT_TRUE(w->wavePreviewed());
  EXPECT_EQ(w->previewRead().values, (std::vector<float>{5, 6}));
  // Only the search falls back to the case folder; the window does not rewrite the folder it was
  // given.
  EXPECT_EQ(w->working().waveFolder, "C:\\data\\");  // the stored text is kept

  // Changed in the case after the first window was opened, so a second window is needed to pick up
  // the new name.
  kase->motion.LDTTL = "missing.acc";
  auto other = Open();
  Click(*other, "comWView");
  ASSERT_EQ(dialogs.messages().size(), 1u);
  EXPECT_TRUE(dialogs.messages()[0].text.startsWith(
      QStringLiteral("波形ファイル「missing.acc」が見つかりません")))
      << dialogs.messages()[0].text.toStdString();
  EXPECT_FALSE(other->wavePreviewed());
}

// The four values fill exactly two lines of two. Skipping three lines would lose 5 and 6 and leave
// only 1 and 2.
TEST_F(frmEARTHQUAKETest, HeaderCountIsTheStoredWholeNumber) {
  // 2.7 is stored as 2, and the preview skips those 2 lines (not 3): the third line is data.
  const QString path =
      WriteFile("three.acc", "h1\r\nh2\r\n      5.00      6.00\r\n      1.00      2.00\r\n");
  auto w = Open();
  Click(*w, "comSampl");
  dialogs.QueueOpenFile(path);
  Click(*w, "comWaveFile");
  TypeInto(Field(*w, "txtNACC"), QStringLiteral("4"));
  TypeInto(Field(*w, "txtFORMT"), QStringLiteral("(2F10.2)"));
  TypeInto(Field(*w, "txtNSKP"), QStringLiteral("2.7"));
  // The fraction is dropped when the focus leaves the field, so the preview already works with the
  // whole number.
  EXPECT_EQ(w->working().NSKP, 2);
  Click(*w, "comWView");
  ASSERT_TRUE(w->wavePreviewed());
  const auto& values = w->previewRead().values;
  ASSERT_EQ(values.size(), 4u);
  EXPECT_EQ(values, (std::vector<float>{5, 6, 1, 2}));
}

// 250 in the field is stored as 2.5, and the untouched multiplier of 1 as 0.01.
TEST_F(frmEARTHQUAKETest, TargetAndMultiplierAreStoredDividedByAHundred) {
  auto w = Open();
  Click(*w, "comSampl");
  TypeInto(Field(*w, "txtEQMAX"), QStringLiteral("250"));
  Click(*w, "comClose");
  EXPECT_FLOAT_EQ(kase->motion.EQMAX, 2.5f);
  EXPECT_FLOAT_EQ(kase->motion.EQMULT, 0.01f);
}

// A text that is no number is refused with the field's name and the value it held shown again;
// an emptied target maximum or multiplier is 0 (no target maximum, no multiplier).
struct WaveNumberCase {
  const char* field;
  const char* typed;
  const char* message;  // nullptr: taken in
  const char* shown;
};

class frmEARTHQUAKENotANumber : public frmEARTHQUAKETest,
                                public ::testing::WithParamInterface<WaveNumberCase> {};

TEST_P(frmEARTHQUAKENotANumber, IsRefusedOrKeepsTheEmptyMeaning) {
  const WaveNumberCase& c = GetParam();
  auto w = Open();
  Click(*w, "comSampl");
  // Leaves only messages raised by the typing below.
  dialogs.ClearRecord();
  TypeInto(Field(*w, c.field), QString::fromUtf8(c.typed));
  if (c.message == nullptr) {
    EXPECT_TRUE(dialogs.messages().empty()) << c.field;
  } else {
    ASSERT_EQ(dialogs.messages().size(), 1u) << c.field;
    EXPECT_EQ(dialogs.messages()[0].text, QString::fromUtf8(c.message));
  }
  // Checked for both outcomes: a refused text gives way to the held value, an accepted one stays
  // as typed.
  EXPECT_EQ(Field(*w, c.field)->text(), QString::fromUtf8(c.shown));
}

// Held values are in the units of the field, so the multiplier returns as 1, not 0.01. "2O" ends
// in the letter O and is refused whole, not read as 2. An empty time step is refused, while an
// empty target maximum is taken in.
INSTANTIATE_TEST_SUITE_P(
    Fields,
    frmEARTHQUAKENotANumber,
    ::testing::Values(
        WaveNumberCase{"txtNACC", "abc", "波のデータ数は数値で入力して下さい", "2688"},
        WaveNumberCase{"txtNT1", "abc", "計算するデータ数は数値で入力して下さい", "4096"},
        WaveNumberCase{"txtDT", "", "波の時間間隔は数値で入力して下さい", "0.02"},
        WaveNumberCase{"txtCUTFQ", "2O", "計算する最大周波数は数値で入力して下さい", "20"},
        WaveNumberCase{"txtCUTFQ", "1e40", "計算する最大周波数の値が範囲を超えています", "20"},
        WaveNumberCase{"txtEQMULT", "x", "振幅倍数は数値で入力して下さい", "1"},
        WaveNumberCase{"txtEQMAX", "abc", "最大値指定は数値で入力して下さい", "0"},
        WaveNumberCase{"txtEQMAX", "", nullptr, ""},
        WaveNumberCase{"txtNSKP", "two", "ヘッダの行数は0から32767の範囲で入力して下さい", "2"}));

// No focus-out is sent, so 0.5 is never taken in and Esc can bring back the sample's 0.02.
TEST_F(frmEARTHQUAKETest, EscShowsTheRememberedWorkingValue) {
  auto w = Open();
  Click(*w, "comSampl");
  QLineEdit* dt = Field(*w, "txtDT");
  QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
  QApplication::sendEvent(dt, &in);
  dt->setText(QStringLiteral("0.5"));
  PressKey(dt, Qt::Key_Escape);
  EXPECT_EQ(dt->text(), QStringLiteral("0.02"));
}

}  // namespace
}  // namespace grova
