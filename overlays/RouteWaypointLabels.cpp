/*
 * Draws a route's waypoint rings, texts and warning marks, then the critical points that carry a
 * warning. CurrentWaypointLabelInputs gathers monitoring state and palette colours into one
 * struct, which DrawWaypointLabels receives as an argument. For each waypoint, WaypointLabelNumber
 * packs number and role into one integer; WaypointLabelText turns it into text, and the drawing
 * tests the same integer to choose pen and shape. Encoding, text and drawing must therefore change
 * together.
 */
#include "overlays/RouteWaypointLabels.h"

#include "overlays/GdiShapes.h"
#include "overlays/OverlayPrimitives.h"
#include "overlays/PaletteColours.h"
#include "routes/CriticalPoints.h"
#include "routes/RouteMonitoringState.h"

#include <algorithm>

using namespace overlaydraw;

namespace {

// Roles are recognised by threshold, so plain waypoint numbers must stay below 1000 and the ETA
// offset must remain the larger one.
constexpr int kEndOffset = 1000;
constexpr int kEtaOffset = 2000;
constexpr int kMarkOffset = 10;
constexpr int kCriticalPointSymbol = 25; // the sheet's column for a route's critical point

// Four short corner marks round a point with a warning; dotted once it has been given.
void DrawWarningMarks(QPainter& canvas, TPoint at, TColor colour, bool given)
{
    canvas.save();
    QPen pen(ToQColor(colour), 2, given ? Qt::DotLine : Qt::SolidLine);
    canvas.setPen(pen);
    for (int sx : {-1, 1})
        for (int sy : {-1, 1}) {
            // Each stroke starts at the outer corner and runs back towards the point: with at.x =
            // 100 and sx = 1, from 110 to 106.
            const int x = at.x + sx * kMarkOffset, y = at.y + sy * kMarkOffset;
            canvas.drawLine(x, y, x - sx * 4, y);
            canvas.drawLine(x, y, x, y - sy * 4);
        }
    canvas.restore();
}

} // namespace

WaypointLabelInputs CurrentWaypointLabelInputs(const R_typ& route)
{
    WaypointLabelInputs in;
    // Compared by address, so a copy of the primary route does not count as monitored.
    in.monitored = RouteMonitor.RouteMonitoringOn && &route == &PrimaryRoute;
    in.approached = in.monitored ? RouteMonitor.ToWaypoint : -1;
    in.etaWaypoint = in.monitored ? RouteMonitor.EtaWaypoint : -1;
    in.routeLabel = DrawingColours.PLRTE;
    in.monitoredLabel = DrawingColours.CHMGD;
    in.endWaypoint = DrawingColours.CHRED;
    return in;
}

int WaypointLabelNumber(const R_typ& route, int i, const WaypointLabelInputs& in)
{
    int number = i + 1;
    // One test covers both ends, so a single-waypoint route gets 1001; adding the offset twice
    // would give 2001, which reads as ETA.
    if (i == 0 || i == route.count - 1)
        number += kEndOffset;
    if (i == in.etaWaypoint)
        number += kEtaOffset;
    return number;
}

std::string WaypointLabelText(const R_typ& route, int number)
{
    // Must come before the end test: an ETA waypoint ending a route of five carries 5 + 1000 +
    // 2000 = 3005, which passes both thresholds.
    if (number >= kEtaOffset)
        return "ETA";
    const int waypoint = number >= kEndOffset ? number - kEndOffset : number;
    std::string text = "W " + std::to_string(waypoint);
    // The range check keeps a number such as 1000, which decodes to waypoint 0, from indexing the
    // array.
    if (waypoint >= 1 && waypoint <= route.count &&
        !route.wp[static_cast<std::size_t>(waypoint - 1)].notes.empty())
        text += " (!)";
    return text;
}

void DrawWaypointLabels(QPainter& canvas, const OverlayContext& view, const R_typ& route,
                        const WaypointLabelInputs& in)
{
    const int count = std::clamp<int>(route.count, 0, kMaxRouteWaypoints);
    if (route.mode == kRouteEmpty || count == 0)
        return;
    canvas.save();
    SetClearBrush(canvas);
    for (int i = 0; i < count; ++i) {
        const WP_typ& w = route.wp[static_cast<std::size_t>(i)];
        const TPoint at = view.Screen(w.Position());
        if (!view.InChartRect(at.x, at.y) || (in.editedWaypoint >= 0 && i == in.editedWaypoint - 1))
            continue;
        if (w.warnKind > 0)
            DrawWarningMarks(canvas, at, in.monitored ? in.monitoredLabel : in.routeLabel, w.cpAlerted != 0);
        const int number = WaypointLabelNumber(route, i, in);
        // These offsets centre both rings on the waypoint: the outer one reaches 12 pixels each
        // way, the inner one 8.
        const int x = at.x - 6, y = at.y - 12;
        const TColor label = in.monitored ? in.monitoredLabel : in.routeLabel;
        if (number >= kEtaOffset) {
            DrawTextLabel(canvas, view, x - 12, y, label, WaypointLabelText(route, number), clNone);
            continue;
        }
        const std::string text = WaypointLabelText(route, number);
        const bool end = number >= kEndOffset;
        SetPenWidth(canvas, end ? 3 : 2);
        SetPenColour(canvas, end ? in.endWaypoint : label);
        if (in.monitored && i == in.approached)
            GdiEllipse(canvas, x - 6, y, x + 18, y + 24);
        // Tested after the approached ring is drawn, so that ring stays when numbers are hidden at
        // these scale steps.
        if (in.conningPanel && view.scaleStepIndex > 15)
            continue;
        GdiEllipse(canvas, x - 2, y + 4, x + 14, y + 20);
        GdiTextOut(canvas, x + 11, y - 15, OverlayText(text), label);
    }
    // The critical points of a route shown, each with its marks.
    if (route.mode == kRouteReady) {
        const int extras = std::clamp<int>(route.extraCount, 0, kMaxExtraPoints);
        // Critical points live in their own slots of the same array, outside the waypoint count.
        for (int i = kFirstExtraPointSlot; i < kFirstExtraPointSlot + extras; ++i) {
            const WP_typ& w = route.wp[static_cast<std::size_t>(i)];
            if (w.warnKind <= 0)
                continue;
            const TPoint at = view.Screen(w.Position());
            if (!view.InChartRect(at.x, at.y))
                continue;
            DrawEventSymbol(canvas, kCriticalPointSymbol, 0, at.x, at.y);
            // Passed ones on the monitored route in the given style.
            const bool passed = in.monitored && CriticalPointPassed(route, i, in.approached);
            DrawWarningMarks(canvas, at, in.monitored ? in.monitoredLabel : in.routeLabel,
                             w.cpAlerted != 0 || passed);
        }
    }
    canvas.restore();
}
