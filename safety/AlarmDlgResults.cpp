// The result lists of the anti-grounding alerts window: taking route check and look-ahead results, the shown
// list, the grid rows and the selection kept across rebuilds.
#include "safety/AlarmDlg.h"

#include "chartengine/MapView.h"
#include "common/DayCountDate.h"
#include "exchangeset/S63Manager.h"
#include "safety/AlarmDlgLists.h"
#include "settings/HighlightNotices.h"
#include "state/ChartViews.h"
#include "state/CursorModes.h"
#include "state/MainIniValues.h"
#include "state/MainWindowLink.h"
#include "state/RouteRecords.h"

#include <QPushButton>
#include <QTableWidget>
#include <QWidget>

#include <algorithm>

namespace {

// The number stored under Qt::UserRole travels with the cell: FillGrid puts the leg in column 0
// and the list position in column 2. The grid takes ownership of the item and deletes the one it
// replaces.
void SetCell(QTableWidget* grid, int tableRow, int column, const QString& text, int data)
{
    auto* item = new QTableWidgetItem(text);
    item->setData(Qt::UserRole, data);
    grid->setItem(tableRow, column, item);
}

} // namespace

// Routes are numbered from 1, so route 2 reads routeCount_[1]; other numbers give 0.
int TAlarmDlg::RouteResultCount(int route) const
{
    return route == 1 || route == 2 ? routeCount_[route - 1] : 0;
}

void TAlarmDlg::ClearRouteResultCount(int route)
{
    if (route == 1 || route == 2)
        routeCount_[route - 1] = 0;
    // The route notice reads the shown route's count.
    if (route == resultSource)
        setProperty("routeResultCount", 0);
}

// Rebuilds the shown list and the grid for the source the window shows. With `take` it first
// fetches new route results from the map; without it, the stored lists are only filtered and laid
// out again. The kept id, leg and turn are passed on to FillGrid, and `reselected` reports whether
// that row was found.
void TAlarmDlg::SetRouteCheckResults(bool take, const GUID* keptId, const bool* keptTurn, const int* keptLeg,
                                     bool* reselected)
{
    shownList.clear();
    if (reselected)
        *reselected = false;
    const bool route = ShowsRouteResults();
    // Flags are cleared before RouteShownList sets them, because it only marks waypoints and old
    // marks would otherwise stay. The loop stops at kRouteSlotCount even if the count is larger.
    if (route)
        for (int i = 0; i < CurrentRoute->count && i < kRouteSlotCount; ++i)
            CurrentRoute->wp[static_cast<std::size_t>(i)].dangerFlags = 0;
    if (route) {
        R_typ& r = resultSource == 1 ? PrimaryRoute : SecondaryRoute;
        std::vector<TDangerObject>& c = resultSource == 1 ? route1ContourList : route2ContourList;
        std::vector<TDangerObject>& d = resultSource == 1 ? route1DangerList : route2DangerList;
        if (take) {
            // Results are taken into local lists first, so a failed fetch leaves the route's
            // stored lists as they were.
            std::vector<TDangerObject> contour, dangers;
            if (g_map && g_map->TakeRouteCheckResults(&contour, &dangers) == 0) {
                c = std::move(contour);
                d = std::move(dangers);
            }
            // A checked route counts at least 1: no results give 1, and 3 contour results with 4
            // dangers give 7. This keeps it apart from the 0 that ClearRouteResultCount sets.
            routeCount_[resultSource - 1] = std::max<int>(1, static_cast<int>(c.size() + d.size()));
            if (g_map && MainIniValues.RouteHighlightFlags != 0 && TooManyRouteResults(c, d)) {
                // Highlighting that many results would slow the chart down.
                MainIniValues.RouteHighlightFlags = 0;
                if (links.refreshHighlightWindow)
                    links.refreshHighlightWindow();
                g_map->SetDangerHighlight(MainIniValues.AgndHighlightFlags, 0);
                updateHighlightNotices();
                if (MainWindow())
                    MainWindow()->ShowMessagePanel(
                        "Route contains too many danger check results, route danger highlighting",
                        "has been turned off to avoid performance reduction.", "OK", "", 0, false, 0, 0);
            }
        }
        // An empty `pass` lets every result through. With highlighting on, the list holds only the
        // objects that the chart's own filter accepts.
        std::function<bool(const TDangerObject&)> pass;
        if (g_map && MainIniValues.RouteHighlightFlags != 0)
            pass = [](const TDangerObject& o) {
                return g_map->FilterDangerObject(o, MainIniValues.RouteHighlightFlags, o.classCode) != 0;
            };
        shownList = RouteShownList(r, c, d, cursorModes.RouteForward, pass, DayCountNow());
        if (r.count >= 3)
            PanelRouteWalk->show();
    } else {
        shownList = LookAheadShownList(ownShipContourList, ownShipDangerList);
        PanelRouteWalk->hide();
    }
    FillGrid(keptId, reselected, keptTurn, keptLeg);
    // Both properties are set before the notices are updated below, because the route notice reads
    // the count from here. The look-ahead reports 0 for both.
    setProperty("routeResultCount", route ? RouteResultCount(resultSource) : 0);
    setProperty("routeResultSource", route ? resultSource : 0);
    if (take && route) {
        updateHighlightNotices();
        if (isVisible())
            SelectRow(std::max(1, SelectionTopRow()), false);
    }
}

// Refills the grid from shownList and puts the current row back on the kept object. The grid
// counts rows from 0, while SetCurrentRow, LegOfRow and `remembered` count from 1, so a
// `remembered` of 0 means no match.
void TAlarmDlg::FillGrid(const GUID* keptId, bool* reselected, const bool* keptTurn, const int* keptLeg)
{
    const int n = static_cast<int>(shownList.size());
    const int rows = std::max(1, n);
    // The current cell is moved into the range that remains before the rows after it are removed:
    // when 10 rows shrink to 4, current row 7 becomes 3.
    if (Grid->currentRow() >= rows)
        Grid->setCurrentCell(rows - 1, 0);
    Grid->setRowCount(rows);
    int remembered = 0;
    for (int i = 0; i < n; ++i) {
        const TDangerObject& r = shownList[static_cast<std::size_t>(i)];
        SetCell(Grid, i, 0, QString::fromStdString(AlarmRowText(r)), r.leg);
        SetCell(Grid, i, 1, QString::fromStdString(r.depthText), 0);
        SetCell(Grid, i, 2, QString::fromStdString(r.databaseName), r.listPosition);
        // Leg and turn tell apart rows that share an object id, and are compared only when both
        // are given. If several rows match, the last one wins.
        if (keptId && r.objectId == *keptId &&
            (!(keptLeg && keptTurn) || (r.leg == *keptLeg && r.isTurn == *keptTurn)))
            remembered = i + 1;
    }
    // An empty list still leaves one blank row, whose -1 values show that no leg and no list
    // position belong to it.
    if (n == 0) {
        SetCell(Grid, 0, 0, QString(), -1);
        SetCell(Grid, 0, 1, QString(), 0);
        SetCell(Grid, 0, 2, QString(), -1);
    }
    // Without a match the current row stays where it is; row 1 is chosen only if the grid has no
    // current row.
    if (remembered > 0) {
        SetCurrentRow(remembered);
        if (reselected)
            *reselected = true;
    } else if (Grid->currentRow() < 0) {
        SetCurrentRow(1);
    }
    if (ShowsRouteResults()) {
        currentLeg = LegOfRow(Grid->currentRow() + 1);
    } else {
        currentLeg = -1;
        PanelRouteWalk->hide();
    }
    pressedRow = -1;
}

// Swaps the new lists in, so the caller's vectors come back with the previous results. While
// hidden or showing a route, the window only stores them; otherwise it rebuilds the grid and tries
// to keep the selected object.
void TAlarmDlg::SetAntiGroundingResults(std::vector<TDangerObject>* contour,
                                        std::vector<TDangerObject>* dangers)
{
    if (!contour || !dangers)
        return;
    if (!isVisible() || ShowsRouteResults()) {
        ownShipContourList.swap(*contour);
        ownShipDangerList.swap(*dangers);
        return;
    }
    const int top = SelectionTopRow();
    // The id is copied because the rebuild clears shownList, after which `selected` must not be
    // read.
    GUID kept{};
    const TDangerObject* selected = top >= 1 ? RecordOfRow(top) : nullptr;
    if (selected)
        kept = selected->objectId;
    ownShipContourList.swap(*contour);
    ownShipDangerList.swap(*dangers);
    bool reselected = false;
    SetRouteCheckResults(false, selected ? &kept : nullptr, nullptr, nullptr, &reselected);
    // If the object is no longer listed, the selection falls back to its old row number, or to row
    // 1 if there was none.
    if (!reselected && !(ownShipContourList.empty() && ownShipDangerList.empty()))
        SelectRow(std::max(1, top), false);
}

// Filters the stored route results again without fetching new ones, then returns to the same
// object on the same leg and scrolls it into view.
void TAlarmDlg::HighlightSelected()
{
    if (!isVisible() || !ShowsRouteResults())
        return;
    const int top = SelectionTopRow();
    GUID kept{};
    int leg = -1;
    bool turn = false;
    const TDangerObject* selected = top >= 1 ? RecordOfRow(top) : nullptr;
    if (selected) {
        kept = selected->objectId;
        leg = selected->leg;
        turn = selected->isTurn;
    }
    bool reselected = false;
    SetRouteCheckResults(false, selected ? &kept : nullptr, &turn, &leg, &reselected);
    if (!reselected && !shownList.empty())
        SelectRow(std::max(1, top), false);
    if (QTableWidgetItem* item = Grid->currentItem())
        Grid->scrollToItem(item);
}

void TAlarmDlg::SwapRouteResults()
{
    route1ContourList.swap(route2ContourList);
    route1DangerList.swap(route2DangerList);
    // The counts move with the lists, so that each route's number keeps matching its results.
    std::swap(routeCount_[0], routeCount_[1]);
    if (isVisible())
        FormShow();
}

bool TAlarmDlg::HasOutdatedCellResults() const
{
    if (!g_s63Manager)
        return false;
    std::vector<const std::vector<TDangerObject>*> lists;
    // A route without an id, or with fewer than two waypoints and so without a leg, is left out.
    // The own-ship lists below are included in either case.
    const auto listed = [](const R_typ& r) { return r.id != 0 && r.count > 1; };
    if (listed(PrimaryRoute)) {
        lists.push_back(&route1ContourList);
        lists.push_back(&route1DangerList);
    }
    if (listed(SecondaryRoute)) {
        lists.push_back(&route2ContourList);
        lists.push_back(&route2DangerList);
    }
    lists.push_back(&ownShipContourList);
    lists.push_back(&ownShipDangerList);
    return HasOutdatedResults(lists, [](const std::string& database, const std::string& cell) {
        return g_s63Manager->IsCellOutdated(database, cell);
    });
}
