// Which targets the chart and the lists show, the cautions about hidden sleeping targets, and the
// release of lost targets.
#include "targets/TargetDisplay.h"

#include "alerts/AlarmManager.h"
#include "targets/TargetHooks.h"
#include "targets/TargetTable.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Screen positions this far out are not drawn at all.
constexpr int kFarScreen = 8000;

bool IsDeviceMmsi(std::uint32_t mmsi)
{
    // The MMSI block of AIS distress devices: 970 for SARTs, 972 for man-overboard devices and 974
    // for EPIRBs.
    return mmsi >= 970000000u && mmsi <= 974999999u;
}

void RaiseAgain(int id, const char* text)
{
    // Raise leaves an active alert as it is, so a changed distance would not reach its text
    // without clearing first. The key is 1000 + id, which must match the keys cleared below.
    // Callers check AlarmMgr beforehand.
    AlarmMgr->Clear(1000 + id, id);
    AlarmMgr->Raise(1000 + id, id, text);
}

} // namespace

bool IsTargetShown(int slot, bool ignoreHorizontal)
{
    if (slot < 0 || slot > kOwnAisSlot)
        return false;
    const Arpa_typ& t = TargetTable[slot];
    const TargetSettingsRecord& s = TargetTable.TargetSettings;
    if (t.id == -1)
        return false;
    if ((!ignoreHorizontal && std::abs(t.screen.x) > kFarScreen) || std::abs(t.screen.y) > kFarScreen)
        return false;
    // The order matters here: a radar CPA mark overrides all the filters below, but not an empty
    // slot or a far-off screen position.
    if (t.alertState == kAlertStateRadarCpa)
        return true;
    if (!s.ShowAtoN && t.kind == kKindAisStation)
        return false;
    if (!s.ShowAisSarAir && t.kind == kKindAisVessel && t.navStatus == kNavSarAircraft)
        return false;
    const bool aisKind = t.kind == kKindAisVessel || t.kind == kKindAisStatic || t.kind == kKindTextSender;
    // Radar targets that carry AIS data are subject to the sleeping filters too; plain radar
    // targets skip them.
    if (aisKind || (t.kind == kKindRadar && t.heading < kHeadingNoAisData)) {
        if (!s.ShowSart && t.kind == kKindAisVessel && (t.navStatus == 14 || t.navStatus == 15) &&
            IsDeviceMmsi(t.mmsi))
            return false;
        if (!t.active && !(t.flags & kFlagRadarCpaAlarm)) {
            if (t.distance > s.SleepingHideRange)
                return false;
            // Class B gets a second, separate limit. With a hide range of 20 and an activation
            // range of 5, a sleeping class B target at 8 is hidden while other sleeping targets
            // stay until 20.
            if (s.HideClassB && t.navStatus == kNavClassB && t.distance > s.ActivationRange)
                return false;
        }
    }
    if (t.kind == kKindProprietary && s.StandardPreset)
        return false;
    if (t.assocFlags < 1)
        return true;
    // An associated target is left to the connector's hook; with no hook set it is shown.
    return !TargetHooks.isAssociatedShown || TargetHooks.isAssociatedShown(slot);
}

void UpdateSleepingTargetAlert()
{
    if (!AlarmMgr)
        return;
    // 9999 and above means that no distance limit is set, so nothing is hidden and the caution
    // goes.
    if (TargetTable.TargetSettings.SleepingHideRange > 9998) {
        AlarmMgr->Clear(2028, 1028);
        return;
    }
    char text[80];
    std::snprintf(text, sizeof text, "Sleeping AIS targets hidden (DIST above %d NM)",
                  TargetTable.TargetSettings.SleepingHideRange);
    RaiseAgain(1028, text);
}

void UpdateSleepingClassBAlert()
{
    if (!AlarmMgr)
        return;
    if (!TargetTable.TargetSettings.HideClassB || TargetTable.TargetSettings.ActivationRange >= 9999.0f) {
        AlarmMgr->Clear(2029, 1029);
        return;
    }
    char text[80];
    std::snprintf(text, sizeof text, "Sleeping AIS class B hidden (DIST above %.0f NM)",
                  static_cast<double>(TargetTable.TargetSettings.ActivationRange));
    RaiseAgain(1029, text);
}

void ReleaseLostTarget(int slot)
{
    // Slots that are not lost are left alone, so ReleaseLostTargets can simply call this for the
    // whole table.
    if (slot < 0 || slot >= kTargetSlots || TargetTable[slot].alertState != kAlertStateLost)
        return;
    FreeTargetSlot(slot);
    if (TargetTable.ShownTarget == slot && TargetHooks.hideDialog)
        TargetHooks.hideDialog();
    if (TargetHooks.requestOverlayRedraw)
        TargetHooks.requestOverlayRedraw(32);
}

void ReleaseLostTargets()
{
    for (int slot = 0; slot < kTargetSlots; ++slot)
        ReleaseLostTarget(slot);
}
