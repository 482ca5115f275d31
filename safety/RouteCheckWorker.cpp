/*
 * Runs the route check on its own thread: it sleeps until woken, takes the queued areas from the
 * view and searches each one in the view's databases. References found go through the exchange
 * slots into the view's two result lists area by area, while the zones gather in a local map that
 * replaces the route's old one only when the whole batch is done. The result lists and the zone
 * maps each have their own lock. Clearing the run flag abandons a batch between steps, and event 5
 * announces a finished one.
 */
#include "safety/RouteCheckWorker.h"

#include "chartengine/DangerClassification.h"
#include "chartengine/MapView.h"
#include "chartengine/PackedDataSetIterator.h"
#include "chartengine/ThreadData.h"
#include "engine/ChartEngineClasses.h"
#include "engine/IGeoProperties.h"
#include "platform/com/ClassRegistry.h"
#include "safety/DangerQuery.h"
#include "safety/RouteCheckExchange.h"
#include "safety/RouteResultMerge.h"

#include <mutex>

namespace {

// Empties the results of a check that found nothing to check, and says so.
void PublishEmptyResult(MapView* view)
{
    if (CriticalSection* lists = view->RouteResultListLock()) {
        std::lock_guard lock(*lists);
        view->RouteContourList().clear();
        view->RouteDangerList().clear();
    }
    // Declared outside the lock, so the old zones are destroyed only after the lock is released.
    RouteZoneMap gone;
    if (CriticalSection* maps = view->RouteResultsLock()) {
        std::lock_guard lock(*maps);
        RouteCheckResults& r = view->RouteResults();
        gone.swap(view->CheckedRouteIsPrimary() ? r.route1 : r.route2);
    }
    view->RaiseEvent(5, 0, 0, std::string());
    view->SetRouteCheckBusy(false);
}

// Packs one area's reference list into exchange slot A and merges it from there; slot A is cleared after.
void PackAndMerge(MapView* view, CThreadData* data, std::int32_t kind, const TRouteCheckLeg& area,
                  const ZoneDangerObjects* zone, std::vector<goGUID>* references)
{
    // Packing empties the caller's list and the merge takes the database references out of the
    // array, so clearing the slot afterwards drops only the emptied array.
    PackObjectReferences(references, &data->parameters[0]);
    MergeRouteCheckResults(view, kind, area.piece, zone);
    data->parameters[0].Clear();
}

// One area; false when the batch is to be abandoned.
bool CheckArea(MapView* view, const RouteCheckEngine& engine, const TRouteCheckLeg& area,
               const std::atomic<std::uint8_t>& running, double safetyContour, RouteZoneMap* map)
{
    RefPtr<ZoneDangerObjects> zone(new ZoneDangerObjects);
    for (const GeoPoint& p : area.outline)
        TGeoPolygone__add_GeoPoint(&zone->checkArea, &p);
    TGeoPolygone__calcCover_GeoRect(&zone->checkArea, &zone->coverRect);
    zone->safetyContour = safetyContour;
    zone->halfWidth = area.halfWidth;
    std::vector<goGUID> contour, dangers;
    // Conditions that are not chart objects travel in the danger list as a reference with a null
    // database and a marker id.
    const goGUID failed{RefPtr<IGeoDatabase>(), CheckFailedMarker()};

    if (!running)
        return false;
    CThreadData* data = view->RouteCheckRecord();
    if (!data)
        return false;
    // The merge reads the leg index from this slot, so it must be set before either list is
    // packed.
    data->parameters[1] = Variant::I4(area.leg);
    const HRESULT areaResult = engine.navigation->SetSearchArea(&zone->checkArea);
    if (FAILED(areaResult)) {
        zone->checkFailed = true;
        dangers.push_back(failed);
    }
    if (areaResult != S_OK)
        data->parameters[0] = Variant::Error(areaResult);
    if (!running)
        return false;

    // A success code other than S_OK also skips the databases, but leaves no failure marker.
    if (areaResult == S_OK) {
        for (const TMapViewDatabase& entry : view->Databases()) {
            if (!entry.database || (view->SkipNonEncDatabases() && IsNonEncDatabaseName(entry.name)))
                continue;
            RefPtr<IGeoDatabase> database = entry.database;
            if (FAILED(engine.navigation->AttachDatabase(database.Get()))) {
                zone->checkFailed = true;
                dangers.push_back(failed);
            }
            RefPtr<IEnumSafetyResults> results;
            const HRESULT hr = engine.navigation->GetDangerResults(results.Put());
            if (SUCCEEDED(hr) && results) {
                // Fresh lists for each database: when one query fails, only a marker is added and
                // the findings of the other databases stay.
                std::vector<goGUID> found, foundDangers;
                if (FAILED(QueryDatabaseDangers(results.Get(), &found, &foundDangers, zone.Get()))) {
                    if (zone->tooManyObjects) {
                        dangers.push_back({RefPtr<IGeoDatabase>(), TooManyResultsMarker()});
                    } else {
                        zone->checkFailed = true;
                        dangers.push_back(failed);
                    }
                } else {
                    contour.insert(contour.end(), found.begin(), found.end());
                    dangers.insert(dangers.end(), foundDangers.begin(), foundDangers.end());
                    // The zone keeps its own copies, because merging empties the local lists.
                    zone->contourObjects.insert(zone->contourObjects.end(), found.begin(), found.end());
                    zone->dangerClassObjects.insert(zone->dangerClassObjects.end(), foundDangers.begin(),
                                                    foundDangers.end());
                }
                results.Reset();
                if (zone->EntryCount() > 0) {
                    RefPtr<IGeoDataSetIterator> datasets;
                    if (SUCCEEDED(engine.navigation->GetDataSetIterator(datasets.Put())) && datasets)
                        zone->dataSetIterators[database] = CreatePackedGeoDataIterator(datasets.Get());
                }
            } else if (hr != E_NOINTERFACE) {
                zone->checkFailed = true;
                dangers.push_back(failed);
            }
            // Detached before the run flag is tested, so leaving here does not keep the database
            // attached to the engine.
            engine.navigation->AttachDatabase(nullptr);
            if (!running)
                return false;
        }
        // Asked once per area, after all databases have been searched.
        if (SearchAreaUncharted(engine))
            dangers.push_back({RefPtr<IGeoDatabase>(), NoChartMarker()});
    }
    if (!running)
        return false;

    if (!contour.empty()) {
        PackAndMerge(view, data, kMergeContourList, area, zone.Get(), &contour);
        // Only the type goes: the danger merge below still reads the leg from the value.
        data->parameters[1].vt = VT_EMPTY;
    }
    if (!dangers.empty())
        PackAndMerge(view, data, kMergeDangerList, area, zone.Get(), &dangers);
    // The map takes a reference to the zone; a zone without entries is released on return.
    if (zone->EntryCount() > 0)
        (*map)[area.leg].emplace(area.piece, zone);
    return true;
}

} // namespace

bool CreateRouteCheckEngine(RouteCheckEngine* engine)
{
    // The classes must be registered before CoCreateInstance can find them.
    RegisterChartEngineClasses();
    // The filter is another interface of the contour object, so values set on the contour later
    // also reach the query filter given to the engine.
    return engine && SUCCEEDED(CoCreateInstance(CLSID_SafetyNavigation, &engine->navigation)) &&
           engine->navigation && SUCCEEDED(CoCreateInstance(CLSID_SafetyContour, &engine->contour)) &&
           engine->contour && (engine->filter = engine->contour.As<IGeoDatabaseQueryFilter>());
}

bool SearchAreaUncharted(const RouteCheckEngine& engine)
{
    const RefPtr<ISafetyCoverage> coverage = engine.navigation.As<ISafetyCoverage>();
    // An engine without the coverage interface, or an answer other than S_OK, counts as charted.
    return coverage && coverage->GetUnchartedPart() == S_OK;
}

bool SetUpRouteCheckEngine(MapView* view, const RouteCheckEngine& engine)
{
    // Runs before every batch, so changed display settings take effect with the next check. A
    // false result, including one from an exception, ends the worker.
    try {
        if (FAILED(engine.navigation->SetQueryFilter(engine.filter.Get())))
            return false;
        RefPtr<ISafetyNavigationFilter3> filter3 = engine.filter.As<ISafetyNavigationFilter3>();
        RefPtr<IGeoProperties> properties = engine.navigation.As<IGeoProperties>();
        RefPtr<ISafetyContourCM93v3> filterContour = engine.filter.As<ISafetyContourCM93v3>();
        // An optional extra: if one of the three interfaces is missing, it is skipped and the
        // setup goes on.
        if (filter3 && properties && filterContour) {
            filterContour->SetContourParameter(kContourParamEnable, Variant::I4(1));
            properties->PutProperty(kSafetyNavigationFilterProperty, Variant::Unknown(filter3.Get()));
        }
        Variant v;
        // Standby mode has a display parameter of its own for the depth; RunRouteCheckBatch must
        // choose by the same rule so that zones and engine agree.
        if (FAILED(view->GetDisplayParam(view->StandbyMode() ? 7 : 1, &v)))
            return false;
        const double depth = v.ToDouble();
        engine.contour->SetSafetyContour(depth);
        engine.contour->SetContourParameter(kContourParamDepth, Variant::R8(depth));
        engine.contour->SetShipHeight(static_cast<double>(view->ShipHeight()));
        if (FAILED(engine.contour->SetContourParameter(kContourParamReserved6, Variant::I4(0))))
            return false;
        const struct {
            int param;
            std::int32_t n;
        } dates[] = {{51, kContourParamDateFirst}, {52, kContourParamDateLast}, {50, kContourParamDateMode}};
        for (const auto& d : dates) {
            if (FAILED(view->GetDisplayParam(d.param, &v)))
                return false;
            // The mode is passed as an integer, the two dates as floating-point values.
            const Variant value = d.n == kContourParamDateMode
                                      ? Variant::I4(static_cast<std::int32_t>(v.ToInt64()))
                                      : Variant::R8(v.ToDouble());
            if (FAILED(engine.contour->SetContourParameter(d.n, value)))
                return false;
        }
    } catch (...) {
        return false;
    }
    return true;
}

bool RunRouteCheckBatch(MapView* view, const RouteCheckEngine& engine,
                        const std::vector<TRouteCheckLeg>& legs, const std::atomic<std::uint8_t>& running,
                        RouteZoneMap* map)
{
    Variant v;
    // Stays 0 when the parameter cannot be read; unlike the setup, that does not stop the batch.
    double safetyContour = 0.0;
    if (SUCCEEDED(view->GetDisplayParam(view->StandbyMode() ? 7 : 1, &v)))
        safetyContour = v.ToDouble();
    bool complete = true;
    for (const TRouteCheckLeg& area : legs) {
        if (!CheckArea(view, engine, area, running, safetyContour, map)) {
            complete = false;
            break;
        }
    }
    // Reached after an abandoned batch too, so the engine does not keep the last search.
    engine.navigation->ResetSearch();
    return complete;
}

void RouteCheckThread(void* argument)
{
    auto* view = static_cast<MapView*>(argument);
    if (!view)
        return;
    // Holds a reference of its own to the record, which keeps the run flag and the slots valid
    // until the thread ends.
    RefPtr<CThreadData> data(view->RouteCheckRecord());
    if (!data)
        return;
    RouteCheckEngine engine;
    const std::shared_ptr<Event> wake = data->WakeEvent();
    bool failed = !CreateRouteCheckEngine(&engine) || !wake;
    while (!failed && data->runFlag) {
        // Waits without a time limit, so stopping an idle worker takes both a cleared run flag and
        // a signal on this event.
        wake->Wait(INFINITE);
        view->ClearRouteCheckRequest();
        if (!data->runFlag)
            break;
        // Reset before the areas are taken: a request arriving after that signals the event again
        // and is served in the next round, where a later reset could lose it.
        wake->Reset();

        const std::vector<TRouteCheckLeg> legs = view->TakeRouteCheckLegs();
        if (legs.empty()) {
            PublishEmptyResult(view);
            continue;
        }
        if (!SetUpRouteCheckEngine(view, engine)) {
            failed = true;
            break;
        }
        RouteZoneMap batch;
        // An abandoned batch publishes no zones and raises no event; its map is simply dropped.
        if (!RunRouteCheckBatch(view, engine, legs, data->runFlag, &batch))
            break;
        std::size_t contourCount = 0, dangerCount = 0;
        if (CriticalSection* lists = view->RouteResultListLock()) {
            std::lock_guard lock(*lists);
            // Ordered and counted under the same lock, so the event's numbers match the lists as
            // they were ordered.
            OrderRouteCheckResults(&view->RouteContourList(), &view->RouteDangerList());
            contourCount = view->RouteContourList().size();
            dangerCount = view->RouteDangerList().size();
        }
        // The limit applies to both lists together.
        if (contourCount + dangerCount > kRouteHighlightResultLimit)
            view->SetRouteHighlightFlags(0);
        // Swapping keeps the lock short: the old zones move into the local map and are freed at
        // the end of this round. It precedes the event, so a receiver finds the new zones in
        // place.
        if (CriticalSection* maps = view->RouteResultsLock()) {
            std::lock_guard lock(*maps);
            RouteCheckResults& r = view->RouteResults();
            (view->CheckedRouteIsPrimary() ? r.route1 : r.route2).swap(batch);
        }
        view->RaiseEvent(5, static_cast<int>(contourCount), static_cast<int>(dangerCount), std::string());
        view->SetRouteCheckBusy(false);
    }
    // A worker that ended on an engine failure lets the next check start a new one.
    if (failed)
        data->runFlag = 0;
    // Covers every way out of the loop, since an early exit skips the call inside it and would
    // leave the view busy.
    view->SetRouteCheckBusy(false);
}
