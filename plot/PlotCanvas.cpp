/*
 * Maps user coordinates to device units and hands lines, boxes, circles and text to a
 * CanvasBackend, keeping a current point that drawing calls move and later ones can start from.
 * Line, Box, Circle and PrintText first run BeforeDrawing, which begins a page on a paged back end
 * if none is open, and then convert through ToDevice. Text measures go the other way: the back end
 * answers in device units, and the result is divided by the device length of one user unit. The
 * free functions build dashes, centring and fitted text on the canvas's public methods. Scale,
 * font and colours act at the moment of a call, so they must be set before it.
 */
#include "plot/PlotCanvas.h"

#include <algorithm>
#include <cmath>

#include "case/NumberText.h"
#include "case/TextFile.h"
#include "platform/Fonts.h"
#include "platform/QtText.h"

namespace grova {

// The back end is held by reference and must outlive the canvas.
PlotCanvas::PlotCanvas(CanvasBackend& backend) : backend_(backend), fontName_(GothicName()) {}

void PlotCanvas::Cls() {
  // Clearing belongs to a screen picture; on paper it neither opens nor ends a page.
  if (!backend_.Paged()) backend_.Clear(backColor_);
  currentX_ = 0;
  currentY_ = 0;
}

// x2 < x1 or y2 < y1 is allowed: the negative extent reverses that axis, so Scale(0, 100, 50, 0)
// makes y grow upwards.
void PlotCanvas::Scale(float x1, float y1, float x2, float y2) {
  left_ = x1;
  top_ = y1;
  width_ = x2 - x1;
  height_ = y2 - y1;
  scaleSet_ = true;
  millimetres_ = false;
}

void PlotCanvas::ScaleMillimetres() {
  scaleSet_ = false;
  millimetres_ = true;
  left_ = 0;
  top_ = 0;
}

QPointF PlotCanvas::ToDevice(float x, float y) const {
  if (scaleSet_) {
    // The size is asked for on each call, so a resized image or a new page takes effect at once.
    // With Scale(0, 0, 200, 100) on 800 x 600 pixels, (50, 50) maps to (200, 300).
    const QSizeF size = backend_.DeviceSize();
    // A scale of zero extent would divide by zero; instead that axis collapses onto device
    // coordinate 0.
    const double sx = width_ != 0 ? size.width() / width_ : 0;
    const double sy = height_ != 0 ? size.height() / height_ : 0;
    return QPointF((static_cast<double>(x) - left_) * sx, (static_cast<double>(y) - top_) * sy);
  }
  const double unit = millimetres_ ? backend_.Context().dotsPerInch / 25.4 : 1.0;
  return QPointF(x * unit, y * unit);
}

// The difference of two mapped points cancels the origin and keeps the sign, so the result is
// negative on a reversed axis.
double PlotCanvas::ToDeviceX(float dx) const {
  return ToDevice(left_ + dx, top_).x() - ToDevice(left_, top_).x();
}

double PlotCanvas::ToDeviceY(float dy) const {
  return ToDevice(left_, top_ + dy).y() - ToDevice(left_, top_).y();
}

// Must run before ToDevice in a drawing method: beginning a page can change the paper, and with it
// the device size that the mapping reads.
void PlotCanvas::BeforeDrawing() {
  if (backend_.Paged() && !pageOpen_) {
    backend_.BeginPage(pageSetup_);
    pageOpen_ = true;
  }
}

void PlotCanvas::Line(float x1, float y1, float x2, float y2, std::optional<QColor> color) {
  BeforeDrawing();
  backend_.DrawLine(ToDevice(x1, y1), ToDevice(x2, y2), color.value_or(foreColor_), drawWidth_);
  currentX_ = x2;
  currentY_ = y2;
}

void PlotCanvas::LineTo(float x2, float y2, std::optional<QColor> color) {
  Line(currentX_, currentY_, x2, y2, color);
}

void PlotCanvas::Box(
    float x1, float y1, float x2, float y2, std::optional<QColor> color, bool filled) {
  BeforeDrawing();
  // Corners may come in any order, and a reversed axis swaps them again; normalized() gives the
  // back end a rectangle of non-negative width and height.
  backend_.DrawBox(QRectF(ToDevice(x1, y1), ToDevice(x2, y2)).normalized(),
                   color.value_or(foreColor_),
                   drawWidth_,
                   filled);
  currentX_ = x2;
  currentY_ = y2;
}

void PlotCanvas::Circle(float cx, float cy, float radius, std::optional<QColor> color) {
  BeforeDrawing();
  // On a reversed x axis the mapped length is negative, hence the absolute value.
  backend_.DrawCircle(
      ToDevice(cx, cy), std::abs(ToDeviceX(radius)), color.value_or(foreColor_), drawWidth_);
  currentX_ = cx;
  currentY_ = cy;
}

void PlotCanvas::MoveTo(float x, float y) {
  currentX_ = x;
  currentY_ = y;
}

QFont PlotCanvas::CurrentFont() const {
  return DesignFont(fontName_, fontSize_, fontBold_);
}

float PlotCanvas::TextWidth(const QString& text) const {
  return TextWidthAt(text, fontSize_);
}

float PlotCanvas::TextHeight() const {
  return TextHeightAt(fontSize_);
}

float PlotCanvas::TextWidthAt(const QString& text, float points) const {
  const double device = backend_.TextWidth(text, DesignFont(fontName_, points, fontBold_));
  // The sign is kept on purpose of the arithmetic in PrintText: on a reversed x axis the width is
  // negative, and adding it still moves the current point rightwards on the device.
  const double perUnit = ToDeviceX(1.0f);
  return perUnit != 0 ? static_cast<float>(device / perUnit) : 0.0f;
}

float PlotCanvas::EmHeightAt(float points) const {
  // Unlike TextHeightAt this is always a magnitude, because it is compared with the room
  // available. In millimetres a 72 point em gives 25.4 at any resolution.
  const double perUnit = std::fabs(ToDeviceY(1.0f));
  if (!(perUnit > 0)) return 0;
  return static_cast<float>(points * backend_.Context().dotsPerInch / 72.0 / perUnit);
}

float PlotCanvas::TextHeightAt(float points) const {
  const double device = backend_.LineHeight(DesignFont(fontName_, points, fontBold_));
  const double perUnit = ToDeviceY(1.0f);
  return perUnit != 0 ? static_cast<float>(device / perUnit) : 0.0f;
}

void PlotCanvas::PrintText(const QString& text, bool endOfLine) {
  // Even an empty text opens the page here, although nothing is drawn for it.
  BeforeDrawing();
  const QFont font = CurrentFont();
  if (!text.isEmpty()) backend_.DrawText(ToDevice(currentX_, currentY_), text, font, foreColor_);
  if (endOfLine) {
    currentX_ = 0;
    currentY_ += TextHeight();
  } else {
    currentX_ += TextWidth(text);
  }
}

void PlotCanvas::PrintNumber(double value, bool endOfLine) {
  PrintText(NumberPrintForm(value), endOfLine);
}

void PlotCanvas::NewPage() {
  // The next drawing begins the next page; a page setup given meanwhile applies to it.
  pageOpen_ = false;
}

void PlotCanvas::EndDoc() {
  backend_.EndDocument();
  pageOpen_ = false;
}

// ---- Helpers -------------------------------------------------------------------------------

float NiceCeiling(float v) {
  const double value = v;
  double a = 0;
  // Finds the largest power of ten that goes into the value at least twice. For 123.4, 100 goes
  // once and is passed over, 10 goes 12 times, and (12 + 1) * 10 gives 130. An exact 20 becomes
  // 30, so the result lies above the value.
  for (int n = 10; n >= -10; --n) {
    const double power = std::pow(10.0, n);
    a = std::trunc(value / power);
    if (a > 1) return static_cast<float>((a + 1) * power);
  }
  return static_cast<float>((a + 1) * 1e-11);
}

void DrawDashedPolyline(float on,
                        float off,
                        std::span<const float> x,
                        std::span<const float> y,
                        std::int32_t first,
                        std::int32_t last,
                        PlotCanvas& canvas) {
  const std::int64_t count = static_cast<std::int64_t>(std::min(x.size(), y.size()));
  if (first < 0 || first >= count) return;
  last = static_cast<std::int32_t>(std::min<std::int64_t>(last, count - 1));
  canvas.MoveTo(x[first], y[first]);
  on = std::max(on, 0.0f);
  off = std::max(off, 0.0f);
  // With both lengths 0 the loop below would toggle for ever without advancing, so this case
  // bypasses it.
  const bool solid = on + off <= 0;  // no pattern at all: a plain line
  bool drawing = true;
  float remaining = on;
  auto goTo = [&](float px, float py) {
    if (drawing || solid) {
      canvas.LineTo(px, py);
    } else {
      canvas.MoveTo(px, py);
    }
  };
  auto toggle = [&] {
    drawing = !drawing;
    remaining = drawing ? on : off;
  };
  for (std::int32_t i = first + 1; i <= last; ++i) {
    const float px = x[i - 1], py = y[i - 1], qx = x[i], qy = y[i];
    if (solid) {
      goTo(qx, qy);
      continue;
    }
    const float dx = qx - px, dy = qy - py;
    const float length = std::sqrt(dx * dx + dy * dy);
    // c is the length still to cover in this segment, while remaining is what is left of the
    // current dash or gap and carries over the vertex. With on 3, off 2 and a segment of 10, it
    // draws to 3, moves to 5, draws to 8, moves to 10, and the next segment starts with a full
    // dash.
    float c = length;
    for (;;) {
      if (c < remaining) {
        goTo(qx, qy);
        remaining -= c;
        break;
      }
      if (c == remaining) {
        goTo(qx, qy);
        toggle();
        break;
      }
      const float left = c - remaining;
      // Without this exit c would stop shrinking and the loop could run on and on. A remaining
      // length of exactly 0 is let through, since it only has to toggle: that is how an off length
      // of 0 joins its dashes.
      if (left == c && remaining > 0) {
        // The remaining length is below the precision of c: finish the segment in this state.
        goTo(qx, qy);
        break;
      }
      c = left;
      // length is above 0 here, because c exceeded a remaining length that is never negative.
      const float t = (length - c) / length;
      goTo(px + dx * t, py + dy * t);
      toggle();
    }
  }
}

std::int32_t TextByteWidth(const QString& text) {
  if (text.isEmpty()) return 0;
  if (const auto cp932 = Utf8ToCp932(ToUtf8(text))) return static_cast<std::int32_t>(cp932->size());
  // A character the code page cannot hold: count by width (full-width 2, half-width 1).
  std::int32_t bytes = 0;
  // Going by code point counts a surrogate pair as one character of width 2, not as two.
  for (const char32_t c : text.toUcs4()) {
    const bool halfWidth = c < 0x80 || (c >= 0xFF61 && c <= 0xFF9F);
    bytes += halfWidth ? 1 : 2;
  }
  return bytes;
}

std::int32_t TextByteWidth(std::string_view utf8) {
  return TextByteWidth(ToQString(utf8));
}

// An estimate from the byte count, not a measured width, and the scale plays no part: 7 bytes at
// size 10 with factor 0.16 start 5.6 user units before the centre.
float CentreTextX(float centre, const QString& text, float fontSize, float factor) {
  return centre - factor * fontSize * static_cast<float>(TextByteWidth(text)) / 2;
}

float CentreTextX(float centre, const QString& text, const PlotCanvas& canvas) {
  const float factor = canvas.Context().onPaper() ? kCentreFactorPaper : kCentreFactorScreen;
  return CentreTextX(centre, text, canvas.FontSize(), factor);
}

float CentreTextY(float y, float fontSize) {
  return y - 0.16f * fontSize;
}

void DrawSuperscript(PlotCanvas& canvas, const QString& text) {
  const float size = canvas.FontSize();
  canvas.SetFontSize(size / 2);
  // Text hangs from its top edge, so the half-size text lines up with the top of the text before
  // it and looks raised; y does not change.
  canvas.PrintText(text, false);
  canvas.SetFontSize(size);
}

namespace {

// The largest size at most `points` whose measure(size) is at most `room`. Text grows nearly in
// proportion to its size, so the proportional guess is tried first; the font's hinting can
// make a size a little wider than in proportion, so the guess is stepped down until it fits.
template <class Measure>
float FitSize(float points, float room, Measure&& measure) {
  // A size already at or below the smallest is returned as it is, never enlarged.
  if (!(points > kSmallestFittedSize) || !std::isfinite(points)) return points;
  float size = points;
  for (int attempt = 0; attempt < 12; ++attempt) {
    const float extent = measure(size);
    if (!(extent > room)) return size;
    if (!(room > 0) || !std::isfinite(extent)) return kSmallestFittedSize;
    // Each pass takes off at least 3 percent: an extent of 50 in a room of 40 turns 10 points into
    // 8, but in a room of 49.9 into 9.7 rather than 9.98.
    size = std::min(size * 0.97f, size * room / extent);
    if (!(size > kSmallestFittedSize)) return kSmallestFittedSize;
  }
  return size;
}

}  // namespace

float FittingFontSize(const PlotCanvas& canvas, const QString& text, float points, float width) {
  return FitSize(points, width, [&](float size) { return canvas.TextWidthAt(text, size); });
}

float FittingFontSizeForHeight(const PlotCanvas& canvas, float points, float height) {
  // The glyphs of a line stand within its em; the line height adds the font's leading, which
  // neighbouring lines may share.
  return FitSize(points, height, [&](float size) { return canvas.EmHeightAt(size); });
}

float TextStartWithin(const PlotCanvas& canvas,
                      const QString& text,
                      float left,
                      float right,
                      std::optional<CentredOn> centred) {
  const float size = canvas.FontSize();
  float x = centred ? CentreTextX(centred->centre, text, size, centred->factor) : canvas.CurrentX();
  const float width = canvas.TextWidth(text);
  // The right edge is tested first so that the left one wins: a text 60 wide in [0, 50] is moved
  // to -10 and then back to 0.
  if (x + width > right) x = right - width;
  if (x < left) x = left;
  return x;
}

void PrintTextWithin(PlotCanvas& canvas,
                     const QString& text,
                     float left,
                     float right,
                     bool endOfLine,
                     std::optional<CentredOn> centred) {
  const float keep = canvas.FontSize();
  const float size = FittingFontSize(canvas, text, keep, right - left);
  // Must precede TextStartWithin, which measures and centres at the canvas's current size.
  canvas.SetFontSize(size);
  canvas.SetCurrentX(TextStartWithin(canvas, text, left, right, centred));
  canvas.PrintText(text, false);
  // Restored before the line feed below, so that TextHeight gives the step of the full size; for
  // the same reason PrintText is not asked to end the line.
  canvas.SetFontSize(keep);
  if (endOfLine) {
    canvas.SetCurrentX(0);
    canvas.SetCurrentY(canvas.CurrentY() + canvas.TextHeight());
  }
}

QString StrForm(double value) {
  // Narrowing to float comes before the digits are made, so 16777217 is already 16777216 when it
  // is turned into text.
  const QString digits = ToQString(ShortestNumberText(static_cast<float>(value)));
  if (digits.startsWith(QLatin1Char('-'))) return digits;
  return QStringLiteral(" ") + digits;
}

QString NumberPrintForm(double value) {
  return StrForm(value) + QStringLiteral(" ");
}

}  // namespace grova
