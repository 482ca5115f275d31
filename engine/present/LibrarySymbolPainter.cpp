// The vector drawings of the presentation library: a small pen plotter language in units of 0.01 mm.
#include "engine/present/LibrarySymbolPainter.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace present {

namespace {

// Turns a library drawing into painter calls at a given place, size and turn. A vector drawing is
// read once into a list of steps that keep the drawing's own units, and painting replays them
// under a transform, so one prepared drawing serves many places. A raster drawing is painted
// square by square straight from its rows of letters. Pens name colour tokens, which are looked up
// in a colour table; the overloads that take a library and a scheme build that table first.
constexpr double kPenWidthUnit = 32.0; // a pen width step is 0.32 mm

// The numbers of a command's arguments ("850,450,950,700").
std::vector<double> Numbers(std::string_view text)
{
    // A part with no number in it is dropped and leaves no gap: "850,,950" gives two values, 850
    // and 950, so callers check the count before they read pairs.
    std::vector<double> out;
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        // strtod needs a terminated string, which a view into the command does not give, hence the
        // copy.
        const std::string part(text.substr(0, comma));
        char* end = nullptr;
        const double v = std::strtod(part.c_str(), &end);
        if (end != part.c_str())
            out.push_back(v);
        if (comma == std::string_view::npos)
            break;
        text.remove_prefix(comma + 1);
    }
    return out;
}

} // namespace

PreparedVector::PreparedVector(const LibrarySymbol& s, double pxPerMm, const ColourTable& colours)
{
    // Without these conditions ready_ keeps its initial value and no steps are made; Paint then
    // returns before it touches the painter.
    if (s.representation != 'V' || s.vector.empty() || pxPerMm <= 0.0)
        return;
    ready_ = true;
    pxPerMm_ = pxPerMm;
    pivot_ = QPointF(s.pivotX, s.pivotY);

    QColor colour(Qt::black);
    double width = 1.0;
    double alpha = 1.0;
    QPointF current(s.pivotX, s.pivotY);
    bool polygonMode = false;
    QPainterPath polygon;
    // The least pen width in drawing units. At 2 px/mm this is 50, wider than the 32 of one width
    // step, so the pen becomes 50 units, or one pixel; at 4 px/mm it is 25 and the 32 units stand,
    // about 1.3 pixels.
    const double thinnest = 100.0 / pxPerMm; // one pixel
    const auto pen = [&] {
        QColor c = colour;
        c.setAlphaF(alpha);
        QPen qp(c, std::max(width * kPenWidthUnit, thinnest));
        qp.setCapStyle(Qt::RoundCap);
        qp.setJoinStyle(Qt::RoundJoin);
        return qp;
    };
    const auto add = [this](Step step) { steps_.push_back(std::move(step)); };

    std::string_view rest = s.vector;
    while (!rest.empty()) {
        const std::size_t semicolon = rest.find(';');
        const std::string_view command = rest.substr(0, semicolon);
        // The last command needs no closing semicolon: what is left becomes empty and the loop
        // ends.
        rest = semicolon == std::string_view::npos ? std::string_view() : rest.substr(semicolon + 1);
        if (command.size() < 2)
            continue;
        const std::string_view code = command.substr(0, 2);
        const std::string_view args = command.substr(2);
        if (code == "SP" && !args.empty()) {
            // Black is set first so that a letter missing from the drawing's pens does not keep
            // the colour of the previous pen.
            colour = Qt::black;
            for (const auto& [letter, token] : s.pens)
                if (letter == args.front())
                    colour = QColor::fromRgb(colours[static_cast<std::size_t>(token)]);
        } else if (code == "SW") {
            const auto n = Numbers(args);
            // StrokeLibraryLine reckons a unit's reach with a pen of 8 steps; a higher limit here
            // would need a larger reach there.
            width = n.empty() ? 1.0 : std::clamp(n.front(), 1.0, 8.0);
        } else if (code == "ST") {
            const auto n = Numbers(args);
            // Each step takes off a quarter of the opacity: 0 is opaque, 2 gives 0.5, and 3, the
            // most allowed, gives 0.25.
            alpha = 1.0 - 0.25 * std::clamp(n.empty() ? 0.0 : n.front(), 0.0, 3.0);
        } else if (code == "PU") {
            const auto n = Numbers(args);
            // Of several pairs only the last counts, as nothing is drawn on the way.
            if (n.size() >= 2)
                current = QPointF(n[n.size() - 2], n[n.size() - 1]);
            if (polygonMode)
                polygon.moveTo(current);
        } else if (code == "PD") {
            const auto n = Numbers(args);
            // A pen put down with no pair to go to leaves a dot at the current place; inside a
            // polygon it adds nothing.
            if (n.size() < 2 && !polygonMode)
                add({Step::Point, pen(), current, {}, 0.0, {}});
            // Each pair starts where the previous one ended, so "850,450,950,700" makes two lines.
            // An odd number left at the end is ignored.
            for (std::size_t i = 0; i + 1 < n.size(); i += 2) {
                const QPointF to(n[i], n[i + 1]);
                if (polygonMode)
                    polygon.lineTo(to);
                else
                    add({Step::Line, pen(), current, to, 0.0, {}});
                current = to;
            }
        } else if (code == "CI") {
            const auto n = Numbers(args);
            if (n.empty())
                continue;
            if (polygonMode)
                polygon.addEllipse(current, n.front(), n.front());
            else
                add({Step::Circle, pen(), current, {}, n.front(), {}});
        } else if (code == "PM") {
            const auto n = Numbers(args);
            // Mode 0, also taken when no number is given, starts a new outline; 1 closes the
            // present part and begins another in the same outline; any other value closes it and
            // ends polygon mode.
            const int mode = n.empty() ? 0 : static_cast<int>(n.front());
            if (mode == 0) {
                polygonMode = true;
                polygon = QPainterPath();
                polygon.moveTo(current);
            } else {
                polygon.closeSubpath();
                if (mode == 1)
                    polygon.moveTo(current);
                else
                    polygonMode = false;
            }
        } else if (code == "FP") {
            QColor c = colour;
            c.setAlphaF(alpha);
            // The outline is copied and stays in place, so a fill and an edge can both follow one
            // polygon. The colour and opacity are those set by now, not when the outline was
            // begun.
            add({Step::Fill, QPen(c), {}, {}, 0.0, polygon});
        } else if (code == "EP") {
            add({Step::Edge, pen(), {}, {}, 0.0, polygon});
        }
    }
    // Must come after the loop, since it converts the steps gathered there.
    OutlineLines();
}

// The outline is made in drawing units, so the scale set in Paint sizes the pen's width along with
// the line. Only the colour is still needed afterwards, because the width and round ends are now
// part of the shape.
void PreparedVector::OutlineLines()
{
    // A line's stroke made once, filled for every unit: the same pixels as stroking it there.
    for (Step& step : steps_)
        if (step.kind == Step::Line) {
            QPainterPath line(step.from);
            line.lineTo(step.to);
            step.path = QPainterPathStroker(step.pen).createStroke(line);
            step.kind = Step::Fill;
            step.pen = QPen(step.pen.color());
        }
}

// Steps run in the order of their commands, so later ones cover earlier ones. The size is the one
// given at construction; another size needs another PreparedVector.
void PreparedVector::Paint(QPainter& p, QPointF at, double rotation) const
{
    if (!ready_)
        return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    // Points go through these calls from last to first: pivot to the origin, units to pixels,
    // turn, then move to the place. At 4 px/mm and 90 degrees, a point 100 units right of the
    // pivot lands 4 pixels below the place.
    p.translate(at);
    p.rotate(rotation);
    p.scale(pxPerMm_ / 100.0, pxPerMm_ / 100.0);
    p.translate(-pivot_);
    for (const Step& step : steps_) {
        switch (step.kind) {
        case Step::Point:
            p.setPen(step.pen);
            p.drawPoint(step.from);
            break;
        case Step::Line:
            p.setPen(step.pen);
            p.drawLine(step.from, step.to);
            break;
        case Step::Circle:
            p.setPen(step.pen);
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(step.from, step.radius, step.radius);
            break;
        case Step::Fill:
            p.fillPath(step.path, step.pen.color());
            break;
        case Step::Edge:
            p.strokePath(step.path, step.pen);
            break;
        }
    }
    p.restore();
}

namespace {

// Reads the commands anew at each call; for repeated painting keep a PreparedVector, as LineUnit
// does.
void PaintVector(QPainter& p, const LibrarySymbol& s, QPointF at, double pxPerMm, const ColourTable& colours,
                 double rotation)
{
    PreparedVector(s, pxPerMm, colours).Paint(p, at, rotation);
}

void PaintRaster(QPainter& p, const LibrarySymbol& s, QPointF at, double pxPerMm, const ColourTable& colours,
                 double rotation)
{
    if (s.representation != 'R' || s.bitmap.empty() || pxPerMm <= 0.0)
        return;
    p.save();
    p.translate(at);
    p.rotate(rotation);
    const double pixel = kRasterPixelMm * pxPerMm;
    p.scale(pixel, pixel);
    // Here the pivot, left and top count bitmap pixels, not 0.01 mm, because the scale above makes
    // one unit one bitmap pixel.
    p.translate(-s.pivotX, -s.pivotY);
    for (std::size_t row = 0; row < s.bitmap.size(); ++row) {
        const std::string& line = s.bitmap[row];
        for (std::size_t column = 0; column < line.size(); ++column) {
            const char letter = line[column];
            if (letter == '@')
                continue; // transparent
            // The first pen with this letter gives the colour; a letter without a pen leaves its
            // square unpainted.
            for (const auto& [pen, token] : s.pens)
                if (pen == letter) {
                    p.fillRect(QRectF(s.left + static_cast<double>(column), s.top + static_cast<double>(row),
                                      1.0, 1.0),
                               QColor::fromRgb(colours[static_cast<std::size_t>(token)]));
                    break;
                }
        }
    }
    p.restore();
}

// Pixels per unit of the drawing's own measures. LibrarySymbolBox relies on this matching the
// scales used in PaintVector and PaintRaster.
double Scale(const LibrarySymbol& s, double pxPerMm)
{
    return s.representation == 'R' ? kRasterPixelMm * pxPerMm : pxPerMm / 100.0;
}

} // namespace

// Indexed by token number, one entry for each token. The overloads taking a scheme rebuild it at
// every call, so a drawer with many symbols does better to build it once and pass it on.
ColourTable SchemeColours(const PortrayalLibrary& library, std::int32_t scheme)
{
    ColourTable colours{};
    for (std::int32_t t = 0; t < kColourTokenCount; ++t)
        colours[static_cast<std::size_t>(t)] = library.Colour(scheme, static_cast<ColourToken>(t));
    return colours;
}

void PaintLibraryVector(QPainter& p, const PortrayalLibrary& library, const LibrarySymbol& s, QPointF at,
                        double pxPerMm, std::int32_t scheme, double rotation)
{
    PaintVector(p, s, at, pxPerMm, SchemeColours(library, scheme), rotation);
}

void PaintLibraryRaster(QPainter& p, const PortrayalLibrary& library, const LibrarySymbol& s, QPointF at,
                        double pxPerMm, std::int32_t scheme, double rotation)
{
    PaintRaster(p, s, at, pxPerMm, SchemeColours(library, scheme), rotation);
}

void PaintLibrarySymbol(QPainter& p, const PortrayalLibrary& library, const LibrarySymbol& s, QPointF at,
                        double pxPerMm, std::int32_t scheme, double rotation)
{
    PaintLibrarySymbol(p, s, at, pxPerMm, SchemeColours(library, scheme), rotation);
}

void PaintLibrarySymbol(QPainter& p, const LibrarySymbol& s, QPointF at, double pxPerMm,
                        const ColourTable& colours, double rotation)
{
    if (s.representation == 'R')
        PaintRaster(p, s, at, pxPerMm, colours, rotation);
    else
        PaintVector(p, s, at, pxPerMm, colours, rotation);
}

// The box is neither turned nor widened for pens, so callers add their own margin, as MakeSprite
// does. With left 100, pivot 300 and width 400 at 5 px/mm, a vector drawing placed at x 50 spans
// 40 to 60.
QRectF LibrarySymbolBox(const LibrarySymbol& s, QPointF at, double pxPerMm)
{
    const double k = Scale(s, pxPerMm);
    return QRectF(at.x() + (s.left - s.pivotX) * k, at.y() + (s.top - s.pivotY) * k, s.width * k,
                  s.height * k);
}

} // namespace present
