// The look-ahead on a shared cell end to end: the worker's search ahead of own ship, then the main cycle's
// danger step into the alert manager. A ship heading for a charted shoal raises the safety-contour alert; the
// same ship heading away does not.
#include "chartengine/AntiGroundingData.h"
#include "safety/DangerStep.h"
#include "safety/SafetyWorkers.h"

#include "alerts/AlarmManager.h"
#include "chartengine/MapView.h"

#include "ChartDatabases.h"
#include "ViewHarness.h"
#include "devtools/testsupport/TestSupport.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

bool ActiveLookAheadShoalAlertTest(AlarmManager& alarms, int id)
{
    return std::any_of(alarms.Alerts.begin(), alarms.Alerts.end(),
                       [&](const TAlarm& a) { return a.Id == id && a.Active; });
}

struct StepResult {
    bool notified = false;
    bool shoalListed = false;
    bool contourAlert = false;
};

// Own ship at the position on the course at 10 kn; look-ahead 300 s (0.83 NM), half-width 0.05 NM, safety
// contour 3 m. Runs the worker to its first notification, then one danger step.
StepResult LookAheadAndStep(IGeoDatabase* database, double lon, double lat, double course)
{
    StepResult out;
    ClearSharedDangerZone();
    viewtest::ViewHarness h;
    GiveSafetyWorkers(h.view);
    EXPECT_TRUE(h.InitAndAttach());
    h.view.SetAttached(true);
    h.view.EndUpdate();
    EXPECT_EQ(h.view.AddDatabase({"Noaa", database, nullptr, nullptr, true}), S_OK);
    h.view.PutDisplayParam(1, Variant::R4(3.0f));
    h.view.PutDisplayParam(7, Variant::R4(3.0f));
    h.view.PutDisplayParam(50, Variant::I4(0));
    h.view.PutDisplayParam(51, Variant::R8(0.0));
    h.view.PutDisplayParam(52, Variant::R8(0.0));
    const GeoPoint ship{deg2nrm(lon), deg2nrm(lat)};
    EXPECT_EQ(h.view.StartAntiGrounding(20), S_OK);
    EXPECT_EQ(h.view.SetAntiGroundingSettings(20, 300, 0.05, 0, 0.2, 0), S_OK);
    EXPECT_EQ(h.view.SetOwnShip(ship.lon, ship.lat, course, 10.0, 1, 0.0), 0);
    const auto notified = [&] {
        const auto events = h.Events();
        return std::any_of(events.begin(), events.end(),
                           [](const viewtest::Event& e) { return e.code == 4; });
    };
    // The worker searches once the ship has moved since it started.
    for (int i = 0; i < 6000 && !notified(); ++i) {
        if (i % 20 == 19)
            h.view.SetOwnShip(ship.lon + (i / 20) % 2, ship.lat, course, 10.0, 1, 0.0);
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    out.notified = notified();
    EXPECT_EQ(h.view.Command(MapView::kAntiGrounding, 0), S_OK);
    {
        std::lock_guard lock(*h.view.LookAheadListLock());
        const auto& contour = h.view.LookAheadContourList();
        out.shoalListed = std::any_of(contour.begin(), contour.end(), [](const TDangerObject& d) {
            return d.classCode == 42 && d.depthText == "1.8 to 3.6" && d.isArea;
        });
    }
    AlarmManager alarms{false};
    DangerStep step;
    DangerStep::Hooks hooks;
    std::size_t contourCount = 0, classCount = 0;
    {
        std::lock_guard lock(*h.view.LookAheadListLock());
        contourCount = h.view.LookAheadContourList().size();
        classCount = h.view.LookAheadClassList().size();
    }
    step.NoteLookAheadEvent(static_cast<int>(contourCount), static_cast<int>(classCount), true);
    EXPECT_TRUE(step.TakePending());
    step.UpdateDangerObjects(&h.view, &alarms, false, false, hooks);
    out.contourAlert = ActiveLookAheadShoalAlertTest(alarms, 257);
    ClearSharedDangerZone();
    return out;
}

} // namespace

// US4MD81M: the shoal at 76.417 to 76.407 W on 38.7606 N (depth area 1.8 to 3.6 m, as the cell gives it,
// in water of 10.9 to 18.2 m); own ship 0.32 NM west of it.
TEST(LookAheadShoalAlert, HeadingForTheShoalRaisesTheSafetyContourAlertAndHeadingAwayDoesNot)
{
    CORVI_REQUIRE_SHARED(cell, "enc/US4MD81M/US4MD81M.000");
    chartdb::TestDatabase db("Noaa", {QFileInfo(cell).absolutePath()});
    ASSERT_NE(db.Get(), nullptr);
    const StepResult toward = LookAheadAndStep(db.Get(), -76.424, 38.7606, 90.0);
    EXPECT_TRUE(toward.notified);
    EXPECT_TRUE(toward.shoalListed);
    EXPECT_TRUE(toward.contourAlert);
    const StepResult away = LookAheadAndStep(db.Get(), -76.424, 38.7606, 270.0);
    EXPECT_TRUE(away.notified);
    EXPECT_FALSE(away.shoalListed);
    EXPECT_FALSE(away.contourAlert);
}
