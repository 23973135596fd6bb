// The paged back end of PlotCanvas: a printer (QPrinter, which also writes a PDF when the print
// dialog chose a file) or a PDF writer (QPdfWriter). One back end holds one print job: the
// first drawing begins the job, each further page takes the paper size and orientation in force
// when its first drawing begins, and EndDocument ends the job.
//
// The device is asked for kPrintDotsPerInch, so DrawWidth counts the same dots on every
// printer that takes it and in every PDF; user millimetres map to the dots the device has. (0, 0)
// is the top-left corner of the printable area: a PDF has no margins, a printer keeps its hardware
// margins.
#pragma once

#include <QPagedPaintDevice>
#include <QPainter>
#include <QString>

#include "plot/PlotCanvas.h"

namespace grova {

inline constexpr int kPrintDotsPerInch = 600;

class PagedCanvasBackend : public CanvasBackend {
 public:
  // The device must outlive the back end; the back end sets its resolution before the job.
  explicit PagedCanvasBackend(QPagedPaintDevice& device);
  ~PagedCanvasBackend() override;

  // True once beginning the job or a page failed (no room on the disk, an unwritable PDF
  // file, a printer that went away); from then on nothing more is drawn.
  bool Failed() const { return failed_; }
  // Pages begun so far.
  int PageCount() const { return pages_; }
  // Ends an open job without finishing it (after a failure); the caller discards the output.
  void Abandon();

  RenderContext Context() const override;
  QSizeF DeviceSize() const override;
  void Clear(const QColor& background) override;
  void DrawLine(QPointF from, QPointF to, const QColor& color, double width) override;
  void DrawBox(const QRectF& box, const QColor& color, double width, bool filled) override;
  void DrawCircle(QPointF centre, double radius, const QColor& color, double width) override;
  void DrawText(QPointF topLeft,
                const QString& text,
                const QFont& font,
                const QColor& color) override;
  double TextWidth(const QString& text, const QFont& font) const override;
  double LineHeight(const QFont& font) const override;
  bool Paged() const override { return true; }
  void BeginPage(const PageSetup& setup) override;
  void EndDocument() override;

 private:
  bool Drawing() const { return painter_.isActive() && !failed_; }
  QPageLayout LayoutFor(const PageSetup& setup) const;
  void ApplyPageSetup(const PageSetup& setup);

  QPagedPaintDevice& device_;
  QPainter painter_;
  PageSetup current_;
  bool failed_ = false;
  bool ended_ = false;
  int pages_ = 0;
  double dotsPerInch_ = kPrintDotsPerInch;
};

}  // namespace grova
