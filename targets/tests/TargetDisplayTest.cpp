// Which targets are shown, the sleeping-target cautions and the release of lost targets.
#include "targets/TargetDisplay.h"
#include "targets/TargetHooks.h"
#include "targets/TargetTable.h"
#include "targets/tests/TargetTestSupport.h"

#include <gtest/gtest.h>

namespace {
// A rectified alert can stay in the list until it is acknowledged, so finding the key is not
// enough: the alert must be active too.
bool IsAlertActive(const AlarmManager& alarms, int key)
{
    for (const TAlarm& a : alarms.Alerts)
        if (a.Key == key && a.Active)
            return true;
    return false;
}
} // namespace

using namespace targettest;

namespace {

class TargetDisplayTest : public ::testing::Test {
protected:
    // A sleeping class A vessel at 5 NM in slot 0.
    TargetDisplayTest()
    {
        // Members are constructed before this body runs, so the target is written after the test
        // state has been set up.
        Arpa_typ& t = TargetTable[0];
        t.id = 244000001;
        t.mmsi = 244000001;
        t.kind = kKindAisVessel;
        t.active = 0;
        // The cases work round this distance: limits of 3 NM leave the target outside.
        t.distance = 5.0f;
        t.heading = 900;
    }
    Arpa_typ& t = TargetTable[0];
    TargetState state;
};

TEST_F(TargetDisplayTest, FiltersInOrder)
{
    // The change is a plain function pointer, so the lambdas below cannot capture; all they can
    // touch is the target and the settings they are given.
    struct Case {
        const char* what;
        void (*change)(Arpa_typ&, TargetSettingsRecord&);
        bool ignoreHorizontal;
        bool shown;
    };
    const Case cases[] = {
        {"plain sleeping target within range", [](Arpa_typ&, TargetSettingsRecord&) {}, false, true},
        {"free slot", [](Arpa_typ& t, TargetSettingsRecord&) { t.id = -1; }, false, false},
        {"far right on screen", [](Arpa_typ& t, TargetSettingsRecord&) { t.screen.x = 9000; }, false, false},
        {"far right, horizontal ignored", [](Arpa_typ& t, TargetSettingsRecord&) { t.screen.x = -9000; },
         true, true},
        {"far below, horizontal ignored", [](Arpa_typ& t, TargetSettingsRecord&) { t.screen.y = 9000; }, true,
         false},
        {"sleeping beyond the hide range",
         [](Arpa_typ&, TargetSettingsRecord& s) { s.SleepingHideRange = 3; }, false, false},
        {"radar CPA alarm beyond the hide range",
         [](Arpa_typ& t, TargetSettingsRecord& s) {
             // At 5 NM the target is beyond the 3 NM range and would be hidden like the one before
             // it. The radar CPA state overrides that.
             s.SleepingHideRange = 3;
             t.alertState = kAlertStateRadarCpa;
         },
         false, true},
        {"CPA alarm flag keeps a sleeping target",
         [](Arpa_typ& t, TargetSettingsRecord& s) {
             s.SleepingHideRange = 3;
             // The flag alone is enough; the alert state stays 0 here.
             t.flags = kFlagRadarCpaAlarm;
         },
         false, true},
        {"active beyond the hide range",
         [](Arpa_typ& t, TargetSettingsRecord& s) {
             s.SleepingHideRange = 3;
             // The hide range applies to sleeping targets, so an active one is shown at any
             // distance.
             t.active = 1;
         },
         false, true},
        {"no limit", [](Arpa_typ& t, TargetSettingsRecord& s) { t.distance = 5000.0f; }, false, true},
        {"radar-only target beyond the hide range",
         [](Arpa_typ& t, TargetSettingsRecord& s) {
             s.SleepingHideRange = 3;
             t.kind = kKindRadar;
             // A radar target without a heading has no TTD data and is not subject to the hide
             // range. With a heading, as in the next case, it is hidden like a sleeping AIS
             // target.
             t.heading = kHeadingNoAisData;
         },
         false, true},
        {"radar target with TTD data beyond the hide range",
         [](Arpa_typ& t, TargetSettingsRecord& s) {
             s.SleepingHideRange = 3;
             t.kind = kKindRadar;
             t.heading = 100;
         },
         false, false},
        {"sleeping class B beyond the activation range",
         [](Arpa_typ& t, TargetSettingsRecord& s) {
             // This filter has its own limit, the activation range, and hides a target that is
             // class B, asleep and beyond that range. The two cases that follow each take one of
             // these conditions away.
             s.HideClassB = true;
             s.ActivationRange = 3.0f;
             t.navStatus = kNavClassB;
         },
         false, false},
        {"active class B beyond the activation range",
         [](Arpa_typ& t, TargetSettingsRecord& s) {
             s.HideClassB = true;
             s.ActivationRange = 3.0f;
             t.navStatus = kNavClassB;
             t.active = 1;
         },
         false, true},
        {"sleeping class B, class B not hidden",
         [](Arpa_typ& t, TargetSettingsRecord& s) {
             s.ActivationRange = 3.0f;
             t.navStatus = kNavClassB;
         },
         false, true},
        {"aid to navigation hidden",
         [](Arpa_typ& t, TargetSettingsRecord& s) {
             s.ShowAtoN = false;
             // The switch for aids to navigation goes by the kind of target, the one for SAR
             // aircraft by the navigational status.
             t.kind = kKindAisStation;
         },
         false, false},
        {"SAR aircraft hidden",
         [](Arpa_typ& t, TargetSettingsRecord& s) {
             s.ShowAisSarAir = false;
             t.navStatus = kNavSarAircraft;
         },
         false, false},
        {"active SART hidden",
         [](Arpa_typ& t, TargetSettingsRecord& s) {
             s.ShowSart = false;
             // Status 14 does not make a SART by itself; the MMSI must fit as well. The next case
             // keeps the vessel's ordinary number and is shown with the same switch off.
             t.navStatus = 14;
             t.mmsi = 970000001;
         },
         false, false},
        {"status 14 of an ordinary vessel",
         [](Arpa_typ& t, TargetSettingsRecord& s) {
             s.ShowSart = false;
             t.navStatus = 14;
         },
         false, true},
        {"streamer in the Standard preset",
         [](Arpa_typ& t, TargetSettingsRecord& s) {
             s.StandardPreset = true;
             t.kind = kKindProprietary;
         },
         false, false},
        {"streamer in another preset", [](Arpa_typ& t, TargetSettingsRecord&) { t.kind = kKindProprietary; },
         false, true},
    };
    for (const Case& c : cases) {
        // The case changes the shared target directly, so it is copied first and put back
        // afterwards. Otherwise the id -1 of the free slot case would hide the target in all later
        // ones.
        const Arpa_typ saved = t;
        TargetTable.TargetSettings = TargetSettingsRecord{};
        c.change(t, TargetTable.TargetSettings);
        EXPECT_EQ(IsTargetShown(0, c.ignoreHorizontal), c.shown) << c.what;
        t = saved;
    }
    // A slot number outside the table is answered with false instead of being looked up.
    EXPECT_FALSE(IsTargetShown(-1, false));
    EXPECT_FALSE(IsTargetShown(2001, false));
}

TEST_F(TargetDisplayTest, AssociatedTwinsAskTheAssociation)
{
    // Any association flag makes IsTargetShown ask the hook as well. The target passes the other
    // filters, so the hook's answer alone decides here.
    t.assocFlags = 1;
    EXPECT_TRUE(IsTargetShown(0, false));
    TargetHooks.isAssociatedShown = [](int slot) { return slot != 0; };
    EXPECT_FALSE(IsTargetShown(0, false));
}

TEST_F(TargetDisplayTest, SleepingTargetCautionShowsTheLimit)
{
    TargetTable.TargetSettings.SleepingHideRange = 12;
    UpdateSleepingTargetAlert();
    ASSERT_TRUE(IsAlertActive(state.alarms, 2028));
    const auto& alerts = state.alarms.Alerts;
    EXPECT_EQ(alerts.back().Text, "Sleeping AIS targets hidden (DIST above 12 NM)");
    // A new limit rewrites the text of the alert already listed, so there is still one entry
    // afterwards.
    TargetTable.TargetSettings.SleepingHideRange = 20;
    UpdateSleepingTargetAlert();
    EXPECT_EQ(state.alarms.Alerts.size(), 1u);
    EXPECT_EQ(state.alarms.Alerts.back().Text, "Sleeping AIS targets hidden (DIST above 20 NM)");
    // 9999 stands for no limit: nothing is hidden, and the caution ends.
    TargetTable.TargetSettings.SleepingHideRange = 9999;
    UpdateSleepingTargetAlert();
    EXPECT_FALSE(IsAlertActive(state.alarms, 2028));
}

TEST_F(TargetDisplayTest, SleepingClassBCautionOnlyWhileHidden)
{
    // A limit alone hides nothing while class B is not hidden, so no caution is due. It takes both
    // the check box and a range below 9999.
    TargetTable.TargetSettings.ActivationRange = 6.0f;
    UpdateSleepingClassBAlert();
    EXPECT_FALSE(IsAlertActive(state.alarms, 2029));
    TargetTable.TargetSettings.HideClassB = true;
    UpdateSleepingClassBAlert();
    ASSERT_TRUE(IsAlertActive(state.alarms, 2029));
    EXPECT_EQ(state.alarms.Alerts.back().Text, "Sleeping AIS class B hidden (DIST above 6 NM)");
    TargetTable.TargetSettings.ActivationRange = 9999.0f;
    UpdateSleepingClassBAlert();
    EXPECT_FALSE(IsAlertActive(state.alarms, 2029));
}

TEST_F(TargetDisplayTest, ReleaseFreesOnlyLostTargets)
{
    int hidden = 0, redraws = 0;
    TargetHooks.hideDialog = [&] { ++hidden; };
    TargetHooks.requestOverlayRedraw = [&](int reason) {
        EXPECT_EQ(reason, 32);
        ++redraws;
    };
    // Neither no alert nor a radar CPA alarm may free the slot. The loop variable is the alert
    // state and hides the fixture's member of the same name.
    for (std::int8_t state : {std::int8_t{0}, kAlertStateRadarCpa}) {
        t.alertState = state;
        ReleaseLostTarget(0);
        EXPECT_EQ(t.id, 244000001);
        EXPECT_EQ(t.alertState, state);
    }
    // Makes the released target the one in the dialog, so that the dialog has to be hidden, once.
    TargetTable.ShownTarget = 0;
    t.alertState = kAlertStateLost;
    ReleaseLostTarget(0);
    // An id of -1 marks the slot as free.
    EXPECT_EQ(t.id, -1);
    EXPECT_EQ(t.alertState, 0);
    EXPECT_EQ(t.repeat, 3);
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(redraws, 1);
    // Neither call may reach a target to release; they have to return without harm.
    ReleaseLostTarget(-1);
    ReleaseLostTarget(kOwnAisSlot);
}

// The alert key's release: every lost target, in any slot, and no other.
TEST_F(TargetDisplayTest, ReleaseAllFreesEveryLostTarget)
{
    // The target in slot 4 is not lost and sits between two that are, so the release must neither
    // stop at it nor free it.
    for (int slot : {3, 4, 7}) {
        TargetTable[slot].id = slot;
        TargetTable[slot].alertState = slot == 4 ? 0 : kAlertStateLost;
    }
    ReleaseLostTargets();
    EXPECT_EQ(TargetTable[3].id, -1);
    EXPECT_EQ(TargetTable[4].id, 4);
    EXPECT_EQ(TargetTable[7].id, -1);
}

} // namespace
