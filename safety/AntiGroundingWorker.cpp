/*
 * Searches the charts for dangers in a rectangle ahead of own ship, on a thread that sleeps until
 * it is woken or its interval runs out. A search takes a snapshot of the ship's state, sets up the
 * engine, builds the rectangle and queries the view's databases in turn. Findings go two ways: as
 * display records into the view's two lists, and as object references into a new zone. The lists
 * change under the view's list lock; the zone is moved into the shared record under danger_cs
 * after that lock is released. An interval of -1 pauses searching, and clearing runFlag ends the
 * loop.
 */
#include "safety/AntiGroundingWorker.h"

#include "chartengine/AntiGroundingData.h"
#include "chartengine/DangerClassification.h"
#include "chartengine/DatasetDanger.h"
#include "chartengine/IntersectObject.h"
#include "chartengine/MapView.h"
#include "chartengine/ThreadData.h"
#include "common/DayCountDate.h"
#include "engine/IGeoDataSet.h"
#include "engine/IGeoProperties.h"
#include "engine/ISafetyNavigation.h"
#include "platform/geodesy/cmgbase.h"
#include "safety/RouteCheckWorker.h"
#include "safety/RouteResultMerge.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <string>

namespace {

bool SameId(const GUID& a, const GUID& b)
{
    return a == b;
}

// Removes records older than the hold time; 0 empties, 60 keeps all.
void AgeList(std::vector<TDangerObject>& list, int holdSeconds, double now)
{
    if (holdSeconds <= 0) {
        list.clear();
        return;
    }
    if (holdSeconds >= 60)
        return;
    // Times are in days, so the difference is multiplied by 86400 to get seconds. With a hold time
    // of 10, a record found 0.0002 days ago is 17.28 seconds old and is removed.
    std::erase_if(list, [&](const TDangerObject& d) { return (now - d.foundTime) * 86400.0 >= holdSeconds; });
}

// Engine set-up of one search; false when a step failed (the others are still made).
bool SetUpEngine(MapView* view, const RouteCheckEngine& engine, int shipHeight, ZoneDangerObjects& zone)
{
    // Results are joined with &=, which does not short-circuit, so a failed step is remembered and
    // the next ones still run. An exception does skip the remaining steps and gives false.
    bool ok = true;
    try {
        ok &= SUCCEEDED(engine.navigation->SetQueryFilter(engine.filter.Get()));
        RefPtr<ISafetyNavigationFilter3> filter3 = engine.filter.As<ISafetyNavigationFilter3>();
        RefPtr<IGeoProperties> properties = engine.navigation.As<IGeoProperties>();
        // An engine without one of these two interfaces simply goes without the extra filter; that
        // does not count as a failed step.
        if (filter3 && properties) {
            ok &= SUCCEEDED(engine.contour->SetContourParameter(kContourParamEnable, Variant::I4(1)));
            ok &= SUCCEEDED(
                properties->PutProperty(kSafetyNavigationFilterProperty, Variant::Unknown(filter3.Get())));
        }
        Variant v;
        if (SUCCEEDED(view->GetDisplayParam(1, &v))) {
            // The value is narrowed to float before use, and the zone records the same contour
            // that the engine searches with.
            const double contour = static_cast<float>(v.ToDouble());
            ok &= SUCCEEDED(engine.contour->SetSafetyContour(contour));
            zone.safetyContour = contour;
        } else
            ok = false;
        ok &= SUCCEEDED(engine.contour->SetShipHeight(shipHeight));
        if (SUCCEEDED(view->GetDisplayParam(7, &v)))
            ok &= SUCCEEDED(engine.contour->SetContourParameter(
                kContourParamDepth, Variant::R4(static_cast<float>(v.ToDouble()))));
        else
            ok = false;
        ok &= SUCCEEDED(engine.contour->SetContourParameter(kContourParamReserved6, Variant::I4(0)));
        const struct {
            int param;
            std::int32_t n;
        } dates[] = {{51, kContourParamDateFirst}, {52, kContourParamDateLast}, {50, kContourParamDateMode}};
        // A date parameter that cannot be read is skipped, and the engine is still given the
        // others. The mode is passed as an integer, the first and last date as doubles.
        for (const auto& d : dates) {
            if (FAILED(view->GetDisplayParam(d.param, &v))) {
                ok = false;
                continue;
            }
            const Variant value = d.n == kContourParamDateMode
                                      ? Variant::I4(static_cast<std::int32_t>(v.ToInt64()))
                                      : Variant::R8(v.ToDouble());
            ok &= SUCCEEDED(engine.contour->SetContourParameter(d.n, value));
        }
    } catch (...) {
        ok = false;
    }
    return ok;
}

} // namespace

void BuildLookAheadArea(const GeoPoint& ship, double courseDeg, double speed, double minimumSpeed,
                        double lookAheadSeconds, double halfWidth, TGeoPolygone* area)
{
    TGeoPolygone__clear(area);
    const double c = courseDeg * M_PI / 180.0;
    // Speed is per hour and the look-ahead time is in seconds, hence the 3600. At speed 12 with a
    // minimum of 5 and 600 seconds, the distance is 12 * 600 / 3600 = 2; a stopped ship still gets
    // 5 * 600 / 3600, about 0.83.
    const double d = std::max(speed, minimumSpeed) * lookAheadSeconds / 3600.0;
    GeoPoint starboard, port, portAhead, starboardAhead;
    DirPosComputation(&ship, &starboard, c + M_PI / 2, halfWidth, 0);
    DirPosComputation(&ship, &port, c - M_PI / 2, halfWidth, 0);
    DirPosComputation(&port, &portAhead, c, d, 0);
    DirPosComputation(&starboard, &starboardAhead, c, d, 0);
    // The starboard point is added again at the end to close the ring.
    for (const GeoPoint& p : {starboard, port, portAhead, starboardAhead, starboard})
        TGeoPolygone__add_GeoPoint(area, &p);
}

void AntiGroundingWorker(void* argument)
{
    auto* view = static_cast<MapView*>(argument);
    if (!view)
        return;
    RefPtr<CThreadData> data(view->AntiGroundingRecord());
    if (!data)
        return;
    RouteCheckEngine engine;
    if (!CreateRouteCheckEngine(&engine))
        return;
    // The shared pointer keeps the event alive for as long as this thread may wait on it.
    const std::shared_ptr<Event> wake = data->WakeEvent();
    // Starting from the present position means that the first search waits until the ship has
    // moved.
    GeoPoint lastPosition = view->LookAheadState().position;
    std::size_t lastCount = 0;
    int emptyStreak = 0;

    while (data->runFlag) {
        const std::int32_t interval = data->waitInterval;
        if (wake) {
            // A negative interval waits without a timeout, so only the event can wake the thread.
            // runFlag is tested again right after the wait, so that a wake-up meant to stop the
            // thread does not start another search.
            wake->Wait(interval < 0 ? INFINITE : static_cast<std::uint32_t>(interval));
            if (!data->runFlag)
                break;
            wake->Reset();
        }
        CriticalSection* listLock = view->LookAheadListLock();
        if (!listLock)
            continue;
        // Each pass fills its own zone, so readers of the shared one do not see a half-finished
        // search.
        RefPtr<ZoneDangerObjects> zone(new ZoneDangerObjects);
        bool searched = false, cleared = false, checkError = false, abandoned = false;
        {
            // The list lock is held for the whole search, so others who take it see the lists
            // either before or after a pass. `in` is a copy, which gives the pass one consistent
            // set of ship values.
            std::unique_lock lock(*listLock);
            std::vector<TDangerObject>& contourList = view->LookAheadContourList();
            std::vector<TDangerObject>& classList = view->LookAheadClassList();
            const MapView::LookAheadInputs in = view->LookAheadState();
            // A search needs an interval other than -1, valid inputs and a position that differs
            // from the last one searched.
            if (data->waitInterval != -1 && in.valid && !(in.position == lastPosition)) {
                searched = true;
                const double now = DayCountNow();
                TDangerObject failure;
                failure.classCode = kCheckFailureClass;
                failure.foundTime = now;
                // Old records are removed before the search, so that those still within the hold
                // time are there for the duplicate test further down.
                AgeList(contourList, in.holdSeconds, now);
                AgeList(classList, in.holdSeconds, now);
                checkError |= !SetUpEngine(view, engine, in.shipHeight, *zone);

                lastPosition = in.position;
                BuildLookAheadArea(in.position, in.course, in.speed, in.minimumSpeed, data->lookAhead,
                                   in.halfWidth, &zone->checkArea);
                checkError |= FAILED(engine.navigation->SetSearchArea(&zone->checkArea));
                TGeoPolygone__calcCover_GeoRect(&zone->checkArea, &zone->coverRect);

                for (const TMapViewDatabase& entry : view->Databases()) {
                    const bool s63 = entry.name.rfind("(S63", 0) == 0;
                    const bool s57 = entry.name.rfind("(S57", 0) == 0;
                    const bool nonEnc = IsNonEncDatabaseName(entry.name);
                    // Databases without an engine object are skipped, as are non-ENC ones when the
                    // view asks for that.
                    if ((nonEnc && in.skipNonEnc) || !entry.database)
                        continue;
                    IGeoDatabase* db = entry.database.Get();
                    if (FAILED(engine.navigation->AttachDatabase(db))) {
                        checkError = true;
                        continue;
                    }
                    RefPtr<IEnumSafetyResults> results;
                    const HRESULT hr = engine.navigation->GetDangerResults(results.Put());
                    // E_NOINTERFACE means that the database does not offer this search, so it is
                    // passed over without reporting a failed check. Other failures do set
                    // checkError. Each way out detaches the database before the next is attached.
                    if (hr == E_NOINTERFACE) {
                        engine.navigation->AttachDatabase(nullptr);
                        continue;
                    }
                    if (FAILED(hr) || !results) {
                        checkError = true;
                        engine.navigation->AttachDatabase(nullptr);
                        continue;
                    }
                    try {
                        ISafetyResult* raw = nullptr;
                        while (results->Next(1, &raw, nullptr) == S_OK && raw) {
                            // Next hands over a counted reference, which Attach takes on without
                            // adding another, so each `continue` below releases it.
                            RefPtr<ISafetyResult> result = RefPtr<ISafetyResult>::Attach(raw);
                            RefPtr<IGeoObject> object;
                            if (FAILED(result->GetObject(object.Put())) || !object)
                                continue;
                            TDangerObject record;
                            record.foundTime = DayCountNow();
                            record.fromS63Database = s63;
                            record.fromS57Database = s57;
                            RefPtr<IGeoDatabase> owner;
                            RefPtr<IGeoDataSet> dataset;
                            if (SUCCEEDED(object->GetDataSet(dataset.Put())) && dataset) {
                                // For non-ENC data, objects from an excluded overview dataset are
                                // dropped before they reach the zone or the lists.
                                if (nonEnc && IsExcludedOverviewData(dataset.Get()))
                                    continue;
                                if (FAILED(dataset->GetDatabase(owner.Put())))
                                    continue;
                                if (!s63)
                                    record.datasetNotUpToDate = IsDatasetNotUpToDate(dataset.Get());
                            }
                            std::int32_t kind = 0;
                            if (FAILED(object->GetGuid(&record.objectId)) ||
                                FAILED(object->GetClassCode(&record.classCode)) ||
                                FAILED(object->GetGeometryType(&kind)))
                                continue;
                            const bool hazard = IsHazardClassCode(record.classCode);
                            // Hazards and special areas count as dangers; other objects are
                            // treated as contour results. This choice decides both the zone list
                            // here and the view list below.
                            const bool danger = hazard || IsSpecialAreaClassCode(record.classCode);
                            std::vector<goGUID>& refs =
                                danger ? zone->dangerClassObjects : zone->contourObjects;
                            if (kind == 3) {
                                // A special area for which AreaDoesNotEnclosePolygon returns false
                                // is skipped altogether, so it appears neither in the zone nor in
                                // the lists.
                                if (IsSpecialAreaClassCode(record.classCode) &&
                                    !AreaDoesNotEnclosePolygon(&zone->checkArea, object.Get()))
                                    continue;
                                refs.push_back({owner, record.objectId});
                            } else {
                                // Areas are appended and other objects go to the front, so the
                                // non-areas come first. Finding area A, point B, area C and line D
                                // in that order gives D, B, A, C.
                                refs.insert(refs.begin(), goGUID{owner, record.objectId});
                                Variant points;
                                if (kind == 6 &&
                                    result->GetValue(kSafetyResultPointIndices, &points) == S_OK &&
                                    points.IsArray() && points.parray) {
                                    const auto* p =
                                        reinterpret_cast<const std::uint32_t*>(points.parray->data.data());
                                    std::vector<std::uint32_t> list(p, p + points.parray->ElementCount());
                                    // Only class 129 also carries the indices in its display
                                    // record. The copy has to be made before the list is moved
                                    // into the zone.
                                    if (record.classCode == 129)
                                        record.soundingIndices = list;
                                    zone->pointIndices[record.objectId] = std::move(list);
                                }
                            }
                            record.databaseName = entry.name;
                            record.isArea = kind == 3;
                            record.depthText = DangerDepthText(object.Get());
                            // From here on the tests decide only about the view's lists, since the
                            // reference has already been added to the zone.
                            DangerValidity(object.Get(), record.foundTime, &record.isNotYetValid,
                                           &record.isExpired);
                            std::vector<TDangerObject>* target = &classList;
                            if (danger) {
                                record.isHazard = hazard;
                            } else {
                                record.isContourResult = true;
                                // Contour results are also checked against the ship height, and
                                // those that pass underneath are not listed.
                                if (PassesUnderneath(record.depthText, in.shipHeight))
                                    continue;
                                target = &contourList;
                            }
                            if (record.isExpired || record.isNotYetValid)
                                continue;
                            // An object still held from an earlier pass keeps its old record and
                            // found time. With a hold time of 0 the lists were emptied at the
                            // start, so the test is skipped.
                            if (in.holdSeconds != 0 &&
                                std::any_of(target->begin(), target->end(), [&](const TDangerObject& d) {
                                    return SameId(d.objectId, record.objectId);
                                }))
                                continue;
                            target->push_back(std::move(record));
                        }
                    } catch (...) {
                        checkError = true;
                    }
                    RefPtr<IGeoDataSetIterator> datasets;
                    if (FAILED(engine.navigation->GetDataSetIterator(datasets.Put())) || !datasets)
                        checkError = true;
                    else
                        zone->dataSetIterators[RefPtr<IGeoDatabase>(db)] = datasets;
                    engine.navigation->AttachDatabase(nullptr);
                    // The stop request is looked at after each database, so a long search can end
                    // early.
                    if (!data->runFlag) {
                        abandoned = true;
                        break;
                    }
                }
                if (!abandoned) {
                    // The no-chart record is added once: while an earlier one is still held, no
                    // second one joins it.
                    if (SearchAreaUncharted(engine) &&
                        (in.holdSeconds == 0 ||
                         std::none_of(classList.begin(), classList.end(), [](const TDangerObject& d) {
                             return d.classCode == kNoChartClass;
                         }))) {
                        TDangerObject uncharted;
                        uncharted.classCode = kNoChartClass;
                        uncharted.objectId = NoChartMarker();
                        uncharted.foundTime = now;
                        classList.push_back(std::move(uncharted));
                    }
                    // However many steps failed, the list gets a single failure record, placed
                    // last.
                    if (checkError) {
                        classList.push_back(failure);
                        zone->checkFailed = true;
                    }
                    // If searching was paused or stopped in the meantime, the lists are emptied
                    // before the view is told, so event 4 then reports 0 and 0.
                    if (data->waitInterval == -1 || !data->runFlag) {
                        contourList.clear();
                        classList.clear();
                    }
                    view->BeginUpdate();
                    view->EndUpdate();
                    lastCount = contourList.size() + classList.size();
                    view->RaiseEvent(4, static_cast<int>(contourList.size()),
                                     static_cast<int>(classList.size()), std::string());
                }
            } else if (!in.valid && lastCount >= 1) {
                cleared = true;
                lastCount = 0;
                contourList.clear();
                classList.clear();
                view->BeginUpdate();
                view->EndUpdate();
                view->RaiseEvent(4, 0, 0, std::string());
            }
            if (!abandoned)
                engine.navigation->ResetSearch();
        }
        // A stopped search publishes nothing: the stop emptied the shared zone, and part of a search must not
        // come back over it.
        if (abandoned)
            continue;
        if (searched || cleared || zone->checkFailed) {
            // An empty search is held back once before it replaces the shared zone. If searches
            // find 3, 0 and 0 entries, the 3 are published, the first 0 is skipped and the second
            // is published. Clearing after invalid inputs is published at once, because `searched`
            // is false then.
            if (emptyStreak == 0 && searched && zone->EntryCount() == 0) {
                ++emptyStreak;
            } else {
                emptyStreak = 0;
                // The list lock was released at the end of the block above, so this thread does
                // not hold it while it waits for danger_cs here.
                std::lock_guard guard(danger_cs);
                MoveZoneDangerObjects(zone.Get(), &MapAGNDData.sharedZone);
            }
        }
    }
}
