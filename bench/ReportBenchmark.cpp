// Speed of the report on the largest run's results (100 layers, 40000 steps): opening the
// report window, which lays out the depth page and every acceleration sheet (18 pages), and
// printing all 18 pages to a PDF through the print dialog.
#include <QApplication>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <cmath>
#include <memory>
#include <string>

#include "bench/BenchCases.h"
#include "bench/BenchRun.h"
#include "bench/BenchSupport.h"
#include "platform/ScriptedDialogService.h"
#include "report/frmAllPrint.h"
#include "state/ProgramState.h"

namespace grova::bench {
namespace {

// The program's state after the largest run, made once.
ProgramState& StateAfterLargestRun(std::string& error) {
  // Both statics are set up once per process, so the two report benchmarks share one solver run. A
  // failure is kept as well, and each caller gets the same text.
  static ProgramState state;
  static std::string failure = [] {
    PreparedRun run = PrepareLargestRun();
    if (!run.error.empty()) return run.error;
    const RunOutcome outcome = RunWithPreparedOutputs(run, state.results, state.display);
    state.paths = run.paths;
    return outcome.status == RunStatus::Succeeded ? std::string() : outcome.message;
  }();
  error = failure;
  return state;
}

// Asks the external pdfinfo for the page count. The result is -1 if it does not finish within 60
// seconds, exits with an error or prints no page line.
int PdfPageCount(const QString& path) {
  QProcess info;
  info.start(QStringLiteral("pdfinfo"), {path});
  if (!info.waitForFinished(60000) || info.exitCode() != 0) return -1;
  // The multiline option lets ^ match at the start of each line, not just at the start of the
  // output. A line "Pages:  18" gives 18.
  const auto match =
      QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption)
          .match(QString::fromUtf8(info.readAllStandardOutput()));
  return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// The first "max=" figure of page `page` of the PDF (the peak its first history panel prints),
// or NaN when there is none.
double FirstPrintedPeak(const QString& path, int page) {
  QProcess text;
  const QString number = QString::number(page);
  text.start(
      QStringLiteral("pdftotext"),
      {QStringLiteral("-f"), number, QStringLiteral("-l"), number, path, QStringLiteral("-")});
  if (!text.waitForFinished(60000) || text.exitCode() != 0) return std::nan("");
  const auto match = QRegularExpression(QStringLiteral("max=\\s*(-?[0-9]+\\.[0-9]+)"))
                         .match(QString::fromUtf8(text.readAllStandardOutput()));
  return match.hasMatch() ? match.captured(1).toDouble() : std::nan("");
}

// The window is built and destroyed inside the loop, so each iteration pays for the complete
// layout.
void BM_OpenReport(benchmark::State& state) {
  std::string error;
  ProgramState& program = StateAfterLargestRun(error);
  if (!Check(state, error.empty(), error)) return;
  for (auto _ : state) {
    frmAllPrint report(program);
    report.show();
    // The events posted by show() are handled here, inside the timed part.
    QCoreApplication::processEvents();
    // 17 sheets and the depth page make the 18 pages of the label.
    if (!Check(state,
               report.ReportSheetCount() == 17 &&
                   report.PageLabelText() == QStringLiteral("Page 1/18"),
               "sheets: " + std::to_string(report.ReportSheetCount()))) {
      break;
    }
  }
}
BENCHMARK(BM_OpenReport)->Apply([](auto* b) { Timed(b, 3.0); });

void BM_PrintReportToPdf(benchmark::State& state) {
  std::string error;
  ProgramState& program = StateAfterLargestRun(error);
  if (!Check(state, error.empty(), error)) return;
  const QString pdf = QString::fromStdString(MakeFolder("report") + "/report.pdf");
  ScriptedDialogService dialogs;
  ScopedDialogService installed(dialogs);
  frmAllPrint report(program);
  report.show();
  QCoreApplication::processEvents();
  bool checked = false;
  for (auto _ : state) {
    QFile::remove(pdf);
    dialogs.QueuePrint(true, [&pdf](QPrinter& printer) {
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(pdf);
    });
    report.PrintReport();
    if (checked) continue;
    checked = true;
    const int pages = PdfPageCount(pdf);
    if (!Check(state, pages == 18, "PDF pages: " + std::to_string(pages))) break;
    // The first sheet's first panel is the surface's acceleration: its printed peak (signed,
    // with two decimals) has the stored figure as its size; "result.max" keeps no sign.
    const double peak = std::fabs(FirstPrintedPeak(pdf, 2));
    if (!Check(state,
               IsStoredFigure(peak, kLargestSurfacePeak),
               "first sheet's peak " + std::to_string(peak) + " gal, stored " +
                   std::to_string(kLargestSurfacePeak))) {
      break;
    }
  }
}
BENCHMARK(BM_PrintReportToPdf)->Apply([](auto* b) { Timed(b, 5.0); });

}  // namespace
}  // namespace grova::bench

int main(int argc, char** argv) {
  // Qt picks its platform plugin when QApplication is constructed, so this must come first. A
  // platform already chosen in the environment is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  return grova::bench::RunBenchmarks(argc, argv);
}
