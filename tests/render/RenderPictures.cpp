// Renders the windows, the report's pages and the standard dialogs to PNG files, for a person
// to look at (nothing is compared): render_pictures <folder>. The printed report goes through
// the print dialog's PDF output and is turned into pictures by pdftoppm.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTextStream>
#include <functional>
#include <memory>

#include "app/frmMain.h"
#include "editors/analysis/frmCONTROL.h"
#include "editors/analysis/frmEARTHQUAKE.h"
#include "editors/analysis/frmFOURIE.h"
#include "editors/analysis/frmFREQPROP.h"
#include "editors/analysis/frmRESPONSE.h"
#include "editors/analysis/frmSanran.h"
#include "editors/soil/frmLAYER.h"
#include "editors/soil/frmMATERIAL.h"
#include "platform/QtDialogService.h"
#include "platform/QtText.h"
#include "platform/QtTranslation.h"
#include "platform/ScriptedDialogService.h"
#include "plot/DisplaySettingsRules.h"
#include "plot/PrintJob.h"
#include "report/frmAllPrint.h"
#include "state/ProgramState.h"
#include "state/StepProtocol.h"
#include "tests/plot/PdfInfo.h"
#include "tests/plot/ReportTestData.h"
#include "viewers/frmResDep.h"
#include "viewers/frmResWav.h"
#include "viewers/frmWFormat.h"

using namespace Qt::StringLiterals;

namespace grova {
namespace {

// The editors built here need a StepProtocol; this one drops each finished step, so opening and
// filling windows records no progress.
class NoSteps : public StepProtocol {
 public:
  void MarkStepDone(int, std::int16_t) override {}
};

// Holds what the groups of pictures share: the output folder, the scripted dialogs and one result
// flag. Each group builds its own ProgramState, so settings made for one never reach the next, and
// a picture that cannot be written does not stop the rest.
class Renderer {
 public:
  explicit Renderer(QString folder) : folder_(std::move(folder)) {}

  bool Save(QWidget& widget, const char* name) {
    widget.show();
    widget.activateWindow();
    // Pending show, layout and activation events are delivered first, so the grab sees the window
    // as it finally stands.
    QApplication::processEvents();
    const QString path = folder_ + QLatin1Char('/') + QString::fromUtf8(name) + ".png"_L1;
    const bool saved = widget.grab().save(path);
    QTextStream(stdout) << (saved ? "wrote " : "could not write ") << path << Qt::endl;
    // Once false, the flag stays false whatever is written later; main turns it into the exit
    // code.
    ok_ = ok_ && saved;
    return saved;
  }
  static void Click(QWidget& window, const char* name) {
    // A name that finds no button is passed over and leaves ok_ as it was.
    if (auto* button = window.findChild<QPushButton*>(QString::fromUtf8(name))) button->click();
    QApplication::processEvents();
  }

  void SoilEditors() {
    ProgramState state;
    // The layer editor is pictured twice from this state: with ITER0 at 20, and further down with
    // 0 for the picture named linear.
    state.analysisCase().control.ITER0 = 20;
    state.analysisCase().materials.NMAT = 4;
    {
      frmMATERIAL material(state, steps_);
      Click(material, "comMSample");
      Save(material, "frmMATERIAL");
      auto* type = material.findChild<QComboBox*>(QStringLiteral("CmbMTYP"));
      type->setCurrentIndex(2);
      // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user, so
      // the signal is sent by hand for handlers connected to it.
      Q_EMIT type->activated(2);
      Save(material, "frmMATERIAL-clay");
      // The window lives on the stack, so closing it must not make Qt delete it.
      material.setAttribute(Qt::WA_DeleteOnClose, false);
    }
    MaterialModelGraphs();
    {
      frmLAYER layer(state, steps_);
      Click(layer, "comSample");
      layer.findChild<QWidget*>(QStringLiteral("MSFlexGrid1"))->setFocus();
      Save(layer, "frmLAYER");
    }
    state.analysisCase().control.ITER0 = 0;
    {
      frmLAYER layer(state, steps_);
      Click(layer, "comSample");
      Save(layer, "frmLAYER-linear");
    }
  }

  // The material editor with the graph of each further model.
  void MaterialModelGraphs() {
    // One picture: the end of its file name, and a setter that fills row 1 of a new material
    // table.
    struct Model {
      const char* file;
      std::function<void(MaterialTable&)> set;
    };
    const Model models[] = {
        {"m01_hd",
         [](auto& m) {
           m.MTYP[1] = 1, m.GammaRef[1] = 0.001f, m.HMaxEq[1] = 0.2f, m.HMinEq[1] = 0.01f;
         }},
        {"m02_hyperbolic", [](auto& m) { m.MTYP[1] = 2, m.GammaRef[1] = 0.001f; }},
        {"m03_ro",
         [](auto& m) {
           m.MTYP[1] = 3, m.GMAX[1] = 10000, m.TfRO[1] = 10, m.AlphaRO[1] = 1, m.BetaRO[1] = 1;
         }},
        {"m12_port", [](auto& m) { m.MTYP[1] = 12, m.PlasticityIndex[1] = 20; }},
        {"m13_yasuda", [](auto& m) { m.MTYP[1] = 13, m.D50[1] = 0.2f; }},
        {"m14_pwri_clay", [](auto& m) { m.MTYP[1] = 14; }},
        {"m15_table", [](auto& m) { m.MTYP[1] = 15; }},
        {"m16_pwri_sand", [](auto& m) { m.MTYP[1] = 16, m.HMaxEq[1] = 20; }},
        {"m19", [](auto& m) { m.MTYP[1] = 19; }},
        {"m20", [](auto& m) { m.MTYP[1] = 20; }},
        {"m21", [](auto& m) { m.MTYP[1] = 21; }},
        {"m22", [](auto& m) { m.MTYP[1] = 22; }},
    };
    // A new state for each model keeps values such as GammaRef or HMaxEq of one model out of the
    // graph of the next.
    for (const Model& model : models) {
      ProgramState state;
      state.analysisCase().control.ITER0 = 20;
      state.analysisCase().materials.NMAT = 2;
      // The table is filled before the editor is built, so the editor starts out with the model in
      // place.
      model.set(state.analysisCase().materials);
      frmMATERIAL material(state, steps_);
      material.show();
      QApplication::processEvents();
      // The joined string is a temporary that lives until Save returns, so its c_str() stays valid
      // throughout the call.
      Save(material, (std::string("frmMATERIAL-") + model.file).c_str());
      material.setAttribute(Qt::WA_DeleteOnClose, false);
    }
  }

  void AnalysisWindows() {
    ProgramState state;
    frmMain main(state);
    Save(main, "frmMain");
    frmCONTROL control(state.analysisCase(), steps_);
    Save(control, "frmCONTROL");
    frmEARTHQUAKE earthquake(state.analysisCase(), state.paths, steps_);
    Save(earthquake, "frmEARTHQUAKE");
  }

  static void Choose(QWidget& window, const QString& option) {
    // setChecked emits toggled but not clicked, and nothing at all when the option is already
    // chosen.
    if (auto* button = window.findChild<QRadioButton*>(option)) button->setChecked(true);
    QApplication::processEvents();
  }
  static void Type(QWidget& window, const char* field, const QString& text) {
    if (auto* edit = window.findChild<QLineEdit*>(QString::fromUtf8(field))) {
      // Follows a user who enters the field, fills it and leaves it. setText emits textChanged but
      // not textEdited.
      edit->setFocus();
      edit->setText(text);
      edit->clearFocus();
    }
  }

  // The response options with each group of the frequency dependence shown, the pattern
  // window with each type, the Fourier and frequency-property requests.
  void ResponseWindows() {
    ProgramState state;
    // Set before the window is built: the first picture shows IANATP 2, and the radio buttons then
    // lead to 4 and 5.
    state.analysisCase().response.ISCAT = 2;
    state.analysisCase().response.IANATP = 2;
    {
      frmRESPONSE response(state);
      Save(response, "frmRESPONSE-2");
      Choose(response, QStringLiteral("optIANATP(4)"));
      Save(response, "frmRESPONSE-4");
      Choose(response, QStringLiteral("optIANATP(5)"));
      Save(response, "frmRESPONSE-5");
      Click(response, "comSanran");
      // The pattern window is reached through the state; when the click opened none, its four
      // pictures are skipped.
      if (QWidget* pattern = state.sanranDialog.data()) {
        for (int type = 1; type <= 4; ++type) {
          Choose(*pattern, QStringLiteral("optMHTP(%1)").arg(type));
          Save(*pattern, QStringLiteral("frmSanran-%1").arg(type).toUtf8().constData());
        }
        // The pattern window goes before the response window from which it was opened.
        delete pattern;
      }
      response.setAttribute(Qt::WA_DeleteOnClose, false);
    }
    state.analysisCase().control.IMULT = 2;
    {
      frmRESPONSE response(state);
      Save(response, "frmRESPONSE-two-directions");
    }
    {
      frmFOURIE fourier(state.analysisCase());
      Type(fourier, "txtNFFile", QStringLiteral("2"));
      Type(fourier, "txtTime(1)", QStringLiteral("1,3-5"));
      Save(fourier, "frmFOURIE");
    }
    {
      frmFREQPROP freqProp(state);
      Type(freqProp, "txtNPFile", QStringLiteral("1"));
      Type(freqProp, "txtPROP", QStringLiteral("1,3-5"));
      Save(freqProp, "frmFREQPROP");
    }
  }

  void Report(int layers) {
    ProgramState state;
    state.results = testing::MakeResults(layers);
    // The display settings are worked out from the run's maxima before the window that draws with
    // them is built.
    ApplyRunToDisplaySettings(state.display, state.results->max);
    state.paths.CaseFolder = ToUtf8(folder_) + "/";
    frmAllPrint report(state);
    report.setAttribute(Qt::WA_DeleteOnClose, false);
    Save(report, "report-page1");
    Click(report, "comNext");
    Save(report, "report-page2");
    // Made as small as the window allows, and a little larger.
    const QSize design = report.size();
    Click(report, "comDep");
    // Qt holds a resize to the window's minimum size, so asking for 1 x 1 gives the smallest
    // window allowed.
    report.resize(1, 1);
    Save(report, "report-smallest");
    // Evaluated from the left: 900 x 600 becomes 1800 x 1200 and then 600 x 400. Writing (2 / 3)
    // would give 0 in integers.
    report.resize(design * 2 / 3);
    Save(report, "report-two-thirds");
    report.resize(design);
    const QString pdf = folder_ + "/report.pdf"_L1;
    // The answer has to be queued before the click that opens the print dialog. The lambda holds
    // its own copy of the path.
    dialogs_.QueuePrint(true, [pdf](QPrinter& printer) {
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(pdf);
    });
    Click(report, "comPrintOut");
    // Waits for the program to end and returns its exit code, or a negative value when it cannot
    // start or crashes, so a machine without pdftoppm ends with ok_ false. At 60 dots per inch an
    // A4 page 210 mm wide becomes about 496 pixels.
    const int converted = QProcess::execute(
        QStringLiteral("pdftoppm"), {"-r"_L1, "60"_L1, "-png"_L1, pdf, folder_ + "/report-pdf"_L1});
    QTextStream(stdout) << "pdftoppm " << pdf << ": " << converted << Qt::endl;
    ok_ = ok_ && converted == 0;
  }

  // A printed PDF turned into pictures.
  void PdfPictures(const QString& pdf, const char* name) {
    const int converted = QProcess::execute(
        QStringLiteral("pdftoppm"),
        {"-r"_L1, "60"_L1, "-png"_L1, pdf, folder_ + QLatin1Char('/') + QString::fromUtf8(name)});
    QTextStream(stdout) << "pdftoppm " << pdf << ": " << converted << Qt::endl;
    ok_ = ok_ && converted == 0;
  }

  // The depth viewer with its printed page, and the waveform viewer with a portrait and a
  // landscape sheet and their printed sheets.
  void Viewers(int layers) {
    ProgramState state;
    state.results = testing::MakeResults(layers);
    ApplyRunToDisplaySettings(state.display, state.results->max);
    state.paths.CaseFolder = ToUtf8(folder_) + "/";
    // The name serves for the window's picture, the PDF and the PDF's pictures, so each call needs
    // its own or it overwrites the files of the one before.
    const auto depthViewer = [&](const std::string& name) {
      frmResDep depth(state);
      depth.setAttribute(Qt::WA_DeleteOnClose, false);
      Save(depth, name.c_str());
      const QString pdf = folder_ + QLatin1Char('/') + QString::fromStdString(name) + ".pdf"_L1;
      testing::QueuePdfPrint(dialogs_, pdf);
      depth.PrintVisibleColumns();
      PdfPictures(pdf, (name + "-pdf").c_str());
    };
    depthViewer("depth-viewer");
    // After the report has set its column widths.
    ResetReportDepthItems(state.display.depthView);
    depthViewer("depth-viewer-report-widths");
    // Sheets 3 and 4: the largest count of panels, portrait and landscape.
    WaveSheetLayout& layout = state.display.waveSheets;
    layout.SheetCount = 4;
    // A code is ten times the layer plus the number of the wave kind: 43 is layer 4, kind 3. The
    // zeros fill slots beyond the sheet's count.
    const std::int16_t codes[2][5] = {{11, 21, 31, 0, 0}, {31, 43, 57, 68, 81}};
    for (int s = 1; s <= 4; ++s) {
      layout.SheetWaveCount[s] = s == 1 ? 3 : s == 2 ? 5 : kMaxSheetWaves;
      for (int k = 1; k <= kMaxSheetWaves; ++k) {
        // Runs through layers 1 to 8 and starts again: k = 8 gives 8, k = 9 gives 1. The run
        // therefore needs at least eight layers, as main asks for.
        const int layer = (k - 1) % 8 + 1;
        // On sheets 3 and 4 odd slots take kind 1 and even slots kind 3: k = 1 gives 11, k = 2
        // gives 23, k = 9 gives 11 again.
        layout.WaveCode[s][k] = s <= 2
                                    ? (k <= 5 ? codes[s - 1][k - 1] : 0)
                                    : static_cast<std::int16_t>(10 * layer + (k % 2 == 0 ? 3 : 1));
      }
      // Odd sheets are portrait (1) and even ones landscape (2), so both forms appear with few
      // panels and with the full count.
      layout.SheetOrientation[s] = static_cast<std::int16_t>(s % 2 == 1 ? 1 : 2);
      layout.SheetTitle[s] = "加速度時刻歴波形";
    }
    // A scale other than 0 replaces the automatic one, here for the first panel of sheet 2 alone.
    layout.WaveScale[2][1] = 200;
    frmResWav waves(state);
    waves.show();
    if (frmWFormat* dialog = waves.LayoutDialog()) {
      Save(*dialog, "wave-layout-dialog");
      dialog->Draw();
    }
    Save(waves, "wave-viewer-sheet1");
    waves.NextSheet();
    Save(waves, "wave-viewer-sheet2");
    waves.NextSheet();
    Save(waves, "wave-viewer-sheet3-20-panels");
    waves.NextSheet();
    Save(waves, "wave-viewer-sheet4-20-panels");
    const QString pdf = folder_ + "/wave-viewer.pdf"_L1;
    testing::QueuePdfPrint(dialogs_, pdf);
    waves.PrintSheets();
    // One queued answer serves the whole print, which is read back as four files. Jobs count from
    // 0, the picture names from 1.
    for (int job = 0; job < 4; ++job) {
      const std::string name = "wave-viewer-pdf" + std::to_string(job + 1);
      PdfPictures(PdfFileOfJob(pdf, 4, job), name.c_str());
    }
  }

  void StandardDialogs() {
    {
      // Gives the dialog a file that matches its filter. The inner scope closes the file, so it is
      // complete before the folder is listed.
      QFile dat(folder_ + "/sample-case.dat"_L1);
      if (dat.open(QIODevice::WriteOnly)) dat.write("1\r\n");
    }
    QFileDialog files(nullptr, QString(), folder_, QStringLiteral("*.dat"));
    // A native dialog is not drawn by Qt widgets and could not be grabbed.
    files.setOption(QFileDialog::DontUseNativeDialog);
    files.setAcceptMode(QFileDialog::AcceptSave);
    SetUpFileColumns(files);
    files.show();
    // QFileDialog reads the folder on another thread and its rows arrive as events, so one round
    // may be too early. Twenty rounds of up to 50 ms take a second at most.
    for (int i = 0; i < 20; ++i) QApplication::processEvents(QEventLoop::AllEvents, 50);
    Save(files, "file-dialog");
    QMessageBox finished(
        QMessageBox::NoIcon, ApplicationTitle(), QString::fromUtf8("解析終了しました"));
    finished.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    KeepTitleWhole(finished);
    // Save only shows the box; exec() would wait for an answer that nobody gives.
    Save(finished, "message-box");
    QPrinter printer;
    QPrintDialog print(&printer);
    Save(print, "print-dialog");
  }

  bool ok() const { return ok_; }

 private:
  QString folder_;
  NoSteps steps_;
  // Declared before installed_, which refers to it: members are destroyed in reverse order, so the
  // service is uninstalled while it still exists.
  ScriptedDialogService dialogs_;
  ScopedDialogService installed_{dialogs_};
  bool ok_ = true;
};

}  // namespace
}  // namespace grova

int main(int argc, char** argv) {
  // QApplication loads the platform plugin when it is built, so the choice must come first. A
  // value already in the environment wins.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  // Checked after QApplication has taken its own options out of argc, so -platform and its value
  // do not count as folders.
  if (argc != 2) {
    QTextStream(stderr) << "usage: render_pictures <folder>" << Qt::endl;
    return 2;
  }
  // An absolute path means the same to this program and to pdftoppm.
  const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
  if (!QDir().mkpath(folder)) {
    QTextStream(stderr) << "cannot make " << folder << Qt::endl;
    return 1;
  }
  // Installed before the first window, so that Qt's own texts are translated when the dialogs are
  // built.
  grova::InstallQtJapaneseTranslation();
  grova::Renderer renderer(folder);
  renderer.SoilEditors();
  renderer.AnalysisWindows();
  renderer.ResponseWindows();
  renderer.Report(8);
  renderer.Viewers(8);
  renderer.StandardDialogs();
  return renderer.ok() ? 0 : 1;
}
