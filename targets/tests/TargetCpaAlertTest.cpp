// The CPA alarm of AIS vessels over a real table and a real alert manager.
#include "targets/TargetCpaAlert.h"
#include "state/SetupParameters.h"
#include "targets/TargetTable.h"
#include "targets/tests/TargetTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class TargetCpaAlertTest : public ::testing::Test {
protected:
    // Fills a slot with a tracked vessel in no alert state and returns the table entry itself, so
    // that a test can change its CPA between two updates.
    Arpa_typ& Vessel(int slot, float cpa, float tcpa)
    {
        Arpa_typ& t = TargetTable[slot];
        t.id = 244000000 + slot;
        t.mmsi = static_cast<std::uint32_t>(t.id);
        t.kind = kKindAisVessel;
        t.status = 'T';
        t.navStatus = 0;
        t.alertState = 0;
        t.cpa = cpa;
        t.tcpa = tcpa;
        return t;
    }
    // Looks the alarm up anew on each call. The pointer leads into the alert list, so it should
    // not be kept across a call that may change that list. Null means that the alarm is not listed
    // at all, which is different from listed but inactive.
    const TAlarm* ShipCpa() const
    {
        const auto& alerts = state.alarms.Alerts;
        const auto it = std::find_if(alerts.begin(), alerts.end(),
                                     [](const TAlarm& a) { return a.Id == 259 && a.Key == 1259; });
        return it == alerts.end() ? nullptr : &*it;
    }
    targettest::TargetState state;
    // Alarm on, CPA limit 1 NM, TCPA limit 12 minutes.
    CpaAlertLimits limits{true, 1.0f, 12.0f};
};

TEST_F(TargetCpaAlertTest, WhichVesselsAreDangerous)
{
    struct Case {
        const char* what;
        float cpa, tcpa;
        std::int8_t kind;
        char status;
        std::int8_t navStatus;
        bool dangerous;
    };
    // Both limits are inclusive: CPA 1.0 with TCPA 12.0 is dangerous, 1.1 or 12.5 is not. TCPA 0
    // still counts, a negative one means that the closest point has passed. The last four rows
    // repeat the collision course and differ only in status or kind.
    const Case cases[] = {
        {"collision course", 0.0f, 5.0f, kKindAisVessel, 'T', 0, true},
        {"at the CPA limit", 1.0f, 12.0f, kKindAisVessel, 'T', 0, true},
        {"CPA now", 0.5f, 0.0f, kKindAisVessel, 'T', 0, true},
        {"passes wide", 1.1f, 5.0f, kKindAisVessel, 'T', 0, false},
        {"later than the TCPA limit", 0.2f, 12.5f, kKindAisVessel, 'T', 0, false},
        {"CPA passed", 0.2f, -1.0f, kKindAisVessel, 'T', 0, false},
        {"no CPA", kNotAvailable, kNotAvailable, kKindAisVessel, 'T', 0, false},
        {"lost", 0.0f, 5.0f, kKindAisVessel, 'L', 0, false},
        {"SAR aircraft", 0.0f, 5.0f, kKindAisVessel, 'T', kNavSarAircraft, false},
        {"aid to navigation", 0.0f, 5.0f, kKindAisStation, 'T', 0, false},
        {"radar target", 0.0f, 5.0f, kKindRadar, 'T', 0, false},
    };
    for (const Case& c : cases) {
        // Frees the slots and clears the alert state of the case before, so that each case starts
        // without a danger.
        ResetTargetTable();
        Arpa_typ& t = Vessel(3, c.cpa, c.tcpa);
        t.kind = c.kind;
        t.status = c.status;
        t.navStatus = c.navStatus;
        // The result says whether a target's alert state changed. It equals the danger here only
        // because the state starts at 0.
        EXPECT_EQ(UpdateTargetCpaAlerts(limits), c.dangerous) << c.what;
        EXPECT_EQ(t.alertState, c.dangerous ? 1 : 0) << c.what;
        const TAlarm* alert = ShipCpa();
        EXPECT_EQ(alert != nullptr && alert->Active, c.dangerous) << c.what;
        UpdateTargetCpaAlerts(CpaAlertLimits{false});
        EXPECT_EQ(t.alertState, 0) << c.what << ": the alarm switched off";
        // An alarm leaves the list once it is both inactive and acknowledged. Switching it off
        // above did the first half; this clears the list for the next case. The key comes first,
        // then the id.
        state.alarms.Acknowledge(1259, 259);
        EXPECT_EQ(ShipCpa(), nullptr) << c.what;
    }
}

TEST_F(TargetCpaAlertTest, OneAlarmWhileAnyVesselIsDangerousThenCleared)
{
    Arpa_typ& a = Vessel(0, 0.1f, 4.0f);
    Arpa_typ& b = Vessel(7, 0.3f, 8.0f);
    Arpa_typ& safe = Vessel(9, 3.0f, 4.0f);
    EXPECT_TRUE(UpdateTargetCpaAlerts(limits));
    EXPECT_EQ(std::count_if(state.alarms.Alerts.begin(), state.alarms.Alerts.end(),
                            [](const TAlarm& x) { return x.Id == 259; }),
              1);
    EXPECT_EQ(safe.alertState, 0);
    // Nothing changed: no state change reported, the alarm stays as raised.
    const int revision = ShipCpa()->Revision;
    EXPECT_FALSE(UpdateTargetCpaAlerts(limits));
    EXPECT_EQ(ShipCpa()->Revision, revision);

    a.tcpa = -0.5f; // a passed
    // True because the state of one vessel changed, although the alarm itself stays on for the
    // other.
    EXPECT_TRUE(UpdateTargetCpaAlerts(limits));
    EXPECT_EQ(a.alertState, 0);
    ASSERT_NE(ShipCpa(), nullptr);
    EXPECT_TRUE(ShipCpa()->Active) << "b is still closing";

    // 2 NM is above the limit of 1 NM. With the last dangerous vessel gone the alarm turns
    // inactive.
    b.cpa = 2.0f; // b turned away
    EXPECT_TRUE(UpdateTargetCpaAlerts(limits));
    ASSERT_NE(ShipCpa(), nullptr) << "unacknowledged: stays in the list, rectified";
    EXPECT_FALSE(ShipCpa()->Active);
    state.alarms.Acknowledge(1259, 259);
    EXPECT_EQ(ShipCpa(), nullptr);
}

TEST_F(TargetCpaAlertTest, LostAndRadarStatesAreLeftToTheirOwnRules)
{
    // CPA 0 in 2 minutes would be dangerous for both, so only the states already set can keep the
    // update from overwriting them with 1.
    Arpa_typ& lost = Vessel(1, 0.0f, 2.0f);
    lost.alertState = kAlertStateLost;
    Arpa_typ& radar = Vessel(2, 0.0f, 2.0f);
    radar.alertState = kAlertStateRadarCpa;
    EXPECT_FALSE(UpdateTargetCpaAlerts(limits));
    EXPECT_EQ(lost.alertState, kAlertStateLost);
    EXPECT_EQ(radar.alertState, kAlertStateRadarCpa);
}

TEST_F(TargetCpaAlertTest, LimitsFromTheSettingsRecord)
{
    // The settings are global, so the whole record is copied and put back at the end.
    const TSetupParameters saved = SetupParameters;
    SetupParameters.ais_alarm_cpa = true;
    // The setting counts tenths of a mile, so 5 becomes 0.5 NM; the time is in whole minutes.
    SetupParameters.cpa_dist = 5;
    SetupParameters.cpa_time = 20;
    CpaAlertLimits l = CpaAlertLimitsFromSettings();
    EXPECT_TRUE(l.enabled);
    EXPECT_FLOAT_EQ(l.cpaNm, 0.5f);
    EXPECT_FLOAT_EQ(l.tcpaMinutes, 20.0f);
    // Zero and negative settings are not usable as limits, and the defaults of CpaAlertLimits take
    // their place. The switch is taken over regardless.
    SetupParameters.cpa_dist = 0;
    SetupParameters.cpa_time = -3;
    SetupParameters.ais_alarm_cpa = false;
    l = CpaAlertLimitsFromSettings();
    EXPECT_FALSE(l.enabled);
    EXPECT_FLOAT_EQ(l.cpaNm, CpaAlertLimits{}.cpaNm);
    EXPECT_FLOAT_EQ(l.tcpaMinutes, CpaAlertLimits{}.tcpaMinutes);
    SetupParameters = saved;
}

} // namespace
