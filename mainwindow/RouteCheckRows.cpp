/*
 * Turns the results of a finished chart check into the rows of one route slot and into flag bits
 * on the checked route's waypoints. TakeRouteCheckRows fetches both lists from the view, wipes the
 * old flags, has MarkLeg set the new ones and then replaces the slot's rows. A route number other
 * than 1 or 2 gives a null row list, which the functions here treat as nothing to do.
 */
#include "mainwindow/RouteCheckRows.h"

#include "chartengine/MapView.h"
#include "routes/RouteRecords.h"

#include <utility>

std::vector<TDangerObject> RouteCheckRows[2];

namespace {

std::vector<TDangerObject>* RowsOf(int route)
{
    return route == 1 || route == 2 ? &RouteCheckRows[route - 1] : nullptr;
}

// Marks the waypoint whose leg or turn a result lies on; results beyond the last leg mark nothing.
void MarkLeg(R_typ& route, const TDangerObject& d, std::uint8_t legBit, std::uint8_t turnBit,
             bool loadedForward)
{
    // Leg i runs from waypoint i to i + 1, so a route of 5 waypoints accepts legs 0 to 3.
    if (d.leg < 0 || d.leg > route.count - 2)
        return;
    // In a route loaded reversed, a turn result on leg 3 marks waypoint 2; one on leg 0 gives -1
    // and marks nothing.
    const int w = d.isTurn && !loadedForward ? d.leg - 1 : d.leg;
    if (w >= 0)
        route.wp[static_cast<std::size_t>(w)].dangerFlags |= d.isTurn ? turnBit : legBit;
}

} // namespace

int RouteCheckRowCount(int route)
{
    const auto* rows = RowsOf(route);
    return rows ? static_cast<int>(rows->size()) : 0;
}

void ClearRouteCheckRows(int route)
{
    if (auto* rows = RowsOf(route))
        rows->clear();
}

void SwapRouteCheckRows()
{
    std::swap(RouteCheckRows[0], RouteCheckRows[1]);
}

void TakeRouteCheckRows(MapView* view, int route, R_typ& checked, bool loadedForward)
{
    auto* rows = RowsOf(route);
    if (!rows || !view)
        return;
    std::vector<TDangerObject> contour, dangers;
    // A nonzero return leaves the earlier rows and flags untouched.
    if (view->TakeRouteCheckResults(&contour, &dangers) != 0)
        return;
    for (int i = 0; i < checked.count; ++i)
        checked.wp[static_cast<std::size_t>(i)].dangerFlags = 0;
    for (const TDangerObject& d : contour)
        MarkLeg(checked, d, 1, 2, loadedForward);
    for (const TDangerObject& d : dangers) {
        const bool failed = d.classCode == kCheckFailureClass || d.classCode == kTooManyObjectsClass;
        // Contours set 1 (leg) or 2 (turn), check failures 4 or 8, other dangers 16 or 32; the
        // bits are OR-ed, so one waypoint can carry several.
        MarkLeg(checked, d, failed ? 4 : 16, failed ? 8 : 32, loadedForward);
    }
    rows->clear();
    rows->insert(rows->end(), contour.begin(), contour.end());
    rows->insert(rows->end(), dangers.begin(), dangers.end());
    // A check without findings still leaves one row, which keeps its count apart from the 0 of an
    // unchecked route.
    if (rows->empty()) {
        TDangerObject clear;
        clear.classCode = kRouteClearClass;
        clear.leg = 1;
        rows->push_back(clear);
    }
}
