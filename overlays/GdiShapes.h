// Rectangles, ellipses and text placed as the overlay coordinates give them: a shape from (left, top) to
// (right, bottom) covers the pixels left .. right - 1 and top .. bottom - 1; text is placed by its top.
#pragma once

#include "common/Colours.h"

#include <QFont>
#include <QPainter>
#include <QString>

#include <string_view>

namespace overlaydraw {

void GdiRectangle(QPainter& p, int left, int top, int right, int bottom);
void GdiEllipse(QPainter& p, int left, int top, int right, int bottom);
void GdiRoundRect(QPainter& p, int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight);
// Text with its top-left corner at (x, y), in colour.
void GdiTextOut(QPainter& p, int x, int y, const QString& text, TColor colour);
// Width and height of the text in the painter's current font.
int TextWidth(const QPainter& p, const QString& text);
int TextHeight(const QPainter& p);

// Sets the painter's pen colour (keeping width and style) and brush.
void SetPenColour(QPainter& p, TColor colour);
void SetPenWidth(QPainter& p, int width);
void SetSolidBrush(QPainter& p, TColor colour);
void SetClearBrush(QPainter& p);

// A font of the painter's family and style at a point size (at least 1).
void SetFont(QPainter& p, const char* family, int points, bool bold);
void SetFontPoints(QPainter& p, int points);

// Windows-1252 text to QString.
QString OverlayText(std::string_view text);

} // namespace overlaydraw
