// Shapes and text in the overlay coordinates.
#include "overlays/GdiShapes.h"

#include "platform/win/Cp1252.h"

#include <QFontMetrics>

#include <algorithm>

namespace overlaydraw {

namespace {

// right and bottom are exclusive, while the two-point QRect constructor includes both corners,
// hence the - 1: (10, 10, 20, 20) covers pixels 10 to 19 and has width 10. normalized() puts
// swapped corners in order.
QRect Outline(int left, int top, int right, int bottom)
{
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)).normalized();
}

// Qt outlines a rect of width w over w + 1 pixels with a one-pixel pen; the Windows shapes over w.
QRectF ShapeRect(const QPainter& p, int left, int top, int right, int bottom)
{
    const QRect r = Outline(left, top, right, bottom);
    // A pen of width 0 is Qt's one-pixel cosmetic pen, so it counts as thin too. For 10 to 20 the
    // width drops from 10 to 9, and the outline then ends on pixel 19; wider pens keep the full
    // 10.
    const bool thin = p.pen().width() <= 1;
    return QRectF(r.left(), r.top(), r.width() - (thin ? 1 : 0), r.height() - (thin ? 1 : 0));
}

} // namespace

void GdiRectangle(QPainter& p, int left, int top, int right, int bottom)
{
    p.drawRect(ShapeRect(p, left, top, right, bottom));
}

void GdiEllipse(QPainter& p, int left, int top, int right, int bottom)
{
    p.drawEllipse(ShapeRect(p, left, top, right, bottom));
}

void GdiRoundRect(QPainter& p, int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight)
{
    // Qt takes corner radii but the arguments are full ellipse diameters. Dividing by 2.0 keeps
    // the half pixel of an odd size: 5 gives 2.5.
    p.drawRoundedRect(ShapeRect(p, left, top, right, bottom), ellipseWidth / 2.0, ellipseHeight / 2.0);
}

void GdiTextOut(QPainter& p, int x, int y, const QString& text, TColor colour)
{
    const QPen pen = p.pen();
    p.setPen(ToQColor(colour));
    // drawText places the baseline, so the ascent is added to make y the top of the text. The
    // metrics are taken for the painter's device, so they match the resolution it draws at.
    p.drawText(QPoint(x, y + QFontMetrics(p.font(), p.device()).ascent()), text);
    p.setPen(pen);
}

int TextWidth(const QPainter& p, const QString& text)
{
    return QFontMetrics(p.font(), p.device()).horizontalAdvance(text);
}

int TextHeight(const QPainter& p)
{
    return QFontMetrics(p.font(), p.device()).height();
}

void SetPenColour(QPainter& p, TColor colour)
{
    QPen pen = p.pen();
    pen.setColor(ToQColor(colour));
    p.setPen(pen);
}

void SetPenWidth(QPainter& p, int width)
{
    QPen pen = p.pen();
    pen.setWidth(width);
    p.setPen(pen);
}

void SetSolidBrush(QPainter& p, TColor colour)
{
    // clNone is tested before the colour conversion and means no fill at all.
    p.setBrush(colour == clNone ? QBrush(Qt::NoBrush) : QBrush(ToQColor(colour)));
}

void SetClearBrush(QPainter& p)
{
    p.setBrush(Qt::NoBrush);
}

void SetFont(QPainter& p, const char* family, int points, bool bold)
{
    // Builds a new font, so attributes such as italic on the previous one are lost; SetFontPoints
    // copies the current font and keeps them.
    QFont f(QString::fromLatin1(family));
    f.setPointSize(std::max(1, points));
    f.setBold(bold);
    p.setFont(f);
}

void SetFontPoints(QPainter& p, int points)
{
    QFont f = p.font();
    f.setPointSize(std::max(1, points));
    p.setFont(f);
}

QString OverlayText(std::string_view text)
{
    return FromCp1252(text);
}

} // namespace overlaydraw
