// The overlay drawing primitives.
#include "overlays/OverlayPrimitives.h"

#include "common/NavGeometry.h"
#include "overlays/GdiShapes.h"
#include "overlays/PaletteColours.h"
#include "state/UiColours.h"
#include "userdb/CurrentUserObject.h"

#include <QFontMetrics>
#include <QImage>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <unordered_map>

using namespace overlaydraw;

namespace {

// Cut to whole points, so a factor of 1.5 gives 22. The arrow heads use the same number as their
// arm length in pixels and so grow with the labels.
int LabelPoints(const OverlayContext& view)
{
    return static_cast<int>(15 * view.displayFactor);
}

// An index outside the table yields clNone instead of reading past the array.
TColor UserColour(int index)
{
    return index >= 0 && index < kUserColourCount ? UiColours.UserColours[index] : clNone;
}

// On failure the outputs stay as the caller set them, so callers must test the result before using
// them.
bool LocalHourMinute(std::time_t time, int* hour, int* minute)
{
    std::tm local{};
    if (!localtime_r(&time, &local))
        return false;
    *hour = local.tm_hour;
    *minute = local.tm_min;
    return true;
}

// The sheet symbol of a column: mask cell ANDed, colour cell ORed onto the 16 x 16 square at (x-8, y-8).
void DrawSheetSymbol(QPainter& canvas, int column, int colourIndex, int x, int y)
{
    // Row 0 holds the masks, so colour index 0 takes the first colour row instead.
    const int row = colourIndex == 0 ? 1 : colourIndex;
    // Cells are 16 pixels wide on a pitch of 17, so column 50 starts at pixel 850.
    const int sx = column * 17;
    // The column comes straight from a symbol code; one with no complete cell on the sheet draws
    // nothing.
    if (SymbolSheet.isNull() || column < 0 || row < 0 || sx + 16 > SymbolSheet.width() ||
        row * 17 + 16 > SymbolSheet.height())
        return;
    const QRect target(x - 8, y - 8, 16, 16);
    // The AND must come first: mask bits of one keep the picture and zeros blacken it, and the OR
    // then puts the colour into the blackened pixels. In the other order the mask would wipe out
    // the colour.
    canvas.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
    canvas.drawImage(target, SymbolSheet, QRect(sx, 0, 16, 16));
    canvas.setCompositionMode(QPainter::RasterOp_SourceOrDestination);
    canvas.drawImage(target, SymbolSheet, QRect(sx, row * 17, 16, 16));
    // Later drawing must blend normally again; DrawSmallLabel also uses its stored pictures only
    // in this mode.
    canvas.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void DrawLine(QPainter& canvas, int x1, int y1, int x2, int y2)
{
    canvas.drawLine(x1, y1, x2, y2);
}

// Where an end of a leg outside the rectangle meets its edges, edges tried in the given order.
// An inside end that lies on an edge is not taken as the other end's hit (the label would sit at that end).
bool EdgeHit(const TRect& r, TPoint a, TPoint b, const int (&order)[4], const TPoint* insideEnd, TPoint* hit)
{
    // The row numbers here are the edge numbers used in the order arrays of ClipLegToChartRect.
    const TPoint corners[4][2] = {
        {{r.left, r.top}, {r.right, r.top}},       // 0 top
        {{r.right, r.top}, {r.right, r.bottom}},   // 1 right
        {{r.left, r.bottom}, {r.right, r.bottom}}, // 2 bottom
        {{r.left, r.top}, {r.left, r.bottom}},     // 3 left
    };
    for (int edge : order) {
        const TPoint& e1 = corners[edge][0];
        const TPoint& e2 = corners[edge][1];
        TPoint p;
        // With a rectangle from 0 to 100, an inside end (0,50) and an outside end (150,50), the
        // left edge is tried first and meets the leg at (0,50). That is the inside end itself, so
        // the search goes on and the right edge gives (100,50).
        if (IntersectSegments(a.x, a.y, b.x, b.y, e1.x, e1.y, e2.x, e2.y, &p) == kSegmentsMeet &&
            !(insideEnd && p == *insideEnd)) {
            *hit = p;
            return true;
        }
    }
    return false;
}

// Half-open like InChartRect: a point on the left or top edge is inside, one on the right or
// bottom edge is outside and gets clipped.
bool PointInRect(const TRect& r, TPoint p)
{
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

} // namespace

// Three strokes up to width 2, five for width 3 and seven from width 4 on, so wider broken lines
// grow no thicker than that.
std::vector<TPoint> StyledLineOffsets(int width)
{
    std::vector<TPoint> offsets{{0, 0}, {0, 1}, {1, 0}};
    if (width > 2) {
        offsets.push_back({0, -1});
        offsets.push_back({-1, 0});
    }
    if (width > 3) {
        offsets.push_back({1, 1});
        offsets.push_back({1, -1});
    }
    return offsets;
}

// Leaves the painter with this colour, a solid style and the width last used, so callers needing
// another pen must set it again.
void DrawStyledLine(QPainter& canvas, TColor colour, int style, int width, TPoint from, TPoint to)
{
    if (from == to)
        return;
    // Starting from the current pen keeps its cap and join, and its style when the style number is
    // outside 0 to 4.
    QPen pen = canvas.pen();
    pen.setColor(ToQColor(colour));
    static constexpr Qt::PenStyle kStyles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                               Qt::DashDotDotLine};
    if (style >= 0 && style <= 4)
        pen.setStyle(kStyles[style]);
    // Qt measures dashes in pen widths, so a thick broken pen would stretch the pattern; shifted
    // one-pixel strokes keep the dashes short.
    if (width == 1 || style == 0) {
        pen.setWidth(width);
        canvas.setPen(pen);
        DrawLine(canvas, from.x, from.y, to.x, to.y);
    } else {
        pen.setWidth(1);
        canvas.setPen(pen);
        for (const TPoint& o : StyledLineOffsets(width))
            DrawLine(canvas, from.x + o.x, from.y + o.y, to.x + o.x, to.y + o.y);
    }
    pen.setStyle(Qt::SolidLine);
    canvas.setPen(pen);
}

// The returned width leaves out the 2-pixel margins on both sides, so the box ends at x + width +
// 4. DrawObjectsBeingPicked relies on this: it draws at cursor + 6 and invalidates up to cursor +
// width + 10.
int DrawTextLabel(QPainter& canvas, const OverlayContext& view, int x, int y, TColor colour,
                  const std::string& text, TColor background)
{
    SetPenColour(canvas, colour);
    SetPenWidth(canvas, 1);
    SetSolidBrush(canvas, background);
    // The font must be set before the text is measured, because the box is sized from the
    // painter's current font.
    SetFont(canvas, "Arial Narrow", LabelPoints(view), true);
    const QString s = OverlayText(text);
    const int cx = TextWidth(canvas, s);
    const int cy = TextHeight(canvas);
    if (background != clNone)
        GdiRoundRect(canvas, x, y + 2, x + cx + 4, y + cy - 2, 6, 4);
    SetClearBrush(canvas);
    GdiTextOut(canvas, x + 2, y, s, colour);
    return cx;
}

namespace {

// The label's box and text at (x, y) with the pen, brush and font it leaves set; its text width.
int PaintSmallLabel(QPainter& canvas, int x, int y, TColor colour, const QString& s, TColor background)
{
    SetPenColour(canvas, colour);
    SetPenWidth(canvas, 1);
    SetSolidBrush(canvas, background);
    SetFont(canvas, "MS Sans Serif", 8, false);
    const int cx = TextWidth(canvas, s);
    const int cy = TextHeight(canvas);
    // Unlike DrawTextLabel there is no test for clNone here: the outline is drawn for every
    // background.
    GdiRoundRect(canvas, x, y, x + cx + 4, y + cy, 6, 4);
    SetClearBrush(canvas);
    GdiTextOut(canvas, x + 2, y, s, colour);
    return cx;
}

// Labels drawn once and copied after: a chart full of targets draws the same few thousand labels on every
// refresh, and laying out their texts each time was most of the refresh's work.
struct PaintedLabel {
    QImage picture;
    // Text width without margins, kept so that a copied label returns the same value as a painted
    // one.
    int width = 0;
};
// Free pixels around the box, so that its outline is not cut off at the picture's edge;
// DrawSmallLabel subtracts them again when placing the copy.
constexpr int kLabelMargin = 2;
constexpr std::size_t kPaintedLabelsKept = 4096;
// Shared by all painters and used without a lock, so small labels must be drawn from one thread.
std::unordered_map<std::string, PaintedLabel> paintedLabels;

// A stored picture matches direct painting only when it is moved by a translation and laid on at
// full opacity; scaling or rotation would resample the text. The device is needed for its
// resolution.
bool LabelCopyFits(const QPainter& canvas)
{
    return canvas.device() && canvas.transform().type() <= QTransform::TxTranslate &&
           canvas.compositionMode() == QPainter::CompositionMode_SourceOver && canvas.opacity() == 1.0;
}

// The reference holds until a later call empties the map, so use it at once and do not keep it.
const PaintedLabel& PaintedLabelOf(const QPainter& canvas, TColor colour, const std::string& text, TColor background)
{
    const QPaintDevice* device = canvas.device();
    // The key holds whatever changes the pixels, including resolution and render hints. The zero
    // byte separates text from numbers: without it, "A1" in colour 2 and "A" in colour 12 would
    // both begin "A12". Anything new that affects the look must be added here.
    std::string key = text;
    key += '\0';
    key += std::to_string(colour) + ',' + std::to_string(background) + ',' + std::to_string(device->logicalDpiY()) +
           ',' + std::to_string(static_cast<int>(canvas.renderHints()));
    if (const auto it = paintedLabels.find(key); it != paintedLabels.end())
        return it->second;
    // The whole store is dropped when full, and before the insertion, so the entry returned below
    // survives.
    if (paintedLabels.size() >= kPaintedLabelsKept)
        paintedLabels.clear();
    const QString s = OverlayText(text);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSize(8);
    const QFontMetrics metrics(font, const_cast<QPaintDevice*>(device));
    PaintedLabel label;
    // Room for the box (text + 4), both margins and one pixel for the closing outline: a text 40
    // wide needs 40 + 4 + 4 + 1 = 49.
    label.picture = QImage(metrics.horizontalAdvance(s) + 4 + 2 * kLabelMargin + 1,
                           metrics.height() + 2 * kLabelMargin + 1, QImage::Format_ARGB32_Premultiplied);
    // Dots per inch to dots per metre: 96 becomes 3779. Without this the 8-point font could come
    // out at another pixel size than the one measured above.
    label.picture.setDotsPerMeterX(device->logicalDpiX() * 10000 / 254);
    label.picture.setDotsPerMeterY(device->logicalDpiY() * 10000 / 254);
    // A new QImage has undefined contents; the clear fill also keeps the area outside the rounded
    // corners see-through.
    label.picture.fill(Qt::transparent);
    {
        // The inner block ends this painter before the picture is moved into the map.
        QPainter p(&label.picture);
        p.setRenderHints(canvas.renderHints());
        label.width = PaintSmallLabel(p, kLabelMargin, kLabelMargin, colour, s, background);
    }
    return paintedLabels.emplace(std::move(key), std::move(label)).first->second;
}

} // namespace

int DrawSmallLabel(QPainter& canvas, int x, int y, TColor colour, const std::string& text, TColor background)
{
    // Both paths return the same width and leave the same pen, brush and font, so callers need not
    // know which one ran.
    if (!LabelCopyFits(canvas))
        return PaintSmallLabel(canvas, x, y, colour, OverlayText(text), background);
    const PaintedLabel& label = PaintedLabelOf(canvas, colour, text, background);
    canvas.drawImage(x - kLabelMargin, y - kLabelMargin, label.picture);
    // The pen, brush and font as the label's own drawing leaves them.
    SetPenColour(canvas, colour);
    SetPenWidth(canvas, 1);
    SetClearBrush(canvas);
    SetFont(canvas, "MS Sans Serif", 8, false);
    return label.width;
}

TRect DrawTextBox(QPainter& canvas, int x, int y, const std::string& text, TColor background)
{
    // "\r\n" stands first in the pattern so that it counts as one break, not two.
    QStringList lines = OverlayText(text).split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    // Just one trailing break is forgiven: "A\n" is one line, while "A\n\n" keeps a blank second
    // line.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (lines.isEmpty())
        return {};
    SetPenColour(canvas, clWindowText);
    SetPenWidth(canvas, 1);
    SetSolidBrush(canvas, background);
    SetFont(canvas, "MS Sans Serif", 8, false);
    int w = 0;
    for (const QString& line : lines)
        w = std::max(w, TextWidth(canvas, line));
    const int lineHeight = TextHeight(canvas);
    const int h = lineHeight * static_cast<int>(lines.size());
    GdiRoundRect(canvas, x, y, x + w + 8, y + h, 6, 4);
    SetClearBrush(canvas);
    for (int i = 0; i < lines.size(); ++i)
        GdiTextOut(canvas, x + 2, y + i * lineHeight, lines[i], UserColour(6));
    // Narrower than the box by 2 pixels on each side: for a widest line of 50 the box spans x to x
    // + 58 and the result x + 2 to x + 56.
    return TRect{x + 2, y, x + w + 6, y + h};
}

// Pen and time text are settled first, then the shape is drawn by code, then the letters of codes
// 54 and 55. The time comes from CurrentUserObject, so the object being drawn must be loaded there
// before the call.
void DrawEventSymbol(QPainter& canvas, int code, int colourIndex, int x, int y)
{
    if (colourIndex >= 100)
        colourIndex -= 100;
    const TColor userColour = UserColour(colourIndex);
    SetPenWidth(canvas, 2);
    SetPenColour(canvas, userColour);

    TColor fontColour = userColour;
    // Code 51 in colour 6 or 7 carries no time and skips the pen change below.
    const bool timed =
        code == 50 || code == 54 || code == 55 || (code == 51 && colourIndex != 6 && colourIndex != 7);
    if (timed) {
        SetPenColour(canvas, colourIndex == 1 ? DrawingColours.DNGHL : DrawingColours.NINFO);
        int hour = 0, minute = 0;
        // The dashes remain when no local time can be formed. Otherwise 9:05 becomes 905 and
        // prints as 0905.
        char text[16] = "---";
        if (LocalHourMinute(static_cast<std::time_t>(CurrentUserObject.stamp), &hour, &minute))
            std::snprintf(text, sizeof text, "%04d", hour * 100 + minute);
        fontColour = DrawingColours.NINFO;
        SetClearBrush(canvas);
        GdiTextOut(canvas, x - 30, y - 34, OverlayText(text), fontColour);
    } else if (code == 52 || code == 53) {
        SetClearBrush(canvas);
    }

    switch (code) {
    case 50:
        GdiRectangle(canvas, x - 10, y - 10, x + 11, y + 11);
        DrawLine(canvas, x + 10, y - 10, x - 10, y + 10);
        break;
    case 51:
    case 54:
    case 55:
        // Needed for the untimed code 51, which did not pass the brush clearing above and would
        // otherwise be filled.
        SetClearBrush(canvas);
        // Overrides the pen chosen for timed marks too; their texts keep the NINFO colour.
        if (colourIndex == 7)
            SetPenColour(canvas, DrawingColours.SYTRK);
        GdiEllipse(canvas, x - 10, y - 10, x + 10, y + 10);
        DrawLine(canvas, x + 10, y, x - 10, y);
        DrawLine(canvas, x, y + 10, x, y - 10);
        break;
    case 52:
        GdiEllipse(canvas, x - 11, y - 12, x + 12, y + 11);
        GdiTextOut(canvas, x - 1, y - 13, QStringLiteral("!"), fontColour);
        break;
    case 53:
        GdiRectangle(canvas, x - 9, y - 9, x + 11, y + 11);
        GdiTextOut(canvas, x - 2, y - 12, QStringLiteral("i"), fontColour);
        break;
    case 60:
        // Code 50 is drawn as a shape above, so column 50 of the sheet is reached through code 60.
        DrawSheetSymbol(canvas, 50, colourIndex, x, y);
        break;
    default:
        DrawSheetSymbol(canvas, code, colourIndex, x, y);
        break;
    }
    if (code == 54)
        GdiTextOut(canvas, x - 28, y + 7, QStringLiteral("EP"), fontColour);
    else if (code == 55)
        GdiTextOut(canvas, x - 28, y + 7, QStringLiteral("DR"), fontColour);
}

// An unknown code is never due, so such a setting draws no marks. Code 5 marks 02:00 and 04:00 but
// not 03:00.
bool TimeMarkDue(int intervalCode, int hour, int minute)
{
    switch (intervalCode) {
    case 0:
        return minute % 6 == 0;
    case 1:
        return minute % 10 == 0;
    case 2:
        return minute % 15 == 0;
    case 3:
        return minute % 30 == 0;
    case 4:
        return minute == 0;
    case 5:
        return minute == 0 && hour % 2 == 0;
    case 6:
        return minute == 0 && hour % 4 == 0;
    case 7:
        return true;
    default:
        return false;
    }
}

// The cheap tests for scale and position come first, then the time, the repeat check and the
// interval; whatever fails draws nothing and leaves the record alone.
void DrawTimeLabel(QPainter& canvas, const OverlayContext& view, int courseTenths, int kind, std::time_t time,
                   int x, int y)
{
    if (view.scaleStepIndex > 16 || !view.InChartRect(x, y))
        return;
    int hour = 0, minute = 0;
    if (!LocalHourMinute(time, &hour, &minute))
        return;
    TimeMarkRecord* last = view.marks ? &view.marks->LastTimeMark : nullptr;
    // Several track points can fall in one minute; only the first that is due gets the mark.
    if (last && minute == last->minute && hour == last->hour)
        return;
    int code = 0;
    TColor colour = 0;
    switch (kind) {
    case 1:
        code = view.primaryTrackMarkInterval;
        colour = DrawingColours.PSTRK;
        break;
    case 2:
        code = view.secondaryTrackMarkInterval;
        colour = DrawingColours.SYTRK;
        break;
    case 3:
        code = 7;
        colour = DrawingColours.PSTRK;
        break;
    case 4:
        code = 7;
        colour = DrawingColours.NINFO;
        break;
    default:
        return;
    }
    if (!TimeMarkDue(code, hour, minute))
        return;
    // Written only once a mark is due, so points passed over do not hold back later ones.
    if (last)
        *last = {minute, hour};
    double a = courseTenths * 0.1 * kDegToRad;
    if (view.chartRotation != 0)
        a -= view.chartRotation * kDegToRad;
    // For a course clockwise from north, (cos, sin) on a screen with y downwards is at right
    // angles to the track. Course 0 gives dx 7 and dy 0, a level tick across a northbound track.
    const int dx = static_cast<int>(7 * std::cos(a));
    const int dy = static_cast<int>(7 * std::sin(a));
    // Kind 4 gets its time text without a tick.
    if (kind <= 3)
        DrawLine(canvas, x - dx, y - dy, x + dx, y + dy);
    // Tracks to the south-east or north-west slope down to the right on a north-up chart, where a
    // text right of and below the point would cover them, so it goes above: 1350 gives -22, 450
    // gives 2.
    const int v = (courseTenths > 900 && courseTenths < 1800) || courseTenths > 2700 ? -22 : 2;
    char text[16];
    std::snprintf(text, sizeof text, "%02d%02d", hour, minute);
    GdiTextOut(canvas, x + 4, y + v, OverlayText(text), colour);
}

// The outputs are written only on success. With both ends outside they can come out swapped: for a
// rectangle 0 to 100, a leg from (-50,50) to (150,50) gives (100,50) and (0,50). Callers here use
// just the midpoint, which is the same either way.
bool ClipLegToChartRect(const TRect& rect, TPoint from, TPoint to, TPoint* clippedFrom, TPoint* clippedTo)
{
    // The two orders are opposite so that a leg crossing the whole rectangle finds a different
    // edge for each end.
    static constexpr int kFromOrder[4] = {0, 1, 2, 3}; // top, right, bottom, left
    static constexpr int kToOrder[4] = {3, 2, 1, 0};   // left, bottom, right, top
    TPoint a = from, b = to;
    const bool fromInside = PointInRect(rect, from);
    const bool toInside = PointInRect(rect, to);
    if (!fromInside && !EdgeHit(rect, from, to, kFromOrder, toInside ? &to : nullptr, &a))
        return false;
    if (!toInside && !EdgeHit(rect, from, to, kToOrder, fromInside ? &from : nullptr, &b))
        return false;
    *clippedFrom = a;
    *clippedTo = b;
    return true;
}

namespace {

// Adds the horizontal and vertical spans, so 100 by 100 passes although the leg is about 141 long.
// Callers test the whole leg, before clipping.
bool LongEnough(TPoint from, TPoint to, bool anyLength)
{
    return anyLength || std::abs(to.x - from.x) + std::abs(to.y - from.y) >= 200;
}

} // namespace

bool DrawInfoLabel(QPainter& canvas, const OverlayContext& view, const std::string& first, bool record,
                   bool anyLength, const std::string& second, double direction, TPoint from, TPoint to)
{
    if (!LongEnough(from, to, anyLength))
        return false;
    // Brings -45 to 315; one turn is added, so directions are expected from -360 up.
    if (direction < 0)
        direction += 360;
    TPoint a, b;
    if (!ClipLegToChartRect(view.chartRect, from, to, &a, &b))
        return false;
    SetFontPoints(canvas, LabelPoints(view));
    SetPenColour(canvas, DrawingColours.NINFO);
    // The sign puts the texts on opposite sides of the leg: at 45 degrees the first sits up and
    // left and the second down and right, at 135 the first down and left and the second up and
    // right.
    const int h = (direction > 90 && direction < 180) || direction > 270 ? -15 : 15;
    const int mx = (a.x + b.x) / 2;
    const int my = (a.y + b.y) / 2;

    auto halfSize = [&](const QString& s, int* hw, int* hh) {
        *hw = s.isEmpty() ? 0 : TextWidth(canvas, s) / 2;
        *hh = s.isEmpty() ? 0 : TextHeight(canvas) / 2;
    };
    const QString s1 = OverlayText(first);
    int hw = 0, hh = 0;
    halfSize(s1, &hw, &hh);
    TPoint c{mx - 25, my - h};
    // A wide text is pushed outwards so that it ends at the middle: a half width of 40 puts the
    // centre at mx - 40.
    if (hw > 25)
        c.x -= hw - 25;
    if (hh > 15)
        c.y -= hh - 15;
    GdiTextOut(canvas, c.x - hw, c.y - hh, s1, DrawingColours.NINFO);
    // Recorded positions are text centres, while GdiTextOut is given the top left corner.
    std::vector<infolabeltyp>* labels = record && view.marks ? &view.marks->InfoLabels : nullptr;
    if (labels)
        labels->push_back({first, c.x, c.y});

    if (!second.empty()) {
        const QString s2 = OverlayText(second);
        halfSize(s2, &hw, &hh);
        c = {mx + 25, my + h};
        // Mirror of the first text: a wide one starts at the middle and runs right.
        if (hw > 25)
            c.x += hw - 25;
        if (hh > 15)
            c.y += hh - 15;
        GdiTextOut(canvas, c.x - hw, c.y - hh, s2, DrawingColours.NINFO);
        if (labels)
            labels->push_back({second, c.x, c.y});
    }
    return true;
}

void DrawDirectionArrows(QPainter& canvas, const OverlayContext& view, int count, double angle, int x, int y)
{
    int heads = count;
    if (count == 9)
        heads = 1;
    else if (view.chartRotation != 0)
        angle -= view.chartRotation * kDegToRad;
    // Adding a quarter turn points backwards from the tip: angle 0 gives straight down the screen,
    // so the arms trail below a head pointing up. Each arm opens 0.7 radians, about 40 degrees,
    // from that line.
    const double c = angle + std::numbers::pi / 2;
    const int l = LabelPoints(view);
    for (int i = 0; i < heads; ++i) {
        const QPoint arms[3] = {
            {x + static_cast<int>(l * std::cos(c - 0.7)), y + static_cast<int>(l * std::sin(c - 0.7))},
            {x, y},
            {x + static_cast<int>(l * std::cos(c + 0.7)), y + static_cast<int>(l * std::sin(c + 0.7))},
        };
        canvas.drawPolyline(arms, 3);
        // Each further head sits behind the last one. Steps are cut to whole pixels, so at 45
        // degrees they are 5 by 5.
        x += static_cast<int>(8 * std::cos(c));
        y += static_cast<int>(8 * std::sin(c));
    }
}

// Uses the same length test, clipping and midpoint as DrawInfoLabel, so with the same arguments
// the heads and texts of a leg appear or vanish together.
bool DrawLegArrows(QPainter& canvas, const OverlayContext& view, int count, bool anyLength, double angle,
                   TPoint from, TPoint to)
{
    if (!LongEnough(from, to, anyLength))
        return false;
    TPoint a, b;
    if (!ClipLegToChartRect(view.chartRect, from, to, &a, &b))
        return false;
    DrawDirectionArrows(canvas, view, count, angle, (a.x + b.x) / 2, (a.y + b.y) / 2);
    return true;
}
