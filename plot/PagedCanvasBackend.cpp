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
}

PagedCanvasBackend::~PagedCanvasBackend() {
  if (painter_.isActive()) painter_.end();
}

QPageLayout PagedCanvasBackend::LayoutFor(const PageSetup& setup) const {
  const QPageSize size(setup.paperSize == PageSetup::kA3 ? QPageSize::A3 : QPageSize::A4);
  const auto orientation =
      setup.orientation == PageSetup::kLandscape ? QPageLayout::Landscape : QPageLayout::Portrait;
  // No margins of our own: a printer's hardware margins still apply (the printable area).
  return QPageLayout(size, orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

void PagedCanvasBackend::BeginPage(const PageSetup& setup) {
  if (failed_ || ended_) return;
  current_ = setup;
  if (!device_.setPageLayout(LayoutFor(setup))) {
    // A printer that cannot take the paper: keep its page and go on; the figure still fits
    // the printable area it gets.
  }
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
  context.dotsPerInch = kPrintDotsPerInch;
  context.pageSizeMm = LayoutFor(current_).paintRect(QPageLayout::Millimeter).size();
  return context;
}

QSizeF PagedCanvasBackend::DeviceSize() const {
  return QSizeF(LayoutFor(current_).paintRectPixels(kPrintDotsPerInch).size());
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
