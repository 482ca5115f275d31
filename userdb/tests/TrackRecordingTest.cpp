// Track recording: a track a day, a point a minute, going on in the same track after a restart.
#include "userdb/tests/UserDbFixture.h"

#include "platform/geodesy/cmgbase.h"
#include "state/TargetRecord.h"
#include "userdb/TrackRefresh.h"

#include <cstdlib>

namespace {

// 2026-12-13 00:00 UTC.
constexpr std::time_t kDay = 1'797'120'000;

class TrackRecordingTest : public UserDbFixture {
protected:
    void SetUp() override
    {
        UserDbFixture::SetUp();
        setenv("TZ", "UTC0", 1);
        tzset();
        SetClock(kDay + 8 * 3600);
        OwnShipState.latitude = 54.0;
        OwnShipState.longitude = 10.0;
        OwnShipState.sog = 11.26f;
        OwnShipState.cog = 87.49f;
        Open();
        DbObj.CheckRecordedTrack();
    }

    void SetClock(std::time_t t) { SetTickClock(t); }

    // What the chart refresh does once the minute of the clock changed.
    void NextMinute()
    {
        SetClock(tickClock.TickTime + 60);
        OwnShipState.latitude += 0.001;
        DbObj.RecordTrackPoint();
    }

    // A restart: the files close, the settings record comes back from its file, the files open again.
    void Restart()
    {
        const TSetupParameters saved = SetupParameters;
        CloseUserDatabase();
        SetupParameters = TSetupParameters{};
        SetupParameters.user_track_id = saved.user_track_id;
        SetupParameters.user_track_prev_id = saved.user_track_prev_id;
        SetupParameters.user_track_points = saved.user_track_points;
        SetupParameters.user_track_length = saved.user_track_length;
        SetupParameters.user_track_day = saved.user_track_day;
        Open();
        DbObj.CheckRecordedTrack();
    }

    static std::vector<int> Range(int from, int to)
    {
        std::vector<int> v;
        for (int i = from; i <= to; ++i)
            v.push_back(i);
        return v;
    }
};

TEST_F(TrackRecordingTest, OneTrackADayWithAPointAMinuteContinuedAfterARestart)
{
    DbObj.CheckTrackDay();
    ASSERT_EQ(SetupParameters.user_track_id, 1001);
    EXPECT_EQ(SetupParameters.user_track_day, 346); // 13 December, counted from 0
    for (int m = 0; m < 30; ++m)
        NextMinute();
    EXPECT_EQ(PointNumbers(1001), Range(1, 31));

    Restart();
    DbObj.CheckTrackDay(); // same day: the same track
    EXPECT_EQ(SetupParameters.user_track_id, 1001);
    for (int m = 0; m < 10; ++m)
        NextMinute();
    EXPECT_EQ(PointNumbers(1001), Range(1, 41));

    // The next day closes the track at the own position and starts the next one.
    SetClock(kDay + 86400 + 60);
    DbObj.CheckTrackDay();
    EXPECT_EQ(SetupParameters.user_track_id, 1002);
    EXPECT_EQ(SetupParameters.user_track_prev_id, 1001);
    EXPECT_EQ(PointNumbers(1001), Range(1, 42));
    EXPECT_EQ(PointNumbers(1002), Range(1, 1));
    UserObjectRecord old{};
    ASSERT_TRUE(DbObj.ReadObject(kObjTrack, 1001, &old));
    EXPECT_EQ(old.lastLat, DegreesToFileUnits(OwnShipState.latitude));
    EXPECT_EQ(old.firstLat, 54 * 600000);
    EXPECT_EQ(old.type, 1);
    EXPECT_TRUE(messages.empty());
}

TEST_F(TrackRecordingTest, AStaleCounterAfterACrashOverwritesNoPoint)
{
    // Latitude of a stored point of track 1001, 0 when absent.
    const auto pointLat = [](std::int16_t number) {
        std::uint8_t key[6];
        const std::int32_t id = 1001;
        std::memcpy(key, &id, 4);
        std::memcpy(key + 4, &number, 2);
        UserIsam.TransformKey(kPointByObject, key);
        ObjectPointRecord p{};
        return UserIsam.GetRecord(kPointByObject, key, &p) == kIsamOk ? p.lat : 0;
    };
    DbObj.CheckTrackDay();
    for (int m = 0; m < 20; ++m)
        NextMinute();
    const std::int32_t point6 = pointLat(6);
    ASSERT_NE(point6, 0);
    // The settings record on disk was written when only 5 points were stored.
    CloseUserDatabase();
    SetupParameters.user_track_points = 5;
    Open();
    DbObj.CheckRecordedTrack();
    EXPECT_EQ(SetupParameters.user_track_id, 1001);
    EXPECT_EQ(SetupParameters.user_track_points, 21);
    NextMinute();
    EXPECT_EQ(PointNumbers(1001), Range(1, 22));
    EXPECT_EQ(pointLat(6), point6);
}

TEST_F(TrackRecordingTest, TheChartRefreshRecordsAPointEachNewMinuteWhileMakingWay)
{
    ResetTrackRefreshMinute();
    DbObj.CheckTrackDay();                 // point 1
    RecordTrackOnChartRefresh();           // first refresh: the minute counts as changed
    for (int s = 0; s < 3 * 60; s += 10) { // three minutes of refreshes every 10 s
        SetClock(tickClock.TickTime + 10);
        OwnShipState.latitude += 0.0002;
        RecordTrackOnChartRefresh();
    }
    EXPECT_EQ(PointNumbers(1001), Range(1, 5));
    // 0.0036 degrees of latitude were run: about 0.216 NM.
    EXPECT_NEAR(SetupParameters.user_track_length, 0.216, 0.01);

    // An event mark records at once and is cleared.
    DbObj.TrackRecorder.EventMarkFlag = true;
    RecordTrackOnChartRefresh();
    EXPECT_FALSE(DbObj.TrackRecorder.EventMarkFlag);
    EXPECT_EQ(PointNumbers(1001), Range(1, 6));

    // Too slow: no point, whatever the minute.
    OwnShipState.sog = 0.4f;
    SetClock(tickClock.TickTime + 60);
    RecordTrackOnChartRefresh();
    EXPECT_EQ(PointNumbers(1001), Range(1, 6));
}

TEST_F(TrackRecordingTest, PointsCarryTheOwnShipsValues)
{
    OwnShipState.waterTemperature = 12.345f;
    OwnShipState.depth = 23.47f;
    OwnShipState.trueWindSpeed = 7.891f;
    OwnShipState.trueWindDirection = 271.26f;
    DbObj.CheckTrackDay();
    DbObj.TrackRecorder.EventMarkFlag = true;
    NextMinute();
    DbObj.TrackRecorder.EventMarkFlag = false;
    std::uint8_t key[6];
    const std::int32_t id = 1001;
    const std::uint16_t number = 2;
    std::memcpy(key, &id, 4);
    std::memcpy(key + 4, &number, 2);
    UserIsam.TransformKey(kPointByObject, key);
    ObjectPointRecord p{};
    ASSERT_EQ(UserIsam.GetRecord(kPointByObject, key, &p), kIsamOk);
    EXPECT_EQ(p.lat, DegreesToFileUnits(54.001));
    EXPECT_EQ(p.lon, 6000000);
    EXPECT_EQ(p.time, tickClock.TickTime);
    EXPECT_EQ(p.sog, 112);
    EXPECT_EQ(p.cog, 874);
    EXPECT_EQ(p.waterTemp, 1234);
    EXPECT_EQ(p.depth, 234);
    EXPECT_EQ(p.depthScale, 234);
    EXPECT_EQ(p.windSpeed, 789);
    EXPECT_EQ(p.windDirection, 2712);
    EXPECT_EQ(p.eventMark, 1);
    EXPECT_EQ(p.areaMark, 0);
}

TEST_F(TrackRecordingTest, NoOwnPositionRecordsNothing)
{
    OwnShipState.latitude = 0.0;
    OwnShipState.longitude = 0.0;
    DbObj.CheckTrackDay();
    EXPECT_EQ(SetupParameters.user_track_id, 0);
    EXPECT_EQ(SetupParameters.user_track_day, -1);
    EXPECT_FALSE(DbObj.RecordTrackPoint());
}

TEST_F(TrackRecordingTest, ATrackStartingWhereAnotherStartedHasNoRecord)
{
    DbObj.CheckTrackDay();
    SetClock(kDay + 86400 + 3600); // next day, the ship has not moved
    DbObj.CheckTrackDay();
    EXPECT_TRUE(messages.empty()); // no warning, no rebuild
    EXPECT_EQ(SetupParameters.user_track_id, 1002);
    UserObjectRecord out{};
    EXPECT_FALSE(DbObj.ReadObject(kObjTrack, 1002, &out));
    DbObj.RecordTrackPoint();
    EXPECT_EQ(PointNumbers(1002), Range(3, 3)); // the counter went on
    DbObj.SaveTrackEnd();                       // finds nothing to update
    EXPECT_FALSE(DbObj.ReadObject(kObjTrack, 1002, &out));

    // At the next start its points are let go and the next check starts a fresh track.
    Restart();
    EXPECT_EQ(SetupParameters.user_track_id, 0);
    EXPECT_EQ(SetupParameters.user_track_day, -1);
    EXPECT_TRUE(PointNumbers(1002).empty());
    OwnShipState.latitude = 55.0;
    DbObj.CheckTrackDay();
    EXPECT_EQ(SetupParameters.user_track_id, 1002);
    EXPECT_EQ(PointNumbers(1002), Range(1, 1));
}

TEST_F(TrackRecordingTest, TheHundredthAndLaterSelectionsOverwriteTheLastSlot)
{
    for (std::int32_t id = 1; id <= 99; ++id)
        DbObj.SelectTrack(5000 + id);
    DbObj.SelectTrack(6100);
    EXPECT_TRUE(DbObj.IsTrackSelected(5099));
    EXPECT_TRUE(DbObj.IsTrackSelected(6100));
    DbObj.SelectTrack(6101);
    EXPECT_FALSE(DbObj.IsTrackSelected(6100));
    EXPECT_TRUE(DbObj.IsTrackSelected(6101));
    EXPECT_TRUE(DbObj.IsTrackSelected(5001));
    SetupParameters.user_track_id = 7777;
    EXPECT_TRUE(DbObj.IsTrackSelected(7777)); // the current track always counts
}

TEST_F(TrackRecordingTest, ATargetsPastTrackBecomesAStoredTrack)
{
    Arpa_typ target{};
    target.id = 244000001;
    target.kind = kKindAisVessel;
    target.trackCount = 5;
    for (int i = 0; i < 5; ++i) {
        target.trackPos[i] = GeoPoint{deg2nrm(10.0 + i * 0.01), deg2nrm(54.0)};
        target.trackTime[i] = 1000 + i * 60;
        target.trackSpeed[i] = static_cast<std::int16_t>(100 + i);
        target.trackCourse[i] = static_cast<std::int16_t>(900 + i);
    }
    DbObj.StoreTargetTrack(target);
    UserObjectRecord out{};
    ASSERT_TRUE(DbObj.ReadObject(kObjTargetTrack, 9001, &out));
    EXPECT_EQ(out.count, 5);
    EXPECT_STREQ(out.name, "ARPA");
    EXPECT_EQ(out.firstLon, EngineToFileUnits(target.trackPos[4].lon));
    EXPECT_EQ(out.type, kKindAisVessel);
    EXPECT_EQ(PointNumbers(9001), Range(1, 5));
    EXPECT_EQ(target.trackCount, 1);
    EXPECT_EQ(target.trackTime[0], 1240);

    // Four points or fewer are not stored.
    target.trackCount = 4;
    DbObj.StoreTargetTrack(target);
    EXPECT_FALSE(DbObj.ReadObject(kObjTargetTrack, 9002, &out));
}

} // namespace
