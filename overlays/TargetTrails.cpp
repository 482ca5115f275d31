// Target trails.
#include "overlays/TargetTrails.h"

#include "overlays/PaletteColours.h"
#include "state/UiColours.h"
#include "targets/TargetDisplay.h"
#include "targets/TargetTable.h"

#include <QPainter>

#include <algorithm>

namespace {

// Draws the past positions of targets as dots and lines on the live layer. A pass over the target
// table first converts the stored positions to screen points, kept in the table, and then draws
// only where the track flag and the button for the kind allow it. The single dot for a newly
// recorded position uses the same colour choice and shape, so it matches the trail.
constexpr int kAisKind = 4;

// A slot refused here also keeps its old screen points, because the refresh comes after this test.
bool TrailSkipped(const Arpa_typ& t, int slot, const TargetTrailSwitches& s)
{
    return t.id == -1 || t.kind == 3 || t.kind == 7 || t.kind == 8 || s.replay ||
           (t.kind == kAisKind && t.status == 'm') || !IsTargetShown(slot, true);
}

QColor TrailColour(int colour, bool s52)
{
    return ToQColor(s52 || colour < 0 || colour >= kUserColourCount ? DrawingColours.ARPAT
                                                                    : UiColours.UserColours[colour]);
}

void DrawTrailDot(QPainter& canvas, const TPoint& p)
{
    canvas.drawEllipse(QRect(QPoint(p.x - 3, p.y - 3), QPoint(p.x + 1, p.y + 1)));
}

} // namespace

bool TargetTrailShown(int kind, int id, bool showTrack, const TargetTrailSwitches& s)
{
    if (!showTrack)
        return false;
    // Below kind 4 the id picks the button: 2999 follows radar 1, 3000 radar 2.
    if (kind < kAisKind)
        return id < 3000 ? s.arpa1 : s.arpa2;
    return kind == kAisKind && s.ais;
}

void DrawTargetTrails(QPainter& canvas, const OverlayContext& view, const TargetTrailSwitches& s)
{
    canvas.save();
    for (int slot = 0; slot < kTargetSlots; ++slot) {
        Arpa_typ& t = TargetTable[slot];
        if (TrailSkipped(t, slot, s))
            continue;
        // Bounds the count before it serves as an index; at most kTrackPoints - 1 positions are
        // used.
        const int count = std::clamp<int>(t.trackCount, 0, kTrackPoints - 1);
        for (int i = 0; i < count; ++i)
            t.trackScreen[i] = view.Screen(t.trackPos[i]);
        if (!TargetTrailShown(t.kind, t.id, t.showTrack != 0, s) || s.length < 1)
            continue;
        const QColor colour = TrailColour(t.colour, s.s52);
        canvas.setPen(QPen(colour, 1));
        canvas.setBrush(colour);
        // Newest first, the oldest stored position never gets a dot.
        QPolygon line;
        // With count 5 and length 3 the dots fall on 4, 3 and 2; with length 10 they end at 1.
        for (int i = count - 1, n = 0; i >= 1 && n < s.length; --i, ++n) {
            const TPoint p = t.trackScreen[i];
            DrawTrailDot(canvas, p);
            line << QPoint(p.x, p.y);
        }
        canvas.setPen(QPen(colour, 2));
        if (s.trackLine && !s.s52 && line.size() > 1)
            canvas.drawPolyline(line);
        // One stored position is enough here, so a target with count 1 gets this line but no dot.
        if (count >= 1) {
            const TPoint now = view.Screen(t.pos);
            const TPoint newest = t.trackScreen[count - 1];
            canvas.drawLine(now.x, now.y, newest.x, newest.y);
        }
    }
    canvas.restore();
}

void DrawTargetTrackDot(QPainter& canvas, const TPoint& at, int colour, bool s52)
{
    const QColor c = TrailColour(colour, s52);
    canvas.save();
    canvas.setPen(QPen(c, 1));
    canvas.setBrush(c);
    DrawTrailDot(canvas, at);
    canvas.restore();
}
