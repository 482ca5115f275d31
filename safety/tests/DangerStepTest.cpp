#include "safety/DangerStep.h"

#include "alerts/AlarmManager.h"
#include "chartengine/AntiGroundingData.h"
#include "chartengine/MapView.h"

#include "ViewHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>

namespace {

bool Active(AlarmManager& alarms, int id)
{
    return std::any_of(alarms.Alerts.begin(), alarms.Alerts.end(),
                       [&](const TAlarm& a) { return a.Id == id && a.Active; });
}

TDangerObject DangerRecord(std::int32_t classCode, std::uint8_t idByte, const char* database = "Demo")
{
    TDangerObject d;
    d.classCode = classCode;
    d.objectId.Data1 = idByte;
    d.databaseName = database;
    return d;
}

class DangerStepTest : public testing::Test {
protected:
    void SetUp() override
    {
        {
            std::lock_guard lock(danger_cs); // no look-ahead area published yet
            TGeoPolygone__clear(&MapAGNDData.sharedZone.checkArea);
        }
        ASSERT_TRUE(h.InitAndAttach());
        h.view.SetAttached(true);
        h.view.EndUpdate();
    }
    // Puts the lists into the view as the worker leaves them and runs one noted step.
    void Step(std::vector<TDangerObject> contour, std::vector<TDangerObject> classes, bool nonEnc = false)
    {
        {
            std::lock_guard lock(*h.view.LookAheadListLock());
            h.view.LookAheadContourList() = contour;
            h.view.LookAheadClassList() = classes;
        }
        step.NoteLookAheadEvent(static_cast<int>(contour.size()), static_cast<int>(classes.size()), true);
        ASSERT_TRUE(step.TakePending());
        step.UpdateDangerObjects(&h.view, &alarms, nonEnc, false, hooks);
    }
    viewtest::ViewHarness h;
    AlarmManager alarms{false};
    DangerStep step;
    DangerStep::Hooks hooks;
};

TEST_F(DangerStepTest, ResultsRaiseAndClearTheChartDangerAlerts)
{
    int redraws = 0, windowCalls = 0;
    hooks.requestRedraw = [&](int reason) {
        EXPECT_EQ(reason, 38);
        ++redraws;
    };
    hooks.alertsWindow = [&](auto*, auto*) { ++windowCalls; };

    Step({DangerRecord(42, 1)}, {DangerRecord(159, 2), DangerRecord(112, 3)});
    EXPECT_TRUE(Active(alarms, 257));  // crossing safety contour
    EXPECT_TRUE(Active(alarms, 1034)); // the wreck: navigational hazard
    EXPECT_TRUE(Active(alarms, 524));  // the restricted area
    EXPECT_EQ(redraws, 1);
    EXPECT_EQ(windowCalls, 1);
    // The view's lists were taken.
    EXPECT_TRUE(h.view.LookAheadContourList().empty());
    EXPECT_TRUE(h.view.LookAheadClassList().empty());

    // Nothing found any more: every danger alert goes.
    Step({}, {});
    EXPECT_FALSE(Active(alarms, 257));
    EXPECT_FALSE(Active(alarms, 1034));
    EXPECT_FALSE(Active(alarms, 524));
    EXPECT_EQ(redraws, 1); // both counts 0 and no highlight drawn: no redraw
}

TEST_F(DangerStepTest, NonEncResultsCountOnlyWhenAskedFor)
{
    Step({DangerRecord(42, 1, "World")}, {DangerRecord(159, 2, "World")});
    EXPECT_FALSE(Active(alarms, 257));
    EXPECT_FALSE(Active(alarms, 1034));
    Step({DangerRecord(42, 1, "World")}, {DangerRecord(159, 2, "World")}, true);
    EXPECT_TRUE(Active(alarms, 257));
    EXPECT_TRUE(Active(alarms, 1034));
}

TEST_F(DangerStepTest, EventsBeforeTheFirstDrawingAreIgnoredAndOnlyTheLatestCounts)
{
    step.NoteLookAheadEvent(3, 1, false);
    EXPECT_FALSE(step.TakePending());
    step.NoteLookAheadEvent(3, 1, true);
    step.NoteLookAheadEvent(0, 0, true);
    EXPECT_TRUE(step.TakePending());
    EXPECT_FALSE(step.TakePending());
    int redraws = 0;
    hooks.requestRedraw = [&](int) { ++redraws; };
    step.UpdateDangerObjects(&h.view, &alarms, false, false, hooks);
    EXPECT_EQ(redraws, 0);
    // Without alert management only the counts are reset.
    step.UpdateDangerObjects(&h.view, nullptr, false, true, hooks);
    EXPECT_EQ(redraws, 0);
    // No published area yet: the outline keeps its start.
    EXPECT_EQ(step.LookAheadOutline()[0], GeoPoint{});
}

} // namespace
