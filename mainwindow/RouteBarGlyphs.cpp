/*
 * Paints the pictures of the route bar's buttons in code instead of loading them from image files.
 * RouteBarGlyphImage looks a button's name up in a table, prepares a white square image and lets
 * the table entry's function paint on it. Those functions combine a few shared shapes, such as the
 * route line, a corner mark and an arrow, in coordinates that are fractions of the size. Painting
 * is without smoothing and mostly in named colours, because the colours are meant to be replaced
 * by colour schemes afterwards.
 */
#include "mainwindow/RouteBarGlyphs.h"

#include <QFont>
#include <QPainter>

#include <cstring>
#include <functional>

namespace {

using Draw = std::function<void(QPainter&, double)>;

// Pure colours that a scheme can find by exact value; a slightly different shade would no longer
// match.
const QColor kRed(255, 0, 0), kNavy(0, 0, 128), kGreen(0, 255, 0), kYellow(255, 255, 0),
    kMagenta(255, 0, 255), kBlack(0, 0, 0), kBlue(0, 0, 255);

// A route of three legs with its waypoints, the bar's common motif.
void RouteGlyph(QPainter& p, double s, const QColor& colour)
{
    // Corners are fractions of the edge length s: at 24 pixels the first lies at 2.88, 20.4.
    const QPointF wp[] = {
        {s * 0.12, s * 0.85}, {s * 0.4, s * 0.45}, {s * 0.65, s * 0.6}, {s * 0.88, s * 0.15}};
    p.setPen(QPen(colour, 1));
    p.drawPolyline(wp, 4);
    p.setBrush(Qt::NoBrush);
    // The squares are 3 units wide at any size, centred on the corner by the offset of 1.5. The
    // brush left behind is empty, so callers that fill a shape set their own afterwards.
    for (const QPointF& w : wp)
        p.drawRect(QRectF(w.x() - 1.5, w.y() - 1.5, 3, 3));
}

// A short mark in the lower right corner: a digit, "+" or letters.
void Mark(QPainter& p, double s, const char* text, const QColor& colour)
{
    QFont font(QStringLiteral("Sans"));
    // The cast drops the fraction: a size of 24 gives 13.2 and so a 13 pixel font.
    font.setPixelSize(static_cast<int>(s * 0.55));
    font.setBold(true);
    font.setStyleStrategy(QFont::NoAntialias); // every pixel keeps a design colour
    p.setFont(font);
    p.setPen(colour);
    p.drawText(QRectF(s * 0.35, s * 0.4, s * 0.65, s * 0.6), Qt::AlignRight | Qt::AlignBottom,
               QString::fromLatin1(text));
}

void Arrow(QPainter& p, QPointF from, QPointF to, const QColor& colour)
{
    p.setPen(QPen(colour, 1));
    p.drawLine(from, to);
    // The head is built from a quarter of the shaft, d, and the same length at right angles, n. A
    // shaft from 0, 0 to 8, 0 has d = 2, 0 and n = 0, 2, so the strokes end at 6, 2 and 6, -2.
    const QPointF d = (to - from) / 4.0;
    const QPointF n(-d.y(), d.x());
    p.drawLine(to, to - d + n);
    p.drawLine(to, to - d - n);
}

void Cross(QPainter& p, double s)
{
    p.setPen(QPen(kRed, 2));
    p.drawLine(QPointF(s * 0.5, s * 0.5), QPointF(s * 0.9, s * 0.9));
    p.drawLine(QPointF(s * 0.9, s * 0.5), QPointF(s * 0.5, s * 0.9));
}

void Pencil(QPainter& p, double s)
{
    p.setPen(QPen(kBlack, 2));
    p.drawLine(QPointF(s * 0.5, s * 0.9), QPointF(s * 0.9, s * 0.5));
}

void Tick(QPainter& p, double s)
{
    p.setPen(QPen(kGreen, 2));
    p.drawPolyline(
        QPolygonF({QPointF(s * 0.15, s * 0.55), QPointF(s * 0.4, s * 0.8), QPointF(s * 0.85, s * 0.2)}));
}

// Each entry pairs a button name with its painting function. The name is the lookup key and must
// match the caller's spelling exactly, including case. Later strokes cover earlier ones, so the
// order inside a function counts.
const struct {
    const char* name;
    Draw draw;
} kGlyphs[] = {
    {"btnR1", [](QPainter& p, double s) { RouteGlyph(p, s, kRed), Mark(p, s, "1", kBlack); }},
    {"btnR2", [](QPainter& p, double s) { RouteGlyph(p, s, kMagenta), Mark(p, s, "2", kBlack); }},
    {"btnRx",
     [](QPainter& p, double s) {
         Arrow(p, {s * 0.1, s * 0.3}, {s * 0.9, s * 0.3}, kRed);
         Arrow(p, {s * 0.9, s * 0.7}, {s * 0.1, s * 0.7}, kMagenta);
     }},
    {"btnPrintRt",
     [](QPainter& p, double s) {
         p.setPen(QPen(kBlack, 1));
         p.setBrush(Qt::NoBrush);
         p.drawRect(QRectF(s * 0.1, s * 0.4, s * 0.8, s * 0.35));
         p.drawRect(QRectF(s * 0.25, s * 0.1, s * 0.5, s * 0.3));
         p.drawLine(QPointF(s * 0.25, s * 0.9), QPointF(s * 0.75, s * 0.9));
     }},
    {"btnPickRt",
     [](QPainter& p, double s) {
         RouteGlyph(p, s, kRed);
         p.setPen(QPen(kBlack, 1));
         // Set after RouteGlyph, which leaves the brush empty; without it the pointer would be an
         // outline.
         p.setBrush(kBlack);
         p.drawPolygon(
             QPolygonF({QPointF(s * 0.5, s * 0.5), QPointF(s * 0.9, s * 0.7), QPointF(s * 0.7, s * 0.9)}));
     }},
    {"btnAddRt", [](QPainter& p, double s) { RouteGlyph(p, s, kRed), Mark(p, s, "+", kGreen); }},
    {"btnDrawRt", [](QPainter& p, double s) { RouteGlyph(p, s, kRed), Pencil(p, s); }},
    {"btnDrawPlusRt",
     [](QPainter& p, double s) {
         RouteGlyph(p, s, kRed), Pencil(p, s);
         p.setPen(QPen(kGreen, 1));
         p.drawLine(QPointF(s * 0.05, s * 0.2), QPointF(s * 0.35, s * 0.2));
         p.drawLine(QPointF(s * 0.2, s * 0.05), QPointF(s * 0.2, s * 0.35));
     }},
    {"btnChangeRt",
     [](QPainter& p, double s) {
         RouteGlyph(p, s, kRed);
         Arrow(p, {s * 0.4, s * 0.45}, {s * 0.15, s * 0.2}, kBlue);
     }},
    {"btnRtIndex",
     [](QPainter& p, double s) {
         RouteGlyph(p, s, kRed);
         p.setPen(QPen(kNavy, 1, Qt::DashLine));
         p.drawLine(QPointF(s * 0.05, s * 0.65), QPointF(s * 0.6, s * 0.05));
     }},
    {"btnCalcRt",
     [](QPainter& p, double s) {
         p.setPen(QPen(kBlack, 1));
         // Both loops use the same four heights, so each text line gets its red square at the
         // left.
         for (double y : {0.2, 0.4, 0.6, 0.8})
             p.drawLine(QPointF(s * 0.3, s * y), QPointF(s * 0.9, s * y));
         p.setPen(QPen(kRed, 1));
         for (double y : {0.2, 0.4, 0.6, 0.8})
             p.drawRect(QRectF(s * 0.08, s * y - 1.5, 3, 3));
     }},
    {"btnRtDng",
     [](QPainter& p, double s) {
         p.setPen(QPen(kBlack, 1));
         p.setBrush(kYellow);
         p.drawPolygon(QPolygonF(
             {QPointF(s * 0.5, s * 0.08), QPointF(s * 0.92, s * 0.88), QPointF(s * 0.08, s * 0.88)}));
         p.drawLine(QPointF(s * 0.5, s * 0.35), QPointF(s * 0.5, s * 0.62));
         p.drawPoint(QPointF(s * 0.5, s * 0.75));
     }},
    {"btnActivate",
     [](QPainter& p, double s) {
         p.setPen(QPen(kBlack, 1));
         p.setBrush(kGreen);
         p.drawPolygon(QPolygonF(
             {QPointF(s * 0.25, s * 0.12), QPointF(s * 0.85, s * 0.5), QPointF(s * 0.25, s * 0.88)}));
     }},
    {"btnRtBack",
     [](QPainter& p, double s) {
         RouteGlyph(p, s, kRed);
         Arrow(p, {s * 0.85, s * 0.9}, {s * 0.35, s * 0.9}, kBlue);
     }},
    {"btnCopyRt",
     [](QPainter& p, double s) {
         p.setPen(QPen(kBlack, 1));
         p.setBrush(Qt::NoBrush);
         p.drawRect(QRectF(s * 0.1, s * 0.1, s * 0.5, s * 0.55));
         p.setBrush(QColor(0, 255, 255));
         p.drawRect(QRectF(s * 0.38, s * 0.35, s * 0.5, s * 0.55));
     }},
    {"btnDelRt", [](QPainter& p, double s) { RouteGlyph(p, s, kBlack), Cross(p, s); }},
    {"btnRtUndo",
     [](QPainter& p, double s) {
         p.setPen(QPen(kBlue, 2));
         // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock: 270 *
         // 16 is three quarters of a circle, ending at six o'clock. The arrow below points down at
         // the arc's open right end.
         p.drawArc(QRectF(s * 0.2, s * 0.2, s * 0.6, s * 0.6), 0, 270 * 16);
         Arrow(p, {s * 0.8, s * 0.3}, {s * 0.8, s * 0.55}, kBlue);
     }},
    {"btnSar",
     [](QPainter& p, double s) {
         p.setPen(QPen(kRed, 1));
         // The points run outwards from the centre in growing right-angled turns.
         p.drawPolyline(
             QPolygonF({QPointF(s * 0.5, s * 0.5), QPointF(s * 0.65, s * 0.5), QPointF(s * 0.65, s * 0.3),
                        QPointF(s * 0.3, s * 0.3), QPointF(s * 0.3, s * 0.72), QPointF(s * 0.85, s * 0.72),
                        QPointF(s * 0.85, s * 0.1), QPointF(s * 0.1, s * 0.1), QPointF(s * 0.1, s * 0.9)}));
     }},
    {"btnCRoutes", [](QPainter& p, double s) { RouteGlyph(p, s, kRed), Mark(p, s, "A", kNavy); }},
    {"btnSWRouting",
     [](QPainter& p, double s) {
         RouteGlyph(p, s, kRed);
         p.setPen(QPen(kBlue, 1));
         for (double y : {0.75, 0.92}) {
             QPolygonF wave;
             // Nine points with the odd ones raised by 0.06 make a zigzag of four crests: for y =
             // 0.75 it swings between 0.75 and 0.69, from x = 0.45 to 0.93.
             for (int i = 0; i <= 8; ++i)
                 wave << QPointF(s * (0.45 + 0.06 * i), s * (y + (i % 2 ? -0.06 : 0.0)));
             p.drawPolyline(wave);
         }
     }},
    {"btnRtOk", [](QPainter& p, double s) { Tick(p, s); }},
};

} // namespace

// Returns the picture for the button, or a null image when the table has no such name. The name
// must not be null, as strcmp reads it directly.
QImage RouteBarGlyphImage(const char* buttonName, int size)
{
    for (const auto& glyph : kGlyphs) {
        if (std::strcmp(glyph.name, buttonName) != 0)
            continue;
        // Drawn without smoothing, so that every pixel keeps a design colour the schemes can replace.
        QImage picture(size, size, QImage::Format_ARGB32);
        // A new QImage has undefined pixels, so it is filled before the glyph, which covers just
        // part of it, is painted.
        picture.fill(Qt::white);
        QPainter canvas(&picture);
        glyph.draw(canvas, size);
        // Painting is ended explicitly so that the painter has let go of the image before it is
        // returned.
        canvas.end();
        return picture;
    }
    return {};
}
