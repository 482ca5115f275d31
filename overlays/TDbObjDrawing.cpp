// Drawing and picking the mariner's objects, kind by kind: one pass over the object file per kind, each
// object's points read in batches, converted through the chart view, drawn, hit-tested and repaired.
#include "overlays/UserObjectPasses.h"

#include "common/NavGeometry.h"
#include "overlays/GdiShapes.h"
#include "overlays/OverlayPrimitives.h"
#include "overlays/RingsAndMarks.h"
#include "overlays/RouteBufferPoints.h"
#include "overlays/UserLineShape.h"
#include "platform/geodesy/cmgbase.h"
#include "routes/RouteComputation.h"
#include "state/CursorModes.h"
#include "state/DrawingColours.h"
#include "state/RouteCommandState.h"
#include "state/RouteRecords.h"
#include "state/SetupParameters.h"
#include "state/TickClock.h"
#include "state/UiColours.h"
#include "userdb/CurrentUserObject.h"
#include "userdb/ObjectLabelText.h"
#include "userdb/RoutePointStore.h"
#include "userdb/RouteSelectRows.h"
#include "userdb/StoredRouteLoad.h"
#include "userdb/TDbObj.h"
#include "userdb/UserDatabase.h"
#include "userdb/UserObjectDrawing.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>

using namespace overlaydraw;

namespace {

// Draws, picks, chooses, deletes and repairs the mariner's stored objects with the same passes. A
// mode number carries the operation in its hundreds and the object kind in the rest. DrawObjects
// walks the objects of that kind and hands tracks, routes and lines to DrawObject, which reads
// their points, while the other kinds are handled from the record alone. DrawObject reports back
// through the shared UserDrawing state: point count, length and pick result. The view must be set
// first, and cursor passes run without a canvas.
UserObjectView currentView;

// The batch size and the 500 points go together: 21000 / 500 leaves 42 bytes for an entry, the 4
// bytes ahead of the record included. Point indexes go wrong if a full batch holds another number.
constexpr int kBatchBytes = 21000;
constexpr int kBatchPoints = 500;
// About 23 degrees. It matters close to the leg's start, where a cursor may be within the pixel
// limit and still lie well off the leg's direction.
constexpr double kLegAngleRad = 0.4;

const OverlayContext& View()
{
    return currentView.view;
}

// The result doubles as the hundreds digit: callers subtract 100 times it to get the kind, so the
// pass constants have to run from 0 to 4 in this order. 402 gives kPassPick and kind 2.
int Operation(int mode)
{
    if (mode > 400)
        return kPassPick;
    if (mode > 300)
        return kPassDelete;
    if (mode > 200)
        return kPassQuiet;
    if (mode > 100)
        return kPassFull;
    return kPassPlain;
}

// Types from 100 up are treated like the type 100 lower: 131 counts as 31.
int DisplayType(int type)
{
    return type >= 100 ? type - 100 : type;
}

// Both are needed, as a 202 pass puts a new id into the buffer without touching its points.
bool BufferHoldsRoute(const R_typ& route)
{
    return route.id != 0 && route.count > 0;
}

// The arguments come latitude first, while GeoPoint is filled longitude first.
GeoPoint FilePosition(std::int32_t lat, std::int32_t lon)
{
    return GeoPoint{FileUnitsToEngine(lon), FileUnitsToEngine(lat)};
}

// The display filter's colour and time test of an object; red lines are never filtered out by colour.
bool PassesFilter(const UserObjectRecord& r)
{
    const UserObjectFilterState& f = UserDrawing.UserObjectFilter;
    // The last digit is the colour: type 131 becomes 31 and then 1.
    const int colour = DisplayType(r.type) % 10;
    if (!(r.kind == kObjLine && colour == 1) && !(f.ColourMask & ColourMaskBit(colour)))
        return false;
    // Either the from-to window or the open-ended start lets an object through.
    return (r.time >= f.FilterTimeFrom && r.time <= f.FilterTimeTo) || r.time >= f.FilterTimeAfter;
}

// The view's latitude/longitude box, from two opposite corners of the chart window.
bool InViewBox(const GeoPoint& p)
{
    const OverlayContext& v = View();
    const GeoPoint a = v.Geo({v.chartRect.left, v.chartRect.top});
    const GeoPoint b = v.Geo({v.chartRect.right, v.chartRect.bottom});
    // Sorting each pair lets the box work whichever corner is further north or east, as on a
    // turned chart.
    const auto [south, north] = std::minmax(a.lat, b.lat);
    const auto [west, east] = std::minmax(a.lon, b.lon);
    return p.lat >= south && p.lat <= north && p.lon >= west && p.lon <= east;
}

// Re-reads an object by id so that it is the current record, then stores `record` over it.
void RewriteObject(const UserObjectRecord& record)
{
    std::uint8_t key[4];
    std::memcpy(key, &record.id, 4);
    UserIsam.TransformKey(kObjectById, key);
    UserObjectRecord stored{};
    // If the id is no longer stored, the rewrite is skipped and nothing is written.
    if (UserIsam.GetRecord(kObjectById, key, &stored) == kIsamOk)
        UserIsam.ReWriteRecord(kObjectFile, &record);
}

bool ReadObjectById(std::int32_t id, UserObjectRecord* out)
{
    std::uint8_t key[4];
    std::memcpy(key, &id, 4);
    UserIsam.TransformKey(kObjectById, key);
    return UserIsam.GetRecord(kObjectById, key, out) == kIsamOk;
}

// The larger of the two offsets, which makes the pick area a square: 6 across and 9 down counts as
// 9.
int ScreenDistance(const TPoint& a, const TPoint& b)
{
    return std::max(std::abs(a.x - b.x), std::abs(a.y - b.y));
}

// The leg test: perpendicular distance at most 10 pixels, ahead of the start within the leg's length and
// in the leg's direction.
bool CursorOnLeg(const TPoint& a, const TPoint& b, const TPoint& c)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length = std::hypot(dx, dy);
    const double cx = c.x - a.x, cy = c.y - a.y;
    const double toCursor = std::hypot(cx, cy);
    // A leg shorter than a pixel has no usable direction and would make the division below
    // meaningless.
    if (length < 1.0 || toCursor >= length)
        return false;
    // The cross product divided by the length is the distance from the line: for a leg from (0, 0)
    // to (100, 0) and a cursor at (50, 8) it is 800 / 100 = 8, and the angle of 0.16 passes too.
    // At (10, 8) the distance is the same, but the angle of 0.67 fails.
    if (std::abs(dx * cy - dy * cx) / length > kPickPixels)
        return false;
    // Angles on either side of the half turn, such as 3.1 and -3.1, differ by 6.2 here and by 0.08
    // after the wrap.
    double diff = std::abs(std::atan2(cy, cx) - std::atan2(dy, dx));
    if (diff > std::numbers::pi)
        diff = 2 * std::numbers::pi - diff;
    // Within a pixel of the start the cursor's direction means nothing, so it counts as a hit
    // without the angle test.
    return toCursor < 1.0 || diff < kLegAngleRad;
}

QPoint Q(const TPoint& p)
{
    return QPoint(p.x, p.y);
}

void DrawPolyline(QPainter& canvas, const std::vector<TPoint>& points)
{
    if (points.size() < 2)
        return;
    QPolygon poly;
    for (const TPoint& p : points)
        poly << Q(p);
    canvas.drawPolyline(poly);
}

// Screen points of a route leg stepped along its rhumb line.
void AppendSteppedLeg(std::vector<TPoint>& out, const GeoPoint& from, const GeoPoint& to, double step)
{
    // The start is not added, so the caller must already have it in the list; the end is added
    // even when no step is taken.
    GeoPoint origin = from, position = to;
    double azimuth = 0.0, remaining = 0.0;
    while (StepAlongRhumbLine(from, to, origin, position, azimuth, step, remaining)) {
        out.push_back(View().Screen(position));
        origin = position;
        position = to;
    }
    out.push_back(View().Screen(to));
}

double LongLegLimit()
{
    const int step = View().scaleStepIndex;
    // The higher the scale step, the longer a leg may be drawn straight: 20 up to step 13, 200
    // from 14 to 18, 400 from 19.
    return step < 14 ? 20.0 : step <= 18 ? 200.0 : 400.0;
}

// Objects are labelled down to scale step 14 only; labels far off the chart window are not drawn.
constexpr int kLastLabelledScaleStep = 14;
constexpr int kTrackNamesOption = 1; // byte of the past-track window's options: name/date labels

void DrawObjectLabel(QPainter* canvas, const UserObjectRecord& r, int x, int y)
{
    // Cursor passes come without a canvas and need no label.
    if (!canvas || View().scaleStepIndex > kLastLabelledScaleStep)
        return;
    const TRect& window = View().chartRect;
    // On the left 50 pixels outside the window are allowed, so that a label beginning there can
    // still reach into view.
    if (x < -50 || x > window.right - window.left || y < 0 || y > window.bottom - window.top)
        return;
    ObjectLabelChoice choice;
    choice.hasNotes = DbObj.HasObjectNotes(r.id, 0);
    choice.trackLabels = SetupParameters.track_dialog_options[kTrackNamesOption] != 0;
    choice.symbolDates = UserDrawing.UserObjectFilter.ShowTrackTime;
    const std::string text = ObjectLabelText(r, choice);
    if (text.empty())
        return;
    SetClearBrush(*canvas);
    GdiTextOut(*canvas, x, y - 5, OverlayText(text), CurrentUserObjectColours().label);
}

// Where a pass stands after an object: go on, or end the pass.
enum class After { Next, EndPass };

} // namespace

// Collected anew on each call, so a palette change shows from the next pass on.
UserObjectColourSet CurrentUserObjectColours()
{
    UserObjectColourSet c;
    for (int i = 0; i < 10; ++i)
        c.byType[i] = UiColours.UserColours[i];
    c.track = DrawingColours.PSTRK;
    c.route = DrawingColours.PLRTE;
    c.highlight = DrawingColours.DNGHL;
    c.label = DrawingColours.NINFO;
    c.dimmedRoute =
        UserDrawing.UserDrawSettings.nightColours ? RgbColour(64, 64, 64) : RgbColour(128, 128, 128);
    c.panel = DrawingColours.CHWHT;
    c.importantLine = UiColours.UserColours[1];
    return c;
}

// Has to be called before the passes whenever the chart view changes, since positions are
// converted through this stored copy. A chartScale of 0 makes both DrawObjects and DrawObject
// return without doing anything.
void SetUserObjectView(const UserObjectView& view)
{
    currentView = view;
}

const UserObjectView& CurrentUserObjectView()
{
    return currentView;
}

// Runs one pass over the objects of one kind. Each object goes through the display conditions of
// its kind and is drawn or tested; for tracks and lines the stored count and length are then
// compared with what DrawObject found. Passes that choose, delete or pick end at the first hit.
void TDbObj::DrawObjects(QPainter* canvas, int mode)
{
    // 502 would come out as kind 102 below, so it is turned into the plain route pass.
    if (mode == 502)
        mode = 2;
    if (currentView.chartScale == 0.0)
        return;
    const int op = Operation(mode);
    const int kind = mode - 100 * op;
    const UserObjectDrawSettings& set = UserDrawing.UserDrawSettings;
    R_typ& route = *CurrentRoute;
    if (kind == kObjTrack && !set.trackButton)
        return;
    if (kind == kObjSymbol && canvas)
        SetFont(*canvas, "Arial", static_cast<int>(15 * View().displayFactor), true);
    // Only the full track pass starts new totals; they are added up object by object below.
    if (mode == 101)
        UserDrawing.DrawnTrackCount = 0, UserDrawing.DrawnTrackLength = 0.0;

    std::int32_t fromId = 0;
    // Unless route.append is set, only the buffer's route can be picked. The walk starts at its id
    // and the first other id ends it, which also covers a buffer route that is not stored.
    const bool onlyBufferRoute = kind == kObjRoute && op == kPassPick && !route.append;
    if (onlyBufferRoute)
        fromId = static_cast<std::int32_t>(route.id);
    const UserObjectColourSet colours = CurrentUserObjectColours();

    for (UserObjectRecord r : ObjectsOfKind(kind, fromId)) {
        if (onlyBufferRoute && r.id != static_cast<std::int32_t>(route.id))
            break;
        const bool selected = kind == kObjTrack && IsTrackSelected(r.id);
        const GeoPoint first = FilePosition(r.firstLat, r.firstLon);
        // Up to scale step 18, symbols and unselected tracks are left out when their first
        // position is outside the view. Other kinds and selected tracks go on in any case, as
        // their shape may cross the view from outside.
        const bool considered = (kind != kObjSymbol && (kind != kObjTrack || selected)) ||
                                View().scaleStepIndex > 18 || InViewBox(first);
        if (!considered)
            continue;
        // -1 stands for not drawn. Without this reset an object that is skipped would inherit the
        // previous one's count, and the repair below could rewrite or delete it for that.
        UserDrawing.DrawnPointCount = -1;
        UserDrawing.DrawnLength = 0.0;
        After after = After::Next;

        if (kind == kObjTrack) {
            if (op == kPassPlain || op == kPassQuiet) {
                DrawObject(canvas, mode, 0, r.id);
            } else {
                // The time window counts only while trackStart and trackStart2 agree; a selected
                // track is taken whatever its time.
                const bool inWindow =
                    set.trackStart == set.trackStart2 &&
                    (r.time >= set.trackStart || (r.time >= set.trackFrom && r.time <= set.trackTo));
                if (selected || inWindow) {
                    // A full pass draws in mode 1, the one in which DrawObject adds the starting
                    // circle and the label.
                    DrawObject(canvas, op == kPassFull ? 1 : mode, 0, r.id);
                    if (op == kPassFull) {
                        ++UserDrawing.DrawnTrackCount;
                        // The track being recorded has no stored length yet: the recorder's run counts.
                        const bool recording = r.id == SetupParameters.user_track_id;
                        // Lengths are stored in tenths: 123 adds 12.3, or 12.9 if this is the
                        // track being recorded and the recorder has reached 12.9.
                        UserDrawing.DrawnTrackLength +=
                            recording ? std::max<double>(r.length / 10.0, SetupParameters.user_track_length)
                                      : r.length / 10.0;
                    }
                }
            }
        } else if (kind == kObjRoute) {
            const bool bufferRoute = r.id == static_cast<std::int32_t>(route.id);
            // The buffer's route is passed on only when its mode is kRouteReady, a load is
            // requested or the buffer has no points for it.
            if (!(bufferRoute && BufferHoldsRoute(route) && route.mode != kRouteReady && !route.loadRequest))
                DrawObject(canvas, mode, 0, r.id);
            if (onlyBufferRoute)
                after = After::EndPass;
        } else if (kind == kObjLine) {
            if (UserDrawing.UserObjectFilter.SelectionActive && !UserDrawing.UserObjectFilter.ShowLines)
                continue;
            const bool important = r.id == set.importantLineId;
            // The filter is asked only in mode 103 and in the delete and pick passes, so a line it
            // hides cannot be picked or deleted either. The important line and types 1 and 31 are
            // exempt.
            if ((mode == 103 || op >= kPassDelete) && UserDrawing.UserObjectFilter.SelectionActive &&
                !important && DisplayType(r.type) != 1 && DisplayType(r.type) != 31 && !PassesFilter(r))
                continue;
            // In mode 3 DrawObject hides all lines but types 1 and 31 while symbolButton is off.
            // The important line keeps mode 103 and so stays visible, except when lineEntryMode is
            // 3.
            const bool plainLine = op == kPassFull && (!important || set.lineEntryMode == 3);
            DrawObject(canvas, plainLine ? 3 : mode, 0, r.id);
        } else if (kind >= kObjSymbol && (op == kPassFull || op == kPassDelete || op == kPassPick)) {
            const int type = DisplayType(r.type);
            // Alarm circles and rectangles, waypoint marks and the man-overboard mark are never hidden.
            const bool always =
                ((kind == kObjCircle || kind == kObjRectangle) && (r.type == 1 || r.type == 31)) ||
                kind == kObjWaypointMark || (kind == kObjSymbol && r.type == 1 && r.count == 50);
            if (!always && !set.symbolButton)
                continue;
            const UserObjectFilterState& f = UserDrawing.UserObjectFilter;
            if (!always && f.SelectionActive &&
                !(PassesFilter(r) && (kind == kObjSymbol ? f.ShowSymbols : f.ShowLines)))
                continue;
            const TPoint p1 = View().Screen(first);
            const TPoint p2 = View().Screen(FilePosition(r.lastLat, r.lastLon));
            // Only symbols are dropped here. A larger shape may have its first position outside
            // the chart and still reach into it.
            if (!View().InChartRect(p1.x, p1.y) && kind <= kObjSymbol)
                continue;
            if (op == kPassDelete || op == kPassPick) {
                // An index line is taken by either end, end B first; other objects by their position.
                const TPoint at = kind == kObjWaypointMark ? p2 : p1;
                // On a waypoint mark the time field holds the id of its route, the type its
                // waypoint and the count the hundredths of the leg, as the line settings below
                // show. Only marks of the buffer's route can be taken.
                const bool ownMark = r.time == route.id;
                const bool near = ScreenDistance(at, UserDrawing.UserPick.cursor) <= kPickPixels ||
                                  (kind == kObjWaypointMark &&
                                   ScreenDistance(p1, UserDrawing.UserPick.cursor) <= kPickPixels);
                if (!near || (kind == kObjWaypointMark && !ownMark))
                    continue;
                if (op == kPassDelete) {
                    DeleteUserObject(kind, r.id);
                    if (kind == kObjWaypointMark) {
                        const int slot = FindWaypointIndex(r.type, route, 0);
                        // The mark is gone from the store, so the flag on its waypoint in the
                        // buffer has to go too. A negative slot means that the waypoint is not in
                        // the buffer.
                        if (slot >= 0)
                            route.wp[static_cast<std::size_t>(slot)].mark = 0;
                        MarkRouteForReplication(static_cast<std::int32_t>(route.id), 3600);
                    }
                    UserDrawing.UserPick.objectPicked = true;
                    UserDrawing.UserObjectRedrawReason = 2;
                } else {
                    PickedObjectRecord = r;
                    UserDrawing.UserPick.pickedPointIndex = 0;
                    // Without queryButton, picking a waypoint mark also removes it from the store.
                    // Its data live on in PickedObjectRecord, so that copy has to be taken first.
                    if (kind == kObjWaypointMark && !set.queryButton) {
                        DeleteUserObject(kind, r.id);
                        UserDrawing.UserObjectRedrawReason = 2;
                    }
                    UserDrawing.UserPick.objectPicked = true;
                }
                return;
            }
            if (!canvas)
                continue;
            const TColor colour = colours.byType[type % 10];
            if (kind == kObjSymbol) {
                CurrentUserObject.stamp = static_cast<std::int32_t>(r.time);
                DrawEventSymbol(*canvas, r.count, r.type, p1.x, p1.y);
                SetPenColour(*canvas, colour);
                // Symbols with a count below 50 have their label 10 pixels right and 7 up, the
                // others 8 right and 12 down.
                DrawObjectLabel(canvas, r, p1.x + 8 + (r.count < 50 ? 2 : 0),
                                r.count >= 50 ? p1.y + 12 : p1.y - 7);
            } else {
                UserLineSetting line;
                line.legEnds = cursorModes.ChartTools.routeIndexTool;
                line.activeRouteId = RouteCommand.LastActiveRouteId;
                line.legRouteId = static_cast<std::int32_t>(r.time);
                line.legWaypoint = r.type;
                line.legHundredths = r.count;
                if (DrawUserLine(*canvas, View(), first, FilePosition(r.lastLat, r.lastLon), kind, r.type, 0,
                                 0, line))
                    DrawObjectLabel(canvas, r, p1.x + 11, p1.y + 5);
                if (kind == kObjWaypointMark) {
                    // Both routes are searched, since either may contain the marked waypoint; the
                    // time field is again the route id to look for.
                    for (R_typ* shown : {&PrimaryRoute, &SecondaryRoute}) {
                        const int slot = FindWaypointIndex(r.type, *shown, static_cast<int>(r.time));
                        if (slot >= 0)
                            shown->wp[static_cast<std::size_t>(slot)].mark = 1;
                    }
                }
            }
            // DrawObject has not run for these kinds, so there is no count or length for the
            // checks below.
            continue;
        }

        // The past-track dialog's check of far jumps and stale lengths.
        if (mode == 101 && set.trackDialogShown && UserDrawing.DrawnPointCount > 0 &&
            (r.length != 0 || UserDrawing.DrawnLength != 0)) {
            const double stored = r.length / 10.0;
            // A count of 0 makes the repair delete the track: 4 points with a length of 35 are
            // taken for a far jump. The second case clears the length in this copy only, which is
            // enough to have the drawn length stored, as with 12.0 stored and 14.5 drawn.
            if (UserDrawing.DrawnPointCount < 10 && (stored > 10.0 || UserDrawing.DrawnLength > 10.0))
                UserDrawing.DrawnPointCount = 0;
            else if (std::abs(stored - UserDrawing.DrawnLength) > 1.0)
                r.length = 0;
        }

        // Repair of counts and lengths from what was drawn.
        const bool repairPass = op == kPassPlain || op == kPassFull;
        // A count of -1 means that DrawObject did not run or returned early, so nothing is known
        // and nothing may be changed. The track being recorded is left alone, as its stored values
        // lag behind the recorder.
        if (repairPass && (kind == kObjTrack || kind == kObjLine) && UserDrawing.DrawnPointCount != -1 &&
            r.id != SetupParameters.user_track_id && set.lineEntryMode != 3) {
            UserObjectRecord stored{};
            // The record is read again because DrawObject may have rewritten it since the pass
            // fetched r.
            if (ReadObjectById(r.id, &stored) && (stored.count != UserDrawing.DrawnPointCount ||
                                                  stored.count == 0 || stored.length == 0 || r.length == 0)) {
                const double minimum = kind == kObjTrack ? 0.1 : 0.01;
                // An object with fewer than two points, or no longer than the minimum, is deleted
                // and not repaired.
                if (UserDrawing.DrawnPointCount > 1 && UserDrawing.DrawnLength > minimum) {
                    stored.count = static_cast<std::uint16_t>(UserDrawing.DrawnPointCount);
                    // Tenths in 16 bits: 12.34 is stored as 123, and 7000.0 is held at 65535.
                    stored.length =
                        static_cast<std::uint16_t>(std::min(UserDrawing.DrawnLength * 10.0, 65535.0));
                    RewriteObject(stored);
                } else {
                    DeleteUserObject(kind, r.id);
                }
            }
        }

        // While a selection list is wanted for this kind, an object adds its line only on getting
        // this far, so those skipped by the conditions above are not listed.
        if (UserDrawing.SelectionListState == kind && (kind == kObjTrack || kind == kObjLine))
            UserDrawing.SelectionListLines.push_back(ObjectListLine(r));

        // A hit ends a pass that picks, chooses or deletes.
        if (op >= kPassQuiet && UserDrawing.UserPick.objectPicked)
            after = After::EndPass;
        if (after == After::EndPass)
            break;
    }
    // State 1 becomes 101, which no longer equals the kind, so a later pass does not add the same
    // lines again.
    if (UserDrawing.SelectionListState >= 1 && UserDrawing.SelectionListState <= 3)
        UserDrawing.SelectionListState += 100;
}

// Reads one object's points and converts, measures, hit-tests and collects them in the same run;
// the legs are tested and the shape is drawn only after that. DrawnPointCount and DrawnLength are
// the result DrawObjects works with. A nonzero flag keeps a route's line from being drawn.
void TDbObj::DrawObject(QPainter* canvas, int mode, int flag, std::int32_t id)
{
    // The early returns ahead of the point read leave this at -1, which keeps the repair in
    // DrawObjects away from the object.
    UserDrawing.DrawnPointCount = -1;
    UserDrawing.DrawnLength = 0.0;
    if (currentView.chartScale == 0.0)
        return;
    // Starts afresh for each object, so only points nearer than 1024 pixels are noted as the best
    // one.
    UserDrawing.UserPick.bestDistance = 1024;
    UserObjectRecord r{};
    if (!ReadObjectById(id, &r))
        return;
    const int op = Operation(mode);
    const int base = mode - 100 * op;
    const int kind = r.kind;
    const int type = DisplayType(r.type);
    const UserObjectDrawSettings& set = UserDrawing.UserDrawSettings;
    R_typ& route = *CurrentRoute;
    const bool bufferRoute = kind == kObjRoute && r.id == static_cast<std::int32_t>(route.id);
    const bool loading = bufferRoute && route.loadRequest;
    const bool recording = kind == kObjTrack && r.id == SetupParameters.user_track_id;
    // The buffer's route is drawn by the route drawing, unless it is being loaded.
    if (bufferRoute && mode < 200 && BufferHoldsRoute(route) && !loading && !set.queryButton)
        return;
    if (mode == 3 && !(set.symbolButton || type == 1 || type == 31))
        return;

    // Pen.
    const UserObjectColourSet colours = CurrentUserObjectColours();
    TColor colour = colours.byType[type % 10];
    int width = 2;
    if (kind == kObjTrack) {
        colour = colours.track;
        if (set.colourByType && type >= 2 && type <= 6)
            colour = colours.byType[type];
    } else if (kind == kObjRoute) {
        colour = colours.route;
        // While the buffer's route is in edit mode, the stored routes drawn around it are dimmed.
        if (base == 2 && BufferHoldsRoute(route) && route.mode == kRouteEdited)
            colour = colours.dimmedRoute;
    }
    // Comes after the type colours so that the important line overrides them.
    if (kind == kObjLine && r.id == set.importantLineId) {
        width = 3;
        colour = colours.importantLine;
    }
    if (canvas) {
        SetPenWidth(*canvas, width);
        SetPenColour(*canvas, colour);
        SetClearBrush(*canvas);
    }

    // The scale cannot be 0 here because of the return above. At 20,000,000 the limit is 3000
    // pixels, at 1,000,000 it is 60000; from step 19 on it is fixed at 2000.
    const double clip = View().scaleStepIndex >= 19 ? 2000.0 : 6e10 / currentView.chartScale;
    // The buffer's critical points lie off the stored legs: they are tested before the points.
    if (mode == 402 && bufferRoute && !loading) {
        const RoutePointHit pointHit = HitTestRoutePoint(route, UserDrawing.UserPick.cursor, View());
        if (pointHit.extra) {
            PickedObjectRecord = r;
            UserDrawing.UserPick.pickedPointIndex = pointHit.slot;
            UserDrawing.UserPick.objectPicked = true;
            cursorModes.chartQuery.ExtraPointPicked = true;
            return;
        }
    }
    StoredRouteLoader loader;
    if (loading)
        loader.Begin(route, r, View().geoToPoint);

    std::vector<TPoint> screen;
    std::vector<GeoPoint> geo;
    std::vector<ObjectPointRecord> points; // the drawn points
    // Holds until a kept point lacks the area mark, so a single plain point turns the object into
    // an open line.
    bool area = true;
    bool hit = false;
    bool deleteMarked = false;
    bool zeroLength = false;
    std::uint8_t prevLegFlag = 0;

    // Records a hit and does what the mode asks for. A leg hit passes its index twice, a point hit
    // passes -1 as the leg.
    auto onHit = [&](int pointIndex, int legIndex) {
        hit = true;
        UserDrawing.UserPick.objectPicked = true;
        UserDrawing.UserPick.hitId = r.id;
        // The length is bounded by the field, so a name that fills it without a terminating zero
        // is still read correctly.
        UserDrawing.UserPick.hitName.assign(r.name, strnlen(r.name, sizeof r.name));
        switch (mode) {
        case 201:
            if (!set.trackSelectionLocked)
                SelectTrack(r.id);
            break;
        case 202: {
            // Only the id and the name go into the buffer, not the points. A route without a name
            // is called after its id, such as "id: 57".
            route.id = static_cast<std::uint32_t>(r.id);
            if (r.name[0])
                std::snprintf(route.name, sizeof route.name, "%.30s", r.name);
            else
                std::snprintf(route.name, sizeof route.name, "id: %ld", static_cast<long>(r.id));
            UserDrawing.UserPick.chosenLegIndex = legIndex >= 0 ? legIndex : pointIndex;
            break;
        }
        case 203:
            UserDrawing.UserDrawSettings.importantLineId = r.id;
            break;
        case 301:
        case 303:
            // Only marked here, because the batch read of the points may still be open; the
            // deletion follows once it has ended.
            deleteMarked = true;
            break;
        default:
            if (op == kPassPick) {
                PickedObjectRecord = r;
                UserDrawing.UserPick.pickedPointIndex = pointIndex;
            }
            break;
        }
    };

    IsamBatchRequest request{};
    // Four bytes cover just the object id; the rest of the point key takes no part in the search.
    request.significant = 4;
    std::memcpy(request.key, &id, 4);
    UserIsam.TransformKey(kPointByObject, request.key);
    std::vector<std::uint8_t> buffer(kBatchBytes);
    int batch = 0;
    bool stop = false;
    // Fetches batches until the store reports an error, no more are available or a hit has set
    // stop. When nothing is left, the end code is set directly and no further read is tried.
    for (std::int16_t s = UserIsam.DoBatch(kPointFile, &request, buffer.data(), kBatchBytes, kBatchStart);
         s == kIsamOk && !stop;
         s = request.available > 0
                 ? UserIsam.DoBatch(kPointFile, &request, buffer.data(), kBatchBytes, kBatchContinue)
                 : static_cast<std::int16_t>(kIsamEndOfIndex),
                      ++batch) {
        for (std::uint32_t i = 0; i < request.returned && !stop; ++i) {
            ObjectPointRecord p{};
            // An entry has 4 bytes ahead of its record, so the stride is 4 + sizeof p. Copying
            // avoids using a record at an unaligned address.
            std::memcpy(&p, buffer.data() + i * (4 + sizeof p) + 4, sizeof p);
            // The fourth entry of the third batch is 3 + 500 * 2 = 1003. Points skipped below are
            // counted too, so this index can run ahead of the position in screen.
            const int pointIndex = static_cast<int>(i) + kBatchPoints * batch;
            const GeoPoint g = FilePosition(p.lat, p.lon);
            const TPoint sp = View().Screen(g);
            // The loader gets the point before the filters below, so the buffer also receives
            // points that are not drawn here.
            if (loading)
                loader.AddPoint(p, sp);
            if (kind == kObjTrack && set.replayLimit != 0 && p.time > set.replayLimit)
                continue;
            // On tracks of type 1, points far off the screen are dropped as long as no length has
            // been summed.
            if (kind == kObjTrack && type == 1 && UserDrawing.DrawnLength == 0.0 &&
                (sp.x > 6000 || sp.x < -4000 || sp.y > 5500 || sp.y < -4000))
                continue;
            // The limit holds for kinds above the route, so a route keeps its distant points and
            // its legs stay whole.
            if (kind > kObjRoute && (std::abs(sp.x) > clip || std::abs(sp.y) > clip))
                continue;
            if (p.number >= kFirstExtraPointSlot) // extra points are the route drawing's
                continue;
            // A stored first latitude of 0 counts as not set and is filled from the first point
            // kept, since DrawObjects uses that position to decide whether an object is in view.
            if (screen.empty() && r.firstLat == 0) {
                r.firstLat = p.lat;
                r.firstLon = p.lon;
                RewriteObject(r);
            }
            // Length from the previous point. Summed on every pass, not only when the stored count or
            // length is 0: the repair after the pass also acts on a count that no longer matches, and a
            // length left at 0 there would delete the object.
            if (mode < 200 && kind >= kObjTrack && kind <= kObjLine && !recording && !screen.empty()) {
                double distance = 0.0, bearing = 0.0;
                // The flag belongs to the point where the leg starts, so the previous point's
                // value selects the calculation. It must not be replaced before this use.
                if (prevLegFlag == 1)
                    InvPosComputation(&geo.back(), &g, &distance, nullptr, 0);
                else
                    RhumbBearingDistance(distance, bearing, geo.back(), g);
                // A far jump adds nothing to the length: legs of 3, 25 and 4 give 7.
                if (kind == kObjTrack && distance > 10.0)
                    zeroLength = true;
                else
                    UserDrawing.DrawnLength += distance;
            }
            prevLegFlag = static_cast<std::uint8_t>(p.windDirection & 0xFF);
            if (p.areaMark != kAreaPointMark)
                area = false;
            if (canvas && screen.empty() && kind == kObjTrack && mode == 1) {
                canvas->drawEllipse(QPoint(sp.x, sp.y), 3, 3);
                DrawObjectLabel(canvas, r, sp.x + 5, sp.y - 7);
                // Set again so that the track's line does not depend on what the label drawing
                // leaves behind.
                SetPenWidth(*canvas, width);
                SetPenColour(*canvas, colour);
                SetClearBrush(*canvas);
            }
            if (mode > 200) {
                const int d = ScreenDistance(sp, UserDrawing.UserPick.cursor);
                if (d < UserDrawing.UserPick.bestDistance) {
                    UserDrawing.UserPick.bestDistance = d;
                    UserDrawing.UserPick.bestId = r.id;
                    UserDrawing.UserPick.bestPoint = pointIndex;
                }
                if (d <= kPickPixels && !hit) {
                    // The buffer's route is picked by its slot: the store's order is reversed on a "Retour".
                    const int slot = mode == 402 && bufferRoute && !loading
                                         ? HitTestRouteWaypoint(route, sp, View())
                                         : pointIndex;
                    // When the buffer has no waypoint at this place, the stored index is used.
                    onHit(slot >= 0 ? slot : pointIndex, -1);
                    // A load needs every point, and with queryButton the read also runs to its
                    // end; otherwise one hit is enough.
                    if (!set.queryButton && !loading)
                        stop = true;
                }
            }
            if (canvas && base == 2 && mode == 2 && !bufferRoute) {
                GdiRectangle(*canvas, sp.x - 3, sp.y - 3, sp.x + 3, sp.y + 3);
                if (!screen.empty()) {
                    const TPoint& a = screen.back();
                    // Measured clockwise from straight up: a leg going right, from (0, 0) to (10,
                    // 0), gives atan2(10, 0), a quarter turn.
                    const double angle = std::atan2(double(sp.x - a.x), double(a.y - sp.y));
                    DrawDirectionArrows(*canvas, View(), 9, angle, (a.x + sp.x) / 2, (a.y + sp.y) / 2);
                }
            }
            screen.push_back(sp);
            geo.push_back(g);
            points.push_back(p);
        }
    }
    // Ends the batch after an early stop as well, and before the object is deleted or repaired
    // below.
    UserIsam.DoBatch(kPointFile, nullptr, nullptr, 0, kBatchEnd);
    if (loading)
        loader.Finish();

    // Leg test.
    const bool legModes = mode == 201 || mode == 202 || mode == 203 || mode == 301 || mode == 303 ||
                          mode == 401 || mode == 403 || (mode == 402 && (bufferRoute || route.append));
    // Points take precedence: a leg is looked for only if no point was hit. In mode 402 the legs
    // of a route other than the buffer's are tested only while route.append is set.
    if ((!hit || set.queryButton) && legModes) {
        for (std::size_t i = 0; i + 1 < screen.size() && !hit; ++i) {
            if (!CursorOnLeg(screen[i], screen[i + 1], UserDrawing.UserPick.cursor))
                continue;
            // A leg of the buffer's route picked for information: a critical point may be made there. It is
            // named by its starting slot, the one before the stored start on a route loaded reversed.
            int legIndex = static_cast<int>(i);
            if (mode == 402 && bufferRoute && !loading) {
                const int slot = HitTestRouteWaypoint(route, screen[i], View());
                if (slot < 0)
                    break;
                // With forward at 0, a leg found at slot 5 is named 4; at slot 0 there is none
                // before it, and the search ends without a hit.
                legIndex = route.wp[static_cast<std::size_t>(slot)].forward == 0 ? slot - 1 : slot;
                if (legIndex < 0)
                    break;
            }
            if (mode == 402)
                UserDrawing.UserPick.legPicked = true;
            if (mode == 202) {
                UserDrawing.UserPick.legPicked = true;
                double distance = 0.0, bearing = 0.0;
                RhumbBearingDistance(distance, bearing, geo[i], geo[i + 1]);
                // A bearing of 250 gives 430 and so 70.
                UserDrawing.UserPick.legReverseCourse = std::fmod(bearing + 180.0, 360.0);
            }
            onHit(legIndex, legIndex);
        }
    }

    // The shape.
    const bool editedBufferRoute = bufferRoute && (route.mode == kRouteDrawn || route.mode == kRouteEdited);
    if (canvas && !screen.empty() && !editedBufferRoute && !(kind == kObjRoute && flag)) {
        std::vector<TPoint> line = screen;
        // Only the line loses its last point. The count below still includes it, and the remaining
        // indexes still match those in points.
        if (recording && set.liveOwnTrack && line.size() > 1)
            line.pop_back();
        // An area needs at least three points as well as the mark on each of them.
        if (area && points.size() > 2) {
            QPolygon poly;
            for (const TPoint& p : line)
                poly << Q(p);
            // A tens digit of 1 asks for hatching: type 11 is hatched, 21 and 31 are not.
            if ((type / 10) % 10 == 1) {
                canvas->save();
                canvas->setBrush(QBrush(ToQColor(colour), Qt::BDiagPattern));
                canvas->drawPolygon(poly);
                canvas->restore();
            } else {
                canvas->drawPolygon(poly);
            }
        } else if (kind == kObjRoute && base == 2 && geo.size() > 1) {
            // Begins with the first point because AppendSteppedLeg does not add a leg's start.
            // With a limit of 20, a leg of 50 is stepped along the rhumb line and one of 12 is
            // drawn straight.
            std::vector<TPoint> stepped{screen.front()};
            const double limit = LongLegLimit();
            for (std::size_t i = 0; i + 1 < geo.size(); ++i) {
                double distance = 0.0, azimuth = 0.0;
                RL_InvPosComputation(&geo[i], &geo[i + 1], &distance, &azimuth);
                if (distance > limit)
                    AppendSteppedLeg(stepped, geo[i], geo[i + 1], limit);
                else
                    stepped.push_back(screen[i + 1]);
            }
            DrawPolyline(*canvas, stepped);
        } else {
            DrawPolyline(*canvas, line);
        }
        // The important line also gets marks for other types ending in 1, such as 31.
        const bool vertexMarks = (kind == kObjLine && (type == 1 || type == 11 || type == 21)) ||
                                 (kind == kObjLine && r.id == set.importantLineId && type % 10 == 1);
        if (vertexMarks)
            for (const TPoint& p : line)
                DrawEventSymbol(*canvas, 10, type % 10, p.x, p.y);
        // Time labels on a selected track, or on every recent one while the past-track window is closed.
        const bool trackTimes =
            kind == kObjTrack && UserDrawing.UserObjectFilter.ShowTrackTime &&
            (IsTrackSelected(r.id) ||
             (!set.trackDialogShown && set.trackHistoryDays >= 0 && set.trackHistoryDays <= 90));
        if (trackTimes)
            for (std::size_t i = 0; i < line.size(); ++i)
                DrawTimeLabel(*canvas, View(), points[i].cog, points[i].eventMark ? 3 : 1, points[i].time,
                              line[i].x, line[i].y);
        if (set.queryButton) {
            SetPenColour(*canvas, colour);
            for (const TPoint& p : line)
                GdiRectangle(*canvas, p.x - 2, p.y - 2, p.x + 2, p.y + 2);
        }
    }

    // Counts the points kept. 0 is possible and, unlike -1, lets DrawObjects delete a track or
    // line that has no points.
    UserDrawing.DrawnPointCount = static_cast<int>(screen.size());
    if (zeroLength && r.length != 0) {
        // A jump of more than 10 NM: the stored length goes to 0, so the repair stores the run without it.
        r.length = 0;
        RewriteObject(r);
    }
    // The batch read has ended by now. Returning here also keeps the route repair away from a
    // deleted object.
    if (deleteMarked) {
        DeleteUserObject(kind, r.id);
        UserDrawing.UserObjectRedrawReason = 3;
        return;
    }
    // Route repair.
    if (mode < 200 && kind == kObjRoute && screen.size() > 1 && (r.count == 0 || r.length == 0)) {
        UserObjectRecord stored{};
        if (ReadObjectById(r.id, &stored)) {
            stored.count = static_cast<std::uint16_t>(screen.size());
            // Tenths above 6553.5 would not fit in 16 bits, so a long route is stored in whole
            // units and gets type 30: 7200.4 becomes 7200, while 321.75 becomes 3217.
            if (UserDrawing.DrawnLength > 6500.0) {
                stored.length = static_cast<std::uint16_t>(UserDrawing.DrawnLength);
                stored.type = 30;
            } else {
                stored.length = static_cast<std::uint16_t>(UserDrawing.DrawnLength * 10.0);
            }
            RewriteObject(stored);
            if (UserDrawing.RouteRepaired)
                UserDrawing.RouteRepaired(stored);
            MarkRouteForReplication(r.id, 6);
        }
    }
}

// Draws the object's points as one wide line in the highlight colour, reading them record by
// record and without the filters of DrawObject.
void TDbObj::DrawObjectPoints(QPainter* canvas, std::int32_t id)
{
    UserObjectRecord r{};
    if (!canvas || !ReadObjectById(id, &r))
        return;
    std::vector<TPoint> line;
    std::uint8_t key[6] = {};
    std::memcpy(key, &id, 4);
    UserIsam.TransformKey(kPointByObject, key);
    ObjectPointRecord p{};
    // The part of the key after the id starts as 0, so the search begins at the object's first
    // point. The index runs on into the next object, so a different objectId ends the loop.
    for (std::int16_t s = UserIsam.GetGTERecord(kPointByObject, key, &p); s == kIsamOk && p.objectId == id;
         s = UserIsam.NextRecord(kPointByObject, &p))
        line.push_back(View().Screen(FilePosition(p.lat, p.lon)));
    SetPenWidth(*canvas, 4);
    SetPenColour(*canvas, CurrentUserObjectColours().highlight);
    DrawPolyline(*canvas, line);
}

namespace {

// Runs passes until one hits; returns the kind of the pass that hit, 0 when none did.
int RunCursorPasses(std::initializer_list<int> modes, TPoint cursor)
{
    // Clearing the whole state first keeps a hit from an earlier cursor position out of this one.
    UserDrawing.UserPick = UserObjectPickState{};
    UserDrawing.UserPick.cursor = cursor;
    for (int mode : modes) {
        // Without a canvas the pass tests and may change objects, but paints nothing.
        DbObj.DrawObjects(nullptr, mode);
        if (UserDrawing.UserPick.objectPicked)
            return mode % 100;
    }
    return 0;
}

} // namespace

// The order decides between objects lying on each other: a route is taken before a track, a track
// before a line. The record of the hit is left in PickedObjectRecord.
int PickUserObjectAt(TPoint cursor)
{
    return RunCursorPasses({402, 401, 403, 405, 406, 407, 408}, cursor);
}

// There is no 302 in the list, so a route is not deleted this way.
int DeleteUserObjectAt(TPoint cursor)
{
    return RunCursorPasses({301, 303, 305, 307, 308, 309, 310}, cursor);
}

// On a hit, the 202 pass has already put the route's id and name into the buffer.
bool ChooseRouteAt(TPoint cursor)
{
    return RunCursorPasses({202}, cursor) == kObjRoute;
}

// Later modes paint over earlier ones: the lines lie under the routes, the tracks over both, and
// mode 105 comes last.
void DrawUserObjectPasses(QPainter& canvas)
{
    // Mode 103 applies the display filter to the lines, mode 3 does not.
    const int lineMode = UserDrawing.UserObjectFilter.SelectionActive ? 103 : 3;
    // The tracks are drawn through their time window and counted, the past-track window open or not.
    for (int mode : {106, 107, 108, 110, lineMode, 2, 101, 105})
        DbObj.DrawObjects(&canvas, mode);
    // Drawn after the passes so that no object covers the highlight; an id of 0 means none.
    if (UserDrawing.UserDrawSettings.highlightedRouteId != 0)
        DbObj.DrawObjectPoints(&canvas, UserDrawing.UserDrawSettings.highlightedRouteId);
}
