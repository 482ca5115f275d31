// The target table's storage, ageing, past tracks and fill level.
#include "targets/TargetTable.h"

#include "alerts/AlarmManager.h"
#include "common/NavGeometry.h"
#include "platform/geodesy/cmgbase.h"
#include "targets/HeldStaticData.h"
#include "targets/TargetDisplay.h"
#include "targets/TargetHooks.h"
#include "targets/TargetSlotIndex.h"

#include <cmath>
#include <cstring>

// Holds the target table and carries its targets through time. AgeTargets counts up ages, moves
// silent targets to status 'L' and then 'X', and releases slots through FreeTargetSlot, which
// keeps the slot index in step. RecordTargetTracks stores past positions by the minute once input
// has arrived, and CheckTargetFillLevel compares the fill with that of its previous call to raise
// or clear alarms. Hooks are tested before they are called, so the table also works with empty
// ones. The last minute and last count outlive the calls until ResetTargetTableCounters.
TargetTableRecord TargetTable;
TargetHooksRecord TargetHooks;

namespace {

// Simulated targets are dropped two days after their last change.
constexpr std::int32_t kSimulatedLifetime = 172801;
// Slot count at which the table is nearly full (more than 95 %) and full.
constexpr int kNearlyFull = 1901;

// -1 matches no clock minute, so the first step with input records at once.
int lastTrackMinute = -1;
int lastFillCount = 0;

bool IsAisVesselKind(int kind)
{
    return kind == kKindAisVessel || kind == kKindAisStatic;
}

void HideDialogShowing(int slot)
{
    if (TargetTable.ShownTarget == slot && TargetHooks.hideDialog)
        TargetHooks.hideDialog();
}

void RequestRedraw()
{
    if (TargetHooks.requestOverlayRedraw)
        TargetHooks.requestOverlayRedraw(32);
}

bool ScreenPointOf(const GeoPoint& pos, TPoint& screen)
{
    return TargetHooks.geoToPoint && TargetHooks.geoToPoint(pos, screen);
}

void MoveSimulatedTarget(int slot)
{
    Arpa_typ& t = TargetTable[slot];
    if (t.speed < kNotAvailable && t.course < kNotAvailable) {
        // The position is computed afresh from the start point and time kept at index
        // kTrackPoints, so rounding does not add up from tick to tick. At 12 knots, 600 seconds
        // after the start, the target is 2 NM away. RecordTargetTracks never writes that index.
        const double hours = (TargetTable.TargetClock.now - t.trackTime[kTrackPoints]) / 3600.0;
        DirPosComputation(&t.trackPos[kTrackPoints], &t.pos, deg2rad(t.course), hours * t.speed, 0);
    }
    if (t.age < kSimulatedLifetime) {
        ScreenPointOf(t.pos, t.screen);
        if (TargetTable.TargetClock.ownPositionValid)
            OwnShipRangeBearing(t.pos, t.distance, t.bearing);
        return;
    }
    FreeTargetSlot(slot);
    // FreeTargetSlot leaves the MMSI alone. The index needs the old value, so it is told before
    // the field is cleared.
    IndexSlotMmsi(slot, t.mmsi, 0);
    t.mmsi = 0;
}

// The display state a lost target moves to.
std::int8_t LostDisplayState(std::int8_t state)
{
    // A target in state -1 goes to 1 first and becomes kAlertStateLost on the next pass of
    // AgeTargets, if it is still lost.
    if (state == -1)
        return 1;
    if (state == 0 || state == 1 || state == 3 || state == 4)
        return kAlertStateLost;
    return state;
}

} // namespace

void RefreshTargetDialog(int slot)
{
    if (TargetTable.ShownTarget == slot && TargetHooks.refreshDialog)
        TargetHooks.refreshDialog(slot);
}

void RefreshTargetDialogOrTwin(int slot)
{
    // When the slot is the twin, the dialog shows another slot, so the plain test in
    // RefreshTargetDialog would miss it.
    if (TargetHooks.shownAisTwin && TargetTable.ShownTarget != slot && TargetHooks.shownAisTwin() == slot &&
        TargetHooks.refreshDialog)
        TargetHooks.refreshDialog(slot);
    else
        RefreshTargetDialog(slot);
}

void FreeTargetSlot(int slot)
{
    Arpa_typ& t = TargetTable[slot];
    // The index is updated while t.id still holds the old id. The MMSI and its index entry stay
    // with the slot.
    IndexSlotId(slot, t.id, -1);
    t.id = -1;
    t.repeat = 3;
    t.alertState = 0;
}

void ResetTargetTable()
{
    for (int i = 0; i < kTargetSlots; ++i) {
        TargetTable[i].id = -1;
        TargetTable[i].repeat = 3;
        TargetTable[i].alertState = 0;
        TargetTable[i].mmsi = 0;
    }
    // The loop writes ids and MMSIs directly, past the index functions, so the index has to be
    // read afresh.
    RebuildTargetSlotIndex();
    ClearHeldStaticData();
}

void OwnShipRangeBearing(const GeoPoint& pos, float& distance, float& bearing)
{
    // A report asks for the same range several times (range filter, far-target test, update): the last
    // answer is kept.
    static GeoPoint lastFrom{}, lastTo{};
    static float lastDistance = -1.0f, lastBearing = 0.0f;
    // The kept answer holds only while both positions are exactly unchanged; the negative start
    // value forces the first computation.
    if (lastDistance < 0.0f || !(lastFrom == TargetTable.TargetClock.ownPosition) || !(lastTo == pos)) {
        RhumbBearingDistance(lastDistance, lastBearing, TargetTable.TargetClock.ownPosition, pos);
        lastFrom = TargetTable.TargetClock.ownPosition;
        lastTo = pos;
    }
    distance = lastDistance;
    bearing = lastBearing;
}

void TargetAgeLimits(const Arpa_typ& t, int& lostAfter, int& expiredAfter)
{
    if (t.kind == kKindAisStation) {
        lostAfter = 4500;
        expiredAfter = 5400;
    } else if (t.kind < kKindAisVessel) {
        lostAfter = 60;
        expiredAfter = 90;
    } else {
        const int s = t.navStatus;
        const bool slowReporter =
            s == 1 || s == 5 || s == 6 || s == kNavClassB || t.staticData.epfd == kEpfdNotOverAir;
        // In the AIS status codes 1 is at anchor, 5 moored and 6 aground. Such a target has the
        // long limits only up to 3 knots: at 2 knots it is lost after 420, at 3.5 knots after 120.
        if (!slowReporter || t.speed > 3.0f) {
            lostAfter = 120;
            expiredAfter = 180;
        } else {
            lostAfter = 420;
            expiredAfter = 600;
        }
    }
}

// The distance limit of lost targets; "0 (off)" sets no limit.
static bool BeyondLostRange(const Arpa_typ& t)
{
    return TargetTable.TargetSettings.LostTargetRange > 0 &&
           t.distance > TargetTable.TargetSettings.LostTargetRange;
}

void AgeTargets()
{
    for (int slot = 0; slot < kTargetSlots; ++slot) {
        Arpa_typ& t = TargetTable[slot];
        if (t.id < 0)
            continue;
        if (t.age < 0)
            t.age = 0;
        ++t.age;
        // A paused replay holds the ages at 0, so no target is lost while time stands still.
        if (TargetTable.TargetClock.replayMode && !TargetTable.TargetClock.replayPlaying)
            t.age = 0;
        if (t.kind == kKindSimulated) {
            MoveSimulatedTarget(slot);
            continue;
        }

        const char before = t.status;
        int lostAfter = 0, expiredAfter = 0;
        TargetAgeLimits(t, lostAfter, expiredAfter);
        // Expiry is tested first because an expired age also exceeds the lost limit. An AIS
        // station turns 'L' at age 4501 and 'X' at 5401. Nothing in this pass takes a status back
        // when the age is low again.
        if (t.age > expiredAfter)
            t.status = 'X';
        else if (t.age > lostAfter)
            t.status = 'L';
        // The range follows the own ship and the position drawn, not the one of the last report.
        if (TargetTable.TargetClock.ownPositionValid)
            OwnShipRangeBearing(t.pos, t.distance, t.bearing);
        // Display states 4 and above (a radar's CPA alarm among them) keep a sleeping target lost.
        if (t.status == 'L' && (BeyondLostRange(t) || (!t.active && t.alertState < 4)))
            t.status = 'X';

        const bool connectable =
            t.kind < kKindAisVessel || (IsAisVesselKind(t.kind) && t.navStatus != kNavSarAircraft);
        // The association hears of a change after the status is settled but before the slot may be
        // freed below, while the id is still in place.
        if (t.status != before && t.assocFlags > 0 && connectable && TargetHooks.connectorUpdate)
            TargetHooks.connectorUpdate(slot, false);

        if (t.status == 'X') {
            // An active target inside the chart area and the lost range keeps its slot with status
            // 'X' and is tested again on the next pass. Without the hook no target counts as off
            // the chart.
            const bool offChart = TargetHooks.insideChartArea && !TargetHooks.insideChartArea(t.screen);
            if (!t.active || BeyondLostRange(t) || offChart) {
                FreeTargetSlot(slot);
                HideDialogShowing(slot);
                RequestRedraw();
                continue;
            }
        }
        if (t.status == 'L')
            t.alertState = LostDisplayState(t.alertState);
    }
}

void RecordTargetTracks()
{
    const int minute = TargetTable.TargetClock.minute;
    // Without input the minute is not marked as done, so a report arriving later in the same
    // minute still gets its track point.
    if (minute == lastTrackMinute || !TargetTable.TargetClock.inputArrived)
        return;
    lastTrackMinute = minute;
    TargetTable.TargetClock.inputArrived = false;

    for (int slot = 0; slot < kTargetSlots; ++slot) {
        Arpa_typ& t = TargetTable[slot];
        if (t.id < 0)
            continue;
        ScreenPointOf(t.pos, t.screen);
        // With interval 2 a target last recorded at minute 10 gets its next point at minute 13. A
        // minute below the last one means a new hour has begun, and a point is stored whatever the
        // interval.
        if (t.trackCount < 1 || minute < t.trackMinute ||
            t.trackMinute + TargetTable.TargetSettings.TrackInterval < minute) {
            t.trackMinute = static_cast<std::int8_t>(minute);
            const int i = t.trackCount;
            t.trackScreen[i] = t.screen;
            t.trackPos[i] = t.pos;
            // Course and speed are kept in tenths, so 123.4 becomes 1234; a value not available is
            // stored as 0.
            t.trackCourse[i] =
                static_cast<std::int16_t>(t.course < kNotAvailable ? std::lround(t.course * 10) : 0);
            t.trackSpeed[i] =
                static_cast<std::int16_t>(t.speed < kNotAvailable ? std::lround(t.speed * 10) : 0);
            t.trackTime[i] = TargetTable.TargetClock.now;
            // The new point has just gone into index kTrackPoints - 1. Shifting the arrays down by
            // one drops the oldest point and frees that index for the next. All five arrays must
            // move together, since one index describes one point.
            if (t.trackCount >= kTrackPoints - 1) {
                const std::size_t n = kTrackPoints - 1;
                std::memmove(&t.trackScreen[0], &t.trackScreen[1], n * sizeof t.trackScreen[0]);
                std::memmove(&t.trackPos[0], &t.trackPos[1], n * sizeof t.trackPos[0]);
                std::memmove(&t.trackCourse[0], &t.trackCourse[1], n * sizeof t.trackCourse[0]);
                std::memmove(&t.trackSpeed[0], &t.trackSpeed[1], n * sizeof t.trackSpeed[0]);
                std::memmove(&t.trackTime[0], &t.trackTime[1], n * sizeof t.trackTime[0]);
                t.trackCount = kTrackPoints - 1;
            } else {
                ++t.trackCount;
            }
        }
        // The dot is drawn in every recording minute, also when the interval has kept the point
        // out of the stored track.
        if (t.showTrack && TargetTable.TargetSettings.TrackLength > 0 && IsTargetShown(slot, false) &&
            TargetHooks.drawTrackDot)
            TargetHooks.drawTrackDot(t.screen, t.colour);
    }
    if (TargetHooks.connectorRefresh)
        TargetHooks.connectorRefresh();
}

int CheckTargetFillLevel()
{
    int count = 0;
    for (int slot = 0; slot < kTargetSlots; ++slot)
        count += TargetTable[slot].id >= 0;
    const int previous = lastFillCount;
    lastFillCount = count;
    if (!AlarmMgr)
        return count;
    // Acts only when the count passes the limit. Going from 1895 to 1905 raises the nearly full
    // alarm, 1910 after that does nothing, and 1900 clears it.
    auto crossing = [&](int limit, int id, const char* text) {
        if (count >= limit && previous < limit)
            AlarmMgr->Raise(1000 + id, id, text);
        else if (count < limit && previous >= limit)
            AlarmMgr->Clear(1000 + id, id);
    };
    crossing(kNearlyFull, 548, "Target buffer use > 95%\nReduce Ais range");
    crossing(kTargetSlots, 549, "Target buffer full\nReduce Ais range");
    return count;
}

void ApplyTargetRangeChange(bool activationRangeChanged)
{
    const TargetSettingsRecord& s = TargetTable.TargetSettings;
    for (int slot = 0; slot < kTargetSlots; ++slot) {
        Arpa_typ& t = TargetTable[slot];
        if (t.id < 0)
            continue;
        // Slots up to 500 are spared. Beyond them AIS vessels qualify, and so do radar targets
        // whose heading shows that they carry AIS data.
        const bool dropCandidate =
            slot > 500 &&
            (IsAisVesselKind(t.kind) || (t.kind < kKindAisVessel && t.heading != kHeadingNoAisData));
        // 600 is the longest expiry limit of these kinds, so the next AgeTargets pass takes the
        // age to 601 and the status to 'X', unless a paused replay resets it.
        if (dropCandidate && t.distance > s.SleepingHideRange && t.distance > s.ActivationRange)
            t.age = 600;
        // The operator's own choice outranks the range. A target exactly at the range is not
        // active.
        if (activationRangeChanged && !t.activeByOperator)
            t.active = s.ActivationRange > t.distance;
    }
}

void ResetTargetTableCounters()
{
    // With the last count at 0, a table that is still nearly full raises its alarm again at the
    // next check.
    lastTrackMinute = -1;
    lastFillCount = 0;
}
