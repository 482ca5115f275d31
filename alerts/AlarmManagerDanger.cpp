// The chart danger alerts raised from the look-ahead results.
#include "alerts/AlarmManager.h"

#include "chartengine/DangerClassification.h"
#include "chartengine/ObjectClassNames.h"

#include <algorithm>
#include <cstring>

namespace {

bool Counts(const TDangerObject& d, bool includeNonEnc)
{
    return includeNonEnc ||
           !(d.databaseName == "World" || d.databaseName == "Professional+" || d.databaseName == "OVERVIEW");
}

AlarmTargetKey KeyOf(const GUID& id)
{
    AlarmTargetKey key{};
    std::memcpy(key.data(), &id, key.size());
    return key;
}

} // namespace

void AlarmManager::UpdateDangerAlerts(const std::vector<TDangerObject>* contour,
                                      const std::vector<TDangerObject>* dangers, bool includeNonEnc)
{
    if (Suspended)
        return;
    DangerUpdateBusy = true;
    try {
        const int areaId = SpecialAreaAsWarning ? 524 : 1033;
        const int hazardId = HazardAsWarning ? 538 : 1034;
        if (contour) {
            const bool any = std::any_of(contour->begin(), contour->end(),
                                         [&](const TDangerObject& d) { return Counts(d, includeNonEnc); });
            if (any) {
                ContourClearCount = 0;
                Raise(1257, 257, "Crossing safety contour");
            } else {
                constexpr int kClearThreshold = 1;
                ContourClearCount = std::min(ContourClearCount + 1, kClearThreshold);
                if (ContourClearCount >= kClearThreshold)
                    Clear(1257, 257);
            }
        }
        if (dangers) {
            bool changed = false;
            // Area alerts of objects that left the list are rectified (an acknowledged one leaves at once).
            std::vector<AlarmTargetKey> stale;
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
