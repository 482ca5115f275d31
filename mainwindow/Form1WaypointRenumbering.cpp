// Inserting a point into, or deleting one from, a stored route or line: every number that depends on the
// point numbers moves with it, and the slots of a route being edited move along.
#include "mainwindow/Form1.h"
#include "common/NavGeometry.h"
#include "platform/geodesy/cmgbase.h"
#include "state/CursorModes.h"
#include "state/RouteCommandState.h"
#include "state/RouteRecords.h"
#include "userdb/RoutePointStore.h"
#include "userdb/TDbObj.h"
#include "userdb/UserDatabase.h"
#include "userdb/UserPointStore.h"

#include <cstring>
#include <vector>

namespace {

// Inserting skips point records numbered from here up: they keep their numbers while the lower
// ones move.
constexpr int kInsertWalkStart = 1000;

// No bounds check here: callers test the index with InSlots or bound their loop by kRouteSlotCount
// first.
WP_typ& Slot(int i)
{
    return CurrentRoute->wp[static_cast<std::size_t>(i)];
}

bool InSlots(int i)
{
    return i >= 0 && i < kRouteSlotCount;
}

// The index lines of a route: id records of kind 10 whose owner is the route; their waypoint field names
// the leg they belong to.
void MoveIndexLines(std::int32_t routeId, int index, bool insert)
{
    UserObjectRecord r{};
    for (const UserObjectRecord& line : StoredIndexLines(routeId)) {
        const int w = line.type;
        // The numbers are legs, not points. Inserting with index 3 deletes the lines of leg 2,
        // which is cut in two, and leg 3 becomes 4. Deleting with index 3 removes the lines of
        // legs 1 and 2, which merge, and leg 3 becomes 2. Lower legs stay as they are.
        const bool split = insert ? w == index - 1 : (w == index - 1 || w == index - 2);
        if (!split && w <= index - 1)
            continue;
        // The delete and the rewrite below name only the file, so the line's record has to be read
        // first; a line that cannot be read is left alone.
        if (!DbObj.ReadObject(kObjWaypointMark, line.id, &r))
            continue;
        if (split) {
            UserIsam.DeleteRecord(kObjectFile);
        } else {
            r.type = static_cast<std::uint16_t>(insert ? w + 1 : w - 1);
            UserIsam.ReWriteRecord(kObjectFile, &r);
        }
    }
}

} // namespace

// On insert the new point gets number index + 1 and the points above index move up by one. On
// delete point index goes and those above it move down. The method leaves route.count as it is, so
// the slot arithmetic below uses the count before the change.
void TForm1::RenumberRouteWaypoints(int index, bool insert)
{
    R_typ& route = *CurrentRoute;
    const bool line = cursorModes.LineEditMode == 2 || cursorModes.LineEditMode == 3;
    const std::int32_t id = line ? cursorModes.objectEntry.EditedLineId : static_cast<std::int32_t>(route.id);
    const bool edited = route.mode == kRouteEdited;
    const bool routeSlots = !line && edited;
    if (!line) {
        MoveIndexLines(id, index, insert);
        // A reversed route shows its points in the opposite order to the stored numbers: with five
        // points, the second one shown is stored as 4. The index lines above were moved with the
        // index as given.
        if (!insert && !cursorModes.RouteForward)
            index = route.count - index + 1;
    }
    // The list is read once, before anything is renumbered, so the loops walk the old numbers.
    std::vector<ObjectPointRecord> points = ReadUserPoints(id);
    if (insert) {
        // Downwards from the highest number, so that no record is renumbered onto a number still taken.
        for (auto it = points.rbegin(); it != points.rend(); ++it) {
            const int n = it->number;
            if (n >= kInsertWalkStart || n <= index)
                continue;
            if (edited && n > kMaxRouteWaypoints)
                continue;
            // Point n of a forward route sits in slot n - 1, so moving it to number n + 1 moves it
            // to slot n.
            if (routeSlots && cursorModes.RouteForward && InSlots(n))
                Slot(n) = Slot(n - 1);
            if (line && n + 1 < kMaxLinePoints)
                cursorModes.LineScreenPoints[n + 1] = cursorModes.LineScreenPoints[n];
            RenumberUserPoint(id, n, n + 1);
            SetUserObjectInfoValue(id, n, n + 1);
        }
        if (edited && route.extraCount > 0)
            StoreRoutePoints(id, index, true);
        if (routeSlots) {
            // With five points and index 2 on a reversed route, slots 4 and 3 move to 5 and 4, and
            // slot 3 becomes the new point's, taking its screen position, speed and lane from slot
            // 2.
            if (!cursorModes.RouteForward) {
                for (int i = route.count; i >= route.count - index + 1 && i >= 1; --i)
                    if (InSlots(i))
                        Slot(i) = Slot(i - 1);
                const int s = route.count - index;
                if (s > 0 && InSlots(s)) {
                    Slot(s).screenPos[0] = Slot(s - 1).screenPos[0];
                    Slot(s).screenPos[1] = Slot(s - 1).screenPos[1];
                    Slot(s).speed = Slot(s - 1).speed;
                    Slot(s).lane = Slot(s - 1).lane;
                }
            } else if (index > 0 && InSlots(index)) {
                Slot(index).screenPos[0] = Slot(index - 1).screenPos[0];
                Slot(index).screenPos[1] = Slot(index - 1).screenPos[1];
                Slot(index).speed = Slot(index - 1).speed;
                Slot(index).lane = Slot(index - 1).lane;
            }
        }
        // Number index + 1 was freed by the loop above. The cursor position goes from engine units
        // through degrees to file units.
        ObjectPointRecord added{};
        added.objectId = id;
        added.number = static_cast<std::uint16_t>(index + 1);
        added.lat = DegreesToFileUnits(nrm2deg(RouteCommand.CursorPosition.lat));
        added.lon = DegreesToFileUnits(nrm2deg(RouteCommand.CursorPosition.lon));
        SaveUserPointRecord(added);
        return;
    }

    // Point index has to give up its number before the next one can take it; if that fails, no
    // later record is renumbered.
    if (RenumberUserPoint(id, index, -1)) {
        SetUserObjectInfoValue(id, index, -1);
        for (const ObjectPointRecord& p : points) {
            const int n = p.number;
            if (n <= index)
                continue;
            if (edited && n > kMaxRouteWaypoints)
                continue;
            const int m = n - 1;
            // After deleting point 2, point 3 gets number 2 and its slot moves from 2 to 1.
            if (routeSlots && cursorModes.RouteForward && InSlots(m) && m >= 1)
                Slot(m - 1) = Slot(m);
            if (line && m + 1 < kMaxLinePoints)
                cursorModes.LineScreenPoints[m] = cursorModes.LineScreenPoints[m + 1];
            RenumberUserPoint(id, n, m);
            SetUserObjectInfoValue(id, n, m);
        }
        if (edited && route.extraCount > 0)
            StoreRoutePoints(id, index, false);
    }
    // Here index is already the stored number: with five points and stored number 4, slot 1 is
    // overwritten and the slots behind it close up.
    if (routeSlots && !cursorModes.RouteForward)
        for (int i = route.count - index; i >= 0 && i <= route.count - 1; ++i)
            if (InSlots(i + 1))
                Slot(i) = Slot(i + 1);
    if (line)
        return;
    // The course of a leg is kept in the slot where the leg starts, so each pair of neighbours
    // fills the earlier slot.
    for (int i = 1; i < route.count && i < kRouteSlotCount; ++i) {
        double distance = 0.0, bearing = 0.0;
        RhumbBearingDistance(distance, bearing, Slot(i - 1).Position(), Slot(i).Position());
        Slot(i - 1).course = static_cast<float>(bearing);
    }
}
