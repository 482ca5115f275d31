/*
 * Draws the small command pictures of the symbol and line bars in code. A caption such as
 * "li_circle" is cut after its first underscore, the rest is looked up in a table of drawing
 * functions, and the function found paints onto a white square image. The drawing functions get
 * the side length and place their points as fractions of it, so the shapes scale with the size
 * asked for. As the bar's prefix is dropped, both bars share one picture for a command such as
 * delete, and a caption without a row ends as a null image.
 */
#include "mainwindow/UserObjectBarGlyphs.h"

#include <QPainter>
#include <QPainterPath>

#include <cstring>
#include <functional>

namespace {

using Draw = std::function<void(QPainter&, double)>;

void Cross(QPainter& p, double s)
{
    p.setPen(QPen(QColor(255, 0, 0), s / 8));
    p.drawLine(QPointF(s * 0.25, s * 0.25), QPointF(s * 0.75, s * 0.75));
    p.drawLine(QPointF(s * 0.75, s * 0.25), QPointF(s * 0.25, s * 0.75));
}

void Pencil(QPainter& p, double s)
{
    p.setPen(QPen(Qt::black, s / 10));
    p.drawLine(QPointF(s * 0.2, s * 0.8), QPointF(s * 0.75, s * 0.25));
    p.drawLine(QPointF(s * 0.2, s * 0.8), QPointF(s * 0.35, s * 0.8));
}

void Moving(QPainter& p, double s)
{
    p.setPen(QPen(Qt::black, s / 12));
    p.drawLine(QPointF(s * 0.5, s * 0.15), QPointF(s * 0.5, s * 0.85));
    p.drawLine(QPointF(s * 0.15, s * 0.5), QPointF(s * 0.85, s * 0.5));
    p.drawLine(QPointF(s * 0.85, s * 0.5), QPointF(s * 0.7, s * 0.38));
    p.drawLine(QPointF(s * 0.85, s * 0.5), QPointF(s * 0.7, s * 0.62));
}

void DrawTick(QPainter& p, double s)
{
    p.setPen(QPen(QColor(0, 255, 0), s / 8));
    p.drawPolyline(
        QPolygonF({QPointF(s * 0.2, s * 0.55), QPointF(s * 0.42, s * 0.78), QPointF(s * 0.8, s * 0.25)}));
}

void List(QPainter& p, double s)
{
    p.setPen(QPen(Qt::black, s / 12));
    for (double y : {0.3, 0.5, 0.7})
        p.drawLine(QPointF(s * 0.2, s * y), QPointF(s * 0.8, s * y));
}

void Grid(QPainter& p, double s)
{
    p.setPen(QPen(Qt::black, 1));
    // The squares start at 0.18, 0.41 and 0.64 of the side and are 0.17 wide, which leaves gaps of
    // 0.06 and ends the last one at 0.81. At size 20 they start at 3.6, 8.2 and 12.8.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            p.drawRect(QRectF(s * (0.18 + 0.23 * i), s * (0.18 + 0.23 * j), s * 0.17, s * 0.17));
}

void Line(QPainter& p, double s)
{
    p.setPen(QPen(Qt::black, s / 10));
    p.drawLine(QPointF(s * 0.15, s * 0.8), QPointF(s * 0.85, s * 0.2));
}

void Polygon(QPainter& p, double s)
{
    p.setPen(QPen(Qt::black, s / 12));
    p.setBrush(QColor(160, 160, 160));
    p.drawPolygon(QPolygonF({QPointF(s * 0.2, s * 0.75), QPointF(s * 0.35, s * 0.2),
                             QPointF(s * 0.8, s * 0.35), QPointF(s * 0.7, s * 0.8)}));
}

void Circle(QPainter& p, double s)
{
    p.setPen(QPen(Qt::black, s / 12));
    p.drawEllipse(QRectF(s * 0.18, s * 0.18, s * 0.64, s * 0.64));
}

void Rectangle(QPainter& p, double s)
{
    p.setPen(QPen(Qt::black, s / 12));
    p.drawRect(QRectF(s * 0.18, s * 0.28, s * 0.64, s * 0.44));
}

void PositionLine(QPainter& p, double s)
{
    p.setPen(QPen(QColor(255, 255, 0), s / 10));
    p.drawLine(QPointF(s * 0.1, s * 0.5), QPointF(s * 0.9, s * 0.5));
    p.drawLine(QPointF(s * 0.9, s * 0.5), QPointF(s * 0.72, s * 0.35));
}

void Current(QPainter& p, double s, int heads)
{
    p.setPen(QPen(QColor(255, 255, 0), s / 12));
    p.drawLine(QPointF(s * 0.1, s * 0.5), QPointF(s * 0.9, s * 0.5));
    for (int i = 0; i < heads; ++i) {
        // Each further head sits 0.18 of the side behind the one before: at size 20 the first tip
        // is at x = 18 and the second at 14.4.
        const double x = s * (0.9 - 0.18 * i);
        p.drawLine(QPointF(x, s * 0.5), QPointF(x - s * 0.15, s * 0.33));
        p.drawLine(QPointF(x, s * 0.5), QPointF(x - s * 0.15, s * 0.67));
    }
}

// The whole text after the underscore must match, so "current1" and "current2" need a row each.
// "sy_red" finds no row and gives an empty Draw, which the caller has to test before calling it.
Draw For(const char* caption)
{
    // The part after the bar's prefix says what the button does.
    const char* what = std::strchr(caption, '_');
    if (!what)
        return {};
    ++what;
    const struct {
        const char* what;
        Draw draw;
    } table[] = {
        {"del", Cross},
        {"edit", Moving},
        {"draw", Pencil},
        {"ok", DrawTick},
        {"list", List},
        {"18", Grid},
        {"line", Line},
        {"poly", Polygon},
        {"circle", Circle},
        {"rect", Rectangle},
        {"posline", PositionLine},
        {"current1", [](QPainter& p, double s) { Current(p, s, 1); }},
        {"current2", [](QPainter& p, double s) { Current(p, s, 2); }},
    };
    for (const auto& row : table)
        if (std::strcmp(row.what, what) == 0)
            return row.draw;
    return {};
}

} // namespace

QImage BarGlyphImage(const char* caption, int size)
{
    const Draw draw = For(caption);
    if (!draw)
        return {};
    // Drawn without smoothing, so that every pixel keeps a design colour the schemes can replace.
    QImage picture(size, size, QImage::Format_ARGB32);
    picture.fill(Qt::white);
    QPainter canvas(&picture);
    draw(canvas, size);
    // Locals are destroyed only after the return value is made, so without this call the painter
    // would still be active on the picture while it is handed back.
    canvas.end();
    return picture;
}
