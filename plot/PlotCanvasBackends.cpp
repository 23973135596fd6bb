/*
 * Turns the canvas's device-unit primitives into pixels or into log entries, and shows the pixels
 * in a widget. The screen back end opens a new QPainter on its image for every primitive, so pen,
 * font and render hints don't carry over from one call to the next. The recorder appends an entry
 * per call and computes text sizes by arithmetic, so its numbers don't depend on the installed
 * fonts. The picture widget joins an image back end to a canvas: access and resize events bring
 * the image to the widget's size, and painting copies it out.
 */
#include "plot/PlotCanvasBackends.h"

#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <cmath>

namespace grova {

// ---- Screen image ----------------------------------------------------------------------------

ScreenImageBackend::ScreenImageBackend(QSize pixels, double dotsPerInch) : dpi_(dotsPerInch) {
  Resize(pixels);
}

// Replaces the image even when the size is unchanged, so callers compare sizes first if the
// drawing must survive. The minimum of 1 x 1 avoids a null image, which QPainter can't paint on.
void ScreenImageBackend::Resize(QSize pixels) {
  image_ = QImage(pixels.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  // The image carries its resolution so that font sizes in points resolve at dpi_ (96 dpi: 96 /
  // 0.0254, rounded to 3780 dots per metre).
  const int dotsPerMeter = static_cast<int>(std::lround(dpi_ / 0.0254));
  image_.setDotsPerMeterX(dotsPerMeter);
  image_.setDotsPerMeterY(dotsPerMeter);
  // A new QImage has undefined pixels until it is filled.
  image_.fill(Qt::white);
}

RenderContext ScreenImageBackend::Context() const {
  RenderContext context;
  context.medium = RenderMedium::Screen;
  context.dotsPerInch = dpi_;
  // Pixels to millimetres: 960 pixels at 96 dpi are 254 mm.
  context.pageSizeMm = QSizeF(image_.width() * 25.4 / dpi_, image_.height() * 25.4 / dpi_);
  return context;
}

QSizeF ScreenImageBackend::DeviceSize() const {
  return QSizeF(image_.size());
}

void ScreenImageBackend::Clear(const QColor& background) {
  image_.fill(background);
}

namespace {
QPen PenOf(const QColor& color, double width) {
  QPen pen(color);
  pen.setWidthF(width <= 1 ? 0 : width);  // 0: the cosmetic one-pixel line
  // Wide lines end exactly at their end points; Qt's default square cap would add half the width
  // at both ends and narrow the gaps of dashed lines.
  pen.setCapStyle(Qt::FlatCap);
  return pen;
}
}  // namespace

void ScreenImageBackend::DrawLine(QPointF from, QPointF to, const QColor& color, double width) {
  QPainter painter(&image_);
  painter.setPen(PenOf(color, width));
  painter.drawLine(from, to);
}

void ScreenImageBackend::DrawBox(const QRectF& box,
                                 const QColor& color,
                                 double width,
                                 bool filled) {
  QPainter painter(&image_);
  if (filled) {
    // A fill has no outline, so the width plays no part here.
    painter.fillRect(box, color);
  } else {
    painter.setPen(PenOf(color, width));
    painter.drawRect(box);
  }
}

void ScreenImageBackend::DrawCircle(QPointF centre,
                                    double radius,
                                    const QColor& color,
                                    double width) {
  QPainter painter(&image_);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(PenOf(color, width));
  painter.drawEllipse(centre, radius, radius);
}

void ScreenImageBackend::DrawText(QPointF topLeft,
                                  const QString& text,
                                  const QFont& font,
                                  const QColor& color) {
  QPainter painter(&image_);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.setFont(font);
  painter.setPen(color);
  // Measured against the image, so the ascent has the image's resolution. QPainter places text by
  // its baseline, hence the shift down from the top edge: top 10 and ascent 12 give baseline 22.
  const QFontMetricsF metrics(font, &image_);
  painter.drawText(QPointF(topLeft.x(), topLeft.y() + metrics.ascent()), text);
}

double ScreenImageBackend::TextWidth(const QString& text, const QFont& font) const {
  // The advance rather than the ink width, so trailing blanks count and a following text can start
  // where this one ends.
  return QFontMetricsF(font, &image_).horizontalAdvance(text);
}

double ScreenImageBackend::LineHeight(const QFont& font) const {
  return QFontMetricsF(font, &image_).height();
}

// ---- Recording -------------------------------------------------------------------------------

RecordingBackend::RecordingBackend(QSizeF deviceSize, RenderContext context, bool paged)
    : size_(deviceSize), context_(context), paged_(paged) {}

// Returns copies in drawing order, which stay valid after ClearLog.
std::vector<RecordingBackend::Primitive> RecordingBackend::OfKind(Kind kind) const {
  std::vector<Primitive> result;
  for (const Primitive& p : primitives_) {
    if (p.kind == kind) result.push_back(p);
  }
  return result;
}

void RecordingBackend::Clear(const QColor& background) {
  // The values follow the field order of Primitive; a field added or moved there must be matched
  // in these lists.
  primitives_.push_back({Kind::Clear, {}, {}, 0, {}, {}, 0, background, 0, {}});
}

void RecordingBackend::DrawLine(QPointF from, QPointF to, const QColor& color, double width) {
  primitives_.push_back({Kind::Line, from, to, 0, {}, {}, 0, color, width, {}});
}

void RecordingBackend::DrawBox(const QRectF& box, const QColor& color, double width, bool filled) {
  // QRectF's bottomRight is the true opposite corner, without the one-pixel offset of QRect.
  primitives_.push_back({filled ? Kind::FilledBox : Kind::Box,
                         box.topLeft(),
                         box.bottomRight(),
                         0,
                         {},
                         {},
                         0,
                         color,
                         width,
                         {}});
}

void RecordingBackend::DrawCircle(QPointF centre,
                                  double radius,
                                  const QColor& color,
                                  double width) {
  primitives_.push_back({Kind::Circle, centre, {}, radius, {}, {}, 0, color, width, {}});
}

void RecordingBackend::DrawText(QPointF topLeft,
                                const QString& text,
                                const QFont& font,
                                const QColor& color) {
  primitives_.push_back(
      {Kind::Text, topLeft, {}, 0, text, font.family(), font.pointSizeF(), color, 0, {}});
}

// Needs a font sized in points: 9 points at 96 dpi are 12 pixels, so a text of 7 bytes is 42 wide.
double RecordingBackend::PixelSize(const QFont& font) const {
  return font.pointSizeF() * context_.dotsPerInch / 72.0;
}

double RecordingBackend::TextWidth(const QString& text, const QFont& font) const {
  return TextByteWidth(text) * PixelSize(font) / 2;
}

double RecordingBackend::LineHeight(const QFont& font) const {
  return PixelSize(font);
}

void RecordingBackend::BeginPage(const PageSetup& setup) {
  // Recorded whatever paged_ says; that flag is just what Paged reports to the canvas.
  primitives_.push_back({Kind::BeginPage, {}, {}, 0, {}, {}, 0, {}, 0, setup});
}

void RecordingBackend::EndDocument() {
  primitives_.push_back({Kind::EndDocument, {}, {}, 0, {}, {}, 0, {}, 0, {}});
}

// ---- Picture ---------------------------------------------------------------------------------

PlotPicture::PlotPicture(QWidget* parent)
    : QWidget(parent), backend_(QSize(1, 1)), canvas_(backend_) {
  // paintEvent covers the exposed area with image pixels, so Qt need not erase the background
  // first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

ScreenImageBackend& PlotPicture::backend() {
  FollowSize();
  return backend_;
}

PlotCanvas& PlotPicture::canvas() {
  FollowSize();
  return canvas_;
}

// Compares with the enlarged size because an empty widget has a 1 x 1 image; with the raw size,
// every access would clear it again.
void PlotPicture::FollowSize() {
  // The widget's size is known at once, even while hidden (its resize event waits for the
  // showing), so drawing on a hidden picture uses the final size and survives the showing.
  if (backend_.image().size() != size().expandedTo(QSize(1, 1))) backend_.Resize(size());
}

void PlotPicture::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.drawImage(event->rect(), backend_.image(), event->rect());
}

void PlotPicture::resizeEvent(QResizeEvent*) {
  FollowSize();
}

}  // namespace grova
