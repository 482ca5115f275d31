// Alerts from the look-ahead check of the overview chart view: the safety-contour crossing, one alert
// per area with special conditions, and one for all navigational hazards.
#include "alerts/AlarmManager.h"

#include "common/NavGeometry.h"
#include "platform/geodesy/cmgbase.h"
#include "safety/AntiGroundingData.h"
#include "safety/S57ClassNames.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// A class in this set feeds the single hazard alert; an object of any other class gets an area
// alert of its own. The lookup scans the whole array, so the order of the numbers has no effect.
constexpr std::int32_t kHazardClasses[] = {5,  6,  7,  8,  9,  11, 14, 15, 16, 17, 18, 19,  21,  34,  39, 55,
                                           66, 76, 77, 80, 84, 86, 87, 89, 90, 93, 98, 129, 153, 159, 163};

// Objects of the non-ENC chart databases count only while "Check non-ENC bases" is on.
bool Counts(const TDangerObject& object, bool includeNonEnc)
{
    if (includeNonEnc)
        return true;
    const std::string& db = object.databaseName;
    // The match is exact, case included; any other name counts, an empty one too.
    return db != "World" && db != "Professional+" && db != "OVERVIEW";
}

AlarmTargetKey KeyOf(const TDangerObject& object)
{
    AlarmTargetKey key{};
    // The identifier is copied byte for byte, so a difference in size has to stop the build.
    static_assert(sizeof key == sizeof object.guid);
    std::memcpy(key.data(), &object.guid, key.size());
    return key;
}

// In standby mode a ship that stands still keeps the last results: the check then sees the same
// dangers, and a failed check says nothing about the contour.
bool HoldUpdate(const std::vector<TDangerObject>* dangers, const DangerUpdateContext& context,
                const DangerShipState& snapshot)
{
    if (!context.standby)
        return false;
    // Either class marks a check that gave no full answer, so the contour alert must not be
    // cleared on its strength.
    if (dangers && std::any_of(dangers->begin(), dangers->end(), [](const TDangerObject& o) {
            return o.objectClass == kCheckFailureClass || o.objectClass == kCheckTooManyObjectsClass;
        }))
        return true;
    if (!context.chartDatabase)
        return true;
    const DangerShipState& ship = context.ship;
    // Standing still needs two valid states to compare; without them the update goes ahead.
    if (!ship.valid || !snapshot.valid)
        return false;
    if (std::fabs(NormalizeAngleDiff(ship.course, snapshot.course)) >= 2.0 || ship.speed >= 0.2)
        return false;
    double distance = 0.0;
    // The distance is taken from the stored snapshot, which is not renewed while updates are held.
    // A slow drift therefore adds up and ends the hold once it reaches 0.01.
    RL_InvPosComputation(&snapshot.position, &ship.position, &distance, nullptr);
    return distance < 0.01;
}

} // namespace

bool IsHazardObjectClass(std::int32_t classCode)
{
    return std::find(std::begin(kHazardClasses), std::end(kHazardClasses), classCode) !=
           std::end(kHazardClasses);
}

// Each list is optional: a null pointer leaves its alerts untouched, while an empty list counts as
// a check that found nothing and lets them end.
void AlarmManager::UpdateDangerAlerts(const std::vector<TDangerObject>* contours,
                                      const std::vector<TDangerObject>* dangers, bool includeNonEnc,
                                      const DangerUpdateContext& context)
{
    if (Suspended)
        return;
    DangerUpdateBusy = true;
    try {
        const int areaId = SpecialAreaAsWarning ? 524 : 1033;
        const int hazardId = HazardAsWarning ? 538 : 1034;
        // This must be worked out before the snapshot is overwritten below; afterwards the ship
        // would be compared with itself and would always seem to stand still.
        const bool held = HoldUpdate(dangers, context, DangerSnapshot);

        if (contours) {
            if (!held)
                DangerSnapshot = context.ship;
            const bool crossing =
                std::any_of(contours->begin(), contours->end(),
                            [&](const TDangerObject& o) { return Counts(o, includeNonEnc); });
            // A crossing is raised at once, even during a hold; only the way back is delayed.
            if (crossing) {
                ContourClearCount = 0;
                Raise(1257, 257, "Crossing safety contour");
            } else if (!held) {
                // In standby the alert ends at the third clear check (count 1, 2, 3), otherwise at
                // the first. A held check neither counts nor resets, and a crossing starts the
                // count again at 0.
                const int threshold = context.standby ? 3 : 1;
                if (ContourClearCount < threshold)
                    ++ContourClearCount;
                if (ContourClearCount >= threshold)
                    Clear(1257, 257);
            }
        }

        if (dangers) {
            bool changed = false;
            const double now = Now();
            for (TAlarm& a : Alerts) {
                if (a.Id != areaId || !a.Active)
                    continue;
                // An active area alert whose object has left the list is rectified here. The flag
                // changes before SendState, so that the new state is the one sent.
                const bool listed =
                    std::any_of(dangers->begin(), dangers->end(),
                                [&](const TDangerObject& o) { return KeyOf(o) == a.TargetKey; });
                if (!listed) {
                    a.BumpRevision(now);
                    a.Active = false;
                    SendState(a);
                    changed = true;
                }
            }

            bool hazard = false;
            for (const TDangerObject& o : *dangers) {
                if (!Counts(o, includeNonEnc))
                    continue;
                if (IsHazardObjectClass(o.objectClass)) {
                    hazard = true;
                    continue;
                }
                const AlarmTargetKey key = KeyOf(o);
                // An area that comes back before its rectified alert was removed revives that
                // alert instead of getting a second one.
                auto rectified = std::find_if(Alerts.begin(), Alerts.end(), [&](const TAlarm& a) {
                    return a.Id == areaId && !a.Active && a.TargetKey == key;
                });
                if (rectified != Alerts.end()) {
                    rectified->BumpRevision(now);
                    rectified->Active = true;
                    SendState(*rectified);
                    changed = true;
                } else {
                    Raise(areaId + 1000, areaId, GetS57ClassName(o.objectClass), &key, o.databaseName);
                }
            }

            // The hazards share one alert, so it can be decided only after the whole list has been
            // seen.
            if (hazard)
                Raise(hazardId + 1000, hazardId, "Navigational hazard, see danger list.");
            else
                Clear(hazardId + 1000, hazardId);

            // This runs after the revival above, so an acknowledged alert goes only if its object
            // is really absent. The notice precedes the erase because it reads the element, and
            // the index stays put after an erase because the next alert has moved into its place.
            for (std::size_t i = 0; i < Alerts.size();) {
                TAlarm& a = Alerts[i];
                if (a.Id == areaId && a.Acknowledged && !a.Active) {
                    SendRemovalNotice(a);
                    Alerts.erase(Alerts.begin() + static_cast<std::ptrdiff_t>(i));
                    changed = true;
                } else {
                    ++i;
                }
            }
            // The direct changes above are announced together, once.
            if (changed)
                Refresh();
        }
    } catch (...) {
        // A fault in one update leaves the alerts as they are until the next check.
    }
    // The catch swallows every exception, so this line is reached after a fault too and the flag
    // cannot stay set.
    DangerUpdateBusy = false;
}
