// The CPA alarm of AIS vessels.
#include "targets/TargetCpaAlert.h"

#include "alerts/AlarmManager.h"
#include "state/SetupParameters.h"
#include "targets/TargetTable.h"

namespace {

constexpr int kShipCpaAlert = 259;
constexpr int kShipCpaKey = 1259;
constexpr std::int8_t kAlertStateDangerous = 1;

bool Dangerous(const Arpa_typ& t, const CpaAlertLimits& limits)
{
    if (!limits.enabled || t.kind != kKindAisVessel || t.navStatus == kNavSarAircraft)
        return false;
    if (t.status != 'T' && t.status != 'Q')
        return false;
    if (!(t.cpa < kNotAvailable && t.tcpa < kNotAvailable))
        return false;
    return t.tcpa >= 0.0f && t.tcpa <= limits.tcpaMinutes && t.cpa <= limits.cpaNm;
}

} // namespace

CpaAlertLimits CpaAlertLimitsFromSettings()
{
    CpaAlertLimits limits;
    limits.enabled = SetupParameters.ais_alarm_cpa;
    if (SetupParameters.cpa_dist > 0)
        limits.cpaNm = SetupParameters.cpa_dist / 10.0f;
    if (SetupParameters.cpa_time > 0)
        limits.tcpaMinutes = SetupParameters.cpa_time;
    return limits;
}

bool UpdateTargetCpaAlerts(const CpaAlertLimits& limits)
{
    bool changed = false;
    bool anyDangerous = false;
    for (int slot = 0; slot < kTargetSlots; ++slot) {
        Arpa_typ& t = TargetTable[slot];
        if (t.id == -1)
            continue;
        // Lost targets and radar CPA marks keep the states their own rules give them.
        if (t.alertState != 0 && t.alertState != kAlertStateDangerous)
            continue;
        const bool dangerous = Dangerous(t, limits);
        anyDangerous = anyDangerous || dangerous;
        const std::int8_t state = dangerous ? kAlertStateDangerous : 0;
        if (t.alertState != state) {
            t.alertState = state;
            changed = true;
        }
    }
    if (AlarmMgr) {
        // Raise leaves an active alert as it is, Clear one that is not there: both may be called each time.
        if (anyDangerous)
            AlarmMgr->Raise(kShipCpaKey, kShipCpaAlert);
        else
            AlarmMgr->Clear(kShipCpaKey, kShipCpaAlert);
    }
    return changed;
}
