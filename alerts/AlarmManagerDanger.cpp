// The chart danger alerts raised from the look-ahead results.
#include "alerts/AlarmManager.h"

#include "chartengine/DangerClassification.h"
#include "chartengine/MapManager.h"
#include "chartengine/MapView.h"
#include "chartengine/ObjectClassNames.h"
#include "common/NavGeometry.h"
#include "platform/geodesy/cmgbase.h"
#include "state/ChartViews.h"
#include "state/RouteCommandState.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Names are compared exactly, case included. With includeNonEnc set, every record counts whatever
// its database.
bool Counts(const TDangerObject& d, bool includeNonEnc)
{
    return includeNonEnc ||
           !(d.databaseName == "World" || d.databaseName == "Professional+" || d.databaseName == "OVERVIEW");
}

// The raw bytes of the object id serve as the key, so the same object gives the same key on every
// update. Raising an area alert and finding it again later both depend on this.
AlarmTargetKey KeyOf(const GUID& id)
{
    AlarmTargetKey key{};
    std::memcpy(key.data(), &id, key.size());
    return key;
}

constexpr int kCheckFailure = 27270;
constexpr int kCheckFailureTooMany = 27274;

// In standby the update waits while the search failed, no chart is there to search, or the ship lies
// where and as it lay at the last update.
bool HoldInStandby(const std::vector<TDangerObject>* dangers, const ViewShipState& last,
                   const MapView::ShipState& now)
{
    if (dangers && std::any_of(dangers->begin(), dangers->end(), [](const TDangerObject& d) {
            return d.classCode == kCheckFailure || d.classCode == kCheckFailureTooMany;
        }))
        return true;
    if (!g_MapManager || g_MapManager->Databases().empty())
        return true;
    if (!now.valid || !last.valid)
        return false;
    // The comparison is with the last update that was not held, not with the last call. Slow drift
    // therefore adds up until it reaches 0.01 and ends the hold.
    double distance = 0.0, azimuth = 0.0;
    RL_InvPosComputation(&last.position, &now.position, &distance, &azimuth);
    return std::fabs(NormalizeAngleDiff(now.course, last.course)) < 2.0 && now.speed < 0.2 && distance < 0.01;
}

} // namespace

void AlarmManager::UpdateDangerAlerts(const std::vector<TDangerObject>* contour,
                                      const std::vector<TDangerObject>* dangers, bool includeNonEnc)
{
    if (Suspended)
        return;
    // Events sent from here on carry the value 1. The flag is reset after the try block, so an
    // exception cannot leave it set.
    DangerUpdateBusy = true;
    try {
        // The ids are picked once so that raising, clearing and sweeping agree. Each key is the id
        // plus 1000, e.g. 524 gives 1524.
        const int areaId = SpecialAreaAsWarning ? 524 : 1033;
        const int hazardId = HazardAsWarning ? 538 : 1034;
        const bool standby = RouteCommand.StandbyModeTicked;
        const MapView::ShipState ship = g_mini ? g_mini->OwnShipState() : MapView::ShipState{};
        const bool held = standby && HoldInStandby(dangers, DangerSnapshot, ship);
        // A null list leaves its alerts untouched, while an empty one counts as a clear result. A
        // hold delays only the clearing: a contour finding still raises the alarm.
        if (contour) {
            const bool any = std::any_of(contour->begin(), contour->end(),
                                         [&](const TDangerObject& d) { return Counts(d, includeNonEnc); });
            if (!held)
                DangerSnapshot = ship;
            if (any) {
                ContourClearCount = 0;
                Raise(1257, 257, "Crossing safety contour");
            } else if (!held) {
                // In standby a clear result must come three times before the alarm goes.
                const int threshold = standby ? 3 : 1;
                // In standby the count goes 1, 2, 3 and the alarm is cleared at 3; a finding in
                // between starts it again from 0. The cap keeps it from growing during a long
                // clear spell.
                ContourClearCount = std::min(ContourClearCount + 1, threshold);
                if (ContourClearCount >= threshold)
                    Clear(1257, 257);
            }
        }
        if (dangers) {
            // Collects whether area alerts were touched, so that one Refresh at the end serves
            // them all.
            bool changed = false;
            // Area alerts of objects that left the list are rectified (an acknowledged one leaves at once).
            std::vector<AlarmTargetKey> stale;
            // Keys are gathered first because Clear may take alerts off the list being walked
            // here.
            for (const TAlarm& a : Alerts)
                if (a.Id == areaId && a.Active &&
                    std::none_of(dangers->begin(), dangers->end(),
                                 [&](const TDangerObject& d) { return KeyOf(d.objectId) == a.TargetKey; }))
                    stale.push_back(a.TargetKey);
            for (const AlarmTargetKey& key : stale)
                changed |= Clear(areaId + 1000, areaId, &key, true);
            bool hazard = false;
            for (const TDangerObject& d : *dangers) {
                if (!Counts(d, includeNonEnc))
                    continue;
                // Hazard records only set a flag: however many there are, they share one alert
                // without a target key.
                if (IsHazardClassCode(d.classCode)) {
                    hazard = true;
                    continue;
                }
                const AlarmTargetKey key = KeyOf(d.objectId);
                Raise(areaId + 1000, areaId, GetS57ClassName(d.classCode), &key, d.databaseName);
                changed = true;
            }
            if (hazard)
                Raise(hazardId + 1000, hazardId, "Navigational hazard, see danger list.");
            else
                Clear(hazardId + 1000, hazardId);
            const std::size_t before = Alerts.size();
            // Inactive area alerts stay until acknowledged. The notice goes out inside the
            // predicate, while the alert still exists.
            std::erase_if(Alerts, [&](const TAlarm& a) {
                if (a.Id != areaId || a.Active || !a.Acknowledged)
                    return false;
                SendRemovalNotice(a);
                return true;
            });
            changed |= Alerts.size() != before;
            if (changed)
                Refresh();
        }
    } catch (...) {
    }
    DangerUpdateBusy = false;
}
