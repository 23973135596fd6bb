// Window and control geometry given in twips (1/1440 inch). One conversion for the whole
// program: 15 twips to a logical pixel (96 dpi); Qt scales logical pixels on other screens.
#pragma once

#include <QRect>
#include <QSize>

class QWidget;

namespace grova {

inline constexpr int kTwipsPerPixel = 15;

// Rounded to the nearest pixel.
int TwipsToPixels(int twips);
double TwipsToPixelsF(double twips);
int PixelsToTwips(int pixels);
QRect TwipsRect(int left, int top, int width, int height);
QSize TwipsSize(int width, int height);

// Places a control at (left, top) with the size width x height, all in twips, relative to its
// parent's client area.
void PlaceTwips(QWidget* widget, int left, int top, int width, int height);

// A window's outer size (frame and title bar included, as the window designer gave it) turned
// into the client size Qt needs: the frame of a fixed single-border window takes
// kFrameWidthTwips in width and kFrameHeightTwips in height (two 3-pixel edges and a title
// bar of 24 pixels).
inline constexpr int kFrameWidthTwips = 90;
inline constexpr int kFrameHeightTwips = 450;
QSize ClientSizeFromOuterTwips(int outerWidth, int outerHeight);

}  // namespace grova
