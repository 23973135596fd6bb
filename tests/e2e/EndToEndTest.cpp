// The whole program offscreen, through its real windows with the dialogs answered from a
// script: the sample case (sample materials, sample profile, equivalent-linear control data,
// the sample wave, a time-history, a transfer-function and a spectrum request) built by the
// windows' controls, saved, run with the real solver from the program folder, the report
// opened, paged through and printed to a PDF; then the result files and the PDF are checked.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

#include "app/RunWiring.h"
#include "app/frmMain.h"
#include "case/CaseFile.h"
#include "case/SampleData.h"
#include "platform/ProgramFolder.h"
#include "platform/ScriptedDialogService.h"
#include "report/frmAllPrint.h"
#include "state/ProgramState.h"
#include "tests/e2e/ResultTables.h"
#include "tests/plot/PdfInfo.h"

namespace grova {
namespace {

const QString kTitle = QStringLiteral("サンプル地盤 ELCentro NS");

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
  static T* Child(QWidget* parent, const char* name) {
    auto* w = parent->findChild<T*>(QString::fromUtf8(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  static void Click(QWidget* parent, const char* name) {
    auto* button = Child(parent, name);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled()) << name;
    button->click();
    QApplication::processEvents();
  }
  // Clicks the step button of the main window and returns the window it opened.
  QWidget* Open(const char* button, AppWindow kind) {
    Click(window.get(), button);
    QWidget* w = window->OpenWindow(kind);
    EXPECT_NE(w, nullptr) << button;
    if (w != nullptr) w->activateWindow();  // the user clicks into it
    return w;
  }
  // As the user types: the field gets the focus, takes the text, and Enter moves on, which
  // makes the field take its value.
  static void Type(QWidget* form, const char* field, const QString& text) {
    auto* edit = Child<QLineEdit>(form, field);
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(edit->isEnabled() && edit->isVisible()) << field;
    form->activateWindow();
    edit->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), edit) << field;
    edit->selectAll();
    edit->insert(text);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(edit, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(edit, &release);
    QApplication::processEvents();
    EXPECT_NE(QApplication::focusWidget(), edit) << field << ": Enter did not move on";
  }
  static void Choose(QWidget* form, const char* list, int layer) {
    auto* combo = Child<QComboBox>(form, list);
    ASSERT_NE(combo, nullptr);
    ASSERT_GE(combo->count(), layer) << list;
    combo->setCurrentIndex(layer - 1);
  }
  static void Select(QWidget* form, const char* option) {
    auto* button = Child<QRadioButton>(form, option);
    ASSERT_NE(button, nullptr);
    button->click();
  }
  QStringList Messages() const {
    QStringList texts;
    for (const auto& m : dialogs.messages()) texts << m.text;
    return texts;
  }

  // Steps 1 to 5 through their windows; each accept closes its window and marks its step.
  void BuildSampleCase();
  void RunCase();
  void CheckMaxTable();
  void CheckMergedHistories();
  void CheckTransferFunction();
  void CheckSpectrum();
  void PrintReport();

  std::string ResultFile(const char* name) const {
    return (caseDir + QStringLiteral("/sample/") + QString::fromUtf8(name)).toStdString();
  }

  QTemporaryDir root;
  QString caseDir;
  ScriptedDialogService dialogs;
  ScopedDialogService installed{dialogs};
  ProgramState state;
  std::unique_ptr<frmMain> window;
  e2e::MaxTable maxTable;
  double inputPeak = 0;  // gal
};

void EndToEnd::BuildSampleCase() {
  dialogs.QueueSaveFile(caseDir + QStringLiteral("/sample"));
  Click(window.get(), "comNew");

  QWidget* control = Open("comCONTROL", AppWindow::Control);
  ASSERT_NE(control, nullptr);
  Type(control, "txtTITLE", kTitle);
  Select(control, "optITL(1)");  // equivalent-linear
  Click(control, "comClose");
  ASSERT_EQ(window->OpenWindow(AppWindow::Control), nullptr)
      << Messages().join(u'\n').toStdString();

  QWidget* material = Open("comMATERIAL", AppWindow::Material);
  ASSERT_NE(material, nullptr);
  Click(material, "comMSample");
  Click(material, "comClose");
  ASSERT_EQ(window->OpenWindow(AppWindow::Material), nullptr);

  QWidget* layer = Open("comLAYER", AppWindow::Layer);
  ASSERT_NE(layer, nullptr);
  Click(layer, "comSample");
  Click(layer, "comClose");
  ASSERT_EQ(window->OpenWindow(AppWindow::Layer), nullptr);

  QWidget* wave = Open("comEARTHQUAKE", AppWindow::Earthquake);
  ASSERT_NE(wave, nullptr);
  Click(wave, "comSampl");
  Select(wave, "optLTYP(3)");  // the outcrop wave 2E, entered at the top of the base layer
  Click(wave, "comClose");
  ASSERT_EQ(window->OpenWindow(AppWindow::Earthquake), nullptr);
  ASSERT_EQ(state.analysisCase().CaseStatus.substr(0, 4), "1111");

  // Time histories: composite acceleration at the surface and the base, the incident wave at
  // the base, the strain of the top three layers.
  QWidget* time = Open("comTIMERESP", AppWindow::TimeResp);
  ASSERT_NE(time, nullptr);
  Type(time, "txtTime(1)", QStringLiteral("1,18"));
  Type(time, "txtTime(2)", QStringLiteral("18"));
  Type(time, "txtTime(3)", QStringLiteral("1-3"));
  Click(time, "comClose");
  ASSERT_EQ(window->OpenWindow(AppWindow::TimeResp), nullptr);

  // Transfer function: the surface's composite wave over the base's incident wave.
  QWidget* amp = Open("comAMPRESP", AppWindow::AmpResp);
  ASSERT_NE(amp, nullptr);
  Choose(amp, "cmbLAYER0", 1);
  Select(amp, "optLAYER0(0)");
  Choose(amp, "cmbLAYER1", 18);
  Select(amp, "optLAYER1(1)");
  Click(amp, "comClose");
  ASSERT_EQ(window->OpenWindow(AppWindow::AmpResp), nullptr);

  // Spectrum: absolute acceleration of the surface's composite wave, 5 % damping.
  QWidget* spectra = Open("comSPECOUT", AppWindow::SpecOut);
  ASSERT_NE(spectra, nullptr);
  Choose(spectra, "cmbLAYER", 1);
  Select(spectra, "optComp(0)");
  Select(spectra, "optITYP(1)");
  Type(spectra, "txtDMP(0)", QStringLiteral("0.05"));
  Click(spectra, "comClose");
  ASSERT_EQ(window->OpenWindow(AppWindow::SpecOut), nullptr);

  EXPECT_TRUE(dialogs.messages().empty()) << Messages().join(u'\n').toStdString();
  ASSERT_EQ(state.analysisCase().CaseStatus, "11111");
}

void EndToEnd::RunCase() {
  const QString path = caseDir + QStringLiteral("/sample.dat");
  dialogs.QueueSaveFile(caseDir + QStringLiteral("/sample"));
  dialogs.QueueMessage(MessageReply::Yes);  // in case the file already exists
  Click(window.get(), "comFsave");
  ASSERT_TRUE(QFile::exists(path));

  // The saved case holds what the windows stored.
  auto saved = std::make_unique<AnalysisCase>();
  CaseFileError error;
  ASSERT_TRUE(ReadCaseFile(path.toStdString(), *saved, error));
  EXPECT_EQ(saved->AnalysisTitle, kTitle.toStdString());
  EXPECT_EQ(saved->profile.NLAY, kSampleLayerCount);
  EXPECT_EQ(saved->timeRequests.TimeFileCount, 1);
  EXPECT_EQ(saved->transferRequests.TransferTarget[1][1], 1);
  EXPECT_EQ(saved->transferRequests.TransferBase[1][1], -18);
  EXPECT_EQ(saved->spectrumRequests.SpectrumLayer[1][1], 1);
  EXPECT_FLOAT_EQ(saved->spectrumRequests.SpectrumDamping[1][1][1], 5.0f);
  EXPECT_EQ(saved->motion.LTYP, 3);
  EXPECT_EQ(saved->motion.LIPT, kSampleLayerCount);

  dialogs.ClearRecord();
  ASSERT_TRUE(Child(window.get(), "comSend")->isEnabled());
  Click(window.get(), "comSend");
  // The sample's soft layer 13 strains just beyond 1 % under 265 gal: the end message is
  // followed by the line that says so.
  const QStringList messages = Messages();
  ASSERT_EQ(messages.size(), 2) << messages.join(u'\n').toStdString();
  EXPECT_EQ(messages[0], QStringLiteral("解析終了しました"));
  EXPECT_TRUE(messages[1].startsWith(
      QStringLiteral("ひずみが等価線形解析の適用範囲を超えました（13層目，最大ひずみ 1.")))
      << messages[1].toStdString();
  ASSERT_NE(state.results, nullptr) << "the run did not succeed";
}

// The rotation of every page of a PDF (pdfinfo -f 1 -l n): a page drawn landscape must have a
// landscape size, not a portrait page turned by the viewer.
std::vector<int> PageRotations(const QString& pdf, int pages) {
  QProcess info;
  info.start(QStringLiteral("pdfinfo"),
             {QStringLiteral("-f"),
              QStringLiteral("1"),
              QStringLiteral("-l"),
              QString::number(pages),
              pdf});
  std::vector<int> rotations;
  if (!info.waitForFinished(30000) || info.exitCode() != 0) return rotations;
  const QRegularExpression rot(QStringLiteral("^Page\\s+\\d+ rot:\\s+(\\d+)"),
                               QRegularExpression::MultilineOption);
  for (auto it = rot.globalMatch(QString::fromUtf8(info.readAllStandardOutput())); it.hasNext();) {
    rotations.push_back(it.next().captured(1).toInt());
  }
  return rotations;
}

// The sample wave's largest absolute value (gal), read from the file beside the program.
double SampleWavePeak() {
  TextLines text;
  std::string why;
  if (!ReadTextLines(GROVA_PROGRAM_DIR "/ELCenNS.acc", text, why)) return 0;
  double peak = 0;
  for (std::size_t i = 2; i < text.lines.size(); ++i) {
    const std::string& line = text.lines[i];
    for (std::size_t k = 0; k < line.size(); k += 10) {
      peak = std::max(peak, std::abs(NumberFromText(std::string_view(line).substr(k, 10))));
    }
  }
  return peak;
}

void EndToEnd::CheckMaxTable() {
  std::string why;
  ASSERT_TRUE(e2e::ReadMaxTable(ResultFile("ResultMx.csv"), kSampleLayerCount, maxTable, why))
      << why;
  EXPECT_EQ(maxTable.title, kTitle.toStdString());
  const auto& profile = SampleProfile();
  for (int i = 0; i < kSampleLayerCount; ++i) {
    SCOPED_TRACE(::testing::Message() << "layer " << i + 1);
    const e2e::MaxTableRow& row = maxTable.rows[static_cast<std::size_t>(i)];
    EXPECT_EQ(row.layer, i + 1);
    const double top = i == 0 ? 0.0 : profile[static_cast<std::size_t>(i - 1)].bottomDepth;
    EXPECT_NEAR(row.topDepth, top, 1e-3);
    EXPECT_GT(row.acc, 0);
    if (i + 1 == kSampleLayerCount) {
      // Displacements are relative to the top of the base layer; the base has no soil values.
      EXPECT_EQ(row.disp, 0);
      EXPECT_EQ(row.strain, 0);
      EXPECT_EQ(row.convVs, 0);
      continue;
    }
    EXPECT_GT(row.disp, 0);
    // Equivalent-linear: G/G0 and damping come from the layer's strain table, so the converged
    // Vs lies between Vs0 times the root of the table's smallest G/G0 and Vs0, and the damping
    // within the table's range.
    const SampleLayer& layer = profile[static_cast<std::size_t>(i)];
    const SampleStrainTable& curve =
        SampleMaterials()[static_cast<std::size_t>(layer.material - 1)].table;
    const auto [gLow, gHigh] = std::minmax_element(curve.gRatio.begin(), curve.gRatio.end());
    const auto [hLow, hHigh] = std::minmax_element(curve.damping.begin(), curve.damping.end());
    EXPECT_GT(row.strain, 0);
    EXPECT_GT(row.stress, 0);
    EXPECT_GE(row.convVs, layer.vs * std::sqrt(*gLow) - 0.1);
    EXPECT_LE(row.convVs, layer.vs * std::sqrt(*gHigh) + 0.1);
    EXPECT_GE(row.damping, 100 * *hLow - 1e-3);
    EXPECT_LE(row.damping, 100 * *hHigh + 1e-3);
  }
  // The sample wave as the outcrop motion of this soft profile: the surface shakes with a few
  // hundred gal, not less than 0.4 and not more than 2.5 times the input's peak.
  inputPeak = SampleWavePeak();
  ASSERT_GT(inputPeak, 100);
  const double surface = maxTable.rows[0].acc;
  EXPECT_GT(surface, 0.4 * inputPeak);
  EXPECT_LT(surface, 2.5 * inputPeak);
  // The same-time tables follow, at an instant inside the record.
  ASSERT_GE(maxTable.trailer.size(), 2u);
  bool foundSameTime = false;
  for (const auto& line : maxTable.trailer) {
    const std::string_view head = "相対変位が最大時の同時刻の深度分布 (Time=";
    if (line.rfind(head, 0) != 0) continue;
    foundSameTime = true;
    const double t = NumberFromText(std::string_view(line).substr(head.size()));
    EXPECT_GT(t, 0);
    EXPECT_LT(t, 2688 * 0.02);
  }
  EXPECT_TRUE(foundSameTime);
}

void EndToEnd::CheckMergedHistories() {
  std::vector<e2e::HistorySection> sections;
  std::string title;
  std::string why;
  ASSERT_TRUE(e2e::ReadMergedHistories(ResultFile("time.out"), sections, title, why)) << why;
  EXPECT_EQ(title, kTitle.toStdString());
  struct Expected {
    const char* caption;
    int layer;
    double peak;      // the maximum table's value of the same layer
    double relative;  // tolerance: the table's and the file's rounding
  };
  const auto& rows = maxTable.rows;
  const std::vector<Expected> expected = {
      {"  Acc.(E+F) (gal)  ", 1, rows[0].acc, 2e-3},
      {"  Acc.(E+F) (gal)  ", 18, rows[17].acc, 2e-3},
      // The incident wave at the top of the base is half the outcrop wave; the cut-off at
      // 20 Hz takes a little off its peak.
      {"  Acc.( E ) (gal)  ", 18, inputPeak / 2, 0.03},
      {"  STRAIN (%)  ", 1, rows[0].strain, 5e-3},
      {"  STRAIN (%)  ", 2, rows[1].strain, 5e-3},
      {"  STRAIN (%)  ", 3, rows[2].strain, 5e-3},
  };
  ASSERT_EQ(sections.size(), expected.size());
  for (std::size_t k = 0; k < expected.size(); ++k) {
    const e2e::HistorySection& s = sections[k];
    SCOPED_TRACE(::testing::Message() << "section " << k + 1 << s.caption << s.layer);
    EXPECT_EQ(s.caption, expected[k].caption);
    EXPECT_EQ(s.layer, expected[k].layer);
    EXPECT_EQ(s.steps, 2688);
    EXPECT_NEAR(s.dt, 0.02, 1e-9);
    EXPECT_EQ(static_cast<int>(s.values.size()), s.steps);
    EXPECT_GT(expected[k].peak, 0);
    EXPECT_NEAR(s.Peak(), expected[k].peak, expected[k].relative * expected[k].peak + 0.01);
  }
}

// One layer of a horizontally layered column for the closed-form transfer function.
struct ColumnLayer {
  double thickness;  // m (unused for the base)
  double density;    // t/m3
  double vs;         // m/s
  double damping;    // fraction
};

// |(E1 + F1) / E_base| of vertically travelling SH waves through the layers at `frequency`
// (Hz), with the complex modulus G (1 + 2 i h): the recursion of Kramer (1996), eq. 7.34,
// from E1 = F1 = 1 at the free surface.
double ColumnTransfer(const std::vector<ColumnLayer>& layers, double frequency) {
  using C = std::complex<double>;
  const double omega = 2 * std::acos(-1.0) * frequency;
  C e(1), f(1);
  for (std::size_t m = 0; m + 1 < layers.size(); ++m) {
    const ColumnLayer& a = layers[m];
    const ColumnLayer& b = layers[m + 1];
    const C vsA = a.vs * std::sqrt(C(1, 2 * a.damping));
    const C vsB = b.vs * std::sqrt(C(1, 2 * b.damping));
    const C alpha = a.density * vsA / (b.density * vsB);
    const C up = std::exp(C(0, 1) * omega / vsA * a.thickness);
    const C down = 1.0 / up;
    const C eNext = 0.5 * (e * (1.0 + alpha) * up + f * (1.0 - alpha) * down);
    const C fNext = 0.5 * (e * (1.0 - alpha) * up + f * (1.0 + alpha) * down);
    e = eNext;
    f = fNext;
  }
  return std::abs(2.0 / e);
}

void EndToEnd::CheckTransferFunction() {
  e2e::FrequencyTable table;
  std::string why;
  ASSERT_TRUE(e2e::ReadFrequencyTable(ResultFile("transf.out"), 3, 1, table, why)) << why;
  EXPECT_EQ(table.headerLines[0], "Transfar Function");
  EXPECT_EQ(table.headerLines[1], kTitle.toStdString());
  EXPECT_EQ(table.headerLines[2], "Freq.(Hz),Period(s), 1[E+F]/18[ E ]");
  const std::vector<double>& amp = table.columns[0];
  ASSERT_GT(amp.size(), 100u);
  for (std::size_t j = 0; j < amp.size(); ++j) {
    ASSERT_GT(table.frequency[j], 0);
    ASSERT_NEAR(table.period[j] * table.frequency[j], 1, 2e-3) << "row " << j;
    ASSERT_GE(amp[j], 0);
  }
  // At the lowest frequency the column moves as one: the surface's E+F is twice the base's E.
  EXPECT_NEAR(amp[0], 2, 0.02);
  // The peak lies at the fundamental frequency of the softened column: the closed form with
  // the converged Vs and damping of the maximum table and the profile's unit weights.
  std::vector<ColumnLayer> column;
  for (int i = 0; i < kSampleLayerCount; ++i) {
    const SampleLayer& layer = SampleProfile()[static_cast<std::size_t>(i)];
    const e2e::MaxTableRow& row = maxTable.rows[static_cast<std::size_t>(i)];
    const bool base = i + 1 == kSampleLayerCount;
    column.push_back({layer.thickness,
                      layer.unitWeight,
                      base ? layer.vs : row.convVs,
                      base ? SampleMaterials()[3].elasticDamping : row.damping / 100});
  }
  std::vector<double> expected;
  for (double f : table.frequency) expected.push_back(ColumnTransfer(column, f));
  const auto peakOf = [&](const std::vector<double>& v) {
    return static_cast<std::size_t>(std::max_element(v.begin(), v.end()) - v.begin());
  };
  const std::size_t peak = peakOf(amp);
  const std::size_t expectedPeak = peakOf(expected);
  EXPECT_NEAR(
      table.frequency[peak], table.frequency[expectedPeak], 0.03 * table.frequency[expectedPeak]);
  EXPECT_NEAR(amp[peak], expected[expectedPeak], 0.1 * expected[expectedPeak]);
  EXPECT_GT(amp[peak], 3);
}

void EndToEnd::CheckSpectrum() {
  e2e::FrequencyTable table;
  std::string why;
  ASSERT_TRUE(e2e::ReadFrequencyTable(ResultFile("resp.out"), 4, 1, table, why)) << why;
  EXPECT_EQ(table.headerLines[0], "Response Spectra (Acc.=cm/s2 Vel.=cm/s Dis=cm)");
  EXPECT_EQ(table.headerLines[1], kTitle.toStdString());
  EXPECT_EQ(table.headerLines[2], "Freq.(Hz),Period(s), Layer= 1[E+F]");
  EXPECT_EQ(table.headerLines[3], "         ,         ,Abs.Acc.h5.0% ");
  const std::vector<double>& sa = table.columns[0];
  ASSERT_GT(sa.size(), 100u);
  for (std::size_t j = 0; j < sa.size(); ++j) {
    ASSERT_GT(table.frequency[j], 0);
    ASSERT_NEAR(table.period[j] * table.frequency[j], 1, 2e-3) << "row " << j;
    ASSERT_GT(sa[j], 0);
  }
  // At the shortest period the oscillator nearly follows the ground: the spectrum is about the
  // surface's peak acceleration; at resonance it is amplified, at long periods it falls off.
  // The shortest period is that of the cut-off (20 Hz), where an oscillator of 5 % damping
  // still amplifies the record's content near 20 Hz a little, and the band-limited motion
  // peaks slightly above its largest sample: a few percent above the peak acceleration.
  const double pga = maxTable.rows[0].acc;
  const auto shortest =
      std::max_element(table.frequency.begin(), table.frequency.end()) - table.frequency.begin();
  EXPECT_GT(sa[static_cast<std::size_t>(shortest)], 0.97 * pga);
  EXPECT_LT(sa[static_cast<std::size_t>(shortest)], 1.08 * pga);
  const double peak = *std::max_element(sa.begin(), sa.end());
  EXPECT_GT(peak, 1.5 * pga);
  EXPECT_LT(peak, 5 * pga);
  const auto longest =
      std::min_element(table.frequency.begin(), table.frequency.end()) - table.frequency.begin();
  EXPECT_LT(sa[static_cast<std::size_t>(longest)], 0.2 * pga);
}

void EndToEnd::PrintReport() {
  auto* report = qobject_cast<frmAllPrint*>(Open("comAllPrint", AppWindow::AllPrint));
  ASSERT_NE(report, nullptr);
  const int pages = report->ReportSheetCount() + 1;
  EXPECT_EQ(pages, 4);  // the depth page and three sheets of six layers
  EXPECT_EQ(report->PageLabelText(), QStringLiteral("Page 1/%1").arg(pages));
  for (int k = 2; k <= pages; ++k) {
    Click(report, "comNext");
    EXPECT_EQ(report->PageLabelText(), QStringLiteral("Page %1/%2").arg(k).arg(pages));
  }

  const QString pdf = root.filePath(QStringLiteral("report.pdf"));
  dialogs.ClearRecord();
  dialogs.QueuePrint(true, [pdf](QPrinter& printer) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
  });
  Click(report, "comPrintOut");
  EXPECT_EQ(dialogs.printDialogs(), 1);
  EXPECT_TRUE(dialogs.messages().empty()) << Messages().join(u'\n').toStdString();
  const auto read = testing::ReadPdfPages(pdf);
  ASSERT_TRUE(read.ok);
  ASSERT_EQ(read.count, pages);
  // The depth page on A4 landscape, the wave sheets on A4 portrait.
  EXPECT_TRUE(testing::IsSize(read.sizes[0], 297, 210)) << read.sizes[0].width();
  for (int k = 1; k < read.count; ++k) {
    const QSizeF size = read.sizes[static_cast<std::size_t>(k)];
    EXPECT_TRUE(testing::IsSize(size, 210, 297)) << "page " << k + 1 << ": " << size.width();
  }
  EXPECT_EQ(PageRotations(pdf, read.count), std::vector<int>(static_cast<std::size_t>(pages), 0));
  // For a person to look at: GROVA_REPORT_PICTURES names a folder that gets the PDF.
  const QByteArray pictures = qgetenv("GROVA_REPORT_PICTURES");
  if (!pictures.isEmpty()) {
    QFile::remove(QString::fromUtf8(pictures) + QStringLiteral("/e2e-report.pdf"));
    QFile::copy(pdf, QString::fromUtf8(pictures) + QStringLiteral("/e2e-report.pdf"));
  }
}

TEST_F(EndToEnd, SampleCaseRunsAndPrintsItsReport) {
  ASSERT_NO_FATAL_FAILURE(BuildSampleCase());
  ASSERT_NO_FATAL_FAILURE(RunCase());
  ASSERT_NO_FATAL_FAILURE(CheckMaxTable());
  CheckMergedHistories();
  CheckTransferFunction();
  CheckSpectrum();
  PrintReport();
  EXPECT_EQ(dialogs.unexpected(), 0);
  EXPECT_TRUE(dialogs.AllRepliesUsed());
}

}  // namespace
}  // namespace grova
