// Sensor supervision alerts, the start-up grace period and the chart-area alert switches.
#include "alerts/AlarmManager.h"

#include "sensors/OutputSettings.h"
#include "sensors/PositionSensorRecord.h"
#include "sensors/SensorDataAge.h"
#include "sensors/TrackControlState.h"
#include "state/SetupParameters.h"

#include <cmath>

namespace {

// An age counter below 1 means the slot has gone silent; SetSensorPresent uses this to tell the
// loss of one sensor from the loss of both of a pair.
bool RanOut(int slot)
{
    return SensorData.SensorDataAge[slot] < 1;
}

} // namespace

// Acts on changes only: a report that repeats the stored state, or a slot outside 0 to
// kSensorSlots - 1, does nothing. That way an alert is raised once per loss and not at every
// check.
void AlarmManager::SetSensorPresent(int slot, bool present)
{
    if (slot < 0 || slot >= kSensorSlots || SensorPresent[slot] == present)
        return;
    const bool trackControl = OutputSettings.TrackControlAvailable;
    const int apType = SetupParameters.tc_ap_type;
    const bool tc2 = trackControl && apType == 2;
    const bool trackMode = TrackControl.TrackControlMode == 'T';
    // Track control with an autopilot type of 2 or more switches the older identifiers off even in
    // LegacyMode, so legacyIds and tc2 are never both true.
    const bool legacyIds = LegacyMode && (!trackControl || apType < 2);
    // Raise and Clear get the identifier plus 1000 as well as the identifier itself, so 558 is
    // passed as 1558 and 558. Slot 11 pairs 534 with 3534 and therefore calls them directly.
    auto raise = [this](int id, const char* text = "") { Raise(id + 1000, id, text); };
    auto clear = [this](int id) { Clear(id + 1000, id); };

    switch (slot) {
    case 0:
    case 1: {
        const int legacyId = slot == 0 ? 263 : 264;
        const int lostId = slot == 0 ? 558 : 559;
        if (present) {
            if (legacyIds) {
                clear(legacyId);
            } else {
                clear(lostId);
                clear(284);
            }
            if (tc2)
                clear(562);
        } else {
            if (legacyIds) {
                raise(legacyId);
            } else {
                // 284 and 562 need both position slots run out. If slot 0 is lost while the age of
                // slot 1 is still 3, only 558 is raised.
                if (tc2 && trackMode && RanOut(0) && RanOut(1)) {
                    raise(284);
                    raise(562);
                }
                raise(lostId);
            }
            clear(272);
            // The record loses its quality and status along with the sensor, so that the last fix
            // does not go on looking current.
            PositionSensors.PositionSensorRecords[slot].fixQuality = 0;
            PositionSensors.PositionSensorRecords[slot].status = ' ';
        }
        break;
    }
    case 2:
    case 3:
        // Slots 2 and 3 have alerts only under the older identifiers; otherwise just the presence
        // flag changes.
        if (legacyIds) {
            if (present)
                clear(slot == 2 ? 525 : 526);
            else
                raise(slot == 2 ? 525 : 526);
        }
        break;
    case 4:
    case 5: {
        const int other = slot == 4 ? 5 : 4;
        const int oldId = slot == 4 ? 274 : 275;
        const int warningId = slot == 4 ? 527 : 528;
        const int cautionId = slot == 4 ? 1035 : 1036;
        // Unlike legacyIds this does not depend on LegacyMode.
        const bool olderAutopilot = trackControl && apType < 2;
        if (present) {
            if (olderAutopilot) {
                clear(oldId);
            } else {
                // The loss may have raised either the warning or the caution, depending on the
                // other slot at that time, so both are cleared.
                clear(warningId);
                Clear(cautionId + 1000, cautionId);
            }
            if (tc2)
                clear(285);
        } else {
            if (olderAutopilot) {
                raise(oldId);
            } else {
                if (tc2 && trackMode && RanOut(4) && RanOut(5))
                    raise(285);
                // The other slot decides the urgency. With LegacyMode off, losing slot 4 while
                // slot 5 has age 2 gives caution 1035; with slot 5 at age 0 it gives warning 527.
                if (LegacyMode || RanOut(other))
                    raise(warningId);
                else
                    Raise(cautionId + 1000, cautionId);
            }
            clear(268);
        }
        break;
    }
    case 6:
        if (present) {
            // Which of the two was raised depended on the track mode at the time of the loss, and
            // that may have changed since, so both are cleared.
            clear(276);
            clear(529);
            if (trackControl)
                clear(562);
        } else if (!trackControl || (tc2 && !trackMode)) {
            raise(529);
        } else {
            raise(276);
            if (trackMode)
                raise(562);
        }
        break;
    case 7:
    case 8:
        if (!present && links_.markTargetsLost)
            links_.markTargetsLost(slot);
        break;
    case 11:
        if (present) {
            if (SensorData.AisReceived)
                Clear(3534, 534);
        } else {
            // The alert depends on AisReceived, but the targets are marked lost either way.
            if (SensorData.AisReceived)
                Raise(3534, 534);
            if (links_.markTargetsLost)
                links_.markTargetsLost(slot);
        }
        break;
    case 13:
        if (present)
            clear(536);
        else
            raise(536);
        break;
    case 16:
        if (present) {
            clear(apType < 2 ? 270 : 565);
        } else {
            if (apType == 2 || apType == 3)
                raise(565, "Autopilot data lost");
            // In track mode 560 takes the place of 562. A type 1 autopilot raises 270 and 560
            // here, a type 2 raises 565 and 560; outside track mode type 1 raises nothing.
            if (trackMode) {
                if (apType < 2)
                    raise(270, "Autopilot data lost");
                clear(562);
                raise(560);
            }
            RemoteAlertSystem = false;
        }
        break;
    case 18:
        if (AlertSettings.monitor_alarm) {
            if (present)
                clear(273);
            else
                raise(273, "Lost monitor control and alert buzzer");
        }
        break;
    case 20:
        if (present)
            clear(557);
        else
            raise(557);
        break;
    case 23:
        if (tc2) {
            if (present)
                clear(566);
            else
                raise(566);
        }
        break;
    default:
        break;
    }
    // Stored after the switch, for slots without a case as well; this is what lets the next
    // identical report return early.
    SensorPresent[slot] = present;
}

bool AlarmManager::IsSensorPresent(int slot) const
{
    return slot >= 0 && slot < kSensorSlots && SensorPresent[slot];
}

bool AlarmManager::IsStartupPeriod() const
{
    const double now = Now();
    // Without a usable clock the start-up period counts as still running. With one it ends at
    // exactly five seconds after ResetTime.
    if (!std::isfinite(now))
        return true;
    return now - ResetTime < 5 * kSecond;
}

void AlarmManager::RemoveGivenUpAreas(int id)
{
    bool removed = false;
    const double now = Now();
    // After a removal the index stays, because the next alert then stands at i and advancing would
    // skip it. The loop relies on RemoveAt shortening Alerts.
    for (std::size_t i = 0; i < Alerts.size();) {
        if (Alerts[i].Id != id) {
            ++i;
            continue;
        }
        RemoveAt(i, now);
        removed = true;
    }
    // One refresh covers all removals, and none is made when nothing matched.
    if (removed)
        Refresh();
}

void AlarmManager::SetSpecialAreaAsWarning(bool asWarning)
{
    if (asWarning == SpecialAreaAsWarning)
        return;
    SpecialAreaAsWarning = asWarning;
    // Removes the alerts raised under the setting just left: 1033 when areas become warnings, 524
    // when they stop being so. They would otherwise stay in the list beside those of the new
    // setting.
    RemoveGivenUpAreas(asWarning ? 1033 : 524);
}

void AlarmManager::SetHazardAsWarning(bool asWarning)
{
    if (asWarning == HazardAsWarning)
        return;
    HazardAsWarning = asWarning;
    // The same exchange for hazards, between 1034 and 538.
    RemoveGivenUpAreas(asWarning ? 1034 : 538);
}
