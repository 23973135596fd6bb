/*
 * Converts twips to whole or fractional pixels and back, and builds Qt geometry from the results.
 */
#include "platform/Twips.h"

#include <QWidget>
#include <cmath>

namespace grova {

int TwipsToPixels(int twips) {
  return static_cast<int>(std::lround(static_cast<double>(twips) / kTwipsPerPixel));
}

double TwipsToPixelsF(double twips) {
  return twips / kTwipsPerPixel;
}

int PixelsToTwips(int pixels) {
  return pixels * kTwipsPerPixel;
}

QRect TwipsRect(int left, int top, int width, int height) {
  // Each value is rounded alone, so edges can shift: left 7 and width 7 both give 0, though 14
  // twips round to 1.
  return QRect(
      TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
}

QSize TwipsSize(int width, int height) {
  return QSize(TwipsToPixels(width), TwipsToPixels(height));
}

void PlaceTwips(QWidget* widget, int left, int top, int width, int height) {
  widget->setGeometry(TwipsRect(left, top, width, height));
}

QSize ClientSizeFromOuterTwips(int outerWidth, int outerHeight) {
  // 4800 x 3600 outer leaves 4710 x 3150 twips, 314 x 210 pixels.
  return TwipsSize(outerWidth - kFrameWidthTwips, outerHeight - kFrameHeightTwips);
}

}  // namespace grova
