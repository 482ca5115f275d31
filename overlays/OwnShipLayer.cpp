// Own ship and its past track on the live layer.
#include "overlays/OwnShipLayer.h"

#include "common/Colours.h"
#include "common/ScreenRedraw.h"
#include "overlays/GdiShapes.h"
#include "overlays/OverlayPrimitives.h"
#include "overlays/PaletteColours.h"
#include "overlays/SpeedVector.h"
#include "platform/geodesy/cmgbase.h"
#include "sensors/OwnShipGeometry.h"
#include "sensors/SensorDataAge.h"
#include "state/SetupParameters.h"
#include "state/TrackDialogOptions.h"
#include "state/UiColours.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Records the own ship's positions in a ring kept in the settings record and draws that track and
// the ship. RecordPastTrackPoint writes a slot when a point is due and advances the write index;
// DrawPastTrack and PastTrackPoints read the slots back from the oldest, taking latitude 0 as
// empty. DrawLiveTrackLeg fills the time between full redraws, leg by leg, from anchors that
// RestartLiveTrackLegs sets to the newest ring point. The file-level anchors are shared without
// locking, so ClearPastTrack has to reset them together with the ring. DrawOwnShip only reads the
// ship input and settings and reports its line ends through view.marks.
constexpr int kRingSize = 720;
constexpr double kMetresPerNm = 1852.0;

// A sensor value in the ring's 16-bit field: out-of-range readings (a negative depth below the keel, a
// deep-sea figure) are held at the field's limits instead of wrapping.
std::int16_t ClampedInt16(float v)
{
    // NaN is the one value unequal to itself; it is stored as 0, because clamp would pass it on
    // and converting it to an integer is undefined.
    if (!(v == v))
        return 0;
    return static_cast<std::int16_t>(std::clamp(v, -32768.0f, 32767.0f));
}

// Anchors of the ring recording; they live for one run. The last point is kept as a position: the view may
// have moved since, and the distance rule compares both points in the current view.
GeoPoint lastRingPosition;
// False until the first point of a run is stored; the distance rule then compares with a point far
// off screen, so that first point is due at once.
bool lastRingSet = false;
float lastRingCourse = 0.0f;

// Where the last live leg of the track and of the secondary track ended (0/0: nowhere yet).
GeoPoint lastLegPoint;
GeoPoint lastSecondaryLegPoint;

// Ships further off the window than this draw no live leg.
constexpr int kLegReachX = 3000;
constexpr int kLegReachY = 2000;

TRect Around(TPoint p, int d)
{
    return {p.x - d, p.y - d, p.x + d, p.y + d};
}

// Pixels the ship must move on screen before a ring point is stored, fewer the more it turns.
int DistanceThreshold(double courseChange)
{
    // The limits are degrees of course change since the last stored point: a change of 5 degrees
    // gives 80 pixels, one of 20 or more gives 5.
    if (courseChange < 4.0)
        return 160;
    if (courseChange < 6.0)
        return 80;
    if (courseChange < 9.0)
        return 40;
    if (courseChange < 13.5)
        return 20;
    if (courseChange < 20.0)
        return 10;
    return 5;
}

TColor ShipsColour()
{
    return DrawingColours.SHIPS;
}

// Despite its name, secondary_track_count is the index of the slot to write next, from 0 to 719,
// not a number of points. In a full ring that slot also holds the oldest point. The value comes
// from stored settings, so one out of range restarts at 0 instead of indexing outside the arrays.
int RingNext()
{
    const int next = SetupParameters.secondary_track_count;
    return next < 0 || next >= kRingSize ? 0 : next;
}

// The pen of the track's time-mark ticks: the track's own.
void SetTrackPen(QPainter& canvas)
{
    QPen pen(ToQColor(DrawingColours.PSTRK));
    pen.setWidth(2);
    canvas.setPen(pen);
    canvas.setBrush(Qt::NoBrush);
}

// Pen width and the radii of the two own-ship circles for the screen's pixels per metre, so that the
// marks keep their size in millimetres on a dense screen.
struct MarkSizes {
    int k = 0, width = 0, r1 = 0, r2 = 0;
};
// Only whole pixels per millimetre count, and the minimums keep the marks visible on coarse
// screens: 3.8 gives k 3, width 3 and radii 6 and 12; 8.0 gives width 7 and radii 12 and 24.
MarkSizes MarkSizesOf(const OverlayContext& view)
{
    MarkSizes m;
    m.k = static_cast<int>(view.screenPixelsPerMm * 1000.0) / 1000;
    m.width = std::max(3, static_cast<int>(m.k * 0.9));
    m.r1 = std::max(6, static_cast<int>(m.k * 1.5));
    m.r2 = std::max(12, static_cast<int>(m.k * 3));
    return m;
}

// Saves and restores the painter, so the caller's pen survives. The area marked for redrawing goes
// 4 pixels beyond the outer radius, since the pen straddles the circle.
void DrawDoubleCircle(QPainter& canvas, TColor colour, const MarkSizes& m, TPoint at)
{
    canvas.save();
    canvas.setBrush(Qt::NoBrush);
    QPen pen(ToQColor(colour));
    pen.setWidth(m.width);
    canvas.setPen(pen);
    canvas.drawEllipse(QPoint(at.x, at.y), m.r1, m.r1);
    canvas.drawEllipse(QPoint(at.x, at.y), m.r2, m.r2);
    canvas.restore();
    AddToInvalidRect(Around(at, m.r2 + 4));
}

} // namespace

PastTrackDisplay CurrentPastTrackDisplay()
{
    PastTrackDisplay d;
    d.timeMarks = TrackDialogOption(2) != 0;
    d.interval = TrackDialogStep(4);
    d.interval2 = TrackDialogStep(10);
    return d;
}

// Decides whether a point is due, fills the slot at RingNext and its two parallel arrays, then
// moves the anchors and the write index. The three arrays share one index and must be written
// together. A call that stores nothing still updates the remembered minute.
bool RecordPastTrackPoint(const OverlayContext& view, const OwnShipLayerInput& ship, bool forced,
                          QPainter* chart)
{
    TSetupParameters& p = SetupParameters;
    const bool minuteChanged = ship.minute != p.secondary_track_minute;
    const bool timeMarks = CurrentPastTrackDisplay().timeMarks;
    double change = std::fabs(lastRingCourse - ship.cog);
    // Courses wrap at 360, so the shorter way round counts: 350 to 10 degrees is a change of 20,
    // not 340.
    if (change > 180.0)
        change = 360.0 - change;
    // The ring follows the secondary position when that is the one recorded.
    const GeoPoint& reference = ship.secondaryRecorded ? ship.secondaryPosition : ship.position;
    const TPoint at = view.Screen(reference);
    const int threshold = DistanceThreshold(change);
    const bool hasPosition = ship.position.lon != 0 && ship.position.lat != 0;
    const TPoint last = lastRingSet ? view.Screen(lastRingPosition) : TPoint{-100000, -100000};
    // Each axis is tested on its own, so a move of 100 pixels both right and down stays under a
    // threshold of 160.
    const bool moved = std::abs(at.x - last.x) >= threshold || std::abs(at.y - last.y) >= threshold;
    // Without a position yet a point is still stored by the distance rule.
    const bool due =
        forced || moved || (minuteChanged && timeMarks) || (minuteChanged && ship.sog > 0.5f && hasPosition);
    // Set before the early return, so each new minute triggers at most once, even when it stores
    // no point.
    p.secondary_track_minute = static_cast<std::int16_t>(ship.minute);
    if (!due)
        return false;

    const int next = RingNext();
    TSecondaryTrackPoint& slot = p.secondary_track[next];
    // Speed and course are kept in tenths, 12.5 knots as 125. Negative readings become 0 first, as
    // the fields are unsigned.
    slot.speed = static_cast<std::uint16_t>(std::max(0.0f, ship.sog) * 10.0f);
    slot.course = static_cast<std::uint16_t>(std::max(0.0f, ship.cog) * 10.0f);
    TSecondaryTrackExtra& sample = p.secondary_track_extra[next];
    sample.depth = ClampedInt16(ship.depth * 10.0f);
    sample.waterTemp = ClampedInt16(ship.waterTemperature * 100.0f);
    sample.windSpeed = ClampedInt16(ship.windSpeed * 100.0f);
    sample.windDirection = static_cast<std::uint16_t>(ship.windDirection * 10.0f);
    // DrawPastTrack reads this flag back to give operator-forced points their own kind of mark.
    // Writing 0 otherwise matters, because the slot may still hold the flag of the point it
    // replaces.
    p.secondary_track_marks[next] = forced ? 1 : 0;
    const bool secondaryMarks = TrackDialogOption(8) != 0;
    if (ship.secondaryRecorded) {
        if (chart != nullptr && ship.trackShown && next > 0 && secondaryMarks && (forced || timeMarks)) {
            chart->save();
            SetTrackPen(*chart);
            DrawTimeLabel(*chart, view, static_cast<int>(ship.secondaryCog * 10.0f), forced ? 3 : 2, ship.now,
                          at.x, at.y);
            chart->restore();
        }
        // Without fresh secondary data the slot keeps the primary speed and course written above,
        // though its position is the secondary one.
        if (ship.secondaryCourseFresh) {
            slot.speed = static_cast<std::uint16_t>(std::max(0.0f, ship.secondarySog) * 10.0f);
            slot.course = static_cast<std::uint16_t>(std::max(0.0f, ship.secondaryCog) * 10.0f);
        }
    } else if (chart != nullptr && ship.trackShown) {
        DrawStoredPointTimeMark(*chart, view, ship, forced);
    }
    slot.lon = reference.lon;
    slot.lat = reference.lat;
    slot.time = static_cast<std::int32_t>(ship.now);
    lastRingPosition = reference;
    lastRingSet = true;
    // The primary course is the anchor even when the secondary position is recorded, matching the
    // comparison at the top.
    lastRingCourse = ship.cog;
    // After slot 719 the index returns to 0 and the oldest points are overwritten.
    p.secondary_track_count = next + 1 >= kRingSize ? 0 : next + 1;
    return true;
}

void DrawStoredPointTimeMark(QPainter& chart, const OverlayContext& view, const OwnShipLayerInput& ship,
                             bool forced)
{
    // Forced points get kind 3 whether or not time marks are on; the same kinds are used when
    // DrawPastTrack redraws the ring.
    const int kind = forced ? 3 : CurrentPastTrackDisplay().timeMarks ? 1 : 0;
    if (kind == 0)
        return;
    const TPoint at = view.Screen(ship.position);
    chart.save();
    SetTrackPen(chart);
    DrawTimeLabel(chart, view, static_cast<int>(ship.cog * 10.0f), kind, ship.now, at.x, at.y);
    chart.restore();
}

// Starts at the next write slot, which is the oldest once the ring is full. In a part-filled ring
// the slots from there on are empty and skipped, so the order still holds.
std::vector<GeoPoint> PastTrackPoints()
{
    const TSetupParameters& p = SetupParameters;
    const int next = RingNext();
    std::vector<GeoPoint> points;
    for (int i = 0; i < kRingSize; ++i) {
        const TSecondaryTrackPoint& slot = p.secondary_track[(next + i) % kRingSize];
        if (slot.lat != 0)
            points.push_back({slot.lon, slot.lat});
    }
    return points;
}

void ClearPastTrack()
{
    TSetupParameters& p = SetupParameters;
    p.secondary_track_count = 0;
    // Zeroing the latitude is enough to empty a slot, as the readers test nothing else; the other
    // fields are left as they are.
    for (TSecondaryTrackPoint& slot : p.secondary_track)
        slot.lat = 0;
    lastRingSet = false;
    lastRingCourse = 0.0f;
    lastLegPoint = {};
    lastSecondaryLegPoint = {};
}

// Collects the usable ring points in time order, appends the present position, then draws legs,
// time marks and query squares from that one list. Each kept point carries its ring index so that
// its course, time and forced flag can be found again.
void DrawPastTrack(QPainter& canvas, const OverlayContext& view, const GeoPoint* shipNow,
                   const PastTrackLayer& layer)
{
    if (!layer.trackShown)
        return;
    TSetupParameters& p = SetupParameters;
    constexpr std::time_t kWeek = 604800;
    const bool secondary = layer.secondaryShown;
    // The secondary track shows its last hour (or 12 hours); the own ship's, its last week and no more
    // than the past-track window's period.
    std::time_t limit =
        layer.now == 0 ? 0 : layer.now - (secondary ? (layer.secondaryLong ? 43200 : 3600) : kWeek);
    // The later limit wins; a since of 0 leaves the week in force.
    if (!secondary && layer.now != 0)
        limit = std::max(limit, layer.since);
    struct Kept {
        TPoint at;
        int index;
    };
    std::vector<Kept> kept;
    for (int i = 0, next = RingNext(); i < kRingSize; ++i) {
        const int index = (next + i) % kRingSize;
        const TSecondaryTrackPoint& slot = p.secondary_track[index];
        if (slot.lat == 0) {
            // Drawing also clears the forced flag of empty slots, which ClearPastTrack leaves set.
            p.secondary_track_marks[index] = 0;
            continue;
        }
        const TPoint at = view.Screen({slot.lon, slot.lat});
        // A skipped point leaves no gap: the line joins its kept neighbours directly. With a clock
        // of 0 no point is dropped for its age.
        if (std::abs(at.x) > 10000 || std::abs(at.y) > 10000 || (layer.now != 0 && slot.time <= limit))
            continue;
        kept.push_back({at, index});
    }
    std::vector<TPoint> line;
    for (const Kept& k : kept)
        line.push_back(k.at);
    if (secondary)
        line.push_back(view.Screen(layer.secondaryPosition));
    else if (shipNow != nullptr && !kept.empty())
        line.push_back(view.Screen(*shipNow));
    const TColor colour = secondary        ? DrawingColours.SYTRK
                          : layer.selected ? UiColours.UserColours[1]
                                           : DrawingColours.PSTRK;
    const int width = secondary ? 1 : 2;
    for (std::size_t i = 1; i < line.size(); ++i) {
        const TPoint a = line[i - 1], b = line[i];
        DrawStyledLine(canvas, colour, 0, width, a, b);
        AddToInvalidRect(
            {std::min(a.x, b.x) - 2, std::min(a.y, b.y) - 2, std::max(a.x, b.x) + 2, std::max(a.y, b.y) + 2});
    }
    const bool marks = secondary ? layer.secondaryMarks : CurrentPastTrackDisplay().timeMarks;
    // The count includes the appended position, so two ring points and the ship are enough.
    if (marks && line.size() >= 3) {
        // The marks of the ring's own points (the appended position gets none).
        canvas.save();
        SetTrackPen(canvas);
        for (const Kept& k : kept) {
            const TSecondaryTrackPoint& slot = p.secondary_track[k.index];
            const int kind = secondary ? 2 : p.secondary_track_marks[k.index] != 0 ? 3 : 1;
            DrawTimeLabel(canvas, view, slot.course, kind, slot.time, k.at.x, k.at.y);
        }
        canvas.restore();
    }
    if (layer.queryDown) {
        // Squares the query click picks the points by.
        canvas.save();
        QPen pen(ToQColor(colour));
        pen.setWidth(1);
        canvas.setPen(pen);
        canvas.setBrush(Qt::NoBrush);
        for (const Kept& k : kept)
            overlaydraw::GdiRectangle(canvas, k.at.x - 2, k.at.y - 2, k.at.x + 2, k.at.y + 2);
        canvas.restore();
    }
}

// With an empty ring the anchor becomes 0/0, and the next live call draws no leg but only sets the
// anchor. The secondary track always restarts that way.
void RestartLiveTrackLegs()
{
    const std::vector<GeoPoint> points = PastTrackPoints();
    lastLegPoint = points.empty() ? GeoPoint{} : points.back();
    lastSecondaryLegPoint = {};
}

// Draws from the stored anchor to the ship and then moves the anchor there, so successive calls
// form a continuous line. Drawing on the chart picture as well keeps earlier legs visible when the
// screen picture is renewed.
void DrawLiveTrackLeg(QPainter& screen, QPainter* chart, const OverlayContext& view,
                      const OwnShipLayerInput& ship, bool newData)
{
    if (!ship.positionValid || (ship.position.lon == 0 && ship.position.lat == 0))
        return;
    if (!ship.trackShown || ship.replay) {
        // Hidden track: the next leg starts where the ship is then.
        lastLegPoint = ship.position;
        lastSecondaryLegPoint = ship.secondaryPosition;
        return;
    }
    const TPoint to = view.Screen(ship.position);
    // The anchor is not moved here, so the leg drawn once the ship is back in reach starts where
    // the last one ended.
    if (std::abs(to.x) > kLegReachX || std::abs(to.y) > kLegReachY)
        return;
    if (!(lastLegPoint == GeoPoint{})) {
        const TPoint from = view.Screen(lastLegPoint);
        if (newData)
            AddToInvalidRect({from.x - 2, from.y - 2, from.x + 3, from.y + 3});
        DrawStyledLine(screen, DrawingColours.PSTRK, 0, 2, from, to);
        if (chart != nullptr)
            DrawStyledLine(*chart, DrawingColours.PSTRK, 0, 2, from, to);
    }
    if (ship.secondaryRecorded && !(ship.secondaryPosition == GeoPoint{})) {
        const TPoint second = view.Screen(ship.secondaryPosition);
        if (!(lastSecondaryLegPoint == GeoPoint{})) {
            const TPoint from = view.Screen(lastSecondaryLegPoint);
            DrawStyledLine(screen, DrawingColours.SYTRK, 0, 1, from, second);
            if (chart != nullptr)
                DrawStyledLine(*chart, DrawingColours.SYTRK, 0, 1, from, second);
        }
        lastSecondaryLegPoint = ship.secondaryPosition;
        if (newData)
            AddToInvalidRect({second.x - 2, second.y - 2, second.x + 3, second.y + 3});
    }
    lastLegPoint = ship.position;
}

// Works from the secondary mark to the hull or circles and then the vector and lines, later parts
// lying over earlier ones. The secondary mark comes before the position check because it does not
// depend on the primary position.
void DrawOwnShip(QPainter& canvas, const OverlayContext& view, const OwnShipLayerInput& ship)
{
    const TSetupParameters& p = SetupParameters;
    const MarkSizes m = MarkSizesOf(view);
    const GeoPoint& second = ship.secondaryPosition;
    if (ship.secondaryShown && second.lon != 0 && second.lat != 0 && (p.shipsign || !ship.headingValid))
        DrawDoubleCircle(canvas, DrawingColours.SYTRK, m, view.Screen(second));
    if (!ship.positionValid || (ship.position.lon == 0 && ship.position.lat == 0))
        return;
    const TPoint at = view.Screen(ship.position);

    canvas.save();
    canvas.setBrush(Qt::NoBrush);
    QPen pen(ToQColor(ShipsColour()));
    pen.setWidth(m.width);
    canvas.setPen(pen);

    const bool headingData = ship.replay || SensorData.SensorDataAge[kAgeHeading1] >= 1 ||
                             SensorData.SensorDataAge[kAgeHeading2] >= 1;
    // The hull is drawn only when its width on screen reaches 3 mm. A 20 m beam at 2000 pixels per
    // mile is 21 pixels, enough at 4 pixels per mm, where 12 are needed.
    const bool outline = headingData && p.shipoutline && view.scaleStepIndex <= 16 &&
                         static_cast<int>(p.boat_width / kMetresPerNm * view.pixelsPerNm) >=
                             static_cast<int>(3 * view.screenPixelsPerMm);
    if (outline) {
        // The hull to scale: five vertices around the reference point along the heading.
        QPolygon hull;
        // Vertex directions are radians relative to the bow, so the heading is added. The vertices
        // are computed as positions and then projected, hence no chart rotation is subtracted
        // here.
        for (const ShipOutlinePoint& v : OwnShipGeometry.outline) {
            GeoPoint g = ship.position;
            DirPosComputation(&ship.position, &g, deg2rad(ship.heading) + v.direction, v.distance, 0);
            const TPoint s = view.Screen(g);
            hull << QPoint(s.x, s.y);
            AddToInvalidRect(Around(s, 2));
        }
        // A polyline is not closed by itself; repeating the first vertex draws the last side.
        if (!hull.isEmpty())
            hull << hull.front();
        canvas.drawPolyline(hull);
        if (ship.radarMarked) {
            // The selected radar's antenna as a small cross inside the hull.
            const ShipOffset& antenna = OwnShipGeometry.radar[0];
            GeoPoint g = ship.position;
            DirPosComputation(&ship.position, &g, deg2rad(ship.heading) + antenna.direction, antenna.distance,
                              0);
            const TPoint a = view.Screen(g);
            const int s = std::max(1, static_cast<int>(m.k * 0.55));
            QPen thin = canvas.pen();
            thin.setWidth(1);
            canvas.setPen(thin);
            canvas.drawLine(a.x - s, a.y - s, a.x + s + 1, a.y + s + 1);
            canvas.drawLine(a.x + s, a.y - s, a.x - s - 1, a.y + s + 1);
        }
    }
    canvas.restore();
    // With a valid heading, no outline and shipsign off, neither circles nor hull are drawn and
    // the lines alone show the ship.
    if (!outline && (p.shipsign || !ship.headingValid))
        DrawDoubleCircle(canvas, ShipsColour(), m, at);

    // Course vector, then the heading and beam lines over it.
    DrawVector(canvas, view, -1, 0, 0, ship.sog, ship.cog, ship.position);
    GeoPoint end = ship.position;
    // Minutes times knots over 60 gives miles: 6 minutes at 10 knots is 1 mile. A stopped ship
    // keeps its own position as the vector end.
    if (ship.sog > 0.0f)
        DirPosComputation(&ship.position, &end, deg2rad(ship.cog), view.courseVectorMinutes * ship.sog / 60.0,
                          0);
    if (view.marks) {
        view.marks->OwnShipDrawn.vectorEnd = view.Screen(end);
        view.marks->OwnShipDrawn.vectorEndPosition = end;
    }

    // In a replay without a valid heading, 0 counts as no heading and the lines are left out.
    if (ship.headingValid || (ship.replay && ship.heading != 0.0f)) {
        // These lines are built in pixels, so the chart rotation must be taken off the heading.
        // With a result of 0 the head lies 260 pixels straight up and beamA to the right.
        const double h = deg2rad(ship.heading - view.chartRotation);
        const int length =
            static_cast<int>(p.boat_length * view.pixelsPerNm) / static_cast<int>(kMetresPerNm);
        // Half the length of the beam line. A 100 m ship at 2000 pixels per mile is 107 pixels
        // long and gives 112; one under 25 pixels gets a fixed 30.
        const int g = length < 25 ? 30 : length + 5;
        const TPoint head{at.x - static_cast<int>(260 * std::cos(h + M_PI / 2)),
                          at.y - static_cast<int>(260 * std::sin(h + M_PI / 2))};
        const TPoint beamA{static_cast<int>(at.x + g * std::cos(h)),
                           static_cast<int>(at.y + g * std::sin(h))};
        const TPoint beamB{static_cast<int>(at.x - g * std::cos(h)),
                           static_cast<int>(at.y - g * std::sin(h))};
        DrawStyledLine(canvas, ShipsColour(), 0, 1, beamA, beamB);
        DrawStyledLine(canvas, ShipsColour(), 0, 1, at, head);
        for (const TPoint& e : {head, beamA, beamB})
            AddToInvalidRect(Around(e, 2));
        if (view.marks) {
            view.marks->OwnShipDrawn.headingEnd = head;
            view.marks->OwnShipDrawn.beamEnds[0] = beamA;
            view.marks->OwnShipDrawn.beamEnds[1] = beamB;
        }
    }
}
