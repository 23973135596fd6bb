// The one drawing surface of the program: figures are drawn in user coordinates chosen by the
// caller (millimetres of the page in the report, twips or any scale on screen) through a small
// set of primitives, onto a back end: the screen image of a picture, a recording for tests, or
// (added by the report) the printer and PDF pages.
//
// The canvas maps user coordinates to device coordinates itself (x and y scaled separately);
// back ends never see a world transform, so text keeps its font size and is never stretched.
// A figure is a function of (canvas, data, style); it asks the canvas for its RenderContext
// (screen or paper, resolution, page size in mm) instead of reading a global "printing" flag.
#pragma once

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace grova {

enum class RenderMedium { Screen, Paper };

struct RenderContext {
  RenderMedium medium = RenderMedium::Screen;
  double dotsPerInch = 96;  // device units per inch (screen: logical pixels)
  QSizeF pageSizeMm;        // paper: the printable area of the page; screen: the image at dpi
  bool onPaper() const { return medium == RenderMedium::Paper; }
};

// Page settings of a paged back end, with the codes the figures use.
struct PageSetup {
  static constexpr std::int16_t kA3 = 8;
  static constexpr std::int16_t kA4 = 9;
  static constexpr std::int16_t kPortrait = 1;
  static constexpr std::int16_t kLandscape = 2;
  std::int16_t paperSize = kA4;
  std::int16_t orientation = kPortrait;
  std::int16_t printQuality = 0;  // dots per inch; 0: the device's default
};

// The primitives, in device units (pixels or dots, origin at the top-left of the drawing
// area, y downwards). Line widths are device units; a width of 0 or 1 is the thinnest line.
class CanvasBackend {
 public:
  virtual ~CanvasBackend() = default;

  virtual RenderContext Context() const = 0;
  // The drawing area in device units (screen: the image; paper: the printable area of the page).
  virtual QSizeF DeviceSize() const = 0;

  virtual void Clear(const QColor& background) = 0;
  virtual void DrawLine(QPointF from, QPointF to, const QColor& color, double width) = 0;
  // Outline (filled = false) or filled rectangle.
  virtual void DrawBox(const QRectF& box, const QColor& color, double width, bool filled) = 0;
  virtual void DrawCircle(QPointF centre, double radius, const QColor& color, double width) = 0;
  // Text with its top-left corner at `topLeft`; `font` has its size in points, which the back
  // end turns into device units at its resolution.
  virtual void DrawText(QPointF topLeft,
                        const QString& text,
                        const QFont& font,
                        const QColor& color) = 0;
  // Width of a text and height of one line of the font, in device units.
  virtual double TextWidth(const QString& text, const QFont& font) const = 0;
  virtual double LineHeight(const QFont& font) const = 0;

  // Paged back ends. BeginPage starts the next page with the setup in force (the first page
  // too); EndDocument ends the job (a back end without pages does nothing). The canvas calls
  // BeginPage lazily, before the first drawing of a page, so an EndDoc right after NewPage
  // leaves no blank page, and a page setup given after NewPage applies to the next page.
  virtual bool Paged() const { return false; }
  virtual void BeginPage(const PageSetup& setup) { static_cast<void>(setup); }
  virtual void EndDocument() {}
};

class PlotCanvas {
 public:
  explicit PlotCanvas(CanvasBackend& backend);

  CanvasBackend& backend() { return backend_; }
  RenderContext Context() const { return backend_.Context(); }

  // Cls: clears to the background colour; the current point becomes (0, 0).
  void Cls();
  void SetBackColor(const QColor& color) { backColor_ = color; }

  // Scale: the top-left corner of the drawing area is (x1, y1), the bottom-right (x2, y2).
  void Scale(float x1, float y1, float x2, float y2);
  // ScaleMode 6: user units are millimetres, (0, 0) at the top-left of the drawing area.
  void ScaleMillimetres();
  float ScaleLeft() const { return left_; }
  float ScaleTop() const { return top_; }
  float ScaleWidth() const { return width_; }
  float ScaleHeight() const { return height_; }

  // Line from (x1, y1) to (x2, y2), or from the current point; colour: ForeColor when absent.
  // The current point becomes the end point.
  void Line(float x1, float y1, float x2, float y2, std::optional<QColor> color = {});
  void LineTo(float x2, float y2, std::optional<QColor> color = {});
  // Box: the outline (or filled) rectangle with the corners (x1, y1) and (x2, y2).
  void Box(float x1,
           float y1,
           float x2,
           float y2,
           std::optional<QColor> color = {},
           bool filled = false);
  // Circle: centre in user units, radius in user units of x (a round circle on the device).
  void Circle(float cx, float cy, float radius, std::optional<QColor> color = {});
  // Moves the current point without drawing.
  void MoveTo(float x, float y);

  float CurrentX() const { return currentX_; }
  float CurrentY() const { return currentY_; }
  void SetCurrentX(float x) { currentX_ = x; }
  void SetCurrentY(float y) { currentY_ = y; }

  // PrintText: the text with its top-left corner at the current point. Without end of line
  // the current x moves right by the text's width; with end of line x returns to 0 and y moves
  // down by one line height of the current font.
  void PrintText(const QString& text, bool endOfLine = false);
  // PrintNumber: the number print form (NumberPrintForm), then as PrintText.
  void PrintNumber(double value, bool endOfLine = false);

  float FontSize() const { return fontSize_; }
  void SetFontSize(float points) { fontSize_ = points; }
  // Design name ("ＭＳ ゴシック", "ＭＳ 明朝"); mapped to an installed font (platform/Fonts.h).
  const QString& FontName() const { return fontName_; }
  void SetFontName(const QString& designName) { fontName_ = designName; }
  bool FontBold() const { return fontBold_; }
  void SetFontBold(bool bold) { fontBold_ = bold; }
  QFont CurrentFont() const;

  std::int16_t DrawWidth() const { return drawWidth_; }
  void SetDrawWidth(std::int16_t pixels) { drawWidth_ = pixels; }
  const QColor& ForeColor() const { return foreColor_; }
  void SetForeColor(const QColor& color) { foreColor_ = color; }

  // Width of a text and one line height, in user units of x and y.
  float TextWidth(const QString& text) const;
  float TextHeight() const;
  // The same at another font size (the canvas's own size is left as it is).
  float TextWidthAt(const QString& text, float points) const;
  float TextHeightAt(float points) const;
  // The em of a font size (the size itself) in user units of y: the height its glyphs stand in.
  float EmHeightAt(float points) const;

  // Paged output: settings for the pages that follow, new page, end of the job.
  const PageSetup& pageSetup() const { return pageSetup_; }
  void SetPaperSize(std::int16_t code) { pageSetup_.paperSize = code; }
  void SetOrientation(std::int16_t code) { pageSetup_.orientation = code; }
  void SetPrintQuality(std::int16_t dpi) { pageSetup_.printQuality = dpi; }
  void NewPage();
  void EndDoc();

  // User -> device.
  QPointF ToDevice(float x, float y) const;
  double ToDeviceX(float dx) const;  // a length along x
  double ToDeviceY(float dy) const;

 private:
  void BeforeDrawing();

  CanvasBackend& backend_;
  float left_ = 0, top_ = 0, width_ = 1, height_ = 1;
  bool scaleSet_ = false;
  bool millimetres_ = false;
  float currentX_ = 0, currentY_ = 0;
  QString fontName_;
  float fontSize_ = 9;
  bool fontBold_ = false;
  std::int16_t drawWidth_ = 1;
  QColor foreColor_ = Qt::black;
  QColor backColor_ = Qt::white;
  PageSetup pageSetup_;
  bool pageOpen_ = false;
};

// ---- Drawing helpers ------------------------------------------------------------------------

// The round number above v used as an axis maximum or amplitude scale: leading digit 2..9 rounds
// up to one significant digit, leading digit 1 to two (1 -> 1.1, 2 -> 3, 123.4 -> 130; 0 ->
// 1e-11). Defined for 0 <= v < 2.1e19.
float NiceCeiling(float v);

// The polyline through x[first..last], y[first..last] drawn as dashes `on` long with gaps `off`
// long (user units), the pattern running on across the vertices; the current point ends on the
// last point. An off length of 0 draws a solid line (also when both are 0); a segment of length 0
// changes nothing unless the remaining length is 0, when the state toggles.
void DrawDashedPolyline(float on,
                        float off,
                        std::span<const float> x,
                        std::span<const float> y,
                        std::int32_t first,
                        std::int32_t last,
                        PlotCanvas& canvas);

// Bytes of the text in code page 932: a full-width character 2, a half-width one (ASCII,
// half-width katakana) 1. "深　度" gives 6, "(cm/s2)" 7, "" 0.
std::int32_t TextByteWidth(const QString& text);
std::int32_t TextByteWidth(std::string_view utf8);

// Centring factors of CentreTextX: the report's screen depth page and paper.
inline constexpr float kCentreFactorScreen = 0.32f;
inline constexpr float kCentreFactorPaper = 0.16f;

// x where a text starts so that it stands centred on `centre`:
// centre - factor * fontSize * TextByteWidth(text) / 2.
float CentreTextX(float centre, const QString& text, float fontSize, float factor);
// The same with the factor of the canvas's medium (screen 0.32, paper 0.16).
float CentreTextX(float centre, const QString& text, const PlotCanvas& canvas);
// y where a text starts so that it stands centred on the row y: y - 0.16 * fontSize.
float CentreTextY(float y, float fontSize);

// Half-size text at the current point (a superscript such as the "2" of cm/s2); the font size
// is restored afterwards and the current x ends after it. One routine for screen and paper.
void DrawSuperscript(PlotCanvas& canvas, const QString& text);
inline void PrintSuperscript(PlotCanvas& canvas, const QString& text) {
  DrawSuperscript(canvas, text);
}

// ---- Text that fits its room ------------------------------------------------------------------

// The smallest size a fitted text is given, in points: below it a text is no longer legible
// anywhere, so a text that still does not fit keeps this size (and PrintTextWithin starts it at
// the span's left edge) rather than vanishing.
inline constexpr float kSmallestFittedSize = 2;

// The largest font size, at most `points`, at which `text` is at most `width` user units wide
// on the canvas (its font name and the back end's own measure): `points` itself where the text
// fits, else smaller in proportion, never below kSmallestFittedSize.
float FittingFontSize(const PlotCanvas& canvas, const QString& text, float points, float width);
// The largest font size, at most `points`, whose em (the glyphs' height, the size itself) is at
// most `height` user units.
float FittingFontSizeForHeight(const PlotCanvas& canvas, float points, float height);

// Where PrintTextWithin starts a text: at the current x, or centred on `centre` by CentreTextX
// with the factor given (at the fitted size).
struct CentredOn {
  float centre;
  float factor;
};

// Where a text of the canvas's current size starts inside [left, right]: at the current x (or
// centred), moved right or left where it would cross an edge; at `left` when it is wider.
float TextStartWithin(const PlotCanvas& canvas,
                      const QString& text,
                      float left,
                      float right,
                      std::optional<CentredOn> centred = std::nullopt);

// Prints `text` at the current y inside the span [left, right] of x: at the canvas's font size
// where it fits, else at the fitting size; from the current x (or centred), moved right or
// left where it would cross an edge of the span. The canvas's font size is kept; with end of
// line the current y moves down one line of that size, so lines below keep their places.
void PrintTextWithin(PlotCanvas& canvas,
                     const QString& text,
                     float left,
                     float right,
                     bool endOfLine,
                     std::optional<CentredOn> centred = std::nullopt);

// The Str form: " 3", "-2.5" (a blank for the sign of a non-negative number, shortest digits,
// at most 7 significant).
QString StrForm(double value);
// The number print form: the Str form and one trailing blank (" 10 ", "-2.5 ").
QString NumberPrintForm(double value);

}  // namespace grova
