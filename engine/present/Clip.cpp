// Polygon and polyline clipping against a rectangle.
#include "engine/present/Clip.h"

#include "engine/GeoDrawContext.h"

#include <algorithm>
#include <cmath>

namespace present {

namespace {

// Bottom is the edge with the smallest y, which QRectF calls top(), and Top the one with the
// largest.
enum class Side { Left, Right, Bottom, Top };

// Points exactly on an edge count as inside.
bool Inside(const QPointF& p, Side side, const QRectF& r)
{
    switch (side) {
    case Side::Left:
        return p.x() >= r.left();
    case Side::Right:
        return p.x() <= r.right();
    case Side::Bottom:
        return p.y() >= r.top();
    case Side::Top:
        return p.y() <= r.bottom();
    }
    return true;
}

// The coordinate on the edge is copied from the rectangle, not computed, so rounding cannot put
// the point back outside that edge. From (0,0) to (10,20) with the left edge at 5, t is 0.5 and
// the result (5,10).
QPointF Crossing(const QPointF& a, const QPointF& b, Side side, const QRectF& r)
{
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    switch (side) {
    case Side::Left:
    case Side::Right: {
        const double x = side == Side::Left ? r.left() : r.right();
        const double t = dx == 0.0 ? 0.0 : (x - a.x()) / dx;
        return {x, a.y() + t * dy};
    }
    case Side::Bottom:
    case Side::Top: {
        const double y = side == Side::Bottom ? r.top() : r.bottom();
        const double t = dy == 0.0 ? 0.0 : (y - a.y()) / dy;
        return {a.x() + t * dx, y};
    }
    }
    return a;
}

// Cohen-Sutherland outcodes.
int Code(const QPointF& p, const QRectF& r)
{
    // Bits 1 and 2 are left and right, 4 and 8 below top() and above bottom(); a corner region
    // combines two, such as 5. Zero means inside or on the edge.
    int c = 0;
    if (p.x() < r.left())
        c |= 1;
    else if (p.x() > r.right())
        c |= 2;
    if (p.y() < r.top())
        c |= 4;
    else if (p.y() > r.bottom())
        c |= 8;
    return c;
}

// Clips one segment; false when nothing of it is inside.
bool ClipSegment(QPointF& a, QPointF& b, const QRectF& r)
{
    int ca = Code(a, r), cb = Code(b, r);
    while (true) {
        if (!(ca | cb))
            return true;
        // A shared bit puts both ends beyond the same edge, so nothing between them can show.
        if (ca & cb)
            return false;
        // Each pass moves one outside end onto an edge it lies beyond. The other end lacks that
        // bit, or the test above would have returned, so the difference divided by is not zero.
        const int out = ca ? ca : cb;
        QPointF p;
        const double dx = b.x() - a.x(), dy = b.y() - a.y();
        if (out & 8)
            p = {a.x() + dx * (r.bottom() - a.y()) / dy, r.bottom()};
        else if (out & 4)
            p = {a.x() + dx * (r.top() - a.y()) / dy, r.top()};
        else if (out & 2)
            p = {r.right(), a.y() + dy * (r.right() - a.x()) / dx};
        else
            p = {r.left(), a.y() + dy * (r.left() - a.x()) / dx};
        if (out == ca) {
            a = p;
            ca = Code(a, r);
        } else {
            b = p;
            cb = Code(b, r);
        }
    }
}

} // namespace

QPolygonF ClipPolygon(const QPolygonF& polygon, const QRectF& rect)
{
    const QRectF bounds = polygon.boundingRect();
    if (bounds.left() >= rect.left() && bounds.right() <= rect.right() && bounds.top() >= rect.top() &&
        bounds.bottom() <= rect.bottom())
        return polygon;
    if (bounds.right() < rect.left() || bounds.left() > rect.right() || bounds.bottom() < rect.top() ||
        bounds.top() > rect.bottom())
        return {};
    // Each pass clips the previous pass's result against one side.
    QPolygonF out = polygon;
    for (Side side : {Side::Left, Side::Right, Side::Bottom, Side::Top}) {
        if (out.isEmpty())
            break;
        QPolygonF in;
        in.swap(out);
        out.reserve(in.size() + 4);
        // Starting from the last point makes the closing edge count, whether or not the ring
        // repeats its first point.
        QPointF prev = in.back();
        bool prevInside = Inside(prev, side, rect);
        for (const QPointF& p : in) {
            const bool inside = Inside(p, side, rect);
            // The crossing goes in before the point to keep the ring's order; an edge that leaves
            // adds the crossing alone.
            if (inside != prevInside)
                out.push_back(Crossing(prev, p, side, rect));
            if (inside)
                out.push_back(p);
            prev = p;
            prevInside = inside;
        }
    }
    return out.size() >= 3 ? out : QPolygonF();
}

std::vector<QPolygonF> ClipPolyline(const QPolygonF& line, const QRectF& rect)
{
    std::vector<QPolygonF> pieces;
    if (line.size() < 2)
        return pieces;
    const QRectF bounds = line.boundingRect();
    if (bounds.left() >= rect.left() && bounds.right() <= rect.right() && bounds.top() >= rect.top() &&
        bounds.bottom() <= rect.bottom()) {
        pieces.push_back(line);
        return pieces;
    }
    QPolygonF current;
    for (int i = 1; i < line.size(); ++i) {
        QPointF a = line[i - 1], b = line[i];
        if (!ClipSegment(a, b, rect)) {
            if (current.size() >= 2)
                pieces.push_back(current);
            current.clear();
            continue;
        }
        // A start that differs from the end of the current piece means the line has come back in,
        // so a new piece begins.
        if (current.isEmpty() || current.back() != a) {
            if (current.size() >= 2)
                pieces.push_back(current);
            current.clear();
            current.push_back(a);
        }
        current.push_back(b);
        // A moved end means the line leaves here, so the piece is complete.
        if (b != line[i]) { // left the rectangle
            pieces.push_back(current);
            current.clear();
        }
    }
    if (current.size() >= 2)
        pieces.push_back(current);
    return pieces;
}

// Distance is measured from the last kept point, not the neighbour: with tolerance 1, x values 0,
// 0.4, 0.9, 1.5, 2 on a level line become 0, 1.5, 2. Points are compacted in place; `kept` never
// passes the read index.
void ThinOut(QPolygonF& points, double tolerance)
{
    if (points.size() < 3)
        return;
    qsizetype kept = 1;
    for (qsizetype i = 1; i + 1 < points.size(); ++i) {
        const QPointF& last = points[kept - 1];
        if (std::fabs(points[i].x() - last.x()) < tolerance &&
            std::fabs(points[i].y() - last.y()) < tolerance)
            continue;
        points[kept++] = points[i];
    }
    points[kept++] = points.back();
    points.resize(kept);
}

// Four zero limits mean unlimited. The clip functions give a null rectangle no such meaning, so
// callers must test for it first. The limits may come in either order, hence min and max.
QRectF PictureRect(const GeoDrawContext& c, double margin)
{
    if (c.left == 0 && c.right == 0 && c.top == 0 && c.bottom == 0)
        return {};
    return QRectF(QPointF(std::min(c.left, c.right), std::min(c.top, c.bottom)),
                  QPointF(std::max(c.left, c.right), std::max(c.top, c.bottom)))
        .adjusted(-margin, -margin, margin, margin);
}

} // namespace present
