#include "mainwindow/RouteCheckRows.h"

#include "chartengine/MapView.h"

#include <utility>

std::vector<TDangerObject> RouteCheckRows[2];

namespace {

std::vector<TDangerObject>* RowsOf(int route)
{
    return route == 1 || route == 2 ? &RouteCheckRows[route - 1] : nullptr;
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

void TakeRouteCheckRows(MapView* view, int route)
{
    auto* rows = RowsOf(route);
    if (!rows || !view)
        return;
    std::vector<TDangerObject> contour, dangers;
    if (view->TakeRouteCheckResults(&contour, &dangers) != 0)
        return;
    rows->clear();
    rows->insert(rows->end(), contour.begin(), contour.end());
    rows->insert(rows->end(), dangers.begin(), dangers.end());
    if (rows->empty()) {
        TDangerObject clear;
        clear.classCode = kRouteClearClass;
        clear.leg = 1;
        rows->push_back(clear);
    }
}
