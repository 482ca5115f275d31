// Speed vectors of own ship and targets on the live layer: a dashed line to where the course and speed
// lead after the vector time, or for own ship in a turn a dashed arc that follows the rate of turn.
#pragma once

#include "common/Colours.h"
#include "overlays/OverlayContext.h"
#include "platform/geodesy/GeoTypes.h"

#include <QImage>
#include <QPainter>

// Kind: negative for own ship, else the target's kind (8, and 20 and above, have their own colours).
// Offsets are the pan offset. The curved arc is written into the painter's image (nothing on another
// device); the drawn area goes to the pending redraw rectangle.
void DrawVector(QPainter& canvas, const OverlayContext& view, int kind, int dy, int dx, double speed,
                double course, const GeoPoint& position);

// Dashed arc written pixel by pixel into the image: centre on the turn side of (x, y) at distance r, from
// angle e to f as DrawVector computes them; width 1 to 3. Nothing when r is 0.
void DrawDashedArcOnBitmap(QImage& bitmap, int x, int y, bool counterClockwise, int width, TColor colour,
                           double e, double f, int r);

// One pixel of a 24-bit (blue, green, red bytes) or 32-bit scan line; other formats and a missing scan
// line are left alone. The fourth byte of a 32-bit pixel is kept.
void PutScanlinePixel(QImage::Format format, uchar* scanLine, int x, TColor colour);
