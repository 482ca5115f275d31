// The route check members of the chart view: the leg queue, the start of a check, the two result lists and
// the per-leg result maps of route 1 and route 2. The worker body comes from the safety subsystem
// (ViewWorkers).
#include "chartengine/MapManagerLink.h"
#include "chartengine/MapView.h"
#include "chartengine/ThreadData.h"

#include <utility>

CThreadData* MapView::RouteCheckRecord() const
{
    return rcWorker_.Get();
}

void MapView::ClearRouteCheckLegs()
{
    if (!routeLegLock_)
        return;
    ScopedLock lock(*routeLegLock_);
    routeLegQueue_.clear();
}

int MapView::AddRouteCheckLeg(const TRouteCheckLeg* leg)
{
    if (!initialized_ || !routeLegLock_ || !leg)
        return 1;
    ScopedLock lock(*routeLegLock_);
    routeLegQueue_.push_back(*leg);
    return 0;
}

std::vector<TRouteCheckLeg> MapView::TakeRouteCheckLegs()
{
    std::vector<TRouteCheckLeg> legs;
    if (!routeLegLock_)
        return legs;
    ScopedLock lock(*routeLegLock_);
    legs.swap(routeLegQueue_);
    return legs;
}

void MapView::SetRouteCheckBusy(bool busy)
{
    if (manager_)
        manager_->routeCheckBusy = busy ? 1 : 0;
}

int MapView::StartRouteCheck(bool primary)
{
    if (!initialized_ || !rcWorker_)
        return 1;
    ClearRouteCheckResults(primary ? 1 : 2);
    checkedRouteIsPrimary_ = primary ? 1 : 0;
    int started = 0;
    if (!rcWorker_->runFlag) {
        // A worker that ended on an engine failure is started afresh.
        rcWorker_->Stop();
        started =
            workers_.routeCheck && StartWorkerThread(rcWorker_.Get(), this, workers_.routeCheck) ? 1 : 0;
    }
    // A worker started now runs its first batch at once; a running one waits for the next drawing pass.
    if (!started)
        routeCheckRequested_ = 1;
    SetRouteCheckBusy(true);
    BeginUpdate();
    EndUpdate();
    return started;
}

void MapView::ServeRouteCheckRequest()
{
    if (rcWorker_ && routeCheckRequested_.exchange(0))
        rcWorker_->Wake();
}

int MapView::TakeRouteCheckResults(std::vector<TDangerObject>* contour, std::vector<TDangerObject>* dangers)
{
    if (!initialized_ || !routeLock2_ || !contour || !dangers)
        return 1;
    ScopedLock lock(*routeLock2_);
    contour->clear();
    dangers->clear();
    contour->swap(routeContourList_);
    dangers->swap(routeDangerList_);
    return 0;
}

void MapView::ClearRouteCheckResults(int route)
{
    if (!initialized_ || !routeResultsLock_)
        return;
    if (route != 1 && route != 2)
        route = shownRouteCheck_;
    RouteZoneMap gone;
    {
        ScopedLock lock(*routeResultsLock_);
        gone.swap(route == 1 ? routeResults_.route1 : routeResults_.route2);
    }
    BeginUpdate();
    EndUpdate();
}

void MapView::SetShownRouteCheck(int n)
{
    const int shown = n < 2 ? 1 : 2;
    if (shown == shownRouteCheck_)
        return;
    shownRouteCheck_ = shown;
    BeginUpdate();
    EndUpdate();
}

void MapView::SetRouteDangerHighlight(bool on)
{
    const std::uint8_t value = on ? 1 : 0;
    if (value == routeDangerHighlight_)
        return;
    routeDangerHighlight_ = value;
    BeginUpdate();
    EndUpdate();
}

void MapView::SwapRouteCheckResults()
{
    if (!initialized_ || !routeResultsLock_)
        return;
    {
        ScopedLock lock(*routeResultsLock_);
        routeResults_.route1.swap(routeResults_.route2);
    }
    BeginUpdate();
    EndUpdate();
}
