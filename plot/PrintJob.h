// Printing a figure through the print dialog: the dialog chooses a printer or a PDF file, then
// one or more print jobs run on it. A PDF is written beside its file and put in its place only
// when its whole job succeeded, so a failed print never leaves a half-written file (nor spoils
// an older one).
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace grova {

class PlotCanvas;

enum class PrintOutcome { Cancelled, Printed, Failed };

// Job k (0-based) is drawn by draw(canvas, k) on a fresh canvas; the job ends when `draw`
// returns (or at its EndDoc). With more than one job and a PDF file "name.pdf", job k goes to
// "name-<k + 1>.pdf". The jobs after a failed one are not started.
PrintOutcome PrintThroughDialog(QWidget* parent,
                                int jobs,
                                const std::function<void(PlotCanvas& canvas, int job)>& draw);

// The file a job of a PDF print goes to: `target` itself for a single job.
QString PdfFileOfJob(const QString& target, int jobs, int job);

// Runs PrintThroughDialog and shows "印刷できませんでした．" when a job failed.
PrintOutcome PrintOrReport(QWidget* parent,
                           int jobs,
                           const std::function<void(PlotCanvas& canvas, int job)>& draw);

// "印刷できませんでした．"
QString PrintFailedMessage();

}  // namespace grova
