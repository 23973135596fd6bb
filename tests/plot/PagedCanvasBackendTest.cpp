// The paged back end writing a PDF: paper size and orientation per page within one job, no
// blank page after the last NewPage, and a job that cannot start is reported as failed.
#include <gtest/gtest.h>

#include <QFile>
#include <QPdfWriter>
#include <QPrinter>
#include <QTemporaryDir>

#include "plot/PagedCanvasBackend.h"
#include "tests/plot/PdfInfo.h"

namespace grova {
namespace {

// Paper and orientation are set before the first mark, so each call asks for its own sheet. The
// closing NewPage leaves the job just past a finished page, which is the state EndDoc or the next
// call starts from.
void DrawPage(PlotCanvas& canvas, std::int16_t paper, std::int16_t orientation) {
  canvas.SetPaperSize(paper);
  canvas.SetOrientation(orientation);
  canvas.Line(10, 10, 100, 100);
  canvas.MoveTo(20, 20);
  canvas.PrintText(QString::fromUtf8("深度方向最大値分布図"), true);
  canvas.NewPage();
}

TEST(PagedCanvasBackend, PdfPagesTakeTheirOwnPaperAndOrientation) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("job.pdf"));
  {
    // Leaving this block destroys the canvas, then the back end, then the writer, so nothing still
    // holds the PDF when pdfinfo reads it.
    QPdfWriter writer(path);
    PagedCanvasBackend backend(writer);
    PlotCanvas canvas(backend);
    canvas.ScaleMillimetres();
    DrawPage(canvas, PageSetup::kA4, PageSetup::kLandscape);
    DrawPage(canvas, PageSetup::kA4, PageSetup::kPortrait);
    DrawPage(canvas, PageSetup::kA3, PageSetup::kPortrait);
    DrawPage(canvas, PageSetup::kA3, PageSetup::kLandscape);
    canvas.EndDoc();
    EXPECT_FALSE(backend.Failed());
    EXPECT_EQ(backend.PageCount(), 4);
  }
  const auto pages = testing::ReadPdfPages(path);
  // Both assertions stop the test before sizes is indexed; ok is also false when pdfinfo cannot be
  // run.
  ASSERT_TRUE(pages.ok);
  ASSERT_EQ(pages.count, 4);  // EndDoc right after NewPage adds no blank page
  // Sizes are compared in points within 1.5: 297 mm x 72 / 25.4 = 841.9 wide and 595.3 high for
  // landscape A4.
  EXPECT_TRUE(testing::IsSize(pages.sizes[0], 297, 210));
  EXPECT_TRUE(testing::IsSize(pages.sizes[1], 210, 297));
  EXPECT_TRUE(testing::IsSize(pages.sizes[2], 297, 420));
  EXPECT_TRUE(testing::IsSize(pages.sizes[3], 420, 297));
}

TEST(PagedCanvasBackend, PrinterWritingPdfWorksTheSame) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("printed.pdf"));
  // Unlike the writer above, the printer outlives the block, so the file must be complete without
  // the printer being destroyed.
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(path);
  {
    PagedCanvasBackend backend(printer);
    PlotCanvas canvas(backend);
    canvas.ScaleMillimetres();
    DrawPage(canvas, PageSetup::kA4, PageSetup::kLandscape);
    DrawPage(canvas, PageSetup::kA4, PageSetup::kPortrait);
    canvas.EndDoc();
    EXPECT_FALSE(backend.Failed());
  }
  const auto pages = testing::ReadPdfPages(path);
  ASSERT_TRUE(pages.ok);
  ASSERT_EQ(pages.count, 2);
  EXPECT_TRUE(testing::IsSize(pages.sizes[0], 297, 210));
  EXPECT_TRUE(testing::IsSize(pages.sizes[1], 210, 297));
}

TEST(PagedCanvasBackend, UnwritableFileFailsTheJob) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QStringLiteral("/nonexistent-folder/of/report.pdf"));
  PagedCanvasBackend backend(printer);
  PlotCanvas canvas(backend);
  canvas.ScaleMillimetres();
  DrawPage(canvas, PageSetup::kA4, PageSetup::kLandscape);
  // Failure is checked after one page and before any EndDoc, so it must already show while
  // drawing.
  EXPECT_TRUE(backend.Failed());
  backend.Abandon();
  EXPECT_FALSE(QFile::exists(QStringLiteral("/nonexistent-folder/of/report.pdf")));
}

}  // namespace
}  // namespace grova
