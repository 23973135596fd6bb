// The back ends of PlotCanvas that stand without a printer: the screen image of a picture and
// a recording of primitives for tests. The paged back end (printer, PDF) lives with the report.
#pragma once

#include <QImage>
#include <QWidget>
#include <vector>

#include "plot/PlotCanvas.h"

namespace grova {

// Draws into an image that is kept: what is drawn while the picture is hidden is there when it
// is shown, and a covered picture shows its drawing again without being redrawn.
class ScreenImageBackend : public CanvasBackend {
 public:
  explicit ScreenImageBackend(QSize pixels = QSize(1, 1), double dotsPerInch = 96);

  // A new size clears the image to white.
  void Resize(QSize pixels);
  const QImage& image() const { return image_; }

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

 private:
  QImage image_;
  double dpi_;
};

// Logs every primitive (device units) and measures text by a fixed rule, so tests can check
// what a figure draws: a text is TextByteWidth x half the font's pixel size wide and one pixel
// size high (pixel size = points x dpi / 72).
class RecordingBackend : public CanvasBackend {
 public:
  enum class Kind { Clear, Line, Box, FilledBox, Circle, Text, BeginPage, EndDocument };
  struct Primitive {
    Kind kind;
    QPointF a;       // line start, box corner, circle centre, text top-left
    QPointF b;       // line end, opposite box corner
    double radius;   // circle
    QString text;    // text
    QString family;  // text: the installed family
    double points;   // text: the font size
    QColor color;
    double width;     // line width
    PageSetup setup;  // BeginPage
  };

  // `paged`: behaves as a paged back end (BeginPage and EndDocument recorded).
  explicit RecordingBackend(QSizeF deviceSize, RenderContext context = {}, bool paged = false);

  const std::vector<Primitive>& primitives() const { return primitives_; }
  std::vector<Primitive> OfKind(Kind kind) const;
  void ClearLog() { primitives_.clear(); }

  RenderContext Context() const override { return context_; }
  QSizeF DeviceSize() const override { return size_; }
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
  bool Paged() const override { return paged_; }
  void BeginPage(const PageSetup& setup) override;
  void EndDocument() override;

 private:
  double PixelSize(const QFont& font) const;

  QSizeF size_;
  RenderContext context_;
  bool paged_;
  std::vector<Primitive> primitives_;
};

// A picture box: a widget that shows the kept image of its ScreenImageBackend. Its size in
// twips is set by the window (PlaceTwips); the image follows the widget's size.
// Usage: picture->canvas().Scale(0, 0, 297, 210); ... draw ...; picture->update();
class PlotPicture : public QWidget {
  Q_OBJECT

 public:
  explicit PlotPicture(QWidget* parent = nullptr);

  // The canvas and its image; the image takes the widget's current size first (a new size
  // clears it).
  ScreenImageBackend& backend();
  PlotCanvas& canvas();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void FollowSize();

  ScreenImageBackend backend_;
  PlotCanvas canvas_;
};

}  // namespace grova
