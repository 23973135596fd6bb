#include "plot/PagedCanvasBackend.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>

namespace grova {

namespace {

QPen PenOf(const QColor& color, double width) {
  QPen pen(color);
  pen.setWidthF(width <= 1 ? 1 : width);  // one dot at the least, so a line never vanishes
  pen.setCapStyle(Qt::FlatCap);
  pen.setJoinStyle(Qt::MiterJoin);
  return pen;
}

}  // namespace

PagedCanvasBackend::PagedCanvasBackend(QPagedPaintDevice& device) : device_(device) {
  if (auto* printer = dynamic_cast<QPrinter*>(&device_)) {
    printer->setResolution(kPrintDotsPerInch);
    printer->setFullPage(false);
  } else if (auto* writer = dynamic_cast<QPdfWriter*>(&device_)) {
    writer->setResolution(kPrintDotsPerInch);
  }
  // A printer may keep a resolution of its own; millimetres map to the dots it really has.
  const int dpi = device_.logicalDpiX();
  dotsPerInch_ = dpi > 0 ? dpi : kPrintDotsPerInch;
}

PagedCanvasBackend::~PagedCanvasBackend() {
  if (painter_.isActive()) painter_.end();
}

QPageLayout PagedCanvasBackend::LayoutFor(const PageSetup& setup) const {
  const QPageSize size(setup.paperSize == PageSetup::kA3 ? QPageSize::A3 : QPageSize::A4);
  const auto orientation =
      setup.orientation == PageSetup::kLandscape ? QPageLayout::Landscape : QPageLayout::Portrait;
  return QPageLayout(size, orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

void PagedCanvasBackend::ApplyPageSetup(const PageSetup& setup) {
  // Paper, orientation and margins are set one by one: a whole layout with margins below a
  // printer's hardware margins is refused as a whole, and the page would keep the paper and
  // orientation of the page before. A printer that lacks the paper keeps its own and the
  // figure is drawn on the printable area it gets.
  const QPageLayout wanted = LayoutFor(setup);
  device_.setPageSize(wanted.pageSize());
  device_.setPageOrientation(wanted.orientation());
  // No margins of our own: the smallest the device allows (0 for a PDF), so (0, 0) is the
  // top-left corner of the printable area.
  const QPageLayout now = device_.pageLayout();
  device_.setPageMargins(now.minimumMargins(), now.units());
}

void PagedCanvasBackend::BeginPage(const PageSetup& setup) {
  if (failed_ || ended_) return;
  current_ = setup;
  ApplyPageSetup(setup);
  if (pages_ == 0) {
    if (!painter_.begin(&device_)) {
      failed_ = true;
      return;
    }
  } else if (!device_.newPage()) {
    failed_ = true;
    return;
  }
  ++pages_;
}

void PagedCanvasBackend::EndDocument() {
  if (ended_) return;
  ended_ = true;
  if (painter_.isActive() && !painter_.end()) failed_ = true;
  if (auto* printer = dynamic_cast<QPrinter*>(&device_)) {
    if (printer->printerState() == QPrinter::Error) failed_ = true;
  }
}

void PagedCanvasBackend::Abandon() {
  ended_ = true;
  if (auto* printer = dynamic_cast<QPrinter*>(&device_)) {
    if (painter_.isActive()) printer->abort();
  }
  if (painter_.isActive()) painter_.end();
}

RenderContext PagedCanvasBackend::Context() const {
  RenderContext context;
  context.medium = RenderMedium::Paper;
  context.dotsPerInch = dotsPerInch_;
  context.pageSizeMm = device_.pageLayout().paintRect(QPageLayout::Millimeter).size();
  return context;
}

QSizeF PagedCanvasBackend::DeviceSize() const {
  return QSizeF(device_.pageLayout().paintRectPixels(dotsPerInch_).size());
}

void PagedCanvasBackend::Clear(const QColor&) {
  // A page starts blank; there is nothing to clear on paper.
}

void PagedCanvasBackend::DrawLine(QPointF from, QPointF to, const QColor& color, double width) {
  if (!Drawing()) return;
  painter_.setPen(PenOf(color, width));
  painter_.drawLine(from, to);
}

void PagedCanvasBackend::DrawBox(const QRectF& box,
                                 const QColor& color,
                                 double width,
                                 bool filled) {
  if (!Drawing()) return;
  if (filled) {
    painter_.fillRect(box, color);
  } else {
    painter_.setPen(PenOf(color, width));
    painter_.setBrush(Qt::NoBrush);
    painter_.drawRect(box);
  }
}

void PagedCanvasBackend::DrawCircle(QPointF centre,
                                    double radius,
                                    const QColor& color,
                                    double width) {
  if (!Drawing()) return;
  painter_.setPen(PenOf(color, width));
  painter_.setBrush(Qt::NoBrush);
  painter_.drawEllipse(centre, radius, radius);
}

void PagedCanvasBackend::DrawText(QPointF topLeft,
                                  const QString& text,
                                  const QFont& font,
                                  const QColor& color) {
  if (!Drawing()) return;
  painter_.setFont(font);
  painter_.setPen(color);
  const QFontMetricsF metrics(font, &device_);
  painter_.drawText(QPointF(topLeft.x(), topLeft.y() + metrics.ascent()), text);
}

double PagedCanvasBackend::TextWidth(const QString& text, const QFont& font) const {
  return QFontMetricsF(font, &device_).horizontalAdvance(text);
}

double PagedCanvasBackend::LineHeight(const QFont& font) const {
  return QFontMetricsF(font, &device_).height();
}

}  // namespace grova
