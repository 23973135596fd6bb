/*
 * Shows the print dialog, then runs the jobs one after another on the same printer object and
 * stops at the first failure. For a PDF, a job draws into a ".part" file beside its target, which
 * is renamed on success and removed on failure. The reporting variant adds a message box for a
 * failure, while a cancelled dialog stays silent.
 */
#include "plot/PrintJob.h"

#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <filesystem>
#include <system_error>

#include "platform/DialogService.h"
#include "plot/PagedCanvasBackend.h"

namespace grova {

QString PrintFailedMessage() {
  return QString::fromUtf8("印刷できませんでした．");
}

QString PdfFileOfJob(const QString& target, int jobs, int job) {
  if (jobs <= 1) return target;
  const QFileInfo info(target);
  const QString suffix = info.suffix().isEmpty() ? QString() : QStringLiteral(".") + info.suffix();
  // Cuts at the last dot: "a.b.pdf" becomes "a.b-1.pdf" for job 0, and a plain "a" becomes "a-1".
  const QString stem = suffix.isEmpty() ? target : target.left(target.size() - suffix.size());
  return stem + QStringLiteral("-%1").arg(job + 1) + suffix;
}

namespace {

// One job on the printer; for a PDF through a partial file that replaces `file` at the end.
bool RunJob(QPrinter& printer,
            const QString& file,
            int job,
            const std::function<void(PlotCanvas&, int)>& draw) {
  const QString partial = file.isEmpty() ? QString() : file + QStringLiteral(".part");
  if (!partial.isEmpty()) printer.setOutputFileName(partial);
  bool ok = false;
  {
    // The inner block destroys the canvas and then the back end before the partial file is renamed
    // or removed.
    PagedCanvasBackend backend(printer);
    PlotCanvas paper(backend);
    draw(paper, job);
    if (!backend.Failed()) paper.EndDoc();
    // Asked again because ending the document can fail too.
    ok = !backend.Failed();
    if (!ok) backend.Abandon();
  }
  if (!partial.isEmpty()) {
    if (ok) {
      std::error_code error;
      // Replaces an existing target; the error code reports a failure without throwing.
      std::filesystem::rename(
          QFile::encodeName(partial).toStdString(), QFile::encodeName(file).toStdString(), error);
      ok = !error;
    }
    if (!ok) QFile::remove(partial);
  }
  return ok;
}

}  // namespace

PrintOutcome PrintThroughDialog(QWidget* parent,
                                int jobs,
                                const std::function<void(PlotCanvas& canvas, int job)>& draw) {
  QPrinter printer(QPrinter::HighResolution);
  if (!Dialogs().ShowPrintDialog(parent, printer)) return PrintOutcome::Cancelled;
  // Read before the loop, since RunJob points the printer at the partial file.
  const QString target =
      printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName() : QString();
  for (int job = 0; job < jobs; ++job) {
    const QString file = target.isEmpty() ? QString() : PdfFileOfJob(target, jobs, job);
    if (!RunJob(printer, file, job, draw)) return PrintOutcome::Failed;
  }
  return PrintOutcome::Printed;
}

PrintOutcome PrintOrReport(QWidget* parent,
                           int jobs,
                           const std::function<void(PlotCanvas& canvas, int job)>& draw) {
  const PrintOutcome outcome = PrintThroughDialog(parent, jobs, draw);
  if (outcome == PrintOutcome::Failed) {
    ShowMessage(parent, PrintFailedMessage(), MessageButtons::Ok, MessageIcon::Exclamation);
  }
  return outcome;
}

}  // namespace grova
