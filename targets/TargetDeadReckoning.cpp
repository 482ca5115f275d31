// Targets moved on between their reports along their course and speed.
#include "targets/TargetDeadReckoning.h"

#include "platform/geodesy/cmgbase.h"
#include "targets/TargetHooks.h"
#include "targets/TargetTable.h"

bool AdvanceTargets(double hours)
{
    // Written as a negated test so that NaN is refused along with zero and negative times.
    if (!(hours > 0.0))
        return false;
    bool moved = false;
    for (int slot = 0; slot < kTargetSlots; ++slot) {
        Arpa_typ& t = TargetTable[slot];
        if (t.id < 0 || !(t.speed >= 0.0f && t.speed < kNotAvailable) ||
            !(t.course >= 0.0f && t.course < kNotAvailable) || t.speed == 0.0f)
            continue;
        GeoPoint ahead = t.pos;
        // The result goes into a copy, so a failed computation leaves the target where it was.
        if (RL_DirPosComputation(&t.pos, &ahead, deg2rad(t.course), t.speed * hours) != 0)
            continue;
        t.pos = ahead;
        if (TargetHooks.geoToPoint)
            TargetHooks.geoToPoint(t.pos, t.screen);
        // Range and bearing follow from the position, so they are renewed after it. Each call
        // starts from the position the last one left, so the steps add up.
        OwnShipRangeBearing(t.pos, t.distance, t.bearing);
        moved = true;
    }
    return moved;
}

bool AdvanceTargetsSinceReport()
{
    constexpr int kReportFreshSeconds = 13;
    bool moved = false;
    for (int slot = 0; slot < kTargetSlots; ++slot) {
        Arpa_typ& t = TargetTable[slot];
        if (t.id < 0 || t.kind == kKindSimulated || t.age < 0 || t.age >= kReportFreshSeconds ||
            t.reportPos == GeoPoint{} || !(t.speed >= 0.0f && t.speed < kNotAvailable) ||
            !(t.course >= 0.0f && t.course < kNotAvailable))
            continue;
        // Starting from the report, not from the current position, keeps repeated calls from
        // adding up. Speed 12 at age 10 s gives 12 * 10 / 3600 = 0.033 miles from the reported
        // position; speed 0 puts the target back on it.
        GeoPoint ahead = t.reportPos;
        if (RL_DirPosComputation(&t.reportPos, &ahead, deg2rad(t.course), t.speed * t.age / 3600.0) != 0)
            continue;
        t.pos = ahead;
        if (TargetHooks.geoToPoint)
            TargetHooks.geoToPoint(t.pos, t.screen);
        OwnShipRangeBearing(t.pos, t.distance, t.bearing);
        moved = true;
    }
    return moved;
}
