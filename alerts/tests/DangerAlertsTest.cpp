// Alerts from the look-ahead check: contour crossings, areas with special conditions and hazards.
#include "alerts/tests/AlarmTestSupport.h"
#include "safety/AntiGroundingData.h"

#include <algorithm>

namespace {

using alerttest::AlarmTest;

// Feeds the manager the object lists of the look-ahead check and follows the alerts that result.
// UpdateDangerAlerts takes a contour list and a list of areas and hazards; null leaves a list out,
// while an empty one is a clear result. Each call is compared with the alerts already held: new
// objects raise, missing ones rectify, and returning ones become active again. The tests pass the
// same objects repeatedly, because much of the behaviour depends on the calls before.
class DangerAlertsTest : public AlarmTest {
protected:
    static TDangerObject Object(std::uint8_t tag, std::int32_t objectClass, std::string db = "ENC")
    {
        TDangerObject o;
        // The tag becomes the first byte of an otherwise zero guid. It turns up again as
        // TargetKey[0], which lets a test tell which object an alert belongs to.
        std::uint8_t bytes[16] = {};
        bytes[0] = tag;
        std::memcpy(&o.guid, bytes, sizeof bytes);
        o.objectClass = objectClass;
        o.databaseName = std::move(db);
        return o;
    }
    // Counts rectified alerts as well as active ones, so a warning nobody acknowledged still
    // counts after its object has gone.
    int Count(int id) const
    {
        return static_cast<int>(std::count_if(manager_.Alerts.begin(), manager_.Alerts.end(),
                                              [id](const TAlarm& a) { return a.Id == id; }));
    }
};

constexpr std::int32_t kCautionArea = 27;
constexpr std::int32_t kRestrictedArea = 112;
constexpr std::int32_t kWreck = 159;

TEST_F(DangerAlertsTest, NonEncDatabasesCountOnlyWhenIncluded)
{
    // The spelling and case of the three names differ, and each must be recognised as a database
    // that counts only when the last argument is true.
    for (const char* db : {"World", "Professional+", "OVERVIEW"}) {
        const std::vector<TDangerObject> contour = {Object(1, 42, db)};
        manager_.UpdateDangerAlerts(&contour, nullptr, false);
        EXPECT_EQ(Find(257), nullptr) << db;
        manager_.UpdateDangerAlerts(&contour, nullptr, true);
        ASSERT_NE(Find(257), nullptr) << db;
        EXPECT_EQ(Find(257)->Text, "Crossing safety contour");
        EXPECT_EQ(Find(257)->Key, 1257);
        // Acknowledged first, so that the alert leaves the list as soon as it is rectified;
        // unacknowledged it would stay, and Find would not return null.
        manager_.Acknowledge(1257, 257);
        manager_.UpdateDangerAlerts(&contour, nullptr, false); // one clear result outside standby
        EXPECT_EQ(Find(257), nullptr) << db;
    }
    const std::vector<TDangerObject> areas = {Object(2, kCautionArea, "World")};
    manager_.UpdateDangerAlerts(nullptr, &areas, false);
    EXPECT_EQ(Count(524), 0);
    // The busy mark must be down again after an update, even one whose objects were all left out.
    EXPECT_FALSE(manager_.DangerUpdateBusy);
}

// In standby a single clear result is not enough: the alert stays active after the first and
// second and is rectified by the third. Outside standby one clear result does it, as the test
// above shows.
TEST_F(DangerAlertsTest, StandbyClearsTheContourAlertAfterThreeClearResults)
{
    DangerUpdateContext standby;
    standby.standby = true;
    const std::vector<TDangerObject> crossing = {Object(1, 42)};
    const std::vector<TDangerObject> clear;
    manager_.UpdateDangerAlerts(&crossing, nullptr, false, standby);
    ASSERT_NE(Find(257), nullptr);
    for (int i = 1; i <= 3; ++i) {
        manager_.UpdateDangerAlerts(&clear, nullptr, false, standby);
        // The alert was never acknowledged, so it stays in the list after the third result and
        // only Active changes.
        ASSERT_NE(Find(257), nullptr);
        EXPECT_EQ(Find(257)->Active, i < 3) << i;
    }
    EXPECT_EQ(manager_.ContourClearCount, 3);
}

TEST_F(DangerAlertsTest, FailedCheckInStandbyHoldsTheClearing)
{
    DangerUpdateContext standby;
    standby.standby = true;
    const std::vector<TDangerObject> crossing = {Object(1, 42)};
    const std::vector<TDangerObject> clear;
    // Class 27270 in the second list marks a check that failed. Paired with an empty contour list
    // it must not pass for a clear result.
    const std::vector<TDangerObject> failed = {Object(9, 27270)};
    manager_.UpdateDangerAlerts(&crossing, nullptr, false, standby);
    // Five rounds are more than the three that would rectify the alert, yet the count stays at 0
    // because of the failed check.
    for (int i = 0; i < 5; ++i)
        manager_.UpdateDangerAlerts(&clear, &failed, false, standby);
    EXPECT_EQ(manager_.ContourClearCount, 0);
    ASSERT_NE(Find(257), nullptr);
    EXPECT_TRUE(Find(257)->Active);
}

TEST_F(DangerAlertsTest, AreaAlertsFollowTheirObjects)
{
    struct Case {
        const char* name;
        bool asWarning;
        int id;
        // Tells whether the alert remains listed once its object has gone: an unacknowledged
        // warning does, while a caution, acknowledged from birth, is removed.
        bool rectifiedStays;
    };
    for (const Case c : {Case{"warning", true, 524, true}, Case{"caution", false, 1033, false}}) {
        manager_.Reset(true);
        manager_.SetSpecialAreaAsWarning(c.asWarning);
        // Read after the reset, so the instance numbers are checked relative to it and no fixed
        // starting value is assumed.
        const int firstInstance = manager_.AreaInstanceCounter;
        const std::vector<TDangerObject> two = {Object(1, kCautionArea), Object(2, kRestrictedArea)};
        manager_.UpdateDangerAlerts(nullptr, &two, false);
        manager_.UpdateDangerAlerts(nullptr, &two, false); // the same objects raise nothing new
        ASSERT_EQ(Count(c.id), 2) << c.name;
        std::vector<int> instances;
        for (const TAlarm& a : manager_.Alerts) {
            instances.push_back(a.Instance);
            EXPECT_EQ(a.ExtraText, "ENC");
            EXPECT_EQ(a.Key, c.id + 1000);
        }
        // Instances and texts are sorted because the test makes no claim about the order of the
        // list.
        std::sort(instances.begin(), instances.end());
        EXPECT_EQ(instances, (std::vector<int>{firstInstance, firstInstance + 1})) << c.name;
        std::vector<std::string> texts;
        for (const TAlarm& a : manager_.Alerts)
            texts.push_back(a.Text);
        std::sort(texts.begin(), texts.end());
        EXPECT_EQ(texts, (std::vector<std::string>{"Caution area", "Restricted area"}));

        const std::vector<TDangerObject> one = {Object(2, kRestrictedArea)};
        manager_.UpdateDangerAlerts(nullptr, &one, false);
        // Object 1 is missing from this call. As a warning it stays as a rectified entry, giving
        // 2; as a caution it is removed, giving 1.
        EXPECT_EQ(Count(c.id), c.rectifiedStays ? 2 : 1) << c.name;
        // The entry for object 2 is active, and if object 1 still has an entry, that one is not.
        for (const TAlarm& a : manager_.Alerts)
            EXPECT_EQ(a.Active, a.TargetKey[0] == 2) << c.name;

        // The object comes back: its rectified warning becomes active again.
        manager_.UpdateDangerAlerts(nullptr, &two, false);
        EXPECT_EQ(Count(c.id), 2) << c.name;
        for (const TAlarm& a : manager_.Alerts)
            EXPECT_TRUE(a.Active) << c.name;
    }
}

TEST_F(DangerAlertsTest, HazardsGiveOneAlertAndRectifyTheAreas)
{
    // With the switch off a hazard is a caution, 1034.
    manager_.SetHazardAsWarning(false);
    const std::vector<TDangerObject> area = {Object(1, kCautionArea)};
    manager_.UpdateDangerAlerts(nullptr, &area, false);
    const std::vector<TDangerObject> hazards = {Object(3, kWreck), Object(4, 153), Object(5, 86)};
    // Three hazards of different classes share one alert. The list no longer holds the caution
    // area, so the same call also rectifies 524.
    manager_.UpdateDangerAlerts(nullptr, &hazards, false);
    EXPECT_EQ(Count(1034), 1);
    ASSERT_NE(Find(1034), nullptr);
    EXPECT_EQ(Find(1034)->Text, "Navigational hazard, see danger list.");
    EXPECT_EQ(Find(1034)->Key, 2034);
    ASSERT_NE(Find(524), nullptr);
    EXPECT_FALSE(Find(524)->Active);

    const std::vector<TDangerObject> none;
    manager_.UpdateDangerAlerts(nullptr, &none, false);
    EXPECT_EQ(Count(1034), 0); // a caution is acknowledged from birth and leaves when cleared
}

TEST_F(DangerAlertsTest, HazardClassTable)
{
    for (int code : {5,  6,  7,  8,  9,  11, 14, 15, 16, 17, 18, 19,  21,  34,  39, 55,
                     66, 76, 77, 80, 84, 86, 87, 89, 90, 93, 98, 129, 153, 159, 163})
        EXPECT_TRUE(IsHazardObjectClass(code)) << code;
    // Includes 27 and 112, the two area classes used above: those raise area alerts and must not
    // count as hazards too.
    for (int code : {0, 4, 10, 27, 42, 112, 27270})
        EXPECT_FALSE(IsHazardObjectClass(code)) << code;
}

TEST_F(DangerAlertsTest, NothingHappensDuringReplay)
{
    manager_.SetSuspended(true);
    const std::vector<TDangerObject> crossing = {Object(1, 42)};
    manager_.UpdateDangerAlerts(&crossing, &crossing, false);
    // Replay ends before the list is examined, so the test also shows that nothing was held back
    // for later.
    manager_.SetSuspended(false);
    EXPECT_TRUE(manager_.Alerts.empty());
}

} // namespace
